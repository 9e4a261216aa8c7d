/*
 * Encrypts and decrypts buffers with AES-256-CBC, reporting 0 or -1. Both the vector and the raw
 * pointer forms go through one helper, which checks the length and runs a CbcCipher made for that
 * call, so no chaining state passes from one call to the next. The vector forms work in a local
 * buffer and swap it into out after success.
 */
#include "model_cipher/src/aes_wrappers.h"

#include "model_cipher/src/cbc_cipher.h"

namespace ZORVIK_AES {
namespace {

constexpr long kBlock = 16;

int cbc(const unsigned char* in, long len, unsigned char* out, const unsigned char* key,
        unsigned int key_len, const unsigned char* iv, unsigned int iv_len, bool enc) {
  // The sign needs its own test, since -16 % 16 is 0.
  if (len < 0 || len % kBlock != 0) return -1;
  if (len == 0) return 0;
  model_cipher::CbcCipher cipher(key, key_len, iv, iv_len, enc);
  return cipher.update(in, static_cast<std::size_t>(len), out) ? 0 : -1;
}

}  // namespace

int aes_256_cbc_encrypt(const std::vector<unsigned char>& in, std::vector<unsigned char>& out,
                        const unsigned char* key, unsigned int key_len, const unsigned char* iv,
                        unsigned int iv_len) {
  if (in.empty()) return -1;
  std::vector<unsigned char> padded(in);
  // Rounds up to whole blocks: 20 bytes become 32, while 32 stay 32 with no extra block.
  padded.resize((in.size() + kBlock - 1) / kBlock * kBlock, 0);
  const long n = static_cast<long>(padded.size());
  if (cbc(padded.data(), n, padded.data(), key, key_len, iv, iv_len, true) != 0) return -1;
  out.swap(padded);
  return 0;
}

int aes_256_cbc_decrypt(const std::vector<unsigned char>& in, std::vector<unsigned char>& out,
                        const unsigned char* key, unsigned int key_len, const unsigned char* iv,
                        unsigned int iv_len) {
  if (in.size() % kBlock != 0) {
    out.clear();
    return -1;
  }
  // An empty input passes the length check, so it succeeds with an empty out, unlike in
  // encryption.
  std::vector<unsigned char> plain(in.size());
  if (cbc(in.data(), static_cast<long>(in.size()), plain.data(), key, key_len, iv, iv_len, false) !=
      0) {
    out.clear();
    return -1;
  }
  out.swap(plain);
  return 0;
}

int aes_256_cbc_encrypt(const unsigned char* in, long len, unsigned char* out,
                        const unsigned char* key, unsigned int key_len, const unsigned char* iv,
                        unsigned int iv_len) {
  return cbc(in, len, out, key, key_len, iv, iv_len, true);
}

int aes_256_cbc_decrypt(const unsigned char* in, long len, unsigned char* out,
                        const unsigned char* key, unsigned int key_len, const unsigned char* iv,
                        unsigned int iv_len) {
  return cbc(in, len, out, key, key_len, iv, iv_len, false);
}

}  // namespace ZORVIK_AES
