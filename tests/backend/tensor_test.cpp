/*
 * Pins down how a host tensor is built from typed data or images, how its layout and element type
 * are changed, and what scalar arithmetic does in each type. A recurring theme is sharing: copies
 * point at the same elements, arithmetic writes through to the copies, while casts and
 * permutations give the tensor a buffer of its own. The fused image conversion is held against a
 * slower chain of the same public operations, bit for bit. The death tests fix the texts and the
 * exit status or signal of refused calls.
 */
#include <cstdint>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include "backend/src/backend/mnn/mnn_tensor.h"
#include "tests/backend/tensor_helpers.h"

namespace {

using backend::Tensor;

using tensor_helpers::elements;
using tensor_helpers::iota;
using tensor_helpers::make;

TEST(HostTensor, TypedConstructionTakesShapeSizeAndData) {
  const struct {
    backend::BackendTensorDataType type;
    int size;
  } types[] = {{backend::kInt32, 4},
               {backend::kFloat32, 4},
               {backend::kInt64, 8},
               {backend::kUint8, 1},
               {backend::kInt8, 1}};
  for (const auto& c : types) {
    const Tensor t(c.type, {2, 3}, "cpu");
    EXPECT_EQ(c.size, t.GetElementSize());
    EXPECT_EQ(6, t.GetElementCount());
    EXPECT_EQ(c.type, t.GetDataType());
    EXPECT_FALSE(t.is_gpu());
    ASSERT_NE(nullptr, t.GetRawTensor());
    EXPECT_EQ((std::vector<int>{2, 3}), t.GetRawTensor()->shape());
    // The raw tensor's size is in bytes: 6 elements of 4 bytes make 24.
    EXPECT_EQ(static_cast<size_t>(6 * c.size), t.GetRawTensor()->size());
  }
  // An empty shape still holds one element, because the empty product is 1.
  const Tensor scalar(backend::kFloat32, {}, "cpu");
  EXPECT_EQ(1, scalar.GetElementCount());
  EXPECT_TRUE(scalar.GetTensorShape().empty());

  // 1 << 40 does not fit in 32 bits, so a pass through int on the way would change it.
  const Tensor data = make<long long>(backend::kInt64, {3}, {1, -2, 1LL << 40});
  EXPECT_EQ((std::vector<long long>{1, -2, 1LL << 40}), elements<long long>(data));
}

TEST(HostTensor, ImageBatchIsPackedAsNHWC) {
  cv::Mat a(4, 5, CV_8UC3), b(4, 5, CV_8UC3);
  // Each image has 4 * 5 * 3 = 60 bytes. A newly allocated cv::Mat has no gaps between rows, so a
  // flat index reaches them all.
  for (int i = 0; i < 60; ++i) {
    a.data[i] = static_cast<unsigned char>(i);
    b.data[i] = static_cast<unsigned char>(100 + i);
  }
  const Tensor t({a, b}, "cpu");
  EXPECT_EQ((std::vector<int>{2, 4, 5, 3}), t.GetTensorShape());
  EXPECT_EQ(backend::kUint8, t.GetDataType());
  ASSERT_EQ(120, t.GetElementCount());
  const std::vector<unsigned char> e = elements<unsigned char>(t);
  // The second image follows directly after the first, at element 60.
  EXPECT_EQ(0, e[0]);
  EXPECT_EQ(59, e[59]);
  EXPECT_EQ(100, e[60]);
  EXPECT_EQ(159, e[119]);
}

TEST(HostTensor, ImageRegionsTwoChannelAndFloatImages) {
  // A 2 x 2 region of a 4 x 6 image: rows are read through the stride.
  cv::Mat big(4, 6, CV_8UC1);
  for (int i = 0; i < 24; ++i) big.data[i] = static_cast<unsigned char>(i);
  // cv::Rect takes x before y: the region starts at row 2, column 1, which is 2 * 6 + 1 = 13. Its
  // next row starts 6 bytes later, at 19.
  const Tensor region({big(cv::Rect(1, 2, 2, 2))}, "cpu");
  EXPECT_EQ((std::vector<int>{1, 2, 2, 1}), region.GetTensorShape());
  EXPECT_EQ((std::vector<unsigned char>{13, 14, 19, 20}), elements<unsigned char>(region));

  const cv::Mat two(1, 2, CV_8UC2, cv::Scalar(7, 9));
  const Tensor t2({two}, "cpu");
  EXPECT_EQ((std::vector<int>{1, 1, 2, 2}), t2.GetTensorShape());
  // Channels stay interleaved: the two pixels follow each other as (7, 9), (7, 9).
  EXPECT_EQ((std::vector<unsigned char>{7, 9, 7, 9}), elements<unsigned char>(t2));

  const cv::Mat f(1, 1, CV_32FC4, cv::Scalar(0.5, -1, 2, 3));
  const Tensor tf({f}, "cpu");
  EXPECT_EQ(backend::kFloat32, tf.GetDataType());
  EXPECT_EQ(4, tf.GetElementSize());
  EXPECT_EQ((std::vector<float>{0.5f, -1, 2, 3}), elements<float>(tf));
}

TEST(HostTensor, PermuteToChannelsFirst) {
  Tensor t = iota({1, 2, 2, 3});  // element (h, w, c) = (h * 2 + w) * 3 + c
  // Entry k of the order names the old dimension that becomes dimension k, so channels, old
  // dimension 3, move to place 1.
  t.Permute({0, 3, 1, 2});
  EXPECT_EQ((std::vector<int>{1, 3, 2, 2}), t.GetTensorShape());
  const std::vector<float> e = elements<float>(t);
  // For c = 1, h = 1, w = 0 the source value is (2 + 0) * 3 + 1 = 7, expected at (1 * 2 + 1) * 2 +
  // 0 = 6.
  for (int c = 0; c < 3; ++c)
    for (int h = 0; h < 2; ++h)
      for (int w = 0; w < 2; ++w) EXPECT_EQ((h * 2 + w) * 3 + c, e[(c * 2 + h) * 2 + w]);
}

TEST(HostTensor, PermuteDirectLoopMatchesGenericPath) {
  // [N, H, W, C] to [N, C, H, W] takes the direct loop; the same move as a
  // rank-5 order over [1, N, H, W, C] takes the generic path.
  for (const auto& type : {backend::kUint8, backend::kFloat32, backend::kInt64}) {
    // The 120 elements run from 0 to 119, so they stay distinct as uint8 too and a wrong move
    // cannot hide behind equal values.
    Tensor direct = iota({2, 3, 4, 5});
    direct.Cast<float>();
    if (type == backend::kUint8) direct.to_uint8();
    if (type == backend::kInt64) direct.to_long();
    // The copy shares elements with direct but has its own shape: the rank-5 reshape must leave
    // direct at rank 4, or the four-entry order below would fail its assertion.
    Tensor generic(direct);
    generic.Reshape({1, 2, 3, 4, 5});
    direct.Permute({0, 3, 1, 2});
    generic.Permute({0, 1, 4, 2, 3});
    EXPECT_EQ((std::vector<int>{1, 2, 5, 3, 4}), generic.GetTensorShape());
    // Converting both results to float allows one comparison for the three types; values up to 119
    // are exact in float.
    direct.to_float();
    generic.to_float();
    EXPECT_EQ(elements<float>(direct), elements<float>(generic));
  }
  // A rank-3 order against the index definition.
  Tensor t = iota({2, 3, 4});
  t.Permute({2, 0, 1});
  EXPECT_EQ((std::vector<int>{4, 2, 3}), t.GetTensorShape());
  const std::vector<float> e = elements<float>(t);
  // For k = 1, i = 1, j = 0 the source value is (1 * 3 + 0) * 4 + 1 = 13, expected at (1 * 2 + 1)
  // * 3 + 0 = 9.
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 3; ++j) EXPECT_EQ((i * 3 + j) * 4 + k, e[(k * 2 + i) * 3 + j]);

