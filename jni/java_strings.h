// Text between native UTF-8 strings and Java strings.
#pragma once

#include <jni.h>

#include <string>

namespace BrevantUtilsV2 {

// The string's characters in JNI's UTF-8 form; fallback for a null string.
std::string readJavaString(JNIEnv* env, jstring s, const std::string& fallback);

// UTF-16 code units of UTF-8 text. Bytes that do not form a character become
// U+FFFD, so any byte string yields a well-formed Java string; the 3-byte
// surrogate and 2-byte NUL forms of JNI's UTF-8 are accepted.
std::u16string utf8ToUtf16(const std::string& text);

// A new Java string holding text.
jstring newJavaString(JNIEnv* env, const std::string& text);

}  // namespace BrevantUtilsV2
