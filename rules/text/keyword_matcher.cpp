#include "rules/text/keyword_matcher.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>

#include "rules/text/keyword_trie.h"

namespace ClassifierEngineV2 {

namespace {

// Slots of the compiled-list table per list, at least: probes stay short.
constexpr std::size_t kSlotsPerList = 2;
// The double array starts with one spare position per this many states.
constexpr std::size_t kSpareShare = 8;

}  // namespace

// An empty keyword passes Contains, StartsWith and EndsWith on every text, but Equals only on an
// empty one; scan() mirrors this through emptyPattern_.
bool plainKeywordTest(KeywordTest test, std::string_view s, std::string_view k) {
  switch (test) {
    case KeywordTest::Contains:
      return containsSv(s, k);
    case KeywordTest::StartsWith:
      return startsWithSv(s, k);
    case KeywordTest::EndsWith:
      return endsWithSv(s, k);
    case KeywordTest::Equals:
      return s == k;
  }
  return false;
}

int plainFirstHit(KeywordTest test, std::string_view s, KeywordView keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (plainKeywordTest(test, s, keys[i])) return static_cast<int>(i);
  }
  return -1;
}

KeywordMatcher::KeywordMatcher(const std::vector<KeywordView>& lists) {
  std::size_t listCount = 0;
  std::size_t entries = 0;
  for (const KeywordView& list : lists) {
    listCount += list.empty() ? 0 : 1;
    entries += list.size();
  }
  std::vector<std::string_view> patterns;
  // Distinct keywords by text: open addressing over id + 1 (0 is empty).
  std::size_t idSlots = 16;
  while (idSlots < entries * kSlotsPerList) idSlots *= 2;
  std::vector<std::uint32_t> idTable(idSlots, 0);
  ids_.reserve(entries);
  auto idOf = [&](std::string_view k) -> std::uint32_t {
    std::size_t i = std::hash<std::string_view>{}(k) & (idSlots - 1);
    for (; idTable[i] != 0; i = (i + 1) & (idSlots - 1)) {
      if (patterns[idTable[i] - 1] == k) return idTable[i] - 1;
    }
    const auto id = static_cast<std::uint32_t>(patterns.size());
    if (id >= kMaxPatterns) throw std::length_error("too many keywords for one matcher");
    if (k.empty()) emptyPattern_ = static_cast<std::int32_t>(id);
    idTable[i] = id + 1;
    patterns.push_back(k);
    patternLength_.push_back(static_cast<std::uint32_t>(k.size()));
    return id;
  };

  // Runs of ids per list, keyed by the address of the first entry; a longer
  // list from the same address replaces a shorter one.
  unsigned bits = 4;
  while ((std::size_t{1} << bits) < listCount * kSlotsPerList) ++bits;
  slotShift_ = 64 - bits;
  lists_.assign(std::size_t{1} << bits, CompiledList{});
  std::vector<WordMask> words;
  for (const KeywordView& list : lists) {
    if (list.empty()) continue;
    CompiledList& e = lists_[slotOf(list.begin())];
    if (e.key != nullptr && e.size >= list.size()) continue;
    e.key = list.begin();
    e.size = static_cast<std::uint32_t>(list.size());
    e.firstId = static_cast<std::uint32_t>(ids_.size());
    words.clear();
    for (std::string_view k : list) {
      const std::uint32_t id = idOf(k);
      ids_.push_back(static_cast<std::uint16_t>(id));
      const std::uint32_t w = id >> 6;
      auto at = std::lower_bound(words.begin(), words.end(), w,
                                 [](const WordMask& m, std::uint32_t v) { return m.word < v; });
      if (at == words.end() || at->word != w) at = words.insert(at, WordMask{w, 0});
      at->bits |= 1ull << (id & 63);
    }
    e.firstMask = static_cast<std::uint32_t>(masks_.size());
    e.maskCount = static_cast<std::uint32_t>(words.size());
    e.words = 0;
    for (const WordMask& m : words) {
      masks_.push_back(m);
      e.words |= 1ull << m.word;
    }
  }

  buildAutomaton(buildKeywordTrie(patterns));
}

