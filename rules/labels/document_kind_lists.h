// Keyword lists of the document-kind sections (CV to public notice), in list
// order.
#pragma once

#include <string_view>

namespace ClassifierEngineV2 {

// Where a rule tests the same words twice (its entry and its exception
// list, or its ends and its starts), the second name refers to the first list.

inline constexpr std::string_view kResumeEnds[] = {"简历", "简历表", "求职者信息"};
// The exception covers the bare 简历 and leaves out 简历表 and 求职者信息, so this pair cannot share one
// array the way kPleadingKinds does.
inline constexpr std::string_view kResumeExcept[] = {"简历"};
// 快递单 and 快递运单 also end in 单, which is an entry ending of section 28; section 26 stands ahead of
// it in the rule table.
inline constexpr std::string_view kExpressEnds[] = {"快递包裹", "快递包裹信息", "快递包裹标签",
                                                    "快递单据", "快递单",       "快递运单"};
inline constexpr std::string_view kTableEnds[] = {"表", "表格"};
// The keyword packinglist is lower case without a space, while billLevel2 sets the label
// "装箱单(PACKING LIST)". They are separate strings, so changing one leaves the other as it is.
inline constexpr std::string_view kBillEnds[] = {"单", "单据", "packinglist"};
// 题单 ends in 单 and would pass kBillEnds; the veto keeps a title such as 练习题单 out of section 28.
inline constexpr std::string_view kBillVeto[] = {"题单"};
inline constexpr std::string_view kPackingListEnds[] = {"packinglist"};
inline constexpr std::string_view kPurchaseOrderWords[] = {"采购订单", "采购单", "订购单",
                                                           "采购清单", "订单单据"};
inline constexpr std::string_view kBankReceiptWords[] = {"银行回单", "银行电子回单",
                                                         "银行交易回单"};
// billLevel2 uses the position of the hit to read the label from this same array, so keyword and
// label are one text and rewording an entry changes both.
inline constexpr std::string_view kBillKinds[] = {
    "报价单",     "费用报销单", "付款申请单", "付款审批单", "货物发运交接单", "验收单",
    "对账单",     "设备清单",   "结算单",     "退货单",     "交货单",         "发货码单",
    "采购申请单", "入库单",     "提货单",     "出库单",     "发货单",         "送货单",
    "送货清单",   "配货单",     "货运单",     "销售单",     "保险单",         "销货清单",
    "销售订单",   "行程单",     "工作联系单", "业务回单",   "收货确认单",     "提货明细单"};
inline constexpr std::string_view kJudgementEnds[] = {"裁定书", "判决书", "调解书", "刑事通知书"};
inline constexpr std::string_view kDecisionEnds[] = {"决定书"};
// A 决定书 ending needs one of these words somewhere in the title: 行政处罚决定书 enters through 处罚, 录用决定书
// does not.
inline constexpr std::string_view kDecisionWords[] = {"认定", "处罚", "法院"};
inline constexpr std::string_view kJudgementKinds[] = {"裁定书", "判决书", "调解书", "通知书",
                                                       "决定书"};
inline constexpr std::string_view kPleadingEnds[] = {"起诉状", "答辩状", "上诉状", "反诉状"};
// const auto& binds to the array itself, not to a pointer, so the length stays part of the type
// and an edit to kPleadingEnds reaches both uses.
inline constexpr const auto& kPleadingKinds = kPleadingEnds;
inline constexpr std::string_view kDepositEnds[] = {"存款账户信息"};
inline constexpr std::string_view kDepositExcept[] = {"基本存款账户信息", "存款账户信息"};
inline constexpr std::string_view kLeaveEnds[] = {"请假条"};
inline constexpr const auto& kLeaveExcept = kLeaveEnds;
inline constexpr std::string_view kBookEnds[] = {"书"};
// Keep 解聘书 ahead of 聘书: a title that ends in 解聘书 also ends in 聘书, and the first hit decides the
// label.
inline constexpr std::string_view kBookKinds[] = {"声明书", "倡议书", "认购书", "责任书", "解聘书",
                                                  "聘书",   "志愿书", "认命书", "通知书", "说明书",
                                                  "计划书", "授权书", "委托书", "承诺书", "申请书",
                                                  "告知书", "意见书", "确认书", "同意书"};
inline constexpr std::string_view kOfficialLetterEnds[] = {"函", "函件", "函告"};
// These marks admit titles with text after 函: 询价函-01 ends in 01, so no ending in
// kOfficialLetterEnds fits, but it contains 函-.
inline constexpr std::string_view kOfficialLetterMarks[] = {"函-", "函一"};
// 担保函 also ends in 保函, so the longer name must stay before the shorter one in this first-hit list.
inline constexpr std::string_view kOfficialLetterKinds[] = {
    "意见函", "确认函", "告知函", "委托函", "承诺函", "申请函", "同意函",       "催款函", "提货函",
    "询价函", "报价函", "调档函", "请款函", "对账函", "担保函", "律师事务所函", "律师函", "联系函",
    "联络函", "说明函", "投标函", "授权函", "查询函", "保函",   "询证函"};
inline constexpr std::string_view kLetterEnds[] = {"信", "信件"};
inline constexpr std::string_view kLetterVeto[] = {"农信"};
inline constexpr std::string_view kLetterKinds[] = {"介绍信", "推荐信", "感谢信", "辞职信",
                                                    "递交信", "求职信", "举报信", "证明信"};
inline constexpr std::string_view kMaterialEnds[] = {"材料"};
inline constexpr std::string_view kMaterialKinds[] = {"申请材料", "申报材料", "汇报材料",
                                                      "证明材料", "宣传材料"};
inline constexpr std::string_view kReportEnds[] = {"报告"};
inline constexpr std::string_view kReportKinds[] = {
    "个人信用报告", "企业信用报告", "分析报告", "调查报告", "查询报告", "检查报告", "审核报告",
    "检测报告",     "检验报告",     "实习报告", "年度报告", "自查报告", "测试报告", "评估报告",
    "评价报告",     "验收报告",     "试验报告", "化验报告", "审计报告", "问卷报告", "调研报告",
    "进度报告",     "申请报告",     "质量报告", "自评报告", "排查报告", "开工报告", "考核报告",
    "研究报告",     "服务报告",     "总结报告"};
inline constexpr std::string_view kPlanEnds[] = {"方案"};
// 施工方案(一) ends in a bracket, not in 方案, and enters section 38 through this mark.
inline constexpr std::string_view kPlanMarks[] = {"方案("};
inline constexpr std::string_view kPublicityEnds[] = {"宣传资料"};
inline constexpr const auto& kPublicityExcept = kPublicityEnds;
inline constexpr std::string_view kMinutesEnds[] = {"会议记录", "会议记录簿", "会议纪要",
                                                    "会议笔录"};
inline constexpr std::string_view kMinutesPrefixes[] = {"会议记录-"};
// 会议笔录 is an entry ending of section 40 but is absent here; it also ends in 笔录, the entry ending
// of section 41.
inline constexpr std::string_view kMinutesExcept[] = {"会议记录", "会议记录簿", "会议纪要"};
inline constexpr std::string_view kTranscriptEnds[] = {"笔录"};
inline constexpr const auto& kTranscriptExcept = kTranscriptEnds;
inline constexpr std::string_view kDrawingEnds[] = {"图纸",   "平面图", "设计图", "布局图",
                                                    "布置图", "结构图", "电路图"};
inline constexpr std::string_view kDrawingExcept[] = {"图纸"};
inline constexpr std::string_view kScoreWords[] = {"乐谱"};
inline constexpr std::string_view kPaintingWords[] = {"绘画", "素描", "手绘插画", "手绘漫画"};
inline constexpr std::string_view kChildWords[] = {"儿童"};
inline constexpr std::string_view kPaintWords[] = {"画"};
inline constexpr std::string_view kAbstractWords[] = {"抽象"};
// 图案 admits 抽象图案, which has no 画 in it.
inline constexpr std::string_view kAbstractShapeWords[] = {"画", "图案"};
inline constexpr std::string_view kSketchWords[] = {"素描"};
inline constexpr std::string_view kChildBookWords[] = {"儿童读物"};
inline constexpr std::string_view kPosterEnds[] = {"海报"};
inline constexpr const auto& kPosterExcept = kPosterEnds;
inline constexpr std::string_view kAdvertEnds[] = {"广告", "广告牌", "广告宣传"};
inline constexpr const auto& kAdvertExcept = kAdvertEnds;
inline constexpr std::string_view kPublicNoticeEnds[] = {"公示"};
inline constexpr const auto& kPublicNoticeExcept = kPublicNoticeEnds;

}  // namespace ClassifierEngineV2
