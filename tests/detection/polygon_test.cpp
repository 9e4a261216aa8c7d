/*
 * Checks the polygon type on small shapes whose results can be worked out by hand: construction,
 * reordering, scaling, measuring, and turning character indexes into text. The methods that
 * reorder, scale, move or transcribe work in place, so those tests call them and then look at the
 * object's fields. Point lists go through one helper that compares them in order, which makes a
 * wrong starting corner fail even when the shape is the same. The last test covers OpenCV itself,
 * pinning the corner order that other code depends on.
 */
#include "detection/src/base/polygon.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

namespace {

using Thalvox::Polygon;
using Pts = std::vector<cv::Point2f>;

// Coordinates must match exactly, so callers use values that float represents without error. A
// size mismatch leaves this helper before an index can run past the end, but the calling test goes
// on.
void ExpectPoints(const Pts& actual, const Pts& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(actual[i], expected[i]) << "point " << i;
  }
}

TEST(PolygonTest, CoordinateConstructorPairsValues) {
  Polygon p(std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8}, 0.75f, 3);
  ExpectPoints(p.points, {{1, 2}, {3, 4}, {5, 6}, {7, 8}});
  EXPECT_FLOAT_EQ(p.score, 0.75f);
  EXPECT_EQ(p.label_id, 3);
  EXPECT_EQ(p.flag, 0);
  EXPECT_TRUE(Polygon(std::vector<float>{}, 0, 0).points.empty());
}

TEST(PolygonDeathTest, OddCoordinateCountAborts) {
  EXPECT_DEATH(Polygon(std::vector<float>{1, 2, 3}, 0, 0),
               "src/base/polygon:11: .*Polygon.*Assertion `coords.size\\(\\) % 2 == 0' failed");
}

// The points are rotated and not sorted: the one with the smallest squared distance from the
// origin comes first and the cyclic order stays. On a tie the earlier point wins.
TEST(PolygonTest, QuadReorderGeometricStartsNearestOrigin) {
  Polygon p(Pts{{3, 3}, {1, 0}, {0, 1}, {4, 4}}, 1, 0);
  p.quad_reorder_geometric();  // distances 18, 1, 1, 32: the tie goes to point 1
  ExpectPoints(p.points, {{1, 0}, {0, 1}, {4, 4}, {3, 3}});

  // Lists of three and five points come back unchanged, as the reordering applies to exactly four.
  for (const Pts& other :
       {Pts{{3, 3}, {1, 0}, {0, 1}}, Pts{{3, 3}, {1, 0}, {0, 1}, {4, 4}, {5, 5}}}) {
    Polygon q(other, 1, 0);
    q.quad_reorder_geometric();
    ExpectPoints(q.points, other);
  }
}

// Coordinates are divided and then rounded: 5 / 2 = 2.5 gives 3, and -7 / 2 = -3.5 gives -4. With
// two arguments x and y have their own divisors, so y is 5 / 10 = 0.5, which gives 1.
TEST(PolygonTest, ScaleRoundsHalvesAwayFromZero) {
  Polygon p(Pts{{3, 5}, {-3, 1}, {-5, -7}}, 1, 0);
  p.scale(2);
  ExpectPoints(p.points, {{2, 3}, {-2, 1}, {-3, -4}});
  Polygon q(Pts{{3, 5}}, 1, 0);
  q.scale(2, 10);
  ExpectPoints(q.points, {{2, 1}});
}

