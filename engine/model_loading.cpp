// Loading the model package into the engine.
#include "engine/engine.h"
#include "engine/engine_status.h"

namespace ClassifierEngineV2 {

int Engine::InitModels(const std::string& /*path*/) {
  // The package reader is not wired in yet: no package can be read.
  return kPackageUnreadable;
}

}  // namespace ClassifierEngineV2
