// The internal tag numbers that the title and OCR rules write into tagID, one
// per document kind the application has a tool for; ParseDXTags maps them to
// the application's (app_tags.h).
#pragma once

#include <cstdint>

namespace ClassifierEngineV2 {
namespace internal_tag {

inline constexpr int32_t kNone = -1;
inline constexpr int32_t kContract = 0;
inline constexpr int32_t kInvoice = 1;
inline constexpr int32_t kExam = 4;
inline constexpr int32_t kIdCard = 6;
inline constexpr int32_t kBankCard = 7;
inline constexpr int32_t kPassport = 8;
inline constexpr int32_t kDrivingLicence = 9;
inline constexpr int32_t kVehicleLicence = 10;
inline constexpr int32_t kSocialSecurityCard = 11;
inline constexpr int32_t kPropertyCertificate = 12;
inline constexpr int32_t kHouseholdRegister = 13;
inline constexpr int32_t kGraduationCertificate = 14;
inline constexpr int32_t kDegreeCertificate = 15;
inline constexpr int32_t kStudentCard = 16;
inline constexpr int32_t kEnglishTestCertificate = 17;
inline constexpr int32_t kMarriageCertificate = 18;
inline constexpr int32_t kDivorceCertificate = 19;
inline constexpr int32_t kOverseasExercise = 22;
inline constexpr int32_t kTeacherCertificate = 23;
inline constexpr int32_t kTradeDocument = 24;

}  // namespace internal_tag
}  // namespace ClassifierEngineV2
