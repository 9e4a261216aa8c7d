#include "rules/text/build_once.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace ClassifierEngineV2 {
namespace {

// The holders are function-local statics, as in the rules: the value is never
// freed.

// Threads that ask at the same time on first use get one value, built once;
// a later caller's build is never run.
TEST(BuiltOnce, ConcurrentFirstCallersShareOneBuild) {
  constexpr int kThreads = 8;
  static BuiltOnce<std::vector<std::string>> holder;
  std::atomic<int> builds{0};
  std::atomic<bool> go{false};
  std::vector<const std::vector<std::string>*> seen(kThreads, nullptr);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      while (!go.load()) std::this_thread::yield();
      seen[static_cast<std::size_t>(i)] = &holder.get([&] {
        ++builds;
        return std::vector<std::string>{"a", "b"};
      });
    });
  }
  go = true;
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(builds.load(), 1);
  for (const auto* v : seen) EXPECT_EQ(v, seen[0]);
  EXPECT_EQ(*seen[0], (std::vector<std::string>{"a", "b"}));
  const auto& later = holder.get([&] {
    ++builds;
    return std::vector<std::string>{};
  });
  EXPECT_EQ(&later, seen[0]);
  EXPECT_EQ(builds.load(), 1);
}

// The value may be built from what build() returns, as a matcher is built
// from its lists.
TEST(BuiltOnce, ConstructsTheValueFromWhatBuildReturns) {
  static BuiltOnce<std::string> holder;
  EXPECT_EQ(holder.get([] { return "from a literal"; }), "from a literal");
}

}  // namespace
}  // namespace ClassifierEngineV2
