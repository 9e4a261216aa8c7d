/*
 * Drives hardProcessingV2 with hand-made class rankings and page texts and checks which tag, name,
 * score and specific-document mark come out. Most tests are tables: each row is turned into a
 * fresh ClassifierOutput filled with marker values, passed through the rules, and compared field
 * by field. The markers make a field that no rule wrote distinguishable from one that was written.
 * Rankings hold positions in kNames, while the expected tagID uses a separate numbering.
 */
#include "rules/ocr/ocr_rules.h"

#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "rules/ocr/ocr_lists.h"

using namespace ClassifierEngineV2;

namespace {

// Class names of a test model; an index is a position in this list.
const std::vector<std::string> kNames = {
    "合同",   "发票",   "试卷作业", "海外习题",   "货运单据", "护照",     "身份证",   "银行卡",
    "驾驶证", "行驶证", "社保卡",   "房产证",     "户口本",   "毕业证",   "学位证",   "学生证",
    "结婚证", "离婚证", "名片",     "四六级证书", "其他",     "其他证书", "风景照片",
};

// Returns a position in kNames, not a tagID: "护照" is position 5 here but comes out as tag 8. A
// misspelt name records a failure without stopping the test, and the -1 then acts as a filler
// entry in the ranking.
int32_t idx(const std::string& name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<int32_t>(i);
  }
  ADD_FAILURE() << "no class " << name;
  return -1;
}

using Ranking = std::vector<std::pair<int32_t, float>>;

// Keeps the entries in the order given and does not sort them, so a case must list its best class
// first. For example, "其他" at 0.5 and "名片" at 0.3 become {20, 0.5} and {18, 0.3}.
Ranking top(std::initializer_list<std::pair<const char*, float>> entries) {
  Ranking r;
  for (const auto& e : entries) r.emplace_back(idx(e.first), e.second);
  return r;
}

constexpr int kUnchanged = 99;  // the incoming tagID, kept when nothing is written
// Lies above 0.2 on purpose-built ground: the homework-over-contract rule compares the incoming
// tagScore with 0.2, so the table rows for that rule depend on this value.
constexpr float kIncomingScore = 0.33f;

// The expected fields after the rules have run. A rejected page has tagID -1 and the name
// "unknown" but keeps the incoming score; specificDoc tells the two kinds of rejection apart.
struct Outcome {
  int tagID;
  std::string tagName;
  float tagScore;
  bool specificDoc;
};

// Repeats the values that incoming() sets, so it must change together with them. It is the
// expectation for pages where no rule writes anything.
const Outcome kNothing{kUnchanged, "before", kIncomingScore, false};

// Builds the state before the rules run. The Chinese character count is set by hand and need not
// agree with the case's text, because hardProcessingV2 is called here without the step that counts
// characters.
ClassifierOutput incoming(Ranking ranking, int chinese) {
  ClassifierOutput r;
  r.tagID = kUnchanged;
  r.tagName = "before";
  r.tagScore = kIncomingScore;
  // All three flags start true, since clearing them could not be seen if they were already false.
  r.hasHandwritten = r.hasTable = r.hasFormula = true;
  r.numChineseChars = chinese;
  r.mainRanking = std::move(ranking);
  return r;
}

// Uses non-fatal checks, so one run reports every field that differs. EXPECT_FLOAT_EQ does not
// hold for NaN, which is why the NaN test checks its score separately.
void expectOutcome(const ClassifierOutput& r, const Outcome& want) {
  EXPECT_EQ(r.tagID, want.tagID);
  EXPECT_EQ(r.tagName, want.tagName);
  EXPECT_FLOAT_EQ(r.tagScore, want.tagScore);
  EXPECT_EQ(r.isSpecificDoc, want.specificDoc);
  // The specific-document marking clears the three page flags; nothing else does.
  EXPECT_EQ(r.hasHandwritten, !want.specificDoc);
  EXPECT_EQ(r.hasTable, !want.specificDoc);
  EXPECT_EQ(r.hasFormula, !want.specificDoc);
}

