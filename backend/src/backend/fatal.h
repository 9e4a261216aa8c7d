// The backend's fatal report and its always-on assertion, in its voice (tag,
// prefix, exit status) over the shared report module.
#pragma once

#include <string>

namespace backend {

// Writes three lines to the Android log at priority INFO under "BackendJNI":
// "===BACKEND=== [ERROR] <file>, <line>: ", the message, "\n"; then ends the
// process with status 1. The file is shown from the project root on.
[[noreturn]] void fatal_report(const char* file, int line, const std::string& msg);

// The same three lines for a failure that the caller hands back as an error:
// the process goes on.
void error_report(const char* file, int line, const std::string& msg);

// The C library's assertion report (file, line, function text and the
// expression), then abort. Unlike assert() it stays on in every build type:
// a build without it would read out of bounds instead.
[[noreturn]] void assert_report(const char* expr, const char* file, int line, const char* function);

}  // namespace backend

#define BACKEND_FATAL(msg) ::backend::fatal_report(__FILE__, __LINE__, (msg))
#define BACKEND_ERROR(msg) ::backend::error_report(__FILE__, __LINE__, (msg))

// The optional second argument documents the condition at the call site; the
// report names the expression, as the C library's assertion does.
#define BACKEND_ASSERT(cond, ...) \
  ((cond) ? static_cast<void>(0)  \
          : ::backend::assert_report(#cond, __FILE__, __LINE__, __PRETTY_FUNCTION__))

// The same with the file, line and function text given, for reports whose
// place is fixed whatever the build.
#define BACKEND_ASSERT_AT(cond, file, line, function) \
  ((cond) ? static_cast<void>(0) : ::backend::assert_report(#cond, (file), (line), (function)))
