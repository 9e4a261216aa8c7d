// Starting the one JVM of a benchmark process, with a build folder's Java
// classes on its class path, as an application's process would have it.
#pragma once

#if __has_include(<jni.h>)
#include <dlfcn.h>
#include <jni.h>

#include <cstdlib>
#include <string>

#define BREVANT_BENCH_JVM 1

namespace bench {

// The JVM's environment on this thread, or null with *error saying why.
// The JDK is $JAVA_HOME's, else Debian's JDK 17.
inline JNIEnv* StartJvm(const std::string& binaryDir, std::string* error) {
  const char* home = std::getenv("JAVA_HOME");
  const std::string jvmPath =
      std::string(home != nullptr ? home : "/usr/lib/jvm/java-17-openjdk-amd64") +
      "/lib/server/libjvm.so";
  void* jvmLib = dlopen(jvmPath.c_str(), RTLD_NOW);
  using CreateFn = jint (*)(JavaVM**, void**, void*);
  auto create =
      jvmLib != nullptr ? reinterpret_cast<CreateFn>(dlsym(jvmLib, "JNI_CreateJavaVM")) : nullptr;
  if (create == nullptr) {
    *error = "cannot open " + jvmPath;
    return nullptr;
  }
  std::string classPath = "-Djava.class.path=" + binaryDir + "/java/classes";
  JavaVMOption options[1];
  options[0].optionString = classPath.data();
  JavaVMInitArgs args;
  args.version = JNI_VERSION_1_8;
  args.nOptions = 1;
  args.options = options;
  args.ignoreUnrecognized = JNI_FALSE;
  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  if (create(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
    *error = "cannot start the JVM";
    return nullptr;
  }
  return env;
}

}  // namespace bench

#endif
