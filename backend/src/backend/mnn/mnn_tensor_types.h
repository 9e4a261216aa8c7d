// Element types of the host tensor and the value conversions its operations
// share.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

#include "backend/src/backend/mnn/mnn_tensor.h"
#include "platform/zinfer/types.h"

namespace backend {

struct TypeInfo {
  BackendTensorDataType type;
  int size;
  halide_type_t runtime;
};

// Indexed by BackendTensorDataType; entry 0 is unused.
constexpr TypeInfo kTypeTable[] = {
    {static_cast<BackendTensorDataType>(0), 0, halide_type_t(halide_type_int, 0)},
    {kInt32, 4, halide_type_t(halide_type_int, 32)},
    {kFloat32, 4, halide_type_t(halide_type_float, 32)},
    {kInt64, 8, halide_type_t(halide_type_int, 64)},
    {kUint8, 1, halide_type_t(halide_type_uint, 8)},
    {kInt8, 1, halide_type_t(halide_type_int, 8)},
};

// Product of the dimensions (1 for none); a negative dimension or a count
// beyond int is a fatal error, since the element loops would run out of
// bounds.
int checked_count_of(const std::vector<int>& shape);

constexpr bool known_type(int type) { return type >= kInt32 && type <= kInt8; }

template <typename T>
struct data_type_of;
template <>
struct data_type_of<int> {
  static constexpr BackendTensorDataType value = kInt32;
};
template <>
struct data_type_of<float> {
  static constexpr BackendTensorDataType value = kFloat32;
};
template <>
struct data_type_of<long long> {
  static constexpr BackendTensorDataType value = kInt64;
};
template <>
struct data_type_of<unsigned char> {
  static constexpr BackendTensorDataType value = kUint8;
};
template <>
struct data_type_of<signed char> {
  static constexpr BackendTensorDataType value = kInt8;
};

// Float to integer toward zero. Values outside the target's range saturate
// and NaN gives 0, as the ARM conversion instructions of the target do
// (plain C++ leaves these cases undefined).
template <typename I>
I float_to_integer(float v) {
  if (std::isnan(v)) return 0;
  constexpr double lo = static_cast<double>(std::numeric_limits<I>::min());
  constexpr double hi = static_cast<double>(std::numeric_limits<I>::max());
  const double d = v;
  if (d <= lo) return std::numeric_limits<I>::min();
  if (d >= hi) return std::numeric_limits<I>::max();
  return static_cast<I>(d);
}

// A float as element type T: unchanged for float, toward zero for int32 and
// int64, through a signed 32-bit value for int8 and an unsigned 32-bit value
// for uint8, keeping the low 8 bits.
template <typename T>
T float_as(float v) {
  if constexpr (std::is_same_v<T, float>) {
    return v;
  } else if constexpr (std::is_same_v<T, int>) {
    return float_to_integer<int32_t>(v);
  } else if constexpr (std::is_same_v<T, long long>) {
    return float_to_integer<int64_t>(v);
  } else if constexpr (std::is_same_v<T, signed char>) {
    return static_cast<signed char>(float_to_integer<int32_t>(v));
  } else {
    static_assert(std::is_same_v<T, unsigned char>);
    return static_cast<unsigned char>(float_to_integer<uint32_t>(v));
  }
}

// Element conversion of Cast: integers to float; float to integers as
// float_as; between integers the low bits, with sign or zero extension.
template <typename To, typename From>
To convert_element(From v) {
  if constexpr (std::is_same_v<From, float>) {
    return float_as<To>(v);
  } else {
    return static_cast<To>(v);
  }
}

}  // namespace backend
