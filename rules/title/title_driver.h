// The title driver called by the engine: normalisation, the two label passes,
// tool recommendation and the label tree, in the order of the pass.
#pragma once

#include <string>

#include "engine/record/classifier_output.h"

namespace ClassifierEngineV2 {

void workingV3(ClassifierOutput& record, const std::string& title, float pageArea);

}  // namespace ClassifierEngineV2
