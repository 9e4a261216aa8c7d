// The label tree step of the title path: maps a title and its level-1 and
// level-2 labels onto the fixed three-level label tree (labelL1, labelL2,
// labelL3 of the record) by the category chain of label_tree_rules.h.
#pragma once

#include <string>
#include <string_view>

#include "engine/record/classifier_output.h"
#include "rules/text/text_utils.h"

namespace ClassifierEngineV2 {

// Which category and level-2 rule decided a title.
struct LabelTreeTrace {
  int category = 0;          // 0: no category held
  int rule = 0;              // 1-based rule of the level-2 block; 0: none held
  bool l1Forgotten = false;  // a veto reset l1 to "unknown" on the way
};

void get_label_for_label_tree(const LabelMap& labels, std::string title, ClassifierOutput& record);

// get_label_for_label_tree, also reporting which category decided.
LabelTreeTrace get_label_for_label_tree_traced(const LabelMap& labels, std::string title,
                                               ClassifierOutput& record);

// The same with the level-1 and level-2 labels given as they are.
LabelTreeTrace label_tree_of(std::string_view l1, std::string_view l2, std::string title,
                             ClassifierOutput& record);

// The working title of the label tree: ASCII A-Z lower-cased, every ASCII
// space removed, all other bytes kept.
std::string label_tree_title(std::string title);

// The application's slogan (a build setting) and the title prefix that
// selects it: the slogan without its last word, in working-title form.
std::string_view application_slogan();
std::string_view application_slogan_prefix();

}  // namespace ClassifierEngineV2
