/*
 * Checks the AES-256-CBC wrappers in both their forms, one that fills a vector and one that works
 * on raw pointers with a length. Inputs come from from_hex() and seq(), and enc() wraps the vector
 * form of encryption so that two ciphertexts can be compared in one line. Results are judged by
 * return code, 0 or -1, and by what is left in the output.
 */
#include "model_cipher/src/aes_wrappers.h"

#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<unsigned char>;
using ZORVIK_AES::aes_256_cbc_decrypt;
using ZORVIK_AES::aes_256_cbc_encrypt;

// Takes two digits at a time, so "603d" gives 60 3D; an odd last digit is dropped, and std::stoi
// throws on a pair that does not start with a hex digit.
Bytes from_hex(const std::string& hex) {
  Bytes out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return out;
}

// Counts up from start, modulo 256: seq(3, 7) is 7, 8, 9.
Bytes seq(std::size_t n, unsigned char start = 1) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<unsigned char>(start + i);
  return b;
}

Bytes enc(const Bytes& in, const Bytes& key, const Bytes& iv) {
  Bytes out;
  EXPECT_EQ(aes_256_cbc_encrypt(in, out, key.data(), key.size(), iv.data(), iv.size()), 0);
  return out;
}

// The published AES-256-CBC test vector (first two blocks).
TEST(AesWrappers, MatchesTheStandardTestVector) {
  const Bytes key = from_hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
  const Bytes iv = from_hex("000102030405060708090a0b0c0d0e0f");
  const Bytes plain = from_hex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
  const Bytes cipher = from_hex("f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d");
  EXPECT_EQ(enc(plain, key, iv), cipher);
  Bytes back;
  ASSERT_EQ(aes_256_cbc_decrypt(cipher, back, key.data(), 32, iv.data(), 16), 0);
  EXPECT_EQ(back, plain);

  // The pointer form is given no output size, so the buffer must already have room for all 32
  // bytes.
  Bytes out(cipher.size());
  ASSERT_EQ(aes_256_cbc_encrypt(plain.data(), 32, out.data(), key.data(), 32, iv.data(), 16), 0);
  EXPECT_EQ(out, cipher);
  // In place, as the package reader deciphers.
  ASSERT_EQ(aes_256_cbc_decrypt(out.data(), 32, out.data(), key.data(), 32, iv.data(), 16), 0);
  EXPECT_EQ(out, plain);
}

TEST(AesWrappers, ZeroPadsToWholeBlocksAndDecryptionKeepsThePadding) {
  const Bytes key = seq(32), iv = seq(16, 100);
  for (const auto& [in_len, out_len] : {std::pair<std::size_t, std::size_t>{1, 16},
                                        {15, 16},
                                        {16, 16},
                                        {17, 32},
                                        {32, 32},
                                        {33, 48}}) {
    // Starting at 7 keeps zeros out of the input, so any zero in the result is padding.
    const Bytes in = seq(in_len, 7);
    const Bytes c = enc(in, key, iv);
    ASSERT_EQ(c.size(), out_len) << in_len;
    Bytes padded = in;
    padded.resize(out_len, 0);
    EXPECT_EQ(c, enc(padded, key, iv)) << "padding is zeros, never an extra block";
    // Starts with stale bytes to show that decryption replaces the vector's content instead of
    // appending.
    Bytes back{9, 9, 9};
    ASSERT_EQ(aes_256_cbc_decrypt(c, back, key.data(), 32, iv.data(), 16), 0);
    EXPECT_EQ(back, padded);
  }
  EXPECT_EQ(enc(seq(20), key, iv), enc(seq(20), key, iv));
}

TEST(AesWrappers, EmptyAndUnalignedInputs) {
  const Bytes key = seq(32), iv = seq(16);
  Bytes out{1, 2, 3};
  // Encrypting nothing is an error that leaves the output alone, while decrypting nothing succeeds
  // and empties it.
  EXPECT_EQ(aes_256_cbc_encrypt(Bytes{}, out, key.data(), 32, iv.data(), 16), -1);
  EXPECT_EQ(out, (Bytes{1, 2, 3}));

  EXPECT_EQ(aes_256_cbc_decrypt(Bytes{}, out, key.data(), 32, iv.data(), 16), 0);
  EXPECT_TRUE(out.empty());

  out = {1};
  EXPECT_EQ(aes_256_cbc_decrypt(seq(17), out, key.data(), 32, iv.data(), 16), -1);
  EXPECT_TRUE(out.empty());

  // The pointer form does not pad: 20 bytes are refused in both directions, as is a negative
  // length, and the buffer stays unchanged.
  Bytes buf = seq(20);
  const Bytes before = buf;
  EXPECT_EQ(aes_256_cbc_decrypt(buf.data(), 20, buf.data(), key.data(), 32, iv.data(), 16), -1);
  EXPECT_EQ(aes_256_cbc_encrypt(buf.data(), 20, buf.data(), key.data(), 32, iv.data(), 16), -1);
  EXPECT_EQ(aes_256_cbc_encrypt(buf.data(), -16, buf.data(), key.data(), 32, iv.data(), 16), -1);
  EXPECT_EQ(buf, before);
}

TEST(AesWrappers, NormalisesKeyAndIvLengths) {
  const Bytes in = seq(40, 3);
  const Bytes iv16 = seq(16, 50);

  // A short key counts as if filled up with zeros to 32 bytes; a longer one is cut there.
  Bytes key7 = seq(7), key7_ext = seq(7);
  key7_ext.resize(32, 0);
  EXPECT_EQ(enc(in, key7, iv16), enc(in, key7_ext, iv16));

  Bytes key40 = seq(40), key40_cut(key40.begin(), key40.begin() + 32);
  EXPECT_EQ(enc(in, key40, iv16), enc(in, key40_cut, iv16));

  const Bytes key = seq(32);
  Bytes iv17 = iv16;
  iv17.push_back(0xEE);
  EXPECT_EQ(enc(in, key, iv17), enc(in, key, iv16));

  Bytes iv10 = seq(10, 50), iv10_ext = iv10;
  iv10_ext.resize(16, 0);
  EXPECT_EQ(enc(in, key, iv10), enc(in, key, iv10_ext));
  // iv10 holds 50 to 59 and iv16 goes on to 65, so the last six IV bytes must change the
  // ciphertext.
  EXPECT_NE(enc(in, key, iv10), enc(in, key, iv16));
}

}  // namespace
