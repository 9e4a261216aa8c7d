#include "detection/src/base/saturating_int.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace Thalvox {
namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(SaturatingInt, EndsOfTheRangeNaNAndRounding) {
  struct Case {
    float value;
    int32_t truncated;
    int32_t rounded;
  };
  const Case cases[] = {
      {2.5f, 2, 3},
      {-2.5f, -2, -3},
      {-0.4f, 0, 0},
      {2147483520.0f, 2147483520, 2147483520},  // the largest float below 2^31
      {2147483648.0f, kMax, kMax},              // 2^31
      {-2147483648.0f, kMin, kMin},             // -2^31 itself is in the range
      {-2147483904.0f, kMin, kMin},             // the next float below
      {kInf, kMax, kMax},
      {-kInf, kMin, kMin},
      {std::nanf(""), 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trunc_i32(c.value), c.truncated) << c.value;
    EXPECT_EQ(round_i32(c.value), c.rounded) << c.value;
  }
  // In double, everything above -2^31 - 1 truncates into the range.
  EXPECT_EQ(trunc_i32(-2147483648.9), kMin);
  EXPECT_EQ(trunc_i32(2147483647.9), kMax);
  EXPECT_EQ(trunc_i32(2147483648.0), kMax);
}

}  // namespace
}  // namespace Thalvox
