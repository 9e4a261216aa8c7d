#include "rules/label_tree/category_lists.h"

#include <iterator>
#include <set>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "rules/label_tree/label_tree_rules.h"

using namespace ClassifierEngineV2::label_tree;

namespace {

struct NamedList {
  const char* name;
  ClassifierEngineV2::KeywordView keys;
  std::size_t length;
};

const NamedList kNamed[] = {
    {"finance statement names", kTreeFinanceStatementNames, 21},
    {"confirmation suffixes", kTreeConfirmationSuffixes, 13},
    {"legal keywords", kTreeLegalKeywords, 14},
    {"bank receipt names", kTreeBankReceiptNames, 13},
    {"funds flow keywords", kTreeFundsFlowKeywords, 25},
    {"bill suffixes", kTreeBillSuffixes, 14},
    {"bill keywords", kTreeBillKeywords, 16},
};

const Category* findCategory(int number, std::size_t row = 0) {
  const CategoryChain chain = label_tree_chain();
  for (std::size_t g = 0; g < chain.size; ++g) {
    const CategoryGroup group = chain.groups[g]();
    for (std::size_t c = 0; c < group.size; ++c) {
      if (group.categories[c].number != number) continue;
      if (row-- == 0) return &group.categories[c];
    }
  }
  return nullptr;
}

}  // namespace

TEST(LabelTreeLists, NamedListsKeepTheirLengthsAndLowerCaseEntries) {
  for (const NamedList& l : kNamed) {
    SCOPED_TRACE(l.name);
    EXPECT_EQ(l.keys.size(), l.length);
    for (std::string_view k : l.keys) {
      EXPECT_FALSE(k.empty());
      for (char ch : k) EXPECT_FALSE(ch == ' ' || (ch >= 'A' && ch <= 'Z')) << k;
    }
  }
  // The funds flow list opens with every bank receipt name, in order.
  for (std::size_t i = 0; i < std::size(kTreeBankReceiptNames); ++i) {
    EXPECT_EQ(kTreeFundsFlowKeywords[i], kTreeBankReceiptNames[i]);
  }
  // Entries kept as stored: a duplicate and an ASCII bracket.
  EXPECT_EQ(kTreeBillKeywords[0], "结算表");
  EXPECT_EQ(kTreeBillKeywords[2], "结算表");
  EXPECT_EQ(kTreeBillKeywords[8], "名单(");
  EXPECT_EQ(kTreeFinanceStatementNames[0], "台账(");
}

// Every category of the chain is present once (43 in its two branches),
// and the level-2 blocks have the length their tables give.
TEST(LabelTreeLists, ChainHoldsAllCategoriesWithTheirBlocks) {
  const struct {
    int number;
    std::size_t row;
    std::size_t rules;
  } blocks[] = {
      {6, 0, 2},   {7, 0, 9},  {8, 0, 18},  {9, 0, 5},   {10, 0, 9},  {11, 0, 31}, {12, 0, 5},
      {13, 0, 0},  {14, 0, 2}, {15, 0, 3},  {16, 0, 9},  {17, 0, 0},  {18, 0, 5},  {19, 0, 0},
      {20, 0, 11}, {21, 0, 2}, {22, 0, 0},  {23, 0, 0},  {24, 0, 4},  {25, 0, 17}, {26, 0, 2},
      {27, 0, 12}, {28, 0, 0}, {29, 0, 8},  {30, 0, 3},  {31, 0, 0},  {32, 0, 0},  {33, 0, 3},
      {34, 0, 12}, {35, 0, 3}, {36, 0, 65}, {37, 0, 3},  {38, 0, 24}, {39, 0, 7},  {40, 0, 0},
      {41, 0, 0},  {42, 0, 0}, {43, 0, 0},  {43, 1, 18},
  };
  for (const auto& b : blocks) {
    SCOPED_TRACE(b.number);
    const Category* cat = findCategory(b.number, b.row);
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->level2.size, b.rules);
  }
  EXPECT_EQ(findCategory(43, 2), nullptr);
  EXPECT_EQ(findCategory(44), nullptr);

  // The bill category writes 65 different level-2 labels, one per rule.
  const Category* bills = findCategory(36);
  ASSERT_NE(bills, nullptr);
  std::set<std::string_view> texts;
  for (std::size_t r = 0; r < bills->level2.size; ++r) {
    texts.insert(bills->level2.rules[r].labelL2.text);
  }
  EXPECT_EQ(texts.size(), 65u);
}
