// The options of the detection network, chosen from the model's
// configuration, the device and the environment.
#pragma once

#include <map>
#include <string>

#include "backend/src/backend/option.h"

namespace Thalvox {

// Reads USE_AMP and DET_METHOD with inserting lookups (absent keys are added
// empty), the device's half-precision support and QTOCR_POWER_LOW.
backend::Option MakeNetworkOption(std::map<std::string, std::string>& config);

}  // namespace Thalvox
