// Segmentation: copies every channel of the network outputs into one heat
// map each; tall pages cut into strips are run strip by strip and their maps
// stitched back into one map per channel.
#pragma once

#include <vector>

#include <opencv2/core.hpp>

#include "detection/src/base/heat_map.h"
#include "detection/src/dets/base_detector.h"

namespace Thalvox {

class SEGDetector : public BaseDetector {
 public:
  // Each returns false, after a report on the log, when the network's
  // outputs do not have the shapes the method reads.
  // Dispatches on method_name; size is not read. heatmaps is replaced.
  bool Predict(backend::Tensor& input, cv::Size size, std::vector<Tensor>& heatmaps);
  // One map per channel of the first output.
  bool PredictSingleHeatmap(backend::Tensor& input, cv::Size size, std::vector<Tensor>& heatmaps);
  // One map per channel of every output, in output-name order.
  bool PredictMultipleHeatmaps(backend::Tensor& input, cv::Size size,
                               std::vector<Tensor>& heatmaps);
  // Strips as pre-processing cuts them; appends one stitched map per channel.
  bool Predict(std::vector<backend::Tensor>& strips, cv::Size size, std::vector<Tensor>& heatmaps);
};

}  // namespace Thalvox
