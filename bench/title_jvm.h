// A JVM for the title benchmarks: one per process, with the application's
// classes of a build folder on its class path and that build's ClassifyTitle
// bound to the Java method.
#pragma once

#include "bench/jvm_start.h"

#ifdef BREVANT_BENCH_JVM
#include <dlfcn.h>
#include <jni.h>

#include <string>

namespace bench {

// Its parts, or error when one of them could not be had.
struct TitleJvm {
  JNIEnv* env = nullptr;
  jclass api = nullptr;
  jclass resultClass = nullptr;
  jmethodID classifyTitle = nullptr;
  jmethodID newResult = nullptr;
  jfieldID needVLM = nullptr;
  std::string error;
};

inline TitleJvm startTitleJvm(const std::string& binaryDir) {
  TitleJvm j;
  j.env = StartJvm(binaryDir, &j.error);
  if (j.env == nullptr) return j;
  const std::string libPath = binaryDir + "/jni/libbrevantv2.so";
  void* lib = dlopen(libPath.c_str(), RTLD_NOW);
  if (lib == nullptr) {
    j.error = "cannot open " + libPath;
    return j;
  }
  JNIEnv* env = j.env;
  j.api = env->FindClass("com/zorvik/nativelib/BrevantV2");
  j.resultClass = env->FindClass("com/zorvik/nativelib/BrevantV2$BrevantResult");
  if (j.api == nullptr || j.resultClass == nullptr) {
    env->ExceptionClear();
    j.error = "the Java classes are not built";
    return j;
  }
  const char* signature = "(Lcom/zorvik/nativelib/BrevantV2$BrevantResult;Ljava/lang/String;F)I";
  JNINativeMethod method{const_cast<char*>("ClassifyTitle"), const_cast<char*>(signature),
                         dlsym(lib, "Java_com_zorvik_nativelib_BrevantV2_ClassifyTitle")};
  if (method.fnPtr == nullptr || env->RegisterNatives(j.api, &method, 1) != JNI_OK) {
    env->ExceptionClear();
    j.error = "cannot bind ClassifyTitle";
    return j;
  }
  j.classifyTitle = env->GetStaticMethodID(j.api, "ClassifyTitle", signature);
  j.newResult = env->GetMethodID(j.resultClass, "<init>", "()V");
  j.needVLM = env->GetFieldID(j.resultClass, "needVLM", "Z");
  return j;
}

}  // namespace bench

#endif
