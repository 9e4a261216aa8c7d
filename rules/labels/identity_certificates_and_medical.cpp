// Sections 20 to 24: identity cards, other identity documents and permits,
// certificates, awards and medical documents.
#include "rules/labels/label_engine.h"
#include "rules/labels/identity_certificate_and_medical_lists.h"

namespace ClassifierEngineV2 {

namespace {

// Section 20.
constexpr std::string_view kIdCard = "身份证";
constexpr std::string_view kIdCardAndOthers = "身份证和其他";

// Any title that ends in 身份证 enters, with or without a second document. A title that starts with
// 身份证 has to name the second one: 身份证与银行卡 passes through prefix and ending.
bool idCardEntry(const RuleInput& in) {
  return endsWithSv(in.t, kIdCard) ||
         (in.tHits->startsWith(kIdPairPrefixes) && in.tHits->endsWith(kIdPairEnds));
}

void idCardLevel2(const RuleInput& in, LabelSet& out) {
  const std::string& t = in.t;
  // "和" inside "共和国" names no second document.
  std::string identity = t;
  // The removal is done on a copy, and l3 below is built from the untouched title. 中华人民共和国居民身份证
  // has no join word left after it and is labelled 身份证.
  string_replace(identity, "共和国", "");
  if (!hasSubstr(identity, kIdJoinWords)) {
    out.l2 = std::string(kIdCard);
    return;
  }
  out.l2 = std::string(kIdCardAndOthers);
  if (in.tHits->startsWith(kIdPairPrefixes)) {
    std::string l3 = t;
    // Brings both join words to one spelling: 身份证与银行卡 gives 身份证和银行卡.
    string_replace(l3, "身份证与", "身份证和");
    out.l3 = l3;
  } else if (in.tHits->endsWith(kCardAndIdEnds)) {
    std::string rest = t;
    string_replace(rest, "与身份证", "");
    string_replace(rest, "和身份证", "");
    // Puts the identity card first, so 银行卡与身份证 gives 身份证和银行卡, the same text as the reverse order
    // above. 户口本和身份证 fits neither branch and leaves l3 as it was.
    out.l3 = "身份证和" + rest;
  }
}

// Section 21 (a): the named kinds first, then the first name the title holds.
constexpr ChainLine kCertificateKinds[] = {
    {Test::EndsWith, kHouseholdRegisterNames, "户口簿"},
    {Test::EndsWith, kPassportNames, "护照"},
    {Test::EndsWith, kDisabilityCardNames, "残疾人证"},
    {Test::EndsWith, kDrivingBothNames, "驾驶证和行驶证"},
    {Test::EndsWith, kDrivingLicenceNames, "驾驶证"},
    {Test::EndsWith, kMarriageCertNames, "结婚证"},
    {Test::EndsWith, kDivorceCertNames, "离婚证"},
    {Test::EndsWith, kPostCertNames, "上岗证"},
    {Test::EndsWith, kQualificationCertNames, "资格证书"},
    {Test::EndsWith, kPropertyCertificateNames, "房产证"},
    {Test::EndsWith, kLandUseCertNames, "土地使用权证"},
    {Test::EndsWith, kVehicleRegistrationNames, "机动车登记证书"},
};

// Walks the table from top to bottom and stops at the first line that fits, so the order of
// kCertificateKinds is part of the rule.
void certificateLevel2(const RuleInput& in, LabelSet& out) {
  for (const ChainLine& line : kCertificateKinds) {
    if (keywordTest(line.test, in.t, line.keys)) {
      out.l2 = std::string(line.label);
      return;
    }
  }
  // Reached when no named kind fits. The entry asked for an ending from this same list, so an
  // accepted title contains at least one of its names: 营业执照 has no line above and is labelled
  // 营业执照.
  const int hit = in.tHits->firstContained(kCertificateNames);
  if (hit >= 0) out.l2 = std::string(kCertificateNames[hit]);
}

constexpr std::string_view kIdDocumentEnds[] = {"证件"};

// Section 22.
constexpr std::string_view kGraduationCert = "毕业证书";
constexpr std::string_view kDegreeCert = "学位证书";
constexpr std::string_view kQualityCertEnds[] = {"合格证"};
constexpr std::string_view kCertificateExcept[] = {"证书"};

// The two names may stand in either order. 毕业证书和学位证书 also ends in 证书, so this rule has to stay
// ahead of section 22 (c).
bool diplomaAndDegreeEntry(const RuleInput& in) {
  return in.t.find(kGraduationCert) != std::string::npos &&
         in.t.find(kDegreeCert) != std::string::npos;
}

// Section 23.
constexpr std::string_view kAwardEnds[] = {"奖状"};

// Section 24 (b): the medical head is t before its first "(".
std::string medicalHead(const std::string& t) { return t.substr(0, t.find('(')); }

// Compared with the whole title: 检验报告单 contains 检验报告 but no word of kMedicalPlaceWords, so the
// laboratory clause alone would not accept it.
constexpr std::string_view kLabReportTitle = "检验报告单";

// The bill check belongs to the first clause alone; a title it blocks can still enter through one
// of the others. That check reads derivedHits, so the rule must keep medicalHead as its title
// function.
bool medicalEntry(const RuleInput& in) {
  const std::string& t = in.t;
  return (in.tHits->contains(kMedicalKeywords) && !in.derivedHits->endsWith(kBillHeadEnds)) ||
         (in.tHits->contains(kMedicalExamKeywords) && in.tHits->contains(kReportOrScanWords)) ||
         (in.tHits->contains(kLabReportWords) && in.tHits->contains(kMedicalPlaceWords)) ||
         in.tHits->contains(kHealthCareKeywords) || t == kLabReportTitle;
}

constexpr std::string_view kMedicalRecordWords[] = {"病历"};
constexpr std::string_view kDoctorOrderWords[] = {"医嘱单"};
constexpr std::string_view kPrescriptionWords[] = {"处方笺"};
// This word is in none of the entry lists, so another word has to bring the title in: 手术知情同意书
// enters through 手术.
constexpr std::string_view kConsentWords[] = {"知情同意书"};
constexpr std::string_view kCourseRecordWords[] = {"病程记录"};
constexpr ChainLine kMedicalKinds[] = {
    {Test::Contains, kDiagnosisReportWords, "医疗诊断报告"},
    {Test::Contains, kMedicalRecordWords, "病历"},
    {Test::Contains, kDoctorOrderWords, "医嘱单"},
    {Test::Contains, kPrescriptionWords, "处方笺"},
    {Test::Contains, kConsentWords, "知情同意书"},
    {Test::Contains, kCourseRecordWords, "病程记录"},
};

// The test-report label is set first and may be overwritten: 超声诊断报告 gets 医疗检验报告 through 超声, then
// 医疗诊断报告 from the first line of kMedicalKinds. If nothing fits, l2 is left as it was.
void medicalLevel2(const RuleInput& in, LabelSet& out) {
  if (in.tHits->contains(kMedicalTestReportKeywords)) out.l2 = "医疗检验报告";
  // A named kind replaces the test-report label.
  for (const ChainLine& line : kMedicalKinds) {
    if (keywordTest(line.test, in.t, line.keys)) {
      out.l2 = std::string(line.label);
      return;
    }
  }
}

// The lists the named functions above test.
constexpr KeywordView kNamedRuleLists[] = {
    kIdPairPrefixes,  kIdPairEnds,        kCardAndIdEnds,       kCertificateNames,
    kMedicalKeywords, kBillHeadEnds,      kMedicalExamKeywords, kReportOrScanWords,
    kLabReportWords,  kMedicalPlaceWords, kHealthCareKeywords,  kMedicalTestReportKeywords};

constexpr SectionRule kRules[] = {
    {20, 0, "证件", entryFn(idCardEntry), level2Fn(idCardLevel2)},
    {21, 'a', "证件", endsWithAny(kCertificateNames), level2Fn(certificateLevel2)},
    {21, 'b', "证件", endsWithAny(kPermitNames), firstHitLoop(Test::Contains, kPermitNames)},
    {21, 'c', "证件", endsWithAny(kIdDocumentEnds), noLevel2()},
    {22, 'a', "证书", entryFn(diplomaAndDegreeEntry), fixedLabel("毕业证书和学位证书")},
    {22, 'b', "证书", endsWithAny(kQualityCertEnds),
     firstHitLoop(Test::EndsWith, kQualityCertEnds, "", L3::TitleUnlessEntry)},
    {22, 'c', "证书", endsWithAny(kCertificateEnds), copyTitleUnless(kCertificateExcept)},
    {23, 0, "奖状", endsWithAny(kAwardEnds), copyTitleUnless(kAwardEnds)},
    {24, 'a', "医疗相关文档", endsWithAny(kPhysicalExamEnds), fixedLabel("体检报告")},
    {24, 'b', "医疗相关文档", entryFn(medicalEntry), level2Fn(medicalLevel2), medicalHead},
};

}  // namespace

// kNamedRuleLists covers lists tested through tHits or derivedHits inside the named functions.
// kIdJoinWords is not among them because hasSubstr searches a changed copy of the title directly.
SectionGroup sections_20_24() { return SectionGroup(kRules, kNamedRuleLists); }

}  // namespace ClassifierEngineV2
