// Sections 49 to 72: handbooks, notices, explanations, records, applications,
// surveys, tender documents, handwriting, chat and payment records, pictures,
// diagrams, business cards, seals and articles of association.
#include "rules/labels/label_engine.h"
#include "rules/labels/notice_record_and_picture_lists.h"

namespace ClassifierEngineV2 {

namespace {

using namespace rule_chain;

// The bracket is the ASCII one; a full-width bracket is different bytes and is not found.
constexpr std::string_view kRecordMark = "记录(";

// Section 54: a bracketed tail after a record title is not part of its kind.
std::string recordTitle(const std::string& t) {
  // The empty test must come first, since back() needs at least one character. A title lacking the
  // closing bracket or the mark comes back unchanged, so the entry is then tested on the title as
  // it is.
  if (t.empty() || t.back() != ')' || t.find(kRecordMark) == std::string::npos) return t;
  // The last opening bracket is the cut point, so "访谈记录(2)" becomes "访谈记录" and passes the
  // ends-with test of section 54.
  const std::size_t p = t.rfind('(');
  if (p == std::string::npos || p == 0) return t;
  return t.substr(0, p);
}

// l2 is the same for each title here, and the title itself goes to l3 unless it is just one of the
// generic names: "问卷" leaves l3 alone, "满意度问卷" is written there.
void questionnaireLevel2(const RuleInput& in, LabelSet& out) {
  out.l2 = "问卷调查";
  bool generic = false;
  for (std::string_view e : kQuestionnaireExcept) generic = generic || in.t == e;
  if (!generic) out.l3 = in.t;
}

constexpr ChainLine kPortraitKinds[] = {
    {tHas(kSelfieWords), "自拍照"},
    {tHas(kGroupPhotoWords), "合影照"},
    {tHas(kIdPhotoWords), "证件照"},
};

constexpr Condition photoKind(KeywordView ends, KeywordView starts) {
  return tEnds(ends) || tStarts(starts);
}

constexpr SectionRule kRules[] = {
    {49, 0, "手册类文档(xx手册)", tEnds(kHandbookEnds), copyTitleUnless(kHandbookExcept)},
    {50, 0, "通知类文档(xx通知)", tEnds(kNoticeEnds), copyTitleUnless(kNoticeExcept)},
    {51, 0, "说明类文档(xx说明)", tEnds(kExplanationEnds), copyTitleUnless(kExplanationExcept)},
    {52, 0, "总结类文档(xx总结)", tEnds(kSummaryEnds), copyTitleUnless(kSummaryExcept)},
    {53, 0, "证明类文档(xx证明)", tEnds(kCertificationEnds), copyTitle()},
    // The label is the whole title, not the cut copy.
    {54, 0, "记录类文档(xx记录)", derivedEnds(kRecordEnds), copyTitleUnless(kRecordExcept),
     recordTitle},
    {55, 0, "申请类文档(xx申请)", tEnds(kApplicationEnds), copyTitleUnless(kApplicationExcept)},
    {56, 0, "声明类文档(xx声明)", tEnds(kDeclarationEnds), copyTitleUnless(kDeclarationExcept)},
    {57, 'a', "调查类文档(xx调查)", tEnds(kQuestionnaireEnds) || tStarts(kQuestionnairePrefixes),
     level2Fn(questionnaireLevel2)},
    {57, 'b', "调查类文档(xx调查)", tEnds(kSurveyEnds), copyTitleUnless(kSurveyExcept)},
    {58, 0, "日志类文档(xx日志)", tEnds(kLogEnds), copyTitleUnless(kLogExcept)},
    {59, 0, "招投标文档", tHas(kTenderWords),
     everyHitLoop(Test::Contains, kTenderKinds, "", L3::TitleUnlessEntry)},
    {60, 0, "手写文档", tStarts(kHandwritingPrefixes), copyTitleUnless(kHandwritingExcept)},
    {61, 0, "聊天记录", tEnds(kChatShotEnds), copyTitleUnless(kChatShotExcept)},
    {62, 0, "转账支付记录", tEnds(kTransferQueryEnds), copyTitle()},
    {63, 0, "人物照片", tEnds(kPortraitEnds) || tStarts(kPortraitPrefixes), chain(kPortraitKinds)},
    {64, 'a', kPhotoKindLabels[0], photoKind(kPhotoKind0Ends, kPhotoKind0Starts), noLevel2()},
    {64, 'b', kPhotoKindLabels[1], photoKind(kPhotoKind1Ends, kPhotoKind1Starts), noLevel2()},
    {64, 'c', kPhotoKindLabels[2], photoKind(kPhotoKind2Ends, kPhotoKind2Starts), noLevel2()},
    {64, 'd', kPhotoKindLabels[3], photoKind(kPhotoKind3Ends, kPhotoKind3Starts), noLevel2()},
    {64, 'e', kPhotoKindLabels[4], photoKind(kPhotoKind4Ends, kPhotoKind4Starts), noLevel2()},
    {65, 0, "室内场景照片", tHas(kIndoorWords) && tHas(kSceneWords), noLevel2()},
    {66, 0, "美食照片", tEnds(kFoodEnds) || tStarts(kFoodPrefixes), noLevel2()},
    {67, 0, "思维导图", tEnds(kMindMapEnds) || tStarts(kMindMapPrefixes), noLevel2()},
    {68, 0, "流程图", tEnds(kFlowChartEnds), noLevel2()},
    {69, 0, "二维码", tEnds(kQrCodeEnds) || tStarts(kQrCodePrefixes), noLevel2()},
    {70, 0, "名片", tEnds(kBusinessCardEnds), noLevel2()},
    {71, 0, "印章", tEnds(kSealEnds), noLevel2()},
    {72, 0, "公司章程", tEnds(kArticlesEnds), noLevel2()},
};

}  // namespace

SectionGroup notice_record_and_picture_sections() { return SectionGroup(kRules); }

}  // namespace ClassifierEngineV2
