#include "rules/text/rule_chain.h"

namespace ClassifierEngineV2 {
namespace rule_chain {
namespace {

using CompiledList = KeywordMatcher::CompiledList;

bool keywordMatch(KeywordTest m, std::string_view s, const KeywordHits* hits,
                  const CompiledList* list, KeywordView keys) {
  if (hits == nullptr) return plainFirstHit(m, s, keys) >= 0;
  return list != nullptr ? hits->any(m, list, keys) : hits->any(m, keys);
}

bool atomHolds(const Atom& a, const ConditionInputs& in, const CompiledList* list) {
  bool v = false;
  switch (a.subject) {
    case Subject::Never:
      v = false;
      break;
    case Subject::Always:
      v = true;
      break;
    case Subject::HasTable:
      v = in.hasTable;
      break;
    case Subject::Title:
      v = keywordMatch(a.match, in.t, in.tHits, list, a.keywords());
      break;
    case Subject::L1:
      v = keywordMatch(a.match, in.l1, in.l1Hits, list, a.keywords());
      break;
    case Subject::L2:
      v = keywordMatch(a.match, in.l2, in.l2Hits, list, a.keywords());
      break;
  }
  return v != a.negated;
}

}  // namespace

bool holdsWith(const Condition& test, const ConditionInputs& in, const CompiledList* const* lists) {
  std::size_t i = 0;
  while (i < test.size) {
    bool all = true;
    std::size_t k = i;
    for (; k < test.size && (k == i || !test.atoms[k].opensClause); ++k) {
      if (all && !atomHolds(test.atoms[k], in, lists != nullptr ? lists[k] : nullptr)) all = false;
    }
    if (all) return true;
    i = k;
  }
  return false;
}

bool holds(const Condition& test, const ConditionInputs& in) {
  ConditionInputs plain = in;
  plain.tHits = plain.l1Hits = plain.l2Hits = nullptr;
  return holdsWith(test, plain, nullptr);
}

}  // namespace rule_chain
}  // namespace ClassifierEngineV2
