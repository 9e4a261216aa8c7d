#include "wrap/c_numbers.h"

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
  if (value > FLT_MAX) return INFINITY;
  if (value < -FLT_MAX) return -INFINITY;
  return static_cast<float>(value);
}

}  // namespace Thalvox
