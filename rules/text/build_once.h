// A value that the rules build on first use, such as a compiled table of
// their keyword lists, and then only read.
#pragma once

#include <mutex>

namespace ClassifierEngineV2 {

// Holds one value of T, built by the first call of get() under the standard
// one-time guard (concurrent first callers wait for it) and handed out
// read-only from then on. Meant as a function-local static. The value is
// never destroyed, so that no thread still reading it meets a destroyed one
// at process exit.
template <typename T>
class BuiltOnce {
 public:
  // build() returns the value, or what T is constructed from; it runs once,
  // and later calls return the same value without calling theirs.
  template <typename BuildFn>
  const T& get(BuildFn&& build) {
    std::call_once(once_, [&] { value_ = new T(build()); });
    return *value_;
  }

 private:
  std::once_flag once_;
  const T* value_ = nullptr;
};

}  // namespace ClassifierEngineV2
