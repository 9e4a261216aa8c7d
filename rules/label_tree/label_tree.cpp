/*
 * Gives a record three labels by walking an ordered chain of categories: the first whose entry
 * holds and whose veto does not writes labelL1, and its level-2 rules then decide the other two.
 * The title is lowercased and stripped of spaces first, and the labels start as "unknown", which
 * stays wherever nothing is written. The keyword lists are compiled once into a flat table, and
 * the walk steps through that table by condition sizes, so both must visit the conditions in the
 * same order.
 */
#include "rules/label_tree/label_tree.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "rules/label_tree/label_tree_rules.h"
#include "rules/text/build_once.h"

namespace ClassifierEngineV2 {
namespace {

using namespace label_tree;

constexpr std::string_view kUnknown = "unknown";

using CompiledList = KeywordMatcher::CompiledList;

// The compiled list of every atom of the chain, in chain order (category by
// category: entry, veto, then the level-2 rules), looked up once.
struct CompiledChain {
  std::vector<const CompiledList*> atoms;
  std::vector<std::size_t> categoryStart;  // per category, in chain order
  // Per category: the keyword hits on t, l1 and l2 its entry needs.
  using EntryWords = rule_chain::NeededWords;
  std::vector<EntryWords> entryWords;
  // The same for every level-2 rule, in chain order, and where each
  // category's rules start.
  std::vector<EntryWords> ruleWords;
  std::vector<std::size_t> ruleStart;
};

CompiledChain::EntryWords entryWordsOf(const Condition& c, const CompiledList* const* lists) {
  return rule_chain::neededWords(c, lists);
}

void compileCondition(const Condition& c, const KeywordMatcher& m, CompiledChain& out) {
  // Exactly one slot per atom, because runLabelTree finds the next condition by adding this one's
  // size.
  for (std::size_t i = 0; i < c.size; ++i) out.atoms.push_back(m.find(c.atoms[i].keywords()));
}

const CompiledChain& compiledChain() {
  static BuiltOnce<CompiledChain> compiled;
  return compiled.get([] {
    CompiledChain c;
    const KeywordMatcher& m = label_tree_keyword_matcher();
    const CategoryChain chain = label_tree_chain();
    for (std::size_t g = 0; g < chain.size; ++g) {
      const CategoryGroup group = chain.groups[g]();
      for (std::size_t k = 0; k < group.size; ++k) {
        const Category& cat = group.categories[k];
        // With an entry of 2 atoms, a veto of 1 and rules of 1 and 2, a first category starts at
        // 0, its veto at 2, its rules at 3 and 4, and the next category at 6.
        c.categoryStart.push_back(c.atoms.size());
        compileCondition(cat.entry, m, c);
        // The pointer is taken only after the entry's lists are in, since a push may move the
        // vector's storage.
        c.entryWords.push_back(entryWordsOf(cat.entry, c.atoms.data() + c.categoryStart.back()));
        compileCondition(cat.veto, m, c);
        c.ruleStart.push_back(c.ruleWords.size());
        for (std::size_t r = 0; r < cat.level2.size; ++r) {
          const std::size_t first = c.atoms.size();
          compileCondition(cat.level2.rules[r].test, m, c);
          c.ruleWords.push_back(entryWordsOf(cat.level2.rules[r].test, c.atoms.data() + first));
        }
      }
    }
    return c;
  });
}

// False when the test cannot hold: it needs a keyword hit and none of its
// lists' words holds one.
bool mayHold(const CompiledChain::EntryWords& w, std::uint64_t tWords, std::uint64_t l1Words,
             std::uint64_t l2Words) {
  return w.mayHold(tWords, l1Words, l2Words);
}

void apply(const Write& w, const ConditionInputs& in, std::string& field) {
  switch (w.source) {
    // The field keeps what it held, which in the chain is "unknown".
    case Source::Nothing:
      break;
    case Source::Text:
      field.assign(w.text);
      break;
    case Source::L1:
      // After a ForgetL1 veto this writes "unknown", not the label the caller passed.
      field.assign(in.l1);
      break;
    case Source::L2:
      field.assign(in.l2);
      break;
  }
}

}  // namespace

std::string label_tree_title(std::string title) {
  if (title.find(' ') == std::string::npos) {
    ascii_lower_in_place(title);
    return title;
  }
  // In place: the kept bytes move forward over the dropped spaces.
  std::size_t kept = 0;
  // Writing while iterating works because kept never gets ahead of the byte being read: "A b C"
  // becomes "abc" with kept at 3. Only the space character is dropped; tabs and line breaks stay.
  for (char c : title) {
    if (c != ' ') title[kept++] = ascii_lower(c);
  }
  title.resize(kept);
  return title;
}

namespace {

// The chain on the working title t, once the record's labels are "unknown".
LabelTreeTrace runLabelTree(const std::string& t, std::string_view l1, std::string_view l2,
                            ClassifierOutput& record) {
  LabelTreeTrace trace;
  const KeywordMatcher& matcher = label_tree_keyword_matcher();
  const KeywordHits tHits(matcher, t);
  const KeywordHits l1Hits(matcher, l1);
  const KeywordHits l2Hits(matcher, l2);
  // Built before the loop and kept outside it, as a veto may point in.l1Hits here for the rest of
  // the walk.
  const KeywordHits unknownHits(matcher, kUnknown);
  ConditionInputs in{t, l1, l2, record.hasTable, &tHits, &l1Hits, &l2Hits};
  const CompiledChain& compiled = compiledChain();
  const std::uint64_t tWords = tHits.hitWords();
  const std::uint64_t l2Words = l2Hits.hitWords();
  const CategoryChain chain = label_tree_chain();
  std::size_t flat = 0;
  for (std::size_t g = 0; g < chain.size; ++g) {
    const CategoryGroup group = chain.groups[g]();
    // flat counts categories across groups to match the compiled table; it advances in the loop
    // header so that each continue below moves it too.
    for (std::size_t c = 0; c < group.size; ++c, ++flat) {
      const Category& cat = group.categories[c];
      // A cheap test on hit words before the full condition. The l1 words are read afresh because
      // a veto may have swapped them; those of the title and l2 stay fixed.
      if (!mayHold(compiled.entryWords[flat], tWords, in.l1Hits->hitWords(), l2Words)) continue;
      const CompiledList* const* lists = compiled.atoms.data() + compiled.categoryStart[flat];
      if (!holdsWith(cat.entry, in, lists)) continue;
      lists += cat.entry.size;
      if (holdsWith(cat.veto, in, lists)) {
        // The category is skipped either way, but this effect also makes the later categories see
        // l1 as "unknown".
        if (cat.vetoEffect == Veto::ForgetL1) {
          in.l1 = kUnknown;
          in.l1Hits = &unknownHits;
          trace.l1Forgotten = true;
        }
        continue;
      }
      apply(cat.labelL1, in, record.labelL1);
      trace.category = cat.number;
      lists += cat.veto.size;
      const CompiledChain::EntryWords* ruleWords =
          compiled.ruleWords.data() + compiled.ruleStart[flat];
      const int rule = rule_chain::run_first_match(
          cat.level2.rules, cat.level2.size,
          [&](const Rule& r) {
            const CompiledList* const* ruleLists = lists;
            // Both cursors move before the early return below; otherwise a skipped rule would
            // leave the next one reading the wrong lists. This relies on the rules being tested
            // one by one in order.
            lists += r.test.size;
            const CompiledChain::EntryWords& rw = *ruleWords++;
            if (!mayHold(rw, tWords, in.l1Hits->hitWords(), l2Words)) return false;
            return holdsWith(r.test, in, ruleLists);
          },
          [&](const Rule& r) {
            apply(r.labelL2, in, record.labelL2);
            apply(r.labelL3, in, record.labelL3);
          });
      trace.rule = rule + 1;
      // The walk ends at this category even when none of its level-2 rules holds; labelL2 and
      // labelL3 then stay "unknown".
      return trace;
    }
  }
  return trace;
}

}  // namespace

LabelTreeTrace get_label_for_label_tree_traced(const LabelMap& labels, std::string title,
                                               ClassifierOutput& record) {
  const std::string t = label_tree_title(std::move(title));
  record.labelL1.assign(kUnknown);
  record.labelL2.assign(kUnknown);
  record.labelL3.assign(kUnknown);
  return runLabelTree(t, labels.at("label_l1"), labels.at("label_l2"), record);
}

// l1 and l2 must not view the record's own labels, which are overwritten before the chain reads
// them.
LabelTreeTrace label_tree_of(std::string_view l1, std::string_view l2, std::string title,
                             ClassifierOutput& record) {
  const std::string t = label_tree_title(std::move(title));
  record.labelL1.assign(kUnknown);
  record.labelL2.assign(kUnknown);
  record.labelL3.assign(kUnknown);
  return runLabelTree(t, l1, l2, record);
}

void get_label_for_label_tree(const LabelMap& labels, std::string title, ClassifierOutput& record) {
  get_label_for_label_tree_traced(labels, std::move(title), record);
}

namespace label_tree {
namespace {

void addConditionLists(const Condition& c, std::vector<KeywordView>& lists) {
  for (std::size_t i = 0; i < c.size; ++i) lists.push_back(c.atoms[i].keywords());
}

}  // namespace

// Has to gather each list that compiledChain looks up, so a condition added to one walk belongs in
// the other.
std::vector<KeywordView> label_tree_keyword_lists() {
  std::vector<KeywordView> lists;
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
  return lists;
}

const KeywordMatcher& label_tree_keyword_matcher() {
  // Static, so the list pointers kept in the compiled chain do not outlive a matcher local to one
  // call.
  static OnceKeywordMatcher matcher;
  return matcher.get([] { return label_tree_keyword_lists(); });
}

}  // namespace label_tree
}  // namespace ClassifierEngineV2
