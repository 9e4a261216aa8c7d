#include "rules/title_normalise.h"

namespace ClassifierEngineV2 {

std::string preprocess_title_for_name(const std::string& title) { return title; }
void preprocess_title_for_label_tree(std::string&) {}

}  // namespace ClassifierEngineV2
