// Joining, cleaning and character counts of the OCR text of one page.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/record/classifier_output.h"
#include "rules/ocr/ocr_lists.h"
#include "rules/text/text_utils.h"

namespace ClassifierEngineV2 {

// Sets text to the texts of all lines joined in order, with no separator.
void concatTexts(const std::vector<OCRLine>& lines, std::string& text);
// Removes ASCII digits and punctuation, then walks the rest character by
// character (utf8_char_length) and drops the extra marks. cleaned is cleared
// first; every kept character is appended to characters as one entry.
void preprocessText(const std::string& text, std::string& cleaned,
                    std::vector<std::string>& characters);
// True when c is exactly one of the extra marks.
bool isExtraPunctuations(const std::string& c);
// Three-byte characters from U+4000 to U+9FFF.
int countChineseCharacters(const std::vector<std::string>& characters);
// One-byte ASCII letters.
int countEnglishCharacters(const std::vector<std::string>& characters);

// The character tests behind the functions above, on one character.
// First bytes of the extra marks: every other character (all of CJK) is no
// mark at once.
constexpr std::array<bool, 256> extraMarkLeadBytes() {
  std::array<bool, 256> lead{};
  for (std::string_view m : kExtraPunctuations) lead[static_cast<unsigned char>(m[0])] = true;
  return lead;
}
inline constexpr std::array<bool, 256> kExtraMarkLead = extraMarkLeadBytes();
// c is one of the extra marks, of one to three bytes.
bool isListedMark(std::string_view c);
// Inline: the OCR text walk tests every character.
inline bool isExtraMark(std::string_view c) {
  if (c.empty() || c.size() > 3 || !kExtraMarkLead[static_cast<unsigned char>(c[0])]) return false;
  return isListedMark(c);
}
// Inline: the OCR driver tests every character of the page.
inline bool isChineseCharacter(std::string_view c) {
  if (c.size() != 3) return false;
  const auto b0 = static_cast<unsigned char>(c[0]);
  const auto b1 = static_cast<unsigned char>(c[1]);
  const auto b2 = static_cast<unsigned char>(c[2]);
  return b0 >= 0xE4 && b0 <= 0xE9 && b1 >= 0x80 && b1 <= 0xBF && b2 >= 0x80 && b2 <= 0xBF;
}

inline bool isEnglishLetter(std::string_view c) {
  if (c.size() != 1) return false;
  const char b = c[0];
  return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

// The bytes that the cleaning's two regular expressions delete: "\d+" and the
// bracket class " ,./;'(){}+-=`<>?:"|_~!@#$%^&*", whose "+-=" is the range
// 0x2B..0x3D. Together: 0x20..0x40, 0x5E..0x60 and 0x7B..0x7E. Bytes of
// multi-byte characters are never among them.
constexpr bool isCleanedAwayByte(unsigned char b) {
  return (b >= 0x20 && b <= 0x40) || (b >= 0x5E && b <= 0x60) || (b >= 0x7B && b <= 0x7E);
}

// The cleaning as one walk, so the OCR-text driver can count while it cleans
// without building a character list: deletes the regular-expression bytes,
// walks the rest by utf8_char_length and calls keep(c) for every character
// that is not an extra mark. A character longer than the rest is cut short.
template <typename Keep>
void walkCleanCharacters(const std::string& text, Keep&& keep) {
  std::string s;
  s.reserve(text.size());
  for (char ch : text) {
    if (!isCleanedAwayByte(static_cast<unsigned char>(ch))) s.push_back(ch);
  }
  const std::string_view v(s);
  std::size_t pos = 0;
  while (pos < v.size()) {
    const std::size_t n = utf8_char_length(static_cast<unsigned char>(v[pos]));
    const std::string_view c = v.substr(pos, std::min(n, v.size() - pos));
    if (!isExtraMark(c)) keep(c);
    pos += n;
  }
}

}  // namespace ClassifierEngineV2
