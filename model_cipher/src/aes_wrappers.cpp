#include "aes_wrappers.h"

#include <openssl/evp.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

namespace ZORVIK_AES {
namespace {

constexpr unsigned int kKeyBytes = 32;
constexpr unsigned int kIvBytes = 16;
constexpr long kBlock = 16;
// EVP takes int lengths; larger buffers go through in block-aligned chunks.
constexpr long kChunk = (INT_MAX / kBlock) * kBlock;

struct CtxFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// The CBC transform of len bytes (a multiple of 16) with the normalised key
// and IV. Exact in == out is allowed by EVP; the chaining state lives in ctx.
int cbc(const unsigned char* in, long len, unsigned char* out, const unsigned char* key,
        unsigned int key_len, const unsigned char* iv, unsigned int iv_len, int enc) {
  if (len < 0 || len % kBlock != 0) return -1;
  if (len == 0) return 0;
  unsigned char k[kKeyBytes] = {};
  unsigned char v[kIvBytes] = {};
  if (key != nullptr) std::memcpy(k, key, std::min(key_len, kKeyBytes));
  if (iv != nullptr) std::memcpy(v, iv, std::min(iv_len, kIvBytes));

  std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
  int rc = -1;
  if (ctx && EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, k, v, enc) == 1 &&
      EVP_CIPHER_CTX_set_padding(ctx.get(), 0) == 1) {
    rc = 0;
    for (long done = 0; done < len && rc == 0;) {
      const int n = static_cast<int>(std::min(kChunk, len - done));
      int outl = 0;
      if (EVP_CipherUpdate(ctx.get(), out + done, &outl, in + done, n) != 1 || outl != n) rc = -1;
      done += n;
    }
    int tail = 0;
    if (rc == 0 && EVP_CipherFinal_ex(ctx.get(), out + len, &tail) != 1) rc = -1;
  }
  OPENSSL_cleanse(k, sizeof k);
  OPENSSL_cleanse(v, sizeof v);
  return rc;
}

}  // namespace

int aes_256_cbc_encrypt(const std::vector<unsigned char>& in, std::vector<unsigned char>& out,
                        const unsigned char* key, unsigned int key_len, const unsigned char* iv,
                        unsigned int iv_len) {
  if (in.empty()) return -1;
  std::vector<unsigned char> padded(in);
  padded.resize((in.size() + kBlock - 1) / kBlock * kBlock, 0);
  const long n = static_cast<long>(padded.size());
  if (cbc(padded.data(), n, padded.data(), key, key_len, iv, iv_len, 1) != 0) return -1;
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
  std::vector<unsigned char> plain(in.size());
  if (cbc(in.data(), static_cast<long>(in.size()), plain.data(), key, key_len, iv, iv_len, 0) !=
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
  return cbc(in, len, out, key, key_len, iv, iv_len, 1);
}

int aes_256_cbc_decrypt(const unsigned char* in, long len, unsigned char* out,
                        const unsigned char* key, unsigned int key_len, const unsigned char* iv,
                        unsigned int iv_len) {
  return cbc(in, len, out, key, key_len, iv, iv_len, 0);
}

}  // namespace ZORVIK_AES
