/*
 * Checks reshaping, padding, resizing, cropping and filling on small host tensors whose elements
 * mostly count upward, so a misplaced element shows by its value. The tensor operations work on
 * the object they are called on, and the tests then read its shape and elements back through the
 * helpers. Where a copy is made first, it shows whether the operation wrote into the shared buffer
 * or built a new one. The death tests run a failing call in a child process and match both its way
 * of ending and its standard error: reported errors exit with status 1, assertions raise SIGABRT.
 */
#include <csignal>
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backend/src/backend/mnn/mnn_tensor.h"
#include "backend/src/backend/mnn/mnn_tensor_ops.h"
#include "tests/backend/tensor_helpers.h"

namespace {

using backend::Tensor;

using tensor_helpers::elements;
using tensor_helpers::iota;

Tensor floats(std::vector<int> shape, std::vector<float> values) {
  return Tensor(values.data(), backend::kFloat32, shape, "cpu");
}

TEST(TensorKernels, ReshapeKeepsTheElements) {
  Tensor t = iota({2, 3});
  const Zinfer::Tensor* raw = t.GetRawTensor();
  t.Reshape({3, 2});
  EXPECT_EQ((std::vector<int>{3, 2}), t.GetTensorShape());
  // The raw tensor object is the same as before: reshaping changes the shape and does not build a
  // new buffer.
  EXPECT_EQ(raw, t.GetRawTensor());
  EXPECT_EQ((std::vector<float>{0, 1, 2, 3, 4, 5}), elements<float>(t));
  Tensor one = iota({1});
  // The product of an empty shape is 1, so one element may become a rank-0 tensor.
  one.Reshape({});
  EXPECT_TRUE(one.GetTensorShape().empty());
  // A zero dimension anywhere makes the product 0.
  Tensor empty = iota({0, 3});
  empty.Reshape({5, 0});
  EXPECT_EQ((std::vector<int>{5, 0}), empty.GetTensorShape());
}

TEST(TensorKernels, PadFramesRowsPlanesAndVolumes) {
  // One pair: every row framed.
  Tensor a = iota({1, 2, 2}, 1.0f);
  // The tuple lists pairs of (before, after) beginning with the last dimension, so {1, 1} widens
  // rows from 2 to 1 + 2 + 1 = 4.
  a.Pad({1, 1}, 9.0f);
  EXPECT_EQ((std::vector<int>{1, 2, 4}), a.GetTensorShape());
  EXPECT_EQ(8, a.GetElementCount());
  EXPECT_EQ((std::vector<float>{9, 1, 2, 9, 9, 3, 4, 9}), elements<float>(a));

  // Two pairs: a row of fill on top.
  Tensor b = iota({2, 2}, 1.0f);
  // The second pair belongs to the dimension before the last: {0, 0} leaves the columns alone, {1,
  // 0} adds one row above.
  b.Pad({0, 0, 1, 0}, -1.0f);
  EXPECT_EQ((std::vector<int>{3, 2}), b.GetTensorShape());
  EXPECT_EQ((std::vector<float>{-1, -1, 1, 2, 3, 4}), elements<float>(b));

  // Two pairs over several planes: [2, 1, 2] -> [2, 3, 3].
  Tensor c = iota({2, 1, 2}, 1.0f);
  // Left 1, right 0, top 1, bottom 1: each 1 x 2 plane becomes 3 x 3 with its old row in the
  // middle, so plane 0 reads 0 0 0, 0 1 2, 0 0 0.
  c.Pad({1, 0, 1, 1}, 0.0f);
  EXPECT_EQ((std::vector<int>{2, 3, 3}), c.GetTensorShape());
  EXPECT_EQ((std::vector<float>{0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 3, 4, 0, 0, 0}),
            elements<float>(c));

  // Three pairs: [2, 1, 1, 1] -> [2, 2, 2, 1], each volume gets one plane
  // before and one row after.
  Tensor d = iota({2, 1, 1, 1}, 1.0f);
  d.Pad({0, 0, 0, 1, 1, 0}, 0.0f);
  EXPECT_EQ((std::vector<int>{2, 2, 2, 1}), d.GetTensorShape());
  EXPECT_EQ((std::vector<float>{0, 0, 1, 0, 0, 0, 2, 0}), elements<float>(d));
}

TEST(TensorKernels, PadFillValueTakesTheElementType) {
  // The fill value is cut toward zero and then takes the width of the element type: 300 - 256 = 44
  // as uint8 and 200 - 256 = -56 as int8. A negative value for uint8 becomes 0 instead of wrapping
  // to 255.
  const struct {
    backend::BackendTensorDataType type;
    float value;
    long long expected;
  } cases[] = {
      {backend::kInt32, -2.9f, -2},  {backend::kInt64, 7.9f, 7},  {backend::kUint8, 300.0f, 44},
      {backend::kInt8, 200.0f, -56}, {backend::kUint8, -1.0f, 0},
  };
  for (const auto& c : cases) {
    Tensor t(c.type, {1, 1}, "cpu");
    // The fill lands at index 0. The tensor's own element moves to index 1, was never set here,
    // and is not compared.
    t.Pad({1, 0}, c.value);
    ASSERT_EQ(2, t.GetElementCount());
    // Widening to 64 bits lets one reader serve the three narrower types as well.
    Tensor wide(t);
    wide.to_long();
    EXPECT_EQ(c.expected, elements<long long>(wide)[0]) << c.type << " " << c.value;
  }
  // An empty tuple keeps the shape and fills every element.
  Tensor e = iota({2, 2});
  // The copy shares its elements with e, so it would show the fill if padding wrote into the old
  // buffer.
  Tensor keep(e);
  e.Pad({}, 5.0f);
  EXPECT_EQ((std::vector<float>(4, 5.0f)), elements<float>(e));
  EXPECT_EQ((std::vector<float>{0, 1, 2, 3}), elements<float>(keep));
}

TEST(TensorKernels, ResizeBilinear) {
  // Going from 2 to 4, half-pixel sampling gives (i + 0.5) * 2 / 4 - 0.5 = -0.25, 0.25, 0.75,
  // 1.25, limited to 0 and 1 at the ends. With aligned corners the step is (2 - 1) / (4 - 1) =
  // 1/3.
  const std::vector<float> steps_half = {0, 0.25f, 0.75f, 1};  // y = -0.25 raised to 0
  const std::vector<float> steps_corner = {0, 1 / 3.f, 2 / 3.f, 1};
  for (bool align : {false, true}) {
    // The source value at (y, x) is 2y + x, which bilinear weights reproduce exactly up to
    // rounding; hence the expected 2 * s[i] + s[j].
    Tensor t = floats({1, 1, 2, 2}, {0, 1, 2, 3});
    t.Resize(4, 4, align);
    EXPECT_EQ((std::vector<int>{1, 1, 4, 4}), t.GetTensorShape());
    ASSERT_EQ(16, t.GetElementCount());
    const std::vector<float>& s = align ? steps_corner : steps_half;
    const std::vector<float> e = elements<float>(t);
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) EXPECT_NEAR(2 * s[i] + s[j], e[i * 4 + j], 1e-6) << i << j;
  }
  // Height 1: the scale is 0 and row 0 is sampled; planes are resized alike.
  Tensor h1 = iota({1, 2, 3, 2});
  // Half-pixel sampling of 3 rows into 1 would land on row 1 and give 2, 3; a target height of 1
  // takes row 0 instead.
  h1.Resize(1, 2, false);
  EXPECT_EQ((std::vector<float>{0, 1, 6, 7}), elements<float>(h1));
  // Unchanged size: the elements as they were, in a new buffer.
  Tensor same = iota({2, 1, 2, 3});
  Tensor keep(same);
  same.Resize(2, 3, true);
  EXPECT_NE(keep.GetRawTensor(), same.GetRawTensor());
  EXPECT_EQ(elements<float>(keep), elements<float>(same));
}

