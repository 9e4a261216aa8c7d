/*
 * Checks the removal and merging of overlapping polygons, both through NMSRunner and through the
 * Polygon functions poly_suppress and poly_averaging. NMSRunner takes a map from stage to
 * threshold plus a class mode, and passes the boxes through the stages in key order. Fixed
 * examples pin down thresholds, ordering, class handling, NaN and degenerate shapes. At the end,
 * randomly built pages are sorted by score and given to poly_suppress, whose result must equal
 * that of a simple pairwise walk over the same list.
 */
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <map>
#include <random>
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
Pts Rect(float x0, float y0, float x1, float y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}
// Keeps the starting corner and reverses the rest, giving the same quad with the opposite winding.
Pts Reversed(Pts p) { return {p[0], p[3], p[2], p[1]}; }

Polygon Box(const Pts& pts, float score, int label = 0) { return Polygon(pts, score, label); }

// Tests use scores as identifiers: when they are distinct, this list tells which boxes survived
// and in what order.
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
  // The box placed here beforehand must vanish, which shows that DoNMS replaces the output instead
  // of adding to it.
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
  // Suppression hands surviving boxes through whole, so the flag and candidates set above have to
  // come out again.
  const auto kept = Polygon::poly_suppress({box}, true, 0.1f, "class_specific");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].points, box.points);
  EXPECT_EQ(kept[0].flag, 2);
  EXPECT_EQ(kept[0].candidates, box.candidates);

  // Averaging builds a new box: corners, score and class, nothing else.
  const auto merged = Polygon::poly_averaging({box}, 0.5f, "class_specific");
  ASSERT_EQ(merged.size(), 1u);
  // Corners go through a score-weighted mean, x * 0.7 / 0.7 for a lone box, which may round; hence
  // a tolerance instead of equality.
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
  // All three stages run, and two identical boxes still both survive because their classes differ.
  NMSRunner(all, "class_specific").DoNMS(boxes, out);
  EXPECT_EQ(out.size(), 2u);

  // Once classes may interact, the 0.9 box wins although it is second in the input, and it keeps
  // its own class.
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
  // Both squares have area 4 and share a 1 by 1 corner, so their IoU is 1 / (4 + 4 - 1) = 1/7,
  // about 0.143.
  const Polygon a = Box(Rect(0, 0, 2, 2), 0.5f);
  const Polygon b = Box(Rect(1, 1, 3, 3), 0.8f);
  // Lies fully inside large. Its IoU is only 4 / 100, but the whole of its own area is covered,
  // which is what the area-aware stage reacts to.
  const Polygon small = Box(Rect(4, 4, 6, 6), 0.9f);
  const Polygon large = Box(Rect(0, 0, 10, 10), 0.3f);
  // Touching at x = 2 only: the overlap is computed and is 0.
  const Polygon touching = Box(Rect(2, 0, 4, 2), 0.4f);
  // Taken from the library's own function so that the equality case uses the exact float the stage
  // computes; a literal 1/7 could differ in the last bit.
  const float iou_ab = Thalvox::geometry::poly_iou(a.points, b.points);
  // Removal needs an overlap strictly above the threshold: an equal value keeps both boxes, and so
  // does 0 against 0. In the area-aware rows the larger box is visited first, so it removes the
  // small one despite scores of 0.3 against 0.9, in either input order.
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
    // Compares order too: survivors of the standard stage come out by falling score.
    EXPECT_EQ(Scores(out), c.kept_scores);
  }
  EXPECT_NEAR(iou_ab, 1.0f / 7.0f, 1e-6);
}

TEST(SuppressionTest, StagesRunInKeyOrderAndOutOfRangeThresholdsSkip) {
  // Standard first removes the copy; averaging first would merge the two
  // into a score of 0.7.
  const std::vector<Polygon> twins{Box(Rect(0, 0, 10, 4), 0.5f), Box(Rect(0, 0, 10, 4), 0.9f)};
  std::map<NMSType, float> filled_backwards;
  // Inserted in reverse on purpose. A std::map iterates by key, so insertion order must not
  // influence which stage runs first.
  filled_backwards[Thalvox::LOCALITY_AWARE_NMS] = 0.5f;
  filled_backwards[Thalvox::STANDARD_NMS] = 0.1f;
  std::vector<Polygon> out;
  NMSRunner(filled_backwards, "class_specific").DoNMS(twins, out);
  EXPECT_EQ(Scores(out), std::vector<float>{0.9f});

  // Identical boxes in class-agnostic mode would be reduced by either stage, so two survivors
  // prove that both were skipped. NaN belongs in the list because it fails both a "below 0" and an
  // "above 1" test.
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
  // DoNMS ranks by score, but that sorting must not reach the caller's list when the output is a
  // separate one.
  EXPECT_EQ(Scores(boxes), (std::vector<float>{0.5f, 0.9f}));
  EXPECT_EQ(Scores(out), std::vector<float>{0.9f});
}

