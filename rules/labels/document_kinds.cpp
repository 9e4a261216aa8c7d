// Sections 25 to 48: document kinds told mostly by the ending of the title,
// from CVs and waybills to posters, advertisements and public notices.
#include "rules/labels/document_kind_lists.h"
#include "rules/labels/label_engine.h"

namespace ClassifierEngineV2 {

namespace {

using namespace rule_chain;

constexpr std::string_view kTableMark = "表(";
constexpr std::string_view kBillMark = "单-";
// The table and bill cuts keep the character in front of the mark.
constexpr std::size_t kMarkCharBytes = 3;

bool endsInBracket(const std::string& t) { return !t.empty() && t.back() == ')'; }

// Section 27: a bracketed tail after the last "表(" is not part of the name.
std::string tableTitle(const std::string& t) {
  // Without a closing bracket at the very end, a 表( further in counts as part of the name and the
  // title stays whole.
  if (!endsInBracket(t)) return t;
  const std::size_t p = t.rfind(kTableMark);
  // A mark at position 0 has no name in front of it, so the title is kept instead of being cut
  // down to 表.
  if (p == std::string::npos || p == 0) return t;
  // In 人员登记表(2) the mark starts at byte 12, and 12 + 3 keeps 15 bytes, 人员登记表. Positions count
  // UTF-8 bytes, so the length must cover the whole character 表.
  return t.substr(0, p + kMarkCharBytes);
}

// Section 28: drop a bracketed tail, then a number after the last "单-".
std::string billTitle(const std::string& t) {
  // The number cut below works on the result of the bracket cut: 送货单-001(副本) first becomes
  // 送货单-001, then the mark at byte 6 keeps 9 bytes, 送货单.
  std::string c = t;
  if (endsInBracket(t)) {
    const std::size_t p = t.rfind('(');
    // Position 0 is refused because the cut would leave an empty title. One bracketed tail is
    // dropped per call: 送货单(1)(2) gives 送货单(1).
    if (p != std::string::npos && p > 0) c = t.substr(0, p);
  }
  const std::size_t q = c.rfind(kBillMark);
  if (q == std::string::npos || q == 0) return c;
  return c.substr(0, q + kMarkCharBytes);
}

// Runs from the special kinds to the general list, and the first branch that fits wins. The tests
// read tHits, not derivedHits. If no list fits, out.l2 is left as it was.
void billLevel2(const RuleInput& in, LabelSet& out) {
  if (in.tHits->endsWith(kPackingListEnds)) {
    out.l2 = "装箱单(PACKING LIST)";
  } else if (in.tHits->contains(kPurchaseOrderWords)) {
    out.l2 = "采购订单";
  } else if (in.tHits->contains(kBankReceiptWords)) {
    out.l2 = "银行回单";
  } else {
    const int hit = in.tHits->firstContained(kBillKinds);
    // A negative result means no hit and must not be used as an index.
    if (hit >= 0) out.l2 = std::string(kBillKinds[hit]);
  }
}

constexpr ChainLine kPaintingKinds[] = {
    {tHas(kChildWords), "儿童画"},
    {tHas(kSketchWords), "素描画"},
    {tHas(kAbstractWords), "抽象画"},
};

constexpr L3 kTitle = L3::TitleUnlessEntry;

// The lists the named functions above test.
constexpr KeywordView kNamedRuleLists[] = {kPackingListEnds, kPurchaseOrderWords, kBankReceiptWords,
                                           kBillKinds};

constexpr SectionRule kRules[] = {
    {25, 0, "简历", tEnds(kResumeEnds), copyTitleUnless(kResumeExcept)},
    {26, 0, "单据类文档(xx单)", tEnds(kExpressEnds), fixedLabel("快递单")},
    {27, 0, "表格类文档(xx表)", derivedEnds(kTableEnds), copyTitle().onDerived(), tableTitle},
    {28, 0, "单据类文档(xx单)", derivedEnds(kBillEnds) && !derivedEnds(kBillVeto),
     level2Fn(billLevel2), billTitle},
    {29, 0, "裁判文书", tEnds(kJudgementEnds) || (tEnds(kDecisionEnds) && tHas(kDecisionWords)),
     firstHitLoop(Test::Contains, kJudgementKinds)},
    {30, 0, "诉讼文书", tEnds(kPleadingEnds), firstHitLoop(Test::Contains, kPleadingKinds)},
    {31, 0, "存款账户信息", tEnds(kDepositEnds), copyTitleUnless(kDepositExcept)},
    {32, 0, "请假条", tEnds(kLeaveEnds), copyTitleUnless(kLeaveExcept)},
    {33, 0, "书件(xx书)", tEnds(kBookEnds), firstHitLoop(Test::EndsWith, kBookKinds, "", kTitle)},
    {34, 0, "函件(xx函)", tEnds(kOfficialLetterEnds) || tHas(kOfficialLetterMarks),
     firstHitLoop(Test::EndsWith, kOfficialLetterKinds, "", kTitle)},
    {35, 0, "信件(xx信)", tEnds(kLetterEnds) && !tEnds(kLetterVeto),
     firstHitLoop(Test::EndsWith, kLetterKinds, "", kTitle)},
    {36, 0, "材料类文档(xx材料)", tEnds(kMaterialEnds),
     firstHitLoop(Test::EndsWith, kMaterialKinds, "", kTitle)},
    {37, 0, "报告类文档(xx报告)", tEnds(kReportEnds),
     firstHitLoop(Test::EndsWith, kReportKinds, "", kTitle)},
    {38, 0, "方案类文档(xx方案)", tEnds(kPlanEnds) || tHas(kPlanMarks), copyTitle()},
    {39, 0, "宣传资料", tEnds(kPublicityEnds), copyTitleUnless(kPublicityExcept)},
    {40, 0, "会议记录", tEnds(kMinutesEnds) || tStarts(kMinutesPrefixes),
     copyTitleUnless(kMinutesExcept)},
    {41, 0, "笔录", tEnds(kTranscriptEnds), copyTitleUnless(kTranscriptExcept)},
    {42, 0, "图纸", tEnds(kDrawingEnds), copyTitleUnless(kDrawingExcept)},
    {43, 0, "乐谱", tHas(kScoreWords), noLevel2()},
    {44, 0, "绘画作品",
     tHas(kPaintingWords) || (tHas(kChildWords) && tHas(kPaintWords)) ||
         (tHas(kAbstractWords) && tHas(kAbstractShapeWords)),
     chain(kPaintingKinds)},
    {45, 0, "儿童读物", tHas(kChildBookWords), noLevel2()},
    {46, 0, "海报", tEnds(kPosterEnds), copyTitleUnless(kPosterExcept)},
    {47, 0, "广告", tEnds(kAdvertEnds), copyTitleUnless(kAdvertExcept)},
    {48, 0, "公示类文档(xx公示)", tEnds(kPublicNoticeEnds), copyTitleUnless(kPublicNoticeExcept)},
};

}  // namespace

SectionGroup document_kind_sections() { return SectionGroup(kRules, kNamedRuleLists); }

}  // namespace ClassifierEngineV2