  Tensor scalar = make<int>(backend::kInt32, {}, {42});
  // A rank-0 tensor takes the empty order and keeps its single element.
  scalar.Permute({});
  EXPECT_EQ(std::vector<int>{42}, elements<int>(scalar));
}

TEST(HostTensor, CastConversions) {
  Tensor f = make<float>(backend::kFloat32, {6}, {2.7f, -2.7f, 300.0f, -1.0f, 200.0f, 0.0f});
  // The four copies start out sharing f's elements. Each cast makes a new buffer for its own
  // tensor, so the later casts still see the original floats.
  Tensor i(f), u(f), s(f), l(f);
  i.to_int();
  u.to_uint8();
  s.to_int8();
  l.to_long();
  EXPECT_EQ((std::vector<int>{2, -2, 300, -1, 200, 0}), elements<int>(i));
  EXPECT_EQ((std::vector<long long>{2, -2, 300, -1, 200, 0}), elements<long long>(l));
  // Through 32 bits, keeping the low 8: 300 -> 44, 200 -> -56 as int8; a
  // negative float saturates to 0 on the way to unsigned.
  EXPECT_EQ((std::vector<unsigned char>{2, 0, 44, 0, 200, 0}), elements<unsigned char>(u));
  EXPECT_EQ((std::vector<signed char>{2, -2, 44, -1, -56, 0}), elements<signed char>(s));
  EXPECT_EQ(1, u.GetElementSize());
  EXPECT_EQ(backend::kInt8, s.GetDataType());

  // Integer widening keeps the sign of int8 and zero-extends uint8.
  Tensor neg = make<signed char>(backend::kInt8, {1}, {-1});
  Tensor big = make<unsigned char>(backend::kUint8, {1}, {255});
  neg.to_int();
  big.to_int();
  EXPECT_EQ(-1, elements<int>(neg)[0]);
  EXPECT_EQ(255, elements<int>(big)[0]);
  Tensor wide = make<long long>(backend::kInt64, {1}, {0x1234567890LL});
  wide.to_int8();
  // The low byte 0x90 is 144, which reads as 144 - 256 = -112 in a signed char.
  EXPECT_EQ(static_cast<signed char>(0x90), elements<signed char>(wide)[0]);
  // 16777217 is 2^24 + 1, the first whole number a float cannot hold; it rounds to the even
  // neighbour 16777216.
  Tensor back = make<int>(backend::kInt32, {2}, {-3, 16777217});
  back.to_float();
  EXPECT_EQ((std::vector<float>{-3.0f, 16777216.0f}), elements<float>(back));
}