TEST(SuppressionTest, AveragingMergesIdenticalClockwiseQuadsOnly) {
  // Both boxes share these corners, so whatever the weights are, the average has to land on them
  // again.
  const Pts cw = Rect(10, 20, 50, 30);
  const auto merged =
      Polygon::poly_averaging({Box(cw, 0.9f, 3), Box(cw, 0.7f, 3)}, 0.5f, "class_specific");
  ASSERT_EQ(merged.size(), 1u);
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_NEAR(merged[0].points[k].x, cw[k].x, 1e-4);
    EXPECT_NEAR(merged[0].points[k].y, cw[k].y, 1e-4);
  }
  // Mean of the two scores: (0.9 + 0.7) / 2.
  EXPECT_FLOAT_EQ(merged[0].score, 0.8f);
  EXPECT_EQ(merged[0].label_id, 3);
  EXPECT_EQ(merged[0].flag, 0);

  // Counter-clockwise quads have IoU 0 with each other.
  const Pts ccw = Reversed(cw);
  EXPECT_EQ(
      Polygon::poly_averaging({Box(ccw, 0.9f), Box(ccw, 0.7f)}, 0.5f, "class_specific").size(), 2u);
}

TEST(SuppressionTest, AveragingWeightsFollowLongEdgeAndRatio) {
  // Base 10 x 2 (ratio 5), candidate 9 x 2 inside it: IoU 0.9, weight
  // (9 / 10) ^ 50.
  const Polygon base = Box(Rect(0, 0, 10, 2), 0.8f);
  const Polygon cand = Box(Rect(0, 0, 9, 2), 0.4f);
  const auto merged = Polygon::poly_averaging({base, cand}, 0.9f, "class_agnostic");
  ASSERT_EQ(merged.size(), 1u);
  // About 0.005, so the shorter candidate hardly pulls the edge inwards: the merged right side
  // ends near 9.997 instead of 10.
  const float w = powf(0.9f, 50.0f);
  const float right = (10.0f * 0.8f + w * (9.0f * 0.4f)) / (0.8f + w * 0.4f);
  // Corner 1 is the top right, the place where the two boxes differ; the left side is 0 in both
  // and must stay 0.
  EXPECT_FLOAT_EQ(merged[0].points[1].x, right);
  EXPECT_FLOAT_EQ(merged[0].points[0].x, 0.0f);
  // The score is the plain mean (0.8 + 0.4) / 2. The edge weight w does not enter it.
  EXPECT_FLOAT_EQ(merged[0].score, 0.6f);
  // The threshold compares with the base's own corners: just above 0.9 no
  // merge.
  EXPECT_EQ(Polygon::poly_averaging({base, cand}, 0.9001f, "class_agnostic").size(), 2u);
}

TEST(SuppressionTest, NaNOverlapKeepsInSuppressionAndMergesInAveraging) {
  // All corners coincide, so intersection and union are both 0 and the overlap is 0 / 0, a NaN.
  // Comparisons with NaN are false: an "above the threshold" test therefore removes nothing, while
  // averaging still accepts the pair.
  const Pts dot{{5, 5}, {5, 5}, {5, 5}, {5, 5}};
  EXPECT_EQ(
      Polygon::poly_suppress({Box(dot, 0.9f), Box(dot, 0.8f)}, true, 0.1f, "class_specific").size(),
      2u);
  EXPECT_EQ(
      Polygon::poly_averaging({Box(dot, 0.9f), Box(dot, 0.8f)}, 0.5f, "class_specific").size(), 1u);
}

TEST(SuppressionTest, PolygonsOfFiveOrMorePointsUseTheRasterOverlap) {
  // Six points rule out the quad routines. The two copies overlap completely, well above 0.5, so
  // the lower score goes.
  const Pts hexagon{{10, 0}, {30, 0}, {40, 20}, {30, 40}, {10, 40}, {0, 20}};
  const auto kept = Polygon::poly_suppress({Box(hexagon, 0.9f), Box(hexagon, 0.8f)}, true, 0.5f,
                                           "class_specific");
  EXPECT_EQ(Scores(kept), std::vector<float>{0.9f});
}

