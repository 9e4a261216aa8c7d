// Tool recommendation: from a title and its three labels, the tool tag
// (tagID) and its text (label) that the application offers for a document.
// The labels are copied into labelL1..labelL3 first (the label tree replaces
// them afterwards); some document kinds also clear the handwriting, table and
// formula facts of the page. An ordered first-match chain; keeps no state.
#pragma once

#include <string>

#include "engine/record/classifier_output.h"
#include "rules/text/keyword_matcher.h"
#include "rules/text/text_utils.h"

namespace ClassifierEngineV2 {

// labels must hold label_l1, label_l2 and label_l3 (std::out_of_range
// otherwise, before anything is written). A ranking shorter than a rule reads
// counts as not matching that rule.
void get_label_for_tool_recommendation(const LabelMap& labels, std::string title,
                                       ClassifierOutput& record);

// The same with the labels given as they are; title is lower-cased (ASCII) in
// place.
void recommend_tool(const std::string& l1, const std::string& l2, const std::string& l3,
                    std::string& title, ClassifierOutput& record);

// The keyword lists the recommendation tests on the title.
KeywordListSet tool_recommendation_keyword_lists();

}  // namespace ClassifierEngineV2
