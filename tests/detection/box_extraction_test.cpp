/*
 * Feeds hand-painted heat maps to MinrectRunner and checks the polygons it appends: their extent,
 * score, label and flag. The recipe name decides how the list of maps is read: one map per class,
 * a soft half followed by a hard half, or groups of three. Run limits the heat values in the maps
 * it is given, so a test that needs them afterwards works on copies; RunReadOnly must give the
 * same boxes and leave the maps alone. Two tests call the box finders directly with binary masks,
 * and the death tests fix the assertions on list sizes and recipe names.
 */
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include "detection/src/base/heat_map.h"
#include "detection/src/post/minrect_runner.h"

namespace {

using Thalvox::MinrectRunner;
using Thalvox::Polygon;
using Thalvox::Tensor;

// A rows x cols heat map of zeros with blocks [x0, x1] x [y0, y1] of value v.
struct Block {
  // Both ends are inclusive, x is the column and y the row: 5 to 24 covers 20 columns.
  int x0, y0, x1, y1;
  float v;
};
Tensor Map(int rows, int cols, const std::vector<Block>& blocks) {
  cv::Mat m = cv::Mat::zeros(rows, cols, CV_32FC1);
  // Blocks are painted in order, so where two overlap the later value stays.
  for (const Block& b : blocks) {
    m(cv::Rect(b.x0, b.y0, b.x1 - b.x0 + 1, b.y1 - b.y0 + 1)).setTo(b.v);
  }
  return Tensor(m);
}

// The second list holds the mask thresholds the tests rely on: 0.5 for the one-map recipe, and
// 0.5, 0.3, 0.7 for the three maps of a craft group.
MinrectRunner Runner(const std::string& type, float min_score = 0.5f, bool rotate = false) {
  return MinrectRunner(type, false, {0.7f, 0.5f, 0.8f}, {0.5f, 0.3f, 0.7f}, 16.0f, min_score,
                       rotate);
}

struct Extent {
  float x0, y0, x1, y1;
};
Extent ExtentOf(const Polygon& p) {
  // Starts inside out, so the first point sets all four limits. A polygon without points would
  // keep these values.
  Extent e{1e9f, 1e9f, -1e9f, -1e9f};
  for (const cv::Point2f& q : p.points) {
    e.x0 = std::min(e.x0, q.x);
    e.y0 = std::min(e.y0, q.y);
    e.x1 = std::max(e.x1, q.x);
    e.y1 = std::max(e.y1, q.y);
  }
  return e;
}

void ExpectExtent(const Polygon& p, Extent want) {
  // Compares the upright bounds only; neither the order of the corners nor a tilt inside the same
  // bounds is noticed.
  const Extent e = ExtentOf(p);
  EXPECT_FLOAT_EQ(e.x0, want.x0);
  EXPECT_FLOAT_EQ(e.y0, want.y0);
  EXPECT_FLOAT_EQ(e.x1, want.x1);
  EXPECT_FLOAT_EQ(e.y1, want.y1);
}

// The maps are taken by value because Run limits their heat in place; the caller's list can serve
// for another recipe.
std::vector<Polygon> Extract(const MinrectRunner& runner, std::vector<Tensor> maps) {
  std::vector<Polygon> out;
  runner.Run(maps, out);
  return out;
}

TEST(BoxExtractionTest, SingleRecipeBoxesFollowTheClassChannel) {
  const std::vector<Tensor> maps{Map(40, 60, {{5, 10, 24, 17, 0.9f}}),
                                 Map(40, 60, {{30, 2, 50, 8, 0.8f}}),
                                 Map(40, 60, {{2, 25, 40, 35, 0.6f}})};
  for (const char* method : {"tcbp", "mts3"}) {
    SCOPED_TRACE(method);
    const std::vector<Polygon> boxes = Extract(Runner(method), maps);
    ASSERT_EQ(boxes.size(), 3u);
    // The two recipes find the same boxes here and differ in the flag they set.
    const int flag = std::string(method) == "mts3" ? 2 : 0;
    const float scores[] = {0.9f, 0.8f, 0.6f};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(boxes[i].label_id, i);
      EXPECT_EQ(boxes[i].flag, flag);
      EXPECT_FLOAT_EQ(boxes[i].score, scores[i]);
      ASSERT_EQ(boxes[i].points.size(), 4u);
    }
    // The rectangle runs through the outer pixel centres; the corner nearest
    // the origin comes first.
    ExpectExtent(boxes[0], {5, 10, 24, 17});
    EXPECT_EQ(boxes[0].points[0], cv::Point2f(5, 10));
  }
}

