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
//       {25, 0, "简历", endsWithAny(kResumeEnds), copyTitleUnless(kResumeExcept)},
//       {43, 0, "乐谱", containsAny(kScore), noLevel2()},
//       {33, 0, "书件(xx书)", endsWithAny(kBook), firstHitLoop(Test::EndsWith, kBookKinds, "",
//                                                            L3::TitleUnlessEntry)},
//   };
//   SectionGroup sections_25_48() { return SectionGroup(kRules); }
//
// A section of several rules is several rows with the same section number and
// the rule letters 'a', 'b', ... (rule 0 for a single-rule section).
//
// Entry tests (Entry): `endsWithAny(L)`, `containsAny(L)`, `startsWithAny(L)`,
// `equalsAny(L)`, each optionally `.orElse(Test, L)` (or) and `.unless(Test, L)`
// (and not); the value is (primary or alternative) and not veto, short-circuit.
// Anything else is `entryFn(f)` with `bool f(const RuleInput&)`.
//
// Level-2 blocks (Level2): `noLevel2()`, `fixedLabel("x")`, `copyTitle()`,
// `copyTitleUnless(E)`, `firstHitLoop(test, K, suffix, L3)`,
// `everyHitLoop(test, K, suffix, L3)`, `chain(lines)` (a first-hit chain of
// ChainLine {test, keys, label}), or `level2Fn(f)` with
// `void f(const RuleInput&, LabelSet&)` for blocks that resist a table.
//
// Derived copies: a rule may name `std::string derive(const std::string& t)`
// as its last field. The engine makes the copy before the entry test (whether
// the rule holds or not) and hands it as RuleInput::derived. The data forms
// test and copy t by default; `.onDerived()` on an Entry or Level2 makes them
// use the derived copy instead. Without a derive function, derived == t.
//
// All tests are byte-wise and case-sensitive on the prepared title (ASCII
// lower-cased, one trailing "复印件" cut, label-tree preprocessing applied, no
// ASCII spaces). Positions and lengths are bytes: test "found" before cutting.
#pragma once

#include <cstddef>
#include <string>
#include <map>
#include <string_view>
#include <vector>

#include "rules/text/keyword_matcher.h"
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

// The label tables name the keyword tests of the matcher by this short name.
// A test of an empty list never holds: a rule without an alternative or a
// veto leaves those lists empty.
using Test = KeywordTest;

// One keyword test of t (or s) against a whole list.
bool keywordTest(Test test, std::string_view s, KeywordView keys);
// The same test through the keyword hits of a text.
bool keywordTest(Test test, const KeywordHits& hits, KeywordView keys);

using EntryFn = bool (*)(const RuleInput&);
using Level2Fn = void (*)(const RuleInput&, LabelSet&);
using DeriveFn = std::string (*)(const std::string& t);

struct Entry {
  Test test = Test::Contains;
  KeywordView keys;
  Test altTest = Test::Contains;
  KeywordView altKeys;
  Test vetoTest = Test::Contains;
  KeywordView vetoKeys;
  EntryFn fn = nullptr;
  bool derived = false;

  constexpr Entry orElse(Test t, KeywordView k) const {
    Entry e = *this;
    e.altTest = t;
    e.altKeys = k;
    return e;
  }
  constexpr Entry unless(Test t, KeywordView k) const {
    Entry e = *this;
    e.vetoTest = t;
    e.vetoKeys = k;
    return e;
  }
  constexpr Entry onDerived() const {
    Entry e = *this;
    e.derived = true;
    return e;
  }
};

constexpr Entry entryOf(Test t, KeywordView k) {
  Entry e;
  e.test = t;
  e.keys = k;
  return e;
}
constexpr Entry containsAny(KeywordView k) { return entryOf(Test::Contains, k); }
constexpr Entry endsWithAny(KeywordView k) { return entryOf(Test::EndsWith, k); }
constexpr Entry startsWithAny(KeywordView k) { return entryOf(Test::StartsWith, k); }
constexpr Entry equalsAny(KeywordView k) { return entryOf(Test::Equals, k); }
constexpr Entry entryFn(EntryFn f) {
  Entry e;
  e.fn = f;
  return e;
}

// One line of a first-hit chain: when the test of keys holds, label_l2 = label.
struct ChainLine {
  Test test;
  KeywordView keys;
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

// The groups, in chain order, named by their section numbers: study and
// exams, contracts, finance and cards, identity, certificates and medical,
// document kinds, notices, records and pictures (one file each).
SectionGroup sections_01_10();
SectionGroup sections_11_19();
SectionGroup sections_20_24();
SectionGroup sections_25_48();
SectionGroup sections_49_72();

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
