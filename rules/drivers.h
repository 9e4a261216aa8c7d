// The title driver and the OCR-text driver called by the engine.
#pragma once

#include <string>
#include <vector>

#include "engine/record/classifier_output.h"

namespace ClassifierEngineV2 {

void workingV3(ClassifierOutput& record, const std::string& title, float pageArea);
void workingV2(const std::vector<OCRLine>& lines, ClassifierOutput& record,
               const std::vector<std::string>& classNames);

}  // namespace ClassifierEngineV2