// The minimum score is 0, so an empty result comes from the mask and not from the score filter.
TEST(BoxExtractionTest, MaskNeedsHeatStrictlyAboveTheThreshold) {
  // bg_thresh[0] is 0.5: a region at exactly 0.5 is not in the mask.
  EXPECT_TRUE(Extract(Runner("tcbp", 0.0f), {Map(20, 20, {{2, 2, 12, 12, 0.5f}})}).empty());
  EXPECT_EQ(Extract(Runner("tcbp", 0.0f), {Map(20, 20, {{2, 2, 12, 12, 0.5001f}})}).size(), 1u);
}

TEST(BoxExtractionTest, MinimumScoreIsInclusive) {
  const std::vector<Tensor> maps{Map(20, 30, {{2, 2, 20, 10, 0.75f}})};
  EXPECT_EQ(Extract(Runner("tcbp", 0.75f), maps).size(), 1u);
  // 0.7500001f is still a distinct float above 0.75, so the box now falls below the minimum.
  EXPECT_TRUE(Extract(Runner("tcbp", 0.7500001f), maps).empty());
}

// The small spot of 1.7 lies inside the 0.6 region. A mean would stay near 0.6, while the maximum
// is 1.7 and is cut to 1.
TEST(BoxExtractionTest, ScoreIsTheHighestHeatUnderTheBoxLimitedToOne) {
  const std::vector<Polygon> boxes =
      Extract(Runner("tcbp"), {Map(20, 30, {{2, 2, 20, 10, 0.6f}, {8, 4, 9, 5, 1.7f}})});
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_FLOAT_EQ(boxes[0].score, 1.0f);
}

// Masks of the box finders, drawn by hand.
cv::Mat Mask(int rows, int cols, const std::vector<cv::Rect>& rects) {
  cv::Mat m = cv::Mat::zeros(rows, cols, CV_8UC1);
  for (const cv::Rect& r : rects) m(r).setTo(1);
  return m;
}

TEST(BoxExtractionTest, EdgeLimitsOfTheTwoFinders) {
  // Sides run between pixel centres, so a 2 x 2 block has sides of 1.0 and a 3 x 3 block sides of
  // 2.0. The contour finder keeps the smaller block, the other finder drops it.
  struct Case {
    const char* name;
    cv::Mat mask;
    size_t rect_boxes;     // DoMinAreaRect
    size_t contour_boxes;  // DoMinAreaRectUsingContour (no kernels)
  };
  cv::Mat corner = cv::Mat::zeros(10, 10, CV_8UC1);
  // Three pixels in an L: a region with area whose contour has too few points for either finder.
  corner.at<uchar>(3, 3) = corner.at<uchar>(3, 4) = corner.at<uchar>(4, 3) = 1;
  const Case cases[] = {
      {"shortest side 1.0", Mask(10, 10, {{3, 3, 2, 2}}), 0, 1},
      {"shortest side 2.0", Mask(10, 10, {{3, 3, 3, 3}}), 1, 1},
      {"one-row region: a two-point contour", Mask(10, 10, {{1, 4, 6, 1}}), 0, 0},
      {"three-point contour", corner, 0, 0},
  };
  const MinrectRunner runner = Runner("tbe", 0.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cv::Mat score;
    // The score map equals the mask, 1.0 inside the region, and the minimum score is 0, so the
    // size and contour limits alone decide.
    c.mask.convertTo(score, CV_32F);
    const cv::Mat none = cv::Mat::zeros(c.mask.size(), CV_8UC1);
    std::vector<Polygon> rect, contour;
    runner.DoMinAreaRect({c.mask}, {c.mask}, {score}, rect);
    // The first list holds the kernels; an empty kernel mask leaves the region unsplit.
    runner.DoMinAreaRectUsingContour({none}, {c.mask}, {score}, contour);
    EXPECT_EQ(rect.size(), c.rect_boxes);
    EXPECT_EQ(contour.size(), c.contour_boxes);
  }
}