// Rows are filled by position, so the order of these members is part of every table below. The
// ranking is given either through top() or as raw index and score pairs, the latter where an index
// range or an invalid index is the point.
struct Case {
  const char* name;
  Ranking ranking;
  std::string text;
  int chinese;
  Outcome want;
};

void runCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // Adds the row's name to any failure reported inside this pass of the loop; without it only
    // the shared check lines would be shown.
    SCOPED_TRACE(c.name);
    // A new output for each row keeps one case's tag or score from reaching the next, which
    // matters because some rules read the incoming tagScore.
    ClassifierOutput r = incoming(c.ranking, c.chinese);
    hardProcessingV2(c.text, r, kNames);
    expectOutcome(r, c.want);
  }
}

}  // namespace

TEST(OcrRules, StaticListLengths) {
  EXPECT_EQ(std::size(kTradeDocumentKeywords), 27u);
  EXPECT_EQ(std::size(kInvoiceTicketKeywords), 12u);
  EXPECT_EQ(std::size(kHomeworkKeywords), 26u);
  EXPECT_EQ(std::size(kContractKeywords), 9u);
  EXPECT_EQ(std::size(kStudentCardKeywords), 11u);
  EXPECT_EQ(std::size(kQualificationKeywords), 41u);
  // "提货单", "货物运输单" and "销售单" are stored twice.
  for (const char* twice : {"提货单", "货物运输单", "销售单"}) {
    int n = 0;
    // Compares the characters, not the pointers. The 27 entries counted above include these
    // repeats.
    for (std::string_view k : kTradeDocumentKeywords) n += k == twice ? 1 : 0;
    EXPECT_EQ(n, 2) << twice;
  }
}

// Covers the rules tried first, which can tag a page from a class that is not ranked best. The
// score still comes from the best entry: the divorce certificate is third with 0.2, but the best
// score 0.5 is raised to the floor, giving 0.7. With a best score of 0.8 the student card gets
// 0.8.
TEST(OcrRules, PhaseA) {
  // The first rows use raw indices to probe the range edges: 5 and 19 take the teacher
  // certificate, 20 takes neither rule, and 0 and 21 take only the A2 rejection. A1 and A2 leave
  // the score alone and set the specific-document mark.
  runCases({
      {"A1 teacher certificate on an index from 5 to 19",
       {{12, 0.5f}},
       "教师法",
       0,
       {23, "教师资格证", kIncomingScore, true}},
      {"A1 lower bound", {{5, 0.5f}}, "教师资格", 0, {23, "教师资格证", kIncomingScore, true}},
      {"A1 before A2", {{19, 0.5f}}, "教师资格导游", 0, {23, "教师资格证", kIncomingScore, true}},
      {"index 20: neither A1 nor A2", {{20, 0.5f}}, "教师资格导游", 0, kNothing},
      {"A2 on index 0", {{0, 0.5f}}, "资格证", 0, {-1, "unknown", kIncomingScore, true}},
      {"A2 on index 21", {{21, 0.5f}}, "TOEFL", 0, {-1, "unknown", kIncomingScore, true}},
      {"A2 not on index 4 (freight page then rejected)",
       {{4, 0.5f}},
       "导游",
       0,
       {-1, "unknown", kIncomingScore, false}},
      {"index 0 or 21 with only the teacher keywords: no A1", {{21, 0.5f}}, "教师法", 0, kNothing},
      {"A3 divorce certificate as the third class",
       top({{"其他", 0.5f}, {"名片", 0.3f}, {"离婚证", 0.2f}}),
       "离婚申请",
       0,
       {19, "离婚证", 0.7f, false}},
      {"A4 needs two student-card keywords", top({{"其他", 0.5f}, {"学生证", 0.3f}}), "学号", 0,
       kNothing},
      {"A4 with two",
       top({{"其他", 0.8f}, {"学生证", 0.1f}}),
       "学号学生证",
       0,
       {16, "学生证", 0.8f, false}},
      {"A4 declines on a graduation keyword, A5 takes it",
       top({{"其他", 0.5f}, {"学生证", 0.3f}, {"毕业证", 0.1f}}),
       "学号学生证准予毕业",
       0,
       {14, "毕业证", 0.7f, false}},
      {"A6 invoice as the second class",
       top({{"其他", 0.5f}, {"发票", 0.3f}}),
       "增值税",
       0,
       {1, "发票", 0.7f, false}},
      {"A6 ignores the third class", top({{"其他", 0.5f}, {"名片", 0.3f}, {"发票", 0.2f}}),
       "发票代码", 0, kNothing},
      {"A7 named contract",
       top({{"其他", 0.5f}, {"名片", 0.3f}, {"合同", 0.2f}}),
       "租赁合同",
       0,
       {0, "合同", 0.7f, false}},
      {"A7 declines on a purchase order", top({{"其他", 0.5f}, {"合同", 0.3f}}),
       "甲方乙方合同采购订单", 0, kNothing},
      {"phase B takes the contract A7 declined",
       top({{"合同", 0.5f}}),
       "甲方乙方合同采购订单",
       0,
       {0, "合同", 0.7f, false}},
      {"A8 trade document",
       top({{"其他", 0.5f}, {"货运单据", 0.3f}}),
       "货运單",
       0,
       {24, "交易单据", 0.7f, false}},
  });
}