TEST(SuppressionTest, NaNScoresSortLastWithoutBreakingTheOrder) {
  // NaN compares false with everything, so a bare greater-than on scores is not a valid sort order
  // once NaN is present. The ranking has to treat such scores separately.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<Polygon> boxes;
  for (int i = 0; i < 40; ++i) {
    // Boxes are 10 wide and start 20 apart, so none overlap and the list that comes out shows
    // nothing but the ordering.
    const float x = static_cast<float>(20 * i);
    boxes.push_back(Box(Rect(x, 0, x + 10, 10), i % 3 == 0 ? nan : 0.01f * static_cast<float>(i)));
  }
  std::vector<Polygon> out;
  NMSRunner(kStandardOnly, "class_specific").DoNMS(boxes, out);
  ASSERT_EQ(out.size(), boxes.size());
  size_t finite = 0;
  while (finite < out.size() && !std::isnan(out[finite].score)) ++finite;
  // Multiples of 3 from 0 to 39 make 14 NaN scores, which leaves 26 of the 40.
  EXPECT_EQ(finite, 26u);
  for (size_t i = 1; i < finite; ++i) EXPECT_GT(out[i - 1].score, out[i].score);
  for (size_t i = finite; i < out.size(); ++i) EXPECT_TRUE(std::isnan(out[i].score));
}

// The greedy loop as a plain walk over every later box, for comparison.
std::vector<int> AllPairsKept(const std::vector<Polygon>& boxes, bool use_iou, float threshold,
                              const std::string& class_mode) {
  // Bounds come from at most the first four points. The running value is the first argument of
  // std::min and std::max, so a NaN coordinate loses the comparison and is ignored.
  const auto extent = [](const Polygon& p) {
    float e[4] = {FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (size_t i = 0; i < std::min<size_t>(p.points.size(), 4); ++i) {
      e[0] = std::min(e[0], p.points[i].x);
      e[1] = std::min(e[1], p.points[i].y);
      e[2] = std::max(e[2], p.points[i].x);
      e[3] = std::max(e[3], p.points[i].y);
    }
    return std::vector<float>(e, e + 4);
  };
  std::vector<char> removed(boxes.size(), 0);
  std::vector<int> kept;
  for (size_t i = 0; i < boxes.size(); ++i) {
    if (removed[i]) continue;
    // The flag carries the box's index from creation, which tells boxes apart even when score and
    // class are equal.
    kept.push_back(boxes[i].flag);
    const std::vector<float> k = extent(boxes[i]);
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      if (removed[j]) continue;
      // In class-specific mode, boxes of different classes never remove each other.
      if (boxes[i].label_id != boxes[j].label_id && class_mode == "class_specific") continue;
      const std::vector<float> c = extent(boxes[j]);
      // Strict comparisons skip only extents that are truly apart; boxes that touch still get
      // their overlap computed.
      if (c[1] > k[3] || c[0] > k[2] || c[3] < k[1] || c[2] < k[0]) continue;
      const Pts& a = boxes[i].points;
      const Pts& b = boxes[j].points;
      // Five or more points are looked for in the kept box alone. A kept quad facing a five-point
      // polygon thus goes to the quad routine, and swapping a and b could change the result.
      const float o = (a.size() >= 5 || a.size() < 4 || b.size() < 4)
                          ? Thalvox::geometry::arbitrary_poly_iou(a, b, use_iou)
                      : use_iou ? Thalvox::geometry::poly_iou(a, b)
                                : Thalvox::geometry::poly_ioa(a, b);
      // A NaN overlap fails this test, so the later box stays.
      if (o > threshold) removed[j] = 1;
    }
  }
  return kept;
}

