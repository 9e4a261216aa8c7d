#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "rules/labels/label_engine.h"
#include "rules/labels/identity_certificate_and_medical_lists.h"
#include "rules/labels/document_kind_lists.h"
#include "rules/labels/notice_record_and_picture_lists.h"
#include "rules/title/restricted_pass.h"

namespace ClassifierEngineV2 {
namespace {

TEST(LabelLists2072, ListsKeepTheirLengths) {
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
  EXPECT_EQ(std::size(kMobBookTitleSuffixes), 25u);
  EXPECT_EQ(std::size(kMobLevel1Whitelist), 32u);
}

// The picture-kind tables are the kinds joined with their fixed endings.
TEST(LabelLists2072, PhotoKindKeywordsFollowTheKinds) {
  const KeywordView ends[] = {kPhotoKind0Ends, kPhotoKind1Ends, kPhotoKind2Ends, kPhotoKind3Ends,
                              kPhotoKind4Ends};
  const KeywordView starts[] = {kPhotoKind0Starts, kPhotoKind1Starts, kPhotoKind2Starts,
                                kPhotoKind3Starts, kPhotoKind4Starts};
  for (std::size_t i = 0; i < std::size(kPhotoKinds); ++i) {
    const std::string kind(kPhotoKinds[i]);
    ASSERT_EQ(ends[i].size(), 2u);
    EXPECT_EQ(ends[i][0], kind + "图像");
    EXPECT_EQ(ends[i][1], kind + "照片");
    ASSERT_EQ(starts[i].size(), 1u);
    EXPECT_EQ(starts[i][0], kind + "图像-");
    EXPECT_EQ(kPhotoKindLabels[i], kind + "照片");
  }
}

// Every trusted label must be one the chain writes, byte for byte.
TEST(LabelLists2072, WhitelistHoldsChainLabels) {
  const SectionGroups groups = label_rule_groups();
  std::set<std::string_view> written;
  for (const SectionGroup& g : groups) {
    for (std::size_t i = 0; i < g.size; ++i) written.insert(g.rules[i].label);
  }
  for (std::string_view label : kMobLevel1Whitelist) {
    EXPECT_EQ(written.count(label), 1u) << label;
  }
  for (std::string_view label : kMobCardLabels) {
    EXPECT_EQ(written.count(label), 1u) << label;
  }
}

}  // namespace
}  // namespace ClassifierEngineV2
