// Sections 20 to 24: identity cards, other identity documents and permits,
// certificates, awards and medical documents.
#include "rules/labels/identity_certificate_and_medical_lists.h"
#include "rules/labels/label_engine.h"

namespace ClassifierEngineV2 {

namespace {

using namespace rule_chain;

// Section 20.
constexpr std::string_view kIdCard = "身份证";
constexpr std::string_view kIdCardAndOthers = "身份证和其他";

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
    {tEnds(kHouseholdRegisterNames), "户口簿"},
    {tEnds(kPassportNames), "护照"},
    {tEnds(kDisabilityCardNames), "残疾人证"},
    {tEnds(kDrivingBothNames), "驾驶证和行驶证"},
    {tEnds(kDrivingLicenceNames), "驾驶证"},
    {tEnds(kMarriageCertNames), "结婚证"},
    {tEnds(kDivorceCertNames), "离婚证"},
    {tEnds(kPostCertNames), "上岗证"},
    {tEnds(kQualificationCertNames), "资格证书"},
    {tEnds(kPropertyCertificateNames), "房产证"},
    {tEnds(kLandUseCertNames), "土地使用权证"},
    {tEnds(kVehicleRegistrationNames), "机动车登记证书"},
};

void certificateLevel2(const RuleInput& in, LabelSet& out) {
  for (const ChainLine& line : kCertificateKinds) {
    if (holds(line.test, in)) {
      out.l2 = std::string(line.label);
      return;
    }
  }
  const int hit = in.tHits->firstContained(kCertificateNames);
  if (hit >= 0) out.l2 = std::string(kCertificateNames[hit]);
}

constexpr std::string_view kIdDocumentEnds[] = {"证件"};

// Section 22.
constexpr std::string_view kGraduationCert = "毕业证书";
constexpr std::string_view kDegreeCert = "学位证书";
constexpr std::string_view kQualityCertEnds[] = {"合格证"};
constexpr std::string_view kCertificateExcept[] = {"证书"};

// Section 23.
constexpr std::string_view kAwardEnds[] = {"奖状"};

// Section 24 (b): the medical head is t before its first "(".
std::string medicalHead(const std::string& t) { return t.substr(0, t.find('(')); }

// Compared with the whole title: 检验报告单 contains 检验报告 but no word of kMedicalPlaceWords, so the
// laboratory clause alone would not accept it.
constexpr std::string_view kLabReportTitle = "检验报告单";

constexpr Condition kMedicalTest = (tHas(kMedicalKeywords) && !derivedEnds(kBillHeadEnds)) ||
                                   (tHas(kMedicalExamKeywords) && tHas(kReportOrScanWords)) ||
                                   (tHas(kLabReportWords) && tHas(kMedicalPlaceWords)) ||
                                   tHas(kHealthCareKeywords) || tIs(kLabReportTitle);

constexpr std::string_view kMedicalRecordWords[] = {"病历"};
constexpr std::string_view kDoctorOrderWords[] = {"医嘱单"};
constexpr std::string_view kPrescriptionWords[] = {"处方笺"};
constexpr std::string_view kConsentWords[] = {"知情同意书"};
constexpr std::string_view kCourseRecordWords[] = {"病程记录"};
constexpr ChainLine kMedicalKinds[] = {
    {tHas(kDiagnosisReportWords), "医疗诊断报告"}, {tHas(kMedicalRecordWords), "病历"},
    {tHas(kDoctorOrderWords), "医嘱单"},           {tHas(kPrescriptionWords), "处方笺"},
    {tHas(kConsentWords), "知情同意书"},           {tHas(kCourseRecordWords), "病程记录"},
};

void medicalLevel2(const RuleInput& in, LabelSet& out) {
  if (in.tHits->contains(kMedicalTestReportKeywords)) out.l2 = "医疗检验报告";
  // A named kind replaces the test-report label.
  for (const ChainLine& line : kMedicalKinds) {
    if (holds(line.test, in)) {
      out.l2 = std::string(line.label);
      return;
    }
  }
}

// The lists the named functions above test.
constexpr KeywordView kNamedRuleLists[] = {kIdPairPrefixes, kCardAndIdEnds, kCertificateNames,
                                           kMedicalTestReportKeywords};

constexpr SectionRule kRules[] = {
    {20, 0, "证件", tEnds(kIdCard) || (tStarts(kIdPairPrefixes) && tEnds(kIdPairEnds)),
     level2Fn(idCardLevel2)},
    {21, 'a', "证件", tEnds(kCertificateNames), level2Fn(certificateLevel2)},
    {21, 'b', "证件", tEnds(kPermitNames), firstHitLoop(Test::Contains, kPermitNames)},
    {21, 'c', "证件", tEnds(kIdDocumentEnds), noLevel2()},
    {22, 'a', "证书", tHas(kGraduationCert) && tHas(kDegreeCert), fixedLabel("毕业证书和学位证书")},
    {22, 'b', "证书", tEnds(kQualityCertEnds),
     firstHitLoop(Test::EndsWith, kQualityCertEnds, "", L3::TitleUnlessEntry)},
    {22, 'c', "证书", tEnds(kCertificateEnds), copyTitleUnless(kCertificateExcept)},
    {23, 0, "奖状", tEnds(kAwardEnds), copyTitleUnless(kAwardEnds)},
    {24, 'a', "医疗相关文档", tEnds(kPhysicalExamEnds), fixedLabel("体检报告")},
    // The bill-head veto reads the title before its first "(".
    {24, 'b', "医疗相关文档", kMedicalTest, level2Fn(medicalLevel2), medicalHead},
};

}  // namespace

SectionGroup identity_certificate_and_medical_sections() {
  return SectionGroup(kRules, kNamedRuleLists);
}

}  // namespace ClassifierEngineV2
