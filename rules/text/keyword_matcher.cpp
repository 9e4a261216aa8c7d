/*
 * Compiles keyword lists into one automaton and answers keyword tests from bit sets filled by a
 * single scan of the text. The constructor gives each distinct keyword an id, records the ids and
 * bit masks of each list, then turns the trie into a state table. A scan walks that table and sets
 * contains, prefix and suffix bits by id, which KeywordHits reads when it tests a list. Lists that
 * were not compiled go through the plain functions, so both routes must keep giving the same
 * answers.
 */
#include "rules/text/keyword_matcher.h"

#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace ClassifierEngineV2 {

namespace {}  // namespace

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

// Lists are kept by address, so the keyword tables must stay where they are for as long as the
// matcher is used.
KeywordMatcher::KeywordMatcher(const std::vector<KeywordView>& lists) {
  // The trie, built with ordered child maps and flattened below.
  std::vector<std::map<unsigned char, std::uint32_t>> children(1);
  std::vector<std::int32_t> terminal(1, -1);
  std::unordered_map<std::string_view, std::uint32_t> ids;
  // Equal keywords share one id, even across lists, so ids_ may repeat an id while the trie holds
  // the keyword once.
  auto idOf = [&](std::string_view k) -> std::uint32_t {
    const auto found = ids.find(k);
    if (found != ids.end()) return found->second;
    const auto id = static_cast<std::uint32_t>(patternLength_.size());
    if (id >= kMaxPatterns) throw std::length_error("too many keywords for one matcher");
    patternLength_.push_back(static_cast<std::uint32_t>(k.size()));
    ids.emplace(k, id);
    // The empty keyword gets no trie node: it would end at the root, and an output of 0 already
    // means that no pattern ends here.
    if (k.empty()) {
      emptyPattern_ = static_cast<std::int32_t>(id);
      return id;
    }
    std::uint32_t node = 0;
    for (unsigned char c : k) {
      auto it = children[node].find(c);
      if (it == children[node].end()) {
        const auto next = static_cast<std::uint32_t>(children.size());
        children[node].emplace(c, next);
        // terminal grows in step with children, so one index serves both.
        children.emplace_back();
        terminal.push_back(-1);
        node = next;
      } else {
        node = it->second;
      }
    }
    terminal[node] = static_cast<std::int32_t>(id);
    return id;
  };

  // Runs of ids per list, keyed by the address of the first entry; a longer
  // list from the same address replaces a shorter one.
  std::unordered_map<const std::string_view*, CompiledList> byAddress;
  for (const KeywordView& list : lists) {
    if (list.empty()) continue;
    auto& e = byAddress[list.begin()];
    if (e.key != nullptr && e.size >= list.size()) continue;
    e.key = list.begin();
    e.size = static_cast<std::uint32_t>(list.size());
    e.firstId = static_cast<std::uint32_t>(ids_.size());
    std::map<std::uint32_t, std::uint64_t> words;
    for (std::string_view k : list) {
      const std::uint32_t id = idOf(k);
      // Ids stay below kMaxPatterns (4096), so they fit 16 bits.
      ids_.push_back(static_cast<std::uint16_t>(id));
      // Id 70 lands in word 1, bit 6.
      words[id >> 6] |= 1ull << (id & 63);
    }
    e.firstMask = static_cast<std::uint32_t>(masks_.size());
    e.maskCount = static_cast<std::uint32_t>(words.size());
    for (const auto& [w, bits] : words) {
      masks_.push_back(WordMask{w, bits});
      e.words |= 1ull << w;
    }
  }
  // At least four slots per list, so the probing in slotOf always meets an empty slot and ends.
  // Ten lists need 40, which gives 64 slots, bits 6 and shift 58.
  unsigned bits = 4;
  while ((std::size_t{1} << bits) < byAddress.size() * 4) ++bits;
  slotShift_ = 64 - bits;
  const std::size_t slots = std::size_t{1} << bits;
  lists_.assign(slots, CompiledList{});
  // slotOf reads lists_.size() and slotShift_, so both must be set before the first insert.
  for (const auto& [key, e] : byAddress) lists_[slotOf(key)] = e;

  // Flatten the trie in breadth-first order and set the failure links.
  nodes_.assign(children.size(), Node{});
  for (std::size_t n = 0; n < children.size(); ++n) {
    nodes_[n].childBegin = static_cast<std::uint32_t>(childBytes_.size());
    nodes_[n].childCount = static_cast<std::uint16_t>(children[n].size());
    nodes_[n].pattern = terminal[n];
    for (const auto& [c, next] : children[n]) {
      childBytes_.push_back(c);
      childNodes_.push_back(next);
    }
    // The root is left out because rootNext_ already serves as its table. A 0 entry means no
    // child, as the root is never a child.
    if (n != 0 && children[n].size() >= kDenseChildren) {
      nodes_[n].dense = static_cast<std::int32_t>(dense_.size());
      dense_.resize(dense_.size() + 256, 0);
      for (const auto& [c, next] : children[n]) dense_[nodes_[n].dense + c] = next;
    }
  }
  for (const auto& [c, next] : children[0]) rootNext_[c] = next;
  std::vector<std::uint32_t> queue;
  // Depth-one nodes are linked to the root by hand; the search below would find each of them as
  // its own failure target.
  for (const auto& [c, next] : children[0]) {
    nodes_[next].fail = 0;
    queue.push_back(next);
  }
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const std::uint32_t n = queue[head];
    const Node& node = nodes_[n];
    // The failure node is shallower and was handled earlier in the queue, so its output is final
    // here.
    nodes_[n].output = node.pattern >= 0 ? n : nodes_[node.fail].output;
    for (std::uint32_t i = 0; i < node.childCount; ++i) {
      const unsigned char c = childBytes_[node.childBegin + i];
      const std::uint32_t next = childNodes_[node.childBegin + i];
      std::uint32_t f = node.fail;
      std::uint32_t target = 0;
      // Tries ever shorter suffixes until one can be extended by c. Ending at the root with target
      // 0 means none can.
      for (;;) {
        target = f == 0 ? rootNext_[c] : child(f, c);
        if (target != 0 || f == 0) break;
        f = nodes_[f].fail;
      }
      nodes_[next].fail = target;
      queue.push_back(next);
    }
  }

  // The full transition table over byte classes: a byte that no keyword
  // holds is class 0; a missing child follows the failure link, whose row
  // is complete already (breadth-first order).
  for (std::size_t b = 0; b < 256; ++b) classOf_[b] = 0;
  classCount_ = 1;
  for (unsigned char c : childBytes_) {
    if (classOf_[c] != 0) continue;
    classOf_[c] = static_cast<std::uint8_t>(classCount_++);
  }
  // next_ stores states in 16 bits, so a larger automaton would wrap.
  if (nodes_.size() > 0xFFFF) throw std::length_error("too many automaton states");
  next_.assign(nodes_.size() * classCount_, 0);
  for (std::size_t b = 0; b < 256; ++b)
    next_[classOf_[b]] = static_cast<std::uint16_t>(rootNext_[b]);
  for (const std::uint32_t n : queue) {
    std::uint16_t* row = next_.data() + n * classCount_;
    const std::uint16_t* failRow = next_.data() + nodes_[n].fail * classCount_;
    // Class 0 leads back to the root from every state.
    for (std::size_t cls = 1; cls < classCount_; ++cls) row[cls] = failRow[cls];
    const Node& node = nodes_[n];
    for (std::uint32_t i = 0; i < node.childCount; ++i) {
      row[classOf_[childBytes_[node.childBegin + i]]] =
          static_cast<std::uint16_t>(childNodes_[node.childBegin + i]);
    }
  }
  // Only the table and the output links are needed from here on.
  childBytes_ = {};
  childNodes_ = {};
  dense_ = {};
}

