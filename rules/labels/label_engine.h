// The multi-level label engine: an ordered chain of rule sections run on the
// prepared title. The first rule whose entry test holds writes its level-1
// label, runs its level-2 block and ends the chain, also when the block
// decides nothing.
//
// How to write a section
// ----------------------
// A group file (one per kind of document, e.g. document_kinds.cpp) defines its keyword lists as
// constexpr arrays of string_view, in list order and with duplicates kept:
//
//   constexpr std::string_view kResumeEnds[] = {"简历", "简历表", "求职者信息"};
//   constexpr std::string_view kResumeExcept[] = {"简历"};
//
// (a C array of string_view converts to KeywordView) and one constexpr table
// of SectionRule, in decision order:
//
//   constexpr SectionRule kRules[] = {
//       {25, 0, "简历", tEnds(kResumeEnds), copyTitleUnless(kResumeExcept)},
//       {43, 0, "乐谱", tHas(kScore), noLevel2()},
//       {34, 0, "函件(xx函)", tEnds(kLetterEnds) || tHas(kLetterMarks),
//        firstHitLoop(Test::EndsWith, kLetterKinds, "", L3::TitleUnlessEntry)},
//   };
//   SectionGroup document_kind_sections() { return SectionGroup(kRules); }
//
// A section of several rules is several rows with the same section number and
// the rule letters 'a', 'b', ... (rule 0 for a single-rule section).
//
// Entry tests are written in the test language of the rule chains
// (rules/text/rule_chain.h): atoms on the title, `tHas(K)`, `tEnds(K)`,
// `tStarts(K)`, `tIs(K)`, and on the derived copy, `derivedHas(K)`,
// `derivedEnds(K)`, `derivedStarts(K)`, `derivedIs(K)`, joined by ||, && and
// ! (on one atom), K one keyword or a list. A test that resists the form is
// `entryFn(f)` with `bool f(const RuleInput&)`.
//
// Level-2 blocks (Level2): `noLevel2()`, `fixedLabel("x")`, `copyTitle()`,
// `copyTitleUnless(E)`, `firstHitLoop(test, K, suffix, L3)`,
// `everyHitLoop(test, K, suffix, L3)` (test: the keyword test each entry of K
// is tried with), `chain(lines)` (a first-hit chain of ChainLine {test,
// label}, its tests in the same language), or `level2Fn(f)` with
// `void f(const RuleInput&, LabelSet&)` for blocks that resist a table.
//
// Derived copies: a rule may name `std::string derive(const std::string& t)`
// as its last field. The engine makes the copy before the entry test (whether
// the rule holds or not) and hands it to the derived atoms and as
// RuleInput::derived. The copy blocks and loops copy and test t by default;
// `.onDerived()` on a Level2 makes them use the derived copy instead. Without
// a derive function, derived == t.
//
// All tests are byte-wise and case-sensitive on the prepared title (ASCII
// lower-cased, one trailing "复印件" cut, label-tree preprocessing applied, no
// ASCII spaces). Positions and lengths are bytes: test "found" before cutting.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "rules/text/keyword_matcher.h"
#include "rules/text/rule_chain.h"
#include "rules/text/text_utils.h"

namespace ClassifierEngineV2 {

// The labels being decided for one title.
struct LabelSet {
  std::string l1 = "unknown";
  std::string l2 = "unknown";
  std::string l3 = "unknown";
};

// What a rule sees: the prepared title and its derived copy.
struct RuleInput {
  const std::string& t;
  const std::string& derived;
  // The keyword hits of t and of derived; without them tests search plainly.
  const KeywordHits* tHits = nullptr;
  const KeywordHits* derivedHits = nullptr;
};

// The loops name the keyword test each entry is tried with by this short
// name.
using Test = KeywordTest;
using rule_chain::Condition;

// Whether a test holds on the title and derived copy of a rule.
bool holds(const Condition& test, const RuleInput& in);

using EntryFn = bool (*)(const RuleInput&);
using Level2Fn = void (*)(const RuleInput&, LabelSet&);
using DeriveFn = std::string (*)(const std::string& t);

// A rule's entry: a test in the chains' language, or a named function.
struct Entry {
  Condition test;
  EntryFn fn = nullptr;

  constexpr Entry() = default;
  // Not explicit: a row writes its test as it stands.
  constexpr Entry(const Condition& c) : test(c) {}
};

constexpr Entry entryFn(EntryFn f) {
  Entry e;
  e.fn = f;
  return e;
}

// One line of a first-hit chain: when its test holds, label_l2 = label.
struct ChainLine {
  Condition test;
  std::string_view label;
};

// What a first-hit or every-hit loop writes into label_l3 on a hit.
enum class L3 { Keep, TitleUnlessEntry };

enum class Level2Kind { None, Fixed, CopyTitle, FirstHitLoop, EveryHitLoop, Chain, Custom };

struct Level2 {
  Level2Kind kind = Level2Kind::None;
  std::string_view label;      // Fixed: the label; loops: the word after the entry
  Test test = Test::Contains;  // loops
  KeywordView keys;            // loops: K; CopyTitle: the exception list
  L3 l3 = L3::Keep;
  const ChainLine* lines = nullptr;
  std::size_t lineCount = 0;
  Level2Fn fn = nullptr;
  bool derived = false;

