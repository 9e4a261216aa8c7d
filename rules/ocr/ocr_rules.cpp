#include "rules/ocr/ocr_rules.h"

#include <cstddef>
#include <iterator>
#include <string_view>

#include "engine/record/internal_tags.h"
#include "engine/record/specific_document.h"
#include "rules/ocr/ocr_lists.h"
#include "rules/text/keyword_matcher.h"
#include "rules/text/rule_chain.h"
#include "rules/text/text_utils.h"

namespace ClassifierEngineV2 {

namespace {

// Score of a tag that the text confirmed: the floor under score1 and the fixed
// score of the kinds whose class score says little.
constexpr float kConfirmedScore = 0.7f;

// Positions in the model's class list on which a qualification or teacher's
// certificate text overturns the page class: the certificates and cards, the
// other certificates and the contracts.
struct ClassRange {
  int first;
  int last;
};
constexpr ClassRange kCertificateClasses = {5, 19};
constexpr ClassRange kOtherCertificateClasses = {21, 21};
constexpr ClassRange kContractClasses = {0, 0};

// Distinct keywords that confirm a page: a student card among the best
// classes, and a contract whatever the class.
constexpr int kMinStudentCardKeywords = 2;
constexpr int kMinContractKeywords = 3;

// Class scores (compared in double precision) sure enough to confirm a
// certificate or card without its keywords; the property certificate and the
// bank card class need their own.
constexpr double kSureCertificateScore = 0.99;
constexpr double kSurePropertyCertificateScore = 0.995;
constexpr double kSureBankCardScore = 0.96;
// A freight class this sure is a trade document without keywords.
constexpr double kSureFreightScore = 0.95;

// An exam page ranked next to overseas exercises is an overseas exercise when
// its text has at most this many Chinese characters and its class score
// exceeds the minimum.
constexpr int kMaxOverseasChineseChars = 5;
constexpr double kMinOverseasExerciseScore = 0.2;
// An exam page ranked next to a contract stays an exam above this tag score.
constexpr double kMinExamNextToContractScore = 0.2;

// An overseas-exercise page ranked next to an exam, with a class score up to
// kUnsureOverseasScore, is an exam from kMinExamChineseChars Chinese
// characters on. Below kDoubtfulOverseasScore, with no exam among the best
// classes, more than kMaxRejectChineseChars Chinese characters reject it.
constexpr float kUnsureOverseasScore = 0.9f;
constexpr int kMinExamChineseChars = 9;
constexpr float kDoubtfulOverseasScore = 0.5f;
constexpr int kMaxRejectChineseChars = 3;

// How many of the best classes the rules look at.
constexpr int kRankedClasses = 3;

// The three best classes as the rules see them. An entry that the ranking
// lacks, or whose index is outside the class names, takes part in no test.
struct TopClasses {
  bool valid[kRankedClasses] = {false, false, false};
  int index[kRankedClasses] = {-1, -1, -1};
  std::string_view name[kRankedClasses];
  // Taken from the first ranking entry even when that entry's index is invalid, so it can belong
  // to a class that has no name here.
  float score1 = 0.0f;

  bool nameIs(int k, std::string_view n) const { return valid[k] && name[k] == n; }
  bool amongFirst(int count, std::string_view n) const {
    for (int k = 0; k < count; ++k) {
      if (nameIs(k, n)) return true;
    }
    return false;
  }
  bool amongTop3(std::string_view n) const { return amongFirst(kRankedClasses, n); }
  bool index1In(ClassRange r) const {
    return valid[0] && index[0] >= r.first && index[0] <= r.last;
  }
};

TopClasses readTopClasses(const ClassifierOutput& record,
                          const std::vector<std::string>& classNames) {
  TopClasses top;
  const auto& ranking = record.mainRanking;
  if (!ranking.empty()) top.score1 = ranking[0].second;
  for (std::size_t k = 0; k < static_cast<std::size_t>(kRankedClasses) && k < ranking.size(); ++k) {
    const int32_t i = ranking[k].first;
    if (i < 0 || static_cast<std::size_t>(i) >= classNames.size()) continue;
    top.valid[k] = true;
    top.index[k] = i;
    top.name[k] = classNames[static_cast<std::size_t>(i)];
  }
  return top;
}

// Every keyword list the rules test on the page text, compiled once.
constexpr KeywordView kPageLists[] = {kTradeDocumentKeywords,
                                      kInvoiceTicketKeywords,
                                      kHomeworkKeywords,
                                      kContractKeywords,
                                      kStudentCardKeywords,
                                      kQualificationKeywords,
                                      kTeacherCertificateKeywords,
                                      kDivorceCertificateKeywords,
                                      kGraduationKeywords,
                                      kNamedContractKeywords,
                                      kPurchaseOrderKeywords,
                                      kPassportKeywords,
                                      kIdCardKeywords,
                                      kBankCardKeywords,
                                      kDrivingLicenceKeywords,
                                      kVehicleLicenceKeywords,
                                      kSocialSecurityCardKeywords,
                                      kPropertyCertificateKeywords,
                                      kHouseholdRegisterKeywords,
                                      kDegreeKeywords,
                                      kStudentNumberKeywords,
                                      kStudentCardPageKeywords,
                                      kMarriageKeywords,
                                      kDivorceKeywords,
                                      kEnglishTestKeywords,
                                      kContractPartyKeywords,
                                      kAgreementKeywords};

const KeywordMatcher& pageKeywordMatcher() {
  static OnceKeywordMatcher matcher;
  return matcher.get([] { return ocr_page_keyword_lists(); });
}

// The page as the rules read it.
struct Page {
  const KeywordHits& text;
  TopClasses top;
  // A reference, which is why the const methods below can write to the caller's record.
  ClassifierOutput& record;

