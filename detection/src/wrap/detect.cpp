// The detection entry. Prediction arrives with the object detector; until
// then a detection yields no items and only its time is counted.
#include "wrap/thalvox.h"

#include <chrono>

namespace Thalvox {

void Detect(const Model& /*model*/, const RuntimeConfig& /*runtime*/, const cv::Mat& /*image*/,
            std::vector<OutputItem>& items, TimeCosts& times) {
  const auto start = std::chrono::steady_clock::now();
  items.clear();
  const auto stop = std::chrono::steady_clock::now();
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(stop - start).count();
  const float seconds = static_cast<float>(static_cast<double>(ns) / 1e9);
  times.total_ms += seconds * 1000.0f;
}

}  // namespace Thalvox
