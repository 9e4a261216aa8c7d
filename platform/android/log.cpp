/*
 * Formats log calls into single text lines on standard error, each led by a priority letter and
 * the tag. The variadic entry point wraps its arguments and hands them to the va_list one, which
 * does the formatting and the write.
 */
#include <android/log.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace {

char priority_letter(int prio) {
  switch (prio) {
    case ANDROID_LOG_VERBOSE:
      return 'V';
    case ANDROID_LOG_DEBUG:
      return 'D';
    case ANDROID_LOG_INFO:
      return 'I';
    case ANDROID_LOG_WARN:
      return 'W';
    case ANDROID_LOG_ERROR:
      return 'E';
    case ANDROID_LOG_FATAL:
      return 'F';
    case ANDROID_LOG_SILENT:
      return 'S';
    default:
      return '?';
  }
}

}  // namespace

extern "C" int __android_log_vprint(int prio, const char* tag, const char* fmt, va_list args) {
  va_list copy;
  va_copy(copy, args);
  // This pass measures the text. It runs on a copy because formatting uses up a va_list, and the
  // second pass needs args untouched.
  const int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  std::string message;
  if (n > 0) {
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), fmt, args);
    message.assign(buf.data(), static_cast<size_t>(n));
  }
  // One write per line so that lines from several threads do not interleave.
  std::string line;
  line += priority_letter(prio);
  line += '/';
  line += tag ? tag : "";
  line += ": ";
  line += message;
  // A message that brings its own newline gets no second one.
  if (line.empty() || line.back() != '\n') line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  return static_cast<int>(line.size());
}

extern "C" int __android_log_print(int prio, const char* tag, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  const int written = __android_log_vprint(prio, tag, fmt, args);
  va_end(args);
  return written;
}
