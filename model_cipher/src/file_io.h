// File access shared by ReadFolder, read_bin_file, the package writer and the
// streaming package reader.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace model_cipher {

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
// regular files have a size to read: a folder, device or FIFO (opened without
// blocking) counts as unopenable. Prints nothing.
bool open_regular_file(const std::string& path, Fd& fd, std::size_t& size);

// ReadFolder, telling its outcomes apart: false when the listing failed part
// way (then "read " + folder + " failed." is printed and nothing appended);
// true when listed, and also for an empty path or a folder that does not open
// (their messages printed, nothing appended), which list as empty.
bool list_folder(const std::string& folder, std::vector<std::string>& paths);

// Reads up to len bytes, retrying short reads; the count read, 0 at the end
// of the file or on an error.
std::size_t read_fully(int fd, unsigned char* out, std::size_t len);

}  // namespace model_cipher
