#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "detection/src/base/geometry.h"
#include "detection/src/base/polygon.h"
#include "detection/src/post/nms_runner.h"

namespace {

using Thalvox::NMSRunner;
using Thalvox::NMSType;
using Thalvox::Polygon;
using Pts = std::vector<cv::Point2f>;

// Axis-aligned box, clockwise on the screen (y grows downwards).
Pts Rect(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }
Pts Reversed(Pts p) { return {p[0], p[3], p[2], p[1]}; }

Polygon Box(const Pts& pts, float score, int label = 0) { return Polygon(pts, score, label); }

std::vector<float> Scores(const std::vector<Polygon>& boxes) {
  std::vector<float> out;
  for (const Polygon& p : boxes) out.push_back(p.score);
  return out;
}

const std::map<NMSType, float> kStandardOnly{{Thalvox::STANDARD_NMS, 0.1f}};

TEST(SuppressionTest, EmptyListStaysEmptyInEveryStage) {
  const std::vector<Polygon> none;
  NMSRunner runner({{Thalvox::STANDARD_NMS, 0.1f},
                    {Thalvox::AREA_AWARE_NMS, 0.9f},
                    {Thalvox::LOCALITY_AWARE_NMS, 0.5f}},
                   "class_specific");
  std::vector<Polygon> out{Box(Rect(0, 0, 1, 1), 1)};
  runner.DoNMS(none, out);
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(Polygon::poly_suppress(none, true, 0.1f, "class_specific").empty());
  EXPECT_TRUE(Polygon::poly_averaging(none, 0.5f, "class_specific").empty());
}

TEST(SuppressionTest, SingleBox) {
  Polygon box = Box(Rect(3, 4, 13, 9), 0.7f, 2);
  box.flag = 2;
  box.candidates = {{2, 0.7f}};
  box.features = {{1.0f}};
  const auto kept = Polygon::poly_suppress({box}, true, 0.1f, "class_specific");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].points, box.points);
  EXPECT_EQ(kept[0].flag, 2);
  EXPECT_EQ(kept[0].candidates, box.candidates);

  // Averaging builds a new box: corners, score and class, nothing else.
  const auto merged = Polygon::poly_averaging({box}, 0.5f, "class_specific");
  ASSERT_EQ(merged.size(), 1u);
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_NEAR(merged[0].points[k].x, box.points[k].x, 1e-5);
    EXPECT_NEAR(merged[0].points[k].y, box.points[k].y, 1e-5);
  }
  EXPECT_FLOAT_EQ(merged[0].score, 0.7f);
  EXPECT_EQ(merged[0].label_id, 2);
  EXPECT_EQ(merged[0].flag, 0);
  EXPECT_TRUE(merged[0].candidates.empty());
  EXPECT_TRUE(merged[0].features.empty());
}

