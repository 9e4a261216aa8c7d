/*
 * Pins down the polygon helpers in Thalvox::geometry: distances, areas, overlaps, corner ordering,
 * edge choice and the warp of a quad to an upright image. Most tests feed small shapes whose
 * results can be worked out by hand, and the turning direction of the corners matters throughout,
 * so Rect supplies clockwise quads and Reversed the opposite turn. Two overlap measures are
 * covered, one from clipped corner points and one from filled pixels. Both are also run on seeded
 * random shapes, the first against its own symmetry and bounds, the second against PageCanvasIou,
 * a plain reference that draws the full canvas.
 */
#include "detection/src/base/geometry.h"

#include <cmath>
#include <random>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

namespace {

namespace geo = Thalvox::geometry;
using Pts = std::vector<cv::Point2f>;

// Axis-aligned square given clockwise on screen (y down).
Pts Rect(float x0, float y0, float x1, float y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}
// Keeps the first corner in place and swaps the second with the fourth, so only the turning
// direction changes. It reads four points without checking the count.
Pts Reversed(Pts p) { return {p[0], p[3], p[2], p[1]}; }

TEST(GeometryTest, Distances) {
  EXPECT_FLOAT_EQ(geo::euclidean_distance_p2p({0, 0}, {3, 4}), 5.0f);
  EXPECT_FLOAT_EQ(geo::euclidean_distance_p2p({-1, 2}, {-1, 2}), 0.0f);
  // The line is given as slope and intercept. For y = x the point (0, 1) lies 1 / sqrt(2) = 0.7071
  // away; for the flat line y = 3 the origin lies 3 away.
  EXPECT_FLOAT_EQ(geo::euclidean_distance_p2l({1, 1}, 1, 0), 0.0f);
  EXPECT_FLOAT_EQ(geo::euclidean_distance_p2l({0, 1}, 1, 0), 0.70710677f);
  EXPECT_FLOAT_EQ(geo::euclidean_distance_p2l({0, 0}, 0, 3), 3.0f);
}

// Compares the two slope angles in degrees, and the difference must be strictly below the
// tolerance: 90 degrees apart fails at 90 and passes at 90.5. Which end of a segment comes first
// does not matter for the two vertical ones.
TEST(GeometryTest, IsParallel) {
  const Pts vertical{{0, 0}, {0, 5}};
  const Pts vertical2{{3, 9}, {3, 1}};
  const Pts horizontal{{0, 0}, {5, 0}};
  const Pts steep{{0, 0}, {0.01f, -5.73f}};  // about -89.9 degrees
  struct Case {
    const Pts* a;
    const Pts* b;
    float tolerance;
    bool expected;
  };
  const Case cases[] = {
      {&vertical, &vertical2, 0.001f, true},
      {&horizontal, &vertical, 90.0f, false},
      {&horizontal, &vertical, 90.5f, true},
      {&steep, &vertical, 1.0f, false},  // no wrap-around at +-90
      {&steep, &vertical, 180.0f, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(geo::is_parallel(*c.a, *c.b, c.tolerance), c.expected) << c.tolerance;
  }
}

TEST(GeometryTest, AreaIsTheFanSum) {
  EXPECT_FLOAT_EQ(geo::area(Rect(0, 0, 2, 3)), 6.0f);
  EXPECT_FLOAT_EQ(geo::area(Reversed(Rect(0, 0, 2, 3))), 6.0f);
  EXPECT_FLOAT_EQ(geo::area({{0, 0}, {4, 0}}), 0.0f);
  // A bow tie encloses no signed area, but its fan triangles add up.
  EXPECT_FLOAT_EQ(geo::area({{0, 0}, {2, 2}, {2, 0}, {0, 2}}), 4.0f);
}

// poly_ioa divides by the area of the second quad, which is why swapping the nested pair turns 1
// into 1/16 while the IoU stays put. For the overlapping pair the shared area is 1, so the IoU is
// 1 / (4 + 4 - 1).
TEST(GeometryTest, QuadOverlaps) {
  const Pts a = Rect(0, 0, 2, 2);
  const Pts b = Rect(1, 1, 3, 3);
  const Pts big = Rect(0, 0, 4, 4);
  const Pts small = Rect(1, 1, 2, 2);
  const Pts bar = Rect(0, 1, 3, 2);
  const Pts post = Rect(1, 0, 2, 3);
  struct Case {
    const char* name;
    Pts a, b;
    float iou, ioa, inter;
  };
  const Case cases[] = {
      {"identical", a, a, 1.0f, 1.0f, 4.0f},
      {"disjoint", a, Rect(5, 5, 6, 6), 0.0f, 0.0f, 0.0f},
      {"touching", a, Rect(2, 0, 4, 2), 0.0f, 0.0f, 0.0f},
      {"overlapping", a, b, 1.0f / 7, 0.25f, 1.0f},
      {"nested", big, small, 1.0f / 16, 1.0f, 1.0f},
      {"nested reversed", small, big, 1.0f / 16, 1.0f / 16, 1.0f},
      {"crossing", bar, post, 1.0f / 5, 1.0f / 3, 1.0f},
      // Counter-clockwise corners lie on two edges each and count as outside.
      {"counter-clockwise", Reversed(a), Reversed(a), 0.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(geo::poly_iou(c.a, c.b), c.iou, 1e-6);
    EXPECT_NEAR(geo::poly_ioa(c.a, c.b), c.ioa, 1e-6);
    EXPECT_NEAR(geo::poly_inter_area(c.a, c.b), c.inter, 1e-6);
  }
  // All four corners coincide, so both the overlap and the union are 0 and the quotient is NaN.
  // Callers comparing it with a threshold get false.
  const Pts point{{1, 1}, {1, 1}, {1, 1}, {1, 1}};
  EXPECT_TRUE(std::isnan(geo::poly_iou(point, point)));
}

TEST(GeometryTest, InterPtsCornersThenCrossings) {
  const Pts a = Rect(0, 0, 2, 2);
  Pts out;
  geo::inter_pts(a, a, out);
  ASSERT_EQ(out.size(), 8u);
  // Each corner appears twice in a row, once from either quad, because corners on the border count
  // as inside. No edge crossings are added on top.
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(out[i], a[i / 2]);

  out.clear();
  geo::inter_pts(Reversed(a), Reversed(a), out);
  EXPECT_TRUE(out.empty());

  // A corner whose edge products are NaN lies in no quad.
  out.clear();
  const float nan = std::nanf("");
  // The NaN corner would come first if it were accepted, so finding (1, 0) at the front shows that
  // it was skipped.
  geo::inter_pts({{nan, nan}, {1, 0}, {1, 1}, {0, 1}}, a, out);
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out[0], cv::Point2f(1, 0));

  out = {{-7, -7}};  // appended to, never cleared
  geo::inter_pts(a, Rect(1, 1, 3, 3), out);
  // After the old entry come the corners that lie inside the other quad, (1, 1) and (2, 2), then
  // the edge crossings (2, 1) and (1, 2).
  const Pts expected{{-7, -7}, {1, 1}, {2, 2}, {2, 1}, {1, 2}};
  ASSERT_EQ(out.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(out[i].x, expected[i].x, 1e-6) << i;
    EXPECT_NEAR(out[i].y, expected[i].y, 1e-6) << i;
  }
}

// With y pointing down, the expected order runs top, left, bottom, right.
TEST(GeometryTest, ReorderPtsCounterClockwiseOnScreen) {
  Pts pts{{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
  geo::reorder_pts(pts);
  EXPECT_EQ(pts, (Pts{{0, -1}, {-1, 0}, {0, 1}, {1, 0}}));

  Pts none;
  geo::reorder_pts(none);
  EXPECT_TRUE(none.empty());
}

// Crossing non-convex quads clip to up to 24 points; a longer list must sort
// as well as a short one.
TEST(GeometryTest, ReorderPtsHandlesLongLists) {
  for (int n : {24, 40}) {
    Pts pts;
    for (int i = 0; i < n; ++i) {
      // 7 shares no factor with 24 or 40, so every index from 0 to n - 1 turns up exactly once.
      const int j = (i * 7) % n;  // shuffled angles
      // The small offset keeps points off the positive x axis, where the sort key below jumps and
      // a rounding error in y could move a point to the other end.
      const double angle = 2.0 * M_PI * j / n + 0.01;
      pts.emplace_back(static_cast<float>(std::cos(angle) * 10),
                       static_cast<float>(std::sin(angle) * 10));
    }
    geo::reorder_pts(pts);
    // Rises steadily in the expected order without computing an angle: points with negative y map
    // to -3 up to -1, the rest to -1 up to 1. For example (0, -1) gives -2, (-1, 0) gives -1, (0,
    // 1) gives 0 and (1, 0) gives 1.
    auto key = [](const cv::Point2f& p) {
      const float r = std::sqrt(p.x * p.x + p.y * p.y);
      return p.y / r >= 0 ? p.x / r : -2 - p.x / r;
    };
    for (int i = 1; i < n; ++i) EXPECT_LE(key(pts[i - 1]), key(pts[i]) + 1e-4f) << n << " " << i;
  }
}

TEST(GeometryTest, PolyIouOfRandomConvexQuadsIsSymmetricAndBounded) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> coord(0, 100);
  std::uniform_real_distribution<float> half(2, 40);
  std::uniform_real_distribution<float> turn(0, static_cast<float>(M_PI / 2));
  auto quad = [&] {
    const float cx = coord(rng), cy = coord(rng), hw = half(rng), hh = half(rng), t = turn(rng);
    const float c = std::cos(t), s = std::sin(t);
    Pts q;
    // The corners run clockwise on screen and rotation keeps that turn. Counter-clockwise quads
    // would give wrong overlaps, as the table in QuadOverlaps shows. Half sides of at least 2 keep
    // the area well away from 0.
    for (auto [u, v] : {std::pair{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}}) {
      q.emplace_back(cx + u * c - v * s, cy + u * s + v * c);
    }
    return q;
  };
  for (int i = 0; i < 500; ++i) {
    const Pts a = quad(), b = quad();
    const float ab = geo::poly_iou(a, b);
    EXPECT_GE(ab, 0.0f);
    EXPECT_LE(ab, 1.0f + 1e-5f);
    EXPECT_NEAR(ab, geo::poly_iou(b, a), 1e-4f);
  }
}

// The shared pixels are measured by the outline through their centres: columns and rows 5 to 10
// give 5 x 5 = 25. With the flag set the divisor is the union, 100 + 100 - 25; without it, the
// area of the second polygon.
TEST(GeometryTest, ArbitraryPolyIouByRaster) {
  const Pts a = Rect(0, 0, 10, 10);
  EXPECT_FLOAT_EQ(geo::arbitrary_poly_iou(a, a, true), 1.0f);
  EXPECT_FLOAT_EQ(geo::arbitrary_poly_iou(a, Rect(20, 20, 30, 30), true), 0.0f);
  // Pixel contour area 25 against polygon areas 100 and 100.
  EXPECT_FLOAT_EQ(geo::arbitrary_poly_iou(a, Rect(5, 5, 15, 15), true), 25.0f / 175);
  EXPECT_FLOAT_EQ(geo::arbitrary_poly_iou(a, Rect(5, 5, 15, 15), false), 0.25f);
  // Coordinates are truncated and negative ones clipped by the canvas.
  EXPECT_FLOAT_EQ(geo::arbitrary_poly_iou(Rect(-5.5f, -5.5f, 10.9f, 10.9f), a, false), 1.0f);

  // A U whose arms meet the bar twice: only the first contour counts.
  const Pts bar = Rect(0, 0, 30, 10);
  // The U covers 30 x 15 less a 20 x 10 notch, so 250. Each arm shares 25 with the bar, and
  // counting both would give 50 in the numerator.
  const Pts u{{0, 5}, {5, 5}, {5, 15}, {25, 15}, {25, 5}, {30, 5}, {30, 20}, {0, 20}};
  EXPECT_FLOAT_EQ(geo::arbitrary_poly_iou(bar, u, true), 25.0f / (300 + 250 - 25));
  EXPECT_FLOAT_EQ(geo::arbitrary_poly_iou(bar, u, false), 25.0f / 250);

  // A polygon without points covers nothing.
  EXPECT_EQ(geo::arbitrary_poly_iou({}, a, true), 0.0f);
  // Here the divisor is the area of the empty second polygon, so the result is 0 / 0.
  EXPECT_TRUE(std::isnan(geo::arbitrary_poly_iou(a, {}, false)));
}

// Among edges of equal length the first one is returned, for the longest as well as the shortest.
TEST(GeometryTest, LongAndShortEdges) {
  const Pts square = Rect(0, 0, 2, 2);
  EXPECT_EQ(geo::long_edge_of_polygon(square), (Pts{square[0], square[1]}));
  EXPECT_EQ(geo::short_edge_of_polygon(square), (Pts{square[0], square[1]}));
  const Pts tall = Rect(0, 0, 2, 5);
  EXPECT_EQ(geo::long_edge_of_polygon(tall), (Pts{tall[1], tall[2]}));
  EXPECT_EQ(geo::short_edge_of_polygon(tall), (Pts{tall[0], tall[1]}));
  const Pts tri{{0, 0}, {3, 0}, {0, 4}};
  EXPECT_EQ(geo::long_edge_of_polygon(tri), (Pts{tri[1], tri[2]}));  // closing edge counts
}

// Accepted sizes are rounded up to a multiple of 4, as 50 becomes 52. The vector always ends up
// with two entries: a shorter one is padded with -1, a longer one is cut. A refused quad leaves
// the values already there, so a caller has to preset -1 to notice the refusal.
TEST(GeometryTest, InferPerspectiveResolution) {
  struct Case {
    const char* name;
    Pts quad;
    std::vector<int> size_in;
    std::vector<int> size_out;
  };
  const Case cases[] = {
      {"height branch", Rect(0, 0, 100, 50), {-1, -1}, {100, 52}},
      {"width branch", {{0, 0}, {100, 0}, {90, 30}, {0, 30}}, {-1, -1}, {100, 36}},
      {"counter-clockwise", Reversed(Rect(0, 0, 100, 50)), {-1, -1}, {-1, -1}},
      {"zero edge", {{0, 0}, {0, 0}, {100, 50}, {0, 50}}, {-1, -1}, {-1, -1}},
      {"concave", {{0, 0}, {100, 0}, {20, 20}, {0, 100}}, {-1, -1}, {-1, -1}},
      {"empty", {}, {7}, {7, -1}},
      {"sized to two", Rect(0, 0, 100, 50), {1, 2, 3}, {100, 52}},
      {"kept when refused", Reversed(Rect(0, 0, 100, 50)), {1, 2, 3}, {1, 2}},
      // A width beyond int saturates and wraps negative when rounded up.
      {"saturated width",
       {{0, 0}, {1.6e9f, 1.6e9f}, {1.6e9f - 256, 1.6e9f + 256}, {-256, 256}},
       {-1, -1},
       {-2147483644, 364}},
  };
  for (const Case& c : cases) {
    std::vector<int> size = c.size_in;
    geo::infer_perspective_resolution(c.quad, size);
    EXPECT_EQ(size, c.size_out) << c.name;
  }
}

TEST(GeometryTest, PolygonToRect) {
  cv::Mat image(52, 100, CV_8UC1);
  for (int y = 0; y < image.rows; ++y) {
    for (int x = 0; x < image.cols; ++x) image.at<uchar>(y, x) = static_cast<uchar>(x + y);
  }
  cv::Mat out;
  // The sides are 99 and 51 long and round up to 100 and 52, exactly the image size, so the warp
  // must reproduce every pixel.
  geo::polygon_to_rect(image, Rect(0, 0, 99, 51), out);  // maps onto itself
  ASSERT_EQ(out.size(), image.size());
  EXPECT_EQ(cv::norm(out, image, cv::NORM_INF), 0.0);

  // A quad of the wrong turn yields a black 32 x 32 image of the input's type instead of an empty
  // one.
  geo::polygon_to_rect(image, Reversed(Rect(0, 0, 99, 51)), out);
  EXPECT_EQ(out.size(), cv::Size(32, 32));
  EXPECT_EQ(out.type(), CV_8UC1);
  EXPECT_EQ(cv::countNonZero(out), 0);
}

TEST(GeometryTest, FlatQuads) {
  // Two opposite corners are expanded to four, clockwise from the first; eight values pass through
  // as they are.
  EXPECT_EQ(geo::setup_quadrilateral({1, 2, 3, 4}), (std::vector<float>{1, 2, 3, 2, 3, 4, 1, 4}));
  EXPECT_EQ(geo::setup_quadrilateral({1, 2, 3, 4, 5, 6, 7, 8}),
            (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8}));
  testing::internal::CaptureStdout();
  EXPECT_TRUE(geo::setup_quadrilateral({1, 2, 3}).empty());
  EXPECT_EQ(
      testing::internal::GetCapturedStdout(),
      "Wrong poly_xyn input. size should be 4/8 values, representing 2 points or 4 points.\n");

  // The limits are given as height, width and the result reads top, left, bottom, right. Values
  // are clamped to the last row and column, and fractions are cut off: 41.5 becomes 41.
  EXPECT_EQ(geo::bounding_box({-5, -5, 700, -5, 700, 900, -5, 900}, 480, 640),
            (std::vector<int>{0, 0, 479, 639}));
  EXPECT_EQ(geo::bounding_box({10.7f, 20.2f, 30, 21, 31.9f, 40, 11, 41.5f}, 480, 640),
            (std::vector<int>{20, 10, 41, 31}));

  EXPECT_TRUE(geo::is_convex_quadrilateral({0, 0, 10, 0, 10, 5, 0, 5}));
  // GoogleTest allows one stdout capture at a time, so each must be collected before the next
  // begins. An empty quad is refused silently, a counter-clockwise one with a message.
  testing::internal::CaptureStdout();
  EXPECT_FALSE(geo::is_convex_quadrilateral({}));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  testing::internal::CaptureStdout();
  EXPECT_FALSE(geo::is_convex_quadrilateral({0, 0, 0, 5, 10, 5, 10, 0}));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Quad INVALID: \n0,0,0,5,10,5,10,0,\n");
}

}  // namespace

namespace {

// The raster overlap drawn on the whole page canvas, step by step.
float PageCanvasIou(const Pts& a, const Pts& b, bool use_union) {
  // Starting at 1 and adding 1 to the largest coordinate keeps the canvas non-empty and gives the
  // outermost pixel a place. Negative coordinates do not enlarge it; fillPoly clips them.
  int w = 1, h = 1;
  for (const Pts* poly : {&a, &b}) {
    for (const cv::Point2f& p : *poly) {
      w = std::max(w, 1 + static_cast<int>(std::max(p.x, 0.0f)));
      h = std::max(h, 1 + static_cast<int>(std::max(p.y, 0.0f)));
    }
  }
  auto to_int = [](const Pts& poly) {
    std::vector<cv::Point> out;
    for (const cv::Point2f& p : poly)
      out.emplace_back(static_cast<int>(p.x), static_cast<int>(p.y));
    return out;
  };
  const std::vector<std::vector<cv::Point>> ia{to_int(a)}, ib{to_int(b)};
  cv::Mat ma = cv::Mat::zeros(h, w, CV_8UC1), mb = cv::Mat::zeros(h, w, CV_8UC1), inter;
  cv::fillPoly(ma, ia, cv::Scalar(1));
  cv::fillPoly(mb, ib, cv::Scalar(1));
  cv::bitwise_and(ma, mb, inter);
  std::vector<std::vector<cv::Point>> contours;
  cv::findContours(inter, contours, cv::RETR_TREE, cv::CHAIN_APPROX_SIMPLE);
  // Only the first contour counts, to agree with the function under test. A shared region one
  // pixel wide has contour area 0.
  const float i = contours.empty() ? 0.0f : static_cast<float>(cv::contourArea(contours[0]));
  // The areas come from the whole integer polygon, including parts the canvas clips away.
  const float area_a = static_cast<float>(cv::contourArea(ia[0]));
  const float area_b = static_cast<float>(cv::contourArea(ib[0]));
  return use_union ? i / (area_a + area_b - i) : i / area_b;
}

// Drawing only the region that holds both polygons gives the page result,
// also for slanted edges clipped at the page's top and left.
TEST(GeometryTest, ArbitraryPolyIouMatchesThePageCanvas) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> coord(-40, 200);
  std::uniform_int_distribution<int> corners(3, 8);
  int overlapping = 0;
  for (int i = 0; i < 400; ++i) {
    Pts a, b;
    for (int k = corners(rng); k > 0; --k) a.emplace_back(coord(rng), coord(rng));
    for (int k = corners(rng); k > 0; --k) b.emplace_back(coord(rng), coord(rng));
    for (bool use_union : {true, false}) {
      const float expected = PageCanvasIou(a, b, use_union);
      const float actual = geo::arbitrary_poly_iou(a, b, use_union);
      if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << i;
      } else {
        // Exact equality is intended: both sides should reach the same integer pixels and areas,
        // so even a shift of one pixel has to show.
        EXPECT_EQ(actual, expected) << i;
        if (use_union && expected > 0) ++overlapping;
      }
    }
  }
  // Guards against a run in which nearly all pairs miss each other and 0 equals 0. A pair is
  // counted once at most, in its union pass.
  EXPECT_GT(overlapping, 100);
}

}  // namespace