// A keyword confirms the class with the larger of its score and 0.7. Without one, the score must
// pass a limit of the class itself, or the page is rejected as a specific document. The limits are
// doubles: 0.96f widens to about 0.95999998 and fails against 0.96, while 0.99f widens to about
// 0.99000001 and passes against 0.99.
TEST(OcrRules, CertificatePages) {
  // The tag numbers of the certificate and card classes, confirmed by a keyword.
  runCases({
      {"passport", top({{"护照", 0.5f}}), "PASSPORT", 0, {8, "护照", 0.7f, false}},
      {"identity card", top({{"身份证", 0.8f}}), "居民", 0, {6, "身份证", 0.8f, false}},
      {"bank card", top({{"银行卡", 0.5f}}), "银联", 0, {7, "银行卡", 0.7f, false}},
      {"driving licence", top({{"驾驶证", 0.5f}}), "副页", 0, {9, "驾驶证", 0.7f, false}},
      {"vehicle licence", top({{"行驶证", 0.5f}}), "汽油", 0, {10, "行驶证", 0.7f, false}},
      {"social security card", top({{"社保卡", 0.5f}}), "保障厅", 0, {11, "社保卡", 0.7f, false}},
      {"property certificate", top({{"房产证", 0.5f}}), "商品房", 0, {12, "房产证", 0.7f, false}},
      {"household register", top({{"户口本", 0.5f}}), "户号", 0, {13, "户口本", 0.7f, false}},
      {"student card", top({{"学生证", 0.5f}}), "钢印", 0, {16, "学生证", 0.7f, false}},
      {"marriage certificate", top({{"结婚证", 0.5f}}), "结婚", 0, {18, "结婚证", 0.7f, false}},
      {"divorce certificate", top({{"离婚证", 0.5f}}), "离婚", 0, {19, "离婚证", 0.7f, false}},
      {"English test", top({{"四六级证书", 0.5f}}), "CET", 0, {17, "四六级证书", 0.7f, false}},
      // Scores.
      {"bank card 0.97 gets the fixed 0.7",
       top({{"银行卡", 0.97f}}),
       "",
       0,
       {7, "银行卡", 0.7f, false}},
      {"bank card at single-precision 0.96 is below the double 0.96",
       top({{"银行卡", 0.96f}}),
       "",
       0,
       {-1, "unknown", kIncomingScore, true}},
      {"identity card at single-precision 0.99 passes",
       top({{"身份证", 0.99f}}),
       "",
       0,
       {6, "身份证", 0.99f, false}},
      {"property certificate at 0.995",
       top({{"房产证", 0.995f}}),
       "",
       0,
       {12, "房产证", 0.995f, false}},
      {"property certificate at 0.994",
       top({{"房产证", 0.994f}}),
       "",
       0,
       {-1, "unknown", kIncomingScore, true}},
      {"passport 0.3, no keyword",
       top({{"护照", 0.3f}}),
       "",
       0,
       {-1, "unknown", kIncomingScore, true}},
      {"score floor keeps 0.93",
       top({{"驾驶证", 0.93f}}),
       "驾驶证",
       0,
       {9, "驾驶证", 0.93f, false}},
      {"score floor raises 0.55",
       top({{"驾驶证", 0.55f}}),
       "驾驶证",
       0,
       {9, "驾驶证", 0.7f, false}},
  });
}

