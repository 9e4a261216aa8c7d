// One AES-256-CBC pass (encryption or decryption, no padding) that can be fed
// in pieces: the chaining state carries over from one update to the next.
#pragma once

#include <cstddef>

typedef struct evp_cipher_ctx_st EVP_CIPHER_CTX;

namespace model_cipher {

class CbcCipher {
 public:
  static constexpr std::size_t kBlock = 16;

  // The key is zero-extended or cut to 32 bytes, the IV to 16 bytes.
  CbcCipher(const unsigned char* key, unsigned int key_len, const unsigned char* iv,
            unsigned int iv_len, bool encrypt);
  ~CbcCipher();
  CbcCipher(const CbcCipher&) = delete;
  CbcCipher& operator=(const CbcCipher&) = delete;

  // Transforms len bytes (a whole number of blocks) from in to out; in and
  // out may be the same buffer but must not overlap otherwise.
  bool update(const unsigned char* in, std::size_t len, unsigned char* out);

 private:
  EVP_CIPHER_CTX* ctx_ = nullptr;
};

}  // namespace model_cipher