TEST(TensorKernels, CropCutsAWindowOfEveryPlane) {
  Tensor t = iota({1, 2, 3, 4});
  // Arguments are top, left, height, width. Row 1 holds 4 to 7, so columns 2 and 3 give 6, 7; the
  // second plane is the same plus 12.
  t.Crop(1, 2, 2, 2);
  EXPECT_EQ((std::vector<int>{1, 2, 2, 2}), t.GetTensorShape());
  EXPECT_EQ((std::vector<float>{6, 7, 10, 11, 18, 19, 22, 23}), elements<float>(t));

  Tensor u(backend::kUint8, {2, 1, 2, 2}, "cpu");
  std::iota(u.GetDataPtr<unsigned char>(), u.GetDataPtr<unsigned char>() + 8, 0);
  u.Crop(0, 1, 2, 1);
  EXPECT_EQ((std::vector<unsigned char>{1, 3, 5, 7}), elements<unsigned char>(u));
}

TEST(TensorKernels, FillCoversBlocksAndTheRemainder) {
  for (int count : {0, 5, 64, 130}) {
    // One extra element stands behind the range, to catch a write past count.
    std::vector<float> f(static_cast<size_t>(count) + 1, -1.0f);
    backend::fill(f.data(), count, 2.5f, false);
    EXPECT_EQ(std::vector<float>(static_cast<size_t>(count), 2.5f),
              std::vector<float>(f.begin(), f.end() - 1));
    EXPECT_EQ(-1.0f, f.back());
    // With count 0 this vector is empty and its data pointer may be null, so fill has to accept
    // that.
    std::vector<long long> l(static_cast<size_t>(count), 0);
    backend::fill(l.data(), count, -3LL, false);
    EXPECT_EQ(std::vector<long long>(static_cast<size_t>(count), -3), l);
  }
  std::vector<int> device(3, 1);
  // With the last argument true, host memory stays untouched.
  backend::fill(device.data(), 3, 7, true);
  EXPECT_EQ(std::vector<int>(3, 1), device);
}

