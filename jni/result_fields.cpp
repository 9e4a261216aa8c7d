#include "jni/result_fields.h"

#include <array>
#include <cstddef>
#include <mutex>

namespace BrevantUtilsV2 {
namespace {

// Result classes remembered at once; a further class replaces the oldest.
// Applications use one class; more than one shows only in tests.
constexpr std::size_t kCachedClasses = 4;

struct CachedClass {
  jclass cls = nullptr;  // global reference, or null for a free slot
  ResultFieldIds ids{};
};

// The cache of result classes: a few slots behind one mutex. Each slot holds
// one global reference; a replaced slot's reference is deleted.
struct ResultClassCache {
  std::mutex mtx;
  std::array<CachedClass, kCachedClasses> slots;
  std::size_t next = 0;  // slot to fill or replace next
};

ResultClassCache& cache() {
  // Never destroyed: global references outlive no JVM, and the JVM may be
  // gone when the library is unloaded.
  static ResultClassCache* const c = new ResultClassCache();
  return *c;
}

// The fields looked up by name on cls; false when one is missing.
bool lookUp(JNIEnv* env, jclass cls, ResultFieldIds& f) {
  bool all = true;
  auto id = [&](const char* name, const char* sig) {
    jfieldID field = env->GetFieldID(cls, name, sig);
    if (field == nullptr) {
      // Clear at once: no JNI call may follow with the error pending.
      env->ExceptionClear();
      all = false;
    }
    return field;
  };
  constexpr const char* kString = "Ljava/lang/String;";
  f.tagIDs = id("tagIDs", "[I");
  f.needVLM = id("needVLM", "Z");
  f.tagID = id("tagID", "I");
  f.tagScore = id("tagScore", "F");
  f.copyID = id("copyID", "I");
  f.copyScore = id("copyScore", "F");
  f.hasTable = id("hasTable", "Z");
  f.hasHandwritten = id("hasHandwritten", "Z");
  f.hasFormula = id("hasFormula", "Z");
  f.isChinese = id("isChinese", "Z");
  f.isEnglish = id("isEnglish", "Z");
  f.timeCost = id("timeCost", "F");
  f.imgHeight = id("imgHeight", "I");
  f.imgWidth = id("imgWidth", "I");
  f.direction = id("direction", "I");
  f.handwrittenArea = id("handwrittenArea", "F");
  f.title = id("title", kString);
  f.label = id("label", kString);
  f.labelL1 = id("labelL1", kString);
  f.labelL2 = id("labelL2", kString);
  f.labelL3 = id("labelL3", kString);
  f.numHandwritten = id("numHandwritten", "I");
  f.langScore = id("langScore", "F");
  f.titlePosition = id("titlePosition", "[I");
  f.top3Ids = id("top3Ids", "[I");
  f.top3Scores = id("top3Scores", "[F");
  return all;
}

// Under the cache's lock: the slot holding cls, or null.
const CachedClass* find(JNIEnv* env, const ResultClassCache& c, jclass cls) {
  for (const CachedClass& slot : c.slots) {
    if (slot.cls != nullptr && env->IsSameObject(slot.cls, cls)) return &slot;
  }
  return nullptr;
}

bool idsForClass(JNIEnv* env, jclass cls, ResultFieldIds& ids) {
  ResultClassCache& c = cache();
  {
    std::lock_guard<std::mutex> lock(c.mtx);
    if (const CachedClass* hit = find(env, c, cls)) {
      ids = hit->ids;
      return true;
    }
  }
  // Looked up outside the lock; another thread may cache the same class
  // meanwhile, and then its entry stands.
  if (!lookUp(env, cls, ids)) return false;
  auto global = static_cast<jclass>(env->NewGlobalRef(cls));
  if (global == nullptr) {
    // Not cached this time; the IDs serve this call all the same.
    env->ExceptionClear();
    return true;
  }
  std::lock_guard<std::mutex> lock(c.mtx);
  if (find(env, c, cls) != nullptr) {
    env->DeleteGlobalRef(global);
    return true;
  }
  CachedClass& slot = c.slots[c.next];
  c.next = (c.next + 1) % c.slots.size();
  if (slot.cls != nullptr) env->DeleteGlobalRef(slot.cls);
  slot.cls = global;
  slot.ids = ids;
  return true;
}

}  // namespace

bool resultFieldIds(JNIEnv* env, jobject result, ResultFieldIds& ids) {
  jclass cls = env->GetObjectClass(result);
  if (cls == nullptr) {
    env->ExceptionClear();
    return false;
  }
  const bool ok = idsForClass(env, cls, ids);
  env->DeleteLocalRef(cls);
  return ok;
}

}  // namespace BrevantUtilsV2
