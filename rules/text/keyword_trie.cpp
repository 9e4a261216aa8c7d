#include "rules/text/keyword_trie.h"

#include <algorithm>

namespace ClassifierEngineV2 {

namespace {

// Leading bytes of a pattern packed into its sort key.
constexpr std::size_t kHeadBytes = 8;

}  // namespace

KeywordTrie buildKeywordTrie(const std::vector<std::string_view>& patterns) {
  // In sorted order the patterns below a state are one run, and the runs of
  // its children follow each other: the trie is numbered breadth first
  // without any map.
  std::vector<std::uint32_t> order;
  order.reserve(patterns.size());
  // No more states than pattern bytes, and the root.
  std::size_t bytes = 1;
  for (std::uint32_t id = 0; id < patterns.size(); ++id) {
    bytes += patterns[id].size();
    if (!patterns[id].empty()) order.push_back(id);
  }
  // The first bytes as one number order most pairs without a comparison of
  // the texts.
  std::vector<std::uint64_t> head(patterns.size());
  for (std::uint32_t id : order) {
    std::uint64_t h = 0;
    for (std::size_t i = 0; i < kHeadBytes; ++i) {
      h = h << 8 | (i < patterns[id].size() ? static_cast<unsigned char>(patterns[id][i]) : 0u);
    }
    head[id] = h;
  }
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    return head[a] != head[b] ? head[a] < head[b] : patterns[a] < patterns[b];
  });
  // Per state: the run of sorted patterns below it and its depth.
  struct Span {
    std::uint32_t begin, end, depth;
  };
  std::vector<Span> spans{{0, static_cast<std::uint32_t>(order.size()), 0}};
  spans.reserve(bytes);
  KeywordTrie trie;
  trie.states.reserve(bytes + 1);
  trie.states.assign(1, KeywordTrie::State{});
  for (std::size_t n = 0; n < spans.size(); ++n) {
    const Span sp = spans[n];
    trie.states[n].firstChild = static_cast<std::uint32_t>(spans.size());
    std::uint32_t i = sp.begin;
    // A pattern that ends here sorts first in the run.
    if (i < sp.end && patterns[order[i]].size() == sp.depth) trie.states[n].pattern = order[i++];
    while (i < sp.end) {
      const auto c = static_cast<unsigned char>(patterns[order[i]][sp.depth]);
      std::uint32_t j = i + 1;
      while (j < sp.end && static_cast<unsigned char>(patterns[order[j]][sp.depth]) == c) ++j;
      spans.push_back({i, j, sp.depth + 1});
      KeywordTrie::State child;
      child.label = c;
      trie.states.push_back(child);
      i = j;
    }
  }
  KeywordTrie::State end;
  end.firstChild = static_cast<std::uint32_t>(spans.size());
  trie.states.push_back(end);
  return trie;
}

}  // namespace ClassifierEngineV2
