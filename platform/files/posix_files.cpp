#include "platform/files/posix_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>

namespace posix_files {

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

bool read_whole_file(const std::string& path, std::vector<unsigned char>& bytes) {
  Fd fd;
  std::size_t size = 0;
  if (!open_regular_file(path, fd, size)) return false;
  try {
    bytes.resize(size);
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  bytes.resize(read_fully(fd.get(), bytes.data(), bytes.size()));
  return true;
}

Listing list_directory(const std::string& folder, std::vector<std::string>& names) {
  // Closed however the listing ends, a failed allocation included.
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
  if (dir == nullptr) return Listing::kNotOpened;
  const std::size_t kept = names.size();
  Listing listing = Listing::kListed;
  for (;;) {
    // readdir gives NULL both at the end and on a failed read; only the
    // failure sets errno (EOVERFLOW for an entry that does not fit, EIO).
    errno = 0;
    const dirent* e = ::readdir(dir.get());
    if (e == nullptr) {
      if (errno != 0) listing = Listing::kFailed;
      break;
    }
    names.emplace_back(e->d_name);
  }
  if (listing == Listing::kFailed) names.resize(kept);
  return listing;
}

}  // namespace posix_files
