// Label tree categories 6 to 9: study material, reports, notices and finance statements.
#include <string_view>

#include "rules/label_tree/category_lists.h"
#include "rules/label_tree/label_tree_rules.h"

namespace ClassifierEngineV2 {
namespace label_tree {
namespace {

// Serves twice: it admits a title to category 6 and lets kStudyMaterialRules copy the label down
// as the kind.
constexpr std::string_view kStudyMaterialLabels[] = {"笔记",     "乐谱",      "学习资料",
                                                     "儿童读物", "书籍/教材", "期刊/论文"};
constexpr std::string_view kStudyMaterialEnds[] = {
    "指导资料", "讲解资料", "的故事", "动词列表", "分析思路", "实验指导书", "讨论", "讲解", "节选"};
constexpr std::string_view kStudyMaterialWords[] = {
    "书籍封面", "书封面", "知识点归纳", "研究结论", "教育研究", "跨学科学习", "阅读材料"};
// The row for 学习资料 must come first because that label is also in kStudyMaterialLabels; copying it
// would merely repeat the category name. A title with the label 乐谱 gets 乐谱 as its second label,
// while one admitted by its wording alone matches neither row.
constexpr Rule kStudyMaterialRules[] = {
    {l1Is("学习资料"), copyL2()},
    // Another listed level-1 label names the kind itself.
    {l1Is(kStudyMaterialLabels), copyL1()},
};

// An ending is compared literally, so the forms with a closing mark have to be listed beside plain
// 报告.
constexpr std::string_view kReportEnds[] = {"报告", "报告》", "报告)", "report"};
// Catches reports whose title goes on after the word: 检验报告(复印件) has none of the listed endings but
// contains 报告(.
constexpr std::string_view kReportWords[] = {"报告(", "报告书",   "报告附页", "报告单",
                                             "月报",  "实验记录", "周报",     "工作报表"};
// A title with one of these words is kept out of the report category even if its label or ending
// fits, as with 财务报告.
constexpr std::string_view kReportVetoWords[] = {"财务", "资金", "报价"};
constexpr std::string_view kExperimentReportNames[] = {"实验报告", "实验记录", "试验报告"};
constexpr std::string_view kSurveyReportNames[] = {"调查报告", "研究报告"};
constexpr std::string_view kWorkReportNames[] = {"法人年度报告", "工作报告", "工作报表", "周报",
                                                 "年报"};
constexpr std::string_view kSettlementReportNames[] = {"结算报告", "竣工报告", "结算审核报告",
                                                       "竣工结算", "项目竣工"};
constexpr std::string_view kInspectionWords[] = {"检测", "检查",     "检验",   "验货",
                                                 "质检", "质量评估", "质量检", "鉴定报告"};
constexpr std::string_view kWorkAssessmentNames[] = {"工作报", "工作评估报告"};
// The first matching row decides. 竣工结算审计报告 contains names from two rows and becomes 项目结算报告,
// because settlement stands above audit. The short 工作报 is wider than 工作报告 and is left until last,
// after the inspection words have had their turn.
constexpr Rule kReportRules[] = {
    {tHas(kExperimentReportNames), to("实验报告")},
    {tHas(kSurveyReportNames), to("调查报告")},
    {tHas(kWorkReportNames), to("工作报告")},
    {tHas(kSettlementReportNames), to("项目结算报告")},
    {tHas("个人信用"), to("个人信用报告")},
    {tHas("审计报告"), to("审计报告")},
    {tHas("工程造价"), to("造价报告")},
    {tHas(kInspectionWords), to("检测报告")},
    {tHas(kWorkAssessmentNames), to("工作报告")},
};

constexpr std::string_view kNoticeEnds[] = {"通知", "发布令", "通报"};
constexpr std::string_view kNoticeWords[] = {"通知书", "通知函", "通知单", "通知(",  "告知书",
                                             "告知函", "申明书", "回复函", "委托函", "调价函"};
// 仲裁 keeps arbitration notices out of this category; 仲裁通知书 has its own row in the rules of the
// legal category, which comes later.
constexpr std::string_view kNoticeVetoWords[] = {"入库", "银行电子回单", "仲裁"};
constexpr std::string_view kNotificationLetterEnds[] = {"告知书", "告知申明书"};
constexpr std::string_view kPriceChangeNoticeEnds[] = {"调价通知函", "调价函"};
constexpr std::string_view kTrainingNoticeEnds[] = {"培训通知", "培训公告"};
constexpr std::string_view kRepairNoticeEnds[] = {"维修通知", "模具维修"};
constexpr std::string_view kGovernmentOfficeNames[] = {
    "财政局", "农业局", "农业农村局", "移民局", "社会保障局", "社会保障厅", "教育改革"};
// The office names split the table: endings above them win, endings below them lose. 财政局培训通知
// becomes 培训通知, but 财政局付款通知单 becomes 政府机构通知. The ending 催款函 does not admit a title by itself, so
// its row applies to titles that entered by their label or another listed word.
constexpr Rule kNoticeRules[] = {
    {tEnds(kNotificationLetterEnds), to("告知书")},
    {tEnds("发布令"), to("发布令")},
    {tEnds(kPriceChangeNoticeEnds), to("调价通知函")},
    {tEnds("告知函"), to("告知函")},
    {tEnds("回复函"), to("回复函")},
    {tEnds("委托函"), to("委托函")},
    {tEnds("催款函"), to("催款函")},
    {tEnds("录用通知"), to("录用通知")},
    {tEnds(kTrainingNoticeEnds), to("培训通知")},
    {tEnds("任命通知"), to("任命通知")},
    {tEnds(kRepairNoticeEnds), to("维修通知")},
    {tEnds("整改通知"), to("整改通知")},
    {tHas(kGovernmentOfficeNames), to("政府机构通知")},
    {tEnds("监理通知单"), to("监理通知单")},
    {tEnds("付款通知单"), to("付款通知单")},
    {tEnds("订货通知单"), to("订货通知单")},
    {tEnds("包装箱通知单"), to("包装箱通知单")},
    {tEnds("通报"), to("通报")},
};

constexpr std::string_view kLedgerEnds[] = {"台账", "收取明细", "结报单", "实收资本明细账"};
// The single character 费 covers 费用 as well as compounds such as 电费 and 差旅费. It is too broad to use
// alone, which is why both places that test it for statements also ask for an itemising word.
constexpr std::string_view kExpenseWords[] = {"费", "报销"};
constexpr std::string_view kItemisedWords[] = {"明细", "费用表"};
// The itemised row is first, so 费用明细台账 becomes 费用明细表 although it also contains 台账.
constexpr Rule kFinanceStatementRules[] = {
    {tHas(kExpenseWords) && tHas(kItemisedWords), to("费用明细表")},
    {tHas("台账"), to("台账")},
    {tHas("余额表"), to("余额表")},
    {tHas("现金流量表"), to("现金流量表")},
    {tHas("资产负债表"), to("资产负债表")},
};

// The guard on 试卷作业 covers just the two wording tests: a title with that label that ends in 讲解 is
// not taken as study material, and category 26 lists the label. Category 6 is tested before 7, so
// a title labelled 期刊/论文 that ends in 报告 remains study material.
constexpr Category kCategories[] = {
    {6,
     to("学习资料"),
     l1Is(kStudyMaterialLabels) ||
         (!l1Is("试卷作业") && (tEnds(kStudyMaterialEnds) || tHas(kStudyMaterialWords))),
     {},
     Veto::Fail,
     kStudyMaterialRules},
    {7, to("报告类文档"),
     l1Is("实验报告") || l1Is("报告类文档(xx报告)") || tEnds(kReportEnds) || tHas(kReportWords),
     tHas(kReportVetoWords), Veto::Fail, kReportRules},
    {8, to("通知类文档"), l1Is("通知类文档(xx通知)") || tEnds(kNoticeEnds) || tHas(kNoticeWords),
     tHas(kNoticeVetoWords), Veto::Fail, kNoticeRules},
    {9,
     to("财务类文档"),
     tEnds(kLedgerEnds) || tHas(kTreeFinanceStatementNames) || (tHas("报销") && tHas("综合表")) ||
         (tHas("费") && tHas("明细")),
     {},
     Veto::Fail,
     kFinanceStatementRules},
};

}  // namespace

CategoryGroup study_report_notice_and_statement_categories() { return CategoryGroup(kCategories); }

}  // namespace label_tree
}  // namespace ClassifierEngineV2
