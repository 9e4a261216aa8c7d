/*
 * Hands callers a fixed version string, built anew on each call.
 */
#include "engine/version.h"

namespace ClassifierEngineV2 {

std::string GetVersion() { return "v2.0.1-fe98451"; }

}  // namespace ClassifierEngineV2
