/*
 * Turns raw detections into final boxes in page coordinates and checks each stage with small
 * hand-made shapes. Heat maps need a SEGParam and candidate boxes an RPNParam; a third form sorts
 * boxes into the pieces of a joined image. Overlapping boxes are suppressed, and coordinates are
 * divided by the resize factor to return to the page. Test and postprocessor share one parameter
 * object, so a test can change it between runs and read what a run wrote to it.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include "detection/src/base/heat_map.h"
#include "detection/src/base/param.h"
#include "detection/src/base/polygon.h"
#include "detection/src/post/base_postproc.h"

namespace {

using Thalvox::BasePostprocessor;
using Thalvox::Polygon;
using Thalvox::Tensor;
using Pts = std::vector<cv::Point2f>;

// Corners run clockwise from the top left, with y pointing down. The validity filter depends on
// this order.
Pts Rect(float x0, float y0, float x1, float y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}
// Keeps the first corner and turns the direction round, which gives the same area with the
// opposite orientation.
Pts Reversed(Pts p) { return {p[0], p[3], p[2], p[1]}; }

std::vector<float> Scores(const std::vector<Polygon>& boxes) {
  std::vector<float> out;
  for (const Polygon& p : boxes) out.push_back(p.score);
  return out;
}

// The parameters must be loaded before a run. The caller keeps its own pointer to the same set.
BasePostprocessor With(std::shared_ptr<Thalvox::BaseParam> p) {
  BasePostprocessor post;
  post.LoadConfig(p);
  return post;
}

TEST(PostprocessTest, ValidityFilterMeasuresQuads) {
  struct Case {
    const char* name;
    int insize;
    Pts box;
    bool kept;
  };
  // The first two rows fix the limit on the side ratio: 1600 / 8 = 200 is kept and 1608 / 8 = 201
  // is dropped. At an insize of 200 even a 1 by 1 box passes, but a box with the wrong orientation
  // is still dropped.
  const Case cases[] = {
      {"(8, 1600): ratio 200", 1280, Rect(0, 0, 8, 1600), true},
      {"(8, 1608): ratio 201", 1280, Rect(0, 0, 8, 1608), false},
      {"(4, 1000): too narrow", 1280, Rect(0, 0, 4, 1000), false},
      {"area 24 below 25", 1280, Rect(0, 0, 6, 4), false},
      {"6 by 6", 1280, Rect(0, 0, 6, 6), true},
      {"counter-clockwise cannot be measured", 1280, Reversed(Rect(0, 0, 50, 50)), false},
      {"insize 200: a 1 by 1 box", 200, Rect(0, 0, 1, 1), true},
      {"insize 200: still not counter-clockwise", 200, Reversed(Rect(0, 0, 50, 50)), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto param = std::make_shared<Thalvox::SEGParam>("tcbp", "mnn");
    param->insize = c.insize;
    std::vector<Polygon> boxes{Polygon(c.box, 0.9f, 0)};
    // The same list serves as input and output, so the filter must cope with writing to what it
    // reads.
    With(param).RemoveInvalid(boxes, boxes);
    EXPECT_EQ(boxes.size(), c.kept ? 1u : 0u);
  }
}

TEST(PostprocessTest, ValidityFilterSkipsListsLedByLargerPolygons) {
  auto param = std::make_shared<Thalvox::SEGParam>("tcbp", "mnn");
  const Pts hexagon{{10, 0}, {30, 0}, {40, 20}, {30, 40}, {10, 40}, {0, 20}};
  // The first polygon decides for the whole list. It has six corners, so nothing is measured and
  // the 1 by 1 box behind it stays, though it would be dropped on its own at the default size.
  std::vector<Polygon> boxes{Polygon(hexagon, 0.9f, 0), Polygon(Rect(0, 0, 1, 1), 0.9f, 0)};
  With(param).RemoveInvalid(boxes, boxes);
  EXPECT_EQ(boxes.size(), 2u);
  std::vector<Polygon> none;
  With(param).RemoveInvalid(none, none);
  EXPECT_TRUE(none.empty());
}

TEST(PostprocessTest, HeatMapsBecomePageBoxes) {
  // Block x 10..30, y 7..15: the box grows by floor(sqrt(8)) = 2 on each
  // side, then maps back by the network stride and the resize factor.
  cv::Mat heat = cv::Mat::zeros(40, 50, CV_32FC1);
  heat(cv::Rect(10, 7, 21, 9)).setTo(0.9f);
  const std::vector<Tensor> maps{Tensor(heat)};
  struct Case {
    const char* name;
    bool with_stride;
    float stride;
    Pts expected;
  };
  // The grown block is x 8..32 and y 5..17. With stride 4 and a resize factor of 0.5 each
  // coordinate is multiplied by 4 / 0.5 = 8, which gives 64, 40, 256 and 136. With the default
  // stride of 2 the factor is 4.
  const Case cases[] = {
      {"stride 4 from the detector", true, 4.0f, Rect(64, 40, 256, 136)},
      {"default stride 2", false, 0.0f, Rect(32, 20, 128, 68)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto param = std::make_shared<Thalvox::SEGParam>("tcbp", "mnn");
    param->expand_ratio = -1.0f;
    param->scale_used = 0.5f;
    float stride = c.stride;
    // The entry is a pointer to the local variable, which must stay alive until Postprocess has
    // run. The value read is then stored in network_stride.
    if (c.with_stride) param->extras["network_stride"] = &stride;
    std::vector<Polygon> out;
    With(param).Postprocess(maps, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].points, c.expected);
    EXPECT_FLOAT_EQ(out[0].score, 0.9f);
    EXPECT_FLOAT_EQ(param->network_stride, c.with_stride ? 4.0f : 2.0f);
  }
  // The caller's maps are not clamped.
  EXPECT_FLOAT_EQ(maps[0].Max(), 0.9f);
}

TEST(PostprocessTest, HeatMapFormSuppressesOverlappingBoxes) {
  // Two classes marking the same region: class-agnostic keeps the better.
  cv::Mat a = cv::Mat::zeros(40, 50, CV_32FC1), b = a.clone();
  a(cv::Rect(10, 7, 21, 9)).setTo(0.8f);
  b(cv::Rect(10, 7, 21, 9)).setTo(0.95f);
  auto param = std::make_shared<Thalvox::SEGParam>("tcbp", "mnn");
  param->scale_used = 1.0f;
  std::vector<Polygon> out;
  // The label of a box is the index of its map. The default mode compares boxes of one label only,
  // so both survive.
  With(param).Postprocess({Tensor(a), Tensor(b)}, out);
  EXPECT_EQ(out.size(), 2u);
  param->nms_mode = "class_agnostic";
  out.clear();
  With(param).Postprocess({Tensor(a), Tensor(b)}, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].label_id, 1);

  out.clear();
  // An empty list of maps is accepted and gives no boxes.
  With(param).Postprocess(std::vector<Tensor>{}, out);
  EXPECT_TRUE(out.empty());
}

TEST(PostprocessTest, RegressionFormSplitsByCandidateAfterSuppression) {
  auto param = std::make_shared<Thalvox::RPNParam>("rpn_east", "mnn");
  param->scale_used = 0.5f;
  param->topk = 5;
  Polygon best(Rect(10, 10, 60, 30), 0.9f, 2);
  // With topk above 1 each candidate becomes a box of its own, with that candidate's label and
  // score and the shared outline. The copy is suppressed before the split, so its candidates never
  // appear.
  best.candidates = {{2, 0.9f}, {0, 0.4f}, {1, 0.1f}};
  best.features = {{1.0f, 2.0f}};
  Polygon copy(Rect(10, 10, 60, 30), 0.8f, 2);
  copy.candidates = {{2, 0.8f}, {1, 0.3f}, {0, 0.2f}};
  Polygon bare(Rect(200, 10, 260, 30), 0.7f, 0);  // no candidates: nothing
  std::vector<Polygon> boxes{copy, best, bare};
  // Input and output are the same list again. Dividing by the factor of 0.5 doubles the
  // coordinates, so 10, 10, 60, 30 become 20, 20, 120, 60.
  With(param).Postprocess(boxes, boxes);
  ASSERT_EQ(boxes.size(), 3u);
  const int labels[] = {2, 0, 1};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(boxes[i].label_id, labels[i]);
    EXPECT_EQ(boxes[i].points, Rect(20, 20, 120, 60));
    EXPECT_TRUE(boxes[i].candidates.empty());
    EXPECT_TRUE(boxes[i].features.empty());
  }
  EXPECT_EQ(Scores(boxes), (std::vector<float>{0.9f, 0.4f, 0.1f}));

  // One class per cell: no split. The area-aware stage leaves the larger
  // box first.
  param->topk = 1;
  std::vector<Polygon> out;
  With(param).Postprocess(std::vector<Polygon>{copy, best, bare}, out);
  // The box without candidates now counts. Its area of 60 by 20 beats 50 by 20, so it comes first
  // despite its lower score.
  EXPECT_EQ(Scores(out), (std::vector<float>{0.7f, 0.9f}));
}

TEST(PostprocessTest, GroupedFormSortsBoxesIntoPieces) {
  auto param = std::make_shared<Thalvox::RPNParam>("rpn_east", "mnn");
  // Each bound is the last x of a piece, so the second piece runs from 101 to 200. Every piece has
  // its own resize factor.
  std::vector<int> bounds{100, 200};
  std::vector<float> factors{1.0f, 0.5f};
  const std::vector<Polygon> in{Polygon(Rect(120, 10, 180, 40), 0.9f, 0),
                                Polygon(Rect(10, 10, 90, 40), 0.8f, 0),
                                Polygon(Rect(12, 12, 90, 40), 0.7f, 0),
                                Polygon(Rect(150, 10, 260, 40), 0.6f, 0)};  // past the last piece
  // One group too many is passed in to show that the list is resized to the number of pieces.
  std::vector<std::vector<Polygon>> groups{{}, {}, {}};
  With(param).Postprocess(in, groups, bounds, factors);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(Scores(groups[0]), std::vector<float>{0.8f});
  ASSERT_EQ(groups[1].size(), 1u);
  // The box is shifted by the start of its piece and then divided by the factor: (120 - 101) / 0.5
  // = 38 and (180 - 101) / 0.5 = 158.
  EXPECT_EQ(groups[1][0].points, Rect(38, 20, 158, 80));

  param->group_nms = false;
  With(param).Postprocess(in, groups, bounds, factors);
  // Without suppression in the groups both overlapping boxes stay. A count of 2 also shows that
  // the earlier result was replaced and not added to.
  EXPECT_EQ(groups[0].size(), 2u);
}

using PostprocessDeathTest = ::testing::Test;

TEST_F(PostprocessDeathTest, FormsNeedTheirParameterClass) {
  std::vector<Polygon> out;
  auto rpn = std::make_shared<Thalvox::RPNParam>("rpn_east", "mnn");
  // Empty input is enough to trigger the check, so the class of the set is tested before the list
  // is looked at.
  EXPECT_DEATH(With(rpn).Postprocess(std::vector<Tensor>{}, out), "Assertion");
  auto seg = std::make_shared<Thalvox::SEGParam>("tcbp", "mnn");
  EXPECT_DEATH(With(seg).Postprocess(std::vector<Polygon>{}, out), "Assertion");
}

}  // namespace
