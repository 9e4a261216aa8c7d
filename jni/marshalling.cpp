#include "jni/marshalling.h"

#include <cstddef>

#include "jni/java_strings.h"

namespace BrevantUtilsV2 {
namespace {

constexpr const char* kResultClass = "com/zorvik/nativelib/BrevantV2$BrevantResult";

// The result class and its field IDs, looked up by name on every transfer.
struct ResultFields {
  jclass cls = nullptr;
  jfieldID tagIDs, needVLM, tagID, tagScore, copyID, copyScore, hasTable, hasHandwritten,
      hasFormula, isChinese, isEnglish, timeCost, imgHeight, imgWidth, direction, handwrittenArea,
      title, label, labelL1, labelL2, labelL3, numHandwritten, langScore, titlePosition, top3Ids,
      top3Scores;
  bool ok = false;

  explicit ResultFields(JNIEnv* env) {
    cls = env->FindClass(kResultClass);
    if (cls == nullptr) {
      env->ExceptionClear();
      return;
    }
    bool all = true;
    auto id = [&](const char* name, const char* sig) {
      jfieldID f = env->GetFieldID(cls, name, sig);
      if (f == nullptr) {
        // Clear at once: no JNI call may follow with the error pending.
        env->ExceptionClear();
        all = false;
      }
      return f;
    };
    constexpr const char* kString = "Ljava/lang/String;";
    tagIDs = id("tagIDs", "[I");
    needVLM = id("needVLM", "Z");
    tagID = id("tagID", "I");
    tagScore = id("tagScore", "F");
    copyID = id("copyID", "I");
    copyScore = id("copyScore", "F");
    hasTable = id("hasTable", "Z");
    hasHandwritten = id("hasHandwritten", "Z");
    hasFormula = id("hasFormula", "Z");
    isChinese = id("isChinese", "Z");
    isEnglish = id("isEnglish", "Z");
    timeCost = id("timeCost", "F");
    imgHeight = id("imgHeight", "I");
    imgWidth = id("imgWidth", "I");
    direction = id("direction", "I");
    handwrittenArea = id("handwrittenArea", "F");
    title = id("title", kString);
    label = id("label", kString);
    labelL1 = id("labelL1", kString);
    labelL2 = id("labelL2", kString);
    labelL3 = id("labelL3", kString);
    numHandwritten = id("numHandwritten", "I");
    langScore = id("langScore", "F");
    titlePosition = id("titlePosition", "[I");
    top3Ids = id("top3Ids", "[I");
    top3Scores = id("top3Scores", "[F");
    // A class that does not match is left alone rather than written blindly.
    ok = all;
  }
};

// Per element type: how a new Java array is made, and how its element buffer
// is taken and given back.
template <typename T>
struct JavaArrayOps;
template <>
struct JavaArrayOps<jint> {
  using Array = jintArray;
  static Array make(JNIEnv* env, jsize n) { return env->NewIntArray(n); }
  static jint* get(JNIEnv* env, Array a) { return env->GetIntArrayElements(a, nullptr); }
  static void release(JNIEnv* env, Array a, jint* e) { env->ReleaseIntArrayElements(a, e, 0); }
};
template <>
struct JavaArrayOps<jfloat> {
  using Array = jfloatArray;
  static Array make(JNIEnv* env, jsize n) { return env->NewFloatArray(n); }
  static jfloat* get(JNIEnv* env, Array a) { return env->GetFloatArrayElements(a, nullptr); }
  static void release(JNIEnv* env, Array a, jfloat* e) { env->ReleaseFloatArrayElements(a, e, 0); }
};

// Stores a new array holding values (in order) into field; the element buffer
// is filled, the array stored, then the buffer released with mode 0.
template <typename T>
void storeArray(JNIEnv* env, jobject obj, jfieldID field, const std::vector<T>& values) {
  using Ops = JavaArrayOps<T>;
  typename Ops::Array arr = Ops::make(env, static_cast<jsize>(values.size()));
  if (arr == nullptr) {
    env->ExceptionClear();
    return;
  }
  T* elems = Ops::get(env, arr);
  if (elems == nullptr) {
    env->ExceptionClear();
    env->DeleteLocalRef(arr);
    return;
  }
  for (std::size_t i = 0; i < values.size(); ++i) elems[i] = values[i];
  env->SetObjectField(obj, field, arr);
  Ops::release(env, arr, elems);
  env->DeleteLocalRef(arr);
}

void storeString(JNIEnv* env, jobject obj, jfieldID field, const std::string& text) {
  jstring s = newJavaString(env, text);
  if (s == nullptr) {
    env->ExceptionClear();
    return;
  }
  env->SetObjectField(obj, field, s);
  env->DeleteLocalRef(s);
}

jsize arrayLength(JNIEnv* env, jarray arr) {
  return arr == nullptr ? -1 : env->GetArrayLength(arr);
}

}  // namespace

void transferToJNI(JNIEnv* env, jobject result, const ClassifierEngineV2::ClassifierOutput& record,
                   const std::vector<int>& tags) {
  ResultFields f(env);
  if (!f.ok) {
    if (f.cls != nullptr) env->DeleteLocalRef(f.cls);
    return;
  }
  storeArray(env, result, f.tagIDs,
             tags.empty() ? std::vector<jint>{-1} : std::vector<jint>(tags.begin(), tags.end()));

  env->SetBooleanField(result, f.needVLM, record.needVLM ? JNI_TRUE : JNI_FALSE);
  env->SetIntField(result, f.tagID, record.tagID);
  env->SetFloatField(result, f.tagScore, record.tagScore);
  env->SetIntField(result, f.copyID, record.copyID);
  env->SetFloatField(result, f.copyScore, record.copyScore);
  env->SetBooleanField(result, f.hasTable, record.hasTable ? JNI_TRUE : JNI_FALSE);
  env->SetBooleanField(result, f.hasHandwritten, record.hasHandwritten ? JNI_TRUE : JNI_FALSE);
  env->SetBooleanField(result, f.hasFormula, record.hasFormula ? JNI_TRUE : JNI_FALSE);
  env->SetBooleanField(result, f.isChinese, record.isChinese ? JNI_TRUE : JNI_FALSE);
  env->SetBooleanField(result, f.isEnglish, record.isEnglish ? JNI_TRUE : JNI_FALSE);
  env->SetFloatField(result, f.timeCost, record.timeCost);
  env->SetIntField(result, f.imgHeight, record.imgHeight);
  env->SetIntField(result, f.imgWidth, record.imgWidth);
  env->SetIntField(result, f.direction, record.direction);
  env->SetFloatField(result, f.handwrittenArea, record.handwrittenArea);

  storeString(env, result, f.title, record.title);
  storeString(env, result, f.label, record.label);
  storeString(env, result, f.labelL1, record.labelL1);
  storeString(env, result, f.labelL2, record.labelL2);
  storeString(env, result, f.labelL3, record.labelL3);

  env->SetIntField(result, f.numHandwritten, record.numHandwritten);
  env->SetFloatField(result, f.langScore, record.langScore);

  // An empty title box leaves the Java field as it was.
  if (!record.titlePosition.empty()) {
    std::vector<jint> corners(8, 0);
    for (std::size_t i = 0; i < corners.size() && i < record.titlePosition.size(); ++i) {
      corners[i] = record.titlePosition[i];
    }
    storeArray(env, result, f.titlePosition, corners);
  }

  // Slots past the end of a short ranking hold class -1 with score 0.
  std::vector<jint> ids(3, -1);
  std::vector<jfloat> scores(3, 0.0f);
  for (std::size_t i = 0; i < 3 && i < record.mainRanking.size(); ++i) {
    ids[i] = record.mainRanking[i].first;
    scores[i] = record.mainRanking[i].second;
  }
  storeArray(env, result, f.top3Ids, ids);
  storeArray(env, result, f.top3Scores, scores);
  env->DeleteLocalRef(f.cls);
}

void transferFromJNI(JNIEnv* env, ClassifierEngineV2::ClassifierOutput& record, jobject result) {
  ResultFields f(env);
  if (!f.ok) {
    if (f.cls != nullptr) env->DeleteLocalRef(f.cls);
    return;
  }
  auto ids = static_cast<jintArray>(env->GetObjectField(result, f.top3Ids));
  auto scores = static_cast<jfloatArray>(env->GetObjectField(result, f.top3Scores));
  if (arrayLength(env, ids) == 3 && arrayLength(env, scores) == 3) {
    jint* idElems = env->GetIntArrayElements(ids, nullptr);
    jfloat* scoreElems = idElems != nullptr ? env->GetFloatArrayElements(scores, nullptr) : nullptr;
    if (idElems != nullptr && scoreElems != nullptr) {
      for (int i = 0; i < 3; ++i) record.mainRanking.emplace_back(idElems[i], scoreElems[i]);
    } else {
      env->ExceptionClear();
    }
    if (scoreElems != nullptr) env->ReleaseFloatArrayElements(scores, scoreElems, 0);
    if (idElems != nullptr) env->ReleaseIntArrayElements(ids, idElems, 0);
  }
  if (ids != nullptr) env->DeleteLocalRef(ids);
  if (scores != nullptr) env->DeleteLocalRef(scores);

  record.tagID = env->GetIntField(result, f.tagID);
  record.tagScore = env->GetFloatField(result, f.tagScore);
  record.copyID = env->GetIntField(result, f.copyID);
  record.copyScore = env->GetFloatField(result, f.copyScore);
  record.hasTable = env->GetBooleanField(result, f.hasTable) != 0;
  record.hasHandwritten = env->GetBooleanField(result, f.hasHandwritten) != 0;
  record.hasFormula = env->GetBooleanField(result, f.hasFormula) != 0;
  record.isChinese = env->GetBooleanField(result, f.isChinese) != 0;
  record.isEnglish = env->GetBooleanField(result, f.isEnglish) != 0;
  record.timeCost = env->GetFloatField(result, f.timeCost);
  record.imgHeight = env->GetIntField(result, f.imgHeight);
  record.imgWidth = env->GetIntField(result, f.imgWidth);
  record.direction = env->GetIntField(result, f.direction);
  record.needVLM = env->GetBooleanField(result, f.needVLM) != 0;
  record.handwrittenArea = env->GetFloatField(result, f.handwrittenArea);
  auto title = static_cast<jstring>(env->GetObjectField(result, f.title));
  record.title = readJavaString(env, title, record.title);
  if (title != nullptr) env->DeleteLocalRef(title);
  record.numHandwritten = env->GetIntField(result, f.numHandwritten);
  record.langScore = env->GetFloatField(result, f.langScore);
  env->DeleteLocalRef(f.cls);
}

}  // namespace BrevantUtilsV2
