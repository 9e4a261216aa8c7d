// A random page as the networks of the benchmarks take it: [1, 3, H, W]
// float, (v - mean) / scale.
#pragma once

#include <opencv2/core.hpp>

#include "backend/src/backend/mnn/mnn_tensor.h"

namespace bench {

inline backend::Tensor RandomPageTensor(int width, int height, float mean, float scale) {
  cv::Mat page(height, width, CV_8UC3);
  cv::randu(page, 0, 256);
  backend::Tensor t({page}, "cpu");
  t.Permute({0, 3, 1, 2});
  t.to_float();
  t -= mean;
  t /= scale;
  return t;
}

}  // namespace bench