  constexpr Level2 onDerived() const {
    Level2 b = *this;
    b.derived = true;
    return b;
  }
};

constexpr Level2 noLevel2() { return Level2(); }
constexpr Level2 fixedLabel(std::string_view label) {
  Level2 b;
  b.kind = Level2Kind::Fixed;
  b.label = label;
  return b;
}
constexpr Level2 copyTitle() {
  Level2 b;
  b.kind = Level2Kind::CopyTitle;
  return b;
}
constexpr Level2 copyTitleUnless(KeywordView except) {
  Level2 b;
  b.kind = Level2Kind::CopyTitle;
  b.keys = except;
  return b;
}
constexpr Level2 loopOf(Level2Kind kind, Test test, KeywordView k, std::string_view suffix, L3 l3) {
  Level2 b;
  b.kind = kind;
  b.test = test;
  b.keys = k;
  b.label = suffix;
  b.l3 = l3;
  return b;
}
constexpr Level2 firstHitLoop(Test test, KeywordView k, std::string_view suffix = {},
                              L3 l3 = L3::Keep) {
  return loopOf(Level2Kind::FirstHitLoop, test, k, suffix, l3);
}
constexpr Level2 everyHitLoop(Test test, KeywordView k, std::string_view suffix = {},
                              L3 l3 = L3::Keep) {
  return loopOf(Level2Kind::EveryHitLoop, test, k, suffix, l3);
}
template <std::size_t N>
constexpr Level2 chain(const ChainLine (&lines)[N]) {
  Level2 b;
  b.kind = Level2Kind::Chain;
  b.lines = lines;
  b.lineCount = N;
  return b;
}
constexpr Level2 level2Fn(Level2Fn f) {
  Level2 b;
  b.kind = Level2Kind::Custom;
  b.fn = f;
  return b;
}

// One rule of the chain.
struct SectionRule {
  int section;             // number in decision order
  char rule;               // 'a', 'b', ... within a section; 0 for a single rule
  std::string_view label;  // level-1 label
  Entry entry;
  Level2 level2;
  DeriveFn derive = nullptr;
};

// A group of consecutive rules handed to the engine, with the keyword lists
// its named functions test (so the keyword matcher compiles them too).
struct SectionGroup {
  const SectionRule* rules = nullptr;
  std::size_t size = 0;
  const KeywordView* namedLists = nullptr;
  std::size_t namedListCount = 0;

  constexpr SectionGroup() = default;
  template <std::size_t N>
  constexpr SectionGroup(const SectionRule (&a)[N]) : rules(a), size(N) {}
  template <std::size_t N, std::size_t M>
  constexpr SectionGroup(const SectionRule (&a)[N], const KeywordView (&lists)[M])
      : rules(a), size(N), namedLists(lists), namedListCount(M) {}
};

// The groups in chain order, each in the file of the same name.
SectionGroup study_and_exam_sections();
SectionGroup contract_finance_and_card_sections();
SectionGroup identity_certificate_and_medical_sections();
SectionGroup document_kind_sections();
SectionGroup notice_record_and_picture_sections();

// The five groups above, in chain order.
struct SectionGroups {
  SectionGroup groups[5];
  constexpr const SectionGroup* begin() const { return groups; }
  constexpr const SectionGroup* end() const { return groups + 5; }
};
SectionGroups label_rule_groups();

// Every keyword list of the sections, and the matcher compiled from them once
// at first use.
std::vector<KeywordView> label_rule_keyword_lists();
const KeywordMatcher& label_rule_keyword_matcher();

// Which rule took a title: section 0 when none held.
struct SectionHit {
  int section = 0;
  char rule = 0;
};

// The prologue: copy, ASCII lower-casing, one trailing "复印件" cut, then the
// label-tree preprocessing.
std::string prepare_label_title(const std::string& title);

// Runs the given groups in order on a prepared title.
SectionHit run_label_groups(const SectionGroup* groups, std::size_t count, const std::string& t,
                            LabelSet& out);
// Runs the whole chain (the five groups above) on a prepared title.
SectionHit run_label_rules(const std::string& t, LabelSet& out);

// The full label pass: label_l1, label_l2 and label_l3 of the title.
void get_multi_level_labels(const std::string& title, std::map<std::string, std::string>& labels);
// The full label pass into out (which starts as all "unknown").
SectionHit label_title(const std::string& title, LabelSet& out);
// get_multi_level_labels, also reporting which rule held.
SectionHit get_multi_level_labels_traced(const std::string& title, LabelMap& labels);

}  // namespace ClassifierEngineV2
