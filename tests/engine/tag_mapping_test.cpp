/*
 * Checks how ParseDXTags turns a classified page into a list of tags, one table row per test. Each
 * row fills a ClassifierOutput, and the call writes the tags to a separate list but changes the
 * page's flags in place, so a row gives the flags both before and after. Rows where no tag applies
 * expect the single entry -1.
 */
#include "engine/tag_mapping.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace ClassifierEngineV2 {
namespace {

// Rows fill this by position, so the order of the fields matters; {} means all four are false.
struct Flags {
  bool h = false, t = false, f = false, s = false;
};

// A page is taken as a copy only when copyID is 1 and copyScore is above 0.6: with tag 10, a score
// of 0.7 gives 28 and exactly 0.6f gives 15. As 0.6f widened to double lies just above 0.6, the
// second result needs a comparison in float.
struct TagCase {
  const char* name;
  int tagID;
  std::string title;
  bool isChinese;
  Flags in;
  int copyID;
  float copyScore;
  // Compared as a sequence, so order and repeats count: LicenceCopyTwice expects 28 two times.
  std::vector<int> tags;
  Flags out;
};

class ParseDXTagsTest : public ::testing::TestWithParam<TagCase> {};

TEST_P(ParseDXTagsTest, TagsAndFlags) {
  const TagCase& c = GetParam();
  ClassifierOutput out;
  out.tagID = c.tagID;
  out.title = c.title;
  out.isChinese = c.isChinese;
  out.hasHandwritten = c.in.h;
  out.hasTable = c.in.t;
  out.hasFormula = c.in.f;
  out.isSpecificDoc = c.in.s;
  out.copyID = c.copyID;
  out.copyScore = c.copyScore;
  // Starts empty, so the result holds this call's tags alone.
  std::vector<int> tags;
  EXPECT_EQ(ParseDXTags(out, tags), 0);
  EXPECT_EQ(tags, c.tags);
  // Flags may be cleared as well as set. Tag0KeepsTable goes in with handwriting, table and
  // formula and comes out with table and specific only.
  EXPECT_EQ(out.hasHandwritten, c.out.h);
  EXPECT_EQ(out.hasTable, c.out.t);
  EXPECT_EQ(out.hasFormula, c.out.f);
  EXPECT_EQ(out.isSpecificDoc, c.out.s);
}

// Flags are {handwritten, table, formula, specific}.
const TagCase kCases[] = {
    {"PlainForeignPage", -1, "unknown", false, {}, 0, 0, {9}, {}},
    {"PlainChinesePage", -1, "unknown", true, {}, 0, 0, {-1}, {}},
    {"Tag0KeepsTable",
     0,
     "t",
     true,
     {true, true, true, false},
     0,
     0,
     {0, 8},
     {false, true, false, true}},
    {"Tag1ClearsTable",
     1,
     "t",
     true,
     {false, true, false, false},
     0,
     0,
     {1},
     {false, false, false, true}},
    {"Tag4Handwritten",
     4,
     "t",
     true,
     {true, false, false, false},
     0,
     0,
     {6, 26},
     {true, false, false, true}},
    {"Tag4Printed", 4, "t", true, {}, 0, 0, {7}, {false, false, false, true}},
    {"Tag4AnswerCardClearsHandwriting",
     4,
     "数学答题卡",
     true,
     {true, false, false, false},
     0,
     0,
     {7},
     {false, false, false, true}},
    {"Tag4KeepsFormula",
     4,
     "t",
     true,
     {false, true, true, false},
     0,
     0,
     {7, 25},
     {false, false, true, true}},
    {"LicenceCopyTwice",
     10,
     "营业执照副本",
     true,
     {true, true, true, false},
     1,
     0.7f,
     {28, 28},
     {false, false, false, true}},
    {"LicenceAtCopyThreshold",
     10,
     "营业执照副本",
     true,
     {},
     1,
     0.6f,
     {15},
     {false, false, false, true}},
    {"LicenceCopyOtherTag",
     -1,
     "营业执照",
     true,
     {true, false, false, false},
     1,
     0.9f,
     {28},
     {false, false, false, true}},
    {"CopyNeedsCopyId1", 10, "t", true, {}, 2, 0.9f, {15}, {false, false, false, true}},
    {"Tag8IsNever12", 8, "t", true, {}, 0, 0, {13}, {false, false, false, true}},
    {"Tag6", 6, "t", true, {}, 0, 0, {10}, {false, false, false, true}},
    {"Tag19", 19, "t", true, {}, 0, 0, {24}, {false, false, false, true}},
    {"Tag23", 23, "t", true, {}, 0, 0, {30}, {false, false, false, true}},
    {"Tag23Copy", 23, "t", true, {}, 1, 0.61f, {28}, {false, false, false, true}},
    {"Tag24",
     24,
     "t",
     true,
     {true, true, true, false},
     0,
     0,
     {31, 8, 26},
     {true, true, false, true}},
    {"Tag20DoesNothing",
     20,
     "t",
     false,
     {false, true, false, false},
     0,
     0,
     {8, 9},
     {false, true, false, false}},
    {"Tag25DoesNothing", 25, "t", true, {}, 0, 0, {-1}, {}},
    {"Tag100DoesNothing", 100, "t", true, {}, 0, 0, {-1}, {}},
    {"FormulaBlocksForeignTag",
     -1,
     "t",
     false,
     {false, false, true, false},
     0,
     0,
     {25},
     {false, false, true, false}},
    {"EnglishGrammarNotes", -1, "英语语法笔记", true, {}, 0, 0, {9}, {}},
    {"EnglishExamNoStudyWord", -1, "英语试卷", true, {}, 0, 0, {-1}, {}},
    {"EnglishTextOnSpecificDoc",
     1,
     "英文课文",
     true,
     {},
     0,
     0,
     {1, 9},
     {false, false, false, true}},
};

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ParseDXTagsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ClassifierEngineV2
