/*
 * Gathers the keyword lists that the title rules test and compiles them into one shared matcher.
 * The helpers walk the label rule groups and the label tree and append views to one vector;
 * title_keyword_lists() runs them and adds the lists of the tool recommendation and the restricted
 * pass. title_keyword_matcher() makes that walk on its first use only and then hands out the same
 * object.
 */
#include "rules/title_keywords.h"

#include <mutex>

#include "rules/label_engine.h"
#include "rules/label_tree_rules.h"
#include "rules/restricted_pass.h"
#include "rules/tool_recommendation.h"

namespace ClassifierEngineV2 {

namespace {

// The one-keyword views point at the elements of b.keys themselves, because k is a reference; a k
// taken by value would leave them dangling.
void addLevel2Lists(const Level2& b, std::vector<KeywordView>& lists) {
  lists.push_back(b.keys);
  // The loops test their keywords one at a time.
  for (const std::string_view& k : b.keys) lists.push_back(KeywordView(&k, 1));
  for (std::size_t i = 0; i < b.lineCount; ++i) lists.push_back(b.lines[i].keys);
}

void addLabelRuleLists(std::vector<KeywordView>& lists) {
  for (const SectionGroup& g : label_rule_groups()) {
    for (std::size_t i = 0; i < g.namedListCount; ++i) lists.push_back(g.namedLists[i]);
    for (std::size_t i = 0; i < g.size; ++i) {
      const SectionRule& r = g.rules[i];
      lists.push_back(r.entry.keys);
      lists.push_back(r.entry.altKeys);
      lists.push_back(r.entry.vetoKeys);
      addLevel2Lists(r.level2, lists);
    }
  }
}

void addConditionLists(const label_tree::Condition& c, std::vector<KeywordView>& lists) {
  for (std::size_t i = 0; i < c.size; ++i) lists.push_back(c.atoms[i].keywords());
}

void addLabelTreeLists(std::vector<KeywordView>& lists) {
  using namespace label_tree;
  const CategoryChain chain = label_tree_chain();
  for (std::size_t g = 0; g < chain.size; ++g) {
    const CategoryGroup group = chain.groups[g]();
    for (std::size_t c = 0; c < group.size; ++c) {
      const Category& cat = group.categories[c];
      addConditionLists(cat.entry, lists);
      addConditionLists(cat.veto, lists);
      for (std::size_t r = 0; r < cat.level2.size; ++r)
        addConditionLists(cat.level2.rules[r].test, lists);
    }
  }
}

}  // namespace

std::vector<KeywordView> title_keyword_lists() {
  std::vector<KeywordView> lists;
  addLabelRuleLists(lists);
  addLabelTreeLists(lists);
  for (const KeywordView& l : tool_recommendation_keyword_lists()) lists.push_back(l);
  for (const KeywordView& l : restricted_pass_keyword_lists()) lists.push_back(l);
  return lists;
}

const KeywordMatcher& title_keyword_matcher() {
  // Built once and kept for the life of the process.
  static std::once_flag once;
  static const KeywordMatcher* matcher = nullptr;
  // Concurrent first callers wait here until the build is done, so the dereference below does not
  // meet a null pointer. If the build throws, the next caller tries again.
  std::call_once(once, [] { matcher = new KeywordMatcher(title_keyword_lists()); });
  return *matcher;
}

}  // namespace ClassifierEngineV2
