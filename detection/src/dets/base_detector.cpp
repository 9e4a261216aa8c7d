/*
 * Holds the network and parameter set of a detection stage and runs the network, handing back
 * float outputs whose shapes match the reported ones.
 */
#include "detection/src/dets/base_detector.h"

#include "detection/src/base/check.h"

namespace Thalvox {

// Deletes whatever network is held, so a borrowing stage must have its pointer cleared first, as
// NetworkLoan does.
BaseDetector::~BaseDetector() { delete network; }

void BaseDetector::Init(backend::BaseNetwork* net) { network = net; }

void BaseDetector::LoadConfig(const std::shared_ptr<BaseParam>& p) { param = p; }

void BaseDetector::Run(const backend::Tensor& input, const std::vector<std::string>& names,
                       std::vector<backend::Tensor>& outputs,
                       std::vector<std::vector<int>>& shapes) const {
  THALVOX_CHECK(network != nullptr);
  outputs.clear();
  shapes.clear();
  const std::vector<backend::Tensor> inputs{input};
  const std::vector<bool> flags(20, false);
  network->Predict(inputs, names, flags, outputs, shapes);
  // The readers index the elements by the reported shapes.
  THALVOX_CHECK(shapes.size() == outputs.size());
  for (size_t i = 0; i < outputs.size(); ++i) {
    // Other element types are converted here, so readers can assume floats.
    if (outputs[i].GetDataType() != backend::kFloat32) outputs[i].to_float();
    THALVOX_CHECK(outputs[i].GetTensorShape() == shapes[i]);
  }
}

}  // namespace Thalvox
