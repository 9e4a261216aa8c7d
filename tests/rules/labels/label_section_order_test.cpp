#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "rules/labels/label_engine.h"
#include "tests/rules/labels/label_cases.h"

namespace ClassifierEngineV2 {
namespace {

// Titles that two sections could take go to the earlier one.
TEST(LabelSectionOrder, EarlierSectionWins) {
  const LabelCase cases[] = {
      {"数学笔记手册", "笔记", "数学笔记", U, 1, 0},                     // 1 over 49
      {"身份证与社保卡", "社保卡", "身份证与社保卡", U, 19, 0},          // 19 over 20
      {"户口登记表", "证件", "户口簿", U, 21, 'a'},                      // 21 over 27
      {"体检报告书", "医疗相关文档", "体检报告", U, 24, 'a'},            // 24 over 33
      {"出院诊断报告", "医疗相关文档", "医疗诊断报告", U, 24, 'b'},      // 24 over 37
      {"快递单", "单据类文档(xx单)", "快递单", U, 26, 0},                // 26 over 28
      {"会议记录", "会议记录", U, U, 40, 0},                             // 40 over 54
      {"手写笔录", "笔录", "手写笔录", U, 41, 0},                        // 41 over 60
      {"室内场景图纸", "图纸", "室内场景图纸", U, 42, 0},                // 42 over 65
      {"乐谱海报", "乐谱", U, U, 43, 0},                                 // 43 over 46
      {"儿童读物绘画", "绘画作品", "儿童画", U, 44, 0},                  // 44 over 45
      {"招标公告", "通知类文档(xx通知)", "招标公告", U, 50, 0},          // 50 over 59
      {"招标文件说明", "说明类文档(xx说明)", "招标文件说明", U, 51, 0},  // 51 over 59
      {"手写记录", "记录类文档(xx记录)", "手写记录", U, 54, 0},          // 54 over 60
      {"二维码名片", "二维码", U, U, 69, 0},                             // 69 over 70
  };
  expectCases(cases);
}

// The chain holds every section from 1 to 72 once, in decision order.
TEST(LabelSectionOrder, ChainIsInDecisionOrder) {
  const SectionGroups groups = label_rule_groups();
  int last = 0;
  char lastRule = 0;
  for (const SectionGroup& g : groups) {
    for (std::size_t i = 0; i < g.size; ++i) {
      const SectionRule& r = g.rules[i];
      if (r.section == last) {
        EXPECT_GT(r.rule, lastRule) << "section " << r.section;
      } else {
        EXPECT_EQ(r.section, last + 1);
      }
      last = r.section;
      lastRule = r.rule;
    }
  }
  EXPECT_EQ(last, 72);
}

// Titles that none of the first nineteen sections takes.
TEST(LabelSectionOrder, PassedOnPastSection19) {
  const char* titles[] = {"ppt表格",  "期末卷",     "理科综合练习", "数学练习通知",
                          "作业计划", "某财务报表", "化验单",       "公交一卡通"};
  for (const char* title : titles) {
    LabelMap labels;
    const SectionHit hit = get_multi_level_labels_traced(title, labels);
    EXPECT_TRUE(hit.section == 0 || hit.section > 19) << title << " taken by " << hit.section;
  }
}

}  // namespace
}  // namespace ClassifierEngineV2
