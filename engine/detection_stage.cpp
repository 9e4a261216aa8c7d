// Table, handwriting, formula and title-box stage.
#include "engine/engine.h"
#include "engine/engine_status.h"

namespace ClassifierEngineV2 {

int Engine::RunDetection(const cv::Mat& /*image*/, ClassifierOutput& /*record*/) {
  if (detectionModel == nullptr) return kNoDetectionModel;
  return 0;
}

}  // namespace ClassifierEngineV2
