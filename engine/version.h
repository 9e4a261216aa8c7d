// The library's version text.
#pragma once

#include <string>

namespace ClassifierEngineV2 {

std::string GetVersion();

}  // namespace ClassifierEngineV2
