// Elapsed wall-clock time as the result record's timeCost counts it.
#pragma once

#include <chrono>
#include <cstdint>

namespace ClassifierEngineV2 {

// Microseconds since the epoch, from the system clock.
inline int64_t wallMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Milliseconds since start, computed in double and stored as float.
inline float elapsedMs(int64_t start) {
  return static_cast<float>(static_cast<double>(wallMicros() - start) / 1000000.0 * 1000.0);
}

}  // namespace ClassifierEngineV2
