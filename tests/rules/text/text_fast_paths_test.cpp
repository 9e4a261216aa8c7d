// The fast text steps (the one-pass replacement, the title corrections, the
// word-wise lower-casing and the full-width marks) against the plain
// procedures they stand for: replace the first occurrence, searched from the
// beginning, until none is left; apply the corrections one after the other;
// change one byte or one mark at a time.
#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "rules/text/text_utils.h"
#include "rules/text/title_normalise.h"

namespace ClassifierEngineV2 {
namespace {

void plainReplace(std::string& s, const std::string& from, const std::string& to) {
  for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from))
    s.replace(p, from.size(), to);
}

std::string plainPreprocess(const std::string& title) {
  std::string t = fullwidth_to_halfwidth(title);
  const std::pair<std::string, std::string> enclosing[] = {
      {"《", "》"}, {"【", "】"}, {"-", "-"}, {"(", ")"}};
  for (const auto& [open, close] : enclosing) {
    if (startsWith(t, open) && endsWith(t, close)) {
      t = lstrip(t, open);
      t = rstrip(t, close);
    }
  }
  const std::pair<std::string, std::string> balanced[] = {{"(", ")"}, {"《", "》"}, {"【", "】"}};
  for (const auto& [open, close] : balanced) {
    if ((t.find(open) != std::string::npos) != (t.find(close) != std::string::npos)) {
      plainReplace(t, open, "");
      plainReplace(t, close, "");
    }
  }
  for (const TitleCorrection& c : kTitleCorrections) {
    const std::string wrong(c.wrong);
    if (t.find(wrong) != std::string::npos) plainReplace(t, wrong, std::string(c.right));
  }
  return t;
}

std::string randomText(std::mt19937& rng, const std::vector<std::string>& pieces,
                       std::size_t count) {
  std::string s;
  for (std::size_t i = 0; i < count; ++i) s += pieces[rng() % pieces.size()];
  return s;
}

TEST(TextFastPaths, ReplaceMatchesRepeatedFirstReplacement) {
  // Short words over few bytes give chained and overlapping occurrences.
  const std::vector<std::string> pieces = {"a", "b", "c", "ab", "\xE4\xBA", "\xBA"};
  std::mt19937 rng(7);
  for (int round = 0; round < 20000; ++round) {
    const std::string from = randomText(rng, pieces, 1 + rng() % 3);
    const std::string to = randomText(rng, pieces, rng() % 4);
    if (to.find(from) != std::string::npos) continue;
    const std::string s = randomText(rng, pieces, rng() % 24);
    std::string expected = s;
    // A replacement that grows the text can go on for long; keep the plain
    // run short.
    bool endless = false;
    for (std::size_t p = expected.find(from), steps = 0; p != std::string::npos;
         p = expected.find(from)) {
      if (++steps > 200) {
        endless = true;
        break;
      }
      expected.replace(p, from.size(), to);
    }
    if (endless) continue;
    std::string got = s;
    string_replace(got, from, to);
    ASSERT_EQ(got, expected) << "s=" << s << " from=" << from << " to=" << to;
  }
}

// A replacement can make a new occurrence with the bytes around it, which is
// replaced in turn; an empty pattern, and a replacement that holds its own
// pattern (which the plain procedure would repeat for ever), leave the text
// as it is.
TEST(TextFastPaths, ReplaceAlsoReplacesTheOccurrencesItMakes) {
  const struct {
    const char* s;
    const char* from;
    const char* to;
    const char* expected;
  } cases[] = {
      {"aaa", "aa", "a", "a"},  {"合同合同书书", "合同书", "合同", "合同合同"},
      {"abab", "ab", "", ""},   {"xaabb", "ab", "b", "xbb"},
      {"ab", "ab", "ba", "ba"}, {"aab", "ab", "ba", "baa"},
      {"a", "", "x", "a"},      {"aa", "a", "aa", "aa"},
  };
  for (const auto& c : cases) {
    std::string s = c.s;
    string_replace(s, c.from, c.to);
    EXPECT_EQ(s, c.expected) << c.s << " / " << c.from << " / " << c.to;
  }
}

TEST(TextFastPaths, TitleNormalisationMatchesPlainSteps) {
  // Titles built from the correction words, their replacements, halves of
  // them, the brackets and the marks that the normalisation handles.
  std::vector<std::string> pieces = {" ",  "\n", "(",  ")",  "《", "》", "【", "】", "-",
                                     "（", "）", "：", "人", "入", "a",  "申", "请", "单"};
  for (const TitleCorrection& c : kTitleCorrections) {
    const std::string wrong(c.wrong);
    pieces.push_back(wrong);
    if (!c.right.empty()) pieces.emplace_back(c.right);
    // A word cut at a byte inside it, so joins make and break occurrences.
    if (wrong.size() > 3) {
      pieces.push_back(wrong.substr(0, 3));
      pieces.push_back(wrong.substr(3));
    }
    pieces.push_back(wrong.substr(0, wrong.size() - 1));
    pieces.push_back(wrong.substr(wrong.size() - 1));
  }
  std::mt19937 rng(11);
  for (int round = 0; round < 20000; ++round) {
    const std::string title = randomText(rng, pieces, rng() % 16);
    ASSERT_EQ(preprocess_title_for_name(title), plainPreprocess(title)) << "title: " << title;
  }
}

TEST(TextFastPaths, WordWiseLowerCasingMatchesBytewise) {
  std::mt19937 rng(3);
  for (int round = 0; round < 2000; ++round) {
    std::string s(rng() % 40, '\0');
    for (char& c : s) c = static_cast<char>(rng() % 4 == 0 ? 'A' + rng() % 26 : rng() % 256);
    std::string expected = s;
    for (char& c : expected) c = ascii_lower(c);
    ascii_lower_in_place(s);
    ASSERT_EQ(s, expected);
  }
}

TEST(TextFastPaths, FullwidthMarksMatchReplacingEachMark) {
  const std::vector<std::string> pieces = {"（", "！",   "，",       "；",   "：", "）", "？",
                                           "Ａ", "\xEF", "\xEF\xBC", "\xBC", "a",  "合"};
  const std::pair<std::string, std::string> marks[] = {
      {"（", "("}, {"！", "!"}, {"，", ","}, {"；", ";"}, {"：", ":"}, {"）", ")"}, {"？", "?"}};
  std::mt19937 rng(5);
  for (int round = 0; round < 5000; ++round) {
    const std::string s = randomText(rng, pieces, rng() % 12);
    std::string expected = s;
    for (const auto& [mark, ascii] : marks) plainReplace(expected, mark, ascii);
    ASSERT_EQ(fullwidth_to_halfwidth(s), expected) << s;
  }
}

}  // namespace
}  // namespace ClassifierEngineV2
