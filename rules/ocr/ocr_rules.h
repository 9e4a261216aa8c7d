// The OCR keyword rules: confirm, change or reject the page class that the
// image networks ranked, from keywords of the page's cleaned OCR text.
#pragma once

#include <string>
#include <vector>

#include "engine/record/classifier_output.h"
#include "rules/text/text_utils.h"

namespace ClassifierEngineV2 {

// Reads the first three entries of record.mainRanking and the class names at
// their indices; an entry that is missing or whose index is outside classNames
// matches no rule. Writes tagID, tagName, tagScore and, by rule, isSpecificDoc,
// hasHandwritten, hasTable and hasFormula; writes nothing when no rule fires.
void hardProcessingV2(const std::string& text, ClassifierOutput& record,
                      const std::vector<std::string>& classNames);

// Every keyword list the rules test on the page text, which their matcher
// compiles.
std::vector<KeywordView> ocr_page_keyword_lists();

}  // namespace ClassifierEngineV2
