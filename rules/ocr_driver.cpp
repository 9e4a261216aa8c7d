#include "rules/drivers.h"

namespace ClassifierEngineV2 {

// Placeholder until the OCR-text rules land.
void workingV2(const std::vector<OCRLine>&, ClassifierOutput&, const std::vector<std::string>&) {}

}  // namespace ClassifierEngineV2