void KeywordMatcher::buildAutomaton(const KeywordTrie& trie) {
  stateCount_ = trie.size();
  // Position of each trie state; the root stays at 0.
  std::vector<std::uint32_t> pos(stateCount_, 0);
  // Few positions stay free, so the array rarely grows past this size.
  slots_.assign(stateCount_ + stateCount_ / kSpareShare + 2 * kByteValues, Slot{});
  // Positions below kByteValues can take only children on small bytes and
  // may stay free for long: they are kept as a bit set. Above, every
  // position below firstFree is taken.
  std::uint64_t lowFree[kByteValues / 64];
  for (std::uint64_t& w : lowFree) w = ~std::uint64_t{0};
  std::uint32_t firstFree = kByteValues;
  auto occupy = [&](std::uint32_t p, std::uint32_t parent) {
    slots_[p].check = static_cast<std::uint16_t>(parent);
    if (p < kByteValues) lowFree[p >> 6] &= ~(std::uint64_t{1} << (p & 63));
  };
  // The first free position at or after p.
  auto freeFrom = [&](std::uint32_t p) {
    for (std::uint32_t w = p >> 6; w < kByteValues / 64; ++w) {
      const std::uint64_t bits =
          lowFree[w] & (w == p >> 6 ? ~std::uint64_t{0} << (p & 63) : ~std::uint64_t{0});
      if (bits != 0) return w * 64 + static_cast<std::uint32_t>(__builtin_ctzll(bits));
    }
    p = std::max(p, firstFree);
    while (slots_[p].check != kFree) ++p;
    return p;
  };
  occupy(0, 0);
  std::uint32_t maxBase = 0;
  for (std::uint32_t n = 0; n < stateCount_; ++n) {
    const std::uint32_t begin = trie.childBegin(n);
    const std::uint32_t end = trie.childEnd(n);
    if (begin == end) continue;
    // The lowest base at which every child finds a free position: the first
    // child runs over the free positions.
    const std::uint32_t minLabel = trie.states[begin].label;
    std::uint32_t first = freeFrom(minLabel);
    for (;;) {
      if (first + kByteValues >= slots_.size()) slots_.resize(slots_.size() * 3 / 2, Slot{});
      bool fits = true;
      for (std::uint32_t i = begin + 1; i < end && fits; ++i)
        fits = slots_[first - minLabel + trie.states[i].label].check == kFree;
      if (fits) break;
      first = freeFrom(first + 1);
    }
    const std::uint32_t base = first - minLabel;
    slots_[pos[n]].base = base;
    maxBase = std::max(maxBase, base);
    for (std::uint32_t i = begin; i < end; ++i) {
      const std::uint32_t p = base + trie.states[i].label;
      if (p >= kFree) throw std::length_error("too many automaton states");
      occupy(p, pos[n]);
      pos[i] = p;
    }
    while (slots_[firstFree].check != kFree) ++firstFree;
  }
  // The array ends where the highest base's row does.
  std::size_t used = slots_.size();
  while (used > 1 && slots_[used - 1].check == kFree) --used;
  slots_.resize(std::max<std::size_t>(used, maxBase + kByteValues));
  slots_.shrink_to_fit();

  for (std::uint32_t i = trie.childBegin(0); i < trie.childEnd(0); ++i)
    root_[trie.states[i].label] = static_cast<std::uint16_t>(pos[i]);
  // Breadth-first order: a state's failure link and every state its step
  // passes are shallower, so they are complete when it is reached.
  for (std::uint32_t n = 0; n < stateCount_; ++n) {
    Slot& slot = slots_[pos[n]];
    if (trie.states[n].pattern != KeywordTrie::kNoPattern)
      slot.pattern = static_cast<std::uint16_t>(trie.states[n].pattern);
    slot.output =
        slot.pattern != kFree ? static_cast<std::uint16_t>(pos[n]) : slots_[slot.fail].output;
    for (std::uint32_t i = trie.childBegin(n); i < trie.childEnd(n); ++i) {
      slots_[pos[i]].fail =
          n == 0 ? 0 : static_cast<std::uint16_t>(step(slot.fail, trie.states[i].label));
    }
  }
}

// The ids may belong to a longer list with the same start, so only the first keys.size() entries
// answer for keys.
const std::uint16_t* KeywordMatcher::idsOf(KeywordView keys) const {
  const CompiledList* l = find(keys);
  return l == nullptr ? nullptr : ids(*l);
}

