// The detection framework's reports in its voice (tag, prefix, exit status)
// over the shared report module: fatal (the process ends), error (it goes
// on) and check (an always-on assertion). Each macro reports the caller's
// file and line; its _AT form names a fixed place of log_places.h instead.
//
// Bad configuration and bad input end the process with a report on the
// Android log. Broken invariants abort through THALVOX_CHECK, which stays
// active in every build type: a release build that dropped the check would
// read out of bounds instead.
#pragma once

#include "platform/report/fatal_report.h"

namespace Thalvox {

// Writes "===THALVOX=== [ERROR] <file>, <line>: ", the formatted message and
// a line end to the log at INFO under "ThalvoxJNI", then exits with status -1.
[[noreturn]] void fatal_report(const char* file, int line, const char* fmt, ...)
    __attribute__((format(printf, 3, 4)));

// The same report for a failure that travels back to the caller as an
// error: the process goes on.
void error_report(const char* file, int line, const char* fmt, ...)
    __attribute__((format(printf, 3, 4)));

// The C library's assertion report, "<file>:<line>: <function>: Assertion
// `<expr>' failed.", on standard error, then abort.
[[noreturn]] void check_failed(const char* expr, const char* file, int line, const char* function);

// The failed check's words, "<function>: Assertion `<expr>' failed.", as an
// error report: the process goes on. Gives false.
bool check_error(const char* expr, const char* file, int line, const char* function);

}  // namespace Thalvox

#define THALVOX_FATAL(...) THALVOX_FATAL_AT(REPORT_HERE, __VA_ARGS__)
#define THALVOX_FATAL_AT(place, ...) \
  ::Thalvox::fatal_report((place).file, (place).line, __VA_ARGS__)

#define THALVOX_ERROR(...) THALVOX_ERROR_AT(REPORT_HERE, __VA_ARGS__)
#define THALVOX_ERROR_AT(place, ...) \
  ::Thalvox::error_report((place).file, (place).line, __VA_ARGS__)

// The report names the expression as written, as the C library's does.
#define THALVOX_CHECK(expr) REPORT_CHECK(::Thalvox::check_failed, expr, #expr, REPORT_HERE)
#define THALVOX_CHECK_AT(expr, place) REPORT_CHECK(::Thalvox::check_failed, expr, #expr, place)

// For checks on what a network hands back (its bytes come from a package):
// true when the expression holds; otherwise the check's report goes out as
// an error and it is false, for the caller to give up on its own.
#define THALVOX_ERROR_UNLESS(expr) \
  ((expr) || ::Thalvox::check_error(#expr, __FILE__, __LINE__, __PRETTY_FUNCTION__))
