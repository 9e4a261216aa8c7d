#include "detection/src/base/check.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include <android/log.h>

namespace Thalvox {

namespace {
constexpr const char* kLogTag = "ThalvoxJNI";
}

void fatal_report(const char* file, int line, const char* fmt, ...) {
  __android_log_print(ANDROID_LOG_INFO, kLogTag, "===THALVOX=== [ERROR] %s, %d: ", file, line);
  va_list args;
  va_start(args, fmt);
  __android_log_vprint(ANDROID_LOG_INFO, kLogTag, fmt, args);
  va_end(args);
  __android_log_print(ANDROID_LOG_INFO, kLogTag, "\n");
  std::exit(-1);
}

void error_report(const char* file, int line, const char* fmt, ...) {
  __android_log_print(ANDROID_LOG_INFO, kLogTag, "===THALVOX=== [ERROR] %s, %d: ", file, line);
  va_list args;
  va_start(args, fmt);
  __android_log_vprint(ANDROID_LOG_INFO, kLogTag, fmt, args);
  va_end(args);
  __android_log_print(ANDROID_LOG_INFO, kLogTag, "\n");
}

void assert_fail(const char* expr, const char* file, int line, const char* function) {
  std::fprintf(stderr, "%s:%d: %s: Assertion `%s' failed.\n", file, line, function, expr);
  std::fflush(stderr);
  std::abort();
}

}  // namespace Thalvox