// Covers best classes that can turn into another tag. Three contract keywords, as in "甲方乙方协议",
// make a contract page or a freight page a contract. A degree page with both graduation and degree
// keywords becomes a graduation certificate, so the graduation check must win there. Rejections in
// this table leave the specific-document mark false and the page flags set, unlike those of the
// certificate pages.
TEST(OcrRules, OtherPhaseBPages) {
  runCases({
      {"contract, three contract keywords",
       top({{"合同", 0.6f}}),
       "甲方乙方协议",
       0,
       {0, "合同", 0.7f, false}},
      {"contract over homework with a contract keyword", top({{"合同", 0.6f}, {"试卷作业", 0.3f}}),
       "协议", 0, kNothing},
      {"contract over homework without",
       top({{"合同", 0.6f}, {"试卷作业", 0.3f}}),
       "语文",
       0,
       {4, "试卷作业", 0.7f, false}},
      {"contract, otherwise rejected",
       top({{"合同", 0.6f}, {"名片", 0.3f}}),
       "合同",
       0,
       {-1, "unknown", kIncomingScore, false}},
      {"invoice is rejected", top({{"发票", 0.9f}}), "", 0, {-1, "unknown", kIncomingScore, false}},
      {"graduation with a degree keyword",
       top({{"毕业证", 0.9f}}),
       "学位证",
       0,
       {15, "学位证", 0.7f, false}},
      {"graduation with a student number",
       top({{"毕业证", 0.9f}}),
       "学号",
       0,
       {16, "学生证", 0.7f, false}},
      {"graduation, otherwise rejected",
       top({{"毕业证", 0.9f}}),
       "",
       0,
       {-1, "unknown", kIncomingScore, false}},
      {"degree with a graduation keyword",
       top({{"学位证", 0.3f}}),
       "准子毕业学位证",
       0,
       {14, "毕业证", 0.7f, false}},
      {"degree", top({{"学位证", 0.3f}}), "业已毕业", 0, {15, "学位证", 0.7f, false}},
      {"degree with a student number",
       top({{"学位证", 0.3f}}),
       "学生证",
       0,
       {16, "学生证", 0.7f, false}},
      {"degree, otherwise rejected",
       top({{"学位证", 0.3f}}),
       "",
       0,
       {-1, "unknown", kIncomingScore, false}},
      {"freight with three contract keywords",
       top({{"货运单据", 0.5f}}),
       "供方需方合同",
       0,
       {0, "合同", 0.7f, false}},
      {"freight at 0.96", top({{"货运单据", 0.96f}}), "", 0, {24, "货运单据", 0.96f, false}},
      {"freight at single-precision 0.95 is below the double 0.95",
       top({{"货运单据", 0.95f}}),
       "",
       0,
       {-1, "unknown", kIncomingScore, false}},
      {"an unlisted best class writes nothing", top({{"名片", 0.99f}}), "合同甲方乙方", 0,
       kNothing},
  });
}

