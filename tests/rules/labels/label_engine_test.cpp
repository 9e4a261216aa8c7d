#include <gtest/gtest.h>

#include <string>

#include "rules/labels/label_engine.h"
#include "tests/rules/labels/label_cases.h"

namespace ClassifierEngineV2 {
namespace {

using namespace rule_chain;

// A small chain that uses every data form of the engine.
constexpr std::string_view kA[] = {"aa"};
constexpr std::string_view kB[] = {"bb"};
constexpr std::string_view kVeto[] = {"zz"};
constexpr std::string_view kLoop[] = {"y", "x"};
constexpr std::string_view kExcept[] = {"cc"};
constexpr std::string_view kCc[] = {"cc"};
constexpr std::string_view kDd[] = {"dd"};
constexpr std::string_view kEe[] = {"ee"};
constexpr std::string_view kEnds[] = {"x1", "1"};
constexpr ChainLine kLines[] = {{tStarts(kDd), "first"}, {tHas(kDd), "second"}};

std::string dropLastByte(const std::string& t) { return t.empty() ? t : t.substr(0, t.size() - 1); }
bool isEmpty(const RuleInput& in) { return in.t.empty(); }
void writeBoth(const RuleInput& in, LabelSet& out) {
  out.l2 = in.derived;
  out.l3 = in.t;
}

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
const SectionGroup kGroups[] = {SectionGroup(kFirst), SectionGroup(), SectionGroup(kSecond)};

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

}  // namespace
}  // namespace ClassifierEngineV2
