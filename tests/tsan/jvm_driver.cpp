// Starts a JVM inside this process through the invocation API and runs JUnit
// test classes in it. Built with ThreadSanitizer, this program carries the
// sanitizer runtime, so every thread the JVM starts and every call into the
// instrumented library that the tests load is seen by it.
//
// Usage: jvm_driver [JVM-OPTION...] -- TEST-CLASS...
// The exit status is 0 when every test passed.
#include <jni.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Prints and clears a pending Java exception; true if there was one.
bool reportException(JNIEnv* env, const char* what) {
  if (!env->ExceptionCheck()) return false;
  std::fprintf(stderr, "jvm_driver: %s\n", what);
  env->ExceptionDescribe();
  env->ExceptionClear();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<JavaVMOption> options;
  int i = 1;
  for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    options.push_back(JavaVMOption{argv[i], nullptr});
  }
  const int firstClass = i + 1;
  if (firstClass >= argc) {
    std::fprintf(stderr, "usage: jvm_driver [JVM-OPTION...] -- TEST-CLASS...\n");
    return 2;
  }

  JavaVMInitArgs init{};
  init.version = JNI_VERSION_10;
  init.nOptions = static_cast<jint>(options.size());
  init.options = options.data();
  init.ignoreUnrecognized = JNI_FALSE;
  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &init) != JNI_OK) {
    std::fprintf(stderr, "jvm_driver: the JVM did not start\n");
    return 1;
  }

  // JUnitCore.runMain prints the run like JUnit's own main, but returns: the
  // process then ends here, after the JVM, on the thread that made the last
  // calls into the library, rather than on a thread of the JVM.
  jclass core = env->FindClass("org/junit/runner/JUnitCore");
  if (reportException(env, "no JUnit on the class path")) return 1;
  jclass systemClass = env->FindClass("org/junit/internal/RealSystem");
  if (reportException(env, "no JUnit system class")) return 1;
  jmethodID newCore = env->GetMethodID(core, "<init>", "()V");
  jmethodID newSystem = env->GetMethodID(systemClass, "<init>", "()V");
  jmethodID runMain = env->GetMethodID(
      core, "runMain",
      "(Lorg/junit/internal/JUnitSystem;[Ljava/lang/String;)Lorg/junit/runner/Result;");
  jclass resultClass = env->FindClass("org/junit/runner/Result");
  jmethodID wasSuccessful =
      resultClass != nullptr ? env->GetMethodID(resultClass, "wasSuccessful", "()Z") : nullptr;
  if (reportException(env, "JUnit lacks the methods this driver calls")) return 1;

  jclass stringClass = env->FindClass("java/lang/String");
  jobjectArray names = env->NewObjectArray(argc - firstClass, stringClass, nullptr);
  for (int c = firstClass; c < argc; ++c) {
    env->SetObjectArrayElement(names, c - firstClass, env->NewStringUTF(argv[c]));
  }
  if (reportException(env, "cannot pass the class names")) return 1;
  jobject runner = env->NewObject(core, newCore);
  jobject system = env->NewObject(systemClass, newSystem);
  jobject result = env->CallObjectMethod(runner, runMain, system, names);
  bool passed = false;
  if (!reportException(env, "the test run threw") && result != nullptr) {
    passed = env->CallBooleanMethod(result, wasSuccessful) == JNI_TRUE;
    reportException(env, "the result cannot be read");
  }
  vm->DestroyJavaVM();
  return passed ? 0 : 1;
}
