// Orders of float keys that place NaN after every number, so that a sort's
// comparator is a strict weak order for every input.
#pragma once

#include <cmath>

namespace Thalvox {

// a before b in ascending order, NaN last.
inline bool nan_last_less(float a, float b) {
  if (std::isnan(a)) return false;
  return std::isnan(b) || a < b;
}

// a before b in descending order, NaN last.
inline bool nan_last_greater(float a, float b) {
  if (std::isnan(a)) return false;
  return std::isnan(b) || a > b;
}

}  // namespace Thalvox
