#include "rules/text/title_normalise.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "rules/text/keyword_matcher.h"

namespace ClassifierEngineV2 {

namespace {

constexpr std::string_view kInvoiceWords[] = {"发票", "客票"};

struct BracketPair {
  std::string_view open;
  std::string_view close;
};

constexpr BracketPair kEnclosingPairs[] = {{"《", "》"}, {"【", "】"}, {"-", "-"}, {"(", ")"}};
constexpr BracketPair kBalancedPairs[] = {{"(", ")"}, {"《", "》"}, {"【", "】"}};

void removeAll(std::string& s, std::string_view x) { string_replace_chained(s, x, {}); }

// The text of s before the last occurrence of x, or all of s when x is absent.
std::string beforeLast(const std::string& s, std::string_view x) {
  const std::size_t p = s.rfind(x);
  return p == std::string::npos ? s : s.substr(0, p);
}

// The text of s before the first occurrence of x, or all of s.
std::string beforeFirst(const std::string& s, std::string_view x) {
  const std::size_t p = s.find(x);
  return p == std::string::npos ? s : s.substr(0, p);
}

constexpr std::size_t kCorrectionCount = std::size(kTitleCorrections);

constexpr std::array<std::string_view, kCorrectionCount> wrongWords() {
  std::array<std::string_view, kCorrectionCount> words{};
  for (std::size_t i = 0; i < kCorrectionCount; ++i) words[i] = kTitleCorrections[i].wrong;
  return words;
}

// The words the corrections look for, in their order.
constexpr std::array<std::string_view, kCorrectionCount> kWrongWords = wrongWords();

const KeywordMatcher& correctionMatcher() {
  static OnceKeywordMatcher matcher;
  return matcher.get([] { return title_correction_keyword_lists(); });
}

// Whether a and b can overlap in some text: one holds the other, or an end
// of one is the start of the other.
constexpr bool canOverlap(std::string_view a, std::string_view b) {
  if (a.find(b) != std::string_view::npos || b.find(a) != std::string_view::npos) return true;
  for (std::size_t k = 1; k < a.size() && k < b.size(); ++k) {
    if (a.substr(a.size() - k) == b.substr(0, k) || b.substr(b.size() - k) == a.substr(0, k))
      return true;
  }
  return false;
}

// Whether applying correction i can make correction j > i occur or stop
// occurring, where no replacement takes in bytes of another: a word that
// disappears overlapped the replaced word, and a word that appears overlaps
// the replacement. Removing text can join any two neighbours.
constexpr bool canChange(std::size_t i, std::size_t j) {
  const TitleCorrection& c = kTitleCorrections[i];
  return c.right.empty() || canOverlap(c.wrong, kTitleCorrections[j].wrong) ||
         canOverlap(c.right, kTitleCorrections[j].wrong);
}

// Per correction, the later corrections it can change, one bit each.
using ChangeTable = std::array<std::uint64_t, kCorrectionCount>;

constexpr ChangeTable changeTable() {
  ChangeTable t{};
  for (std::size_t i = 0; i < kCorrectionCount; ++i) {
    for (std::size_t j = i + 1; j < kCorrectionCount; ++j) {
      if (canChange(i, j)) t[i] |= std::uint64_t{1} << j;
    }
  }
  return t;
}

constexpr ChangeTable kCanChange = changeTable();

}  // namespace

std::vector<KeywordView> title_correction_keyword_lists() { return {KeywordView(kWrongWords)}; }

std::string preprocess_title_for_name(const std::string& title) {
  std::string t = fullwidth_to_halfwidth(title);
  for (const BracketPair& p : kEnclosingPairs) {
    if (startsWithSv(t, p.open) && endsWithSv(t, p.close)) {
      t.erase(0, p.open.size());
      if (endsWithSv(t, p.close)) t.resize(t.size() - p.close.size());
    }
  }
  for (const BracketPair& p : kBalancedPairs) {
    if (containsSv(t, p.open) != containsSv(t, p.close)) {
      removeAll(t, p.open);
      removeAll(t, p.close);
    }
  }
  // The corrections apply in order, each to the title as the ones before
  // left it. One scan finds the words present; a correction can change
  // whether a later word occurs only near what it replaced, so the title is
  // scanned again only before a later correction that one applied may have
  // changed.
  const KeywordMatcher& m = correctionMatcher();
  const KeywordMatcher::CompiledList* list = m.find(KeywordView(kWrongWords));
  const std::uint16_t* ids = m.ids(*list);
  static_assert(kCorrectionCount <= 64, "one bit per correction");
  std::uint64_t present = 0;
  std::uint64_t stale = 0;
  auto findPresent = [&](std::size_t from) {
    const KeywordHits hits(m, t);
    present &= (std::uint64_t{1} << from) - 1;
    stale = 0;
    if (hits.hitWords() == 0) return;
    for (std::size_t j = from; j < kCorrectionCount; ++j) {
      if (hits.containsId(ids[j])) present |= std::uint64_t{1} << j;
    }
  };
  findPresent(0);
  for (std::size_t i = 0; i < kCorrectionCount && (present | stale) >> i != 0; ++i) {
    const std::uint64_t bit = std::uint64_t{1} << i;
    if (stale & bit) findPresent(i);
    if (!(present & bit)) continue;
    const TitleCorrection& c = kTitleCorrections[i];
    const bool chained = string_replace_chained(t, c.wrong, c.right);
    stale |= chained ? ~std::uint64_t{0} << (i + 1) : kCanChange[i];
  }
  return t;
}

void preprocess_title_for_label_tree(std::string& t) {
  const KeywordView suffixes(kLabelTreeTitleSuffixes);
  if (endsWithSv(t, "】") && containsSv(t, "【")) {
    // Keep the text before the first "【": every bracketed part goes.
    const std::string first = beforeFirst(t, "【");
    if (endsWithList(first, suffixes)) {
      t = first;
    } else if (endsWithList(beforeLast(t, "】"), suffixes)) {
      removeAll(t, "】");
      removeAll(t, "【");
    }
  } else if (endsWithSv(t, ")") && containsSv(t, "(")) {
    // Keep the text before the last "(": only the last bracketed part goes,
    // and never from an invoice or ticket title.
    const std::string first = beforeFirst(t, "(");
    if (endsWithList(first, suffixes)) {
      std::string front = beforeLast(t, "(");
      if (!hasSubstr(front, KeywordView(kInvoiceWords))) t = std::move(front);
    } else if (endsWithList(beforeLast(t, ")"), suffixes)) {
      removeAll(t, ")");
      removeAll(t, "(");
    }
  }
  removeAll(t, " ");
}

}  // namespace ClassifierEngineV2
