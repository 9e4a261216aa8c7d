/*
 * Guards the keyword tables behind the label rules. Two tests fix the number of entries in each
 * listed table, and the third rebuilds the picture-kind endings, beginnings and labels from
 * kPhotoKinds and compares them by index.
 */
#include <iterator>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "rules/labels/document_kind_lists.h"
#include "rules/labels/identity_certificate_and_medical_lists.h"
#include "rules/labels/notice_record_and_picture_lists.h"
#include "rules/labels/study_contract_and_finance_lists.h"
#include "rules/text/text_utils.h"

namespace ClassifierEngineV2 {
namespace {

// A count catches a lost or added entry, including two neighbouring literals that merge into one
// when the comma between them is missing. It does not notice a changed word or a new order. An
// intended change to a list has to be made to its number here as well.
TEST(LabelSectionLists, StudyContractAndFinanceListsKeepTheirLengths) {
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

TEST(LabelSectionLists, IdentityDocumentKindAndPictureListsKeepTheirLengths) {
  EXPECT_EQ(std::size(kCertificateNames), 98u);
  EXPECT_EQ(std::size(kPermitNames), 15u);
  EXPECT_EQ(std::size(kHouseholdRegisterNames), 14u);
  EXPECT_EQ(std::size(kPropertyCertificateNames), 26u);
  EXPECT_EQ(std::size(kMedicalKeywords), 25u);
  EXPECT_EQ(std::size(kMedicalExamKeywords), 15u);
  EXPECT_EQ(std::size(kHealthCareKeywords), 13u);
  EXPECT_EQ(std::size(kMedicalTestReportKeywords), 20u);
  EXPECT_EQ(std::size(kBillKinds), 30u);
  EXPECT_EQ(std::size(kBookKinds), 19u);
  EXPECT_EQ(std::size(kOfficialLetterKinds), 25u);
  EXPECT_EQ(std::size(kReportKinds), 31u);
  EXPECT_EQ(std::size(kPhotoKinds), 5u);
}

// The picture-kind tables are the kinds joined with their fixed endings.
TEST(LabelSectionLists, PhotoKindKeywordsFollowTheKinds) {
  // Both arrays must follow the order of kPhotoKinds and have an entry for each kind, because the
  // loop below uses one index for all the tables.
  const KeywordView ends[] = {kPhotoKind0Ends, kPhotoKind1Ends, kPhotoKind2Ends, kPhotoKind3Ends,
                              kPhotoKind4Ends};
  const KeywordView starts[] = {kPhotoKind0Starts, kPhotoKind1Starts, kPhotoKind2Starts,
                                kPhotoKind3Starts, kPhotoKind4Starts};
  for (std::size_t i = 0; i < std::size(kPhotoKinds); ++i) {
    // An owning string, so that the endings can be appended with +.
    const std::string kind(kPhotoKinds[i]);
    // ASSERT stops the test here if the list has another length, before entries 0 and 1 are read.
    ASSERT_EQ(ends[i].size(), 2u);
    EXPECT_EQ(ends[i][0], kind + "图像");
    EXPECT_EQ(ends[i][1], kind + "照片");
    ASSERT_EQ(starts[i].size(), 1u);
    EXPECT_EQ(starts[i][0], kind + "图像-");
    // The label is the same text as the second ending, the "照片" form; the "图像" form never becomes
    // a label.
    EXPECT_EQ(kPhotoKindLabels[i], kind + "照片");
  }
}

}  // namespace
}  // namespace ClassifierEngineV2