TEST(HostTensor, ScalarArithmeticInTheElementType) {
  Tensor u = make<unsigned char>(backend::kUint8, {2}, {0, 250});
  // Unsigned bytes wrap modulo 256: 0 - 1 gives 255 here, and 255 + 10 = 265 gives 9 after the
  // next step.
  u -= 1;
  EXPECT_EQ((std::vector<unsigned char>{255, 249}), elements<unsigned char>(u));
  u += 10.9f;  // the scalar goes toward zero: 10
  EXPECT_EQ((std::vector<unsigned char>{9, 3}), elements<unsigned char>(u));

  // Integer division goes toward zero, so -7 / 2 is -3. Halving comes before the multiplication by
  // -1 because INT32_MIN itself has no positive counterpart in 32 bits.
  Tensor i = make<int>(backend::kInt32, {3}, {7, -7, INT32_MIN});
  i /= 2;
  EXPECT_EQ((std::vector<int>{3, -3, INT32_MIN / 2}), elements<int>(i));
  i *= -1;
  EXPECT_EQ((std::vector<int>{-3, 3, -(INT32_MIN / 2)}), elements<int>(i));

  Tensor s = make<signed char>(backend::kInt8, {1}, {127});
  // Signed bytes wrap as well: 127 + 1 is stored as -128.
  s += 1;
  EXPECT_EQ(-128, elements<signed char>(s)[0]);

  Tensor f = make<float>(backend::kFloat32, {2}, {128.0f, 0.0f});
  f -= 128;
  f /= 128;
  EXPECT_EQ((std::vector<float>{0.0f, -1.0f}), elements<float>(f));

  // The binary forms change this tensor and return it.
  Tensor g = make<float>(backend::kFloat32, {1}, {1.0f});
  // The operators return a reference to the left operand, not a new tensor, so the value runs on
  // through the calls: 1 - 0.5 = 0.5, times 4 is 2, plus 1 is 3, divided by 2 is 1.5.
  Tensor& r = g - 0.5f;
  EXPECT_EQ(&g, &r);
  EXPECT_EQ(0.5f, elements<float>(g)[0]);
  EXPECT_EQ(&g, &(g * 4.0f));
  EXPECT_EQ(&g, &(g + 1.0f));
  EXPECT_EQ(&g, &(g / 2.0f));
  EXPECT_EQ(1.5f, elements<float>(g)[0]);
}

