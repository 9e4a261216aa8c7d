#include "rules/title/title_keywords.h"

#include "rules/label_tree/label_tree_rules.h"
#include "rules/labels/label_engine.h"
#include "rules/title/restricted_pass.h"
#include "rules/title/tool_recommendation.h"

namespace ClassifierEngineV2 {

namespace {

// Shared by both matchers' builders, so a list added to either pass reaches both.
void addTitlePassLists(std::vector<KeywordView>& lists) {
  for (const KeywordView& l : tool_recommendation_keyword_lists()) lists.push_back(l);
  for (const KeywordView& l : restricted_pass_keyword_lists()) lists.push_back(l);
}

}  // namespace

std::vector<KeywordView> title_pass_keyword_lists() {
  std::vector<KeywordView> lists;
  addTitlePassLists(lists);
  return lists;
}

const KeywordMatcher& title_pass_keyword_matcher() {
  // Built once and kept for the life of the process.
  static OnceKeywordMatcher matcher;
  return matcher.get([] { return title_pass_keyword_lists(); });
}

std::vector<KeywordView> title_keyword_lists() {
  // The label rules' vector is extended here, which keeps their lists in front.
  std::vector<KeywordView> lists = label_rule_keyword_lists();
  for (const KeywordView& l : label_tree::label_tree_keyword_lists()) lists.push_back(l);
  addTitlePassLists(lists);
  return lists;
}

const KeywordMatcher& title_keyword_matcher() {
  static OnceKeywordMatcher matcher;
  return matcher.get([] { return title_keyword_lists(); });
}

}  // namespace ClassifierEngineV2
