/*
 * Runs utf8ToUtf16 over a table of inputs and compares each result with the expected UTF-16 text.
 */
#include "jni/java_strings.h"

#include <string>

#include <gtest/gtest.h>

namespace BrevantUtilsV2 {
namespace {

TEST(Utf8ToUtf16Test, Conversions) {
  struct Case {
    std::string in;
    std::u16string out;
  };
  // Malformed input also fixes how many U+FFFD come out: the two bytes E5 8A give two, the four
  // bytes F4 90 80 80 give one. The explicit length 3 keeps the NUL inside "a\0b".
  const Case cases[] = {
      {"", u""},
      {"abc", u"abc"},
      {"劳动合同", u"劳动合同"},
      {"\xC3\xA9", u"\u00E9"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},          // 4-byte form
      {"\xED\xA0\xBD\xED\xB8\x80", u"\U0001F600"},  // JNI's surrogate form
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"\xC0\x80", std::u16string(1, u'\0')},
      {"\xFF", u"\uFFFD"},
      {"\xE5\x8A", u"\uFFFD\uFFFD"},  // cut character
      {"\xE5\x8Ax", u"\uFFFD\uFFFDx"},
      {"\x80"
       "a",
       u"\uFFFDa"},
      {"\xC1\xBF", u"\uFFFD\uFFFD"},    // overlong
      {"\xF4\x90\x80\x80", u"\uFFFD"},  // beyond U+10FFFF
  };
  for (const Case& c : cases) EXPECT_EQ(utf8ToUtf16(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace BrevantUtilsV2
