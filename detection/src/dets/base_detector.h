// The network stage of a detection. Owns the network; the regression and the
// segmentation detectors add only operations, so the object detector's one
// detector serves either family.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backend/src/backend/base_network.h"
#include "backend/src/backend/mnn/mnn_tensor.h"
#include "detection/src/base/param.h"

namespace Thalvox {

class BaseDetector {
 public:
  BaseDetector() = default;
  ~BaseDetector();
  BaseDetector(const BaseDetector&) = delete;
  BaseDetector& operator=(const BaseDetector&) = delete;

  // Takes the network over (deleted with the detector).
  void Init(backend::BaseNetwork* network);
  void LoadConfig(const std::shared_ptr<BaseParam>& p);

  std::shared_ptr<BaseParam> param;
  backend::BaseNetwork* network = nullptr;

 protected:
  // Runs the network on one input; outputs come in ascending output-name
  // order, converted to float32.
  void Run(const backend::Tensor& input, const std::vector<std::string>& names,
           std::vector<backend::Tensor>& outputs, std::vector<std::vector<int>>& shapes) const;
};

}  // namespace Thalvox
