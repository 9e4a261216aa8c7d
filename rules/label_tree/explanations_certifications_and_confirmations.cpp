// Label tree categories 10 to 12: explanations, certifications and confirmations.
#include <string_view>

#include "rules/label_tree/category_lists.h"
#include "rules/label_tree/label_tree_rules.h"

namespace ClassifierEngineV2 {
namespace label_tree {
namespace {

constexpr std::string_view kExplanationEnds[] = {"说明",   "手册",   "章程",  "使用须知",
                                                 "用量表", "情况表", "工序卡"};
constexpr std::string_view kExplanationWords[] = {"说明函", "说明汇总表", "澄清函", "核实情况的函",
                                                  "咨询的函"};
// First in its block, so 费用情况说明 becomes 情况说明 and never reaches the charge words.
constexpr std::string_view kSituationWords[] = {"情况", "说明函"};
constexpr std::string_view kChargeWords[] = {"费用", "计费", "资金往来", "增值税"};
constexpr std::string_view kUsageNoteNames[] = {"使用说明", "使用须知", "用途说明"};
constexpr Rule kExplanationRules[] = {
    {tHas(kSituationWords), to("情况说明")}, {tHas("澄清函"), to("澄清函")},
    {tHas("放弃说明"), to("放弃说明")},      {tHas("公司章程"), to("公司章程")},
    {tHas(kChargeWords), to("费用说明")},    {tHas("奖励"), to("奖励说明")},
    {tHas("标准"), to("标准说明")},          {tHas(kUsageNoteNames), to("使用说明")},
    {tHas("降价说明"), to("降价说明")},
};

// Only these endings count for 合格证 titles. The bare word is not listed, so the category entry
// accepts it separately, as a whole title.
constexpr std::string_view kCertificationEnds[] = {
    "证明书",       "证明",     "证明单", "产品合格证",   "车辆合格证", "承诺达标合格证",
    "出厂合格证书", "收入证书", "接种证", "验收合格证书", "原产地证书"};
// 产地证明 is also contained in 原产地证明, so one entry covers both spellings.
constexpr std::string_view kOriginCertificateNames[] = {"产地证明", "原产地证书"};
// The 证明 rule compares the whole title, so it can stand before the longer names without taking
// them: 完税证明 is not equal to 证明 and moves on to its own rule. The last rule needs two separate
// words, so 解除劳动合同证明 becomes 离职证明 without containing that name.
constexpr Rule kCertificationRules[] = {
    {tHas("合格证"), to("合格证")},
    {tHas("参保"), to("参保证明")},
    {tHas("产品质量证明"), to("产品质量证明")},
    {tHas(kOriginCertificateNames), to("原产地证明")},
    {tIs("证明"), to("证明文书")},
    {tHas("完税证明"), to("完税证明")},
    {tHas("产业链配套证明"), to("产业链配套证明")},
    {tHas("付款证明"), to("付款证明")},
    {tHas("住所使用证明"), to("住所使用证明")},
    {tHas("人员健康证明"), to("体检证明")},
    {tHas("结题证明"), to("结题证明")},
    {tHas("注销户口证明"), to("注销户口证明")},
    {tHas("转会证明"), to("转会证明")},
    {tHas("户籍证明"), to("户籍证明")},
    {tHas("参与建设证明"), to("参建证明")},
    {tHas("身份证明"), to("身份证明")},
    {tHas("检修证明"), to("检修证明")},
    {tHas("货物交付证明"), to("货物交付证明")},
    {tHas("允许施工证明"), to("允许施工证明")},
    {tHas("房屋权属证明"), to("房屋权属证明")},
    {tHas("犯罪记录证明"), to("犯罪记录证明")},
    {tHas("验收证明"), to("验收证明")},
    {tHas("投资项目备案证明"), to("投资项目备案证明")},
    {tHas("工作量证明"), to("工作量证明")},
    {tHas("存款证明"), to("存款证明")},
    {tHas("技术经历证明"), to("技术经历证明")},
    {tHas("指派证明"), to("指派证明")},
    {tHas("结清证明"), to("结清证明")},
    {tHas("房产证明"), to("房产证明")},
    {tHas("离职证明"), to("离职证明")},
    {tHas("解除") && tHas("劳动合同"), to("离职证明")},
};

// 发货确认单 ends in 确认单 and 银行电子回执 ends in 回执, so both would pass the entry test; the veto leaves them
// to later categories.
constexpr std::string_view kConfirmationVetoWords[] = {"银行电子回执", "发货确认单"};
constexpr std::string_view kAcceptanceWords[] = {"验收", "结算"};
constexpr std::string_view kAcknowledgementWords[] = {"回执", "回证"};
constexpr std::string_view kFinancialConfirmationWords[] = {
    "对账", "补贴", "工资", "财务", "费用", "薪金", "款项", "尝款", "欠款", "付款", "贷款"};
// 信息 is tried before the financial words, so 付款信息确认表 becomes 信息确认, while 工资确认表 reaches the last
// rule and becomes 财务确认.
constexpr Rule kConfirmationRules[] = {
    {tHas(kAcceptanceWords), to("验收确认")},
    {tHas(kAcknowledgementWords), to("回执")},
    {tHas("知情同意书"), to("知情同意书")},
    {tHas("信息"), to("信息确认")},
    {tHas(kFinancialConfirmationWords), to("财务确认")},
};

// Category 10 is tried first, so 合格证使用说明 is an explanation, not a certificate. Category 12 has no
// l1 test: only the title ending can bring a document in.
constexpr Category kCategories[] = {
    {10,
     to("说明类文档"),
     l1Is("说明类文档(xx说明)") || tEnds(kExplanationEnds) || tHas(kExplanationWords),
     {},
     Veto::Fail,
     kExplanationRules},
    {11,
     to("证明类文档"),
     l1Is("证明类文档(xx证明)") || tEnds(kCertificationEnds) || tIs("合格证"),
     {},
     Veto::Fail,
     kCertificationRules},
    {12, to("确认类文档"), tEnds(kTreeConfirmationSuffixes), tHas(kConfirmationVetoWords),
     Veto::Fail, kConfirmationRules},
};

}  // namespace

CategoryGroup explanation_certification_and_confirmation_categories() {
  return CategoryGroup(kCategories);
}

}  // namespace label_tree
}  // namespace ClassifierEngineV2
