#include "backend/src/backend/fatal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <android/log.h>

#if defined(__GLIBC__)
// The C library's own report; declared here because <assert.h> hides it
// when NDEBUG is set.
extern "C" void __assert_fail(const char* assertion, const char* file, unsigned int line,
                              const char* function) noexcept __attribute__((noreturn));
#endif

namespace backend {
namespace {

constexpr const char* kTag = "BackendJNI";

// __FILE__ is absolute in out-of-tree builds; the report names the file from
// the project root on, as "backend/src/backend/...".
const char* shown_file(const char* file) {
  if (file == nullptr) return "";
  const char* best = nullptr;
  for (const char* p = std::strstr(file, "backend/src/"); p != nullptr;
       p = std::strstr(p + 1, "backend/src/")) {
    best = p;
  }
  return best != nullptr ? best : file;
}

}  // namespace

void error_report(const char* file, int line, const std::string& msg) {
  __android_log_print(ANDROID_LOG_INFO, kTag, "===BACKEND=== [ERROR] %s, %d: ", shown_file(file),
                      line);
  __android_log_print(ANDROID_LOG_INFO, kTag, "%s", msg.c_str());
  __android_log_print(ANDROID_LOG_INFO, kTag, "\n");
  std::fflush(stderr);
}

void fatal_report(const char* file, int line, const std::string& msg) {
  __android_log_print(ANDROID_LOG_INFO, kTag, "===BACKEND=== [ERROR] %s, %d: ", shown_file(file),
                      line);
  __android_log_print(ANDROID_LOG_INFO, kTag, "%s", msg.c_str());
  __android_log_print(ANDROID_LOG_INFO, kTag, "\n");
  std::fflush(stderr);
  std::exit(1);
}

void assert_report(const char* expr, const char* file, int line, const char* function) {
  std::fflush(stderr);
#if defined(__GLIBC__)
  __assert_fail(expr, shown_file(file), static_cast<unsigned int>(line),
                function != nullptr ? function : "");
#else
  std::fprintf(stderr, "%s:%d: %s: Assertion `%s' failed.\n", shown_file(file), line,
               function != nullptr ? function : "", expr);
  std::fflush(stderr);
  std::abort();
#endif
}

}  // namespace backend
