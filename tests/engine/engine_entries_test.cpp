/*
 * Exercises the public entries of an Engine that has no models loaded. Page requests stop with the
 * status code of the missing part, while the entries taking OCR lines or a title work on the
 * record alone. Presets in the record show which fields an entry resets, keeps or adjusts.
 */
#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include "engine/engine.h"
#include "engine/engine_status.h"
#include "engine/version.h"

namespace ClassifierEngineV2 {
namespace {

TEST(EngineTest, EmptyEngineStopsAtTheOrientationStage) {
  Engine engine;
  EXPECT_EQ(engine.detectionModel, nullptr);
  EXPECT_EQ(engine.classificationNet, nullptr);
  EXPECT_EQ(engine.directionNet, nullptr);
  ClassifierOutput record;
  // Classify must reset this before its first stage fails, so false is expected in spite of the
  // error code.
  record.needVLM = true;
  const cv::Mat image(8, 8, CV_8UC3, cv::Scalar(1, 2, 3));
  EXPECT_EQ(engine.Classify(image, record), kNoDirectionNetwork);
  EXPECT_FALSE(record.needVLM);
  EXPECT_EQ(record.timeCost, 0.0f);
}

TEST(EngineTest, StagesCheckTheirOwnParts) {
  Engine engine;
  ClassifierOutput record;
  const cv::Mat image(8, 8, CV_8UC3);
  // Plain numbers are compared here, so renumbering a status constant breaks this test.
  EXPECT_EQ(engine.RunDirection(image, record), 11);
  EXPECT_EQ(engine.RunClassification(image, record), 7);
  EXPECT_EQ(engine.RunDetection(image, record), 5);
}

TEST(EngineTest, UnreadablePackageLeavesAnEmptyEngine) {
  Engine engine;
  EXPECT_EQ(engine.InitModels("/nonexistent/model.pkg"), kPackageUnreadable);
  EXPECT_EQ(engine.directionNet, nullptr);
}

TEST(EngineTest, OcrEntryWithoutLinesChangesNothing) {
  Engine engine;
  ClassifierOutput record;
  // Low enough to be floored to "unknown", so the unchanged tagID proves that an empty line list
  // returns before the score rule.
  record.tagScore = 0.1f;
  record.tagID = 5;
  record.timeCost = 7.0f;
  EXPECT_EQ(engine.Classify(record, std::vector<OCRLine>{}), 0);
  EXPECT_EQ(record.tagID, 5);
  EXPECT_EQ(record.timeCost, 7.0f);
}

TEST(EngineTest, OcrEntryFloorsLowScores) {
  struct Case {
    float score;
    int tagID;
    const char* tagName;
  };
  // The floor is 0.4 inclusive: 0.39 resets both ID and name, and 0.4 keeps them.
  for (const Case& c : {Case{0.39f, -1, "unknown"}, Case{0.4f, 5, "合同"}}) {
    Engine engine;
    ClassifierOutput record;
    record.tagScore = c.score;
    record.tagID = 5;
    record.tagName = "合同";
    EXPECT_EQ(engine.Classify(record, std::vector<OCRLine>{{"abc"}}), 0);
    EXPECT_EQ(record.tagID, c.tagID) << c.score;
    EXPECT_EQ(record.tagName, c.tagName) << c.score;
  }
}

TEST(EngineTest, TitleUnknownKeepsTheRecordTitle) {
  Engine engine;
  ClassifierOutput record;
  record.title = "劳动合同";
  // Time from earlier stages must survive: the entry may add to it but not start again from zero.
  record.timeCost = 2.0f;
  EXPECT_EQ(engine.Classify(record, "unknown", 0.0f), 0);
  EXPECT_EQ(record.title, "劳动合同");
  EXPECT_TRUE(record.needVLM);  // the title driver still ran
  EXPECT_GE(record.timeCost, 2.0f);
}

// The string is matched in full, so a version change has to be made here as well.
TEST(EngineTest, Version) { EXPECT_EQ(GetVersion(), "v2.0.1-fe98451"); }

}  // namespace
}  // namespace ClassifierEngineV2
