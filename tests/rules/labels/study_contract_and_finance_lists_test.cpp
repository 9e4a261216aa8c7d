/*
 * Guards the static keyword and label lists against accidental edits. One test pins the number of
 * stored entries in each list it names, and the other checks that no title correction can feed
 * itself. Both read the constant arrays directly and run no rule code.
 */
#include <gtest/gtest.h>

#include <iterator>

#include "rules/labels/study_contract_and_finance_lists.h"
#include "rules/text/title_normalise.h"

namespace ClassifierEngineV2 {
namespace {

// std::size counts stored entries, repeats included, so adding or dropping even a duplicate word
// means changing its number here too.
TEST(LabelLists, ListsKeepTheirLengths) {
  EXPECT_EQ(std::size(kTitleCorrections), 38u);
  EXPECT_EQ(std::size(kLabelTreeTitleSuffixes), 13u);
  EXPECT_EQ(std::size(kSubjectKeywords), 11u);
  EXPECT_EQ(std::size(kSchoolKeywords), 32u);
  EXPECT_EQ(std::size(kExamPaperPrefixes), 10u);
  EXPECT_EQ(std::size(kExamSuffixes), 28u);
  EXPECT_EQ(std::size(kExamKeywords), 36u);
  EXPECT_EQ(std::size(kExerciseKeywords), 55u);
  EXPECT_EQ(std::size(kChineseSubjectKeywords), 3u);
  EXPECT_EQ(std::size(kEnglishSubjectKeywords), 3u);
  EXPECT_EQ(std::size(kMathSubjectKeywords), 4u);
  EXPECT_EQ(std::size(kDocumentTypeSuffixes), 39u);
  EXPECT_EQ(std::size(kWorkDocumentKeywords), 37u);
  EXPECT_EQ(std::size(kContractSuffixes), 55u);
  EXPECT_EQ(std::size(kContractTypes), 90u);
  EXPECT_EQ(std::size(kGenericContractWords), 10u);
  EXPECT_EQ(std::size(kBankStatementNames), 27u);
  EXPECT_EQ(std::size(kFinanceRecordNames), 25u);
  EXPECT_EQ(std::size(kProvinceNames), 31u);
  EXPECT_EQ(std::size(kTicketSuffixes), 13u);
  EXPECT_EQ(std::size(kBankCardNames), 11u);
}

// A replacement that contained its own pattern would never end.
TEST(LabelLists, CorrectionsTerminate) {
  for (const auto& c : kTitleCorrections) {
    // An empty pattern is found at position 0 of every string, so it would match again after each
    // replacement.
    EXPECT_FALSE(c.wrong.empty());
    EXPECT_EQ(c.right.find(c.wrong), std::string_view::npos) << c.wrong;
  }
}

}  // namespace
}  // namespace ClassifierEngineV2
