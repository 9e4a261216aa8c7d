// Reading files and folders through POSIX calls, quietly: every outcome is a
// return value, nothing is printed. Files are read only when they are
// regular files, opened without blocking so that a FIFO without a writer or a
// device cannot stall the caller.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace posix_files {

// An open file descriptor, closed on destruction; -1 when none.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd();
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Closes the descriptor held, then holds fd.
  void reset(int fd);

 private:
  int fd_;
};

// Opens path for reading if it is a regular file, and gives its size. Only
// regular files have a size to read: a folder, device or FIFO counts as
// unopenable, and so does a file too large for memory sizes.
bool open_regular_file(const std::string& path, Fd& fd, std::size_t& size);

// Reads up to len bytes, retrying short reads; the count read, 0 at the end
// of the file or on an error.
std::size_t read_fully(int fd, unsigned char* out, std::size_t len);

// Every byte of a regular file; false (bytes unchanged) when it is not one,
// cannot be opened or is too large to hold. A file that shrinks while being
// read gives only what was there.
bool read_whole_file(const std::string& path, std::vector<unsigned char>& bytes);

// How a folder listing ended.
enum class Listing { kListed, kNotOpened, kFailed };

// Appends the name of every entry of folder, in listing order ("." and ".."
// included, entry types not examined). A listing that fails part way
// (kFailed) appends nothing; so does a folder that does not open.
Listing list_directory(const std::string& folder, std::vector<std::string>& names);

}  // namespace posix_files