TEST(HostTensor, DivisionByZeroWarnsAndChangesNothing) {
  Tensor f = make<float>(backend::kFloat32, {2}, {1.0f, -2.0f});
  Tensor i = make<int>(backend::kInt32, {2}, {5, 6});
  Tensor u = make<unsigned char>(backend::kUint8, {1}, {9});
  // Capturing starts right before the divisions and ends right after them, so the log holds just
  // their three warnings.
  testing::internal::CaptureStderr();
  f /= 0.0f;
  // The divisor is tested after it has been converted to the element type. 0.5 becomes 0 for int
  // and 0.9 becomes 0 for uint8, though both would be valid divisors for a float tensor.
  i /= 0.5f;  // 0 as an integer
  u / 0.9f;
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(
      "I/BackendJNI: Warning! divide with zero!\nI/BackendJNI: Warning! divide with zero!\n"
      "I/BackendJNI: Warning! divide with zero!\n",
      log);
  EXPECT_EQ((std::vector<float>{1.0f, -2.0f}), elements<float>(f));
  EXPECT_EQ((std::vector<int>{5, 6}), elements<int>(i));
  EXPECT_EQ(9, elements<unsigned char>(u)[0]);
}

TEST(HostTensor, CopiesShareElementsUntilANewBufferIsMade) {
  Tensor t = make<unsigned char>(backend::kUint8, {2}, {10, 20});
  Tensor before_cast(t);
  Tensor shares(t);
  EXPECT_EQ(t.GetRawTensor(), shares.GetRawTensor());

  // Arithmetic in place writes to the shared buffer, so the copy sees 5, 15 without being touched
  // itself.
  t -= 5;
  EXPECT_EQ((std::vector<unsigned char>{5, 15}), elements<unsigned char>(shares));

  // The cast detaches t: it gets a new float buffer, while the earlier copies keep their type,
  // element size and bytes.
  t.to_float();
  EXPECT_EQ(backend::kUint8, before_cast.GetDataType());
  EXPECT_EQ(1, before_cast.GetElementSize());
  EXPECT_EQ((std::vector<unsigned char>{5, 15}), elements<unsigned char>(before_cast));
  // From here on, t no longer shares anything with the copies: 5 - 5 and 15 - 5 show up in t
  // alone.
  t -= 5;
  EXPECT_EQ((std::vector<float>{0.0f, 10.0f}), elements<float>(t));
  EXPECT_EQ((std::vector<unsigned char>{5, 15}), elements<unsigned char>(shares));

  Tensor p = iota({1, 1, 2, 2});
  Tensor keep(p);
  p.Permute({0, 2, 3, 1});
  EXPECT_EQ((std::vector<int>{1, 1, 2, 2}), keep.GetTensorShape());
  // The old buffer is still held by keep, so its address cannot have been handed out again and
  // differing pointers do mean a new buffer.
  EXPECT_NE(p.GetRawTensor(), keep.GetRawTensor());

  Tensor fresh(keep);
  // Gives fresh a buffer of its own. Its new contents are not examined; what matters is that
  // keep's are unchanged.
  fresh.CreateCPUPtr();
  EXPECT_NE(fresh.GetRawTensor(), keep.GetRawTensor());
  EXPECT_EQ((std::vector<float>{0, 1, 2, 3}), elements<float>(keep));

  Tensor assigned(backend::kInt8, {1}, "cpu");
  // Assignment drops the int8 buffer and takes over the elements, shape and type of the right-hand
  // side.
  assigned = keep;
  EXPECT_EQ(keep.GetRawTensor(), assigned.GetRawTensor());
  EXPECT_EQ(backend::kFloat32, assigned.GetDataType());
}

// The three report lines of the host tensor's fixed place.
std::string fatal(int line, const std::string& message) {
  return "===BACKEND=== \\[ERROR\\] backend/src/backend/mnn/mnn_tensor, " + std::to_string(line) +
         ": \nI/BackendJNI: " + message + "\nI/BackendJNI: \n";
}

