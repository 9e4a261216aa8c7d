#include "package_content.h"

namespace model_cipher {
namespace {

constexpr std::size_t kLengthField = 8;

// Low 32 bits of the little-endian length field at p; the high half is ignored.
std::size_t read_length(const unsigned char* p) {
  return static_cast<std::size_t>(p[0]) | static_cast<std::size_t>(p[1]) << 8 |
         static_cast<std::size_t>(p[2]) << 16 | static_cast<std::size_t>(p[3]) << 24;
}

}  // namespace

bool parse_package_content(const unsigned char* d, std::size_t n, PackageFiles& files) {
  if (d == nullptr || n < kLengthField) return false;
  const std::size_t m = read_length(d);
  if (m > n - kLengthField) return false;
  const std::string_view names(reinterpret_cast<const char*>(d + kLengthField), m);

  // Names are walked in place rather than split up front, so a name block of
  // TABs costs nothing until a member record exists for each name.
  std::size_t off = kLengthField + m;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = names.find('\t', start);
    const std::string_view name =
        names.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
    if (n - off < kLengthField) return false;
    const std::size_t len = read_length(d + off);
    if (len > n - off - kLengthField) return false;
    const unsigned char* body = d + off + kLengthField;
    files[std::string(name)].assign(body, body + len);
    off += kLengthField + len;
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  return true;
}

void append_length(std::vector<unsigned char>& out, std::uint32_t len) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(len >> (8 * i)));
  out.insert(out.end(), 4, 0);
}

}  // namespace model_cipher
