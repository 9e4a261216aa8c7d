// Named keyword lists of the label tree categories 6 to 43, in stored order
// (duplicates included), shared by the category files and their tests.
#pragma once

#include <string_view>

namespace ClassifierEngineV2 {
namespace label_tree {

inline constexpr std::string_view kTreeFinanceStatementNames[] = {
    "台账(",    "财务报表", "余额表",   "资产负债表", "利润表",   "现金流量表", "损益表",
    "年度纳税", "资金头寸", "收支情况", "税务申报",   "税务缴款", "费用明细",   "报销明细",
    "费用表",   "摊销",     "税金",     "余额调节",   "印花税",   "人民币结算", "现金付出单"};
// Category 12 tests these as endings, so 验收报告 matches but 验收报告附件 does not.
inline constexpr std::string_view kTreeConfirmationSuffixes[] = {
    "验收表", "验收报告",   "确认单", "确认表",     "确认函",   "确认书",    "对账函",
    "回执",   "结果告知单", "批复",   "结算定案表", "送达回证", "知情同意书"};
inline constexpr std::string_view kTreeLegalKeywords[] = {
    "仲裁",           "立案决定书", "调查令",     "法律援助公函", "法律文书",
    "认罪认罚具结书", "律师函",     "工作联系函", "法律意见书",   "事故认定书",
    "证人证言",       "档案卷宗",   "司法鉴定",   "刑事诉讼案卷"};
inline constexpr std::string_view kTreeBankReceiptNames[] = {
    "出账回单",     "银行回单",           "银行电子回单", "银行交易回单", "银行进账单",
    "客户专用回单", "付款回单",           "业务回单",     "银行汇款单",   "结算账户清单",
    "银行户受理单", "活期存款互转签批单", "签收回执单"};
// The first 13 entries repeat kTreeBankReceiptNames in the same order, so a receipt name added to
// one list does not reach the other. 支付记录, 转账记录 and 转账成功 are also veto words of category 16, which
// passes such titles on down the chain.
inline constexpr std::string_view kTreeFundsFlowKeywords[] = {
    "出账回单",    "银行回单",     "银行电子回单", "银行交易回单",
    "银行进账单",  "客户专用回单", "付款回单",     "业务回单",
    "银行汇款单",  "结算账户清单", "银行户受理单", "活期存款互转签批单",
    "签收回执单",  "交易凭证",     "客票",         "借记凭证",
    "收银单",      "支付记录",     "现金付出凭单", "转账记录",
    "转账成功",    "缴款书",       "消费清单",     "消费账单",
    "交易详情截图"};
// Matching compares bytes, so the traditional form 名單 needs its own entry beside 名单.
inline constexpr std::string_view kTreeBillSuffixes[] = {
    "报价函", "报价表",     "报价书", "名单",       "名册",     "报价",     "名單",
    "订货单", "采购名录表", "单价",   "出货点验表", "出货明细", "单据标签", "特色菜"};
// Latin entries are lower case without spaces because the working title is: "Packing List" is
// compared as packinglist. The second 结算表 has no effect on a match.
inline constexpr std::string_view kTreeBillKeywords[] = {
    "结算表",        "结算单",     "结算表", "采购明细", "入库通知单",  "报价汇总表",
    "工程签证",      "报价明细表", "名单(",  "单据粘贴", "packinglist", "人员名单",
    "purchaseorder", "发货确认单", "出库单", "粘贴单"};

}  // namespace label_tree
}  // namespace ClassifierEngineV2
