// Label tree categories 13 to 19: declarations, surveys, pledges, records, inquiry letters, plans
// and summaries.
#include <string_view>

#include "rules/label_tree/category_lists.h"
#include "rules/label_tree/label_tree_rules.h"

namespace ClassifierEngineV2 {
namespace label_tree {
namespace {

constexpr std::string_view kSurveyWords[] = {"调查表", "调查问卷", "调查研究单", "调查清单",
                                             "调查书"};
// Tried before 尽职调查, so a title holding both a questionnaire word and 尽职调查 becomes 问卷调查.
constexpr std::string_view kQuestionnaireWords[] = {"问卷", "满意度", "服务调查表", "培训效果调查"};
constexpr Rule kSurveyRules[] = {
    {tHas(kQuestionnaireWords), to("问卷调查")},
    {tHas("尽职调查"), to("尽职调查")},
};

constexpr std::string_view kPledgeEnds[] = {"承诺", "承诺书", "承诺表", "承诺函"};
// A title that ends in plain 承诺 and contains none of the three longer forms passes the entry test
// but no rule, so labelL2 stays "unknown".
constexpr Rule kPledgeRules[] = {
    {tHas("承诺书"), to("承诺书")},
    {tHas("承诺函"), to("承诺函")},
    {tHas("承诺表"), to("承诺表")},
};

constexpr std::string_view kRecordEnds[] = {"记录", "登记", "备忘录", "纪要"};
// These are matched anywhere, which catches titles that carry on after the record word: 聊天记录截图
// does not end in 记录 but still enters category 16.
constexpr std::string_view kRecordWords[] = {"记录表",   "聊天记录", "记录卡",   "记录(",
                                             "登记表",   "点名册",   "登记簿",   "登记确认表",
                                             "培训记录", "手写记录", "会议记录", "会议纪要"};
// 转账记录 ends in 记录 and so passes the entry test; the veto makes category 16 fail, and the chain
// goes on to later categories with l1 unchanged.
constexpr std::string_view kRecordVetoWords[] = {"住址变动登记", "支付记录", "转账记录",
                                                 "转账成功"};
constexpr std::string_view kMeetingWords[] = {"会议", "大会记录", "大会纪要"};
// The bare 工程 matches wherever it occurs, so 工程检查记录 becomes 工程记录 before the inspection words are
// tried.
constexpr std::string_view kWorksRecordNames[] = {"施工记录", "温度记录", "现场记录",
                                                  "工程记录", "参数记录", "工程勘探",
                                                  "密度记录", "地质检查", "工程"};
constexpr std::string_view kFinancialRecordWords[] = {"费用", "贷款", "采购"};
constexpr std::string_view kInspectionRecordWords[] = {"检查", "核查", "巡视", "巡查"};
constexpr std::string_view kCampusWords[] = {"听课", "校园", "学生", "幼儿园", "小学", "初中",
                                             "高中", "大学", "班级", "班作业", "学校"};
// The kind of record is tried before its setting: 学生登记表 stops at 登记 and becomes 登记表, not 校园记录. A
// title matching no rule keeps labelL2 "unknown".
constexpr Rule kRecordRules[] = {
    {tHas("聊天"), to("聊天记录")},
    {tHas(kMeetingWords), to("会议记录")},
    {tHas("培训"), to("培训记录")},
    {tHas(kWorksRecordNames), to("工程记录")},
    {tHas("登记"), to("登记表")},
    {tHas(kFinancialRecordWords), to("财务记录")},
    {tHas(kInspectionRecordWords), to("检查记录")},
    {tHas("手写"), to("手写记录")},
    {tHas(kCampusWords), to("校园记录")},
};

constexpr std::string_view kPlanEnds[] = {"计划", "备案", "流程", "方案设计单", "策划", "办法"};
constexpr std::string_view kPlanWords[] = {"活动策划", "备案表", "教学设计"};
constexpr std::string_view kManagementRuleNames[] = {"管理办法",   "管理计划", "管理实施办法",
                                                     "预案与流程", "管理方案", "治理方案"};
constexpr std::string_view kFilingEnds[] = {"备案", "备案表"};
constexpr std::string_view kLessonPlanNames[] = {"教学设计", "课时计划", "教学方案", "教案",
                                                 "教学计划"};
constexpr std::string_view kProjectPlanNames[] = {"整治行动方案", "项目实施方案", "施工方案",
                                                  "系统方案",     "活动策划",     "施工组织方案",
                                                  "专项方案",     "运行验证方案"};
// The specific names must stay ahead of the closing 计划 rule: 安全管理计划 becomes 管理办法 and 教学计划 becomes
// 教案, though both also end in 计划.
constexpr Rule kPlanRules[] = {
    {tHas(kManagementRuleNames), to("管理办法")},
    {tEnds(kFilingEnds), to("备案表")},
    {tHas(kLessonPlanNames), to("教案")},
    {tHas(kProjectPlanNames), to("项目方案")},
    {tEnds("计划"), to("计划")},
};

constexpr std::string_view kSummaryEnds[] = {"小结", "总结(", "总结"};

// Earlier categories win, so 调查问卷登记表 is a survey (14) although it also contains the record word
// 登记表 (16). Category 17 needs both the 函件 label and the 询证函 ending; either one alone lets the
// title pass on.
constexpr Category kCategories[] = {
    {13, to("声明类文档"), l1Is("声明类文档(xx声明)") || tEnds("declaration")},
    {14,
     to("调查类文档"),
     l1Is("调查类文档(xx调查)") || tHas(kSurveyWords),
     {},
     Veto::Fail,
     kSurveyRules},
    {15, to("承诺书"), tEnds(kPledgeEnds), {}, Veto::Fail, kPledgeRules},
    {16, to("记录类文档"),
     l1Is("会议记录") || l1Is("记录类文档(xx记录)") || tEnds(kRecordEnds) || tHas(kRecordWords),
     tHas(kRecordVetoWords), Veto::Fail, kRecordRules},
    {17, to("询证函"), l1Is("函件(xx函)") && tEnds("询证函")},
    {18,
     to("方案类文档"),
     l1Is("方案类文档(xx方案)") || tEnds(kPlanEnds) || tHas(kPlanWords),
     {},
     Veto::Fail,
     kPlanRules},
    {19, to("总结类文档"), l1Is("总结类文档(xx总结)") || tEnds(kSummaryEnds)},
};

}  // namespace

CategoryGroup declaration_survey_record_and_plan_categories() { return CategoryGroup(kCategories); }

}  // namespace label_tree
}  // namespace ClassifierEngineV2
