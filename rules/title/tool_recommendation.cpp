#include "rules/title/tool_recommendation.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "rules/text/internal_tags.h"
#include "rules/title/title_keywords.h"

namespace ClassifierEngineV2 {
namespace {

constexpr std::string_view kUnknown = "unknown";

// Whole titles of sample exams and study material.
constexpr std::array<std::string_view, 10> kSampleExamTitles = {
    "语文练习题-四年级语文周末小练",
    "数学试卷-2024-2025学年浙江省职教高考研究联合体第三次联合考试",
    "案例分析与销售数据图表",
    "每100克水果所含营养成分表",
    "数学练习题-第12章全等三角形",
    "九下数学独立练习四",
    "人们帮助他人的描述",
    "社会法治作业检测题",
    "英语练习题-课时2综合提升",
    "生物试卷-初中必刷题生物七年级下册"};
constexpr std::array<std::string_view, 21> kStudyMaterialTitles = {
    "作文答题纸",
    "英语词汇笔记",
    "三年级数学科同步学习资料(二)",
    "数学计算笔记",
    "语文作文答题纸",
    "题库练习",
    "文都教育考研英语周测试三答题纸",
    "生物选择题答题卡",
    "2024学年第二学期小学英语五年级课堂练习参考答案",
    "中国灯笼节介绍",
    "中国工业基地分布图填图分析图",
    "九宫数独",
    "统计数据与观点",
    "“十全十美”魔术探究单复习资料",
    "学习材料",
    "复习材料",
    "中国工业基地分布图",
    "护理服务条款",
    "化学教辅资料",
    "化学计算与化学反应图示",
    "英语对话录音"};

// Trade documents: order names (on l2), shipping names (on t), quotation and
// settlement names (endings of the title before its first "("), quote sheets
// (on l2). Duplicates are kept as the lists were collected.
constexpr std::array<std::string_view, 26> kOrderDocumentNames = {
    "采购订单", "订货单",   "报价单",   "入库单",     "提货单",   "提货明细单", "出库单",
    "发货单",   "发货码单", "发货清单", "送货单",     "送货清单", "配货单",     "货运单",
    "销售单",   "销货清单", "销售订单", "采购申请单", "退货单",   "交货单",     "货物发运交接单",
    "发货码单", "订购单",   "验收单",   "收货确认单", "快递单"};
constexpr std::array<std::string_view, 11> kShippingDocumentNames = {
    "接线单",   "派车单", "发货清单", "随货同行单", "出仓单",  "出货单",
    "转移联单", "订货单", "采购订单", "订购单",     "销售发货"};
constexpr std::array<std::string_view, 15> kQuoteDocumentNames = {
    "采购订单", "结算明细",       "收货证明",   "发货运单", "货物运输单",
    "运单",     "结算计价汇总表", "报价汇总表", "采购明细", "报价",
    "报价表",   "订货单",         "送货预约单", "报价书",   "报价汇总表"};
constexpr std::array<std::string_view, 7> kQuoteSheetNames = {
    "报价明细表", "采购明细表", "采购申请表", "补货明细表",
    "采购比价表", "采购记录表", "报价汇总表"};

constexpr std::string_view kContractWords[] = {"合同", "协议", "contract"};
constexpr std::string_view kInvoiceWords[] = {"发票"};
constexpr std::string_view kCompositionWords[] = {"手写作文", "英文作文", "英语作文", "语文作文"};
constexpr std::string_view kSubjectWords[] = {"数学", "语文", "英语", "化学", "历史",
                                              "政治", "物理", "生物", "地理"};
constexpr std::string_view kAnswerWords[] = {"参考答案"};
constexpr std::string_view kPracticeWords[] = {"训练", "练习", "习题",    "计算纸",
                                               "笔记", "试卷", "学习资料"};
constexpr std::string_view kAnswerSheetWords[] = {"答题纸"};
constexpr std::string_view kScoreReportWords[] = {"成绩报告单", "大学英语四级", "大学英语六级"};
constexpr std::string_view kRegistrationWords[] = {"注册", "重庆工商大学派斯学院校训"};
constexpr std::string_view kTicketL2[] = {"医疗票据", "火车票", "行程单"};
constexpr std::string_view kTeacherCertificateEnds[] = {"教师资格证", "教师资格证书",
                                                        "教师职称证书"};
constexpr std::string_view kOrderEnds[] = {"订单", "purchaseorder", "deliverynote"};

// Page classes that the title rules confirm.
constexpr int32_t kScoreReportClass = 17;
constexpr int32_t kStudentCardClass = 16;

struct ToolTag {
  std::string_view label;
  int32_t tagID;
};

constexpr ToolTag kExamTag = {"试卷作业", internal_tag::kExam};

// The identity and certificate chains: the first entry that l2 matches decides.
struct ChainEntry {
  KeywordTest match;  // on l2
  KeywordView keys;
  ToolTag tag;
};

constexpr std::string_view kIdCardL2[] = {"身份证", "身份证和其他"};
constexpr std::string_view kPassportL2[] = {"护照", "签证", "护照签证页"};
constexpr std::string_view kDrivingLicenceL2[] = {"驾驶证"};
constexpr std::string_view kVehicleLicenceL2[] = {"行驶证"};
constexpr std::string_view kPropertyL2[] = {"房产证", "土地使用权证"};
constexpr std::string_view kHouseholdL2[] = {"户口簿"};
constexpr std::string_view kStudentCardL2[] = {"学生证", "研究生证"};
constexpr std::string_view kMarriageL2[] = {"结婚证"};
constexpr std::string_view kDivorceL2[] = {"离婚证"};
constexpr ChainEntry kIdentityChain[] = {
    {KeywordTest::Equals, kIdCardL2, {"身份证", internal_tag::kIdCard}},
    {KeywordTest::Equals, kPassportL2, {"护照", internal_tag::kPassport}},
    {KeywordTest::Equals, kDrivingLicenceL2, {"驾驶证", internal_tag::kDrivingLicence}},
    {KeywordTest::Equals, kVehicleLicenceL2, {"行驶证", internal_tag::kVehicleLicence}},
    {KeywordTest::Equals, kPropertyL2, {"房产证", internal_tag::kPropertyCertificate}},
    {KeywordTest::Equals, kHouseholdL2, {"户口本", internal_tag::kHouseholdRegister}},
    {KeywordTest::Contains, kStudentCardL2, {"学生证", internal_tag::kStudentCard}},
    {KeywordTest::Contains, kMarriageL2, {"结婚证", internal_tag::kMarriageCertificate}},
    {KeywordTest::Contains, kDivorceL2, {"离婚证", internal_tag::kDivorceCertificate}},
};

constexpr std::string_view kGraduationL2[] = {"毕业证", "结业证"};
constexpr std::string_view kDegreeL2[] = {"学位证"};
constexpr std::string_view kCet6L2[] = {"英语六级考试成绩报告单"};
constexpr std::string_view kCet4L2[] = {"英语四级考试成绩报告单"};
constexpr ChainEntry kCertificateChain[] = {
    {KeywordTest::Contains, kGraduationL2, {"毕业证", internal_tag::kGraduationCertificate}},
    {KeywordTest::Contains, kStudentCardL2, {"学生证", internal_tag::kStudentCard}},
    {KeywordTest::Contains, kDegreeL2, {"学位证", internal_tag::kDegreeCertificate}},
    {KeywordTest::Contains, kDrivingLicenceL2, {"驾驶证", internal_tag::kDrivingLicence}},
    {KeywordTest::Contains, kCet6L2, {"六级证书", internal_tag::kEnglishTestCertificate}},
    {KeywordTest::Contains, kCet4L2, {"四级证书", internal_tag::kEnglishTestCertificate}},
};

bool isAny(std::string_view s, KeywordView keys) {
  for (std::string_view k : keys) {
    if (s == k) return true;
  }
  return false;
}

template <std::size_t N>
void runChain(const ChainEntry (&chain)[N], const std::string& l2, ClassifierOutput& out) {
  for (const ChainEntry& e : chain) {
    if (plainFirstHit(e.match, l2, e.keys) >= 0) {
      out.label.assign(e.tag.label);
      out.tagID = e.tag.tagID;
      return;
    }
  }
}

// A ranking shorter than the position asked for has no class there.
bool rankedClassAt(const ClassifierOutput& out, std::size_t position, int32_t classIndex) {
  return position < out.mainRanking.size() && out.mainRanking[position].first == classIndex;
}

void setTag(ClassifierOutput& out, ToolTag tag) {
  out.label.assign(tag.label);
  out.tagID = tag.tagID;
}

void clearPageFacts(ClassifierOutput& out) {
  out.hasHandwritten = false;
  out.hasTable = false;
  out.hasFormula = false;
}

// The lists tested on the title, compiled into the keyword matcher.
constexpr KeywordView kTitleLists[] = {
    kContractWords,         kSampleExamTitles,  kInvoiceWords,        kCompositionWords,
    kSubjectWords,          kAnswerWords,       kPracticeWords,       kAnswerSheetWords,
    kScoreReportWords,      kRegistrationWords, kStudyMaterialTitles, kTeacherCertificateEnds,
    kShippingDocumentNames, kOrderEnds};

}  // namespace

KeywordListSet tool_recommendation_keyword_lists() { return KeywordListSet(kTitleLists); }

void get_label_for_tool_recommendation(const LabelMap& labels, std::string title,
                                       ClassifierOutput& out) {
  const std::string& l1 = labels.at("label_l1");
  const std::string& l2 = labels.at("label_l2");
  const std::string& l3 = labels.at("label_l3");
  out.label.assign(kUnknown);
  out.labelL1 = l1;
  out.labelL2 = l2;
  out.labelL3 = l3;
  out.tagID = internal_tag::kNone;
  ascii_lower_in_place(title);
  const std::string& t = title;
  const KeywordHits th(title_pass_keyword_matcher(), t);

  // English contract and invoice titles are left to the page classes.
  if (th.contains(kContractWords) && out.isEnglish && static_cast<double>(out.langScore) > 0.95) {
    return;
  }
  if (th.contains(kSampleExamTitles)) {
    out.hasHandwritten = false;
    out.tagID = kExamTag.tagID;
    out.numHandwritten = 0;
    return;
  }
  if (th.contains(kInvoiceWords) && out.isEnglish && static_cast<double>(out.langScore) > 0.8) {
    return;
  }
  if (th.contains(kCompositionWords)) {
    setTag(out, kExamTag);
    if (out.numHandwritten >= 11) {
      out.hasHandwritten = false;
      out.numHandwritten = 0;
      out.handwrittenArea = 0.0f;
    }
    out.hasTable = false;
    out.hasFormula = false;
    return;
  }
  if (th.contains(kSubjectWords) && (th.contains(kAnswerWords) || th.contains(kPracticeWords) ||
                                     th.contains(kAnswerSheetWords))) {
    setTag(out, kExamTag);
    out.hasTable = false;
    return;
  }
  if (th.contains(kScoreReportWords) && rankedClassAt(out, 0, kScoreReportClass)) {
    out.tagID = kScoreReportClass;
    clearPageFacts(out);
    return;
  }
  if (th.contains(kRegistrationWords) &&
      (rankedClassAt(out, 0, kStudentCardClass) || rankedClassAt(out, 1, kStudentCardClass))) {
    out.tagID = kStudentCardClass;
    clearPageFacts(out);
    return;
  }
  if (l1 == "试卷作业" || l2 == "化学学习资料" || th.contains(kStudyMaterialTitles)) {
    setTag(out, kExamTag);
    out.hasTable = false;
    return;
  }
  if (l1 == "合同协议") {
    setTag(out, {"合同", internal_tag::kContract});
    return;
  }
  if (l1 == "发票" || isAny(l2, kTicketL2)) {
    setTag(out, {"发票", internal_tag::kInvoice});
    return;
  }
  if (l1 == "银行卡") {
    setTag(out, {"银行卡", internal_tag::kBankCard});
    return;
  }
  if (l1 == "社保卡") {
    setTag(out, {"社保卡", internal_tag::kSocialSecurityCard});
    return;
  }
  if (th.endsWith(kTeacherCertificateEnds)) {
    setTag(out, {"教师资格证", internal_tag::kTeacherCertificate});
    out.labelL1 = "证书";
    return;
  }
  // A decided identity or certificate kind ends here, matched or not.
  if (l1 == "证件" && l2 != kUnknown) {
    runChain(kIdentityChain, l2, out);
    return;
  }
  if (l1 == "证书" && l2 != kUnknown) {
    runChain(kCertificateChain, l2, out);
    return;
  }
  if (t == "毕业证明书") {
    setTag(out, {"毕业证", internal_tag::kGraduationCertificate});
    return;
  }
  if ((l1 == "单据类文档(xx单)" && hasSubstr(l2, kOrderDocumentNames)) ||
      th.contains(kShippingDocumentNames) || th.endsWith(kOrderEnds)) {
    if (l2 == "快递单") {
      out.label = "快递单";  // no tool for parcel slips: the tag stays -1
    } else {
      setTag(out, {"交易单据", internal_tag::kTradeDocument});
    }
    return;
  }
  // The part before the first "(" is what names a quotation or settlement.
  const std::string_view p = std::string_view(t).substr(0, t.find('('));
  if ((l1 == "表格类文档(xx表)" && hasSubstr(l2, kQuoteSheetNames)) ||
      endsWithList(p, kQuoteDocumentNames)) {
    setTag(out, {"交易单据", internal_tag::kTradeDocument});
    return;
  }
}

}  // namespace ClassifierEngineV2