TEST(BoxExtractionTest, RingsSplitIntoKernelsUnlessTheyLineUpAlongTheLongSide) {
  // Soft half: one 60 x 20 region; hard half: the kernels inside it.
  const Block region{2, 2, 61, 21, 0.9f};
  struct Case {
    const char* name;
    std::vector<Block> kernels;
    size_t boxes;
    int flag;
  };
  // Kernels side by side along the 60-pixel side count as one text line and keep the region whole
  // with flag 0. Two kernels stacked across the short side split it into two boxes with flag 2.
  const Case cases[] = {
      {"no kernel", {}, 1, 0},
      {"one kernel", {{10, 8, 50, 15, 0.9f}}, 1, 0},
      {"three kernels in a row",
       {{6, 8, 16, 15, 0.9f}, {26, 8, 36, 15, 0.9f}, {46, 8, 56, 15, 0.9f}},
       1,
       0},
      {"two kernels one above the other", {{10, 5, 50, 9, 0.9f}, {10, 14, 50, 18, 0.9f}}, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Polygon> boxes =
        Extract(Runner("tbe", 0.5f), {Map(30, 70, {region}), Map(30, 70, c.kernels)});
    ASSERT_EQ(boxes.size(), c.boxes);
    for (const Polygon& b : boxes) {
      EXPECT_EQ(b.flag, c.flag);
      EXPECT_EQ(b.label_id, 0);
    }
    // An unsplit region gives the box of the soft half, not that of the smaller kernels.
    if (c.boxes == 1) ExpectExtent(boxes[0], {2, 2, 61, 21});
  }
}

TEST(BoxExtractionTest, DoubleRecipeLabelsPairsOfHalves) {
  // Maps 0, 1 are soft, 2, 3 hard: pair 1 is soft map 1 with hard map 3.
  const std::vector<Polygon> boxes = Extract(
      Runner("tbe", 0.5f),
      {Map(20, 30, {}), Map(20, 30, {{2, 2, 25, 12, 0.8f}}), Map(20, 30, {}), Map(20, 30, {})});
  ASSERT_EQ(boxes.size(), 1u);
  // Four maps make two pairs, and the label is the index of the pair, not of the map.
  EXPECT_EQ(boxes[0].label_id, 1);
  EXPECT_FLOAT_EQ(boxes[0].score, 0.8f);
  // An empty list is valid input and gives no boxes.
  EXPECT_TRUE(Extract(Runner("tbe"), {}).empty());
}

TEST(BoxExtractionTest, TripleRecipeGroupsThreeMaps) {
  // Group 1 (maps 3, 4, 5): the mask joins map 3 above 0.5, map 4 above 0.3
  // and map 5 above 0.7; the score comes from map 3 alone.
  const std::vector<Tensor> maps{
      Map(30, 40, {}),
      Map(30, 40, {}),
      Map(30, 40, {}),
      Map(30, 40, {{2, 2, 10, 10, 0.6f}}),
      Map(30, 40, {{8, 2, 20, 10, 0.95f}}),
      Map(30, 40, {{2, 20, 20, 25, 0.7f}}),  // not above 0.7: no region
  };
  // The regions of maps 3 and 4 overlap in columns 8 to 10, so the joined mask is one region from
  // column 2 to 20. Its score is 0.6, although map 4 reaches 0.95 there.
  const std::vector<Polygon> boxes = Extract(Runner("craft", 0.5f), maps);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].label_id, 1);
  EXPECT_EQ(boxes[0].flag, 0);
  EXPECT_FLOAT_EQ(boxes[0].score, 0.6f);
  ExpectExtent(boxes[0], {2, 2, 20, 10});
  EXPECT_TRUE(Extract(Runner("craft"), {}).empty());
}

