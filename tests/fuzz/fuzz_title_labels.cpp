// Title normalisation and the multi-level label rules on arbitrary bytes: no
// crash, no hang, and all three labels set for every input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "rules/labels/label_engine.h"
#include "rules/text/title_normalise.h"

namespace {

void checkLabels(const std::string& title) {
  ClassifierEngineV2::LabelMap labels;
  ClassifierEngineV2::get_multi_level_labels(title, labels);
  if (labels.size() != 3 || labels.count("label_l1") != 1 || labels.count("label_l2") != 1 ||
      labels.count("label_l3") != 1) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string raw(reinterpret_cast<const char*>(data), size);
  checkLabels(raw);
  const std::string name = ClassifierEngineV2::preprocess_title_for_name(raw);
  checkLabels(name);
  std::string tree = raw;
  ClassifierEngineV2::preprocess_title_for_label_tree(tree);
  return 0;
}
