#include "rules/title_normalise.h"

#include <string_view>

namespace ClassifierEngineV2 {

namespace {

constexpr std::string_view kInvoiceWords[] = {"发票", "客票"};

struct BracketPair {
  std::string_view open;
  std::string_view close;
};

constexpr BracketPair kEnclosingPairs[] = {{"《", "》"}, {"【", "】"}, {"-", "-"}, {"(", ")"}};
constexpr BracketPair kBalancedPairs[] = {{"(", ")"}, {"《", "》"}, {"【", "】"}};

void removeAll(std::string& s, std::string_view x) {
  string_replace(s, std::string(x), std::string());
}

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

}  // namespace

std::string preprocess_title_for_name(const std::string& title) {
  std::string t = fullwidth_to_halfwidth(title);
  for (const BracketPair& p : kEnclosingPairs) {
    if (startsWithSv(t, p.open) && endsWithSv(t, p.close)) {
      t = lstrip(t, std::string(p.open));
      t = rstrip(t, std::string(p.close));
    }
  }
  for (const BracketPair& p : kBalancedPairs) {
    if (containsSv(t, p.open) != containsSv(t, p.close)) {
      removeAll(t, p.open);
      removeAll(t, p.close);
    }
  }
  for (const TitleCorrection& c : kTitleCorrections) {
    if (containsSv(t, c.wrong)) string_replace(t, std::string(c.wrong), std::string(c.right));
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
