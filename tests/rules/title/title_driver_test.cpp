#include "rules/title/title_driver.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "rules/text/title_normalise.h"

using namespace ClassifierEngineV2;

namespace {

// A record as the engine hands it in: the raw title already copied, and
// label fields from an earlier request that only an accepted title replaces.
ClassifierOutput incoming(const std::string& rawTitle, bool needVLM) {
  ClassifierOutput r;
  r.title = rawTitle == "unknown" ? "earlier title" : rawTitle;
  r.needVLM = needVLM;
  r.label = "earlier";
  r.tagID = 99;
  r.labelL1 = r.labelL2 = r.labelL3 = "earlier";
  return r;
}

}  // namespace

TEST(TitleDriver, Protocol) {
  enum class TitleAfter { Unchanged, Normalised };
  struct Case {
    const char* title;
    bool needVLMIn;
    bool needVLMOut;
    TitleAfter titleAfter;
    bool labelled;
  };
  const Case cases[] = {
      {"", false, true, TitleAfter::Unchanged, false},
      {"", true, true, TitleAfter::Unchanged, false},
      {"unknown", false, true, TitleAfter::Unchanged, false},
      {"unknown", true, true, TitleAfter::Unchanged, false},
      // Ordinary titles that the restricted pass turns down (too short, or
      // blank once normalised): the caller is asked for a second pass.
      {"Unknown", false, true, TitleAfter::Unchanged, false},
      {"ab", false, true, TitleAfter::Unchanged, false},
      {"   ", false, true, TitleAfter::Unchanged, false},
      // The second pass labels whatever the full pass finds.
      {"ab", true, false, TitleAfter::Normalised, true},
      {"   ", true, false, TitleAfter::Normalised, true},
      {" 招标文件 ", false, false, TitleAfter::Normalised, true},
      {" 招标文件 ", true, false, TitleAfter::Normalised, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.title + "' needVLM " + (c.needVLMIn ? "true" : "false"));
    ClassifierOutput r = incoming(c.title, c.needVLMIn);
    const std::string before = r.title;
    workingV3(r, c.title, 0.0f);
    EXPECT_EQ(r.needVLM, c.needVLMOut);
    EXPECT_EQ(r.title,
              c.titleAfter == TitleAfter::Unchanged ? before : preprocess_title_for_name(c.title));
    if (c.labelled) {
      EXPECT_NE(r.labelL1, "earlier");
      EXPECT_NE(r.label, "earlier");
      EXPECT_NE(r.tagID, 99);
    } else {
      EXPECT_EQ(r.labelL1, "earlier");
      EXPECT_EQ(r.labelL2, "earlier");
      EXPECT_EQ(r.label, "earlier");
      EXPECT_EQ(r.tagID, 99);
    }
  }
}

TEST(TitleDriver, AcceptedTitleGetsToolTagAndTreeLabels) {
  ClassifierOutput r = incoming("招标文件", false);
  workingV3(r, "招标文件", 0.0f);
  EXPECT_FALSE(r.needVLM);
  EXPECT_EQ(r.labelL1, "招投标文档");
  EXPECT_EQ(r.labelL2, "招标文件");
  EXPECT_EQ(r.labelL3, "unknown");

  // The tree replaces the labels the tool recommendation copied in, and the
  // full pass runs on the second pass.
  r = incoming("处方笺", true);
  workingV3(r, "处方笺", 0.0f);
  EXPECT_FALSE(r.needVLM);
  EXPECT_EQ(r.labelL1, "医疗相关文档");
  EXPECT_EQ(r.labelL2, "处方笺");

  r = incoming("房屋租赁合同", false);
  workingV3(r, "房屋租赁合同", 0.0f);
  EXPECT_EQ(r.label, "合同");
  EXPECT_EQ(r.tagID, 0);
}

TEST(TitleDriver, HandwritingShareOfThePage) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float area;
    float pageArea;
    bool want;
  };
  const Case cases[] = {
      // 85/100 in single precision is just above the double 0.85.
      {85.0f, 100.0f, false}, {84.0f, 100.0f, true},   {90.0f, 100.0f, false}, {200.0f, 1.0f, true},
      {200.0f, 0.5f, true},   {200.0f, -100.0f, true}, {200.0f, nan, true},    {nan, 100.0f, true},
  };
  // The rule applies on every road: no title, a rejected title, a labelled one.
  for (const char* title : {"", "ab", "招标文件"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(title) + " " + std::to_string(c.area) + "/" +
                   std::to_string(c.pageArea));
      ClassifierOutput r = incoming(title, false);
      r.hasHandwritten = true;
      r.handwrittenArea = c.area;
      r.numHandwritten = 4;
      workingV3(r, title, c.pageArea);
      EXPECT_EQ(r.hasHandwritten, c.want);
      EXPECT_EQ(r.numHandwritten, 4);
      EXPECT_TRUE(std::isnan(c.area) ? std::isnan(r.handwrittenArea) : r.handwrittenArea == c.area);
    }
  }
  // A flag that is already clear stays clear.
  ClassifierOutput r = incoming("ab", false);
  r.handwrittenArea = 10.0f;
  workingV3(r, "ab", 100.0f);
  EXPECT_FALSE(r.hasHandwritten);
}
