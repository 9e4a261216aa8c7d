// Label tree categories 32 to 36: operation tickets, letters, vouchers, materials and bills.
#include <string_view>

#include "rules/label_tree/category_lists.h"
#include "rules/label_tree/label_tree_rules.h"

namespace ClassifierEngineV2 {
namespace label_tree {
namespace {

// Names three kinds of letter by title. A title admitted by its ending 情书 matches none of them
// unless it also contains one of these names.
constexpr Rule kLetterRules[] = {
    {tHas("表扬信"), to("表扬信")},
    {tHas("递交信"), to("递交信")},
    {tHas("介绍信"), to("介绍信")},
};

constexpr std::string_view kVoucherEnds[] = {"凭单", "凭条", "交易成功截图", "付款单"};
constexpr std::string_view kCashVoucherNames[] = {"现金凭证", "现金存款凭条"};
// The incoming level-2 label 记账凭证 is asked first, then the bare word 付款. That word outranks the
// named vouchers below it, so 付款转账凭证 becomes 付款凭证.
constexpr Rule kVoucherRules[] = {
    {l2Is("记账凭证"), to("记账凭证")},
    {tHas("付款"), to("付款凭证")},
    {tHas("国库集中支付凭证"), to("国库集中支付凭证")},
    {tHas("转账凭证"), to("转账凭证")},
    {tHas("会计凭证"), to("会计凭证")},
    {tHas("销(进)货凭证"), to("购销凭证")},
    {tHas("托收凭证"), to("托收凭证")},
    {tHas(kCashVoucherNames), to("现金凭证")},
    {tHas("财政授权支付凭证"), to("财政授权支付凭证")},
    {tHas("银行凭证"), to("银行凭证")},
    {tHas("结算业务凭证"), to("结算业务凭证")},
    {tHas("补缴"), to("补缴凭证")},
};

// Endings are literal, so 标准展台 and 标准化指引 have to be listed although they begin with 标准.
constexpr std::string_view kMaterialEnds[] = {"标准", "标准展台", "标准化指引",
                                              "资料", "档案",     "成绩单"};
// 标准化资料 is not an entry of kMaterialEnds, but it gets into the category through the ending 资料 and
// is then named 标准 here.
constexpr std::string_view kStandardEnds[] = {"标准", "标准化指引", "标准化资料"};
// 事迹材料 and 贷款档案材料 do not admit a title on their own; they name the kind once the label 材料类文档(xx材料)
// has let it in.
constexpr std::string_view kSupportingMaterialEnds[] = {"成绩单", "事迹材料", "贷款档案材料"};
constexpr Rule kMaterialRules[] = {
    {tEnds(kStandardEnds), to("标准")},
    {tEnds("档案"), to("档案")},
    {tEnds(kSupportingMaterialEnds), to("证明材料")},
};

// 产品订购单 also contains 订购单 from kPurchaseOrderNames. Since this list is tested first it becomes
// 订货单, while other titles with 订购单 become 采购订单.
constexpr std::string_view kGoodsOrderNames[] = {"订货单", "产品订购单", "订货合同单",
                                                 "定货合同单"};
// 购订单 is the part of 采购订单 that 采购单 would miss, since 订 stands in between. The English entry has no
// space because titles are matched in lower case with spaces removed.
constexpr std::string_view kPurchaseOrderNames[] = {"购订单",     "采购单",   "purchaseorder",
                                                    "订购单",     "采购明细", "采购清单",
                                                    "采购名录表", "购物清单"};
constexpr std::string_view kInsurancePolicyNames[] = {"保单", "投保单", "保险单"};
constexpr std::string_view kDeliveryWords[] = {"送货", "货物承运单"};
constexpr std::string_view kOutboundWords[] = {"出库", "出仓", "随货同行单"};
constexpr std::string_view kSalesWords[] = {"销售", "销货"};
constexpr std::string_view kMenuWords[] = {"菜单", "特色菜"};
// Both word orders, 查检 and 检查, lead to the single label 质量检查单.
constexpr std::string_view kQualityCheckNames[] = {"质量查检单", "质量检查单"};
constexpr std::string_view kBillOfQuantitiesNames[] = {"工程量清单", "工程清单"};
constexpr std::string_view kSiteInstructionNames[] = {"工程签证", "签证单"};
constexpr std::string_view kWorkOrderNames[] = {"工单", "工作单"};
constexpr std::string_view kStocktakeNames[] = {"盘点单", "盘点清单"};
constexpr std::string_view kNameListNames[] = {"人员名单", "客户名单", "手写名单", "名册"};
constexpr std::string_view kProductionOrderNames[] = {"生产单", "生产任务单"};
constexpr std::string_view kCheckWords[] = {"检查", "检测"};
// Many titles contain words from several rows, and the earliest row wins. 销售出库单 becomes 出库单
// because kOutboundWords precedes kSalesWords, 电费结算单 becomes 电费账单, and 费用结算 must stay above the
// shorter 结算, which would otherwise take its titles. A new row should be placed by checking which
// existing words its titles may also contain.
constexpr Rule kBillRules[] = {
    {tHas("报价"), to("报价单")},
    {tHas(kGoodsOrderNames), to("订货单")},
    {tHas(kPurchaseOrderNames), to("采购订单")},
    {tHas(kInsurancePolicyNames), to("保单")},
    {tHas("查询单"), to("查询单")},
    {tHas("抽样单"), to("抽样单")},
    {tHas("电费"), to("电费账单")},
    {tHas("调拨单"), to("调拨单")},
    {tHas("对账"), to("对账单")},
    {tHas("发票清单"), to("发票清单")},
    {tHas(kDeliveryWords), to("送货单")},
    {tHas("出货"), to("出货单")},
    {tHas("发货"), to("发货单")},
    {tHas("入库"), to("入库单")},
    {tHas(kOutboundWords), to("出库单")},
    {tHas(kSalesWords), to("销售单")},
    {tHas("费用结算"), to("费用结算单")},
    {tHas("结算"), to("结算单")},
    {tHas(kMenuWords), to("菜单")},
    {tHas("报告校审单"), to("报告校审单")},
    {tHas("工资支付单"), to("工资支付单")},
    {tHas(kQualityCheckNames), to("质量检查单")},
    {tHas("交接"), to("交接单")},
    {tHas("报废单"), to("报废单")},
    {tHas("服务单"), to("服务单")},
    {tHas("罚单"), to("罚单")},
    {tHas(kBillOfQuantitiesNames), to("工程量清单")},
    {tHas(kSiteInstructionNames), to("工程签证单")},
    {tHas("工作安全分析单"), to("工作安全分析单")},
    {tHas(kWorkOrderNames), to("工单")},
    {tHas("工艺单"), to("工艺单")},
    {tHas("话费账单"), to("话费账单")},
    {tHas("奖惩单"), to("奖惩单")},
    {tHas("接收单"), to("接收单")},
    {tHas("结账单"), to("结账单")},
    {tHas("受理单"), to("受理单")},
    {tHas(kStocktakeNames), to("盘点单")},
    {tHas("快递单"), to("快递单")},
    {tHas("领料单"), to("领料单")},
    {tHas("签收单"), to("签收单")},
    {tHas("派车单"), to("派车单")},
    {tHas("欠款单"), to("欠款单")},
    {tHas("借用单"), to("借用单")},
    {tHas("请购单"), to("请购单")},
    {tHas(kNameListNames), to("人员名单")},
    {tHas("机构名单"), to("机构名单")},
    {tHas("收文处理单"), to("收文处理单")},
    {tHas(kProductionOrderNames), to("生产单")},
    {tHas("施工作业设计单"), to("施工作业设计单")},
    {tHas("提货单"), to("提货单")},
    {tHas("项目需求单"), to("项目需求单")},
    {tHas("预付核销单"), to("预付核销单")},
    {tHas("验收单"), to("验收单")},
    {tHas("员工成长单"), to("员工成长单")},
    {tHas("行程单"), to("行程单")},
    {tHas("用户反馈单"), to("用户反馈单")},
    {tHas("杂志征订单"), to("杂志征订单")},
    {tHas("议题提报单"), to("议题提报单")},
    {tHas("业务定单"), to("业务定单")},
    {tHas("危险废物转移联单"), to("危险废物转移联单")},
    {tHas("粘贴单"), to("凭据粘贴单")},
    {tHas("单据标签"), to("单据标签")},
    {tHas("现金收讫"), to("现金收讫")},
    {tHas("委托单"), to("委托单")},
    {tHas(kCheckWords) && tHas("记录"), to("检查记录单")},
};

// The bill category is the broadest in this group and comes last, so earlier categories can claim
// their titles first: 采购付款单 ends in 付款单, is taken by category 34 and becomes 付款凭证, not 采购订单.
// Category 32 needs an unknown level-1 label as well as the ending, so an existing label keeps a
// title out of it.
constexpr Category kCategories[] = {
    {32, to("操作指令票"), l1Is("unknown") && tEnds("操作指令票")},
    {33, to("信件"), l1Is("信件(xx信)") || tEnds("情书"), {}, Veto::Fail, kLetterRules},
    {34,
     to("凭证类文档"),
     l1Is("凭证类文档(xx凭证)") || tEnds(kVoucherEnds),
     {},
     Veto::Fail,
     kVoucherRules},
    {35,
     to("材料类文档"),
     l1Is("材料类文档(xx材料)") || tEnds(kMaterialEnds),
     {},
     Veto::Fail,
     kMaterialRules},
    {36,
     to("单据类文档"),
     l1Is("单据类文档(xx单)") || tEnds(kTreeBillSuffixes) || tHas(kTreeBillKeywords),
     {},
     Veto::Fail,
     kBillRules},
};

}  // namespace

CategoryGroup ticket_letter_voucher_and_bill_categories() { return CategoryGroup(kCategories); }

}  // namespace label_tree
}  // namespace ClassifierEngineV2
