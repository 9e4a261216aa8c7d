// Keyword tables of the OCR text cleaning and the OCR keyword rules, in
// stored order. Duplicates are kept: they change no outcome.
#pragma once

#include <string_view>

namespace ClassifierEngineV2 {

// Marks dropped, one character at a time, from the cleaned OCR text.
inline constexpr std::string_view kExtraPunctuations[] = {
    "[",  "]",  "，", "。", "、", "；", "‘",  "’",  "【", "】", "·",  "！", "（", "）", "\\", "《",
    "》", "？", "：", "“",  "”",  "「", "」", "『", "』", "〖", "〗", "✓",  "☑",  "☒",  "☆",  "★",
    "▶",  "■",  "①",  "②",  "③",  "④",  "⑤",  "⑥",  "⑦",  "⑧",  "⑨",  "⑩",  "⑪",  "⑫",  "⑬",  "⑭",
    "⑮",  "⑯",  "⑰",  "⑱",  "⑲",  "⑳",  "←",  "↑",  "→",  "↓",  "≈",  "≠",  "≤",  "≥"};

// Tested for presence only, so one entry is enough, but only when "货运单据" is among the three best
// classes.
inline constexpr std::string_view kTradeDocumentKeywords[] = {
    "采购单",   "采购订单",   "采购明细表", "采购申请单", "报价单", "提货单",     "送货单",
    "配货单",   "退货单",     "货运单",     "货物运输单", "销售单", "发货单",     "交货单",
    "验收单",   "收货确认单", "貨运單",     "提货明细单", "提货单", "货物运输单", "货物清单",
    "货物发运", "托运单",     "订购单",     "销售单",     "貨單",   "运單"};
// Train ticket words stand beside the invoice words, so a ticket ranked "发票" first or second is
// tagged as an invoice. The two "限乘" entries differ in one character, 日 or 曰, and either spelling
// matches.
inline constexpr std::string_view kInvoiceTicketKeywords[] = {
    "发票代码", "发票号码", "增值税", "纳税人", "限乘当日当次车", "限乘当曰当次车",
    "硬座",     "硬卧",     "软卧",   "二等座", "一等座",         "中国铁路"};
// One hit is enough in homeworkPage, but the contract party test there comes first.
inline constexpr std::string_view kHomeworkKeywords[] = {
    "考试题", "期末", "模拟考", "小学", "中考", "高考", "答题区域", "七年级", "八年级",
    "九年级", "高一", "高二",   "高三", "高中", "月考", "参考答案", "单元",   "语文",
    "数学",   "化学", "英语",   "物理", "生物", "地理", "历史",     "政治"};
// The rules count entries, and nested ones count separately: a text with "合同编号" and "甲方" gives
// three hits, "合同", "合同编号" and "甲方", which reaches the threshold of 3.
inline constexpr std::string_view kContractKeywords[] = {
    "合同", "甲方", "乙方", "供方", "需方", "协议", "合同编号", "合同条款", "中华人民共和国"};
// Phase A wants two different entries, for example "姓名" and "班级", since one such word is common on
// other pages.
inline constexpr std::string_view kStudentCardKeywords[] = {
    "学号", "学生证", "注册记录", "入学时间", "入学日期", "专业",
    "学院", "班级",   "姓名",     "发证日期", "发证时间"};
inline constexpr std::string_view kQualificationKeywords[] = {
    "职业资格", "专业技术", "资格证",   "普通话",   "职业技能等级", "会计师", "导游",
    "分析师",   "评估师",   "建筑师",   "建造师",   "咨询师",       "工程师", "计算机等级",
    "经济师",   "培训",     "执业证书", "职称",     "资格级别",     "税务师", "技能考核",
    "法律职业", "执业级别", "医师",     "会员证",   "注册证",       "记者证", "资格名称",
    "资格种类", "以资鼓励", "奖学金",   "荣誉证书", "获奖证书",     "一等奖", "二等奖",
    "三等奖",   "残疾人",   "许可证",   "TOEFL",    "IELTS",        "进步奖"};

inline constexpr std::string_view kTeacherCertificateKeywords[] = {"教师资格", "教师法"};
inline constexpr std::string_view kDivorceCertificateKeywords[] = {"离婚证", "离婚申请"};
// Used three ways: it confirms a diploma in phase A, blocks the student card rule there, and is
// the first step for pages ranked "学位证".
inline constexpr std::string_view kGraduationKeywords[] = {"毕业证", "准予毕业", "准子毕业"};
// One of these replaces the three hits otherwise needed from kContractKeywords.
inline constexpr std::string_view kNamedContractKeywords[] = {"租赁合同", "买卖合同", "租用合同"};
// Blocks the contract rule of phase A. Both entries are also trade document keywords, so the page
// can still match tradeDocument, the next rule.
inline constexpr std::string_view kPurchaseOrderKeywords[] = {"采购订单", "订购单"};
inline constexpr std::string_view kPassportKeywords[] = {"护照", "移民", "国家码", "PASSPORT"};
inline constexpr std::string_view kIdCardKeywords[] = {"身份证", "签发机关", "公安局", "居民"};
inline constexpr std::string_view kBankCardKeywords[] = {
    "借记卡", "服务卡", "储蓄卡", "持卡人签名", "信用卡", "银联", "VISA", "Debit", "DEBIT"};
inline constexpr std::string_view kDrivingLicenceKeywords[] = {"驾驶证", "初次领证", "准驾车型",
                                                               "副页",   "实习期",   "Driving"};
inline constexpr std::string_view kVehicleLicenceKeywords[] = {
    "行驶证",   "品牌型号", "车辆识别", "发动机号码", "号牌号码", "核定载人数",
    "整备质量", "总质量",   "Vehicle",  "新能源",     "汽油"};
inline constexpr std::string_view kSocialSecurityCardKeywords[] = {"社会保障", "保障卡", "保障号码",
                                                                   "发卡日期", "保障局", "保障厅"};
inline constexpr std::string_view kPropertyCertificateKeywords[] = {
    "权利性质",   "所有权人", "房地权",   "房地产权", "不动产权",
    "房屋所有权", "权利人",   "国土资源", "商品房",   "房屋性质"};
inline constexpr std::string_view kHouseholdRegisterKeywords[] = {
    "常住人口", "曾用名", "婚姻状况", "兵役状况", "户主", "户号", "户口", "登记事项变更"};
inline constexpr std::string_view kDegreeKeywords[] = {"学位证", "业已毕业"};
inline constexpr std::string_view kStudentNumberKeywords[] = {"学号", "学生证"};
// One entry is enough here, against two from kStudentCardKeywords, because phase B uses this list
// only when "学生证" is the best class.
inline constexpr std::string_view kStudentCardPageKeywords[] = {
    "学号", "学院", "专业", "班级", "钢印", "学生证", "学制", "入学时间", "入学日期"};
inline constexpr std::string_view kMarriageKeywords[] = {"结婚"};
// Broader than kDivorceCertificateKeywords, whose entries both contain this word; it is used only
// when "离婚证" is the best class.
inline constexpr std::string_view kDivorceKeywords[] = {"离婚"};
// The cleaning deletes digits and hyphens before the rules run, so "CET-4" and "CET6" both arrive
// as "CET". An entry with a digit in it could not match.
inline constexpr std::string_view kEnglishTestKeywords[] = {"大学英语", "CET", "准考证号",
                                                            "成绩报告单", "成绩单编号"};
// homeworkPage wants one entry from here and one from kAgreementKeywords. All six words are in
// kContractKeywords too, but this pair settles the matter with two hits where contractPage needs
// three.
inline constexpr std::string_view kContractPartyKeywords[] = {"甲方", "乙方", "供方", "需方"};
inline constexpr std::string_view kAgreementKeywords[] = {"协议", "合同"};

}  // namespace ClassifierEngineV2
