// Box-regression decoding: one scored polygon per class and cell of the
// network output "output1" whose score reaches det_thresh.
#pragma once

#include <vector>

#include <opencv2/core.hpp>

#include "detection/src/base/polygon.h"
#include "detection/src/dets/base_detector.h"
#include "platform/report/fatal_report.h"

namespace Thalvox {

class RPNDetector : public BaseDetector {
 public:
  // size: (width, height) of the resized page before padding; coordinates
  // are limited to it. out is cleared and refilled in class-major order.
  // Outputs that do not have the shapes the decoding reads abort with an
  // assertion report.
  void Predict(backend::Tensor& input, cv::Size size, std::vector<Polygon>& out);
  // The same decoding for a network from a package: such outputs are
  // reported on the log and give false, with out cleared.
  bool TryPredict(backend::Tensor& input, cv::Size size, std::vector<Polygon>& out);

 private:
  // The check that failed, for the report of Predict or TryPredict.
  struct Failure {
    const char* expr = nullptr;
    report::LogPlace place{nullptr, 0};

    // Whether a check held; when not, its expression text and place are kept.
    bool Note(bool held, const char* text, const report::LogPlace& at) {
      if (!held) *this = {text, at};
      return held;
    }
  };
  bool Decode(backend::Tensor& input, cv::Size size, std::vector<Polygon>& out, Failure& failure);
};

}  // namespace Thalvox