void KeywordMatcher::scan(std::string_view s, Hits& hits) const {
  // Only the words that hold this matcher's patterns are read.
  const std::size_t words = (patternLength_.size() + 63) / 64;
  std::memset(hits.contains, 0, words * sizeof(std::uint64_t));
  std::memset(hits.prefix, 0, words * sizeof(std::uint64_t));
  std::memset(hits.suffix, 0, words * sizeof(std::uint64_t));
  hits.containsWords = 0;
  const std::size_t n = s.size();
  if (emptyPattern_ >= 0) {
    const auto id = static_cast<std::uint32_t>(emptyPattern_);
    hits.contains[id >> 6] |= 1ull << (id & 63);
    hits.prefix[id >> 6] |= 1ull << (id & 63);
    hits.suffix[id >> 6] |= 1ull << (id & 63);
    hits.containsWords |= 1ull << (id >> 6);
  }
  std::uint32_t state = 0;
  for (std::size_t i = 0; i < n; ++i) {
    state = step(state, static_cast<unsigned char>(s[i]));
    for (std::uint32_t o = slots_[state].output; o != 0; o = slots_[slots_[o].fail].output) {
      const std::uint32_t id = slots_[o].pattern;
      const std::uint64_t bit = 1ull << (id & 63);
      hits.contains[id >> 6] |= bit;
      hits.containsWords |= 1ull << (id >> 6);
      if (i + 1 == patternLength_[id]) hits.prefix[id >> 6] |= bit;
    }
  }
  // The patterns that end the text are those of the last state's chain.
  for (std::uint32_t o = slots_[state].output; o != 0; o = slots_[slots_[o].fail].output) {
    const std::uint32_t id = slots_[o].pattern;
    hits.suffix[id >> 6] |= 1ull << (id & 63);
  }
}

namespace {

// Equals has no set and would fall through to suffix, so callers must handle it first.
const std::uint64_t* setOf(const KeywordMatcher::Hits& h, KeywordTest test) {
  return test == KeywordTest::Contains     ? h.contains
         : test == KeywordTest::StartsWith ? h.prefix
                                           : h.suffix;
}

}  // namespace

int KeywordHits::firstHit(KeywordTest test, const KeywordMatcher::CompiledList* list,
                          KeywordView keys) const {
  if (list == nullptr) return plainFirstHit(test, s_, keys);
  const KeywordMatcher::Hits& h = hits();
  // No pattern of the list occurs at all: every test fails.
  if ((list->words & h.containsWords) == 0) return -1;
  const std::uint16_t* ids = m_.ids(*list);
  const std::size_t n = keys.size();
  if (test == KeywordTest::Equals) {
    for (std::size_t i = 0; i < n; ++i) {
      // A prefix hit as long as the text is the whole text.
      if (m_.patternLength(ids[i]) == s_.size() && KeywordMatcher::Hits::bit(h.prefix, ids[i]))
        return static_cast<int>(i);
    }
    return -1;
  }
  const std::uint64_t* set = setOf(h, test);
  for (std::size_t i = 0; i < n; ++i) {
    if (KeywordMatcher::Hits::bit(set, ids[i])) return static_cast<int>(i);
  }
  return -1;
}

bool KeywordHits::anyHit(KeywordTest test, const KeywordMatcher::CompiledList* list,
                         KeywordView keys) const {
  // The word masks cover the whole compiled list: only for a test of all of it.
  if (list == nullptr || list->size != keys.size() || test == KeywordTest::Equals)
    return firstHit(test, list, keys) >= 0;
  const KeywordMatcher::Hits& h = hits();
  if ((list->words & h.containsWords) == 0) return false;
  const std::uint64_t* set = setOf(h, test);
  const KeywordMatcher::WordMask* m = m_.masks(*list);
  // Each step tests up to 64 patterns at once, without telling which entry hit.
  for (std::uint32_t i = 0; i < list->maskCount; ++i) {
    if (set[m[i].word] & m[i].bits) return true;
  }
  return false;
}

}  // namespace ClassifierEngineV2

namespace ClassifierEngineV2 {

int KeywordHits::count(KeywordTest test, KeywordView keys) const {
  int n = 0;
  const KeywordMatcher::CompiledList* list = m_.find(keys);
  // Equals has no bit set to read, so it is counted by plain comparison even for a compiled list.
  if (list == nullptr || test == KeywordTest::Equals) {
    for (std::string_view k : keys) n += plainKeywordTest(test, s_, k) ? 1 : 0;
    return n;
  }
  const std::uint64_t* set = setOf(hits(), test);
  const std::uint16_t* ids = m_.ids(*list);
  for (std::size_t i = 0; i < keys.size(); ++i) n += KeywordMatcher::Hits::bit(set, ids[i]) ? 1 : 0;
  return n;
}

}  // namespace ClassifierEngineV2
