// Fatal reports, error reports and always-on assertions, shared by every
// library that reports on the Android log. Each library speaks in its own
// voice: its log tag, the first line's prefix and the status a fatal report
// ends the process with.
#pragma once

#include <cstdarg>

namespace report {

// A place that a report names: a file text and a line. Places that log
// readers match across builds are named constants of the reporting library;
// every other report names its own file and line (REPORT_HERE).
struct LogPlace {
  const char* file;
  int line;
  // The function text that an assertion at this place names; null: the
  // caller's signature.
  const char* function = nullptr;
};

// The function text of an assertion at `place` made in `caller`.
constexpr const char* function_at(const LogPlace& place, const char* caller) {
  return place.function != nullptr ? place.function : caller;
}

struct Voice {
  const char* tag;     // Android log tag
  const char* prefix;  // printf format of the first line, given the file and the line
  int exit_status;     // status of the process after a fatal report
  // The file is shown from the last occurrence of this text on ("" or null:
  // as given), so that absolute paths of out-of-tree builds read the same.
  const char* file_anchor;
};

// Three lines to the log at priority INFO under the voice's tag: the prefix
// with the file and line, the formatted message, "\n". The process goes on.
void error(const Voice& voice, const char* file, int line, const char* fmt, ...)
    __attribute__((format(printf, 4, 5)));
void verror(const Voice& voice, const char* file, int line, const char* fmt, va_list args)
    __attribute__((format(printf, 4, 0)));

// The same three lines, then the process ends with the voice's status.
[[noreturn]] void fatal(const Voice& voice, const char* file, int line, const char* fmt, ...)
    __attribute__((format(printf, 4, 5)));
[[noreturn]] void vfatal(const Voice& voice, const char* file, int line, const char* fmt,
                         va_list args) __attribute__((format(printf, 4, 0)));

// Ends the process with status once what the C library buffers is written.
// No destructor or exit handler runs: other threads (the network engine's
// workers among them) may still use what they would free, and a forked
// child would wait on them for ever.
[[noreturn]] void end_process(int status);

// The C library's assertion report ("<file>:<line>: <function>: Assertion
// `<expr>' failed.") on standard error, then abort. Unlike assert() it stays
// on in every build type: a build without it would read out of bounds.
[[noreturn]] void assert_fail(const Voice& voice, const char* expr, const char* file, int line,
                              const char* function);

}  // namespace report

#define REPORT_HERE (::report::LogPlace{__FILE__, __LINE__})

// A library's always-on assertion: unless `cond` holds, `fail` (expression
// text, file, line, function text) reports `text` at `place`. The libraries'
// macros quote their own argument, before any macro in it expands.
#define REPORT_CHECK(fail, cond, text, place)        \
  ((cond) ? static_cast<void>(0)                     \
          : fail((text), (place).file, (place).line, \
                 ::report::function_at((place), __PRETTY_FUNCTION__)))