// The three report lines of the host tensor's fixed place.
std::string fatal(int line, const std::string& message) {
  // The result is a regular expression, so brackets are escaped here and callers escape the
  // special characters of their own message.
  return "===BACKEND=== \\[ERROR\\] backend/src/backend/mnn/mnn_tensor, " + std::to_string(line) +
         ": \nI/BackendJNI: " + message + "\nI/BackendJNI: \n";
}

TEST(TensorKernelsDeathTest, ShapeErrorsAreFatal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto status = testing::ExitedWithCode(1);
  EXPECT_EXIT(iota({2, 3}).Reshape({4}), status,
              fatal(172, "Element count of new shape is mismatch the old shape\\."));
  // -2 * -3 is 6, the old element count, so comparing counts alone would let this shape through.
  EXPECT_EXIT(iota({2, 3}).Reshape({-2, -3}), status, "must not be negative");
  EXPECT_EXIT(iota({1, 2, 2}).Resize(4, 4, false), status,
              fatal(442, "Tensor_shape size should be 4!"));
  EXPECT_EXIT(Tensor(backend::kUint8, {1, 1, 2, 2}, "cpu").Resize(4, 4, false), status,
              fatal(443, "Only resize float type!"));
  EXPECT_EXIT(iota({1, 1, 0, 2}).Resize(2, 2, false), status, "empty plane");
  EXPECT_EXIT(iota({1, 1, 2, 2}).Resize(-1, 2, false), status, "must not be negative");
  EXPECT_EXIT(iota({1, 2, 2}).Crop(0, 0, 1, 1), status,
              fatal(464, "Tensor_shape size should be 4!"));

  // For a 3 x 4 plane, top may be 0 to 2 and left 0 to 3. A valid corner is not enough: 2 + 2
  // passes the height 3 and 1 + 4 passes the width 4.
  const struct {
    int top, left, height, width;
    const char* message;
  } crops[] = {
      {3, 0, 1, 1, "mnn_tensor, 465: \nI/BackendJNI: top should be in \\[0, ori_height\\)!"},
      {-1, 0, 1, 1, "mnn_tensor, 465: \nI/BackendJNI: top should be in \\[0, ori_height\\)!"},
      {0, 4, 1, 1, "mnn_tensor, 466: \nI/BackendJNI: left should be in \\[0, ori_width\\)!"},
      {0, -1, 1, 1, "mnn_tensor, 466: \nI/BackendJNI: left should be in \\[0, ori_width\\)!"},
      {2, 0, 2, 1, "Crop window must lie inside the tensor"},
      {0, 1, 1, 4, "Crop window must lie inside the tensor"},
      {0, 0, -1, 1, "Crop window must lie inside the tensor"},
      {0, 0, 1, -1, "Crop window must lie inside the tensor"},
  };
  for (const auto& c : crops) {
    EXPECT_EXIT(iota({1, 1, 3, 4}).Crop(c.top, c.left, c.height, c.width), status, c.message)
        << c.top << " " << c.left << " " << c.height << " " << c.width;
  }

  EXPECT_EXIT(iota({2, 2}).Pad({1, 0, 1}, 0), status, "pairs");
  EXPECT_EXIT(iota({2, 2}).Pad({1, -1}, 0), status, "must not be negative");
  // 60001 * 60001 is about 3.6 billion, more than a 32-bit int can count.
  EXPECT_EXIT(Tensor(backend::kUint8, {1, 1}, "cpu").Pad({0, 60000, 0, 60000}, 0), status,
              "too many elements");
}

TEST(TensorKernelsDeathTest, PadAssertions) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto abort = testing::KilledBySignal(SIGABRT);
  EXPECT_EXIT(iota({2}).Pad({0, 0, 1, 1}, 0), abort,
              "backend/src/backend/mnn/mnn_tensor:389: "
              "void backend::Tensor::Pad\\(const std::vector<int> &, float\\): "
              "Assertion `tuple.size\\(\\)/2 <= tensor_shape_.size\\(\\)' failed");
  // Four pairs fit rank 4, so the first assertion holds and the limit of six entries is what stops
  // the call.
  EXPECT_EXIT(iota({1, 1, 1, 1}).Pad({0, 0, 0, 0, 0, 0, 0, 0}, 0), abort,
              "mnn_tensor:390: .*Assertion `tuple.size\\(\\) <= 6' failed");
}

}  // namespace
