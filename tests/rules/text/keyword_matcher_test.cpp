/*
 * Checks the compiled keyword matcher against a plain search that tests one keyword at a time. A
 * KeywordMatcher is built once from several lists, a KeywordHits scans one text with it, and first
 * and count then answer for a list and a kind of test. Fixed words cover overlaps and repeats,
 * random bytes cover the transitions, and the last test covers matchers with no words or only the
 * empty word.
 */
#include "rules/text/keyword_matcher.h"

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/plain_keyword_search.h"

namespace ClassifierEngineV2 {
namespace {

// A reference to the shared list of test kinds, so a kind added there is also compared here.
constexpr const auto& kTests = kAllKeywordTests;

// Words nested in one another: the text "abcd" contains the first five entries at once, and "书"
// ends "证书". The empty word sits among them to check that it keeps its place in the list.
constexpr std::string_view kOverlapping[] = {"abc", "b", "bc", "c", "abcd", "", "证书", "书"};
// Holds "bc" twice and shares words with kOverlapping, so one word has to answer for several list
// positions.
constexpr std::string_view kRepeated[] = {"bc", "bc", "x", "书"};
// "b" is known to the matcher through another list and "zz" is not, but this array itself is not
// compiled.
constexpr std::string_view kNotCompiled[] = {"b", "zz"};

TEST(KeywordMatcher, AgreesWithPlainSearchOnOverlapsRepeatsAndRuns) {
  // The third list is a view into the middle of the first, so two compiled lists share storage.
  const KeywordMatcher m(
      {KeywordView(kOverlapping), KeywordView(kRepeated), KeywordView(&kOverlapping[2], 1)});
  const std::vector<std::string> texts = {"",    "b",        "abc", "abcd",  "xabcx", "bcbc",
                                          "cab", "毕业证书", "书",  "证书x", "ab",    "dabc"};
  const KeywordView lists[] = {
      KeywordView(kOverlapping),        KeywordView(kRepeated), KeywordView(&kOverlapping[2], 1),
      KeywordView(kOverlapping, 3),      // a shorter run of a compiled list
      KeywordView(&kOverlapping[3], 2),  // a run that was not compiled
      KeywordView(kNotCompiled)};
  for (const std::string& t : texts) {
    const KeywordHits hits(m, t);
    for (const KeywordView& l : lists) {
      for (KeywordTest test : kTests) {
        EXPECT_EQ(hits.first(test, l), plainFirst(test, t, l))
            << "'" << t << "' test " << static_cast<int>(test) << " list of " << l.size();
      }
    }
  }
  // The comparisons above give the same answers for compiled and uncompiled lists; idsOf tells
  // them apart. The first three words of a compiled list still have ids.
  EXPECT_EQ(m.idsOf(KeywordView(kNotCompiled)), nullptr);
  EXPECT_NE(m.idsOf(KeywordView(kOverlapping, 3)), nullptr);
}

// Random keywords and texts over small alphabets that hold the extreme byte
// values and UTF-8 lead and continuation bytes: states with many children
// and children on bytes 0 and 255 must keep their own transitions.
TEST(KeywordMatcher, RandomByteKeywordsAgreeWithPlainSearch) {
  // The explicit lengths are needed because construction from a plain literal stops at the first
  // zero byte.
  const std::string alphabets[] = {std::string("ab\0", 3), "\x80\xBF\xE4\xFF",
                                   std::string("\0\x01\x7F\x80\xFE\xFF", 6)};
  // A fixed seed gives the same words and texts on each run, so a failure can be repeated.
  std::mt19937 rng(20260101);
  for (const std::string& alphabet : alphabets) {
    // The length runs from 0 to maxLength, so empty words and texts can occur.
    auto randomText = [&](std::size_t maxLength) {
      std::string t(rng() % (maxLength + 1), '\0');
      for (char& c : t) c = alphabet[rng() % alphabet.size()];
      return t;
    };
    std::vector<std::string> words;
    for (int i = 0; i < 200; ++i) words.push_back(randomText(5));
    // Every byte value once, so the root and the states after it are full.
    for (int b = 0; b < 256; ++b) words.push_back(std::string(1, static_cast<char>(b)) + alphabet);
    // The views point into words, so that vector must be complete first; a later push_back could
    // move the strings.
    const std::vector<std::string_view> views(words.begin(), words.end());
    const KeywordView all(views.data(), views.size());
    // 228 of the 456 words: the 200 random ones and those starting with bytes 0 to 27.
    const KeywordView firstHalf(views.data(), views.size() / 2);
    const KeywordMatcher m({all});
    for (int round = 0; round < 200; ++round) {
      const std::string t = randomText(12);
      const KeywordHits hits(m, t);
      for (KeywordTest test : kTests) {
        ASSERT_EQ(hits.first(test, all), plainFirst(test, t, all)) << round;
        // Counts list entries, so a word stored twice counts twice.
        ASSERT_EQ(hits.count(test, firstHalf), [&] {
          int n = 0;
          for (std::string_view k : firstHalf) n += plainKeywordTest(test, t, k) ? 1 : 0;
          return n;
        }()) << round;
      }
    }
  }
}

TEST(KeywordMatcher, NoKeywordsMatchNothingButTheEmptyKeyword) {
  const KeywordMatcher none({});
  const KeywordHits noHits(none, "abc");
  EXPECT_EQ(noHits.hitWords(), 0u);
  // 0 is the answer for no match.
  EXPECT_EQ(noHits.first(KeywordTest::Contains, KeywordView(kNotCompiled)), 0);
  constexpr std::string_view kEmpty[] = {""};
  const KeywordMatcher empty({KeywordView(kEmpty)});
  // The default string_view has a null data pointer, so an empty text must be scanned without
  // reading it.
  for (std::string_view t : {std::string_view(), std::string_view("x")}) {
    const KeywordHits hits(empty, t);
    for (KeywordTest test : kTests)
      EXPECT_EQ(hits.first(test, KeywordView(kEmpty)), plainFirst(test, t, KeywordView(kEmpty)));
  }
}

}  // namespace
}  // namespace ClassifierEngineV2
