// One multi-pattern keyword matcher over bytes (an Aho-Corasick automaton
// kept compact: the trie's transitions in a double array, failure links, and
// one full row of transitions for the root; about 12 bytes a state, built in
// one pass over the sorted keywords).
// Every keyword of the compiled lists is a pattern; one scan of a text gives
// every pattern that occurs in it, and whether it starts it, ends it or is
// all of it. A keyword test of a compiled list is then a look-up of its
// patterns; a list that was not compiled is tested by plain search, with the
// same result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "rules/text/build_once.h"
#include "rules/text/text_utils.h"

namespace ClassifierEngineV2 {

struct KeywordTrie;

enum class KeywordTest : std::uint8_t { Contains, StartsWith, EndsWith, Equals };

// A constant table of keyword lists, as handed to the matcher.
struct KeywordListSet {
  const KeywordView* lists = nullptr;
  std::size_t size = 0;

  constexpr KeywordListSet() = default;
  template <std::size_t N>
  constexpr KeywordListSet(const KeywordView (&a)[N]) : lists(a), size(N) {}
  constexpr const KeywordView* begin() const { return lists; }
  constexpr const KeywordView* end() const { return lists + size; }
};

class KeywordMatcher {
 public:
  // Most distinct keywords one matcher holds; hit sets are this many bits.
  static constexpr std::size_t kMaxPatterns = 4096;

  // Compiles every keyword of every list. Lists are known by where their
  // first entry lives, so a test of the same table, or of a run of it that
  // starts at a compiled address, finds its patterns.
  explicit KeywordMatcher(const std::vector<KeywordView>& lists);

  std::size_t patternCount() const { return patternLength_.size(); }
  std::size_t patternLength(std::uint32_t id) const { return patternLength_[id]; }
  // States of the automaton, and the positions of its double array.
  std::size_t stateCount() const { return stateCount_; }
  std::size_t slotCount() const { return slots_.size(); }

  // A compiled list: its pattern ids in list order, and the same ids as
  // (word, bits) pairs of the hit sets, one pair per word.
  struct CompiledList {
    const std::string_view* key = nullptr;
    std::uint32_t size = 0;
    std::uint32_t firstId = 0;    // into ids_
    std::uint32_t firstMask = 0;  // into masks_
    std::uint32_t maskCount = 0;
    // Bit w set when a pattern of the list lies in hit-set word w.
    std::uint64_t words = 0;
  };
  struct WordMask {
    std::uint32_t word;
    std::uint64_t bits;
  };

  // The compiled list that starts where keys starts and is at least as long,
  // or nullptr.
  const CompiledList* find(KeywordView keys) const {
    if (keys.empty() || lists_.empty()) return nullptr;
    const CompiledList& e = lists_[slotOf(keys.begin())];
    if (e.key == nullptr || e.size < keys.size()) return nullptr;
    return &e;
  }
  const std::uint16_t* ids(const CompiledList& l) const { return ids_.data() + l.firstId; }
  const WordMask* masks(const CompiledList& l) const { return masks_.data() + l.firstMask; }
  // Pattern ids of keys, in list order, or nullptr when not compiled.
  const std::uint16_t* idsOf(KeywordView keys) const;

  struct Hits;
  void scan(std::string_view s, Hits& hits) const;

  // Patterns found in one text, as three bit sets indexed by pattern id.
  struct Hits {
    static constexpr std::size_t kWords = kMaxPatterns / 64;
    static_assert(kWords <= 64, "one summary bit per hit-set word");
    std::uint64_t contains[kWords];
    std::uint64_t prefix[kWords];
    std::uint64_t suffix[kWords];
    // Bit w set when contains[w] is not zero (prefix and suffix hits are
    // contains hits too): one test rejects a list none of whose patterns
    // occur.
    std::uint64_t containsWords;

    static bool bit(const std::uint64_t* set, std::uint32_t id) {
      return (set[id >> 6] >> (id & 63)) & 1u;
    }
  };

