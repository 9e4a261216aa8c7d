#include "rules/title/tool_recommendation.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/record/internal_tags.h"
#include "engine/record/specific_document.h"
#include "rules/text/build_once.h"
#include "rules/text/rule_chain.h"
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
// Searched for inside the title, so a longer one such as "期末复习材料汇编" also gets the exam tag.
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
// Found anywhere in the title and under any l1, whereas kOrderDocumentNames counts only when l1 is
// "单据类文档(xx单)".
constexpr std::array<std::string_view, 11> kShippingDocumentNames = {
    "接线单",   "派车单", "发货清单", "随货同行单", "出仓单",  "出货单",
    "转移联单", "订货单", "采购订单", "订购单",     "销售发货"};
// Tested by quoteDocument on the cut title, which the matcher has not scanned, so this list is not
// in kTitleLists.
constexpr std::array<std::string_view, 15> kQuoteDocumentNames = {
    "采购订单", "结算明细",       "收货证明",   "发货运单", "货物运输单",
    "运单",     "结算计价汇总表", "报价汇总表", "采购明细", "报价",
    "报价表",   "订货单",         "送货预约单", "报价书",   "报价汇总表"};
constexpr std::array<std::string_view, 7> kQuoteSheetNames = {
    "报价明细表", "采购明细表", "采购申请表", "补货明细表",
    "采购比价表", "采购记录表", "报价汇总表"};

// Must stay lower-case, since the title is lower-cased before the scan. A hit counts only together
// with englishAbove95; on other pages the chain goes on and l1 decides about contracts.
constexpr std::string_view kContractWords[] = {"合同", "协议", "contract"};
constexpr std::string_view kInvoiceWords[] = {"发票"};
// Tested before the subject words: "英语作文练习" would match those too, but then its handwriting count
// would not be looked at.
constexpr std::string_view kCompositionWords[] = {"手写作文", "英文作文", "英语作文", "语文作文"};
// A subject alone is not enough; the title must also hold an answer, practice or answer-sheet
// word. "数学练习" matches, "历史报告" does not.
constexpr std::string_view kSubjectWords[] = {"数学", "语文", "英语", "化学", "历史",
                                              "政治", "物理", "生物", "地理"};
constexpr std::string_view kAnswerWords[] = {"参考答案"};
constexpr std::string_view kPracticeWords[] = {"训练", "练习", "习题",    "计算纸",
                                               "笔记", "试卷", "学习资料"};
constexpr std::string_view kAnswerSheetWords[] = {"答题纸"};
constexpr std::string_view kScoreReportWords[] = {"成绩报告单", "大学英语四级", "大学英语六级"};
constexpr std::string_view kRegistrationWords[] = {"注册", "重庆工商大学派斯学院校训"};
constexpr std::string_view kTicketL2[] = {"医疗票据", "火车票", "行程单"};
// Decided before the certificate chain, which has no entry for these.
constexpr std::string_view kTeacherCertificateEnds[] = {"教师资格证", "教师资格证书",
                                                        "教师职称证书"};
// Without spaces, because preprocess_title_for_name removes them: "Purchase Order" arrives as
// "purchaseorder".
constexpr std::string_view kOrderEnds[] = {"订单", "purchaseorder", "deliverynote"};

// Positions in the model's class list of the page classes that the title
// rules confirm.
constexpr int32_t kScoreReportClass = 17;
// Serves both as the class looked for in mainRanking and as the tagID that studentCard writes.
constexpr int32_t kStudentCardClass = 16;

struct ToolTag {
  std::string_view label;
  int32_t tagID;
};

constexpr ToolTag kExamTag = {"试卷作业", internal_tag::kExam};

