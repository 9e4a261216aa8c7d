// Conversion between the Java result object and the result record.
#pragma once

#include <jni.h>

#include <vector>

#include "engine/record/classifier_output.h"

namespace BrevantUtilsV2 {

// Writes record and the application's tag list into the Java result object.
// Every new Java string and array is made first and the fields are written
// only when all exist: false, with the object untouched and no exception
// pending, when the heap cannot hold one or the object's class lacks a field.
bool transferToJNI(JNIEnv* env, jobject result, const ClassifierEngineV2::ClassifierOutput& record,
                   const std::vector<int>& tags);

// Fills record from the Java result object (the fields both sides carry, and
// the first three main classes when both top-3 arrays hold three entries).
void transferFromJNI(JNIEnv* env, ClassifierEngineV2::ClassifierOutput& record, jobject result);

}  // namespace BrevantUtilsV2
