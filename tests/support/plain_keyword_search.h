// Plain search, the reference that the keyword matcher's tests compare with:
// the first keyword of a list that passes a test, by trying each in turn.
#pragma once

#include <cstddef>
#include <string_view>

#include "rules/text/keyword_matcher.h"

namespace ClassifierEngineV2 {

inline constexpr KeywordTest kAllKeywordTests[] = {KeywordTest::Contains, KeywordTest::StartsWith,
                                                   KeywordTest::EndsWith, KeywordTest::Equals};

inline int plainFirst(KeywordTest test, std::string_view s, KeywordView keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (plainKeywordTest(test, s, keys[i])) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace ClassifierEngineV2
