/*
 * Checks a float tensor of channels, height and width: how it is sized, filled from a raw pointer
 * or an image, clamped, and exported as OpenCV images. Export clamps the tensor's own data as well
 * as the image it writes, so the tests read both sides afterwards. The death tests cover
 * construction from input the tensor refuses.
 */
#include "detection/src/base/heat_map.h"

#include <cfloat>
#include <cmath>

#include <gtest/gtest.h>

namespace {

using Thalvox::Tensor;

// Cloning a view with gaps between its rows packs it, so that total times channels floats can be
// read from one pointer. The matrix must hold 32-bit floats.
std::vector<float> Values(const cv::Mat& m) {
  cv::Mat flat = m.isContinuous() ? m : m.clone();
  return std::vector<float>(flat.ptr<float>(), flat.ptr<float>() + flat.total() * flat.channels());
}

TEST(TensorTest, ZeroConstructorAndShape) {
  Tensor t(1, 3, 4);
  EXPECT_EQ(t.size, 12);
  EXPECT_EQ(t.data, std::vector<float>(12, 0.0f));
  EXPECT_EQ(t.shape(), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(t.shape_string(), "[1, 3, 4]");
  EXPECT_EQ(Tensor(1, 96, 160).shape_string(), "[1, 96, 160]");
}

TEST(TensorTest, CopiesFromPointerAndImage) {
  const float src[] = {1, 2, 3, 4, 5, 6};
  Tensor t(src, 1, 2, 3);
  EXPECT_EQ(t.data, std::vector<float>(src, src + 6));

  // Shape reports channels first, {3, 1, 2}, but the data stay interleaved as in the image: 0, 1,
  // 2 are the three channels of the first pixel.
  cv::Mat rgb(1, 2, CV_32FC3);
  for (int i = 0; i < 6; ++i) rgb.ptr<float>()[i] = static_cast<float>(i);
  Tensor from_image(rgb);
  EXPECT_EQ(from_image.shape(), (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(from_image.data, (std::vector<float>{0, 1, 2, 3, 4, 5}));  // storage order
}

TEST(TensorDeathTest, ImageConstructorChecksTypeAndContinuity) {
  EXPECT_DEATH(Tensor(cv::Mat(2, 2, CV_8UC1, cv::Scalar(1))), "image.depth\\(\\) == CV_32F");
  // The region keeps the row step of its 4 by 4 parent, so its rows are not adjacent. Its type is
  // right, which leaves continuity as the check that fails.
  cv::Mat wide(4, 4, CV_32FC1, cv::Scalar(1));
  EXPECT_DEATH(Tensor(wide(cv::Rect(0, 0, 2, 2))), "image.isContinuous\\(\\)");
}

TEST(TensorDeathTest, NegativeDimensionsAbort) { EXPECT_DEATH(Tensor(1, -2, 3), "Assertion"); }

TEST(TensorTest, ClampAndToCVMatClampInPlace) {
  const float nan = std::nanf("");
  // The source vector is a temporary that dies at the end of this statement, so the tensor must
  // hold its own copy. NaN is tested apart because it never compares equal to itself.
  Tensor t(std::vector<float>{-0.5f, 0.25f, 1.5f, nan}.data(), 1, 1, 4);
  cv::Mat out;
  t.ToCVMat(out);
  EXPECT_EQ(out.type(), CV_32FC1);
  EXPECT_EQ(out.size(), cv::Size(4, 1));
  const std::vector<float> v = Values(out);
  EXPECT_EQ(std::vector<float>(v.begin(), v.begin() + 3), (std::vector<float>{0, 0.25f, 1}));
  EXPECT_TRUE(std::isnan(v[3]));
  EXPECT_EQ(std::vector<float>(t.data.begin(), t.data.begin() + 3),
            (std::vector<float>{0, 0.25f, 1}));
  EXPECT_TRUE(std::isnan(t.data[3]));

  Tensor c(std::vector<float>{0.1f, 0.5f, 0.9f}.data(), 1, 1, 3);
  c.Clamp(0.2f, 0.8f);
  EXPECT_EQ(c.data, (std::vector<float>{0.2f, 0.5f, 0.8f}));
}

TEST(TensorTest, ToCVMatReusesMatchingBufferAndFillsViews) {
  Tensor t(std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}.data(), 1, 2, 2);
  cv::Mat out(2, 2, CV_32FC1);
  const uchar* before = out.data;
  t.ToCVMat(out);
  EXPECT_EQ(out.data, before);
  EXPECT_EQ(Values(out), t.data);

  // A matching but non-continuous view is written row by row.
  cv::Mat big(2, 5, CV_32FC1, cv::Scalar(-1));
  // The view covers columns 1 and 2 of 5, so column 3 is the first value to be overwritten if a
  // row were written too long.
  cv::Mat view = big(cv::Rect(1, 0, 2, 2));
  t.ToCVMat(view);
  EXPECT_EQ(Values(view), t.data);
  EXPECT_EQ(big.at<float>(0, 3), -1.0f);

  // Three channels of 1 by 2 do not fit the 2 by 2 buffer, so out gets a new type and size.
  Tensor three(3, 1, 2);
  three.ToCVMat(out);
  EXPECT_EQ(out.type(), CV_32FC3);
  EXPECT_EQ(out.size(), cv::Size(2, 1));
}

TEST(TensorTest, ToCVMatsSplitsChannelsAndAppends) {
  Tensor t(std::vector<float>{1, 2, 3, 4}.data(), 2, 1, 2);
  // The one empty image already in the list stays at index 0, and the two channels land at 1 and
  // 2.
  std::vector<cv::Mat> out(1);
  t.ToCVMats(out);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(Values(out[1]), (std::vector<float>{1, 2}));
  EXPECT_EQ(Values(out[2]), (std::vector<float>{3, 4}));
}

TEST(TensorTest, MaxAndMin) {
  Tensor t(std::vector<float>{3, -1, 7, 2}.data(), 1, 2, 2);
  EXPECT_EQ(t.Max(), 7.0f);
  EXPECT_EQ(t.Min(), -1.0f);
  // With no elements each search returns its starting value, so Max comes out below Min.
  Tensor empty(1, 0, 0);
  EXPECT_EQ(empty.Max(), -FLT_MAX);
  EXPECT_EQ(empty.Min(), FLT_MAX);
}

}  // namespace
