// The keyword matcher against plain search: titles are built from the bytes
// as a run of keywords of the title rules (and raw bytes between them); every
// list the matcher compiled, and every single keyword, must give the same
// first hit for each test as std::string::find and plain comparisons.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "rules/text/keyword_matcher.h"
#include "rules/title/title_keywords.h"

namespace {

using ClassifierEngineV2::KeywordHits;
using ClassifierEngineV2::KeywordTest;
using ClassifierEngineV2::KeywordView;

constexpr KeywordTest kTests[] = {KeywordTest::Contains, KeywordTest::StartsWith,
                                  KeywordTest::EndsWith, KeywordTest::Equals};

bool plain(KeywordTest test, const std::string& s, std::string_view k) {
  switch (test) {
    case KeywordTest::Contains:
      return s.find(k.data(), 0, k.size()) != std::string::npos;
    case KeywordTest::StartsWith:
      return s.size() >= k.size() && s.compare(0, k.size(), k.data(), k.size()) == 0;
    case KeywordTest::EndsWith:
      return s.size() >= k.size() &&
             s.compare(s.size() - k.size(), k.size(), k.data(), k.size()) == 0;
    case KeywordTest::Equals:
      return s.size() == k.size() && s.compare(0, k.size(), k.data(), k.size()) == 0;
  }
  return false;
}

int plainFirst(KeywordTest test, const std::string& s, KeywordView keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (plain(test, s, keys[i])) return static_cast<int>(i);
  }
  return -1;
}

struct Pool {
  std::vector<KeywordView> lists = ClassifierEngineV2::title_keyword_lists();
  std::vector<std::string_view> words;
  Pool() {
    for (const KeywordView& l : lists) {
      for (std::string_view k : l) words.push_back(k);
    }
  }
};

const Pool& pool() {
  static const Pool p;
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Pool& p = pool();
  // Two bytes pick a keyword; a zero high bit in the first byte adds the
  // next byte as it is instead.
  std::string title;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    if (data[i] & 0x80) {
      const std::size_t pick = ((data[i] & 0x7Fu) << 8 | data[i + 1]) % p.words.size();
      title.append(p.words[pick]);
    } else {
      title.push_back(static_cast<char>(data[i + 1]));
    }
  }
  const ClassifierEngineV2::KeywordMatcher& m = ClassifierEngineV2::title_keyword_matcher();
  const KeywordHits hits(m, title);
  for (const KeywordView& list : p.lists) {
    for (KeywordTest test : kTests) {
      if (hits.first(test, list) != plainFirst(test, title, list)) std::abort();
      for (std::size_t i = 0; i < list.size(); ++i) {
        const KeywordView one(&list[i], 1);
        if (hits.any(test, one) != plain(test, title, list[i])) std::abort();
      }
    }
  }
  return 0;
}
