/*
 * Evaluates rule tests on the texts of one call, and works out which hit words a test cannot hold
 * without. holdsWith walks the clauses and puts each atom to atomHolds, which picks the text by
 * subject and leaves the search to keywordMatch. neededWords makes a similar walk without any
 * text; both rely on opensClause to mark where a clause starts.
 */
#include "rules/text/rule_chain.h"

namespace ClassifierEngineV2 {
namespace rule_chain {
namespace {

using CompiledList = KeywordMatcher::CompiledList;

inline bool keywordMatch(KeywordTest m, std::string_view s, const KeywordHits* hits,
                         const CompiledList* list, KeywordView keys) {
  if (hits == nullptr) return plainFirstHit(m, s, keys) >= 0;
  return list != nullptr ? hits->any(m, list, keys) : hits->any(m, keys);
}

bool atomHolds(const Atom& a, const ConditionInputs& in, const CompiledList* list) {
  std::string_view s;
  const KeywordHits* hits = nullptr;
  switch (a.subject) {
    case Subject::Never:
      return a.negated;
    case Subject::Always:
      return !a.negated;
    case Subject::HasTable:
      return in.hasTable != a.negated;
    case Subject::Title:
      s = in.t;
      hits = in.tHits;
      break;
    case Subject::L1:
      s = in.l1;
      hits = in.l1Hits;
      break;
    case Subject::L2:
      s = in.l2;
      hits = in.l2Hits;
      break;
    case Subject::Derived:
      s = in.derived;
      hits = in.derivedHits;
      break;
  }
  return keywordMatch(a.match, s, hits, list, a.keywords()) != a.negated;
}

}  // namespace

bool holdsWith(const Condition& test, const ConditionInputs& in, const CompiledList* const* lists) {
  std::size_t i = 0;
  while (i < test.size) {
    bool all = true;
    std::size_t k = i;
    // The k == i check admits a clause's own opener; without it a second clause would run over no
    // atoms and count as true. After a failure the walk only seeks the next clause: in a && b || c
    // with a false, k stops at 2.
    for (; k < test.size && (k == i || !test.atoms[k].opensClause); ++k) {
      if (all && !atomHolds(test.atoms[k], in, lists != nullptr ? lists[k] : nullptr)) all = false;
    }
    if (all) return true;
    i = k;
  }
  return false;
}

NeededWords neededWords(const Condition& test, const CompiledList* const* lists) {
  NeededWords w;
  w.needsHit = test.size > 0;
  bool clauseHasKeyword = false;
  for (std::size_t i = 0; i < test.size; ++i) {
    const Atom& a = test.atoms[i];
    if (i > 0 && a.opensClause) {
      if (!clauseHasKeyword) w.needsHit = false;
      clauseHasKeyword = false;
    }
    const bool keyword =
        a.subject == Subject::Title || a.subject == Subject::L1 || a.subject == Subject::L2;
    // A negated atom can hold with no hit, so it cannot vouch for its clause. Unlike in holdsWith,
    // lists must not be null here.
    if (!keyword || a.negated || lists[i] == nullptr) continue;
    clauseHasKeyword = true;
    std::uint64_t& to = a.subject == Subject::Title ? w.t : a.subject == Subject::L1 ? w.l1 : w.l2;
    to |= lists[i]->words;
  }
  // No opener follows the last clause, so it is checked here.
  if (!clauseHasKeyword) w.needsHit = false;
  return w;
}

bool holds(const Condition& test, const ConditionInputs& in) {
  ConditionInputs plain = in;
  plain.tHits = plain.l1Hits = plain.l2Hits = plain.derivedHits = nullptr;
  return holdsWith(test, plain, nullptr);
}

}  // namespace rule_chain
}  // namespace ClassifierEngineV2