// The identity and certificate chains: the first entry that l2 matches decides.
struct ChainEntry {
  KeywordTest match;  // on l2
  // A view only: the table behind it must have static storage, as the arrays below do.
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
// The tag text may differ from l2: a visa becomes "护照" and "户口簿" becomes "户口本". The Equals rows do
// not accept longer forms such as "身份证复印件"; the Contains rows do.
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
// Order decides when l2 holds several names: "毕业证学位证" is tagged "毕业证".
constexpr ChainEntry kCertificateChain[] = {
    {KeywordTest::Contains, kGraduationL2, {"毕业证", internal_tag::kGraduationCertificate}},
    {KeywordTest::Contains, kStudentCardL2, {"学生证", internal_tag::kStudentCard}},
    {KeywordTest::Contains, kDegreeL2, {"学位证", internal_tag::kDegreeCertificate}},
    {KeywordTest::Contains, kDrivingLicenceL2, {"驾驶证", internal_tag::kDrivingLicence}},
    {KeywordTest::Contains, kCet6L2, {"六级证书", internal_tag::kEnglishTestCertificate}},
    {KeywordTest::Contains, kCet4L2, {"四级证书", internal_tag::kEnglishTestCertificate}},
};

template <std::size_t N>
void runChain(const ChainEntry (&chain)[N], const std::string& l2, ClassifierOutput& out) {
  // The test is >= 0 because index 0 is a hit on the first keyword. Without a match, out keeps the
  // "unknown" and kNone that recommend_tool wrote.
  rule_chain::run_first_match(
      chain, N, [&](const ChainEntry& e) { return plainFirstHit(e.match, l2, e.keys) >= 0; },
      [&](const ChainEntry& e) {
        out.label.assign(e.tag.label);
        out.tagID = e.tag.tagID;
      });
}

// A ranking shorter than the position asked for has no class there.
bool rankedClassAt(const ClassifierOutput& out, std::size_t position, int32_t classIndex) {
  return position < out.mainRanking.size() && out.mainRanking[position].first == classIndex;
}

void setTag(ClassifierOutput& out, ToolTag tag) {
  out.label.assign(tag.label);
  out.tagID = tag.tagID;
}

// What the rules of one call read.
struct ToolInput {
  // References into one recommend_tool call; a ToolInput must not outlive it.
  const rule_chain::ConditionInputs& tests;
  const std::string& t;
  const std::string& l2;
};

using GuardFn = bool (*)(const ToolInput&, const ClassifierOutput&);
using ActFn = void (*)(const ToolInput&, ClassifierOutput&);

// One rule of the chain: its test, an optional named guard that must also
// hold, and either a tag to set or a named action.
struct ToolRule {
  rule_chain::Condition test;
  // Asked only after the test holds; if it fails, the chain goes on with the next rule.
  GuardFn guard = nullptr;
  ToolTag tag = {};
  // When set, it replaces the tag: the tag field is then not read.
  ActFn act = nullptr;
};

using rule_chain::always;
using rule_chain::l1Is;
using rule_chain::l2Has;
using rule_chain::l2Is;
using rule_chain::tEnds;
using rule_chain::tHas;
using rule_chain::tIs;

// Language scores (compared in double precision) above which an English page
// is sure enough to leave its contract and invoice titles to the page classes.
constexpr double kSureEnglishScore = 0.95;
// The widening to double matters at the edge: a single-precision 0.8 becomes about 0.80000001 and
// counts as above, while a single-precision 0.95 becomes about 0.94999999 and does not.
constexpr double kLikelyEnglishScore = 0.8;

// English contract and invoice titles are left to the page classes.
bool englishAbove95(const ToolInput&, const ClassifierOutput& out) {
  return out.isEnglish && static_cast<double>(out.langScore) > kSureEnglishScore;
}
bool englishAbove80(const ToolInput&, const ClassifierOutput& out) {
  return out.isEnglish && static_cast<double>(out.langScore) > kLikelyEnglishScore;
}
// Does nothing on purpose but must be named in the rule: with a null action the chain would set
// the rule's empty tag, an empty label and tagID 0, over "unknown" and kNone.
void leaveToPageClasses(const ToolInput&, ClassifierOutput&) {}

// The title rules clear page facts but never set isSpecificDoc: the tag
// mapping marks the specific document afterwards, from the tag written here.

// A composition with this many handwriting regions is written by hand as a
// whole: its handwriting is not reported.
constexpr int32_t kHandwrittenCompositionRegions = 11;

// Writes only the tag number, so label stays "unknown"; table and formula facts are kept.
void sampleExam(const ToolInput&, ClassifierOutput& out) {
  out.hasHandwritten = false;
  out.tagID = kExamTag.tagID;
  out.numHandwritten = 0;
}

void composition(const ToolInput&, ClassifierOutput& out) {
  setTag(out, kExamTag);
  if (out.numHandwritten >= kHandwrittenCompositionRegions) {
    out.hasHandwritten = false;
    out.numHandwritten = 0;
    out.handwrittenArea = 0.0f;
  }
  clearPageFacts(out, page_fact::kTable | page_fact::kFormula);
}

void examWithoutTable(const ToolInput&, ClassifierOutput& out) {
  setTag(out, kExamTag);
  clearPageFacts(out, page_fact::kTable);
}

bool scoreReportRanked(const ToolInput&, const ClassifierOutput& out) {
  return rankedClassAt(out, 0, kScoreReportClass);
}
void scoreReport(const ToolInput&, ClassifierOutput& out) {
  out.tagID = internal_tag::kEnglishTestCertificate;
  clearPageFacts(out);
}

bool studentCardRanked(const ToolInput&, const ClassifierOutput& out) {
  return rankedClassAt(out, 0, kStudentCardClass) || rankedClassAt(out, 1, kStudentCardClass);
}
void studentCard(const ToolInput&, ClassifierOutput& out) {
  out.tagID = internal_tag::kStudentCard;
  clearPageFacts(out);
}

void teacherCertificate(const ToolInput&, ClassifierOutput& out) {
  setTag(out, {"教师资格证", internal_tag::kTeacherCertificate});
  // Overrides the l1 copied by recommend_tool. workingV3 gives the label tree its own labels, so
  // the tree still sees the original l1.
  out.labelL1 = "证书";
}

// A decided identity or certificate kind ends the chain, matched or not.
void identityKind(const ToolInput& in, ClassifierOutput& out) {
  runChain(kIdentityChain, in.l2, out);
}
void certificateKind(const ToolInput& in, ClassifierOutput& out) {
  runChain(kCertificateChain, in.l2, out);
}

void tradeOrParcel(const ToolInput& in, ClassifierOutput& out) {
  // Compared whole, though the rule's l2 test accepts longer names: "快递单据" gets the trade tag.
  if (in.l2 == "快递单") {
    out.label = "快递单";  // no tool for parcel slips: the tag stays -1
  } else {
    setTag(out, {"交易单据", internal_tag::kTradeDocument});
  }
}

// The part of the title before its first "(" is what names a quotation or
// settlement.
constexpr rule_chain::Condition kQuoteSheet = l1Is("表格类文档(xx表)") && l2Has(kQuoteSheetNames);
bool quoteDocument(const ToolInput& in, const ClassifierOutput&) {
  // No compiled lists are passed because both atoms read l1 and l2.
  if (rule_chain::holdsWith(kQuoteSheet, in.tests, nullptr)) return true;
  // "设备报价表(2024)" is cut to "设备报价表" and matches by its ending. Without "(", find returns npos and
  // the whole title is kept.
  const std::string_view p = std::string_view(in.t).substr(0, in.t.find('('));
  return endsWithList(p, kQuoteDocumentNames);
}

constexpr ToolTag kTradeTag = {"交易单据", internal_tag::kTradeDocument};

// Order is meaning here, since later rows are not tried after a match. On a non-English page
// "英语试卷采购合同" fails the first guard, then matches subject plus practice word and is tagged as exam
// work, before the "合同协议" row is reached.
constexpr ToolRule kToolRules[] = {
    {tHas(kContractWords), englishAbove95, {}, leaveToPageClasses},
    {tHas(kSampleExamTitles), nullptr, {}, sampleExam},
    {tHas(kInvoiceWords), englishAbove80, {}, leaveToPageClasses},
    {tHas(kCompositionWords), nullptr, {}, composition},
    {tHas(kSubjectWords) && (tHas(kAnswerWords) || tHas(kPracticeWords) || tHas(kAnswerSheetWords)),
     nullptr,
     {},
     examWithoutTable},
    {tHas(kScoreReportWords), scoreReportRanked, {}, scoreReport},
    {tHas(kRegistrationWords), studentCardRanked, {}, studentCard},
    {l1Is("试卷作业") || l2Is("化学学习资料") || tHas(kStudyMaterialTitles),
     nullptr,
     {},
     examWithoutTable},
    {l1Is("合同协议"), nullptr, {"合同", internal_tag::kContract}},
    {l1Is("发票") || l2Is(kTicketL2), nullptr, {"发票", internal_tag::kInvoice}},
    {l1Is("银行卡"), nullptr, {"银行卡", internal_tag::kBankCard}},
    {l1Is("社保卡"), nullptr, {"社保卡", internal_tag::kSocialSecurityCard}},
    {tEnds(kTeacherCertificateEnds), nullptr, {}, teacherCertificate},
    {l1Is("证件") && !l2Is("unknown"), nullptr, {}, identityKind},
    {l1Is("证书") && !l2Is("unknown"), nullptr, {}, certificateKind},
    {tIs("毕业证明书"), nullptr, {"毕业证", internal_tag::kGraduationCertificate}},
    {(l1Is("单据类文档(xx单)") && l2Has(kOrderDocumentNames)) || tHas(kShippingDocumentNames) ||
         tEnds(kOrderEnds),
     nullptr,
     {},
     tradeOrParcel},
    {always(), quoteDocument, kTradeTag},
};

// The compiled list of every atom of the chain, rule by rule, looked up once
// (nullptr for the atoms on l1 and l2, which are searched plainly).
struct CompiledRules {
  std::vector<const KeywordMatcher::CompiledList*> atoms;
  // Position in atoms where a rule's entries begin. Tests of 1, 1 and 2 atoms give starts 0, 1 and
  // 2, and the next rule starts at 4.
  std::size_t start[std::size(kToolRules)] = {};
};

const CompiledRules& compiledRules() {
  static BuiltOnce<CompiledRules> compiled;
  return compiled.get([] {
    CompiledRules c;
    const KeywordMatcher& m = title_pass_keyword_matcher();
    for (std::size_t r = 0; r < std::size(kToolRules); ++r) {
      c.start[r] = c.atoms.size();
      const rule_chain::Condition& test = kToolRules[r].test;
      for (std::size_t i = 0; i < test.size; ++i) {
        const rule_chain::Atom& a = test.atoms[i];
        c.atoms.push_back(a.subject == rule_chain::Subject::Title ? m.find(a.keywords()) : nullptr);
      }
    }
    return c;
  });
}

// The lists tested on the title, compiled into the keyword matcher.
constexpr KeywordView kTitleLists[] = {
    kContractWords,         kSampleExamTitles,  kInvoiceWords,        kCompositionWords,
    kSubjectWords,          kAnswerWords,       kPracticeWords,       kAnswerSheetWords,
    kScoreReportWords,      kRegistrationWords, kStudyMaterialTitles, kTeacherCertificateEnds,
    kShippingDocumentNames, kOrderEnds};

}  // namespace