// Covers pages where homework, overseas exercises and contracts compete, often decided by the
// Chinese character count. With homework best, an overseas exercise among the first three is taken
// at 5 characters but not at 6. With the overseas exercise best and homework second, 8 characters
// change only the score, and 9 also change the tag.
TEST(OcrRules, HomeworkAndOverseasExercise) {
  // A homework page becomes a contract on a party word plus an agreement word, so "甲方协议" is
  // enough, although a page ranked as a contract needs three keywords. The row above 0.9 uses
  // 0.91f because 0.9f widens to slightly less than the double 0.9.
  runCases({
      {"homework that is a contract",
       top({{"试卷作业", 0.5f}}),
       "甲方协议",
       0,
       {0, "合同", 0.7f, false}},
      {"homework, a party without an agreement word", top({{"试卷作业", 0.5f}}), "需方", 0,
       kNothing},
      {"homework keyword", top({{"试卷作业", 0.8f}}), "期末", 0, {4, "试卷作业", 0.8f, false}},
      {"homework over overseas exercise at single-precision 0.2",
       top({{"试卷作业", 0.2f}, {"海外习题", 0.1f}}),
       "",
       5,
       {22, "海外习题", 0.7f, false}},
      {"overseas exercise as the third class",
       top({{"试卷作业", 0.5f}, {"名片", 0.2f}, {"海外习题", 0.1f}}),
       "",
       5,
       {22, "海外习题", 0.7f, false}},
      {"too many Chinese characters for an overseas exercise",
       top({{"试卷作业", 0.5f}, {"海外习题", 0.1f}}), "", 6, kNothing},
      {"homework over contract uses the incoming tagScore",
       top({{"试卷作业", 0.1f}, {"合同", 0.05f}}),
       "",
       0,
       {4, "试卷作业", 0.7f, false}},
      {"overseas exercise over homework, 8 Chinese characters: only the score",
       top({{"海外习题", 0.9f}, {"试卷作业", 0.05f}}),
       "",
       8,
       {kUnchanged, "before", 0.9f, false}},
      {"overseas exercise over homework, 9 Chinese characters",
       top({{"海外习题", 0.9f}, {"试卷作业", 0.05f}}),
       "",
       9,
       {4, "试卷作业", 0.9f, false}},
      {"overseas exercise over homework above 0.9", top({{"海外习题", 0.91f}, {"试卷作业", 0.05f}}),
       "", 9, kNothing},
      {"unsure overseas exercise with 4 Chinese characters",
       top({{"海外习题", 0.3f}, {"名片", 0.2f}, {"其他", 0.1f}}),
       "",
       4,
       {-1, "unknown", kIncomingScore, false}},
      {"unsure overseas exercise with 3", top({{"海外习题", 0.3f}, {"名片", 0.2f}, {"其他", 0.1f}}),
       "", 3, kNothing},
      {"unsure overseas exercise, homework third",
       top({{"海外习题", 0.3f}, {"名片", 0.2f}, {"试卷作业", 0.1f}}), "", 20, kNothing},
  });
  // The last homework rule reads the incoming tagScore, compared with the double 0.2.
  ClassifierOutput r = incoming(top({{"试卷作业", 0.9f}, {"合同", 0.05f}}), 0);
  // 0.2f widens to about 0.200000003, just above the double 0.2, so the rule fires and writes tag
  // 4. A comparison in single precision would see two equal values.
  r.tagScore = 0.2f;
  hardProcessingV2("", r, kNames);
  EXPECT_EQ(r.tagID, 4);
  // Starts again from a fresh output, since the call before has already written tag 4.
  r = incoming(top({{"试卷作业", 0.9f}, {"合同", 0.05f}}), 0);
  // The ranking still says 0.9, so an unchanged tag proves that the rule looks at tagScore and not
  // at the best class's score.
  r.tagScore = 0.1f;
  hardProcessingV2("", r, kNames);
  EXPECT_EQ(r.tagID, kUnchanged);
}

