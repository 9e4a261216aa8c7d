#include "model_cipher/src/cbc_cipher.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace model_cipher {
namespace {

constexpr unsigned int kKeyBytes = 32;
constexpr unsigned int kIvBytes = 16;
// EVP takes int lengths; larger buffers go through in block-aligned pieces.
constexpr std::size_t kMaxPiece = (INT_MAX / CbcCipher::kBlock) * CbcCipher::kBlock;

}  // namespace

CbcCipher::CbcCipher(const unsigned char* key, unsigned int key_len, const unsigned char* iv,
                     unsigned int iv_len, bool encrypt) {
  unsigned char k[kKeyBytes] = {};
  unsigned char v[kIvBytes] = {};
  if (key != nullptr) std::memcpy(k, key, std::min(key_len, kKeyBytes));
  if (iv != nullptr) std::memcpy(v, iv, std::min(iv_len, kIvBytes));
  ctx_ = EVP_CIPHER_CTX_new();
  // With padding on, decryption would hold back the last block and the size check in update would
  // fail.
  if (ctx_ != nullptr &&
      (EVP_CipherInit_ex(ctx_, EVP_aes_256_cbc(), nullptr, k, v, encrypt ? 1 : 0) != 1 ||
       EVP_CIPHER_CTX_set_padding(ctx_, 0) != 1)) {
    EVP_CIPHER_CTX_free(ctx_);
    ctx_ = nullptr;
  }
  // The stack copies are wiped this way because a plain memset just before they go out of scope
  // may be optimised away.
  OPENSSL_cleanse(k, sizeof k);
  OPENSSL_cleanse(v, sizeof v);
}

CbcCipher::~CbcCipher() { EVP_CIPHER_CTX_free(ctx_); }

bool CbcCipher::update(const unsigned char* in, std::size_t len, unsigned char* out) {
  if (ctx_ == nullptr || len % kBlock != 0) return false;
  // With padding off EVP holds nothing back: every whole block comes out.
  for (std::size_t done = 0; done < len;) {
    // For 3 GiB the pieces are 2147483632 and 1073741840 bytes.
    const std::size_t n = std::min(kMaxPiece, len - done);
    int outl = 0;
    if (EVP_CipherUpdate(ctx_, out + done, &outl, in + done, static_cast<int>(n)) != 1 ||
        static_cast<std::size_t>(outl) != n) {
      return false;
    }
    done += n;
  }
  return true;
}

}  // namespace model_cipher
