/*
 * Pins how parse_yaml cuts a configuration into raw text blocks and how read_class_list splits
 * bytes into names. Values are not interpreted: empty lines and lines starting with a space or tab
 * extend the open block, and other lines open a new one. Both functions keep carriage returns and
 * spaces as they are.
 */
#include "engine/config_reader.h"

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Blocks = std::map<std::string, std::string>;

// Starts from an empty map, so the result holds just what the text produced.
Blocks parse(const std::string& text) {
  std::istringstream in(text);
  Blocks blocks;
  ClassifierEngineV2::parse_yaml(in, blocks);
  return blocks;
}

TEST(ParseYaml, SplitsTopLevelBlocks) {
  struct Case {
    const char* what;
    std::string text;
    Blocks blocks;
  };
  // The key runs to the first colon of the whole block, across line breaks if need be, as in
  // "nocolon\n  still". A block without a colon is its own key. A last line lacking its newline
  // gains one, so "next: 2" is stored as "next: 2\n".
  const std::vector<Case> cases = {
      {"scalar keys and an indented block",
       "dir_target_size: 224\ndetection:\n  model: det.mnn\n\tclasses: 4\ncls_target_size: 256\n",
       {{"dir_target_size", "dir_target_size: 224\n"},
        {"detection", "detection:\n  model: det.mnn\n\tclasses: 4\n"},
        {"cls_target_size", "cls_target_size: 256\n"}}},
      {"empty and indented lines stay in the open block",
       "detection:\n\n  a: 1\n\n\nnext: 2",
       {{"detection", "detection:\n\n  a: 1\n\n\n"}, {"next", "next: 2\n"}}},
      {"leading empty lines form a block keyed by themselves",
       "\n\nkey: v\n",
       {{"\n\n", "\n\n"}, {"key", "key: v\n"}}},
      {"a later block of the same key replaces the earlier",
       "k: 1\nk: 2\n  more\n",
       {{"k", "k: 2\n  more\n"}}},
      {"the key is the text before the first colon, untrimmed",
       "a b : x: y\nnocolon\n  still: here\n",
       {{"a b ", "a b : x: y\n"}, {"nocolon\n  still", "nocolon\n  still: here\n"}}},
      {"carriage returns stay; a CR line opens a block",
       "k: 1\r\n\r\nj: 2\r\n",
       {{"k", "k: 1\r\n"}, {"\r\n", "\r\n"}, {"j", "j: 2\r\n"}}},
      {"only indented lines", "  a: 1\n", {{"  a", "  a: 1\n"}}},
      {"empty text", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(parse(c.text), c.blocks) << c.what;
}

TEST(ParseYaml, KeepsEntriesItDoesNotReplace) {
  std::istringstream in("b: 2\n");
  // The old text of b is replaced, not appended to, while a stays because the input does not
  // mention it.
  Blocks blocks{{"a", "a: 1\n"}, {"b", "old"}};
  ClassifierEngineV2::parse_yaml(in, blocks);
  EXPECT_EQ(blocks, (Blocks{{"a", "a: 1\n"}, {"b", "b: 2\n"}}));
}

TEST(ClassList, NonEmptyLinesUnchanged) {
  struct Case {
    std::string text;
    std::vector<std::string> names;
  };
  // Only truly empty lines are dropped: a single space is a name, and so is "a\r", since the
  // carriage return belongs to the line.
  const std::vector<Case> cases = {
      {"a\n\nb", {"a", "b"}},
      {"a\r\nb\r\n", {"a\r", "b\r"}},
      {"\n\n \n", {" "}},
      {" x y \nlast", {" x y ", "last"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    const std::vector<unsigned char> bytes(c.text.begin(), c.text.end());
    EXPECT_EQ(ClassifierEngineV2::read_class_list(bytes), c.names) << c.text;
  }
}

}  // namespace
