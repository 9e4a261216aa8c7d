/*
 * Drops listed marks from OCR text and counts Chinese and English characters. preprocessText fills
 * a list with one entry per kept character, and the two count functions then run over that list.
 * The character tests take a single character as its UTF-8 bytes.
 */
#include "rules/ocr_text.h"

#include <array>
#include <string_view>

#include "rules/ocr_lists.h"

namespace ClassifierEngineV2 {

namespace {

// First bytes of the extra marks: every other character is passed at once.
constexpr std::array<bool, 256> markLeadBytes() {
  // Indexed by a mark's first byte, so the list must hold no empty entry.
  std::array<bool, 256> lead{};
  for (std::string_view m : kExtraPunctuations) lead[static_cast<unsigned char>(m[0])] = true;
  return lead;
}
constexpr std::array<bool, 256> kMarkLead = markLeadBytes();

}  // namespace

bool isExtraMark(std::string_view c) {
  // A matching first byte is only a hint: many characters share it, so the loop below compares the
  // whole character.
  if (c.empty() || !kMarkLead[static_cast<unsigned char>(c[0])]) return false;
  for (std::string_view m : kExtraPunctuations) {
    if (c == m) return true;
  }
  return false;
}

bool isChineseCharacter(std::string_view c) {
  if (c.size() != 3) return false;
  const auto b0 = static_cast<unsigned char>(c[0]);
  const auto b1 = static_cast<unsigned char>(c[1]);
  const auto b2 = static_cast<unsigned char>(c[2]);
  // E4 80 80 to E9 BF BF is U+4000 to U+9FFF. "中" (E4 B8 AD) counts; "，" starts with EF and does
  // not.
  return b0 >= 0xE4 && b0 <= 0xE9 && b1 >= 0x80 && b1 <= 0xBF && b2 >= 0x80 && b2 <= 0xBF;
}

bool isEnglishLetter(std::string_view c) {
  if (c.size() != 1) return false;
  const char b = c[0];
  return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

void concatTexts(const std::vector<OCRLine>& lines, std::string& text) {
  text.clear();
  for (const OCRLine& line : lines) text += line.text;
}

// Clears cleaned but only appends to characters, so pass an empty list to count a single text.
void preprocessText(const std::string& text, std::string& cleaned,
                    std::vector<std::string>& characters) {
  cleaned.clear();
  walkCleanCharacters(text, [&](std::string_view c) {
    cleaned.append(c);
    characters.emplace_back(c);
  });
}

bool isExtraPunctuations(const std::string& c) { return isExtraMark(c); }

int countChineseCharacters(const std::vector<std::string>& characters) {
  int n = 0;
  for (const std::string& c : characters) n += isChineseCharacter(c) ? 1 : 0;
  return n;
}

int countEnglishCharacters(const std::vector<std::string>& characters) {
  int n = 0;
  for (const std::string& c : characters) n += isEnglishLetter(c) ? 1 : 0;
  return n;
}

}  // namespace ClassifierEngineV2
