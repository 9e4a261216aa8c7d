// The backend's reports in its voice (tag, prefix, exit status) over the
// shared report module: fatal (the process ends), error (it goes on) and
// check (an always-on assertion). Each macro reports the caller's file and
// line; its _AT form names a fixed place of log_places.h instead.
#pragma once

#include <string>

#include "platform/report/fatal_report.h"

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
[[noreturn]] void check_failed(const char* expr, const char* file, int line, const char* function);

}  // namespace backend

#define BACKEND_FATAL(msg) BACKEND_FATAL_AT(REPORT_HERE, msg)
#define BACKEND_FATAL_AT(place, msg) ::backend::fatal_report((place).file, (place).line, (msg))

#define BACKEND_ERROR(msg) BACKEND_ERROR_AT(REPORT_HERE, msg)
#define BACKEND_ERROR_AT(place, msg) ::backend::error_report((place).file, (place).line, (msg))

// The report names the expression as written, as the C library's does.
#define BACKEND_CHECK(cond) REPORT_CHECK(::backend::check_failed, cond, #cond, REPORT_HERE)
#define BACKEND_CHECK_AT(cond, place) REPORT_CHECK(::backend::check_failed, cond, #cond, place)
