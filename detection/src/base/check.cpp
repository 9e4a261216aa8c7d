#include "base/check.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "android/log.h"

namespace Thalvox {

namespace {
constexpr const char* kLogTag = "ThalvoxJNI";
}

void fatal_report(const char* file, int line, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  std::string message;
  if (n > 0) {
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), fmt, args);
    message.assign(buf.data(), static_cast<size_t>(n));
  }
  va_end(args);
  __android_log_print(ANDROID_LOG_INFO, kLogTag, "===THALVOX=== [ERROR] %s, %d: ", file, line);
  __android_log_print(ANDROID_LOG_INFO, kLogTag, "%s", message.c_str());
  __android_log_print(ANDROID_LOG_INFO, kLogTag, "\n");
  std::exit(-1);
}

void assert_fail(const char* expr, const char* file, int line, const char* function) {
  std::fprintf(stderr, "%s:%d: %s: Assertion `%s' failed.\n", file, line, function, expr);
  std::fflush(stderr);
  std::abort();
}

}  // namespace Thalvox
