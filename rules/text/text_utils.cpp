#include "rules/text/text_utils.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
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
  // Eight bytes at a time: a byte gets 0x20 added when it is below 0x80, at
  // least 'A' and at most 'Z' (the sums stay inside each byte).
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHigh = 0x80 * kOnes;
  char* p = s.data();
  const std::size_t n = s.size();
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, p + i, 8);
    const std::uint64_t low = w & ~kHigh;
    const std::uint64_t atLeastA = low + (0x80 - 'A') * kOnes;
    const std::uint64_t aboveZ = low + (0x7F - 'Z') * kOnes;
    const std::uint64_t upper = atLeastA & ~aboveZ & ~w & kHigh;
    if (upper == 0) continue;
    w |= upper >> 2;
    std::memcpy(p + i, &w, 8);
  }
  for (; i < n; ++i) p[i] = ascii_lower(p[i]);
}

std::string lstrip(const std::string& s, const std::string& x) {
  return startsWithSv(s, x) ? s.substr(x.size()) : s;
}

std::string rstrip(const std::string& s, const std::string& x) {
  return endsWithSv(s, x) ? s.substr(0, s.size() - x.size()) : s;
}

namespace {

// The written text of string_replace: a separate string, or the front of the
// source string itself when a replacement is never longer than what it
// replaces (the text written then never passes the text read).
struct SeparateOut {
  std::string text;
  std::size_t size() const { return text.size(); }
  void resize(std::size_t n) { text.resize(n); }
  void push(char c) { text.push_back(c); }
  void append(const std::string& s, std::size_t pos, std::size_t n) { text.append(s, pos, n); }
  bool endsWith(std::string_view x) const { return endsWithSv(text, x); }
  void finish(std::string& s) { s.swap(text); }
};

struct InPlaceOut {
  std::string& text;
  std::size_t n;
  std::size_t size() const { return n; }
  void resize(std::size_t m) { n = m; }
  void push(char c) { text[n++] = c; }
  void append(const std::string& s, std::size_t pos, std::size_t m) {
    if (n != pos) std::char_traits<char>::move(&text[n], s.data() + pos, m);
    n += m;
  }
  bool endsWith(std::string_view x) const {
    return n >= x.size() && std::string_view(text).substr(n - x.size(), x.size()) == x;
  }
  void finish(std::string& s) { s.resize(n); }
};

// out holds the text up to and including the first occurrence of from,
// which ends at i in s.
// Returns whether some occurrence replaced took in bytes of an earlier
// replacement.
template <typename Out>
bool replaceFrom(std::string& s, std::string_view from, std::string_view to, Out& out,
                 std::size_t i) {
  // One pass that gives what replacing the first occurrence, searched from
  // the beginning each time, would: the text written so far never holds
  // from, so the next first occurrence is the first one to end in it once
  // more text is added. A replacement is read again as input, since it can
  // complete an occurrence with the text before or after it. Bytes to read
  // ahead of the rest of s wait in pending, last byte first.
  const std::size_t f = from.size();
  const char last = from.back();
  std::string pending;
  // Written bytes below this index may have come from a replacement.
  std::size_t written = 0;
  bool chained = false;
  for (;;) {
    if (out.size() - f < written) chained = true;
    out.resize(out.size() - f);
    if (written > out.size()) written = out.size();
    pending.append(to.rbegin(), to.rend());
    for (;;) {
      char c;
      if (!pending.empty()) {
        c = pending.back();
        pending.pop_back();
        written = out.size() + 1;
      } else {
        // Nothing waits: bytes other than the last byte of from end no
        // occurrence, so copy up to the next one.
        const std::size_t next = i < s.size() ? s.find(last, i) : std::string::npos;
        if (next == std::string::npos) {
          out.append(s, i, s.size() - i);
          out.finish(s);
          return chained;
        }
        out.append(s, i, next - i);
        c = s[next];
        i = next + 1;
      }
      out.push(c);
      if (c == last && out.endsWith(from)) break;
    }
  }
}

}  // namespace

bool string_replace_chained(std::string& s, std::string_view from, std::string_view to) {
  if (from.empty() || to.find(from) != std::string_view::npos) return false;
  const std::size_t p = s.find(from);
  if (p == std::string::npos) return false;
  const std::size_t end = p + from.size();
  if (to.size() <= from.size()) {
    InPlaceOut out{s, end};
    return replaceFrom(s, from, to, out, end);
  }
  SeparateOut out;
  out.text.reserve(s.size() + to.size() - from.size());
  out.text.append(s, 0, end);
  return replaceFrom(s, from, to, out, end);
}

void string_replace(std::string& s, const std::string& from, const std::string& to) {
  string_replace_chained(s, from, to);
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
  std::size_t i = 0;
  while (i < n) {
    // Every mark starts with 0xEF: copy up to the next one.
    const void* lead = std::memchr(s.data() + i, 0xEF, n - i);
    const std::size_t at = lead == nullptr ? n : static_cast<const char*>(lead) - s.data();
    out.append(s, i, at - i);
    i = at;
    if (i == n) break;
    if (i + 2 < n && s[i + 1] == '\xBC') {
      const std::string_view c(s.data() + i, 3);
      const auto* m = std::find_if(std::begin(kMarks), std::end(kMarks),
                                   [&](const auto& mark) { return mark[0] == c; });
      if (m != std::end(kMarks)) {
        out.append((*m)[1]);
        i += 3;
        continue;
      }
    }
    out.push_back(s[i]);
    ++i;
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
