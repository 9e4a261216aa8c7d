// Label tree category 43: kept level-1 labels and table documents, the end of the chain.
#include <string_view>

#include "rules/label_tree/category_lists.h"
#include "rules/label_tree/label_tree_rules.h"

namespace ClassifierEngineV2 {
namespace label_tree {
namespace {

constexpr std::string_view kC43AE1[] = {"PPT",  "简历", "印章",   "奖状",
                                        "名片", "广告", "二维码", "流程图"};

constexpr std::string_view kC43BR2[] = {"评价表", "评议表", "自评表", "评分表"};
constexpr std::string_view kC43BR3[] = {"排班", "值班", "会安排", "考试安排", "任务安排"};
constexpr std::string_view kC43BR4[] = {"考核", "考勤", "考评"};
constexpr std::string_view kC43BR5[] = {"明细", "明細"};
constexpr std::string_view kC43BR6[] = {"检查", "排查表", "自检"};
constexpr std::string_view kC43BR9[] = {"反馈", "沟通本"};
constexpr std::string_view kC43BR10[] = {"价格表", "价格确认表", "单价表", "价格统计表"};
constexpr std::string_view kC43BR16[] = {"推荐", "自荐"};
constexpr Rule kC43BRules[] = {
    {tHas("工资"), to("工资表")},   {tHas(kC43BR2), to("评价表")},  {tHas(kC43BR3), to("排班表")},
    {tHas(kC43BR4), to("考核表")},  {tHas(kC43BR5), to("明细表")},  {tHas(kC43BR6), to("检查表")},
    {tHas("报告"), to("报告表")},   {tHas("报名"), to("报名表")},   {tHas(kC43BR9), to("反馈表")},
    {tHas(kC43BR10), to("价格表")}, {tHas("汇总"), to("汇总表")},   {tHas("计划"), to("计划表")},
    {tHas("签到"), to("签到表")},   {tHas("时间表"), to("时间表")}, {tHas("统计"), to("统计表")},
    {tHas(kC43BR16), to("推荐表")}, {tHas("信息表"), to("信息表")}, {tEnds("信息"), to("信息表")},
};

constexpr Category kCategories[] = {
    {43, copyL1(), l1Is(kC43AE1)},
    {43,
     to("表格类文档"),
     (l1Is("unknown") && hasTable()) || l1Is("表格类文档(xx表)"),
     {},
     Veto::Fail,
     kC43BRules},
};

}  // namespace

CategoryGroup kept_label_and_table_categories() { return CategoryGroup(kCategories); }

}  // namespace label_tree
}  // namespace ClassifierEngineV2
