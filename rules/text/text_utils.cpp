#include "rules/text/text_utils.h"

#include <algorithm>
#include <iterator>

namespace ClassifierEngineV2 {

bool containsSv(std::string_view s, std::string_view x) {
  return s.find(x) != std::string_view::npos;
}

bool startsWithSv(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

bool endsWithSv(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() &&
         s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool hasSubstr(const std::string& s, const std::vector<std::string>& keys) {
  for (const auto& k : keys) {
    if (containsSv(s, k)) return true;
  }
  return false;
}

bool startsWith(const std::string& s, std::string prefix) { return startsWithSv(s, prefix); }

bool endsWith(const std::string& s, std::string suffix) { return endsWithSv(s, suffix); }

bool startsWithList(const std::string& s, const std::vector<std::string>& keys) {
  for (const auto& k : keys) {
    if (startsWithSv(s, k)) return true;
  }
  return false;
}

bool endsWithList(const std::string& s, const std::vector<std::string>& keys) {
  for (const auto& k : keys) {
    if (endsWithSv(s, k)) return true;
  }
  return false;
}

bool hasSubstr(std::string_view s, KeywordView keys) { return firstHit(s, keys) >= 0; }

int firstHit(std::string_view s, KeywordView keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (containsSv(s, keys[i])) return static_cast<int>(i);
  }
  return -1;
}

bool startsWithList(std::string_view s, KeywordView keys) {
  for (const auto& k : keys) {
    if (startsWithSv(s, k)) return true;
  }
  return false;
}

bool endsWithList(std::string_view s, KeywordView keys) {
  for (const auto& k : keys) {
    if (endsWithSv(s, k)) return true;
  }
  return false;
}

void ascii_lower_in_place(std::string& s) {
  for (char& c : s) c = ascii_lower(c);
}

std::string lstrip(const std::string& s, const std::string& x) {
  return startsWithSv(s, x) ? s.substr(x.size()) : s;
}

std::string rstrip(const std::string& s, const std::string& x) {
  return endsWithSv(s, x) ? s.substr(0, s.size() - x.size()) : s;
}

void string_replace(std::string& s, const std::string& from, const std::string& to) {
  if (from.empty() || to.find(from) != std::string::npos) return;
  // Every search would restart at the beginning; an occurrence created by a
  // replacement at p can start no earlier than p - |from| + 1, and none starts
  // before p, so resuming there gives the same result.
  std::size_t p = s.find(from);
  while (p != std::string::npos) {
    s.replace(p, from.size(), to);
    const std::size_t resume = p + 1 >= from.size() ? p + 1 - from.size() : 0;
    p = s.find(from, resume);
  }
}

std::vector<std::string> string_split(const std::string& s, const std::string& d) {
  std::vector<std::string> pieces;
  if (d.empty()) {
    pieces.push_back(s);
    return pieces;
  }
  std::size_t pos = 0;
  for (;;) {
    const std::size_t p = s.find(d, pos);
    if (p == std::string::npos) {
      pieces.push_back(s.substr(pos));
      return pieces;
    }
    pieces.push_back(s.substr(pos, p - pos));
    pos = p + d.size();
  }
}

std::string fullwidth_to_halfwidth(const std::string& s) {
  static constexpr std::string_view kMarks[][2] = {
      {"\xEF\xBC\x88", "("}, {"\xEF\xBC\x81", "!"}, {"\xEF\xBC\x8C", ","}, {"\xEF\xBC\x9B", ";"},
      {"\xEF\xBC\x9A", ":"}, {"\xEF\xBC\x89", ")"}, {"\xEF\xBC\x9F", "?"},
  };
  // Every mark is three bytes and becomes one ASCII byte, so a replacement
  // never makes a new mark: one pass replaces them all, as replacing each
  // mark until none is left would.
  std::string out;
  out.reserve(s.size());
  const std::size_t n = s.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (s[i] == '\xEF' && i + 2 < n && s[i + 1] == '\xBC') {
      const std::string_view c(s.data() + i, 3);
      const auto* m = std::find_if(std::begin(kMarks), std::end(kMarks),
                                   [&](const auto& mark) { return mark[0] == c; });
      if (m != std::end(kMarks)) {
        out.append((*m)[1]);
        i += 2;
        continue;
      }
    }
    out.push_back(s[i]);
  }
  return out;
}

void split_utf8_string(const std::string& s, std::vector<std::string>& out) {
  std::size_t pos = 0;
  while (pos < s.size()) {
    const std::size_t n = utf8_char_length(static_cast<unsigned char>(s[pos]));
    out.push_back(s.substr(pos, n));
    pos += n;
  }
}

}  // namespace ClassifierEngineV2
