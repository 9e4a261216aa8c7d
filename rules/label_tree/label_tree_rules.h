// The label tree as data: an ordered chain of categories, each with an entry
// test, an optional veto, the level-1 label it writes and a first-hit level-2
// block. label_tree.cpp runs the chain; the category groups live in one file
// each, named for the documents they sort, and are listed, in chain order, in
// label_tree_table.cpp.
//
// How to write a category
// -----------------------
// Tests are built from atoms on the working title t, the copies l1 and l2 of
// the level-1 and level-2 labels, and the record's hasTable:
//
//   tHas(K)  tEnds(K)  tStarts(K)  tIs(K)     t contains / ends with / starts
//                                             with / is some entry of K
//   l1Is(K)  l1Has(K)  l2Is(K)  l2Has(K)      the same on l1 and l2
//   hasTable()  always()
//
// where K is one keyword ("承诺函") or a constexpr array of string_view. Atoms
// combine with ||, && and ! (on one atom) into a test; the test is evaluated
// left to right with short-circuit "and" and "or". Title keywords are written
// as t is made: ASCII lower case, no ASCII spaces.
//
//   constexpr std::string_view kBidWords[] = {"招标", "投标"};
//   constexpr Rule kBidRules[] = {
//       {tHas("承诺函"), to("承诺函")},
//       {tHas("发票") && !tHas("发票额度"), to("发票申请")},
//       {l1Has(kExamLevel1Words), copyL1(), copyL2()},  // labelL2 := l1, labelL3 := l2
//       {always(), copyL2()},                  // "otherwise labelL2 := l2"
//   };
//   constexpr Category kCategories[] = {
//       {2, to("招投标文档"), tHas(kBidWords), {}, Veto::Fail, kBidRules},
//       {43, copyL1(), l1Is(kKeptLevel1Labels)}, // labelL1 := l1, no level 2
//   };
//   CategoryGroup bid_categories() { return CategoryGroup(kCategories); }
//
// A veto (fourth field) makes a category fail although its entry test held;
// Veto::ForgetL1 also sets l1 to "unknown" for the rest of the chain. A rule
// writes labelL2 and, when given, labelL3; the first rule that holds ends the
// block, and the category ends the call whether or not a rule held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "rules/text/keyword_matcher.h"
#include "rules/text/rule_chain.h"
#include "rules/text/text_utils.h"

namespace ClassifierEngineV2 {
namespace label_tree {

// The chain vocabulary that the category files and the chain runner write
// unqualified.
using rule_chain::always;
using rule_chain::Atom;
using rule_chain::Condition;
using rule_chain::ConditionInputs;
using rule_chain::hasTable;
using rule_chain::holds;
using rule_chain::holdsWith;
using rule_chain::l1Has;
using rule_chain::l1Is;
using rule_chain::l2Has;
using rule_chain::l2Is;
using rule_chain::Subject;
using rule_chain::tEnds;
using rule_chain::tHas;
using rule_chain::tIs;
using rule_chain::tStarts;

// What a category or rule writes into one label field.
enum class Source : std::uint8_t { Nothing, Text, L1, L2 };
struct Write {
  Source source = Source::Nothing;
  std::string_view text;
};
constexpr Write to(std::string_view text) { return {Source::Text, text}; }
constexpr Write copyL1() { return {Source::L1, {}}; }
constexpr Write copyL2() { return {Source::L2, {}}; }

// One rule of a level-2 block.
struct Rule {
  Condition test;
  Write labelL2;
  Write labelL3 = {};
};

struct RuleList {
  const Rule* rules = nullptr;
  std::size_t size = 0;

  constexpr RuleList() = default;
  template <std::size_t N>
  constexpr RuleList(const Rule (&a)[N]) : rules(a), size(N) {}
};

enum class Veto : std::uint8_t { Fail, ForgetL1 };

struct Category {
  int number;
  Write labelL1;
  Condition entry;
  Condition veto = {};
  Veto vetoEffect = Veto::Fail;
  RuleList level2 = {};
};

// Consecutive categories of the chain.
struct CategoryGroup {
  const Category* categories = nullptr;
  std::size_t size = 0;

  constexpr CategoryGroup() = default;
  template <std::size_t N>
  constexpr CategoryGroup(const Category (&a)[N]) : categories(a), size(N) {}
};

// The groups in chain order, each in the file of the same name.
CategoryGroup slogan_bid_medical_and_approval_categories();
CategoryGroup study_report_notice_and_statement_categories();
CategoryGroup explanation_certification_and_confirmation_categories();
CategoryGroup declaration_survey_record_and_plan_categories();
CategoryGroup picture_drawing_legal_and_exam_categories();
CategoryGroup receipt_signature_certificate_and_identity_categories();
CategoryGroup ticket_letter_voucher_and_bill_categories();
CategoryGroup bank_contract_document_and_notice_categories();
CategoryGroup kept_label_and_table_categories();

// The whole chain: the groups in decision order (label_tree_table.cpp).
using GroupFn = CategoryGroup (*)();
struct CategoryChain {
  const GroupFn* groups;
  std::size_t size;
};
CategoryChain label_tree_chain();

// Every keyword list of the chain, and the matcher compiled from them once at
// first use.
std::vector<KeywordView> label_tree_keyword_lists();
const KeywordMatcher& label_tree_keyword_matcher();

}  // namespace label_tree
}  // namespace ClassifierEngineV2
