// The keyword matchers of the title rules. Each rule library compiles its own
// lists into one matcher (the label rules, the label tree); the lists of the
// restricted pass and the tool recommendation form the title pass's matcher.
#pragma once

#include <vector>

#include "rules/text/keyword_matcher.h"

namespace ClassifierEngineV2 {

// The lists of the restricted pass and the tool recommendation, compiled once
// at first use.
std::vector<KeywordView> title_pass_keyword_lists();
const KeywordMatcher& title_pass_keyword_matcher();

// Every keyword list the title rules test (label rules, label tree, restricted
// pass, tool recommendation), and one matcher over all of them.
std::vector<KeywordView> title_keyword_lists();
const KeywordMatcher& title_keyword_matcher();

}  // namespace ClassifierEngineV2
