// The test language of the ordered first-match chains: keyword tests
// ("atoms") on the working title t, on the labels l1 and l2 and on a copy
// derived from t, joined by ||, && and ! into a Condition in disjunctive
// form, and the evaluator that runs a chain (the first rule whose test holds
// acts and ends the chain). The label rules, the label tree and the tool
// recommendation write their chains in it; the OCR phases run theirs with
// run_first_match over named tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "rules/text/keyword_matcher.h"
#include "rules/text/text_utils.h"

namespace ClassifierEngineV2 {
namespace rule_chain {

// Derived: a text a rule computes from t (the label rules' derived copy).
enum class Subject : std::uint8_t { Never, Title, L1, L2, Derived, HasTable, Always };

// One keyword test. `keys` holds a list; a single keyword sits in `key`.
struct Atom {
  Subject subject = Subject::Never;
  KeywordTest match = KeywordTest::Contains;
  bool negated = false;
  // Joined to the atoms before it by "or" (it opens a new clause).
  bool opensClause = false;
  KeywordView keys;
  std::string_view key;

  constexpr KeywordView keywords() const { return keys.empty() ? KeywordView(&key, 1) : keys; }
};

// A test in disjunctive form: clauses joined by "or", each a run of atoms
// joined by "and". An empty test never holds.
struct Condition {
  static constexpr std::size_t kCapacity = 8;
  Atom atoms[kCapacity] = {};
  std::uint8_t size = 0;

  constexpr bool empty() const { return size == 0; }
};

namespace detail {

constexpr void append(Condition& to, Atom a) {
  // A throw in a constant expression stops the build: the test is too long.
  if (to.size >= Condition::kCapacity) throw "rule test has too many atoms";
  to.atoms[to.size++] = a;
}

constexpr Condition atom(Subject s, KeywordTest m, KeywordView keys, std::string_view key) {
  Atom a;
  a.subject = s;
  a.match = m;
  a.keys = keys;
  a.key = key;
  Condition t;
  append(t, a);
  return t;
}

// Index just past the clause that starts at `from`.
constexpr std::size_t clauseEnd(const Condition& t, std::size_t from) {
  std::size_t i = from + 1;
  while (i < t.size && !t.atoms[i].opensClause) ++i;
  return i;
}

}  // namespace detail

constexpr Condition operator||(Condition a, const Condition& b) {
  for (std::size_t i = 0; i < b.size; ++i) {
    Atom x = b.atoms[i];
    if (i == 0) x.opensClause = true;
    detail::append(a, x);
  }
  return a;
}

// (a1 or a2) and (b1 or b2) = a1 b1 or a1 b2 or a2 b1 or a2 b2, in this order.
constexpr Condition operator&&(const Condition& a, const Condition& b) {
  Condition r;
  for (std::size_t i = 0; i < a.size; i = detail::clauseEnd(a, i)) {
    for (std::size_t j = 0; j < b.size; j = detail::clauseEnd(b, j)) {
      const std::size_t first = r.size;
      for (std::size_t k = i; k < detail::clauseEnd(a, i); ++k) detail::append(r, a.atoms[k]);
      for (std::size_t k = j; k < detail::clauseEnd(b, j); ++k) detail::append(r, b.atoms[k]);
      for (std::size_t k = first; k < r.size; ++k) r.atoms[k].opensClause = k == first && k > 0;
    }
  }
  return r;
}

constexpr Condition operator!(Condition a) {
  if (a.size != 1) throw "only a single keyword test can be negated";
  a.atoms[0].negated = !a.atoms[0].negated;
  return a;
}

#define BREVANT_CHAIN_ATOM(name, subject, match)                         \
  constexpr Condition name(KeywordView keys) {                           \
    return detail::atom(Subject::subject, KeywordTest::match, keys, {}); \
  }                                                                      \
  constexpr Condition name(std::string_view key) {                       \
    return detail::atom(Subject::subject, KeywordTest::match, {}, key);  \
  }
BREVANT_CHAIN_ATOM(tHas, Title, Contains)
BREVANT_CHAIN_ATOM(tEnds, Title, EndsWith)
BREVANT_CHAIN_ATOM(tStarts, Title, StartsWith)
BREVANT_CHAIN_ATOM(tIs, Title, Equals)
BREVANT_CHAIN_ATOM(l1Is, L1, Equals)
BREVANT_CHAIN_ATOM(l1Has, L1, Contains)
BREVANT_CHAIN_ATOM(l2Is, L2, Equals)
BREVANT_CHAIN_ATOM(l2Has, L2, Contains)
BREVANT_CHAIN_ATOM(derivedHas, Derived, Contains)
BREVANT_CHAIN_ATOM(derivedEnds, Derived, EndsWith)
BREVANT_CHAIN_ATOM(derivedStarts, Derived, StartsWith)
BREVANT_CHAIN_ATOM(derivedIs, Derived, Equals)
#undef BREVANT_CHAIN_ATOM

constexpr Condition hasTable() {
  return detail::atom(Subject::HasTable, KeywordTest::Equals, {}, {});
}
constexpr Condition always() { return detail::atom(Subject::Always, KeywordTest::Equals, {}, {}); }

// What the tests of one call read.
struct ConditionInputs {
  std::string_view t;
  std::string_view l1;
  std::string_view l2;
  bool hasTable;
  // The keyword hits of t, l1 and l2; without them tests search plainly.
  const KeywordHits* tHits = nullptr;
  const KeywordHits* l1Hits = nullptr;
  const KeywordHits* l2Hits = nullptr;
  // The derived copy and its hits, for the tests that read it.
  std::string_view derived = {};
  const KeywordHits* derivedHits = nullptr;
};

// Whether a test holds: clauses in order, atoms left to right, short-circuit.
bool holds(const Condition& test, const ConditionInputs& in);

// The same, with lists[i] the compiled list of atom i looked up in the
// matcher of the hits (or lists nullptr: each atom looks its list up).
bool holdsWith(const Condition& test, const ConditionInputs& in,
               const KeywordMatcher::CompiledList* const* lists);

// The keyword hits a test needs. When every clause has a plain (not
// negated) atom on t, l1 or l2 whose list was compiled, the test cannot hold
// unless one of those lists' hit-set words holds a hit in its text: then
// needsHit is set and the words are gathered per text.
struct NeededWords {
  bool needsHit = false;
  std::uint64_t t = 0, l1 = 0, l2 = 0;

  // False when the test cannot hold on texts with these hit words.
  bool mayHold(std::uint64_t tWords, std::uint64_t l1Words = 0, std::uint64_t l2Words = 0) const {
    return !needsHit || (t & tWords) != 0 || (l1 & l1Words) != 0 || (l2 & l2Words) != 0;
  }
};

// lists[i]: the compiled list of atom i, or nullptr.
NeededWords neededWords(const Condition& test, const KeywordMatcher::CompiledList* const* lists);

// Runs an ordered first-match chain: tries rules[0], rules[1], ... with
// holds(rule) and calls act(rule) on the first that holds. Returns the index
// of that rule, or -1 when none holds.
template <class Rule, class Holds, class Act>
int run_first_match(const Rule* rules, std::size_t count, Holds&& holds, Act&& act) {
  for (std::size_t i = 0; i < count; ++i) {
    if (holds(rules[i])) {
      act(rules[i]);
      return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace rule_chain
}  // namespace ClassifierEngineV2
