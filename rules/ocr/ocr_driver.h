// The OCR-text driver called by the engine: joins and cleans the page's OCR
// lines, counts them and runs the OCR keyword rules.
#pragma once

#include <string>
#include <vector>

#include "engine/record/classifier_output.h"

namespace ClassifierEngineV2 {

void workingV2(const std::vector<OCRLine>& lines, ClassifierOutput& record,
               const std::vector<std::string>& classNames);

}  // namespace ClassifierEngineV2
