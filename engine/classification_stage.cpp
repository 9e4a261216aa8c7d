// Main and copy class stage.
#include "engine/engine.h"
#include "engine/engine_status.h"

namespace ClassifierEngineV2 {

int Engine::RunClassification(const cv::Mat& /*image*/, ClassifierOutput& /*record*/) {
  if (classificationNet == nullptr) return kNoClassificationNetwork;
  return 0;
}

}  // namespace ClassifierEngineV2
