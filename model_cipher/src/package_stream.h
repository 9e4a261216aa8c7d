// Sequential access to a package's plaintext, so the readers can decipher
// straight into the members: neither the whole plaintext nor (for a file)
// the whole ciphertext is ever held.
#pragma once

#include <cstddef>
#include <cstring>
#include <vector>

#include "model_cipher/src/cbc_cipher.h"

namespace model_cipher {

// Supplies ciphertext in order.
class CipherSource {
 public:
  virtual ~CipherSource() = default;
  // The unread ciphertext at hand: a whole number of blocks, at least one.
  // false when nothing is left or the rest cannot be read.
  virtual bool peek(const unsigned char*& data, std::size_t& len) = 0;
  virtual void consume(std::size_t len) = 0;
};

// Ciphertext held by the caller (its length a whole number of blocks).
class MemorySource : public CipherSource {
 public:
  MemorySource(const unsigned char* data, std::size_t len) : data_(data), left_(len) {}
  bool peek(const unsigned char*& data, std::size_t& len) override;
  void consume(std::size_t len) override;

 private:
  const unsigned char* data_;
  std::size_t left_;
};

// Ciphertext read from a file descriptor through a small buffer.
class FileSource : public CipherSource {
 public:
  // file_size sizes the buffer: no larger than the file needs.
  FileSource(int fd, std::size_t file_size);
  bool peek(const unsigned char*& data, std::size_t& len) override;
  void consume(std::size_t len) override;

 private:
  int fd_;
  std::vector<unsigned char> buf_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
};

// The deciphered bytes of a source, handed out in any amounts.
class PlainStream {
 public:
  PlainStream(CipherSource& source, const unsigned char* key, unsigned int key_len,
              const unsigned char* iv, unsigned int iv_len)
      : source_(source), cipher_(key, key_len, iv, iv_len, false) {}
  // The next n plaintext bytes into out; false when the source runs short.
  bool take(unsigned char* out, std::size_t n);

 private:
  CipherSource& source_;
  CbcCipher cipher_;
  // The last deciphered block, of which carry_pos_ bytes are handed out.
  unsigned char carry_[CbcCipher::kBlock] = {};
  std::size_t carry_pos_ = CbcCipher::kBlock;
};

// A plaintext already in memory.
class PlainMemory {
 public:
  PlainMemory(const unsigned char* data, std::size_t len) : data_(data), left_(len) {}
  bool take(unsigned char* out, std::size_t n) {
    if (n > left_) return false;
    if (n > 0) std::memcpy(out, data_, n);
    data_ += n;
    left_ -= n;
    return true;
  }

 private:
  const unsigned char* data_;
  std::size_t left_;
};

}  // namespace model_cipher