// Ranking entries that are missing, -1 filler or outside the class names take
// part in no rule and are never read as names.
TEST(OcrRules, RankingLimits) {
  // Both ends of the valid range are probed: -1 is below it, and kNames.size(), here 23, is the
  // first index past it. In the filler row the divorce certificate matches from second place with
  // 0.1, yet the score written is the filler entry's 0.8.
  runCases({
      {"empty ranking", {}, "教师法资格证离婚证", 0, kNothing},
      {"one entry uses only the first name",
       top({{"身份证", 0.995f}}),
       "",
       0,
       {6, "身份证", 0.995f, false}},
      {"filler first entry: no phase B", {{-1, 0.9f}}, "身份证", 0, kNothing},
      {"index past the names: no index test", {{999, 0.9f}}, "教师法资格证", 0, kNothing},
      {"index at the end of the names",
       {{static_cast<int32_t>(kNames.size()), 0.9f}},
       "资格证",
       0,
       kNothing},
      {"filler first entry, a later name still counts, with the first score",
       {{-1, 0.8f}, {idx("离婚证"), 0.1f}, {-1, 0.1f}},
       "离婚证",
       0,
       {19, "离婚证", 0.8f, false}},
      {"a fourth entry is not looked at",
       {{idx("其他"), 0.5f}, {idx("名片"), 0.2f}, {idx("名片"), 0.1f}, {idx("离婚证"), 0.1f}},
       "离婚证",
       0,
       kNothing},
  });
}

// Every ordered comparison with NaN is false, so a condition rewritten in its negated form would
// change what these pages get. The three parts cover confirmation by keyword, confirmation by
// score, and the overseas exercise rules.
TEST(OcrRules, NotANumberScore) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A keyword confirms the class; the score floor writes the NaN unchanged.
  ClassifierOutput r = incoming({{idx("身份证"), nan}}, 0);
  // The keyword alone decides here, so the tag is written even though the score cannot pass any
  // limit.
  hardProcessingV2("身份证", r, kNames);
  EXPECT_EQ(r.tagID, 6);
  EXPECT_TRUE(std::isnan(r.tagScore));
  // No comparison holds for a NaN: no keyword, no confirmation.
  r = incoming({{idx("身份证"), nan}}, 0);
  // With no text the score is the only way to confirm the class, and NaN does not pass the limit,
  // so the page is rejected.
  hardProcessingV2("", r, kNames);
  EXPECT_EQ(r.tagID, -1);
  // Nor for the overseas exercise rules, in either direction.
  r = incoming({{idx("海外习题"), nan}, {idx("试卷作业"), 0.0f}}, 20);
  // The count of 20 is well past the 9 characters at which this pair of classes becomes homework,
  // so the NaN score is what holds the rule back. Had the rule written a score, tagScore would no
  // longer be the incoming value.
  hardProcessingV2("", r, kNames);
  EXPECT_EQ(r.tagID, kUnchanged);
  EXPECT_FLOAT_EQ(r.tagScore, kIncomingScore);
}

// Long pages take another search path; keywords are found anywhere in them,
// also across the lead bytes that repeat in CJK text.
TEST(OcrRules, LongText) {
  // The phrase has 11 characters of three bytes, so the loop stops after 19 copies at 627 bytes.
  // It must contain no identity-card or contract keyword, or the rows that expect a rejection
  // would fail.
  std::string filler;
  while (filler.size() < 600) filler += "货款逾期违约金详见附件";
  // The contract rows place whole fillers between the keywords, so hits must be counted over the
  // entire page. "甲方" and "乙方" alone give two hits and a rejection; adding "协议" at the far end
  // gives the third.
  runCases({
      {"keyword at the end",
       top({{"身份证", 0.5f}}),
       filler + "居民",
       0,
       {6, "身份证", 0.7f, false}},
      {"keyword at the start",
       top({{"身份证", 0.5f}}),
       "居民" + filler,
       0,
       {6, "身份证", 0.7f, false}},
      {"no keyword", top({{"身份证", 0.5f}}), filler, 0, {-1, "unknown", kIncomingScore, true}},
      {"three contract keywords spread out",
       top({{"合同", 0.5f}}),
       "甲方" + filler + "乙方" + filler + "协议",
       0,
       {0, "合同", 0.7f, false}},
      {"two are not enough",
       top({{"合同", 0.5f}}),
       "甲方" + filler + "乙方" + filler,
       0,
       {-1, "unknown", kIncomingScore, false}},
  });
}
