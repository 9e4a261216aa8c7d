#include "rules/title/title_driver.h"

#include <cstddef>
#include <string>
#include <utility>

#include "rules/label_tree/label_tree.h"
#include "rules/labels/label_engine.h"
#include "rules/text/text_utils.h"
#include "rules/text/title_normalise.h"
#include "rules/title/restricted_pass.h"
#include "rules/title/tool_recommendation.h"

namespace ClassifierEngineV2 {
namespace {

// Handwriting covering more than this share of the page is the page itself
// (a handwritten page), not handwriting on a printed one.
constexpr double kHandwritingPageShare = 0.85;

void applyHandwritingArea(ClassifierOutput& record, float pageArea) {
  if (!(pageArea > 1.0f) || !record.hasHandwritten) return;
  // The share is taken in single precision and compared in double precision.
  const float share = record.handwrittenArea / pageArea;
  if (static_cast<double>(share) > kHandwritingPageShare) record.hasHandwritten = false;
}

// Whether lower equals s with ASCII letters lower-cased.
bool isLowerCaseOf(const std::string& lower, const std::string& s) {
  if (lower.size() != s.size()) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (lower[i] != ascii_lower(s[i])) return false;
  }
  return true;
}

}  // namespace

void workingV3(ClassifierOutput& record, const std::string& title, float pageArea) {
  if (title.empty() || title == "unknown") {
    record.needVLM = true;
    applyHandwritingArea(record, pageArea);
    return;
  }
  std::string s = preprocess_title_for_name(title);
  // The label rules' working copy: lower-cased, with some additions cut.
  std::string w = prepare_label_title(s);
  LabelSet labels;
  if (record.needVLM) {
    // Second pass: the caller asks again for the same page; take what the
    // full pass finds, "unknown" included.
    run_label_rules(w, labels);
    record.needVLM = false;
  } else {
    restricted_labels(s, w, labels);
    if (labels.l1 == "unknown") {
      // Rejected: the caller keeps the raw title and may try another one.
      record.needVLM = true;
      applyHandwritingArea(record, pageArea);
      return;
    }
  }
  // The recommendation and the label tree work on the lower-cased title
  // (the label tree's working title is lower-cased anyway). The label
  // rules' copy serves when nothing was cut from it, which is the rule.
  if (!isLowerCaseOf(w, s)) w.assign(s);
  record.title = std::move(s);
  recommend_tool(labels.l1, labels.l2, labels.l3, w, record);
  label_tree_of(labels.l1, labels.l2, std::move(w), record);
  applyHandwritingArea(record, pageArea);
}

}  // namespace ClassifierEngineV2
