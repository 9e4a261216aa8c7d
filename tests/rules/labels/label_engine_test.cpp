/*
 * Tests the label engine at two levels. A small invented chain is passed straight to
 * run_label_groups, so each rule form can be checked with short ASCII titles, apart from the real
 * keyword lists. The remaining tests send titles through the real chain with
 * get_multi_level_labels and its traced variant, which also reports the deciding section and rule.
 * They cover the clean-up of the title, the handling of the caller's map, and short, broken or
 * very long input.
 */
#include "rules/labels/label_engine.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/rules/labels/label_cases.h"

namespace ClassifierEngineV2 {
namespace {

using namespace rule_chain;

// A small chain that uses every data form of the engine.
constexpr std::string_view kA[] = {"aa"};
constexpr std::string_view kB[] = {"bb"};
constexpr std::string_view kVeto[] = {"zz"};
// The order matters: for "aaxy" the loop writes "y!" first and "x!" after it, so "x!" stands
// although "y" comes last in the title.
constexpr std::string_view kLoop[] = {"y", "x"};
constexpr std::string_view kExcept[] = {"cc"};
constexpr std::string_view kCc[] = {"cc"};
constexpr std::string_view kDd[] = {"dd"};
constexpr std::string_view kEe[] = {"ee"};
// Serves section 5 both as entry test and as loop list. "qx1" ends with both entries, so the
// longer "x1" has to come first for the first-hit loop to pick it.
constexpr std::string_view kEnds[] = {"x1", "1"};
// "ddq" satisfies both lines and takes "first" because the chain stops at the first line that
// holds; "qdd" fails the prefix test and falls to "second".
constexpr ChainLine kLines[] = {{tStarts(kDd), "first"}, {tHas(kDd), "second"}};

// Makes the derived copy for section 4: "qeex" becomes "qee", which passes the "ee" ending test,
// while "qee" becomes "qe" and fails it. It cuts a byte, not a character, which suits the ASCII
// titles used here.
std::string dropLastByte(const std::string& t) { return t.empty() ? t : t.substr(0, t.size() - 1); }
bool isEmpty(const RuleInput& in) { return in.t.empty(); }
// Writes empty strings for the empty title, so the row for section 6 expects "" and not "unknown":
// a level-2 function replaces the defaults even with empty text.
void writeBoth(const RuleInput& in, LabelSet& out) {
  out.l2 = in.derived;
  out.l3 = in.t;
}

// The veto is joined to the whole bracket, so it blocks either alternative. Rule 'a' must stay
// ahead of rule 'b': "cc" also starts with "cc", and the reported letter would change if they were
// swapped.
constexpr SectionRule kFirst[] = {
    {1, 0, "one", (tHas(kA) || tEnds(kB)) && !tHas(kVeto),
     everyHitLoop(Test::Contains, kLoop, "!")},
    {2, 'a', "two", tIs(kExcept), copyTitleUnless(kExcept)},
    {2, 'b', "two", tStarts(kCc), copyTitleUnless(kExcept)},
};
constexpr SectionRule kSecond[] = {
    {3, 0, "three", tHas(kDd), chain(kLines)},
    {4, 0, "four", derivedEnds(kEe), copyTitle().onDerived(), dropLastByte},
    {5, 0, "five", tEnds(kEnds), firstHitLoop(Test::EndsWith, kEnds, "", L3::TitleUnlessEntry)},
    {6, 0, "six", entryFn(isEmpty), level2Fn(writeBoth)},
};
// The empty group in the middle checks that the run goes on past a group without rules; "ddq" is
// still decided by section 3 behind it.
const SectionGroup kGroups[] = {SectionGroup(kFirst), SectionGroup(), SectionGroup(kSecond)};

// Cannot use expectCases, which runs the real chain. A title that no rule takes is expected to
// report section 0 and rule 0 with all labels "unknown".
TEST(LabelEngine, DataForms) {
  const LabelCase cases[] = {
      {"aaxy", "one", "x!", "unknown", 1, 0},  // every hit writes; the last stands
      {"aay", "one", "y!", "unknown", 1, 0},
      {"qbb", "one", "unknown", "unknown", 1, 0},       // alternative holds; no loop hit
      {"aazz", "unknown", "unknown", "unknown", 0, 0},  // veto
      {"cc", "two", "unknown", "unknown", 2, 'a'},      // exception list keeps unknown
      {"ccq", "two", "ccq", "unknown", 2, 'b'},
      {"ddq", "three", "first", "unknown", 3, 0},
      {"qdd", "three", "second", "unknown", 3, 0},
      {"qeex", "four", "qee", "unknown", 4, 0},  // tests and copies the derived copy
      {"qee", "unknown", "unknown", "unknown", 0, 0},
      {"qx1", "five", "x1", "qx1", 5, 0},  // list order, not title position
      {"x1", "five", "x1", "unknown", 5, 0},
      {"", "six", "", "", 6, 0},
  };
  for (const LabelCase& c : cases) {
    LabelSet out;
    const SectionHit hit = run_label_groups(kGroups, std::size(kGroups), c.title, out);
    EXPECT_EQ(out.l1, c.l1) << c.title;
    EXPECT_EQ(out.l2, c.l2) << c.title;
    EXPECT_EQ(out.l3, c.l3) << c.title;
    EXPECT_EQ(hit.section, c.section) << c.title;
    EXPECT_EQ(hit.rule, c.rule) << c.title;
  }
}

// The rules see a cleaned title: "房租 收据" loses its space and "ABC收据" is copied in lower case. A
// doubled "复印件" ending gives the same result as a single one, and a title made of nothing else
// matches no section.
TEST(LabelEngine, PrologueAndFirstMatch) {
  const LabelCase cases[] = {
      {"", U, U, U, 0, 0},
      {"复印件", U, U, U, 0, 0},
      {"数学笔记复印件", "笔记", "数学笔记", U, 1, 0},
      {"数学笔记复印件复印件", "笔记", "数学笔记", U, 1, 0},
      {"PPT模板", "PPT", U, U, 8, 0},
      {"MATH笔记", "笔记", U, U, 1, 0},
      {"数学试卷笔记", "笔记", "数学笔记", U, 1, 0},
      {"笔记", "笔记", U, U, 1, 0},
      {"物理数学笔记", "笔记", "数学笔记", U, 1, 0},
      {"ABC收据", "收据", "abc收据", U, 15, 0},
      {"房租 收据", "收据", "房租收据", U, 15, 0},
  };
  expectCases(cases);
}

// "笔记" names no subject, so its section writes no level-2 label. The old "stale" must still give
// way to "unknown" and not show through as a result.
TEST(LabelEngine, OtherKeysKeptAndLabelsReplaced) {
  LabelMap labels{{"label_l2", "stale"}, {"extra", "kept"}};
  get_multi_level_labels("笔记", labels);
  EXPECT_EQ(labels.size(), 4u);
  EXPECT_EQ(labels.at("extra"), "kept");
  EXPECT_EQ(labels.at("label_l1"), "笔记");
  EXPECT_EQ(labels.at("label_l2"), "unknown");
  EXPECT_EQ(labels.at("label_l3"), "unknown");
}

// The argument is a reference into the map being filled. If label_l1 were reset before the title
// was read, the rules would see "unknown" and section 1 could not match.
TEST(LabelEngine, TitleAliasingALabelIsCopiedFirst) {
  LabelMap labels{{"label_l1", "数学笔记"}};
  get_multi_level_labels(labels["label_l1"], labels);
  EXPECT_EQ(labels.at("label_l1"), "笔记");
  EXPECT_EQ(labels.at("label_l2"), "数学笔记");
}

// Short, odd and truncated titles: every cut tests "found" first, so none of
// these may crash, and all three labels are always set.
TEST(LabelEngine, ShortAndMalformedTitles) {
  // "\xE5" and "\xE5\x90" are the first one and two bytes of a three-byte UTF-8 character. The
  // string with the leading NUL needs its explicit length, 1 + 3 + 3 = 7 bytes, because
  // construction from a plain literal would stop at the NUL.
  const std::string titles[] = {"(",
                                ")",
                                "-",
                                "【",
                                "】",
                                "合同-",
                                "-合同",
                                "(合同",
                                "合同)",
                                "(a)合同",
                                "\xE5",
                                "\xE5\x90",
                                std::string("\0合同", 7),
                                "复印件复印件",
                                "a",
                                "A"};
  for (const std::string& title : titles) {
    LabelMap labels;
    get_multi_level_labels(title, labels);
    EXPECT_EQ(labels.size(), 3u) << title;
  }
  LabelMap labels;
  get_multi_level_labels("合同-", labels);
  EXPECT_EQ(labels.at("label_l1"), "合同协议");
}

TEST(LabelEngine, LongTitles) {
  // 2000 copies of nine bytes make an 18000-byte title. Each "合同书" has to shrink to "合同", so the
  // expected level-2 name is 12000 bytes long.
  std::string contract;
  for (int i = 0; i < 2000; ++i) contract += "合同书";
  LabelMap labels;
  EXPECT_EQ(get_multi_level_labels_traced(contract, labels).section, 11);
  std::string name;
  for (int i = 0; i < 2000; ++i) name += "合同";
  EXPECT_EQ(labels.at("label_l2"), name);

  std::string noise(8192, 'Q');
  EXPECT_EQ(get_multi_level_labels_traced(noise + "笔记", labels).section, 1);
}

}  // namespace
}  // namespace ClassifierEngineV2
