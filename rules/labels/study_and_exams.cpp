// Sections 1 to 10: notes, study material, answer keys, calligraphy, books,
// journals, answer sheets, slide decks, laboratory reports, exam papers.
#include "rules/labels/label_engine.h"
#include "rules/labels/study_contract_and_finance_lists.h"

namespace ClassifierEngineV2 {

namespace {

using namespace rule_chain;

constexpr std::string_view kNotes[] = {"笔记"};
constexpr std::string_view kStudyMaterial[] = {
    "学习资料", "学习材料",   "复习资料",     "复习材料",       "教辅材料",    "难点总结",
    "知识清单", "识字表",     "知识总结",     "知识点总结",     "预习单",      "题型总结",
    "学习单",   "学习任务单", "默写清单",     "知识点归纳总结", "要点总结",    "词汇表",
    "背诵清单", "同步学习单", "知识积累清单", "章末总结",       "单元归纳总结"};
// The entries are tested anywhere in the title, and any one of them blocks section 2. "试卷-" counts
// only with its hyphen, so a plain "试卷" does not trip this veto.
constexpr std::string_view kStudyMaterialVeto[] = {"填空", "试卷-", "练习题", "复习题", "手抄报"};
constexpr std::string_view kAnswerKeys[] = {"参考答案", "题答案", "语文答案", "考试答案"};
// Tested with endsWithSv on the title itself and not through in.tHits, which is why it is not
// among kNamedRuleLists.
constexpr std::string_view kAnswerEnd = "答案";
constexpr std::string_view kCalligraphy[] = {"书法"};
constexpr std::string_view kBooks[] = {"书籍", "教材", "课文", "课本", "教科书"};
constexpr std::string_view kBooksVeto[] = {"填空", "试卷-", "练习题"};
constexpr std::string_view kJournals[] = {"期刊", "论文"};
// Section 6 tests this at the title's end only; "协议书" earlier in the title blocks nothing.
constexpr std::string_view kJournalsVeto[] = {"协议书"};
constexpr std::string_view kAnswerSheets[] = {"答题纸", "答题卡", "数学计算纸"};
constexpr std::string_view kSlides[] = {"ppt"};
// Both entries are needed: the test is on the title's end, and a title ending in "表格" does not end
// in "表".
constexpr std::string_view kSlidesVeto[] = {"表格", "表"};
constexpr std::string_view kLabReports[] = {"实验报告", "实验记录"};
constexpr std::string_view kQuestionEnds[] = {"题", "卷"};
constexpr std::string_view kCompositionWords[] = {"作文", "语文"};

constexpr Condition kExamLike =
    tStarts(kExamPaperPrefixes) || tEnds(kExamSuffixes) ||
    ((tHas(kExamKeywords) || tEnds(kQuestionEnds)) && tHas(kSchoolKeywords)) ||
    tHas(kExerciseKeywords);
constexpr Condition kWorkDocument = tEnds(kDocumentTypeSuffixes) || tHas(kWorkDocumentKeywords);

// Named: the veto, repeated in each clause of the exam test, would not fit
// one test.
bool examEntry(const RuleInput& in) { return holds(kExamLike, in) && !holds(kWorkDocument, in); }

// The order decides for titles that name several subjects: one with both Chinese and maths
// keywords gets the Chinese label.
void examLevel2(const RuleInput& in, LabelSet& out) {
  if (in.tHits->contains(kChineseSubjectKeywords)) {
    out.l2 = "语文试卷作业";
  } else if (in.tHits->contains(kEnglishSubjectKeywords)) {
    out.l2 = "英语试卷作业";
  } else if (in.tHits->contains(kMathSubjectKeywords)) {
    out.l2 = "数学试卷作业";
  } else {
    // The hit indexes the same list that was searched, and a negative value means no entry was
    // found. The label is that entry followed by "试卷作业".
    const int hit = in.tHits->firstContained(kSubjectKeywords);
    if (hit >= 0) {
      out.l2 = std::string(kSubjectKeywords[hit]) + "试卷作业";
    }
  }
  // Reads the label back: only a title that named no subject gets here.
  if (out.l2 == "unknown" && in.tHits->contains(kCompositionWords)) {
    out.l2 = "语文试卷作业";
  }
}

// The lists the named functions above test.
constexpr KeywordView kNamedRuleLists[] = {
    kSchoolKeywords,         kExamPaperPrefixes,      kExamSuffixes,         kExamKeywords,
    kQuestionEnds,           kExerciseKeywords,       kDocumentTypeSuffixes, kWorkDocumentKeywords,
    kChineseSubjectKeywords, kEnglishSubjectKeywords, kMathSubjectKeywords,  kSubjectKeywords,
    kCompositionWords};

constexpr SectionRule kRules[] = {
    {1, 0, "笔记", tHas(kNotes), firstHitLoop(Test::Contains, kSubjectKeywords, "笔记")},
    {2, 0, "学习资料", tHas(kStudyMaterial) && !tHas(kStudyMaterialVeto),
     firstHitLoop(Test::Contains, kSubjectKeywords, "学习资料")},
    {3, 0, "参考答案", tHas(kAnswerKeys) || (tEnds(kAnswerEnd) && tHas(kSchoolKeywords)),
     firstHitLoop(Test::Contains, kSubjectKeywords, "参考答案")},
    {4, 0, "书法", tHas(kCalligraphy), noLevel2()},
    {5, 0, "书籍/教材", tHas(kBooks) && !tHas(kBooksVeto), noLevel2()},
    {6, 0, "期刊/论文", tHas(kJournals) && !tEnds(kJournalsVeto), noLevel2()},
    {7, 0, "答题纸", tHas(kAnswerSheets), firstHitLoop(Test::Contains, kSubjectKeywords, "答题纸")},
    {8, 0, "PPT", tHas(kSlides) && !tEnds(kSlidesVeto), noLevel2()},
    {9, 0, "实验报告", tHas(kLabReports), noLevel2()},
    {10, 0, "试卷作业", entryFn(examEntry), level2Fn(examLevel2)},
};

}  // namespace

SectionGroup study_and_exam_sections() { return SectionGroup(kRules, kNamedRuleLists); }

}  // namespace ClassifierEngineV2
