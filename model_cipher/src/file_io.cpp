// ReadFolder, ReadFileList and read_bin_file.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <limits>
#include <new>
#include <stdexcept>

#include "model_cipher/src/file_io.h"
#include "model_cipher/src/model_cipher.h"

namespace model_cipher {
namespace {

constexpr std::size_t kMinEntryName = 4;

bool print_open_failed(const std::string& path) {
  std::cout << "open " << path << " failed." << std::endl;
  return false;
}

}  // namespace

bool list_folder(const std::string& folder, std::vector<std::string>& paths) {
  if (folder.empty()) {
    std::cout << "folder name invalid, plz check." << std::endl;
    return true;
  }
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) {
    std::cout << folder << " don't exist." << std::endl;
    return true;
  }
  const std::string prefix = folder.back() == '/' ? folder : folder + "/";
  const std::size_t kept = paths.size();
  bool listed = true;
  for (;;) {
    // readdir gives NULL both at the end and on a failed read; only the
    // failure sets errno (EOVERFLOW for an entry that does not fit, EIO).
    errno = 0;
    const dirent* e = ::readdir(dir);
    if (e == nullptr) {
      listed = errno == 0;
      break;
    }
    if (std::strlen(e->d_name) < kMinEntryName) continue;
    paths.push_back(prefix + e->d_name);
  }
  ::closedir(dir);
  if (!listed) {
    paths.resize(kept);
    std::cout << "read " << folder << " failed." << std::endl;
  }
  return listed;
}

void ReadFolder(const std::string& folder, std::vector<std::string>& paths) {
  list_folder(folder, paths);
}

void ReadFileList(const std::string& path,
                  std::vector<std::pair<std::string, std::string>>& pairs) {
  std::ifstream in(path);
  if (!in) return;
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t tab = line.rfind('\t');
    if (tab == std::string::npos) {
      pairs.emplace_back(line, line);
    } else {
      pairs.emplace_back(line.substr(0, tab), line.substr(tab + 1));
    }
  }
}

Fd::~Fd() { reset(-1); }

void Fd::reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

bool open_regular_file(const std::string& path, Fd& fd, std::size_t& size) {
  // O_NONBLOCK so that a FIFO cannot stall the open.
  const int f = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (f < 0) return false;
  fd.reset(f);
  struct stat st {};
  if (::fstat(f, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) return false;
  // Where file offsets are wider than memory sizes (32-bit devices), a file
  // too large to hold must not be read as its size cut to 32 bits.
  if constexpr (sizeof(st.st_size) > sizeof(std::size_t)) {
    if (static_cast<std::uintmax_t>(st.st_size) > std::numeric_limits<std::size_t>::max()) {
      return false;
    }
  }
  size = static_cast<std::size_t>(st.st_size);
  return true;
}

std::size_t read_fully(int fd, unsigned char* out, std::size_t len) {
  std::size_t got = 0;
  while (got < len) {
    const ssize_t r = ::read(fd, out + got, len - got);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += static_cast<std::size_t>(r);
  }
  return got;
}

bool read_bin_file(const std::string& path, std::vector<unsigned char>& bytes) {
  Fd fd;
  std::size_t size = 0;
  if (!open_regular_file(path, fd, size)) return print_open_failed(path);
  try {
    bytes.resize(size);
  } catch (const std::bad_alloc&) {
    return print_open_failed(path);
  } catch (const std::length_error&) {
    return print_open_failed(path);
  }
  // A file that shrank while being read keeps only what was there.
  bytes.resize(read_fully(fd.get(), bytes.data(), bytes.size()));
  return true;
}

}  // namespace model_cipher
