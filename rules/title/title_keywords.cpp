#include "rules/title/title_keywords.h"

#include <mutex>

#include "rules/label_tree/label_tree_rules.h"
#include "rules/labels/label_engine.h"
#include "rules/title/restricted_pass.h"
#include "rules/title/tool_recommendation.h"

namespace ClassifierEngineV2 {

namespace {

void addTitlePassLists(std::vector<KeywordView>& lists) {
  for (const KeywordView& l : tool_recommendation_keyword_lists()) lists.push_back(l);
  for (const KeywordView& l : restricted_pass_keyword_lists()) lists.push_back(l);
}

}  // namespace

const KeywordMatcher& title_pass_keyword_matcher() {
  // Built once and kept for the life of the process.
  static std::once_flag once;
  static const KeywordMatcher* matcher = nullptr;
  std::call_once(once, [] {
    std::vector<KeywordView> lists;
    addTitlePassLists(lists);
    matcher = new KeywordMatcher(lists);
  });
  return *matcher;
}

std::vector<KeywordView> title_keyword_lists() {
  std::vector<KeywordView> lists = label_rule_keyword_lists();
  for (const KeywordView& l : label_tree::label_tree_keyword_lists()) lists.push_back(l);
  addTitlePassLists(lists);
  return lists;
}

const KeywordMatcher& title_keyword_matcher() {
  static std::once_flag once;
  static const KeywordMatcher* matcher = nullptr;
  std::call_once(once, [] { matcher = new KeywordMatcher(title_keyword_lists()); });
  return *matcher;
}

}  // namespace ClassifierEngineV2
