// The JNI methods of com.zorvik.nativelib.BrevantV2. No C++ exception may
// leave a method: an unexpected failure becomes kInternalError (or a null
// string) and leaves the Java object as it was.
#include <jni.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/engine_status.h"
#include "engine/version.h"
#include "jni/engine_slot.h"
#include "jni/file_utils.h"
#include "jni/image_file.h"
#include "jni/image_input.h"
#include "jni/java_strings.h"
#include "jni/requests.h"

using namespace BrevantUtilsV2;
using ClassifierEngineV2::kBadFrame;
using ClassifierEngineV2::kBadImageRecord;
using ClassifierEngineV2::kInternalError;
using ClassifierEngineV2::kNoImage;
using ClassifierEngineV2::kNullPath;
using ClassifierEngineV2::kNullResult;

namespace {

// Runs body and hands back its code; anything thrown becomes kInternalError. Unwinding runs first,
// so a lock_guard inside body gives up the engine lock before the code reaches Java. A pending
// Java exception is not a C++ exception: it passes through here untouched, and body has to clear
// it itself.
template <typename F>
jint guarded(F&& body) {
  try {
    return body();
  } catch (...) {
    return kInternalError;
  }
}

// The same barrier for methods that answer with a string: a throw gives Java null, since there is
// no code to return.
template <typename F>
jstring guardedString(F&& body) {
  try {
    return body();
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

extern "C" {

JNIEXPORT jstring JNICALL Java_com_zorvik_nativelib_BrevantV2_GetVersion(JNIEnv* env, jclass) {
  return guardedString([&] { return newJavaString(env, ClassifierEngineV2::GetVersion()); });
}

// The path is converted before the lock is taken, but the whole load runs under it, so page
// requests arriving meanwhile wait until InitModels returns.
JNIEXPORT jint JNICALL Java_com_zorvik_nativelib_BrevantV2_LoadModel(JNIEnv* env, jclass,
                                                                     jstring path) {
  if (path == nullptr) return kNullPath;
  return guarded([&] {
    const std::string p = readJavaString(env, path, std::string());
    std::lock_guard<TicketMutex> lock(mtx_);
    // The old engine is destroyed before the new one is built, so the two never occupy memory
    // together. If construction throws, the slot stays empty and page requests answer kNoEngine.
    engine_.reset();
    engine_ = std::make_unique<ClassifierEngineV2::Engine>();
    // The new engine stays in the slot whatever code comes back.
    return engine_->InitModels(p);
  });
}

// Waits for a request that is using the engine, then empties the slot. Later page requests get
// kNoEngine until the next load, while title requests go on working because they never look at the
// slot.
JNIEXPORT void JNICALL Java_com_zorvik_nativelib_BrevantV2_ReleaseModel(JNIEnv*, jclass) {
  try {
    std::lock_guard<TicketMutex> lock(mtx_);
    engine_.reset();
  } catch (...) {
    // A lock that cannot be taken leaves the slot as it is.
  }
}

// Reading and decoding happen before classifyPage takes the engine lock, so a slow file does not
// hold up other requests. It also means that an undecodable file is reported ahead of a missing
// engine.
JNIEXPORT jint JNICALL Java_com_zorvik_nativelib_BrevantV2_ClassifyPageFile(JNIEnv* env, jclass,
                                                                            jstring path,
                                                                            jobject result) {
  if (path == nullptr) return kNullPath;
  if (result == nullptr) return kNullResult;
  return guarded([&] {
    cv::Mat image;
    const int code = decodeImageFile(readJavaString(env, path, std::string()), image);
    if (code != 0) return code;
    return classifyPage(env, image, result);
  });
}

JNIEXPORT jint JNICALL Java_com_zorvik_nativelib_BrevantV2_ClassifyPagePtr(JNIEnv* env, jclass,
                                                                           jlong image,
                                                                           jobject result) {
  if (result == nullptr) return kNullResult;
  // On a 32-bit target the address is the low half of the argument.
  const auto address = static_cast<uintptr_t>(image);
  if (address == 0) return kBadImageRecord;
  const auto& record = *reinterpret_cast<const _MsImage*>(address);
  // The format comes first because checkImageRecord does not judge it: an unsupported format gives
  // kNoImage, bad sides, stride or data pointer give kBadImageRecord.
  if (msImageBytesPerPixel(record.format) == 0) return kNoImage;
  if (checkImageRecord(record) != 0) return kBadImageRecord;
  return guarded([&] {
    cv::Mat mat;
    // For format 0 mat only refers to the caller's pixels, so they must stay valid and unchanged
    // until this method returns. The cast keeps every return of the lambda at the same deduced
    // type.
    if (msimage2mat(record, mat) != 0) return static_cast<int>(kNoImage);
    return classifyPage(env, mat, result);
  });
}

// NV21 carries one and a half bytes per pixel: a 640 x 480 frame needs 307200 luma and 153600
// chroma bytes, and an array shorter than 460800 gives kBadFrame.
JNIEXPORT jint JNICALL Java_com_zorvik_nativelib_BrevantV2_ClassifyPageYUV(JNIEnv* env, jclass,
                                                                           jbyteArray nv21,
                                                                           jint width, jint height,
                                                                           jobject result) {
  if (result == nullptr) return kNullResult;
  if (nv21 == nullptr) return kBadFrame;
  return guarded([&] {
    const jsize length = env->GetArrayLength(nv21);
    jbyte* bytes = env->GetByteArrayElements(nv21, nullptr);
    if (bytes == nullptr) {
      // A failed call leaves an OutOfMemoryError pending; it is cleared so that Java receives the
      // code instead of an exception.
      env->ExceptionClear();
      return static_cast<int>(kInternalError);
    }
    cv::Mat image;
    int code = 0;
    // Caught here and not left to guarded, because a throw going straight out would skip the
    // release of the array elements below.
    try {
      code = nv21ToBgr(reinterpret_cast<const unsigned char*>(bytes),
                       static_cast<std::size_t>(length), width, height, image);
    } catch (...) {
      code = kInternalError;
    }
    // The converted image has its own pixels, so the array can go back before the classification,
    // and on failure too.
    env->ReleaseByteArrayElements(nv21, bytes, 0);
    if (code != 0) return code;
    return classifyPage(env, image, result);
  });
}

// The result object is input as well as output: its fields fill the record that the title is
// classified with. A null title counts as "unknown".
JNIEXPORT jint JNICALL Java_com_zorvik_nativelib_BrevantV2_ClassifyTitle(JNIEnv* env, jclass,
                                                                         jobject result,
                                                                         jstring title,
                                                                         jfloat pageArea) {
  if (result == nullptr) return kNullResult;
  return guarded([&] { return classifyTitle(env, result, title, pageArea); });
}

JNIEXPORT jint JNICALL Java_com_zorvik_nativelib_BrevantV2_ClassifyWithOCR(JNIEnv* env, jclass,
                                                                           jobject result,
                                                                           jobjectArray lines) {
  if (result == nullptr) return kNullResult;
  // Null or empty lines skip the engine and its lock; the tags are still worked out again from the
  // object's fields and written back.
  return guarded([&] { return classifyWithOCR(env, lines, result); });
}

// Answers 0 for a regular file that opens, and kNullPath both for a null path and for a file that
// does not.
JNIEXPORT jint JNICALL Java_com_zorvik_nativelib_BrevantV2_CheckFile(JNIEnv* env, jclass,
                                                                     jstring path) {
  if (path == nullptr) return kNullPath;
  return guarded(
      [&] { return canOpenForReading(readJavaString(env, path, std::string())) ? 0 : kNullPath; });
}

JNIEXPORT jstring JNICALL Java_com_zorvik_nativelib_BrevantV2_GetVLMTitle(JNIEnv* env, jclass,
                                                                          jstring path) {
  return guardedString([&] {
    std::string answer = "unknown";
    if (path != nullptr) {
      std::string line;
      // An empty file or an empty first line counts as read and gives an empty string, not
      // "unknown". Only the "\n" is cut: "Report\r\n" gives "Report" with the "\r" still at its
      // end.
      if (readFirstLine(readJavaString(env, path, std::string()), line)) answer = std::move(line);
    }
    jstring s = newJavaString(env, answer);
    if (s == nullptr) {
      // A line too long for the Java heap: answer as for an unreadable file
      // rather than hand the caller an OutOfMemoryError.
      env->ExceptionClear();
      s = newJavaString(env, "unknown");
      // If even the short text does not fit, the caller gets null with no exception pending.
      if (s == nullptr) env->ExceptionClear();
    }
    return s;
  });
}

JNIEXPORT void JNICALL Java_com_zorvik_nativelib_BrevantV2_SaveResults(
    JNIEnv* env, jclass, jintArray tags, jboolean useOcr, jboolean useVlm, jint id, jfloat time,
    jstring title, jstring labelL1, jstring labelL2, jstring labelL3) {
  try {
    std::vector<int> tagList;
    // A null array is treated as an empty list, which leaves the first line of the file blank;
    // tags 3 and 7 make it "3,7,".
    if (tags != nullptr) {
      const jsize n = env->GetArrayLength(tags);
      tagList.resize(static_cast<std::size_t>(n));
      if (n > 0) env->GetIntArrayRegion(tags, 0, n, tagList.data());
    }
    const std::string text = formatResults(
        tagList, useOcr != 0, useVlm != 0, time, readJavaString(env, title, "unknown"),
        readJavaString(env, labelL1, "unknown"), readJavaString(env, labelL2, "unknown"),
        readJavaString(env, labelL3, "unknown"));
    // An id of 12 goes to 12.txt and replaces an earlier file of that name. The folder is not
    // created here: if it does not exist, nothing is written.
    writeTextFile(resultsFilePath(id), text);
  } catch (...) {
    // Nothing is reported, as for a file that cannot be opened.
  }
}

}  // extern "C"
