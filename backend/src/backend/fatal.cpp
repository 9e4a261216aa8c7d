#include "backend/src/backend/fatal.h"

#include "platform/report/fatal_report.h"

namespace backend {
namespace {

// __FILE__ is absolute in out-of-tree builds; the report names the file from
// the project root on, as "backend/src/backend/...".
constexpr report::Voice kVoice{"BackendJNI", "===BACKEND=== [ERROR] %s, %d: ", 1, "backend/src/"};

}  // namespace

void error_report(const char* file, int line, const std::string& msg) {
  report::error(kVoice, file, line, "%s", msg.c_str());
}

void fatal_report(const char* file, int line, const std::string& msg) {
  report::fatal(kVoice, file, line, "%s", msg.c_str());
}

void check_failed(const char* expr, const char* file, int line, const char* function) {
  report::assert_fail(kVoice, expr, file, line, function);
}

}  // namespace backend