TEST(BoxExtractionTest, RotatedPagesAreTurnedBackOnce) {
  // A block in a 20 x 40 map (rows x cols) lands in a 40 x 20 frame: column
  // x becomes row 39 - x, row y becomes column y.
  const Block block{5, 2, 24, 9, 0.9f};
  for (const char* method : {"tcbp", "craft"}) {
    SCOPED_TRACE(method);
    std::vector<Tensor> maps{Map(20, 40, {block})};
    // This recipe reads maps in threes, so two empty ones complete the group.
    if (std::string(method) == "craft")
      maps = {Map(20, 40, {block}), Map(20, 40, {}), Map(20, 40, {})};
    const std::vector<Polygon> boxes = Extract(Runner(method, 0.5f, true), maps);
    ASSERT_EQ(boxes.size(), 1u);
    // Columns 5 to 24 become rows 39 - 24 = 15 to 39 - 5 = 34, and rows 2 to 9 become columns 2 to
    // 9.
    ExpectExtent(boxes[0], {2, 15, 9, 34});
  }
  // Square maps too: the craft mask is both the foreground and the
  // background entry and still turns once.
  const std::vector<Polygon> square = Extract(
      Runner("craft", 0.5f, true), {Map(30, 30, {block}), Map(30, 30, {}), Map(30, 30, {})});
  ASSERT_EQ(square.size(), 1u);
  // Here rows run from 29 - 24 = 5 to 29 - 5 = 24. A second turn would give {5, 20, 24, 27}, and
  // with a square map the size would not reveal it.
  ExpectExtent(square[0], {2, 5, 9, 24});
}

TEST(BoxExtractionTest, BoxesReachingPastTheMapAreScoredOnTheClampedPart) {
  // A tilted bar cut by the left edge: its rectangle pokes out of the map.
  cv::Mat heat = cv::Mat::zeros(40, 80, CV_32FC1);
  // The bar is 60 long around x = 10, so its left end lies about 18 pixels outside the map;
  // fillConvexPoly paints just the part inside.
  const cv::RotatedRect bar({10, 20}, {60, 10}, 20);
  cv::Point2f p[4];
  bar.points(p);
  std::vector<cv::Point> poly;
  for (const cv::Point2f& q : p) poly.emplace_back(cvRound(q.x), cvRound(q.y));
  cv::fillConvexPoly(heat, poly, cv::Scalar(0.8));
  std::vector<Tensor> maps{Tensor(heat)};
  std::vector<Polygon> out;
  Runner("tcbp").Run(maps, out);
  ASSERT_EQ(out.size(), 1u);
  // The fitted rectangle may have negative coordinates. They are kept in the polygon, while
  // scoring reads heat within the map.
  EXPECT_LT(ExtentOf(out[0]).x0, 0.0f);
  EXPECT_FLOAT_EQ(out[0].score, 0.8f);
}

TEST(BoxExtractionTest, BoxesAreAppendedAfterExistingOnes) {
  std::vector<Tensor> maps{Map(20, 30, {{2, 2, 20, 10, 0.9f}})};
  // This entry's score of 0.1 is below the runner's minimum of 0.5, yet it survives: the filter
  // applies to newly found boxes, not to what the list already holds.
  std::vector<Polygon> out{Polygon(std::vector<float>{0, 0, 1, 0, 1, 1, 0, 1}, 0.1f, 7)};
  Runner("tcbp").Run(maps, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].label_id, 7);
  EXPECT_EQ(out[1].label_id, 0);
  // The runner clamps the maps it is given.
  EXPECT_FLOAT_EQ(Map(20, 30, {{0, 0, 0, 0, 3.0f}}).Max(), 3.0f);
  std::vector<Tensor> hot{Map(20, 30, {{0, 0, 0, 0, 3.0f}})};
  out.clear();
  Runner("tcbp").Run(hot, out);
  EXPECT_FLOAT_EQ(hot[0].Max(), 1.0f);
}

using BoxExtractionDeathTest = ::testing::Test;

