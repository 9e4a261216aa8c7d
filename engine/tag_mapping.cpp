#include "engine/tag_mapping.h"

#include <array>
#include <string_view>
#include <utility>

#include "engine/record/app_tags.h"
#include "engine/record/internal_tags.h"
#include "engine/record/specific_document.h"
#include "engine/settings.h"
#include "rules/text/text_utils.h"

namespace ClassifierEngineV2 {
namespace {

constexpr std::array<std::string_view, 2> kAnswerSheet = {"答题纸", "答题卡"};
constexpr std::array<std::string_view, 1> kBusinessLicence = {"营业执照"};
constexpr std::array<std::string_view, 2> kEnglish = {"英语", "英文"};
constexpr std::array<std::string_view, 4> kEnglishStudy = {"语法", "学习材料", "笔记", "课文"};

// Internal certificate tag to application tag.
constexpr std::array<std::pair<int, int>, 15> kCertificateTags = {{
    {internal_tag::kIdCard, app_tag::kIdCard},
    {internal_tag::kBankCard, app_tag::kBankCard},
    {internal_tag::kPassport, app_tag::kPassport},
    {internal_tag::kDrivingLicence, app_tag::kDrivingLicence},
    {internal_tag::kVehicleLicence, app_tag::kVehicleLicence},
    {internal_tag::kSocialSecurityCard, app_tag::kSocialSecurityCard},
    {internal_tag::kPropertyCertificate, app_tag::kPropertyCertificate},
    {internal_tag::kHouseholdRegister, app_tag::kHouseholdRegister},
    {internal_tag::kGraduationCertificate, app_tag::kGraduationCertificate},
    {internal_tag::kDegreeCertificate, app_tag::kDegreeCertificate},
    {internal_tag::kStudentCard, app_tag::kStudentCard},
    {internal_tag::kEnglishTestCertificate, app_tag::kEnglishTestCertificate},
    {internal_tag::kMarriageCertificate, app_tag::kMarriageCertificate},
    {internal_tag::kDivorceCertificate, app_tag::kDivorceCertificate},
    {internal_tag::kTeacherCertificate, app_tag::kTeacherCertificate},
}};

bool isCopy(const ClassifierOutput& out) {
  return out.copyID == tag_settings::kCopyClass && out.copyScore > tag_settings::kMinCopyScore;
}

}  // namespace

void insertCertificateID(ClassifierOutput& out, std::vector<int>& tags, int id) {
  tags.push_back(isCopy(out) ? app_tag::kCopy : id);
  markSpecificDocument(out);
}

int ParseDXTags(ClassifierOutput& out, std::vector<int>& tags) {
  const std::string_view title = out.title;
  if (hasSubstr(title, kAnswerSheet)) out.hasHandwritten = false;
  if (hasSubstr(title, kBusinessLicence) && isCopy(out)) {
    tags.push_back(app_tag::kCopy);
    markSpecificDocument(out);
  }

  switch (out.tagID) {
    case internal_tag::kContract:
      // A contract keeps its tables: they are reported with the table tag.
      tags.push_back(app_tag::kContract);
      markSpecificDocument(out, page_fact::kHandwriting | page_fact::kFormula);
      break;
    case internal_tag::kInvoice:
      tags.push_back(app_tag::kInvoice);
      markSpecificDocument(out);
      break;
    case internal_tag::kExam:
      // An exam keeps its handwriting, which picks the exam tag, and its
      // formulas.
      tags.push_back(out.hasHandwritten ? app_tag::kExamWithHandwriting
                                        : app_tag::kExamWithoutHandwriting);
      markSpecificDocument(out, page_fact::kTable);
      break;
    case internal_tag::kTradeDocument:
      // A trade document keeps its handwriting and tables.
      tags.push_back(app_tag::kTradeDocument);
      markSpecificDocument(out, page_fact::kFormula);
      break;
    default:
      for (const auto& [internal, app] : kCertificateTags) {
        if (internal == out.tagID) {
          insertCertificateID(out, tags, app);
          break;
        }
      }
      break;
  }

  if (out.hasTable) tags.push_back(app_tag::kTable);
  if (!out.isChinese && !out.isSpecificDoc && !out.hasFormula) {
    tags.push_back(app_tag::kEnglish);
  } else if (hasSubstr(title, kEnglish) && hasSubstr(title, kEnglishStudy)) {
    tags.push_back(app_tag::kEnglish);
  }
  if (out.hasFormula) tags.push_back(app_tag::kFormula);
  if (out.hasHandwritten) tags.push_back(app_tag::kHandwriting);
  if (tags.empty()) tags.push_back(app_tag::kNone);
  return 0;
}

}  // namespace ClassifierEngineV2
