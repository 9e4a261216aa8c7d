/*
 * Parses a package plaintext already in memory by running the shared stream parser over it, and
 * writes the length fields that parser reads.
 */
#include "model_cipher/src/package_content.h"

#include "model_cipher/src/package_stream.h"

namespace model_cipher {

bool parse_package_content(const unsigned char* d, std::size_t n, PackageFiles& files) {
  if (d == nullptr) return false;
  PlainMemory stream(d, n);
  return parse_package_stream(stream, n, files);
}

void append_length(std::vector<unsigned char>& out, std::uint32_t len) {
  // Low byte first: 258 gives 2, 1, 0, 0.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(len >> (8 * i)));
  out.insert(out.end(), 4, 0);
}

}  // namespace model_cipher
