#include "rules/text/keyword_matcher.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace ClassifierEngineV2 {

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
  std::vector<std::string_view> patterns;
  std::unordered_map<std::string_view, std::uint32_t> ids;
  auto idOf = [&](std::string_view k) -> std::uint32_t {
    const auto [it, added] = ids.emplace(k, static_cast<std::uint32_t>(patterns.size()));
    if (!added) return it->second;
    if (patterns.size() >= kMaxPatterns)
      throw std::length_error("too many keywords for one matcher");
    if (k.empty()) emptyPattern_ = static_cast<std::int32_t>(patterns.size());
    patterns.push_back(k);
    patternLength_.push_back(static_cast<std::uint32_t>(k.size()));
    return it->second;
  };

  // Runs of ids per list, keyed by the address of the first entry; a longer
  // list from the same address replaces a shorter one.
  std::unordered_map<const std::string_view*, CompiledList> byAddress;
  std::vector<WordMask> words;
  for (const KeywordView& list : lists) {
    if (list.empty()) continue;
    auto& e = byAddress[list.begin()];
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
  unsigned bits = 4;
  while ((std::size_t{1} << bits) < byAddress.size() * 4) ++bits;
  slotShift_ = 64 - bits;
  const std::size_t slots = std::size_t{1} << bits;
  lists_.assign(slots, CompiledList{});
  for (const auto& [key, e] : byAddress) lists_[slotOf(key)] = e;

  buildTrie(patterns);
  buildLinks();
}

void KeywordMatcher::buildTrie(const std::vector<std::string_view>& patterns) {
  // In sorted order the patterns below a state are one run, and the runs of
  // its children follow each other: the trie is numbered breadth first
  // without any map, each state's children a run of ids in byte order.
  std::vector<std::uint32_t> order;
  for (std::uint32_t id = 0; id < patterns.size(); ++id) {
    if (!patterns[id].empty()) order.push_back(id);
  }
  std::sort(order.begin(), order.end(),
            [&](std::uint32_t a, std::uint32_t b) { return patterns[a] < patterns[b]; });
  // Per state: the run of sorted patterns below it and its depth.
  struct Span {
    std::uint32_t begin, end, depth;
  };
  std::vector<Span> spans{{0, static_cast<std::uint32_t>(order.size()), 0}};
  nodes_.assign(1, Node{});
  label_.assign(1, 0);
  for (std::size_t n = 0; n < spans.size(); ++n) {
    if (spans.size() > kNone) throw std::length_error("too many automaton states");
    const Span sp = spans[n];
    nodes_[n].firstChild = static_cast<std::uint16_t>(spans.size());
    std::uint32_t i = sp.begin;
    // A pattern that ends here sorts first in the run.
    if (i < sp.end && patterns[order[i]].size() == sp.depth) {
      nodes_[n].pattern = static_cast<std::uint16_t>(order[i]);
      ++i;
    }
    while (i < sp.end) {
      const unsigned char c = static_cast<unsigned char>(patterns[order[i]][sp.depth]);
      std::uint32_t j = i + 1;
      while (j < sp.end && static_cast<unsigned char>(patterns[order[j]][sp.depth]) == c) ++j;
      spans.push_back({i, j, sp.depth + 1});
      nodes_.push_back(Node{});
      label_.push_back(c);
      i = j;
    }
  }
  if (spans.size() >= kNone) throw std::length_error("too many automaton states");
  // The end of the last state's run of children.
  nodes_.push_back(Node{});
  nodes_.back().firstChild = static_cast<std::uint16_t>(spans.size());
}

void KeywordMatcher::buildLinks() {
  // Breadth-first order: a state's failure link and every state its step
  // passes have smaller ids, so they are complete when it is reached.
  const std::size_t states = nodes_.size() - 1;
  std::size_t rowCount = 0;
  for (std::size_t n = 0; n < states; ++n) {
    const Node& node = nodes_[n];
    const std::uint32_t children = nodes_[n + 1].firstChild - node.firstChild;
    if (n == 0 || children >= kRowChildren) ++rowCount;
  }
  rows_.assign(rowCount * kRowWidth, 0);
  std::uint16_t nextRow = 0;
  for (std::size_t n = 0; n < states; ++n) {
    Node& node = nodes_[n];
    const std::uint32_t begin = node.firstChild;
    const std::uint32_t end = nodes_[n + 1].firstChild;
    node.output = node.pattern != kNone ? static_cast<std::uint16_t>(n) : nodes_[node.fail].output;
    if (n == 0 || end - begin >= kRowChildren) {
      std::uint16_t* row = rows_.data() + static_cast<std::size_t>(nextRow) * kRowWidth;
      // The root's missing children lead back to it (the row is zero).
      if (n != 0) {
        for (std::size_t c = 0; c < kRowWidth; ++c)
          row[c] = static_cast<std::uint16_t>(step(node.fail, static_cast<unsigned char>(c)));
      }
      for (std::uint32_t i = begin; i < end; ++i) row[label_[i]] = static_cast<std::uint16_t>(i);
      node.row = nextRow++;
    }
    for (std::uint32_t i = begin; i < end; ++i)
      nodes_[i].fail = n == 0 ? 0 : static_cast<std::uint16_t>(step(node.fail, label_[i]));
  }
}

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
    for (std::uint32_t o = nodes_[state].output; o != 0; o = nodes_[nodes_[o].fail].output) {
      const auto id = static_cast<std::uint32_t>(nodes_[o].pattern);
      const std::uint64_t bit = 1ull << (id & 63);
      hits.contains[id >> 6] |= bit;
      hits.containsWords |= 1ull << (id >> 6);
      const std::size_t end = i + 1;
      if (end == patternLength_[id]) hits.prefix[id >> 6] |= bit;
      if (end == n) hits.suffix[id >> 6] |= bit;
    }
  }
}

namespace {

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
