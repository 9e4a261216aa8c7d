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
  std::string s = preprocess_title_for_name(title);
  LabelSet labels;
  if (record.needVLM) {
    // Second pass: the caller asks again for the same page; take what the
    // full pass finds, "unknown" included.
    label_title(s, labels);
    record.needVLM = false;
  } else {
    restricted_labels(s, labels);
    if (labels.l1 == "unknown") {
      // Rejected: the caller keeps the raw title and may try another one.
      record.needVLM = true;
      applyHandwritingArea(record, pageArea);
      return;
    }
  }
  record.title = s;
  // One working copy serves both steps: the recommendation lower-cases it in
  // place, and the label tree's working title is lower-cased anyway.
  recommend_tool(labels.l1, labels.l2, labels.l3, s, record);
  label_tree_of(labels.l1, labels.l2, std::move(s), record);
  applyHandwritingArea(record, pageArea);
}

}  // namespace ClassifierEngineV2
