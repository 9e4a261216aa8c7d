/*
 * Supplies key and IV bytes for the cipher in two ways: mixed from a passphrase, or fixed by the
 * build. The mixing has no random part, so one passphrase gives the same 48 bytes each time. It
 * does not judge the passphrase's length; the length test and its error message are separate steps
 * for the caller.
 */
#include "model_cipher/src/key_material.h"

#include <cstdint>
#include <iostream>
#include <vector>

#include "model_cipher/src/model_cipher.h"

#ifndef BREVANT_FIXED_KEY
#error "BREVANT_FIXED_KEY must be set by the build"
#endif
#ifndef BREVANT_FIXED_IV
#error "BREVANT_FIXED_IV must be set by the build"
#endif

namespace model_cipher {
namespace {

constexpr std::size_t kMinPassphrase = 16;
constexpr std::size_t kMaxPassphrase = 48;
constexpr std::size_t kDerived = kDerivedKeyBytes + kDerivedIvBytes;
static_assert(kDerived == kMaxPassphrase, "a passphrase fills at most the whole key material");

// Positions a short passphrase leaves free get this byte before the mixing.
constexpr unsigned char kFillByte = 0x5C;

// Offset added at each position; a fixed odd stride so no two positions of
// one passphrase byte map alike.
constexpr unsigned char position_offset(std::size_t i) {
  return static_cast<unsigned char>((i * 37u + 0x2Du) & 0xFFu);
}

constexpr unsigned char kFixedKey[] = BREVANT_FIXED_KEY;
constexpr unsigned char kFixedIv[] = BREVANT_FIXED_IV;
static_assert(sizeof(kFixedKey) == 7, "the fixed key text has 6 characters");
static_assert(sizeof(kFixedIv) == 17, "the fixed IV text has 16 characters");

}  // namespace

bool passphrase_length_ok(const std::string& passphrase) {
  return passphrase.size() >= kMinPassphrase && passphrase.size() <= kMaxPassphrase;
}

void print_passphrase_length_error() {
  std::cout << "encrypt failed, key should be 16~48 bytes" << std::endl;
}

void warp_key(const std::string& passphrase, std::vector<unsigned char>& out) {
  out.assign(kDerived, kFillByte);
  // Bytes past the 48th are ignored; positions past the end of a shorter passphrase keep
  // kFillByte.
  for (std::size_t i = 0; i < passphrase.size() && i < kDerived; ++i) {
    out[i] = static_cast<unsigned char>(passphrase[i]);
  }
  for (std::size_t i = 0; i < kDerived; ++i) {
    // Complement plus offset, modulo 256: 0x41 at position 0 becomes 0xBE, then 0xBE + 0x2D =
    // 0xEB.
    out[i] = static_cast<unsigned char>(static_cast<unsigned char>(~out[i]) + position_offset(i));
  }
}

const unsigned char* fixed_key() { return kFixedKey; }
// Counts the terminating zero, as the IV's length does: 7 here, 17 there. CbcCipher zero-extends
// the key and cuts the IV to 16 bytes, so the extra byte changes nothing there.
unsigned int fixed_key_length() { return sizeof(kFixedKey); }
const unsigned char* fixed_iv() { return kFixedIv; }
unsigned int fixed_iv_length() { return sizeof(kFixedIv); }

}  // namespace model_cipher
