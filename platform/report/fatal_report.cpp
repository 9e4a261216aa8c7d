#include "platform/report/fatal_report.h"

#include <android/log.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
// The C library's own report; declared here because <assert.h> hides it
// when NDEBUG is set.
extern "C" void __assert_fail(const char* assertion, const char* file, unsigned int line,
                              const char* function) noexcept __attribute__((noreturn));
#endif

namespace report {
namespace {

const char* shown_file(const Voice& voice, const char* file) {
  if (file == nullptr) return "";
  const char* anchor = voice.file_anchor;
  if (anchor == nullptr || *anchor == '\0') return file;
  const char* best = nullptr;
  // Steps one character past each match, so the last one wins: with anchor "src/",
  // "/a/src/b/src/c.cpp" is shown as "src/c.cpp".
  for (const char* p = std::strstr(file, anchor); p != nullptr; p = std::strstr(p + 1, anchor)) {
    best = p;
  }
  return best != nullptr ? best : file;
}

}  // namespace

void verror(const Voice& voice, const char* file, int line, const char* fmt, va_list args) {
  // The prefix is the voice's own constant text.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  __android_log_print(ANDROID_LOG_INFO, voice.tag, voice.prefix, shown_file(voice, file), line);
#pragma GCC diagnostic pop
  __android_log_vprint(ANDROID_LOG_INFO, voice.tag, fmt, args);
  __android_log_print(ANDROID_LOG_INFO, voice.tag, "\n");
  std::fflush(stderr);
}

void error(const Voice& voice, const char* file, int line, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  verror(voice, file, line, fmt, args);
  va_end(args);
}

void end_process(int status) {
  std::fflush(nullptr);
  std::_Exit(status);
}

void vfatal(const Voice& voice, const char* file, int line, const char* fmt, va_list args) {
  verror(voice, file, line, fmt, args);
  end_process(voice.exit_status);
}

void fatal(const Voice& voice, const char* file, int line, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  verror(voice, file, line, fmt, args);
  va_end(args);
  end_process(voice.exit_status);
}

void assert_fail(const Voice& voice, const char* expr, const char* file, int line,
                 const char* function) {
  std::fflush(stderr);
  const char* shown = shown_file(voice, file);
  // The name is printed with %s below, which must not be given a null pointer.
  if (function == nullptr) function = "";
#if defined(__GLIBC__)
  __assert_fail(expr, shown, static_cast<unsigned int>(line), function);
#else
  std::fprintf(stderr, "%s:%d: %s: Assertion `%s' failed.\n", shown, line, function, expr);
  std::fflush(stderr);
  std::abort();
#endif
}

}  // namespace report
