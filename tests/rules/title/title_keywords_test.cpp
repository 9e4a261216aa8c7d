// The keyword matcher over the title rules' own lists.
#include "rules/title/title_keywords.h"

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "rules/text/keyword_matcher.h"
#include "tests/support/plain_keyword_search.h"

namespace ClassifierEngineV2 {
namespace {

constexpr const auto& kTests = kAllKeywordTests;

// Titles made of random runs of the rules' own keywords and bytes between
// them: every compiled list gives plain search's first hit for every test.
TEST(TitleKeywordMatcher, TitleListsAgreeWithPlainSearch) {
  const std::vector<KeywordView> lists = title_keyword_lists();
  std::vector<std::string_view> words;
  for (const KeywordView& l : lists) words.insert(words.end(), l.begin(), l.end());
  ASSERT_GT(words.size(), 1000u);
  const KeywordMatcher& m = title_keyword_matcher();
  std::mt19937 rng(20240601);
  const std::string glue = "()-a1 ";
  for (int round = 0; round < 300; ++round) {
    std::string t;
    const int parts = static_cast<int>(rng() % 4);
    for (int i = 0; i < parts; ++i) {
      if (rng() % 3 == 0) t.push_back(glue[rng() % glue.size()]);
      std::string_view w = words[rng() % words.size()];
      // Sometimes only a part of a keyword, so near misses occur.
      if (rng() % 4 == 0 && w.size() > 3) w = w.substr(rng() % 2 * 3);
      t.append(w);
    }
    const KeywordHits hits(m, t);
    for (const KeywordView& l : lists) {
      for (KeywordTest test : kTests) {
        ASSERT_EQ(hits.first(test, l), plainFirst(test, t, l)) << "'" << t << "'";
      }
    }
  }
}

}  // namespace
}  // namespace ClassifierEngineV2
