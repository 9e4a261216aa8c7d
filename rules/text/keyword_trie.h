// The trie of a matcher's patterns, numbered breadth first: each state's
// children are one run of ids in byte order. It is what the matcher's
// automaton is laid out from, and is dropped once that is built.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace ClassifierEngineV2 {

struct KeywordTrie {
  static constexpr std::uint32_t kNoPattern = 0xFFFFFFFF;
  struct State {
    // Its children are the states [firstChild, next state's firstChild).
    std::uint32_t firstChild = 0;
    // The pattern this state ends, or kNoPattern.
    std::uint32_t pattern = kNoPattern;
    // The byte on the edge into it.
    unsigned char label = 0;
  };
  // One more than the states: the last one's firstChild ends the run of the
  // state before it.
  std::vector<State> states;

  std::size_t size() const { return states.size() - 1; }
  std::uint32_t childBegin(std::uint32_t s) const { return states[s].firstChild; }
  std::uint32_t childEnd(std::uint32_t s) const { return states[s + 1].firstChild; }
};

// The trie of patterns[id] for every id (empty patterns are left out). The
// patterns must be distinct: the matcher gives each text one id.
KeywordTrie buildKeywordTrie(const std::vector<std::string_view>& patterns);

}  // namespace ClassifierEngineV2