TEST(SuppressionTest, ClassModeDecidesWhetherClassesInteract) {
  const std::vector<Polygon> boxes{Box(Rect(0, 0, 10, 10), 0.6f, 0),
                                   Box(Rect(0, 0, 10, 10), 0.9f, 1)};
  const std::map<NMSType, float> all{{Thalvox::STANDARD_NMS, 0.1f},
                                     {Thalvox::AREA_AWARE_NMS, 0.9f},
                                     {Thalvox::LOCALITY_AWARE_NMS, 0.5f}};
  std::vector<Polygon> out;
  NMSRunner(all, "class_specific").DoNMS(boxes, out);
  EXPECT_EQ(out.size(), 2u);

  NMSRunner(kStandardOnly, "class_agnostic").DoNMS(boxes, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_FLOAT_EQ(out[0].score, 0.9f);
  EXPECT_EQ(out[0].label_id, 1);
}

TEST(SuppressionTest, StandardAndAreaAwareThresholds) {
  struct Case {
    const char* name;
    NMSType type;
    float threshold;
    std::vector<Polygon> boxes;
    std::vector<float> kept_scores;
  };
  const Polygon a = Box(Rect(0, 0, 2, 2), 0.5f);
  const Polygon b = Box(Rect(1, 1, 3, 3), 0.8f);
  const Polygon small = Box(Rect(4, 4, 6, 6), 0.9f);
  const Polygon large = Box(Rect(0, 0, 10, 10), 0.3f);
  // Touching at x = 2 only: the overlap is computed and is 0.
  const Polygon touching = Box(Rect(2, 0, 4, 2), 0.4f);
  const float iou_ab = Thalvox::geometry::poly_iou(a.points, b.points);
  const Case cases[] = {
      {"IoU 1/7 above 0.1", Thalvox::STANDARD_NMS, 0.1f, {a, b}, {0.8f}},
      {"IoU 1/7 below 0.15", Thalvox::STANDARD_NMS, 0.15f, {a, b}, {0.8f, 0.5f}},
      {"overlap equal to the threshold", Thalvox::STANDARD_NMS, iou_ab, {a, b}, {0.8f, 0.5f}},
      {"extents only touch", Thalvox::STANDARD_NMS, 0.0f, {a, touching}, {0.5f, 0.4f}},
      {"small box inside a large one", Thalvox::AREA_AWARE_NMS, 0.9f, {small, large}, {0.3f}},
      {"area order, not score order", Thalvox::AREA_AWARE_NMS, 0.9f, {large, small}, {0.3f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Polygon> out;
    NMSRunner({{c.type, c.threshold}}, "class_specific").DoNMS(c.boxes, out);
    EXPECT_EQ(Scores(out), c.kept_scores);
  }
  EXPECT_NEAR(iou_ab, 1.0f / 7.0f, 1e-6);
}

TEST(SuppressionTest, StagesRunInKeyOrderAndOutOfRangeThresholdsSkip) {
  // Standard first removes the copy; averaging first would merge the two
  // into a score of 0.7.
  const std::vector<Polygon> twins{Box(Rect(0, 0, 10, 4), 0.5f), Box(Rect(0, 0, 10, 4), 0.9f)};
  std::map<NMSType, float> filled_backwards;
  filled_backwards[Thalvox::LOCALITY_AWARE_NMS] = 0.5f;
  filled_backwards[Thalvox::STANDARD_NMS] = 0.1f;
  std::vector<Polygon> out;
  NMSRunner(filled_backwards, "class_specific").DoNMS(twins, out);
  EXPECT_EQ(Scores(out), std::vector<float>{0.9f});

  for (float off : {-1.0f, 1.5f, std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(off);
    NMSRunner({{Thalvox::STANDARD_NMS, off}, {Thalvox::LOCALITY_AWARE_NMS, off}}, "class_agnostic")
        .DoNMS(twins, out);
    EXPECT_EQ(out.size(), 2u);
  }
}

TEST(SuppressionTest, DistinctInputIsLeftUnchanged) {
  const std::vector<Polygon> boxes{Box(Rect(0, 0, 10, 4), 0.5f), Box(Rect(0, 0, 10, 4), 0.9f)};
  std::vector<Polygon> out;
  NMSRunner(kStandardOnly, "class_specific").DoNMS(boxes, out);
  EXPECT_EQ(Scores(boxes), (std::vector<float>{0.5f, 0.9f}));
  EXPECT_EQ(Scores(out), std::vector<float>{0.9f});
}

TEST(SuppressionTest, AveragingMergesIdenticalClockwiseQuadsOnly) {
  const Pts cw = Rect(10, 20, 50, 30);
  const auto merged = Polygon::poly_averaging({Box(cw, 0.9f, 3), Box(cw, 0.7f, 3)}, 0.5f,
                                              "class_specific");
  ASSERT_EQ(merged.size(), 1u);
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_NEAR(merged[0].points[k].x, cw[k].x, 1e-4);
    EXPECT_NEAR(merged[0].points[k].y, cw[k].y, 1e-4);
  }
  EXPECT_FLOAT_EQ(merged[0].score, 0.8f);
  EXPECT_EQ(merged[0].label_id, 3);
  EXPECT_EQ(merged[0].flag, 0);

  // Counter-clockwise quads have IoU 0 with each other.
  const Pts ccw = Reversed(cw);
  EXPECT_EQ(
      Polygon::poly_averaging({Box(ccw, 0.9f), Box(ccw, 0.7f)}, 0.5f, "class_specific").size(),
      2u);
}

TEST(SuppressionTest, AveragingWeightsFollowLongEdgeAndRatio) {
  // Base 10 x 2 (ratio 5), candidate 9 x 2 inside it: IoU 0.9, weight
  // (9 / 10) ^ 50.
  const Polygon base = Box(Rect(0, 0, 10, 2), 0.8f);
  const Polygon cand = Box(Rect(0, 0, 9, 2), 0.4f);
  const auto merged = Polygon::poly_averaging({base, cand}, 0.9f, "class_agnostic");
  ASSERT_EQ(merged.size(), 1u);
  const float w = powf(0.9f, 50.0f);
  const float right = (10.0f * 0.8f + w * (9.0f * 0.4f)) / (0.8f + w * 0.4f);
  EXPECT_FLOAT_EQ(merged[0].points[1].x, right);
  EXPECT_FLOAT_EQ(merged[0].points[0].x, 0.0f);
  EXPECT_FLOAT_EQ(merged[0].score, 0.6f);
  // The threshold compares with the base's own corners: just above 0.9 no
  // merge.
  EXPECT_EQ(Polygon::poly_averaging({base, cand}, 0.9001f, "class_agnostic").size(), 2u);
}

TEST(SuppressionTest, NaNOverlapKeepsInSuppressionAndMergesInAveraging) {
  const Pts dot{{5, 5}, {5, 5}, {5, 5}, {5, 5}};
  EXPECT_EQ(Polygon::poly_suppress({Box(dot, 0.9f), Box(dot, 0.8f)}, true, 0.1f, "class_specific")
                .size(),
            2u);
  EXPECT_EQ(Polygon::poly_averaging({Box(dot, 0.9f), Box(dot, 0.8f)}, 0.5f, "class_specific")
                .size(),
            1u);
}

TEST(SuppressionTest, PolygonsOfFiveOrMorePointsUseTheRasterOverlap) {
  const Pts hexagon{{10, 0}, {30, 0}, {40, 20}, {30, 40}, {10, 40}, {0, 20}};
  const auto kept = Polygon::poly_suppress({Box(hexagon, 0.9f), Box(hexagon, 0.8f)}, true, 0.5f,
                                           "class_specific");
  EXPECT_EQ(Scores(kept), std::vector<float>{0.9f});
}

TEST(SuppressionTest, NaNScoresSortLastWithoutBreakingTheOrder) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<Polygon> boxes;
  for (int i = 0; i < 40; ++i) {
    const float x = static_cast<float>(20 * i);
    boxes.push_back(Box(Rect(x, 0, x + 10, 10), i % 3 == 0 ? nan : 0.01f * static_cast<float>(i)));
  }
  std::vector<Polygon> out;
  NMSRunner(kStandardOnly, "class_specific").DoNMS(boxes, out);
  ASSERT_EQ(out.size(), boxes.size());
  size_t finite = 0;
  while (finite < out.size() && !std::isnan(out[finite].score)) ++finite;
  EXPECT_EQ(finite, 26u);
  for (size_t i = 1; i < finite; ++i) EXPECT_GT(out[i - 1].score, out[i].score);
  for (size_t i = finite; i < out.size(); ++i) EXPECT_TRUE(std::isnan(out[i].score));
}

}  // namespace
