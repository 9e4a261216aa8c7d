// The shared string toolkit of the text and title rules: keyword tests and
// byte-wise string operations. Text is UTF-8 in byte strings; every length,
// position and comparison counts bytes and is case-sensitive.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ClassifierEngineV2 {

// Labels of one title: exactly "label_l1", "label_l2", "label_l3".
using LabelMap = std::map<std::string, std::string>;
// An ordered list of keywords handed to a keyword test.
using KeywordList = std::vector<std::string>;

// A read-only view of a constant keyword table (a constexpr array of
// string_view), so rule tables need no static objects.
class KeywordView {
 public:
  constexpr KeywordView() = default;
  constexpr KeywordView(const std::string_view* data, std::size_t size)
      : data_(data), size_(size) {}
  template <std::size_t N>
  constexpr KeywordView(const std::array<std::string_view, N>& a) : data_(a.data()), size_(N) {}
  template <std::size_t N>
  constexpr KeywordView(const std::string_view (&a)[N]) : data_(a), size_(N) {}
  constexpr const std::string_view* begin() const { return data_; }
  constexpr const std::string_view* end() const { return data_ + size_; }
  constexpr std::size_t size() const { return size_; }
  constexpr bool empty() const { return size_ == 0; }
  constexpr const std::string_view& operator[](std::size_t i) const { return data_[i]; }

 private:
  const std::string_view* data_ = nullptr;
  std::size_t size_ = 0;
};

bool hasSubstr(const std::string& s, const std::vector<std::string>& keys);
bool startsWith(const std::string& s, std::string prefix);
bool endsWith(const std::string& s, std::string suffix);
bool startsWithList(const std::string& s, const std::vector<std::string>& keys);
bool endsWithList(const std::string& s, const std::vector<std::string>& keys);

// The same tests over constant tables.
bool hasSubstr(std::string_view s, KeywordView keys);
bool startsWithList(std::string_view s, KeywordView keys);
bool endsWithList(std::string_view s, KeywordView keys);
bool containsSv(std::string_view s, std::string_view x);
bool startsWithSv(std::string_view s, std::string_view prefix);
bool endsWithSv(std::string_view s, std::string_view suffix);
// Index of the first entry, in list order, that occurs in s; -1 when none.
int firstHit(std::string_view s, KeywordView keys);

// ASCII lower-casing of one byte; every other byte is kept.
constexpr char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
// ASCII lower-casing of s in place.
void ascii_lower_in_place(std::string& s);

std::string lstrip(const std::string& s, const std::string& x);
std::string rstrip(const std::string& s, const std::string& x);
std::string fullwidth_to_halfwidth(const std::string& s);
// Replaces, until none is left, the first occurrence of from by to. A call
// that could never end (empty from, or to containing from) leaves s unchanged.
void string_replace(std::string& s, const std::string& from, const std::string& to);
// string_replace, in one pass over s; returns whether some occurrence that
// was replaced held bytes written by an earlier replacement.
bool string_replace_chained(std::string& s, std::string_view from, std::string_view to);
std::vector<std::string> string_split(const std::string& s, const std::string& d);
// Byte length of the character whose first byte is b (see the walk rule).
// Inline: the OCR text walk calls it once a character.
inline std::size_t utf8_char_length(unsigned char b) {
  if (b < 0x80) return 1;
  std::size_t n = 2;
  for (int bit = 5; bit >= 0 && (b >> bit) & 1u; --bit) ++n;
  return n;
}
void split_utf8_string(const std::string& s, std::vector<std::string>& out);

}  // namespace ClassifierEngineV2
