// The keyword matcher of the title rules: every list of the label rules and
// the label tree, compiled once at first use.
#pragma once

#include <vector>

#include "rules/keyword_matcher.h"

namespace ClassifierEngineV2 {

// Every keyword list the title rules test, as compiled into the matcher.
std::vector<KeywordView> title_keyword_lists();

const KeywordMatcher& title_keyword_matcher();

}  // namespace ClassifierEngineV2
