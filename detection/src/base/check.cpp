#include "detection/src/base/check.h"

#include <cstdarg>

#include "platform/report/fatal_report.h"

namespace Thalvox {

namespace {
// Fixed places name their files as "src/..."; every other report is shown
// from the library's folder on, whatever the build's own path.
constexpr report::Voice kVoice{"ThalvoxJNI", "===THALVOX=== [ERROR] %s, %d: ", -1,
                               "detection/src/"};
}  // namespace

void fatal_report(const char* file, int line, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  report::vfatal(kVoice, file, line, fmt, args);
}

void error_report(const char* file, int line, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  report::verror(kVoice, file, line, fmt, args);
  // Reached because this report returns; fatal_report is declared noreturn and so has no matching
  // call.
  va_end(args);
}

void check_failed(const char* expr, const char* file, int line, const char* function) {
  report::assert_fail(kVoice, expr, file, line, function);
}

bool check_error(const char* expr, const char* file, int line, const char* function) {
  error_report(file, line, "%s: Assertion `%s' failed.", function, expr);
  return false;
}

}  // namespace Thalvox
