// The tag numbers that the application shows, as ParseDXTags appends them:
// one per document kind with a tool, and one per page fact.
#pragma once

namespace ClassifierEngineV2 {
namespace app_tag {

// The list holds this alone when no other tag applies.
inline constexpr int kNone = -1;
inline constexpr int kContract = 0;
inline constexpr int kInvoice = 1;
inline constexpr int kExamWithHandwriting = 6;
inline constexpr int kExamWithoutHandwriting = 7;
inline constexpr int kTable = 8;
inline constexpr int kEnglish = 9;
inline constexpr int kIdCard = 10;
inline constexpr int kBankCard = 11;
// 12 is not used: the passport takes 13.
inline constexpr int kPassport = 13;
inline constexpr int kDrivingLicence = 14;
inline constexpr int kVehicleLicence = 15;
inline constexpr int kSocialSecurityCard = 16;
inline constexpr int kPropertyCertificate = 17;
inline constexpr int kHouseholdRegister = 18;
inline constexpr int kGraduationCertificate = 19;
inline constexpr int kDegreeCertificate = 20;
inline constexpr int kStudentCard = 21;
inline constexpr int kEnglishTestCertificate = 22;
inline constexpr int kMarriageCertificate = 23;
inline constexpr int kDivorceCertificate = 24;
inline constexpr int kFormula = 25;
inline constexpr int kHandwriting = 26;
// A copy of a certificate or a business licence, in place of its own tag.
inline constexpr int kCopy = 28;
inline constexpr int kTeacherCertificate = 30;
inline constexpr int kTradeDocument = 31;

}  // namespace app_tag
}  // namespace ClassifierEngineV2
