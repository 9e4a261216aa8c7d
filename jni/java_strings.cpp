#include "jni/java_strings.h"

#include <cstdint>

namespace BrevantUtilsV2 {

std::string readJavaString(JNIEnv* env, jstring s, const std::string& fallback) {
  if (s == nullptr) return fallback;
  // Converted straight into the native string: no buffer of the JVM's to
  // allocate, so no failure on a full native heap.
  const jsize units = env->GetStringLength(s);
  const jsize bytes = env->GetStringUTFLength(s);
  if (bytes < 0) return fallback;  // longer than a jsize counts
  std::string text(static_cast<std::size_t>(bytes), '\0');
  // The JVM ends the text with a NUL: that lands on the string's own terminator.
  if (units > 0) env->GetStringUTFRegion(s, 0, units, text.data());
  return text;
}

std::u16string utf8ToUtf16(const std::string& text) {
  std::u16string out;
  out.reserve(text.size());
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  auto cont = [&](std::size_t i) { return i < n && (p[i] & 0xC0) == 0x80; };
  for (std::size_t i = 0; i < n;) {
    const unsigned char b = p[i];
    if (b < 0x80) {
      out.push_back(b);
      i += 1;
    } else if (b >= 0xC2 && b < 0xE0 && cont(i + 1)) {
      out.push_back(static_cast<char16_t>(((b & 0x1F) << 6) | (p[i + 1] & 0x3F)));
      i += 2;
    } else if (b == 0xC0 && i + 1 < n && p[i + 1] == 0x80) {
      out.push_back(0);
      i += 2;
    } else if (b >= 0xE0 && b < 0xF0 && cont(i + 1) && cont(i + 2)) {
      const uint32_t c = ((b & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F);
      out.push_back(c >= 0x800 ? static_cast<char16_t>(c) : u'\uFFFD');
      i += 3;
    } else if (b >= 0xF0 && b < 0xF5 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
      const uint32_t c = ((b & 0x07) << 18) | ((p[i + 1] & 0x3F) << 12) | ((p[i + 2] & 0x3F) << 6) |
                         (p[i + 3] & 0x3F);
      if (c >= 0x10000 && c <= 0x10FFFF) {
        out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
      } else {
        out.push_back(u'\uFFFD');
      }
      i += 4;
    } else {
      out.push_back(u'\uFFFD');
      i += 1;
    }
  }
  return out;
}

jstring newJavaString(JNIEnv* env, const std::string& text) {
  // Plain ASCII without NUL reads the same in JNI's UTF-8 form: no conversion.
  bool ascii = true;
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b == 0 || b >= 0x80) {
      ascii = false;
      break;
    }
  }
  if (ascii) return env->NewStringUTF(text.c_str());
  const std::u16string units = utf8ToUtf16(text);
  return env->NewString(reinterpret_cast<const jchar*>(units.data()),
                        static_cast<jsize>(units.size()));
}

}  // namespace BrevantUtilsV2
