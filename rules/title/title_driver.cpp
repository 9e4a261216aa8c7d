#include <string>

#include "rules/title/title_driver.h"
#include "rules/labels/label_engine.h"
#include "rules/title/restricted_pass.h"
#include "rules/title/tool_recommendation.h"
#include "rules/label_tree/label_tree.h"
#include "rules/text/title_normalise.h"

namespace ClassifierEngineV2 {
namespace {

void applyHandwritingArea(ClassifierOutput& record, float pageArea) {
  if (!(pageArea > 1.0f) || !record.hasHandwritten) return;
  // The share is taken in single precision and compared in double precision.
  const float share = record.handwrittenArea / pageArea;
  if (static_cast<double>(share) > 0.85) record.hasHandwritten = false;
}

}  // namespace

void workingV3(ClassifierOutput& record, const std::string& title, float pageArea) {
  if (title.empty() || title == "unknown") {
    record.needVLM = true;
    applyHandwritingArea(record, pageArea);
    return;
  }
  const std::string s = preprocess_title_for_name(title);
  LabelMap labels;
  if (record.needVLM) {
    // Second pass: the caller asks again for the same page; take what the
    // full pass finds, "unknown" included.
    get_multi_level_labels(s, labels);
    record.needVLM = false;
  } else {
    get_label_dict_from_title_mob(s, labels);
    if (labels["label_l1"] == "unknown") {
      // Rejected: the caller keeps the raw title and may try another one.
      record.needVLM = true;
      applyHandwritingArea(record, pageArea);
      return;
    }
  }
  record.title = s;
  get_label_for_tool_recommendation(labels, s, record);
  get_label_for_label_tree(labels, s, record);
  applyHandwritingArea(record, pageArea);
}

}  // namespace ClassifierEngineV2
