// Key material of the package cipher: the passphrase check and the fixed key
// and IV of the build.
#pragma once

#include <cstddef>
#include <string>

namespace model_cipher {

constexpr std::size_t kDerivedKeyBytes = 32;
constexpr std::size_t kDerivedIvBytes = 16;

bool passphrase_length_ok(const std::string& passphrase);
void print_passphrase_length_error();

// The fixed key text and IV text with their terminating NULs (7 and 17 bytes).
const unsigned char* fixed_key();
unsigned int fixed_key_length();
const unsigned char* fixed_iv();
unsigned int fixed_iv_length();

}  // namespace model_cipher
