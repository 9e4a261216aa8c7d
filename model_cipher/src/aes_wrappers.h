// AES-256-CBC over byte buffers. Keys are zero-extended or cut to 32 bytes,
// IVs to 16 bytes; the caller's IV is never modified. Vector-form encryption
// appends zero bytes up to the next 16-byte boundary; decryption removes
// nothing, so deciphered data ends with that padding.
#pragma once

#include <vector>

namespace ZORVIK_AES {

// -1 for an empty input (out untouched); else out holds the ciphertext.
int aes_256_cbc_encrypt(const std::vector<unsigned char>& in, std::vector<unsigned char>& out,
                        const unsigned char* key, unsigned int key_len, const unsigned char* iv,
                        unsigned int iv_len);
// out takes the input's length. -1 (out emptied) when that length is not a
// multiple of 16: such input was never produced by the encryption above.
int aes_256_cbc_decrypt(const std::vector<unsigned char>& in, std::vector<unsigned char>& out,
                        const unsigned char* key, unsigned int key_len, const unsigned char* iv,
                        unsigned int iv_len);

// Exactly len bytes from in to out, no padding. in and out may be the same
// buffer (in-place), but must not overlap otherwise. -1 when len is negative
// or not a multiple of 16 (out untouched).
int aes_256_cbc_encrypt(const unsigned char* in, long len, unsigned char* out,
                        const unsigned char* key, unsigned int key_len, const unsigned char* iv,
                        unsigned int iv_len);
int aes_256_cbc_decrypt(const unsigned char* in, long len, unsigned char* out,
                        const unsigned char* key, unsigned int key_len, const unsigned char* iv,
                        unsigned int iv_len);

}  // namespace ZORVIK_AES

namespace model_cipher {
namespace ZORVIK_AES = ::ZORVIK_AES;
}  // namespace model_cipher
