// Label tree categories 37 to 42: bank papers, contracts, formal documents, logs, public notices
// and invitations.
#include <string_view>

#include "rules/label_tree/category_lists.h"
#include "rules/label_tree/label_tree_rules.h"

namespace ClassifierEngineV2 {
namespace label_tree {
namespace {

// Each label here has its own rule below. A title that enters category 37 through 银行账号明细 with
// another l1 matches no rule, so labelL2 stays "unknown".
constexpr std::string_view kBankLabels[] = {"存款账户信息", "银行流水", "银行卡"};
constexpr Rule kBankRules[] = {
    {l1Is("存款账户信息"), to("存款账户信息")},
    {l1Is("银行流水"), to("银行流水")},
    {l1Is("银行卡"), to("银行卡")},
};

// Tried before the sales words, so 特许经销合同 becomes 委托合同 although it also contains 经销.
constexpr std::string_view kAgencyContractWords[] = {"委托", "代理协议", "特许经销",
                                                     "代办", "代购",     "加工合同"};
constexpr std::string_view kPurchaseContractWords[] = {"采购", "订购", "订单", "定购",
                                                       "订货", "购货", "购买", "次氯酸钠合同"};
constexpr std::string_view kSalesContractWords[] = {"买卖", "供销", "销售", "购销",   "经销",
                                                    "购售", "认购", "購銷", "停车位", "全屋定制"};
constexpr std::string_view kCompensationAgreementNames[] = {"补偿协议", "赔偿协议", "补偿安置协议"};
// A repeated entry such as 用工 does not change the result of a contains test.
constexpr std::string_view kEmploymentWords[] = {"劳动",     "劳务", "用工",     "聘用",
                                                 "实习协议", "用工", "实习合同", "绩效"};
constexpr std::string_view kTransportContractNames[] = {"运输合同", "运输协议"};
constexpr std::string_view kLoanContractWords[] = {"借款", "贷款", "抵押"};
constexpr std::string_view kLeaseWords[] = {"租赁", "转租", "出租", "租房"};
constexpr std::string_view kSupplyWords[] = {"供需", "供货", "供气", "供需", "供水", "供电"};
constexpr std::string_view kContractingNames[] = {"承包合同", "承包协议", "场地使用"};
// 工程 also occurs in school names, so the rule using this list excludes titles containing 工程学院.
constexpr std::string_view kConstructionWords[] = {"工程", "施工", "建设项目", "装修", "监理"};
// Order decides where words overlap: 工程采购合同 stops at 采购 and becomes 采购合同, never reaching the 工程
// rule. The last rule is a fallback for looser wording: 技术服务协议 lacks 服务合同 but still gets that
// label through 服务, unless the word is part of 服务有限公司.
constexpr Rule kContractRules[] = {
    {tHas(kAgencyContractWords), to("委托合同")},
    {tHas("服务合同"), to("服务合同")},
    {tHas(kPurchaseContractWords), to("采购合同")},
    {tHas(kSalesContractWords), to("买卖合同")},
    {tHas(kCompensationAgreementNames), to("赔偿协议")},
    {tHas(kEmploymentWords), to("劳动合同")},
    {tHas(kTransportContractNames), to("运输合同")},
    {tHas(kLoanContractWords), to("借款合同")},
    {tHas("授权合同"), to("授权合同")},
    {tHas(kLeaseWords), to("租赁合同")},
    {tHas(kSupplyWords), to("供需合同")},
    {tHas("维修"), to("维修合同")},
    {tHas("三方"), to("三方协议")},
    {tHas("就业协议"), to("就业协议书")},
    {tHas("离婚协议"), to("离婚协议")},
    {tHas("保密协议"), to("保密协议")},
    {tHas("安全协议"), to("安全协议")},
    {tHas(kContractingNames), to("承包合同")},
    {tHas("包车合同"), to("包车合同")},
    {tHas("保险"), to("保险合同")},
    {tHas("股权转让协议"), to("股权转让协议")},
    {tHas(kConstructionWords) && !tHas("工程学院"), to("工程合同")},
    {tHas("合作协议"), to("合作协议")},
    {tHas("服务") && !tHas("服务有限公司"), to("服务合同")},
};

constexpr std::string_view kAppointmentLetterNames[] = {"聘任书", "聘书"};
// This block writes labelL2 for both ways into category 39: a title ending in 意见 meets the fifth
// rule at the latest, and a 书件 label meets the last one.
constexpr Rule kBookDocumentRules[] = {
    {tHas("结算书"), to("结算书")}, {tHas("指导书"), to("指导书")},
    {tHas("意向书"), to("意向书")}, {tHas("意见书"), to("意见书")},
    {tEnds("意见"), to("意见书")},  {tHas(kAppointmentLetterNames), to("聘书")},
    {l1Is("书件(xx书)"), copyL2()},  // labelL2 ends equal to l2
};

constexpr std::string_view kInvitationEnds[] = {"邀请书", "邀请函", "请帖"};

// Category 37 comes before 38, so a title containing 银行账号明细 is a bank paper even when l1 is 合同协议.
// Categories 40 to 42 have no level-2 block and leave labelL2 and labelL3 at "unknown".
constexpr Category kCategories[] = {
    {37, to("银行类"), l1Is(kBankLabels) || tHas("银行账号明细"), {}, Veto::Fail, kBankRules},
    {38, to("合同协议"), l1Is("合同协议"), {}, Veto::Fail, kContractRules},
    {39, to("书件"), l1Is("书件(xx书)") || tEnds("意见"), {}, Veto::Fail, kBookDocumentRules},
    {40, to("日志类文档"), l1Is("日志类文档(xx日志)")},
    {41, to("公示类文档"), l1Is("公示类文档(xx公示)")},
    {42, to("邀请书"), tEnds(kInvitationEnds)},
};

}  // namespace

// The group only points at kCategories, whose static storage keeps the pointer valid after the
// return.
CategoryGroup bank_contract_document_and_notice_categories() { return CategoryGroup(kCategories); }

}  // namespace label_tree
}  // namespace ClassifierEngineV2
