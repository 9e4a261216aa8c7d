// Box-regression decoding: one scored polygon per class and cell of the
// network output "output1" whose score reaches det_thresh.
#pragma once

#include <vector>

#include <opencv2/core.hpp>

#include "detection/src/base/polygon.h"
#include "detection/src/dets/base_detector.h"

namespace Thalvox {

class RPNDetector : public BaseDetector {
 public:
  // size: (width, height) of the resized page before padding; coordinates
  // are limited to it. out is cleared and refilled in class-major order.
  void Predict(backend::Tensor& input, cv::Size size, std::vector<Polygon>& out);
};

}  // namespace Thalvox
