/*
 * Runs BasePreprocessor on small synthetic pages and checks the geometry, the pixels and the
 * failure paths of its output. A test fills a shared SEGParam, passes it to LoadConfig and then
 * calls Preprocess, whose target is an image, one tensor or a list of strip tensors. The
 * configuration object is also an output: Preprocess writes the factor, the rotation flag, the
 * strip height and a changed strategy into it, so tests keep their pointer and read it afterwards.
 * Bad strip settings end the process, which is why they run as death tests.
 */
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include "detection/src/base/param.h"
#include "detection/src/prep/base_preproc.h"

namespace {

using Thalvox::BasePreprocessor;
using Thalvox::SEGParam;

// The caller keeps the returned pointer, because results such as scale_used come back through the
// same object. The defaults cap enlargement at 1.5 and pad to multiples of 128.
std::shared_ptr<SEGParam> Param(const std::string& strategy, int insize = 1280,
                                float max_scale = 1.5f, int stride = 128) {
  auto p = std::make_shared<SEGParam>("tcbp", "mnn");
  p->resize_strategy = strategy;
  p->insize = insize;
  p->max_scale = max_scale;
  p->stride = stride;
  return p;
}

// OpenCV uses as many of the four values as the type has channels, so a one-channel page is filled
// with 10 and a three-channel one with 10, 20, 30.
cv::Mat Page(int rows, int cols, int type = CV_8UC3) {
  return cv::Mat(rows, cols, type, cv::Scalar(10, 20, 30, 40));
}

TEST(PreprocessTest, ResizeFactorByStrategy) {
  struct Case {
    const char* name;
    std::shared_ptr<SEGParam> param;
    int rows, cols;
    float factor;
    cv::Size padded;  // (cols, rows) after resizing, turning and padding
  };
  // Kept outside the table because its strategy string is checked after the loop, once Preprocess
  // has rewritten it.
  auto forced = Param("resize_by_long");
  forced->force_area = true;
  // Sizes follow from factor, then padding. For a 600 x 400 page 1280 / 600 is about 2.13 and is
  // capped at 1.5, giving 900 x 600, padded to 1024 x 640. For a 900 x 1600 page the factor 1280 /
  // 900 makes the long side about 2276, padded to 2304 = 18 * 128, and the turn puts it upright.
  // The 500 x 400 case reaches 640 / 400 = 1.6, above max_scale, because the short side ends on a
  // multiple of the stride.
  const Case cases[] = {
      {"long side", Param("resize_by_long"), 1000, 800, 1.28f, {1024, 1280}},
      {"long side bounded by max_scale", Param("resize_by_long"), 600, 400, 1.5f, {640, 1024}},
      {"height", Param("resize_by_height", 640), 800, 300, 0.8f, {256, 640}},
      {"height with stride 0 keeps max_scale",
       Param("resize_by_height", 640, 1.5f, 0),
       800,
       300,
       1.5f,
       {450, 1200}},
      {"width", Param("resize_by_width", 640), 300, 1600, 0.4f, {640, 128}},
      {"short side past insize",
       Param("resize_by_short"),
       900,
       1600,
       static_cast<float>(1280.0 / 900),
       {1280, 2304}},
      {"short side rounded up to the stride",
       Param("resize_by_short"),
       500,
       400,
       static_cast<float>(640.0 / 400),
       {640, 896}},
      {"area",
       Param("resize_by_area"),
       2000,
       1000,
       std::sqrt(static_cast<float>(1280.0 * 1280.0) / 2000000.0f),
       {1024, 1920}},
      {"input size 0 still leaves a pixel to pad",
       Param("resize_by_long", 0),
       100,
       80,
       0.0f,
       {128, 128}},
      {"force_area overrides the strategy",
       forced,
       2000,
       1000,
       std::sqrt(static_cast<float>(1280.0 * 1280.0) / 2000000.0f),
       {1024, 1920}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BasePreprocessor pre;
    pre.LoadConfig(c.param);
    cv::Mat dst;
    pre.Preprocess(Page(c.rows, c.cols), dst);
    EXPECT_FLOAT_EQ(c.param->scale_used, c.factor);
    EXPECT_EQ(dst.size(), c.padded);
  }
  EXPECT_EQ(forced->resize_strategy, "resize_by_area");
}

TEST(PreprocessTest, ShortSideStrategyTurnsWidePagesAndSetsTheStripHeight) {
  auto p = Param("resize_by_short");
  BasePreprocessor pre;
  pre.LoadConfig(p);
  cv::Mat page = Page(900, 1600);
  // The mark grows to about 14 pixels at factor 1280 / 900, so the pixels probed below lie inside
  // it or well away from it and not on its blurred edge.
  page(cv::Rect(0, 0, 10, 10)).setTo(cv::Scalar(200, 200, 200));  // top left
  cv::Mat dst;
  pre.Preprocess(page, dst);
  EXPECT_TRUE(p->rotate);
  // Param leaves split_size alone; this strategy sets it to the insize.
  EXPECT_EQ(p->split_size, 1280);
  // Turned clockwise: the top-left corner is now at the top right.
  EXPECT_EQ(dst.at<cv::Vec3b>(2, 1277), cv::Vec3b(200, 200, 200));
  EXPECT_EQ(dst.at<cv::Vec3b>(2, 2), cv::Vec3b(10, 20, 30));

  // The same preprocessor takes a second configuration, so a rotation from the first page must not
  // carry over.
  auto tall = Param("resize_by_short");
  pre.LoadConfig(tall);
  pre.Preprocess(Page(1600, 900), dst);
  EXPECT_FALSE(tall->rotate);
}

TEST(PreprocessTest, PadsBottomAndRightWithTheBorderValue) {
  struct Case {
    int type;
    cv::Scalar border;
  };
  // Scalar entries that are not given are zero. Only the first channel of a four-channel border is
  // therefore 128, while three-channel borders are 128 throughout.
  const Case cases[] = {{CV_8UC3, {128, 128, 128}}, {CV_8UC1, {128}}, {CV_8UC4, {128, 0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // The long side would allow 1280 / 16 = 80, but max_scale holds the factor at 1. With stride 8
    // the 11 rows grow to 16, which adds five border rows, and the 16 columns already fit.
    auto p = Param("resize_by_long", 1280, 1.0f, 8);  // factor 1: a plain copy
    BasePreprocessor pre;
    pre.LoadConfig(p);
    const cv::Mat page = Page(11, 16, c.type);
    cv::Mat dst;
    pre.Preprocess(page, dst);
    // Fatal on mismatch, since the rectangles cut out below must lie inside dst.
    ASSERT_EQ(dst.size(), cv::Size(16, 16));
    EXPECT_EQ(cv::norm(dst(cv::Rect(0, 0, 16, 11)), page, cv::NORM_INF), 0.0);
    const cv::Mat expected(5, 16, c.type, c.border);
    EXPECT_EQ(cv::norm(dst(cv::Rect(0, 11, 16, 5)), expected, cv::NORM_INF), 0.0);
    // Even at factor 1 the result has its own pixels, so writing to it cannot alter the input
    // page.
    EXPECT_FALSE(page.data == dst.data);
  }
}

TEST(PreprocessTest, UnsupportedStrategyThrows) {
  auto p = Param("resize_by_magic");
  BasePreprocessor pre;
  pre.LoadConfig(p);
  cv::Mat dst;
  // Capture starts before the call because the message is both printed and thrown; the catch block
  // makes sure the capture is ended below.
  testing::internal::CaptureStdout();
  try {
    pre.Preprocess(Page(10, 10), dst);
    ADD_FAILURE() << "no exception";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Unsupported resize strategy!");
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Unsupported resize strategy!\n");
}

TEST(PreprocessTest, TensorIsChannelFirstAndNormalised) {
  auto p = Param("resize_by_long", 1280, 1.0f, 4);
  p->stddev = 2.0f;
  BasePreprocessor pre;
  pre.LoadConfig(p);
  cv::Mat page = Page(4, 8);
  page.at<cv::Vec3b>(1, 2) = {0, 128, 255};
  // The shape given here is a placeholder that Preprocess replaces with batch, channels, rows and
  // columns.
  backend::Tensor t(backend::kFloat32, {1}, "cpu");
  pre.Preprocess(page, t);
  ASSERT_EQ(t.GetTensorShape(), (std::vector<int>{1, 3, 4, 8}));
  EXPECT_EQ(t.GetDataType(), backend::kFloat32);
  const float* v = t.GetDataPtr<float>();
  // Channel-first index for 4 rows of 8 columns: at(2, 1, 2) reads v[(2 * 4 + 1) * 8 + 2] = v[74].
  // v is captured by reference, so the lambda follows it when it is set again after the second
  // Preprocess.
  auto at = [&](int c, int y, int x) { return v[(c * 4 + y) * 8 + x]; };
  EXPECT_FLOAT_EQ(at(0, 0, 0), -59.0f);  // (10 - 128) / 2
  EXPECT_FLOAT_EQ(at(2, 0, 0), -49.0f);
  EXPECT_FLOAT_EQ(at(0, 1, 2), -64.0f);
  EXPECT_FLOAT_EQ(at(1, 1, 2), 0.0f);
  EXPECT_FLOAT_EQ(at(2, 1, 2), 63.5f);

  // The ctpn conversion takes the configured means.
  p->method_name = "ctpn";
  // Changed without another LoadConfig, so Preprocess has to read the shared object on each call.
  // With stddev still 2 the page values 10, 20, 30 become (10 - 10) / 2 = 0, (20 - 0) / 2 = 10 and
  // (30 - 20) / 2 = 5.
  p->mean = {{10.0f, 0.0f, 20.0f}};
  pre.Preprocess(page, t);
  v = t.GetDataPtr<float>();
  EXPECT_FLOAT_EQ(at(0, 0, 0), 0.0f);
  EXPECT_FLOAT_EQ(at(1, 0, 0), 10.0f);
  EXPECT_FLOAT_EQ(at(2, 0, 0), 5.0f);
}

TEST(PreprocessTest, StripsOverlapByTheConfiguredRows) {
  struct Case {
    int rows;
    std::vector<int> starts;
    std::vector<int> heights;
  };
  // Strips start 384 - 64 = 320 rows apart, and the last one is cut to what remains. For 700 rows
  // the second strip holds 700 - 320 = 380 and no third is needed; for 1100 rows the third ends at
  // 1024, so a fourth holds the last 140.
  const Case cases[] = {
      {384, {0}, {384}},
      {700, {0, 320}, {384, 380}},
      {1100, {0, 320, 640, 960}, {384, 384, 384, 140}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    // max_scale 1 keeps page rows and strip rows equal, and the page sizes are multiples of stride
    // 4, so no padding changes the heights.
    auto p = Param("resize_by_long", 100000, 1.0f, 4);
    p->split_size = 384;
    p->split_overlap = 64;
    BasePreprocessor pre;
    pre.LoadConfig(p);
    // Row r holds r mod 200 in its first channel.
    cv::Mat page = Page(c.rows, 8);
    for (int r = 0; r < c.rows; ++r) page.row(r).setTo(cv::Scalar(r % 200, 0, 0));
    std::vector<backend::Tensor> strips;
    pre.Preprocess(page, strips);
    ASSERT_EQ(strips.size(), c.starts.size());
    for (size_t i = 0; i < strips.size(); ++i) {
      EXPECT_EQ(strips[i].GetTensorShape(), (std::vector<int>{1, 3, c.heights[i], 8}));
      // The first float is channel 0 of the strip's top row. A strip starting at row 320 holds 320
      // mod 200 = 120 there, which becomes -8 after subtracting 128.
      EXPECT_FLOAT_EQ(strips[i].GetDataPtr<float>()[0],
                      static_cast<float>(c.starts[i] % 200) - 128.0f);
    }
  }
}

using PreprocessDeathTest = ::testing::Test;

// EXPECT_EXIT runs each call in a child process, so the exit does not end the test program. The
// rejected layouts are 400 mod 128 = 16, an overlap as large as the strip, which would leave a
// step of 0, a negative overlap, and a stride of 0, which cannot be a divisor.
TEST_F(PreprocessDeathTest, StripLayoutMustFitTheStride) {
  auto run = [](int split_size, int overlap, int stride) {
    auto p = Param("resize_by_long", 1280, 1.0f, stride);
    p->split_size = split_size;
    p->split_overlap = overlap;
    BasePreprocessor pre;
    pre.LoadConfig(p);
    std::vector<backend::Tensor> strips;
    pre.Preprocess(Page(16, 16), strips);
  };
  EXPECT_EXIT(run(400, 64, 128), testing::ExitedWithCode(255),
              "src/prep/base_preproc, 174(.|\n)*split_size mod stride should be zero!");
  EXPECT_EXIT(run(384, 384, 128), testing::ExitedWithCode(255), "split_overlap");
  EXPECT_EXIT(run(384, -1, 128), testing::ExitedWithCode(255), "split_overlap");
  EXPECT_EXIT(run(384, 64, 0), testing::ExitedWithCode(255), "stride");
}

}  // namespace
