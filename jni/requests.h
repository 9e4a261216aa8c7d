// The engine requests behind the JNI methods: each works on a fresh default
// result record and writes the Java result object only on success. A Java
// object that cannot be written (a heap too small for its new strings and
// arrays) gives kInternalError and is left untouched.
#pragma once

#include <jni.h>

#include <opencv2/core.hpp>

namespace BrevantUtilsV2 {

// image: 3-channel 8-bit BGR. 0, the no-engine code or a stage code.
int classifyPage(JNIEnv* env, const cv::Mat& image, jobject result);
// Needs no engine and takes no lock; 0 (or kInternalError, above).
int classifyTitle(JNIEnv* env, jobject result, jstring title, jfloat pageArea);
// 0, or the no-engine code for lines with no engine loaded.
int classifyWithOCR(JNIEnv* env, jobjectArray lines, jobject result);

}  // namespace BrevantUtilsV2
