/*
 * Copies a result record into a Java result object and back, through field IDs that resultFieldIds
 * looks up for that object. Outgoing, makeValues first creates the new strings and arrays inside a
 * local reference frame, and transferToJNI then stores them with the plain fields, so a failed
 * creation leaves the Java object unchanged. Incoming, transferFromJNI fills the record field by
 * field, but reads back neither the tags, the labels nor the title box.
 */
#include "jni/marshalling.h"

#include <cstddef>
#include <string>
#include <utility>

#include "jni/java_strings.h"
#include "jni/result_fields.h"

namespace BrevantUtilsV2 {
namespace {

// Local references a transfer holds at once: five strings and four arrays.
constexpr jint kTransferLocalRefs = 16;

// A new Java array holding values in order, or null (no exception left
// pending) when the heap cannot hold it.
jintArray newIntArray(JNIEnv* env, const std::vector<jint>& values) {
  const auto n = static_cast<jsize>(values.size());
  jintArray arr = env->NewIntArray(n);
  if (arr == nullptr) {
    // A failed NewIntArray leaves an OutOfMemoryError pending, and most JNI calls are not allowed
    // while one is; clearing it lets the caller go on and clean up.
    env->ExceptionClear();
    return nullptr;
  }
  env->SetIntArrayRegion(arr, 0, n, values.data());
  return arr;
}

// Follows newIntArray's contract: null means failure, with the exception already cleared.
jfloatArray newFloatArray(JNIEnv* env, const std::vector<jfloat>& values) {
  const auto n = static_cast<jsize>(values.size());
  jfloatArray arr = env->NewFloatArray(n);
  if (arr == nullptr) {
    env->ExceptionClear();
    return nullptr;
  }
  env->SetFloatArrayRegion(arr, 0, n, values.data());
  return arr;
}

jstring newString(JNIEnv* env, const std::string& text) {
  jstring s = newJavaString(env, text);
  // The null alone reports the failure to makeValues, so the exception is dropped.
  if (s == nullptr) env->ExceptionClear();
  return s;
}

// Every new Java value that transferToJNI stores, made before any is stored.
struct OutgoingValues {
  jintArray tagIDs = nullptr;
  jstring title = nullptr, label = nullptr, labelL1 = nullptr, labelL2 = nullptr, labelL3 = nullptr;
  jintArray titlePosition = nullptr;  // stays null for an empty title box
  jintArray top3Ids = nullptr;
  jfloatArray top3Scores = nullptr;
};

// False as soon as one value cannot be made.
bool makeValues(JNIEnv* env, const ClassifierEngineV2::ClassifierOutput& record,
                const std::vector<int>& tags, OutgoingValues& v) {
  // Java gets {-1} rather than an empty array when there are no tags.
  v.tagIDs = newIntArray(
      env, tags.empty() ? std::vector<jint>{-1} : std::vector<jint>(tags.begin(), tags.end()));
  if (v.tagIDs == nullptr) return false;
  for (auto [field, text] :
       {std::pair{&v.title, &record.title}, std::pair{&v.label, &record.label},
        std::pair{&v.labelL1, &record.labelL1}, std::pair{&v.labelL2, &record.labelL2},
        std::pair{&v.labelL3, &record.labelL3}}) {
    *field = newString(env, *text);
    // Values made so far are left to transferToJNI, which drops them by popping its local frame.
    if (*field == nullptr) return false;
  }
  if (!record.titlePosition.empty()) {
    // Java gets eight numbers whatever the record's length: four values are followed by four
    // zeros, and values past the eighth are dropped.
    std::vector<jint> corners(8, 0);
    for (std::size_t i = 0; i < corners.size() && i < record.titlePosition.size(); ++i) {
      corners[i] = record.titlePosition[i];
    }
    v.titlePosition = newIntArray(env, corners);
    if (v.titlePosition == nullptr) return false;
  }
  // Slots past the end of a short ranking hold class -1 with score 0.
  std::vector<jint> ids(3, -1);
  // A ranking with the single entry (5, 0.9) becomes ids {5, -1, -1} and scores {0.9, 0, 0}.
  std::vector<jfloat> scores(3, 0.0f);
  for (std::size_t i = 0; i < 3 && i < record.mainRanking.size(); ++i) {
    ids[i] = record.mainRanking[i].first;
    scores[i] = record.mainRanking[i].second;
  }
  v.top3Ids = newIntArray(env, ids);
  if (v.top3Ids == nullptr) return false;
  v.top3Scores = newFloatArray(env, scores);
  return v.top3Scores != nullptr;
}

// The -1 for null lets one length comparison reject both a missing array and one of the wrong
// size.
jsize arrayLength(JNIEnv* env, jarray arr) {
  return arr == nullptr ? -1 : env->GetArrayLength(arr);
}

}  // namespace

bool transferToJNI(JNIEnv* env, jobject result, const ClassifierEngineV2::ClassifierOutput& record,
                   const std::vector<int>& tags) {
  ResultFieldIds f;
  if (!resultFieldIds(env, result, f)) return false;
  // The frame collects the references made below, so one pop releases them on success and on
  // failure. If it cannot be pushed there is nothing to pop, only the exception to clear.
  if (env->PushLocalFrame(kTransferLocalRefs) != 0) {
    env->ExceptionClear();
    return false;
  }
  OutgoingValues v;
  if (!makeValues(env, record, tags, v)) {
    env->PopLocalFrame(nullptr);
    return false;
  }
  // All new Java values exist by now. Creating another one between the stores below would bring
  // back the risk of a half-written result object.
  env->SetObjectField(result, f.tagIDs, v.tagIDs);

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

  env->SetObjectField(result, f.title, v.title);
  env->SetObjectField(result, f.label, v.label);
  env->SetObjectField(result, f.labelL1, v.labelL1);
  env->SetObjectField(result, f.labelL2, v.labelL2);
  env->SetObjectField(result, f.labelL3, v.labelL3);

  env->SetIntField(result, f.numHandwritten, record.numHandwritten);
  env->SetFloatField(result, f.langScore, record.langScore);

  // An empty title box leaves the Java field as it was.
  if (v.titlePosition != nullptr) env->SetObjectField(result, f.titlePosition, v.titlePosition);
  env->SetObjectField(result, f.top3Ids, v.top3Ids);
  env->SetObjectField(result, f.top3Scores, v.top3Scores);
  // Only the local references go; the objects stay alive through the fields that now hold them.
  env->PopLocalFrame(nullptr);
  return true;
}

void transferFromJNI(JNIEnv* env, ClassifierEngineV2::ClassifierOutput& record, jobject result) {
  ResultFieldIds f;
  if (!resultFieldIds(env, result, f)) return;
  auto ids = static_cast<jintArray>(env->GetObjectField(result, f.top3Ids));
  auto scores = static_cast<jfloatArray>(env->GetObjectField(result, f.top3Scores));
  // Exactly three elements are required in both arrays, which matches the stack buffers and keeps
  // the region reads within bounds; otherwise the record's ranking is left alone.
  if (arrayLength(env, ids) == 3 && arrayLength(env, scores) == 3) {
    jint idValues[3];
    jfloat scoreValues[3];
    env->GetIntArrayRegion(ids, 0, 3, idValues);
    env->GetFloatArrayRegion(scores, 0, 3, scoreValues);
    // Entries are appended, so those already in the record stay in front. Padding slots of -1 with
    // score 0 come back as ordinary entries.
    for (int i = 0; i < 3; ++i) record.mainRanking.emplace_back(idValues[i], scoreValues[i]);
  }
  // No local frame is pushed in this direction, so these references are released by hand.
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
  // The record's present title is the fallback, so a null Java title leaves it unchanged.
  record.title = readJavaString(env, title, record.title);
  if (title != nullptr) env->DeleteLocalRef(title);
  record.numHandwritten = env->GetIntField(result, f.numHandwritten);
  record.langScore = env->GetFloatField(result, f.langScore);
}

}  // namespace BrevantUtilsV2
