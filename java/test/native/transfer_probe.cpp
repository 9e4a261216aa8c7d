// Test-only bridge for TransferClassesTest: hands result objects of any class
// to the library's title and OCR requests, which the Java class's own methods
// accept only as BrevantV2.BrevantResult.
#include <jni.h>

extern "C" {

// Exported by the library under test (libbrevantv2.so).
JNIEXPORT jint JNICALL Java_com_zorvik_nativelib_BrevantV2_ClassifyTitle(JNIEnv* env, jclass cls,
                                                                         jobject result,
                                                                         jstring title,
                                                                         jfloat pageArea);
JNIEXPORT jint JNICALL Java_com_zorvik_nativelib_BrevantV2_ClassifyWithOCR(JNIEnv* env, jclass cls,
                                                                           jobject result,
                                                                           jobjectArray lines);

JNIEXPORT jint JNICALL Java_com_zorvik_nativelib_TransferProbe_classifyTitle(
    JNIEnv* env, jclass cls, jobject result, jstring title, jfloat pageArea) {
  return Java_com_zorvik_nativelib_BrevantV2_ClassifyTitle(env, cls, result, title, pageArea);
}

JNIEXPORT jint JNICALL Java_com_zorvik_nativelib_TransferProbe_classifyWithOCR(JNIEnv* env,
                                                                               jclass cls,
                                                                               jobject result,
                                                                               jobjectArray lines) {
  return Java_com_zorvik_nativelib_BrevantV2_ClassifyWithOCR(env, cls, result, lines);
}

}  // extern "C"
