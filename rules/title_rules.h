// Entry points of the title rules: normalisation, the two label passes, tool
// recommendation and the label tree. All are free functions that keep no state.
#pragma once

#include <string>

#include "engine/record/classifier_output.h"
#include "rules/text_utils.h"

namespace ClassifierEngineV2 {

std::string preprocess_title_for_name(const std::string& title);
void preprocess_title_for_label_tree(std::string& t);

// The full label pass.
void get_multi_level_labels(const std::string& title, std::map<std::string, std::string>& labels);
// The restricted label pass of the first title pass.
void get_label_dict_from_title_mob(const std::string& title,
                                   std::map<std::string, std::string>& labels);

void get_label_for_tool_recommendation(const LabelMap& labels, std::string title,
                                       ClassifierOutput& record);
void get_label_for_label_tree(const LabelMap& labels, std::string title, ClassifierOutput& record);

}  // namespace ClassifierEngineV2