// Must name the tables that kToolRules tests on the title. title_pass_keyword_matcher calls this
// while being built, so it must not use that matcher itself.
KeywordListSet tool_recommendation_keyword_lists() { return KeywordListSet(kTitleLists); }

// Takes the title by value because recommend_tool lower-cases it in place. A missing label key
// makes at() throw std::out_of_range.
void get_label_for_tool_recommendation(const LabelMap& labels, std::string title,
                                       ClassifierOutput& out) {
  const std::string& l1 = labels.at("label_l1");
  const std::string& l2 = labels.at("label_l2");
  const std::string& l3 = labels.at("label_l3");
  recommend_tool(l1, l2, l3, title, out);
}

void recommend_tool(const std::string& l1, const std::string& l2, const std::string& l3,
                    std::string& title, ClassifierOutput& out) {
  // Reset before the rules run, so nothing from an earlier pass over the same record survives when
  // no rule matches.
  out.label.assign(kUnknown);
  out.labelL1 = l1;
  out.labelL2 = l2;
  out.labelL3 = l3;
  out.tagID = internal_tag::kNone;
  // Has to come before the scan: matching is case-sensitive and the keywords are lower-case. It
  // changes the caller's string, which is why workingV3 passes its working copy and not
  // record.title.
  ascii_lower_in_place(title);
  const std::string& t = title;
  const KeywordHits th(title_pass_keyword_matcher(), t);
  // Only the title is tested through the matcher; l1 and l2 are short.
  const rule_chain::ConditionInputs tests{t, l1, l2, false, &th, nullptr, nullptr};
  const ToolInput in{tests, t, l2};
  const CompiledRules& compiled = compiledRules();
  rule_chain::run_first_match(
      kToolRules, std::size(kToolRules),
      [&](const ToolRule& r) {
        // The rule's index comes from its address, so r must be the element of kToolRules itself;
        // a copy would give a meaningless offset.
        const auto* lists = compiled.atoms.data() + compiled.start[&r - kToolRules];
        return rule_chain::holdsWith(r.test, tests, lists) &&
               (r.guard == nullptr || r.guard(in, out));
      },
      [&](const ToolRule& r) {
        if (r.act != nullptr) {
          r.act(in, out);
        } else {
          setTag(out, r.tag);
        }
      });
}

}  // namespace ClassifierEngineV2