// The step-by-step route that the fused conversion stands for.
backend::Tensor StepByStepPlanar(const cv::Mat& image, float mean, float divisor) {
  // One image makes a [1, H, W, C] tensor, which the permutation turns into [1, C, H, W]. With a
  // divisor of 0 the last step only warns, so the result is the values less the mean.
  backend::Tensor t(std::vector<cv::Mat>{image}, "cpu");
  t.Permute({0, 3, 1, 2});
  t.to_float();
  t -= mean;
  t /= divisor;
  return t;
}

// Compares the raw bytes, so 0.0 and -0.0 count as different and a NaN equals itself when its bits
// match. The factor 4 limits it to 4-byte element types. Shape, type and count are compared first,
// and && stops there on a difference, so memcmp does not run past the smaller buffer.
bool BitEqual(const backend::Tensor& a, const backend::Tensor& b) {
  return a.GetTensorShape() == b.GetTensorShape() && a.GetDataType() == b.GetDataType() &&
         a.GetElementCount() == b.GetElementCount() &&
         std::memcmp(a.GetDataPtr<void>(), b.GetDataPtr<void>(),
                     static_cast<size_t>(a.GetElementCount()) * 4) == 0;
}

TEST(HostTensor, FusedPlanarInputIsBitEqualToTheStepByStepRoute) {
  // The fixed seed gives the same images on each run.
  cv::RNG rng(3);
  for (int channels = 1; channels <= 4; ++channels) {
    for (const cv::Size size : {cv::Size(1, 1), cv::Size(7, 5), cv::Size(64, 33)}) {
      // The margins leave room for the region's offset of (3, 2) and make its rows shorter than
      // the stride.
      cv::Mat big(size.height + 4, size.width + 6, CV_8UC(channels));
      // The upper bound is exclusive, so bytes from 0 to 255 occur.
      rng.fill(big, cv::RNG::UNIFORM, 0, 256);
      // A region: rows that do not follow each other in memory.
      const cv::Mat image = big(cv::Rect(3, 2, size.width, size.height));
      // Dividing by 128 is exact, but 57.3 and 0.017 are not powers of two, so a fused pass that
      // multiplied by a reciprocal could differ in the last bit. The pair with divisor 0 covers
      // the skipped division.
      for (const auto& [mean, divisor] : {std::pair{128.0f, 128.0f}, std::pair{128.0f, 57.3f},
                                          std::pair{127.5f, 0.017f}, std::pair{128.0f, 0.0f}}) {
        // The starting shape {1} fits none of the results but is replaced by the call, which sets
        // shape and elements itself.
        backend::Tensor fused(backend::kFloat32, {1}, "cpu");
        fused.AssignNormalisedPlanar(image, mean, divisor);
        EXPECT_TRUE(BitEqual(fused, StepByStepPlanar(image, mean, divisor)))
            << channels << " channels " << size << " " << mean << " / " << divisor;
      }
    }
  }
}

TEST(HostTensor, FusedPlanarInputReusesOnlyUnsharedElementsOfItsShape) {
  // cv::Mat takes rows before columns: first and second are 6 x 5, other is 5 x 6. The element
  // count is 90 for each, so only the shape tells them apart.
  cv::Mat first(6, 5, CV_8UC3), second(6, 5, CV_8UC3), other(5, 6, CV_8UC3);
  cv::randu(first, 0, 256);
  cv::randu(second, 0, 256);
  cv::randu(other, 0, 256);
  backend::Tensor input(backend::kFloat32, {1}, "cpu");
  input.AssignNormalisedPlanar(first, 128.0f, 128.0f);
  // Holds the address of the elements, to see whether the next call writes to the same place.
  const float* elements = input.GetDataPtr<float>();
  input.AssignNormalisedPlanar(second, 128.0f, 128.0f);
  EXPECT_EQ(input.GetDataPtr<float>(), elements);
  EXPECT_TRUE(BitEqual(input, StepByStepPlanar(second, 128.0f, 128.0f)));

  // A copy held elsewhere keeps its elements.
  const backend::Tensor held = input;
  input.AssignNormalisedPlanar(first, 128.0f, 128.0f);
  // While held shares the buffer, the call must not write into it, or held would change from the
  // second image to the first.
  EXPECT_NE(input.GetDataPtr<float>(), held.GetDataPtr<float>());
  EXPECT_TRUE(BitEqual(held, StepByStepPlanar(second, 128.0f, 128.0f)));
  EXPECT_TRUE(BitEqual(input, StepByStepPlanar(first, 128.0f, 128.0f)));

  // Another size, and an image the fused pass does not take.
  input.AssignNormalisedPlanar(other, 128.0f, 128.0f);
  // The shape has to become [1, 3, 5, 6]; reusing the buffer on an equal count alone, with the old
  // shape kept, would fail here.
  EXPECT_TRUE(BitEqual(input, StepByStepPlanar(other, 128.0f, 128.0f)));
  // A float image must give the result of the step-by-step route too, here with a value beyond the
  // byte range: (300 - 128) / 128 = 1.34375.
  cv::Mat floats(4, 4, CV_32FC3, cv::Scalar(1.0f, 2.0f, 300.0f));
  input.AssignNormalisedPlanar(floats, 128.0f, 128.0f);
  EXPECT_TRUE(BitEqual(input, StepByStepPlanar(floats, 128.0f, 128.0f)));
}

