// GCC's sanitizer builds warn, wrongly, inside std::regex's own headers.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "rules/ocr/ocr_text.h"

#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "rules/ocr/ocr_driver.h"
#include "rules/ocr/ocr_lists.h"

using namespace ClassifierEngineV2;

TEST(OcrText, ExtraMarkList) {
  ASSERT_EQ(std::size(kExtraPunctuations), 62u);
  // Marks 1, 2 and 15 are single ASCII bytes, mark 11 two bytes, the rest three.
  for (std::size_t i = 0; i < std::size(kExtraPunctuations); ++i) {
    const std::size_t want = (i == 0 || i == 1 || i == 14) ? 1 : i == 10 ? 2 : 3;
    EXPECT_EQ(kExtraPunctuations[i].size(), want) << "mark " << i + 1;
  }
  EXPECT_EQ(kExtraPunctuations[14], "\\");
  EXPECT_TRUE(isExtraPunctuations("【"));
  EXPECT_TRUE(isExtraPunctuations("·"));
  EXPECT_FALSE(isExtraPunctuations(""));
  EXPECT_FALSE(isExtraPunctuations("[]"));
  EXPECT_FALSE(isExtraPunctuations("\xE3\x80"));  // a cut-short "【"
  EXPECT_FALSE(isExtraPunctuations("中"));
}

// The byte filter stands in for the two regular expressions of the cleaning;
// it must delete exactly the bytes they delete, for every byte value.
TEST(OcrText, ByteFilterMatchesTheRegularExpressions) {
  const std::regex digits("\\d+");
  const std::regex punctuation("[ ,./;'(){}+-=`<>?:\"|_~!@#$%^&*]");
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    const std::string after =
        std::regex_replace(std::regex_replace(one, digits, ""), punctuation, "");
    EXPECT_EQ(isCleanedAwayByte(static_cast<unsigned char>(b)), after.empty()) << "byte " << b;
  }
}

TEST(OcrText, Cleaning) {
  struct Case {
    const char* name;
    std::string text, cleaned;
    int chinese, english;
  };
  const Case cases[] = {
      {"digits, blank, period, brackets, comma", "No.123 合同，(甲方)", "No合同甲方", 4, 2},
      {"square brackets and backslash by the mark list", "[a]\\b", "ab", 0, 2},
      {"all ASCII punctuation", "a!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~b0123456789", "ab", 0, 2},
      {"control characters stay, uncounted", "a\tb\n中\r\x7F", "a\tb\n中\r\x7F", 1, 2},
      {"full-width letter, digit and ideographic space stay", "Ａ１\u3000", "Ａ１\u3000", 0, 0},
      {"marks of two and three bytes", "·①⑳≥「」“”‘’→中", "中", 1, 0},
      {"extension A start is not counted", "\u3400\u3FFF", "\u3400\u3FFF", 0, 0},
      {"U+4000 to U+9FFF are counted", "\u4000\u4E00\u9FFF", "\u4000\u4E00\u9FFF", 3, 0},
      {"four-byte characters are never counted", "\U00020000", "\U00020000", 0, 0},
      {"U+A000 is not counted", "\uA000", "\uA000", 0, 0},
      // 0xA0 takes three bytes, hiding the "，" behind it; 0x8C then takes two,
      // cut short at the end.
      {"stray continuation byte hides a mark", "\xA0，", "\xA0\xEF\xBC\x8C", 0, 0},
      {"a cut-short lead byte stays", "a\xE4\xB8", "a\xE4\xB8", 0, 1},
      // A Chinese lead byte takes the two letters (a, b) after it: one three-byte
      // character that is neither Chinese (no continuation bytes) nor English.
      {"a lead byte before letters", "\xE4\x61\x62", "\xE4\x61\x62", 0, 0},
      {"only removed text", "123 ,.【】", "", 0, 0},
      {"empty", "", "", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string cleaned = "stale";
    std::vector<std::string> chars = {"kept"};
    preprocessText(c.text, cleaned, chars);
    EXPECT_EQ(cleaned, c.cleaned);
    ASSERT_FALSE(chars.empty());
    EXPECT_EQ(chars.front(), "kept");  // appended to, not cleared
    chars.erase(chars.begin());
    std::string joined;
    for (const std::string& ch : chars) joined += ch;
    EXPECT_EQ(joined, c.cleaned);
    EXPECT_EQ(countChineseCharacters(chars), c.chinese);
    EXPECT_EQ(countEnglishCharacters(chars), c.english);

    // The driver cleans and counts the same way.
    ClassifierOutput r;
    workingV2({{c.text}}, r, {});
    EXPECT_EQ(r.numChineseChars, c.chinese);
    EXPECT_EQ(r.numEnglishChars, c.english);
  }
}

TEST(OcrText, CharacterListEntries) {
  std::string cleaned;
  std::vector<std::string> chars;
  preprocessText("a中，b\xF0\x9F\x98\x80", cleaned, chars);
  EXPECT_EQ(chars, (std::vector<std::string>{"a", "中", "b", "\xF0\x9F\x98\x80"}));
}

TEST(OcrText, ConcatTexts) {
  std::string text = "stale";
  concatTexts({{"合同"}, {""}, {"编号"}}, text);
  EXPECT_EQ(text, "合同编号");
  concatTexts({}, text);
  EXPECT_EQ(text, "");
}

TEST(OcrText, DriverJoinsCleansAndRunsTheRules) {
  const std::vector<std::string> names = {"身份证", "发票"};
  const auto run = [&](std::vector<OCRLine> lines, int32_t best) {
    ClassifierOutput r;
    r.tagID = 99;
    r.tagName = "before";
    r.numChineseChars = r.numEnglishChars = 77;
    r.mainRanking = {{best, 0.5f}};
    workingV2(lines, r, names);
    return r;
  };
  // No lines: nothing written, not even the counts.
  ClassifierOutput r = run({}, 0);
  EXPECT_EQ(r.tagID, 99);
  EXPECT_EQ(r.numChineseChars, 77);
  EXPECT_EQ(r.numEnglishChars, 77);

  // A keyword split over two lines, and one split by removed marks, is found.
  r = run({{"身份"}, {"证"}}, 0);
  EXPECT_EQ(r.tagID, 6);
  EXPECT_EQ(r.numChineseChars, 3);
  r = run({{"身 1,份【证"}}, 0);
  EXPECT_EQ(r.tagID, 6);

  // Without it the page is rejected; lines of empty text still run the rules.
  r = run({{"身份"}}, 0);
  EXPECT_EQ(r.tagID, -1);
  EXPECT_TRUE(r.isSpecificDoc);
  r = run({{""}, {""}}, 1);
  EXPECT_EQ(r.tagID, -1);
  EXPECT_EQ(r.tagName, "unknown");
  EXPECT_EQ(r.numChineseChars, 0);
  EXPECT_EQ(r.numEnglishChars, 0);
}
