// Orientation and language stage.
#include "engine/engine.h"
#include "engine/engine_status.h"

namespace ClassifierEngineV2 {

int Engine::RunDirection(const cv::Mat& /*image*/, ClassifierOutput& /*record*/) {
  if (directionNet == nullptr) return kNoDirectionNetwork;
  return 0;
}

}  // namespace ClassifierEngineV2
