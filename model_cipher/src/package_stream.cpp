#include "model_cipher/src/package_stream.h"

#include <algorithm>

#include "platform/files/posix_files.h"

namespace model_cipher {
namespace {

// Small enough to stay in cache, large enough to keep system calls and their
// overhead rare.
constexpr std::size_t kFileBuffer = 1024 * 1024;

}  // namespace

bool MemorySource::peek(const unsigned char*& data, std::size_t& len) {
  if (left_ < CbcCipher::kBlock) return false;
  data = data_;
  len = left_ / CbcCipher::kBlock * CbcCipher::kBlock;
  return true;
}

void MemorySource::consume(std::size_t len) {
  data_ += len;
  left_ -= len;
}

FileSource::FileSource(int fd, std::size_t file_size)
    : fd_(fd), buf_(std::max(CbcCipher::kBlock, std::min(kFileBuffer, file_size))) {}

bool FileSource::peek(const unsigned char*& data, std::size_t& len) {
  if (end_ - pos_ < CbcCipher::kBlock) {
    // Only whole blocks are handed out; a partial block left over means the
    // file ended in mid-block.
    const std::size_t rest = end_ - pos_;
    std::memmove(buf_.data(), buf_.data() + pos_, rest);
    pos_ = 0;
    end_ = rest + posix_files::read_fully(fd_, buf_.data() + rest, buf_.size() - rest);
    if (end_ < CbcCipher::kBlock) return false;
  }
  data = buf_.data() + pos_;
  len = (end_ - pos_) / CbcCipher::kBlock * CbcCipher::kBlock;
  return true;
}

void FileSource::consume(std::size_t len) { pos_ += len; }

bool PlainStream::take(unsigned char* out, std::size_t n) {
  constexpr std::size_t kBlock = CbcCipher::kBlock;
  while (n > 0) {
    if (carry_pos_ < kBlock) {
      const std::size_t k = std::min(n, kBlock - carry_pos_);
      std::memcpy(out, carry_ + carry_pos_, k);
      carry_pos_ += k;
      out += k;
      n -= k;
      continue;
    }
    const unsigned char* c = nullptr;
    std::size_t avail = 0;
    if (!source_.peek(c, avail)) return false;
    if (n >= kBlock) {
      // Whole blocks go straight to their destination.
      const std::size_t k = std::min(avail, n / kBlock * kBlock);
      if (!cipher_.update(c, k, out)) return false;
      source_.consume(k);
      out += k;
      n -= k;
    } else {
      if (!cipher_.update(c, kBlock, carry_)) return false;
      source_.consume(kBlock);
      carry_pos_ = 0;
    }
  }
  return true;
}

}  // namespace model_cipher
