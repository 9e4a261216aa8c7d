// A readdir in front of the C library's (see failing_readdir.h). The code
// under test is linked statically into this program, so its calls come here;
// this definition takes the header's name, so with 64-bit file offsets on a
// 32-bit target it stands in for readdir64, the function called there.
#include "tests/model_cipher/failing_readdir.h"

#include <dirent.h>
#include <dlfcn.h>

#include <cerrno>

namespace {

#if defined(_FILE_OFFSET_BITS) && _FILE_OFFSET_BITS == 64
constexpr char kLibraryReaddir[] = "readdir64";
#else
constexpr char kLibraryReaddir[] = "readdir";
#endif

bool g_armed = false;
int g_entries_left = 0;
int g_error = 0;

}  // namespace

FailingReaddir::FailingReaddir(int entries, int error) {
  g_entries_left = entries;
  g_error = error;
  g_armed = true;
}

FailingReaddir::~FailingReaddir() { g_armed = false; }

extern "C" dirent* readdir(DIR* dir) {
  using Readdir = dirent* (*)(DIR*);
  static const Readdir library = reinterpret_cast<Readdir>(::dlsym(RTLD_NEXT, kLibraryReaddir));
  if (g_armed) {
    if (g_entries_left == 0) {
      errno = g_error;
      return nullptr;
    }
    --g_entries_left;
  }
  return library(dir);
}
