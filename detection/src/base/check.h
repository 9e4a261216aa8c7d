// Fatal reports and always-on assertions of the detection framework, in its
// voice (tag, prefix, exit status) over the shared report module.
//
// Bad configuration and bad input end the process with a report on the
// Android log. Broken invariants abort through THALVOX_CHECK, which stays
// active in every build type: a release build that dropped the check would
// read out of bounds instead.
#pragma once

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
[[noreturn]] void assert_fail(const char* expr, const char* file, int line, const char* function);

}  // namespace Thalvox

#define THALVOX_FATAL(...) ::Thalvox::fatal_report(__FILE__, __LINE__, __VA_ARGS__)

// The _AT form reports a given source name and line in place of the caller's.
#define THALVOX_CHECK_AT(expr, file, line) THALVOX_CHECK_IMPL(expr, #expr, file, line)
#define THALVOX_CHECK(expr) THALVOX_CHECK_IMPL(expr, #expr, __FILE__, __LINE__)
#define THALVOX_CHECK_IMPL(expr, text, file, line) \
  ((expr) ? static_cast<void>(0) : ::Thalvox::assert_fail(text, file, line, __PRETTY_FUNCTION__))

// For checks on what a network hands back (its bytes come from a package): a
// failed check is reported like an assertion on the log and makes the
// enclosing function return false; the process goes on.
#define THALVOX_REQUIRE(expr)                                                   \
  do {                                                                          \
    if (!(expr)) {                                                              \
      ::Thalvox::error_report(__FILE__, __LINE__, "%s: Assertion `%s' failed.", \
                              __PRETTY_FUNCTION__, #expr);                      \
      return false;                                                             \
    }                                                                           \
  } while (false)
