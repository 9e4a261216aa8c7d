/*
 * Checks how ExpandRunner grows four-cornered polygons outward by a margin on every side. Run
 * takes a whole list and picks the margin from each polygon's flag and the ratio given to the
 * constructor, while ExpandBox is called directly with points, edges, shortest side and ratio.
 * ExpectNear compares corner by corner, so the tests fix the order of the output corners as well
 * as the shape.
 */
#include "detection/src/post/expand_runner.h"

#include <gtest/gtest.h>

namespace {

using Thalvox::ExpandRunner;
using Thalvox::Polygon;
using Pts = std::vector<cv::Point2f>;

void ExpectNear(const Pts& actual, const Pts& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(actual[i].x, expected[i].x, 1e-4) << "point " << i;
    EXPECT_NEAR(actual[i].y, expected[i].y, 1e-4) << "point " << i;
  }
}

Polygon Box(const Pts& pts, int flag) {
  Polygon p(pts, 0.9f, 4);
  p.flag = flag;
  return p;
}

// Flag 2 with a positive ratio takes ratio times the shortest side, 0.5 x 20 = 10. The other rows
// take the whole part of that side's square root: sqrt(20) is about 4.47, so 4.
TEST(ExpandRunnerTest, MarginByRatioOrSquareRoot) {
  const Pts rect{{0, 0}, {100, 0}, {100, 20}, {0, 20}};  // shortest side 20
  const Pts by4{{-4, -4}, {104, -4}, {104, 24}, {-4, 24}};
  const Pts by10{{-10, -10}, {110, -10}, {110, 30}, {-10, 30}};
  struct Case {
    const char* name;
    int flag;
    float ratio;
    Pts expected;
  };
  const Case cases[] = {
      {"flag 0 ignores the ratio", 0, 0.5f, by4},
      {"flag 2 uses the ratio", 2, 0.5f, by10},
      {"flag 2, negative ratio", 2, -1.0f, by4},
      {"flag 2, zero ratio", 2, 0.0f, by4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Polygon> boxes{Box(rect, c.flag)};
    // Input and output are the same vector here, so Run must not clear its output before it has
    // read the input.
    ExpandRunner("mts3", c.ratio).Run(boxes, boxes);
    ASSERT_EQ(boxes.size(), 1u);
    ExpectNear(boxes[0].points, c.expected);
  }
}

// The sides sit around a step of the floor: 4 gives a margin of 2, but 3.99 has a root just under
// 2 and gives 1. Below 1 the margin is 0 and the box keeps its size.
TEST(ExpandRunnerTest, SquareRootMarginIsFloored) {
  struct Case {
    Pts box;
    Pts expected;
  };
  const Case cases[] = {
      {{{10, 10}, {13, 10}, {13, 12}, {10, 12}}, {{9, 9}, {14, 9}, {14, 13}, {9, 13}}},  // s 2
      {{{0, 0}, {10, 0}, {10, 4}, {0, 4}}, {{-2, -2}, {12, -2}, {12, 6}, {-2, 6}}},      // s 4
      {{{0, 0}, {10, 0}, {10, 3.99f}, {0, 3.99f}}, {{-1, -1}, {11, -1}, {11, 4.99f}, {-1, 4.99f}}},
      {{{0, 0}, {10, 0}, {10, 0.5f}, {0, 0.5f}},
       {{0, 0}, {10, 0}, {10, 0.5f}, {0, 0.5f}}},  // s < 1
  };
  for (const Case& c : cases) {
    std::vector<cv::Point2f> out;
    Polygon p(c.box, 1, 0);
    ExpandRunner::ExpandBox(p.points, p.edges(), p.short_edge(), 0.0f, out);
    ExpectNear(out, c.expected);
  }
}

TEST(ExpandRunnerTest, TurningDirectionDoesNotMatter) {
  const Pts cw{{10, 10}, {13, 10}, {13, 12}, {10, 12}};
  const Pts ccw{{10, 10}, {10, 12}, {13, 12}, {13, 10}};
  std::vector<Polygon> boxes{Box(ccw, 0)};
  ExpandRunner("tbe", 0.0f).Run(boxes, boxes);
  ExpectNear(boxes[0].points, {{9, 9}, {9, 13}, {14, 13}, {14, 9}});
}

TEST(ExpandRunnerTest, RunKeepsOrderScoreLabelAndFlag) {
  Polygon a = Box({{0, 0}, {100, 0}, {100, 20}, {0, 20}}, 2);
  a.score = 0.3f;
  a.label_id = 7;
  a.texts = {"dropped"};
  Polygon b = Box({{10, 10}, {13, 10}, {13, 12}, {10, 12}}, 0);
  std::vector<Polygon> in{a, b};
  // Five old entries make the size check below prove that Run replaces the list rather than
  // appending to it.
  std::vector<Polygon> out(5);
  ExpandRunner("mts3", 0.5f).Run(in, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(in.size(), 2u);
  EXPECT_FLOAT_EQ(out[0].score, 0.3f);
  EXPECT_EQ(out[0].label_id, 7);
  EXPECT_EQ(out[0].flag, 2);
  EXPECT_TRUE(out[0].texts.empty());
  EXPECT_EQ(out[1].flag, 0);
  ExpectNear(out[0].points, {{-10, -10}, {110, -10}, {110, 30}, {-10, 30}});
  ExpectNear(out[1].points, {{9, 9}, {14, 9}, {14, 13}, {9, 13}});

  std::vector<Polygon> none;
  ExpandRunner("mts3", 0.5f).Run(none, out);
  EXPECT_TRUE(out.empty());
}

// The triangle lacks a fourth corner and the pinched quad has an edge of zero length. Both must be
// handed back point for point, hence the exact comparison.
TEST(ExpandRunnerTest, BoxesOutsideTheModelComeOutUnchanged) {
  const Pts tri{{0, 0}, {4, 0}, {0, 4}};
  const Pts pinched{{0, 0}, {0, 0}, {4, 4}, {0, 4}};
  for (const Pts& pts : {tri, pinched}) {
    Polygon p(pts, 1, 0);
    std::vector<cv::Point2f> out;
    ExpandRunner::ExpandBox(p.points, p.edges(), p.short_edge(), 0.0f, out);
    EXPECT_EQ(out, pts);
  }
}

}  // namespace