// Only for use while building: the constructor empties the arrays it reads, though nodes_ keeps
// its offsets into them.
std::uint32_t KeywordMatcher::child(std::uint32_t node, unsigned char c) const {
  const Node& n = nodes_[node];
  if (n.dense >= 0) return dense_[static_cast<std::size_t>(n.dense) + c];
  const unsigned char* b = childBytes_.data() + n.childBegin;
  for (std::uint32_t i = 0; i < n.childCount; ++i) {
    if (b[i] == c) return childNodes_[n.childBegin + i];
  }
  return 0;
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
  // Words past this count stay unset, so hits may only be read with ids of the matcher that filled
  // them.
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
  const std::uint16_t* next = next_.data();
  for (std::size_t i = 0; i < n; ++i) {
    state = next[state * classCount_ + classOf_[static_cast<unsigned char>(s[i])]];
    // Visits every pattern that ends at this byte, longest first. With "she" and "he" as patterns,
    // the text "she" reports "she", then "he" through the failure link.
    for (std::uint32_t o = nodes_[state].output; o != 0; o = nodes_[nodes_[o].fail].output) {
      const auto id = static_cast<std::uint32_t>(nodes_[o].pattern);
      const std::uint64_t bit = 1ull << (id & 63);
      hits.contains[id >> 6] |= bit;
      hits.containsWords |= 1ull << (id >> 6);
      const std::size_t end = i + 1;
      // An end equal to the pattern's length means the match began at byte 0. In "she", "he" ends
      // at 3 but has length 2, so it is a suffix hit only.
      if (end == patternLength_[id]) hits.prefix[id >> 6] |= bit;
      if (end == n) hits.suffix[id >> 6] |= bit;
    }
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