TEST(HostTensorDeathTest, FatalReportsEndTheProcessWithStatus1) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto status = testing::ExitedWithCode(1);
  EXPECT_EXIT(Tensor(static_cast<backend::BackendTensorDataType>(9), {1}, "cpu"), status,
              fatal(44, "Undefined data type"));
  // The constructor that takes data refuses a bad type at the same place, and does so although the
  // data pointer is null.
  EXPECT_EXIT(Tensor(nullptr, static_cast<backend::BackendTensorDataType>(0), {1}, "cpu"), status,
              fatal(44, "Undefined data type"));
  EXPECT_EXIT(Tensor({cv::Mat(2, 2, CV_16UC1)}, "cpu"), status,
              fatal(111,
                    "Tensor only support create from  CV_32FC1, CV_32FC3, CV_32FC4, CV_8UC1, "
                    "CV_8UC3 or CV_8UC4 cv::Mat\\."));
  EXPECT_EXIT(Tensor({cv::Mat(2, 2, CV_8UC3), cv::Mat(2, 3, CV_8UC3)}, "cpu"), status,
              fatal(123, "Image height and width must be same in a batch!"));
  // An empty batch has no first image from which to take size, depth and channels.
  EXPECT_EXIT(Tensor(std::vector<cv::Mat>{}, "cpu"), status, "at least one image");
  // Both images are 2 x 2, so the size check passes and the channel count decides; in the next
  // case it is the depth.
  EXPECT_EXIT(Tensor({cv::Mat(2, 2, CV_8UC3), cv::Mat(2, 2, CV_8UC1)}, "cpu"), status,
              "same depth and channel count");
  EXPECT_EXIT(Tensor({cv::Mat(2, 2, CV_8UC3), cv::Mat(2, 2, CV_32FC3)}, "cpu"), status,
              "same depth and channel count");
  EXPECT_EXIT(Tensor(backend::kFloat32, {2, -3}, "cpu"), status, "must not be negative");
  // 65536 * 65536 is 2^32, which wraps to 0 in 32 bits, so the count has to be checked in a wider
  // type or before multiplying.
  EXPECT_EXIT(Tensor(backend::kFloat32, {65536, 65536}, "cpu"), status, "too many elements");
}

TEST(HostTensorDeathTest, PermuteRefusesOrdersThatAreNoPermutation) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto abort = testing::KilledBySignal(SIGABRT);
  EXPECT_EXIT(iota({1, 2, 3}).Permute({0, 1}), abort,
              "backend/src/backend/mnn/mnn_tensor:329: "
              "void backend::Tensor::Permute\\(const std::vector<int> &\\): "
              "Assertion `tensor_shape_.size\\(\\) == permute_order.size\\(\\)' failed");
  // The largest valid entry for rank 3 is 2.
  EXPECT_EXIT(iota({1, 2, 3}).Permute({0, 3, 1}), abort,
              "mnn_tensor:335: .*Assertion `permute_order\\[i\\] <= "
              "\\(int\\)tensor_shape_.size\\(\\)-1' failed");
  // Both orders have the right length and no entry above 2, so they pass the two assertions and
  // are refused by a later check that exits with status 1.
  for (const std::vector<int>& order : {std::vector<int>{0, -1, 2}, std::vector<int>{0, 1, 1}}) {
    EXPECT_EXIT(iota({1, 2, 3}).Permute(order), testing::ExitedWithCode(1),
                "a permutation of 0 to rank - 1");
  }
}

}  // namespace