 private:
  // A position of the double array: a state of the automaton (the root is
  // 0) or a free slot. Positions fit 16 bits.
  struct Slot {
    // The child on byte c lies at base + c when its check names this state.
    std::uint32_t base = 0;
    std::uint16_t check = kFree;
    std::uint16_t fail = 0;
    // Nearest state on the failure chain (this one included) that ends a
    // pattern; 0 when none.
    std::uint16_t output = 0;
    // The pattern this state ends, or kFree.
    std::uint16_t pattern = kFree;
  };
  static constexpr std::uint16_t kFree = 0xFFFF;
  static constexpr std::size_t kByteValues = 256;
  // The state after s on byte c.
  std::uint32_t step(std::uint32_t s, unsigned char c) const {
    while (s != 0) {
      const Slot& n = slots_[s];
      const std::uint32_t t = n.base + c;
      if (slots_[t].check == s) return t;
      s = n.fail;
    }
    return root_[c];
  }
  void buildAutomaton(const KeywordTrie& trie);
  std::size_t slotOf(const std::string_view* key) const {
    // Fibonacci hashing of the address into 2^(64 - slotShift_) slots.
    const auto v = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
    const std::size_t mask = lists_.size() - 1;
    auto i = static_cast<std::size_t>((v * 0x9E3779B97F4A7C15ull) >> slotShift_);
    while (lists_[i].key != nullptr && lists_[i].key != key) i = (i + 1) & mask;
    return i;
  }

  std::vector<Slot> slots_;
  // The root's full row: its child on each byte, or the root.
  std::uint16_t root_[kByteValues] = {};
  std::size_t stateCount_ = 0;
  std::vector<std::uint32_t> patternLength_;
  std::int32_t emptyPattern_ = -1;
  std::vector<std::uint16_t> ids_;
  std::vector<WordMask> masks_;
  std::vector<CompiledList> lists_;  // open addressing by address
  unsigned slotShift_ = 60;
};

// A matcher compiled at first use from the lists a function returns, then
// kept for the life of the process; each rule library holds its own.
using OnceKeywordMatcher = BuiltOnce<KeywordMatcher>;

// The keyword hits of one text, scanned on first use.
class KeywordHits {
 public:
  KeywordHits(const KeywordMatcher& m, std::string_view s) : m_(m), s_(s) {}
  KeywordHits(const KeywordHits&) = delete;
  KeywordHits& operator=(const KeywordHits&) = delete;

  std::string_view text() const { return s_; }
  // Bit w set when some pattern in hit-set word w occurs in the text; a list
  // whose CompiledList::words share no bit with it has no hit at all.
  std::uint64_t hitWords() const { return hits().containsWords; }

  // Whether some entry of keys passes the test on the text.
  bool any(KeywordTest test, KeywordView keys) const { return any(test, m_.find(keys), keys); }
  // Index of the first entry, in list order, that passes; -1 when none.
  int first(KeywordTest test, KeywordView keys) const { return first(test, m_.find(keys), keys); }
  // The same with the compiled list of keys already looked up (nullptr when
  // keys was not compiled).
  // A list none of whose patterns occur fails every test at once.
  bool any(KeywordTest test, const KeywordMatcher::CompiledList* list, KeywordView keys) const {
    if (list != nullptr && (list->words & hits().containsWords) == 0) return false;
    return anyHit(test, list, keys);
  }
  int first(KeywordTest test, const KeywordMatcher::CompiledList* list, KeywordView keys) const {
    if (list != nullptr && (list->words & hits().containsWords) == 0) return -1;
    return firstHit(test, list, keys);
  }

  bool contains(KeywordView keys) const { return any(KeywordTest::Contains, keys); }
  bool startsWith(KeywordView keys) const { return any(KeywordTest::StartsWith, keys); }
  bool endsWith(KeywordView keys) const { return any(KeywordTest::EndsWith, keys); }
  bool equals(KeywordView keys) const { return any(KeywordTest::Equals, keys); }
  // How many entries of keys pass the test (a repeated entry counts again).
  int count(KeywordTest test, KeywordView keys) const;
  // Whether the pattern with this id occurs in the text.
  bool containsId(std::uint32_t id) const { return KeywordMatcher::Hits::bit(hits().contains, id); }
  // Index of the first entry, in list order, that occurs in the text.
  int firstContained(KeywordView keys) const { return first(KeywordTest::Contains, keys); }

 private:
  const KeywordMatcher::Hits& hits() const {
    if (!scanned_) {
      m_.scan(s_, hits_);
      scanned_ = true;
    }
    return hits_;
  }
  bool anyHit(KeywordTest test, const KeywordMatcher::CompiledList* list, KeywordView keys) const;
  int firstHit(KeywordTest test, const KeywordMatcher::CompiledList* list, KeywordView keys) const;

  const KeywordMatcher& m_;
  std::string_view s_;
  mutable bool scanned_ = false;
  mutable KeywordMatcher::Hits hits_;
};

// The plain test of one keyword: std::string_view::find and comparisons.
bool plainKeywordTest(KeywordTest test, std::string_view s, std::string_view k);
// The plain first hit of a list, in list order; -1 when none.
int plainFirstHit(KeywordTest test, std::string_view s, KeywordView keys);

}  // namespace ClassifierEngineV2
