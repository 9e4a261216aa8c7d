// A JVM for the title benchmarks: one per process, with the application's
// classes of a build folder on its class path and that build's ClassifyTitle
// bound to the Java method.
#pragma once

#if __has_include(<jni.h>)
#include <dlfcn.h>
#include <jni.h>

#include <cstdlib>
#include <string>

#define BREVANT_BENCH_JVM 1

namespace bench {

// Its parts, or error when one of them could not be had.
struct TitleJvm {
  JavaVM* vm = nullptr;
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
  const char* home = std::getenv("JAVA_HOME");
  const std::string jvmPath =
      std::string(home != nullptr ? home : "/usr/lib/jvm/java-17-openjdk-amd64") +
      "/lib/server/libjvm.so";
  void* jvmLib = dlopen(jvmPath.c_str(), RTLD_NOW);
  if (jvmLib == nullptr) {
    j.error = "cannot open " + jvmPath;
    return j;
  }
  using CreateFn = jint (*)(JavaVM**, void**, void*);
  auto create = reinterpret_cast<CreateFn>(dlsym(jvmLib, "JNI_CreateJavaVM"));
  const std::string libPath = binaryDir + "/jni/libbrevantv2.so";
  void* lib = dlopen(libPath.c_str(), RTLD_NOW);
  if (create == nullptr || lib == nullptr) {
    j.error = "cannot open " + libPath;
    return j;
  }
  std::string classPath = "-Djava.class.path=" + binaryDir + "/java/classes";
  JavaVMOption options[1];
  options[0].optionString = classPath.data();
  JavaVMInitArgs args;
  args.version = JNI_VERSION_1_8;
  args.nOptions = 1;
  args.options = options;
  args.ignoreUnrecognized = JNI_FALSE;
  if (create(&j.vm, reinterpret_cast<void**>(&j.env), &args) != JNI_OK) {
    j.error = "cannot start the JVM";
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
