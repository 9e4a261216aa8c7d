// The field IDs of the Java result class, looked up once per class.
#pragma once

#include <jni.h>

namespace BrevantUtilsV2 {

// The result object's 26 fields, by the names and signatures the result class
// declares (com/zorvik/nativelib/BrevantV2$BrevantResult).
struct ResultFieldIds {
  jfieldID tagIDs, needVLM, tagID, tagScore, copyID, copyScore, hasTable, hasHandwritten,
      hasFormula, isChinese, isEnglish, timeCost, imgHeight, imgWidth, direction, handwrittenArea,
      title, label, labelL1, labelL2, labelL3, numHandwritten, langScore, titlePosition, top3Ids,
      top3Scores;
};

// The field IDs for the class of result; false when that class lacks one of
// the fields (no exception is left pending). The IDs of a class are looked up
// once and kept with a global reference to it, so every later object of that
// class (of a subclass, of a class from another loader) is served from the
// cache; safe to call from any number of threads at once.
bool resultFieldIds(JNIEnv* env, jobject result, ResultFieldIds& ids);

}  // namespace BrevantUtilsV2
