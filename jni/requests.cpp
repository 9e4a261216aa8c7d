#include "jni/requests.h"

#include <mutex>
#include <string>
#include <vector>

#include "engine/engine_status.h"
#include "engine/record/classifier_output.h"
#include "engine/tag_mapping.h"
#include "jni/engine_slot.h"
#include "jni/java_strings.h"
#include "jni/marshalling.h"

namespace BrevantUtilsV2 {

using ClassifierEngineV2::ClassifierOutput;
using ClassifierEngineV2::OCRLine;

namespace {

constexpr const char* kOcrLineClass = "com/zorvik/nativelib/BrevantV2$OCRLine";

// 0, or kInternalError when the Java object could not be written.
int writeBack(JNIEnv* env, jobject result, ClassifierOutput& record) {
  std::vector<int> tags;
  ClassifierEngineV2::ParseDXTags(record, tags);
  return transferToJNI(env, result, record, tags) ? 0 : ClassifierEngineV2::kInternalError;
}

// The lines' texts in array order; a null element or text is an empty line.
// Each element's references are dropped at once, so any length fits in the
// local reference table.
std::vector<OCRLine> readLines(JNIEnv* env, jobjectArray lines) {
  std::vector<OCRLine> out;
  const jsize n = lines == nullptr ? 0 : env->GetArrayLength(lines);
  if (n <= 0) return out;
  jclass cls = env->FindClass(kOcrLineClass);
  jfieldID textField =
      cls != nullptr ? env->GetFieldID(cls, "text", "Ljava/lang/String;") : nullptr;
  if (textField == nullptr) env->ExceptionClear();
  out.reserve(static_cast<std::size_t>(n));
  for (jsize i = 0; i < n; ++i) {
    OCRLine line;
    jobject element = env->GetObjectArrayElement(lines, i);
    if (element != nullptr && textField != nullptr) {
      auto text = static_cast<jstring>(env->GetObjectField(element, textField));
      line.text = readJavaString(env, text, std::string());
      if (text != nullptr) env->DeleteLocalRef(text);
    }
    if (element != nullptr) env->DeleteLocalRef(element);
    out.push_back(std::move(line));
  }
  if (cls != nullptr) env->DeleteLocalRef(cls);
  return out;
}

}  // namespace

int classifyPage(JNIEnv* env, const cv::Mat& image, jobject result) {
  ClassifierOutput record;
  std::lock_guard<TicketMutex> lock(mtx_);
  if (!engine_) return ClassifierEngineV2::kNoEngine;
  const int code = engine_->Classify(image, record);
  return code == 0 ? writeBack(env, result, record) : code;
}

int classifyTitle(JNIEnv* env, jobject result, jstring title, jfloat pageArea) {
  ClassifierOutput record;
  transferFromJNI(env, record, result);
  const std::string text = readJavaString(env, title, "unknown");
  // The title entry reads no engine state: no engine and no lock are needed.
  const int code = ClassifierEngineV2::Engine::Classify(record, text, pageArea);
  return code == 0 ? writeBack(env, result, record) : code;
}

int classifyWithOCR(JNIEnv* env, jobjectArray lines, jobject result) {
  const std::vector<OCRLine> ocrLines = readLines(env, lines);
  ClassifierOutput record;
  transferFromJNI(env, record, result);
  int code = 0;
  if (!ocrLines.empty()) {
    std::lock_guard<TicketMutex> lock(mtx_);
    if (!engine_) return ClassifierEngineV2::kNoEngine;
    code = engine_->Classify(record, ocrLines);
  }
  return code == 0 ? writeBack(env, result, record) : code;
}

}  // namespace BrevantUtilsV2
