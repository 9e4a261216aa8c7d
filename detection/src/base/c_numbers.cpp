#include "detection/src/base/c_numbers.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace Thalvox {

int c_atoi(const std::string& text) {
  const long value = std::strtol(text.c_str(), nullptr, 10);
  // Keep the low 32 bits, two's complement, as the C library's narrowing does.
  return static_cast<int>(static_cast<int32_t>(static_cast<uint32_t>(value)));
}

float c_atof(const std::string& text) {
  const double value = std::strtod(text.c_str(), nullptr);
  // Rounding to nearest: up to half a unit beyond the largest float still
  // rounds to it; from there on (the tie included) the value overflows.
  constexpr double kOverflow = 0x1.ffffffp127;
  if (value >= kOverflow) return INFINITY;
  if (value <= -kOverflow) return -INFINITY;
  if (value > FLT_MAX) return FLT_MAX;
  if (value < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(value);
}

}  // namespace Thalvox