// Random pages of tilted quads and rectangles with equal scores, a few huge
// and degenerate boxes among them, and either far-away and non-finite boxes
// or five-point polygons.
std::vector<Polygon> RandomPage(std::mt19937& rng, int n, bool extreme) {
  std::uniform_real_distribution<float> pos(0.0f, 400.0f), size(2.0f, 60.0f), tilt(-0.3f, 0.3f);
  // Five score levels among up to 200 boxes guarantee many ties, which exercises the rule that
  // equal scores keep their order.
  std::uniform_int_distribution<int> kind(0, 39), score(0, 4), label(0, 1);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<Polygon> boxes;
  for (int i = 0; i < n; ++i) {
    const float x = pos(rng), y = pos(rng), w = size(rng), h = size(rng) / 3.0f;
    // Cosine and sine use separate draws, so the corners form a slightly skewed quad and not an
    // exact rotated rectangle.
    const float c = std::cos(tilt(rng)), s = std::sin(tilt(rng));
    Pts q{{x, y},
          {x + w * c, y + w * s},
          {x + w * c - h * s, y + w * s + h * c},
          {x - h * s, y + h * c}};
    int k = kind(rng);
    // The raster overlap of polygons of five or more points takes only
    // modest finite coordinates: those pages get no extreme boxes.
    if (extreme ? k == 5 : k >= 2 && k <= 4) k = 6;
    // Values 7 to 39 match no case and keep the tilted quad, about 33 in 40 boxes. Extreme pages
    // can contain cases 0 to 4, the others 0, 1 and 5; a kind that is ruled out has become the
    // upright rectangle of case 6.
    switch (k) {
      case 0:
        // Covers the whole position range, so it meets nearly all boxes: IoU stays small against
        // them, while the share of the smaller box is high.
        q = Rect(-50, -50, 500, 500);
        break;
      case 1:
        // A single point with zero area.
        q = Rect(x, y, x, y);
        break;
      case 2:
        q[2].x = nan;
        break;
      case 3:
        q[1].y = inf;
        break;
      case 4:
        // Far outside the page, where floats are 0.0625 apart, so the corners are coarsely
        // rounded.
        q = Rect(x + 1e6f, y, x + 1e6f + w, y + h);
        break;
      case 5:
        // The tip is the third point, so the first four points already span the full extent.
        q = {{x, y}, {x + w, y}, {x + w + 5, y + h / 2}, {x + w, y + h}, {x, y + h}};
        break;
      case 6:
        q = Rect(x, y, x + w, y + h);
        break;
      default:
        break;
    }
    Polygon p(q, 0.5f + 0.1f * static_cast<float>(score(rng)), label(rng));
    // Set before sorting, so the number still identifies the box afterwards.
    p.flag = i;
    boxes.push_back(p);
  }
  return boxes;
}

TEST(SuppressionTest, KeptBoxesMatchTheAllPairsWalkOnRandomPages) {
  // The fixed seed makes a failing page reproducible with the same toolchain.
  std::mt19937 rng(11);
  for (int page = 0; page < 12; ++page) {
    // Four small pages come first, then eight of 200 boxes; even page numbers carry the extreme
    // shapes.
    std::vector<Polygon> boxes = RandomPage(rng, page < 4 ? 20 : 200, page % 2 == 0);
    // Priority order with ties kept as they come, as a sort leaves them.
    std::stable_sort(boxes.begin(), boxes.end(),
                     [](const Polygon& a, const Polygon& b) { return a.score > b.score; });
    // Both class modes meet four overlap settings on each page. Threshold 0 is the strictest, as
    // the slightest positive overlap removes a box.
    for (const char* mode : {"class_specific", "class_agnostic"}) {
      for (const auto& [use_iou, threshold] : {std::pair{true, 0.1f}, std::pair{true, 0.0f},
                                               std::pair{false, 0.9f}, std::pair{false, 0.5f}}) {
        std::vector<int> kept;
        for (const Polygon& p : Polygon::poly_suppress(boxes, use_iou, threshold, mode)) {
          kept.push_back(p.flag);
        }
        // Built from the same sorted list, so equality covers which boxes are kept and their
        // order, ties included.
        const std::vector<int> expected = AllPairsKept(boxes, use_iou, threshold, mode);
        EXPECT_EQ(kept, expected) << "page " << page << " " << mode << " " << use_iou << " "
                                  << threshold;
        // The form that moves the kept boxes out of a spent list.
        std::vector<int> moved;
        for (const Polygon& p :
             Polygon::poly_suppress(std::vector<Polygon>(boxes), use_iou, threshold, mode)) {
          moved.push_back(p.flag);
        }
        // Moving must not change the outcome: a box emptied too early would spoil later overlap
        // tests and show up here.
        EXPECT_EQ(moved, expected);
      }
    }
  }
}

}  // namespace
