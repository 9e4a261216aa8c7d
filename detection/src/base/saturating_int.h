// Float-to-int conversions of coordinates and sizes that saturate where a
// plain conversion would be undefined: values beyond the int range give its
// ends, NaN gives 0.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace Thalvox {

namespace saturating_int {
inline constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
inline constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
// 2^31, the first value above the range; exact in float and double.
inline constexpr double kEnd = -static_cast<double>(kMin);
}  // namespace saturating_int

// Truncation toward zero into a 32-bit int.
inline int32_t trunc_i32(float v) {
  if (!(v > static_cast<float>(saturating_int::kMin)))
    return std::isnan(v) ? 0 : saturating_int::kMin;
  if (!(v < static_cast<float>(saturating_int::kEnd))) return saturating_int::kMax;
  return static_cast<int32_t>(v);
}

inline int32_t trunc_i32(double v) {
  // Everything above -2^31 - 1 truncates into the range.
  if (!(v > saturating_int::kMin - 1.0)) return std::isnan(v) ? 0 : saturating_int::kMin;
  if (!(v < saturating_int::kEnd)) return saturating_int::kMax;
  return static_cast<int32_t>(v);
}

// Rounding with halves away from zero into a 32-bit int.
inline int32_t round_i32(float v) { return trunc_i32(std::roundf(v)); }

}  // namespace Thalvox
