#include "rules/title/restricted_pass.h"

#include <cstddef>
#include <utility>

#include "rules/labels/label_engine.h"
#include "rules/text/text_utils.h"
#include "rules/title/title_keywords.h"

namespace ClassifierEngineV2 {

namespace {

constexpr std::string_view kUnknown = "unknown";
constexpr std::string_view kBookEnds[] = {"书"};
// Shorter titles are too vague to label without looking at the page.
constexpr std::size_t kMinTitleBytes = 7;
// Up to six CJK characters: a short "...书" title needs a listed ending.
constexpr std::size_t kShortBookTitleBytes = 18;

bool equalsAny(std::string_view s, KeywordView keys) {
  for (std::string_view k : keys) {
    if (s == k) return true;
  }
  return false;
}

bool refused(const std::string& title) {
  const KeywordHits hits(title_pass_keyword_matcher(), title);
  if (hits.equals(kMobRejectedTitles)) return true;
  if (title.size() < kMinTitleBytes) return true;
  if (hits.endsWith(kMobCompanyEnds)) return true;
  if (hits.contains(kMobRefusedMarks)) return true;
  return hits.endsWith(kBookEnds) && title.size() <= kShortBookTitleBytes &&
         !hits.endsWith(kMobBookTitleSuffixes);
}

// The lists tested on the title, compiled into the keyword matcher.
constexpr KeywordView kTitleLists[] = {kMobRejectedTitles, kMobCompanyEnds, kMobRefusedMarks,
                                       kBookEnds, kMobBookTitleSuffixes};

}  // namespace

KeywordListSet restricted_pass_keyword_lists() { return KeywordListSet(kTitleLists); }

void restricted_labels(const std::string& title, LabelSet& out) {
  restricted_labels(title, prepare_label_title(title), out);
}

void restricted_labels(const std::string& title, const std::string& prepared, LabelSet& out) {
  out = LabelSet();
  if (refused(title)) return;
  run_label_rules(prepared, out);
  // Card labels always need the page itself.
  if (equalsAny(out.l1, kMobCardLabels)) {
    out = LabelSet();
    return;
  }
  if (equalsAny(out.l1, kMobLevel1Whitelist)) return;
  if (out.l2 == kUnknown) out = LabelSet();
}

void get_label_dict_from_title_mob(const std::string& title, LabelMap& labels) {
  // The keys are reset first, as the pass always did: a title handed in from
  // this very map is read after the reset.
  labels["label_l1"] = std::string(kUnknown);
  labels["label_l2"] = std::string(kUnknown);
  labels["label_l3"] = std::string(kUnknown);
  LabelSet out;
  restricted_labels(title, out);
  labels["label_l1"] = std::move(out.l1);
  labels["label_l2"] = std::move(out.l2);
  labels["label_l3"] = std::move(out.l3);
}

}  // namespace ClassifierEngineV2