TEST(PolygonTest, ReorderByOffsetRotates) {
  const Pts abcd{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const Pts bcda{{1, 0}, {1, 1}, {0, 1}, {0, 0}};
  // The offset is taken modulo the number of points, so 5 on four points equals 1.
  for (int k : {1, 5}) {
    Polygon p(abcd, 1, 0);
    p.reorder_by_offset(k);
    ExpectPoints(p.points, bcda);
  }
  // With no points a modulo would divide by zero, so the empty list has to be handled before it.
  Polygon empty(Pts{}, 1, 0);
  empty.reorder_by_offset(3);
  EXPECT_TRUE(empty.points.empty());
}

TEST(PolygonTest, OffsetMovesOnlyTheFirstFourPoints) {
  Polygon p(Pts{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {5, 5}}, 1, 0);
  p.offset(10, -1);
  ExpectPoints(p.points, {{10, -1}, {11, -1}, {11, 0}, {10, 0}, {5, 5}});
}

TEST(PolygonTest, CenterEdgesAndRatio) {
  Polygon square(Pts{{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 1, 0);
  EXPECT_EQ(square.center(), cv::Point2f(1, 1));
  EXPECT_EQ(Polygon(Pts{}, 1, 0).center(), cv::Point2f(0, 0));
  EXPECT_FLOAT_EQ(square.ratio(), 1.0f);

  // Edges run from each point to the next, starting at the first point, and the last one closes
  // the shape.
  Polygon rect(Pts{{0, 0}, {3, 0}, {3, 4}, {0, 4}}, 1, 0);
  EXPECT_EQ(rect.edges(), (std::vector<float>{3, 4, 3, 4}));
  EXPECT_FLOAT_EQ(rect.long_edge(), 4.0f);
  EXPECT_FLOAT_EQ(rect.short_edge(), 3.0f);

  // The first two points coincide, so an edge has length 0 and the ratio is a division by zero,
  // which gives infinity. The empty polygon below divides 0 by 0 and gives NaN, so callers cannot
  // count on a finite ratio.
  Polygon pinched(Pts{{0, 0}, {0, 0}, {2, 2}, {0, 2}}, 1, 0);
  EXPECT_EQ(pinched.ratio(), std::numeric_limits<float>::infinity());

  Polygon empty(Pts{}, 1, 0);
  EXPECT_EQ(empty.edges(), (std::vector<float>{0, 0, 0, 0}));
  EXPECT_TRUE(std::isnan(empty.ratio()));
}

TEST(PolygonTest, IsInLooksOnlyAtThePointCount) {
  EXPECT_EQ(Polygon(Pts{{0, 0}, {1, 0}}, 1, 0).is_in({0, 0}), -1);
  // The point (50, 50) lies far outside this triangle and the answer is still 1, so the result
  // says nothing about position.
  EXPECT_EQ(Polygon(Pts{{0, 0}, {1, 0}, {1, 1}}, 1, 0).is_in({50, 50}), 1);
}

// An index equal to the one before it is skipped, and a blank yields no text but separates
// repeats: 1, 1, 3, 1, 2, 2 gives "a", "a", "b".
TEST(PolygonTest, TranscribeCollapsesRepeatsAndDropsBlanks) {
  const std::vector<std::string> codec{"", "a", "b", "<blank>"};
  struct Case {
    std::vector<int> indexes;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {{1, 1, 3, 1, 2, 2}, {"a", "a", "b"}},
      {{3, 3}, {}},
      {{0, 1}, {"a"}},  // an empty first piece equals the initial previous piece
      {{}, {}},
      {{1, 9, -1, 2}, {"a", "b"}},  // indexes outside the list carry nothing
  };
  for (const Case& c : cases) {
    Polygon p(Pts{}, 1, 0);
    // Old text that transcribe must replace; if it appended, each case would start with "stale".
    p.texts = {"stale"};
    p.init_indexes(c.indexes);
    p.transcribe(codec);
    EXPECT_EQ(p.texts, c.texts);
  }
  Polygon joined(Pts{}, 1, 0);
  joined.texts = {"ab", "c"};
  EXPECT_EQ(joined.concat_text(), "abc");
  EXPECT_EQ(Polygon(Pts{}, 1, 0).concat_text(), "");
}

// Changes the copy's points and nested features and then reads the original, which would show the
// 9 if the two shared storage.
TEST(PolygonTest, CopiesAreDeep) {
  Polygon a(Pts{{1, 2}}, 0.5f, 1);
  a.features = {{1, 2}};
  a.boxes.push_back({});
  Polygon b = a;
  b.points[0].x = 9;
  b.features[0][0] = 9;
  EXPECT_EQ(a.points[0].x, 1);
  EXPECT_EQ(a.features[0][0], 1);
  EXPECT_EQ(b.boxes.size(), 1u);
}

// The middle argument is the common corner: (3,1) and (1,4) seen from (1,1) are (2,0) and (0,3),
// giving 2 * 3 - 0 * 0 = 6. Swapping the outer arguments flips the sign.
TEST(PolygonTest, CrossProduct) {
  EXPECT_FLOAT_EQ(Thalvox::cross_product({1, 0}, {0, 0}, {0, 1}), 1.0f);
  EXPECT_FLOAT_EQ(Thalvox::cross_product({3, 1}, {1, 1}, {1, 4}), 6.0f);
  EXPECT_FLOAT_EQ(Thalvox::cross_product({0, 1}, {0, 0}, {1, 0}), -1.0f);
}

// Box extraction relies on this corner order of cv::boxPoints: for an
// unrotated box bottom left, top left, top right, bottom right, and the same
// cyclic order turned along with the box.
TEST(OpenCvContractTest, BoxPointsCornerOrder) {
  // The box is 40 by 20 around (50, 50), so unrotated it spans x 30 to 70 and y 40 to 60. At 90
  // degrees the long side runs along y, and the first corner turns from bottom left to top left.
  struct Case {
    float angle;
    Pts corners;
  };
  const Case cases[] = {
      {0, {{30, 60}, {30, 40}, {70, 40}, {70, 60}}},
      {90, {{40, 30}, {60, 30}, {60, 70}, {40, 70}}},
  };
  for (const Case& c : cases) {
    cv::Mat corners;
    cv::boxPoints(cv::RotatedRect({50, 50}, {40, 20}, c.angle), corners);
    // Must hold before the loop, which reads four rows through at() and would otherwise go past
    // the matrix.
    ASSERT_EQ(corners.rows, 4);
    for (int i = 0; i < 4; ++i) {
      // A tolerance is needed because the corners are computed with sines and cosines, which are
      // not exact at 90 degrees.
      EXPECT_NEAR(corners.at<float>(i, 0), c.corners[i].x, 1e-4) << c.angle << " " << i;
      EXPECT_NEAR(corners.at<float>(i, 1), c.corners[i].y, 1e-4) << c.angle << " " << i;
    }
  }
}

}  // namespace