TEST_F(BoxExtractionDeathTest, BrokenInvariantsAbort) {
  auto run = [](const char* method, size_t count) {
    std::vector<Tensor> maps(count, Map(10, 10, {}));
    std::vector<Polygon> out;
    // Death tests match standard error alone, so the child sends its standard output there. The
    // redirection happens in the child process and leaves the parent's output as it is.
    dup2(STDERR_FILENO, STDOUT_FILENO);  // the name report goes to standard output
    Runner(method).Run(maps, out);
  };
  EXPECT_DEATH(run("east", 1),
               "Type name not supported: east(.|\n)*src/post/watershed:34: .*Assertion `false'");
  // Three maps cannot be divided into a soft and a hard half of equal length; likewise four maps
  // below are no multiple of three.
  EXPECT_DEATH(
      run("tbe", 3),
      "src/post/watershed:104: .*Assertion `soft_head.size\\(\\) == hard_head.size\\(\\)'");
  EXPECT_DEATH(run("craft", 4), "src/post/watershed:165: .*Assertion `tensors_in.size\\(\\)%3==0'");
  const MinrectRunner runner = Runner("tcbp");
  std::vector<Polygon> out;
  const std::vector<cv::Mat> one{cv::Mat::zeros(4, 4, CV_8UC1)};
  // One list holds one mask and the other none; the next call has the empty list on the other
  // side.
  EXPECT_DEATH(runner.DoMinAreaRect(one, {}, one, out),
               "src/post/watershed:495: .*bg_candidate.size\\(\\) == fg_candidate.size\\(\\)");
  EXPECT_DEATH(runner.DoMinAreaRectUsingContour({}, one, one, out),
               "src/post/watershed:602: .*bg_candidate.size\\(\\) == fg_candidate.size\\(\\)");
}

// Reading the maps in place gives the boxes of the copying Run, bit for bit,
// and leaves the maps as they were: noisy blobs with values outside [0, 1]
// and NaNs, for the one-map recipes and a two-map one, turned and not.
TEST(BoxExtractionTest, ReadOnlyRunGivesTheBoxesOfTheCopyingRun) {
  cv::RNG rng(21);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  size_t boxes = 0;
  for (int round = 0; round < 4; ++round) {
    std::vector<Tensor> maps;
    for (int k = 0; k < 2; ++k) {
      cv::Mat m(96, 128, CV_32FC1);
      // The noise stays below the mask threshold of 0.5, and its negative part exercises the lower
      // limit; blobs of up to 1.6 exercise the upper one.
      rng.fill(m, cv::RNG::UNIFORM, -0.3, 0.4);
      for (int b = 0; b < 12; ++b) {
        const cv::Rect r(rng.uniform(0, 110), rng.uniform(0, 80), rng.uniform(3, 30),
                         rng.uniform(3, 20));
        // A blob may start at column 109 and be 29 wide, past the 128 columns. Cutting it to the
        // map is needed because cv::Mat refuses a region outside its bounds.
        m(r & cv::Rect(0, 0, m.cols, m.rows)).setTo(rng.uniform(0.2f, 1.6f));
      }
      for (int i = 0; i < 20; ++i) m.at<float>(rng.uniform(0, 96), rng.uniform(0, 128)) = nan;
      maps.push_back(Tensor(m));
    }
    const std::vector<Tensor> pristine = maps;
    // The first two recipes read the two maps as two classes; tbe reads them as one soft and one
    // hard map.
    for (const char* type : {"tcbp", "mts3", "tbe"}) {
      for (const bool rotate : {false, true}) {
        SCOPED_TRACE(std::string(type) + (rotate ? " turned" : ""));
        const MinrectRunner runner = Runner(type, 0.3f, rotate);
        // Fresh copies for each pass, since Run changes them and the next pass must start from the
        // same values.
        std::vector<Tensor> copies = maps;
        std::vector<Polygon> expected, got;
        runner.Run(copies, expected);
        runner.RunReadOnly(maps, got);
        ASSERT_EQ(got.size(), expected.size());
        boxes += got.size();
        for (size_t i = 0; i < got.size(); ++i) {
          EXPECT_EQ(got[i].points, expected[i].points);
          EXPECT_EQ(got[i].score, expected[i].score);
          EXPECT_EQ(got[i].label_id, expected[i].label_id);
          EXPECT_EQ(got[i].flag, expected[i].flag);
        }
        for (size_t k = 0; k < maps.size(); ++k) {
          ASSERT_EQ(maps[k].data.size(), pristine[k].data.size());
          // Compared as bytes because a NaN is not equal to itself, so comparing floats would fail
          // even on untouched maps.
          EXPECT_EQ(std::memcmp(maps[k].data.data(), pristine[k].data.data(),
                                maps[k].data.size() * sizeof(float)),
                    0);
        }
      }
    }
  }
  // Guards against a test that passes by comparing empty lists: the 24 passes together must find
  // more than 100 boxes.
  EXPECT_GT(boxes, 100u);
}

}  // namespace
