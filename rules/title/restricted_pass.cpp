#include "rules/title/restricted_pass.h"

#include <cstddef>

#include "rules/text/text_utils.h"
#include "rules/title/title_keywords.h"
#include "rules/labels/label_engine.h"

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

void setAllUnknown(LabelMap& labels) {
  labels["label_l1"] = std::string(kUnknown);
  labels["label_l2"] = std::string(kUnknown);
  labels["label_l3"] = std::string(kUnknown);
}

}  // namespace

KeywordListSet restricted_pass_keyword_lists() { return KeywordListSet(kTitleLists); }

void get_label_dict_from_title_mob(const std::string& title, LabelMap& labels) {
  setAllUnknown(labels);
  if (refused(title)) return;
  get_multi_level_labels(title, labels);
  const std::string& l1 = labels["label_l1"];
  // Card labels always need the page itself.
  if (equalsAny(l1, kMobCardLabels)) {
    setAllUnknown(labels);
    return;
  }
  if (equalsAny(l1, kMobLevel1Whitelist)) return;
  if (labels["label_l2"] == kUnknown) setAllUnknown(labels);
}

}  // namespace ClassifierEngineV2