  bool has(KeywordView keys) const { return text.contains(keys); }
  // Entries of keys that occur in the text, each entry counted once.
  int count(KeywordView keys) const { return text.count(KeywordTest::Contains, keys); }
  // Double-precision thresholds compare score1 widened to double.
  bool score1AtLeast(double t) const { return static_cast<double>(top.score1) >= t; }

  void tag(int id, std::string_view name) const {
    record.tagID = id;
    record.tagName = std::string(name);
  }
  void reject() const { tag(internal_tag::kNone, "unknown"); }
  // tagScore := score1, raised to the confirmed score when below it (a NaN is
  // kept as it is).
  void scoreFloor() const {
    record.tagScore = top.score1 < kConfirmedScore ? kConfirmedScore : top.score1;
  }
  void fixedScore() const { record.tagScore = kConfirmedScore; }
  // The page is this class: its tag, with the score floor.
  void confirm(int id, std::string_view name) const {
    tag(id, name);
    scoreFloor();
  }
  void markSpecificDoc() const { markSpecificDocument(record); }
};

// ---- phase A: class indices and the names of the three best classes ----

// One rule of phase A: a named test of the page and what it writes when the
// test holds (the first rule that holds ends the OCR rules).
enum class PhaseAWrite { Confirm, RejectSpecific, TagSpecific };
// tagID and tagName are not read for RejectSpecific, where reject() writes its own values.
struct PhaseARule {
  bool (*holds)(const Page&);
  PhaseAWrite write;
  int tagID;
  std::string_view tagName;
};

bool teacherCertificate(const Page& p) {
  return p.top.index1In(kCertificateClasses) && p.has(kTeacherCertificateKeywords);
}
bool qualification(const Page& p) {
  const TopClasses& t = p.top;
  return (t.index1In(kCertificateClasses) || t.index1In(kOtherCertificateClasses) ||
          t.index1In(kContractClasses)) &&
         p.has(kQualificationKeywords);
}
bool divorceCertificate(const Page& p) {
  return p.top.amongTop3("离婚证") && p.has(kDivorceCertificateKeywords);
}
bool studentCard(const Page& p) {
  return p.top.amongTop3("学生证") && p.count(kStudentCardKeywords) >= kMinStudentCardKeywords &&
         !p.has(kGraduationKeywords);
}
bool graduationCertificate(const Page& p) {
  return p.top.amongTop3("毕业证") && p.has(kGraduationKeywords);
}
bool invoice(const Page& p) { return p.top.amongFirst(2, "发票") && p.has(kInvoiceTicketKeywords); }
bool contract(const Page& p) {
  return p.top.amongTop3("合同") &&
         (p.count(kContractKeywords) >= kMinContractKeywords || p.has(kNamedContractKeywords)) &&
         !p.has(kPurchaseOrderKeywords);
}
bool tradeDocument(const Page& p) {
  return p.top.amongTop3("货运单据") && p.has(kTradeDocumentKeywords);
}

// The order matters. "教师资格证" contains both "教师资格" and "资格证", so with qualification first a teacher
// certificate would be rejected. The last row writes "交易单据" under the same ID for which
// freightPage writes "货运单据", so the name tells which phase decided.
constexpr PhaseARule kPhaseARules[] = {
    {teacherCertificate, PhaseAWrite::TagSpecific, internal_tag::kTeacherCertificate, "教师资格证"},
    {qualification, PhaseAWrite::RejectSpecific, internal_tag::kNone, "unknown"},
    {divorceCertificate, PhaseAWrite::Confirm, internal_tag::kDivorceCertificate, "离婚证"},
    {studentCard, PhaseAWrite::Confirm, internal_tag::kStudentCard, "学生证"},
    {graduationCertificate, PhaseAWrite::Confirm, internal_tag::kGraduationCertificate, "毕业证"},
    {invoice, PhaseAWrite::Confirm, internal_tag::kInvoice, "发票"},
    {contract, PhaseAWrite::Confirm, internal_tag::kContract, "合同"},
    {tradeDocument, PhaseAWrite::Confirm, internal_tag::kTradeDocument, "交易单据"},
};

// Returns true when a rule held, and phase B is then skipped.
bool phaseA(const Page& p) {
  return rule_chain::run_first_match(
             kPhaseARules, std::size(kPhaseARules), [&](const PhaseARule& r) { return r.holds(p); },
             [&](const PhaseARule& r) {
               switch (r.write) {
                 case PhaseAWrite::Confirm:
                   p.confirm(r.tagID, r.tagName);
                   break;
                 // A rejection also counts as a decision, so phase B cannot tag the page
                 // afterwards.
                 case PhaseAWrite::RejectSpecific:
                   p.reject();
                   p.markSpecificDoc();
                   break;
                 case PhaseAWrite::TagSpecific:
                   p.tag(r.tagID, r.tagName);
                   p.markSpecificDoc();
                   break;
               }
             }) >= 0;
}

// ---- phase B: by the exact name of the best class ----

// Certificates and cards: a confident class or one of its keywords confirms
// it; otherwise the page is no such document. The tag name is the class name.
struct CertificateRule {
  std::string_view className;
  // The bound is inclusive, but score1 is a float widened to double. The float nearest 0.99 widens
  // to slightly more and passes, while the one nearest 0.96 widens to about 0.95999998 and does
  // not.
  double minScore;
  KeywordView keys;
  int tagID;
  bool fixedScore;
};

constexpr CertificateRule kCertificateRules[] = {
    {"护照", kSureCertificateScore, kPassportKeywords, internal_tag::kPassport, true},
    {"身份证", kSureCertificateScore, kIdCardKeywords, internal_tag::kIdCard, false},
    {"银行卡", kSureBankCardScore, kBankCardKeywords, internal_tag::kBankCard, true},
    {"驾驶证", kSureCertificateScore, kDrivingLicenceKeywords, internal_tag::kDrivingLicence,
     false},
    {"行驶证", kSureCertificateScore, kVehicleLicenceKeywords, internal_tag::kVehicleLicence,
     false},
    {"社保卡", kSureCertificateScore, kSocialSecurityCardKeywords,
     internal_tag::kSocialSecurityCard, false},
    {"房产证", kSurePropertyCertificateScore, kPropertyCertificateKeywords,
     internal_tag::kPropertyCertificate, false},
    {"户口本", kSureCertificateScore, kHouseholdRegisterKeywords, internal_tag::kHouseholdRegister,
     false},
    {"学生证", kSureCertificateScore, kStudentCardPageKeywords, internal_tag::kStudentCard, false},
    {"结婚证", kSureCertificateScore, kMarriageKeywords, internal_tag::kMarriageCertificate, false},
    {"离婚证", kSureCertificateScore, kDivorceKeywords, internal_tag::kDivorceCertificate, false},
    {"四六级证书", kSureCertificateScore, kEnglishTestKeywords,
     internal_tag::kEnglishTestCertificate, false},
};

// Score and keywords are alternatives. "身份证" at 0.4 with "居民" in the text is confirmed and its
// score raised to 0.7; at 0.995 it needs no keyword and keeps 0.995. With neither, the page is
// rejected but still marked as a specific document.
void applyCertificate(const Page& p, const CertificateRule& r) {
  if (p.score1AtLeast(r.minScore) || p.has(r.keys)) {
    p.tag(r.tagID, r.className);
    if (r.fixedScore) {
      p.fixedScore();
    } else {
      p.scoreFloor();
    }
  } else {
    p.reject();
    p.markSpecificDoc();
  }
}

// Diplomas: the first keyword list found decides the tag, with the fixed
// score; none found rejects.
struct DiplomaStep {
  KeywordView keys;
  int tagID;
  std::string_view tagName;
};

// Has no step for the graduation keywords: a page ranked "毕业证" first that contains one has already
// been settled in phase A.
constexpr DiplomaStep kGraduationSteps[] = {
    {kDegreeKeywords, internal_tag::kDegreeCertificate, "学位证"},
    {kStudentNumberKeywords, internal_tag::kStudentCard, "学生证"},
};
// The order decides when a text holds words of both certificates: graduation wins over degree.
constexpr DiplomaStep kDegreeSteps[] = {
    {kGraduationKeywords, internal_tag::kGraduationCertificate, "毕业证"},
    {kDegreeKeywords, internal_tag::kDegreeCertificate, "学位证"},
    {kStudentNumberKeywords, internal_tag::kStudentCard, "学生证"},
};

template <std::size_t N>
void applyDiploma(const Page& p, const DiplomaStep (&steps)[N]) {
  const int hit = rule_chain::run_first_match(
      steps, N, [&](const DiplomaStep& s) { return p.has(s.keys); },
      [&](const DiplomaStep& s) {
        p.tag(s.tagID, s.tagName);
        p.fixedScore();
      });
  // Unlike a failed certificate, this leaves isSpecificDoc and the content flags untouched.
  if (hit < 0) p.reject();
}

void contractPage(const Page& p) {
  if (p.count(kContractKeywords) >= kMinContractKeywords) {
    p.confirm(internal_tag::kContract, "合同");
  } else if (p.top.nameIs(1, "试卷作业")) {
    if (p.has(kContractKeywords)) return;
    p.confirm(internal_tag::kExam, "试卷作业");
  } else {
    p.reject();
  }
}

void freightPage(const Page& p) {
  if (p.count(kContractKeywords) >= kMinContractKeywords) {
    p.confirm(internal_tag::kContract, "合同");
  } else if (p.score1AtLeast(kSureFreightScore)) {
    p.confirm(internal_tag::kTradeDocument, "货运单据");
  } else {
    p.reject();
  }
}

void homeworkPage(const Page& p) {
  const TopClasses& t = p.top;
  if (p.has(kContractPartyKeywords) && p.has(kAgreementKeywords)) {
    p.confirm(internal_tag::kContract, "合同");
  } else if (p.has(kHomeworkKeywords)) {
    p.confirm(internal_tag::kExam, "试卷作业");
  } else if ((t.nameIs(1, "海外习题") || t.nameIs(2, "海外习题")) &&
             p.record.numChineseChars <= kMaxOverseasChineseChars &&
             static_cast<double>(t.score1) > kMinOverseasExerciseScore) {
    p.confirm(internal_tag::kOverseasExercise, "海外习题");
  } else if (t.nameIs(1, "合同") &&
             static_cast<double>(p.record.tagScore) > kMinExamNextToContractScore) {
    p.confirm(internal_tag::kExam, "试卷作业");
  }
}

void overseasExercisePage(const Page& p) {
  const TopClasses& t = p.top;
  if (t.nameIs(1, "试卷作业") && t.score1 <= kUnsureOverseasScore) {
    if (p.record.numChineseChars >= kMinExamChineseChars) p.tag(internal_tag::kExam, "试卷作业");
    p.scoreFloor();
  } else if (t.score1 < kDoubtfulOverseasScore) {
    if (!t.amongTop3("试卷作业") && p.record.numChineseChars > kMaxRejectChineseChars) p.reject();
  }
}

// Serves "发票" in the table below: phase A has already confirmed such pages when they hold an
// invoice keyword, so those left have none.
void reject(const Page& p) { p.reject(); }
void graduationPage(const Page& p) { applyDiploma(p, kGraduationSteps); }
void degreePage(const Page& p) { applyDiploma(p, kDegreeSteps); }

// The other classes of phase B, each with the named rule it runs.
struct ClassPage {
  std::string_view className;
  void (*run)(const Page&);
};
// No name here is also in kCertificateRules. A class in neither table leaves the record unchanged.
constexpr ClassPage kClassPages[] = {
    {"合同", contractPage},
    {"发票", reject},
    {"毕业证", graduationPage},
    {"学位证", degreePage},
    {"货运单据", freightPage},
    {"试卷作业", homeworkPage},
    {"海外习题", overseasExercisePage},
};

void phaseB(const Page& p) {
  // Phase B depends on the best class alone, whereas phase A can also match on the second or third
  // when the first is invalid.
  if (!p.top.valid[0]) return;
  const std::string_view name1 = p.top.name[0];
  const int certificate = rule_chain::run_first_match(
      kCertificateRules, std::size(kCertificateRules),
      [&](const CertificateRule& r) { return name1 == r.className; },
      [&](const CertificateRule& r) { applyCertificate(p, r); });
  if (certificate >= 0) return;
  rule_chain::run_first_match(
      kClassPages, std::size(kClassPages), [&](const ClassPage& c) { return name1 == c.className; },
      [&](const ClassPage& c) { c.run(p); });
}

}  // namespace

std::vector<KeywordView> ocr_page_keyword_lists() {
  return std::vector<KeywordView>(std::begin(kPageLists), std::end(kPageLists));
}

// page keeps references to hits and record and views into classNames, so it must not outlive this
// call.
void hardProcessingV2(const std::string& text, ClassifierOutput& record,
                      const std::vector<std::string>& classNames) {
  const KeywordHits hits(pageKeywordMatcher(), text);
  const Page page{hits, readTopClasses(record, classNames), record};
  if (phaseA(page)) return;
  phaseB(page);
}

}  // namespace ClassifierEngineV2
