// The package plaintext layout, shared by the readers, the writers and the
// fuzz target.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model_cipher/src/huge_pages.h"
#include "model_cipher/src/model_cipher.h"

namespace model_cipher {

constexpr std::size_t kLengthField = 8;
// Members are filled in pieces of this size.
constexpr std::size_t kMemberPiece = 128 * 1024;

// Low 32 bits of the little-endian length field at p; the high half is ignored.
inline std::size_t read_length(const unsigned char* p) {
  return static_cast<std::size_t>(p[0]) | static_cast<std::size_t>(p[1]) << 8 |
         static_cast<std::size_t>(p[2]) << 16 | static_cast<std::size_t>(p[3]) << 24;
}

// Adds every member of a plaintext of n bytes, read in order from stream
// (anything with bool take(unsigned char* out, size_t n)), to files. false on
// the first length field that claims more than what is left, or when the
// stream runs short; members stored before stay in files. Every allocation
// is checked against n first, so members total at most n bytes.
template <class Stream>
bool parse_package_stream(Stream& stream, std::size_t n, PackageFiles& files) {
  unsigned char field[kLengthField];
  if (n < kLengthField || !stream.take(field, kLengthField)) return false;
  const std::size_t m = read_length(field);
  if (m > n - kLengthField) return false;
  std::string names(m, '\0');
  if (!stream.take(reinterpret_cast<unsigned char*>(names.data()), m)) return false;

  std::size_t off = kLengthField + m;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = names.find('\t', start);
    if (n - off < kLengthField || !stream.take(field, kLengthField)) return false;
    const std::size_t len = read_length(field);
    if (len > n - off - kLengthField) return false;
    // Storage first, then the advice, then the bytes: the first write of a
    // large member then faults in huge pages. The member grows a piece at a
    // time, so that each piece is zeroed and deciphered while it is in cache.
    std::vector<unsigned char> body;
    body.reserve(len);
    advise_huge_pages(body.data(), len);
    while (body.size() < len) {
      const std::size_t done = body.size();
      body.resize(done + std::min(kMemberPiece, len - done));
      if (!stream.take(body.data() + done, body.size() - done)) return false;
    }
    const std::size_t name_len = tab == std::string::npos ? std::string::npos : tab - start;
    files[names.substr(start, name_len)] = std::move(body);
    off += kLengthField + len;
    if (tab == std::string::npos) return true;
    start = tab + 1;
  }
}

// The same over a plaintext d[0, n) in memory. Never reads outside it.
bool parse_package_content(const unsigned char* d, std::size_t n, PackageFiles& files);

// Appends the 8-byte length field of a block: the low 32 bits, then zeros.
void append_length(std::vector<unsigned char>& out, std::uint32_t len);

}  // namespace model_cipher
