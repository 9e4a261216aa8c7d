// The package plaintext layout, shared by the readers, the writers and the
// fuzz target. Only plaintext here: no cipher.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "model_cipher.h"

namespace model_cipher {

// Adds every member of the plaintext d[0, n) to files. false on the first
// length field that claims more than what is left; members stored before it
// stay in files. Never reads outside d[0, n); member bytes copied out total at
// most n.
bool parse_package_content(const unsigned char* d, std::size_t n, PackageFiles& files);

// Appends the 8-byte length field of a block: the low 32 bits, then zeros.
void append_length(std::vector<unsigned char>& out, std::uint32_t len);

}  // namespace model_cipher
