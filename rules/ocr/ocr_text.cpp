/*
 * Cleans OCR text and counts its characters, with a fast lookup for the marks to drop. The marks
 * are packed into integers and sorted at compile time, so isListedMark needs only a binary search.
 * isExtraMark in the header screens by length and first byte before calling it.
 */
#include "rules/ocr/ocr_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "rules/ocr/ocr_lists.h"

namespace ClassifierEngineV2 {

namespace {

// Every mark is at most three bytes; packed big-endian into an integer with
// its length in the top byte, marks compare as integers.
constexpr uint32_t pack(std::string_view c) {
  // "[" becomes 0x015B0000 and "，" (EF BC 8C) becomes 0x03EFBC8C. c may have at most three bytes,
  // since a fourth would make the shift negative.
  uint32_t v = static_cast<uint32_t>(c.size()) << 24;
  for (std::size_t i = 0; i < c.size(); ++i) {
    v |= static_cast<uint32_t>(static_cast<unsigned char>(c[i])) << (8 * (2 - i));
  }
  return v;
}

constexpr std::size_t kMarkCount = std::size(kExtraPunctuations);

constexpr std::array<uint32_t, kMarkCount> sortedMarks() {
  std::array<uint32_t, kMarkCount> a{};
  for (std::size_t i = 0; i < kMarkCount; ++i) {
    uint32_t v = pack(kExtraPunctuations[i]);
    std::size_t j = i;
    // Insertion sort: larger values move up one place until v fits. The binary search relies on
    // this order.
    for (; j > 0 && a[j - 1] > v; --j) a[j] = a[j - 1];
    a[j] = v;
  }
  return a;
}
constexpr std::array<uint32_t, kMarkCount> kSortedMarks = sortedMarks();

constexpr bool marksFitThreeBytes() {
  for (std::string_view m : kExtraPunctuations) {
    if (m.empty() || m.size() > 3) return false;
  }
  return true;
}
static_assert(marksFitThreeBytes(), "marks are packed into three bytes");

}  // namespace

// Callers must pass at most three bytes, as pack requires.
bool isListedMark(std::string_view c) {
  return std::binary_search(kSortedMarks.begin(), kSortedMarks.end(), pack(c));
}

void concatTexts(const std::vector<OCRLine>& lines, std::string& text) {
  text.clear();
  for (const OCRLine& line : lines) text += line.text;
}

// characters is not cleared, so entries from an earlier call stay in front.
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
