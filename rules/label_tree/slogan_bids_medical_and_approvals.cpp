/*
 * Decides the first five label tree categories from a title and its incoming labels: the
 * application's own slogan, bids, medical papers, approvals and applications. Each category pairs
 * an entry test, and for some a veto, with a rule table that picks the finer label. The tables are
 * constants, and so is the slogan prefix, which is worked out at compile time from the text the
 * build supplies. Categories and rows are in precedence order, so moving one can change the result
 * for titles that fit several. The two functions at the end give other code the slogan and its
 * prefix.
 */
#include <cstddef>
#include <iterator>
#include <string_view>

#include "rules/label_tree/label_tree.h"
#include "rules/label_tree/label_tree_rules.h"

#ifndef BREVANT_SLOGAN
#error "BREVANT_SLOGAN (the application's slogan) must be defined by the build"
#endif

namespace ClassifierEngineV2 {
namespace label_tree {
namespace {

// The application's slogan. Titles that start with its words but the last
// one (compared in working-title form: ASCII lower case, no spaces) belong to
// the application itself.
constexpr std::string_view kSlogan = BREVANT_SLOGAN;

// Fixed buffer that lets the prefix be built in a constant expression. At most one character is
// written for each slogan character, so the text cannot overflow, and the zero initialisation
// leaves a terminator behind it.
struct SloganPrefix {
  char text[kSlogan.size() + 1] = {};
  std::size_t size = 0;
};

// Copies everything before the last space, dropping spaces and lowering case. For "Ab Cd Ef" the
// last space is at index 5, the loop covers indexes 0 to 4, and the result is "abcd" with size 4.
constexpr SloganPrefix makeSloganPrefix() {
  SloganPrefix p;
  const std::size_t lastWord = kSlogan.rfind(' ');
  // Without a space there is no last word to leave out; the empty result then stops the build at
  // the static_assert below.
  if (lastWord == std::string_view::npos) return p;
  for (std::size_t i = 0; i < lastWord; ++i) {
    if (kSlogan[i] != ' ') p.text[p.size++] = ascii_lower(kSlogan[i]);
  }
  return p;
}

// Has to be a named constant with static storage, because kSloganPrefix points into its text. A
// view made from a temporary would dangle.
constexpr SloganPrefix kSloganPrefixText = makeSloganPrefix();
// The size is passed explicitly so that the view ends at the last copied character and leaves out
// the zeros after it.
constexpr std::string_view kSloganPrefix(kSloganPrefixText.text, kSloganPrefixText.size);
// An empty prefix would make every title the application's own.
static_assert(!kSloganPrefix.empty(),
              "BREVANT_SLOGAN needs at least two words separated by a space");

// Form and office words that keep a title out of the medical category even when a medical word
// occurs. 处方审核意见 contains 处方, but 审核意见 rules it out here and then admits it to category 4, where
// its ending makes it 意见书.
constexpr std::string_view kTreeMedicalVetoKeywords[] = {
    "报价",   "订货",     "接收函",   "排班表",     "签到表", "评分表",   "登记表", "会议纪要",
    "评估表", "审查意见", "审核意见", "知情同意书", "情况表", "内部场景", "调查表"};
// Adjacent string literals join silently when a comma is missing, which would merge two keywords
// into one that matches neither. The count catches that, and has to be updated whenever a keyword
// is added or removed.
static_assert(std::size(kTreeMedicalVetoKeywords) == 15);
constexpr std::string_view kTreeApprovalFormNames[] = {
    "初审表",     "审查表",   "评审书",   "评审表",         "审计确认单", "报审表",   "审批表",
    "审批单",     "审验表",   "审核表",   "审核情况登记表", "审核明细",   "审查意见", "鉴定意见",
    "党组织意见", "审核意见", "征求意见", "预审与选址意见", "签呈表"};
static_assert(std::size(kTreeApprovalFormNames) == 19);
constexpr std::string_view kTreeApplicationFormNames[] = {
    "申请表",   "申请函",   "申请单",       "申请书",       "申请报告", "申请计划表",
    "谈判申请", "申请凭证", "申请及授权书", "请假单",       "请假条",   "请假信",
    "请款单",   "报销单",   "报销清单",     "呈批单",       "请假申请", "核拨表",
    "申报表",   "申报单",   "申报书",       "应聘登记表",   "会签表",   "申请材料清单",
    "申请资料", "报损单",   "报验表",       "申请及评估表", "用款申请"};
static_assert(std::size(kTreeApplicationFormNames) == 29);
constexpr std::string_view kTreeFinanceApplicationKeywords[] = {
    "付款", "进度款", "结算",   "资金",   "报价",     "代购", "采购", "佣金",
    "请款", "用款",   "增值税", "招待费", "代收代付", "费用", "用款", "纳税申报"};
static_assert(std::size(kTreeFinanceApplicationKeywords) == 16);

constexpr std::string_view kBidWords[] = {"招标", "投标", "招投标", "参标"};
constexpr std::string_view kTenderDocumentNames[] = {"招标文件", "招标技术文件", "招标项目"};
constexpr std::string_view kBidDocumentNames[] = {"投标文件", "投标技术文件", "投标函"};
// The kind of paper outranks the tender it belongs to: 投标承诺函 becomes 承诺函, and 招标文件审批表 becomes 审批单
// although it also contains 招标文件.
constexpr Rule kBidRules[] = {
    {tHas("承诺函"), to("承诺函")},
    {tHas("审批"), to("审批单")},
    {tHas(kTenderDocumentNames), to("招标文件")},
    {tHas(kBidDocumentNames), to("投标文件")},
};

constexpr std::string_view kMedicalWords[] = {
    "处方单", "处方", "慢性病", "疫苗接种", "角膜接触镜试戴单", "中医治疗方案"};
constexpr std::string_view kMedicalReportEnds[] = {"报告", "报告单"};
constexpr std::string_view kPrescriptionEnds[] = {"处方", "处方单", "医嘱单"};
constexpr std::string_view kMedicalRecordNames[] = {"住院记录", "手术记录", "诊断记录",
                                                    "出院记录", "治疗计划", "诊断治疗建议书"};
// Incoming level-2 labels are tested before the title endings they overlap with. 体检报告 keeps its
// own label when level 2 says so, but without that label its ending 报告 makes it 医疗检验报告.
constexpr Rule kMedicalRules[] = {
    {l2Is("医疗检验报告") || l2Is("医疗诊断报告"), to("医疗检验报告")},
    {l2Is("体检报告"), to("体检报告")},
    {tEnds(kMedicalReportEnds), to("医疗检验报告")},
    {l2Is("处方笺"), to("处方笺")},
    {tEnds(kPrescriptionEnds), to("处方笺")},
    {l2Is("病历"), to("病历")},
    {tHas("费用"), to("医疗费用")},
    {tHas("诊断证明"), to("医疗诊断")},
    {tHas(kMedicalRecordNames), to("医疗记录")},
};

// Veto for category 4 that leaves leave requests to category 5: 请假申请审批表 contains 审批表 but ends up
// as 请假申请. The bracketed spelling is listed because it does not contain 请假 as one piece.
constexpr std::string_view kLeaveRequestWords[] = {"请假", "请(休)假"};
constexpr std::string_view kContractApprovalNames[] = {"合同审批", "合同审核", "合同评审",
                                                       "合同会签审查"};
constexpr std::string_view kPersonnelApprovalWords[] = {"晋升审批", "离职审批", "人事"};
// The single character 款 makes this list very wide, so its place in kApprovalRules matters more
// than its entries.
constexpr std::string_view kExpenseApprovalWords[] = {"费用", "财务", "支付", "付款", "款"};
constexpr std::string_view kWorksApprovalWords[] = {"工程", "作业", "改造"};
constexpr std::string_view kQualificationApprovalNames[] = {"等级认定", "资格评审", "资格审批"};
constexpr std::string_view kOpinionEnds[] = {"意见", "意见书", "意见表", "意见单"};
constexpr std::string_view kTravelApprovalNames[] = {"出差审批", "公出审批"};
// Money words come before works words, so 工程款审批表 becomes 费用审批 and not 工程审批. 工资 stands above both
// and wins over them.
constexpr Rule kApprovalRules[] = {
    {tHas("工资"), to("工资审批")},
    {tHas(kContractApprovalNames), to("合同审批")},
    {tHas(kPersonnelApprovalWords), to("人事审批")},
    {tHas(kExpenseApprovalWords), to("费用审批")},
    {tHas(kWorksApprovalWords), to("工程审批")},
    {tHas(kQualificationApprovalNames), to("资格审批")},
    {tHas("授信审批"), to("授信审批")},
    {tEnds(kOpinionEnds), to("意见书")},
    {tHas("价格审批"), to("价格审批")},
    {tHas("政治审查表"), to("政治审查表")},
    {tHas(kTravelApprovalNames), to("出差审批")},
};

constexpr std::string_view kApplicationEnds[] = {"申请", "请示", "报销"};
constexpr std::string_view kApplicationStarts[] = {"申请", "申报", "关于申请"};
constexpr std::string_view kLeaveWords[] = {"请假", "休假", "假期", "请(休)假"};
constexpr std::string_view kStaffingWords[] = {"应聘", "离职", "入职", "辞职"};
constexpr std::string_view kLegalApplicationNames[] = {
    "仲裁申请",     "财产保全申请", "执行申请", "支付令申请", "取保候审申请", "再审申诉",
    "行政复议申请", "强制执行申请", "诉讼申请", "公证申请",   "司法救助申请"};
constexpr std::string_view kLoanWords[] = {"贷款", "抵押"};
constexpr std::string_view kReimbursementNames[] = {"费用报销", "费报销",   "申请报销", "支出报销",
                                                    "报销单",   "话费报销", "报损单"};
constexpr std::string_view kInsuranceClaimWords[] = {"索赔", "保险", "工伤申报"};
// Specific kinds precede the broad finance keywords: 费用报销单 contains 费用 but is already taken as
// 报销申请. The exception for 发票额度 lets such titles pass on to later rows, so 增值税发票额度申请 reaches 财务类申请
// through 增值税.
constexpr Rule kApplicationRules[] = {
    {tHas(kLeaveWords), to("请假申请")},
    {tHas("签证"), to("签证申请")},
    {tHas(kStaffingWords), to("人事申请")},
    {tHas(kLegalApplicationNames), to("法律类申请")},
    {tHas("发票") && !tHas("发票额度"), to("发票申请")},
    {tHas(kLoanWords), to("贷款申请")},
    {tHas("出差申请"), to("差旅申请")},
    {tHas(kReimbursementNames), to("报销申请")},
    {tHas(kInsuranceClaimWords), to("保险申请")},
    {tHas(kTreeFinanceApplicationKeywords), to("财务类申请")},
    {tHas("申报表"), to("申报表")},
};

// Category 1 tests the shortened prefix but writes the full slogan as its label. Approvals come
// before applications, so 申请审批表, which fits both, is an approval.
constexpr Category kCategories[] = {
    {1, to(kSlogan), tStarts(kSloganPrefix)},
    {2, to("招投标文档"), tHas(kBidWords), {}, Veto::Fail, kBidRules},
    {3, to("医疗相关文档"), l1Is("医疗相关文档") || tHas(kMedicalWords),
     tHas(kTreeMedicalVetoKeywords), Veto::ForgetL1, kMedicalRules},
    {4, to("审批类文档"), tHas(kTreeApprovalFormNames), tHas(kLeaveRequestWords), Veto::Fail,
     kApprovalRules},
    {5,
     to("申请类文档"),
     tEnds(kApplicationEnds) || tStarts(kApplicationStarts) || tHas(kTreeApplicationFormNames),
     {},
     Veto::Fail,
     kApplicationRules},
};

}  // namespace

CategoryGroup slogan_bid_medical_and_approval_categories() { return CategoryGroup(kCategories); }

}  // namespace label_tree

// Returns the slogan as the build spelled it. This view and the one below refer to constants and
// stay valid for the whole run.
std::string_view application_slogan() { return label_tree::kSlogan; }
// Returns the lower-case form without spaces, so it can be compared only with a title that has
// been put into the same form.
std::string_view application_slogan_prefix() { return label_tree::kSloganPrefix; }

}  // namespace ClassifierEngineV2
