#include "rules/drivers.h"

namespace ClassifierEngineV2 {

// Placeholder until the title driver lands.
void workingV3(ClassifierOutput&, const std::string&, float) {}

}  // namespace ClassifierEngineV2
