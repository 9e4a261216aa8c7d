#include "rules/text/text_utils.h"

#include <gtest/gtest.h>

using namespace ClassifierEngineV2;

TEST(TextUtils, KeywordTests) {
  EXPECT_FALSE(hasSubstr(std::string(""), KeywordList{}));
  EXPECT_TRUE(hasSubstr(std::string(""), KeywordList{""}));
  EXPECT_FALSE(hasSubstr(std::string("a"), KeywordList{"ab"}));
  EXPECT_FALSE(hasSubstr(std::string("VISA"), KeywordList{"visa"}));
  EXPECT_FALSE(hasSubstr(std::string("a(b"), KeywordList{"（"}));
  EXPECT_TRUE(startsWith("", ""));
  EXPECT_TRUE(endsWith("", ""));
  EXPECT_FALSE(startsWith("a", "ab"));
  EXPECT_TRUE(endsWith("abc", "abc"));
  EXPECT_FALSE(startsWithList("abc", KeywordList{}));
  EXPECT_FALSE(endsWithList("abc", KeywordList{}));
  EXPECT_TRUE(startsWithList("abc", KeywordList{"x", ""}));
  EXPECT_TRUE(endsWithList("abc", KeywordList{"x", ""}));
  EXPECT_FALSE(endsWithList("bc", KeywordList{"abc"}));
}

TEST(TextUtils, StripAndReplace) {
  EXPECT_EQ(lstrip("xxa", "x"), "xa");
  EXPECT_EQ(rstrip("axx", "x"), "ax");
  EXPECT_EQ(rstrip("a", "ab"), "a");
  EXPECT_EQ(rstrip("abab", "ab"), "ab");
  EXPECT_EQ(lstrip("《《a", "《"), "《a");
  struct Case {
    std::string s, from, to, want;
  };
  const Case cases[] = {
      {"aaa", "aa", "a", "a"},
      {"abb", "ab", "a", "a"},
      {"a b c", " ", "", "abc"},
      {"abc", "x", "y", "abc"},
      {"合同合同书书", "合同书", "合同", "合同合同"},
      {"abc", "", "x", "abc"},    // refused: would never end
      {"abc", "b", "bb", "abc"},  // refused: would never end
      {"xaaaay", "aa", "a", "xay"},
  };
  for (const auto& c : cases) {
    std::string s = c.s;
    string_replace(s, c.from, c.to);
    EXPECT_EQ(s, c.want) << c.s << " " << c.from << "->" << c.to;
  }
}

TEST(TextUtils, Split) {
  using V = std::vector<std::string>;
  EXPECT_EQ(string_split("", ","), V{""});
  EXPECT_EQ(string_split("abc", ""), V{"abc"});
  EXPECT_EQ(string_split("a(", "("), (V{"a", ""}));
  EXPECT_EQ(string_split("a((b", "("), (V{"a", "", "b"}));
  EXPECT_EQ(string_split(",a", ","), (V{"", "a"}));
  EXPECT_EQ(string_split("aaa", "aa"), (V{"", "a"}));
}

TEST(TextUtils, FullwidthAndUtf8Walk) {
  EXPECT_EQ(fullwidth_to_halfwidth("（！，；：）？"), "(!,;:)?");
  EXPECT_EQ(fullwidth_to_halfwidth("【a】"), "【a】");
  std::vector<std::string> out{"keep"};
  split_utf8_string("a中", out);
  EXPECT_EQ(out, (std::vector<std::string>{"keep", "a", "中"}));
  out.clear();
  split_utf8_string("\xE4\xB8", out);
  EXPECT_EQ(out, std::vector<std::string>{"\xE4\xB8"});
  out.clear();
  split_utf8_string("\x80z", out);
  EXPECT_EQ(out, (std::vector<std::string>{"\x80z"}));
  const std::pair<unsigned, size_t> lens[] = {
      {0x41, 1}, {0xC3, 2}, {0xE4, 3}, {0xF0, 4}, {0xF8, 5}, {0xFC, 6}, {0xFE, 7}, {0xFF, 8},
      {0x80, 2}, {0xA0, 3}, {0xB0, 4}, {0xB8, 5}, {0xBC, 6}, {0xBE, 7}, {0xBF, 8}};
  for (auto [b, n] : lens) EXPECT_EQ(utf8_char_length(static_cast<unsigned char>(b)), n) << b;
}
