// Label tree category 43: kept level-1 labels and table documents, the end of the chain.
#include <string_view>

#include "rules/label_tree/category_lists.h"
#include "rules/label_tree/label_tree_rules.h"

namespace ClassifierEngineV2 {
namespace label_tree {
namespace {

// These labels are copied to labelL1 as they are; with no level-2 block, labelL2 and labelL3 stay
// "unknown".
constexpr std::string_view kKeptLevel1Labels[] = {"PPT",  "简历", "印章",   "奖状",
                                                  "名片", "广告", "二维码", "流程图"};

constexpr std::string_view kEvaluationFormWords[] = {"评价表", "评议表", "自评表", "评分表"};
constexpr std::string_view kRotaWords[] = {"排班", "值班", "会安排", "考试安排", "任务安排"};
constexpr std::string_view kAssessmentWords[] = {"考核", "考勤", "考评"};
constexpr std::string_view kDetailWords[] = {"明细", "明細"};
constexpr std::string_view kCheckFormWords[] = {"检查", "排查表", "自检"};
constexpr std::string_view kFeedbackWords[] = {"反馈", "沟通本"};
constexpr std::string_view kPriceListNames[] = {"价格表", "价格确认表", "单价表", "价格统计表"};
constexpr std::string_view kRecommendationWords[] = {"推荐", "自荐"};
// The first hit wins: 工资明细表 becomes 工资表, not 明细表, and 考核评分表 becomes 评价表 because 评分表 is tried
// before 考核. The last rule takes titles that merely end in 信息.
constexpr Rule kTableRules[] = {
    {tHas("工资"), to("工资表")},         {tHas(kEvaluationFormWords), to("评价表")},
    {tHas(kRotaWords), to("排班表")},     {tHas(kAssessmentWords), to("考核表")},
    {tHas(kDetailWords), to("明细表")},   {tHas(kCheckFormWords), to("检查表")},
    {tHas("报告"), to("报告表")},         {tHas("报名"), to("报名表")},
    {tHas(kFeedbackWords), to("反馈表")}, {tHas(kPriceListNames), to("价格表")},
    {tHas("汇总"), to("汇总表")},         {tHas("计划"), to("计划表")},
    {tHas("签到"), to("签到表")},         {tHas("时间表"), to("时间表")},
    {tHas("统计"), to("统计表")},         {tHas(kRecommendationWords), to("推荐表")},
    {tHas("信息表"), to("信息表")},       {tEnds("信息"), to("信息表")},
};

// Both entries carry number 43, so the trace number alone does not tell them apart. An l1 reset by
// an earlier ForgetL1 veto counts as "unknown" here, so such a document with a table can still
// become 表格类文档.
constexpr Category kCategories[] = {
    {43, copyL1(), l1Is(kKeptLevel1Labels)},
    {43,
     to("表格类文档"),
     (l1Is("unknown") && hasTable()) || l1Is("表格类文档(xx表)"),
     {},
     Veto::Fail,
     kTableRules},
};

}  // namespace

CategoryGroup kept_label_and_table_categories() { return CategoryGroup(kCategories); }

}  // namespace label_tree
}  // namespace ClassifierEngineV2
