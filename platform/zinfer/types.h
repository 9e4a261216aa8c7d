// Element types of runtime tensors: a kind code, a bit width and a lane count.
#pragma once

#include <cstdint>

// The numeric values end up in halide_type_t::code, so they must fit in a uint8_t.
typedef enum halide_type_code_t {
  halide_type_int = 0,
  halide_type_uint = 1,
  halide_type_float = 2,
  halide_type_handle = 3,
} halide_type_code_t;

// The kind is kept as a uint8_t, so the three fields take 1 + 1 + 2 bytes. bytes() rounds bits up,
// so 1 bit gives (1 + 7) / 8 = 1 byte, and lanes is not multiplied in.
struct halide_type_t {
  uint8_t code;
  uint8_t bits;
  uint16_t lanes;

  // A default-built type is 32-bit float with one lane, equal to halide_type_of<float>().
  constexpr halide_type_t() : code(halide_type_float), bits(32), lanes(1) {}
  constexpr halide_type_t(halide_type_code_t c, uint8_t b, uint16_t l = 1)
      : code(static_cast<uint8_t>(c)), bits(b), lanes(l) {}

  // Bytes of one element.
  constexpr int bytes() const { return (bits + 7) / 8; }

  constexpr bool operator==(const halide_type_t& o) const {
    return code == o.code && bits == o.bits && lanes == o.lanes;
  }
  constexpr bool operator!=(const halide_type_t& o) const { return !(*this == o); }
};

// Only declared here: a T without a specialization, such as double, fails to compile instead of
// getting a default.
template <typename T>
struct halide_type_for;
template <>
struct halide_type_for<float> {
  static constexpr halide_type_t value{halide_type_float, 32};
};
template <>
struct halide_type_for<int32_t> {
  static constexpr halide_type_t value{halide_type_int, 32};
};
template <>
struct halide_type_for<int64_t> {
  static constexpr halide_type_t value{halide_type_int, 64};
};
template <>
struct halide_type_for<uint8_t> {
  static constexpr halide_type_t value{halide_type_uint, 8};
};
template <>
struct halide_type_for<int8_t> {
  static constexpr halide_type_t value{halide_type_int, 8};
};

template <typename T>
constexpr halide_type_t halide_type_of() {
  return halide_type_for<T>::value;
}
