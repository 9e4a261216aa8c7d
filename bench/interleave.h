// Side-by-side timing in one run: the contenders take turns inside every
// benchmark iteration, each timed by the steady clock, so that a shared and
// noisy machine slows them alike. The counters give each one's mean time in
// microseconds and its ratio to the last one (the reference).
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

namespace bench {

using Contender = std::pair<std::string, std::function<void()>>;

inline void Interleave(benchmark::State& state, const std::vector<Contender>& contenders) {
  std::vector<double> seconds(contenders.size(), 0.0);
  // One untimed round warms every side's buffers.
  for (const Contender& c : contenders) c.second();
  size_t rounds = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < contenders.size(); ++i) {
      // Alternate which side goes first.
      const size_t k = (rounds % 2 == 0) ? i : contenders.size() - 1 - i;
      const auto start = std::chrono::steady_clock::now();
      contenders[k].second();
      seconds[k] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    ++rounds;
  }
  if (rounds == 0) return;
  const double reference = seconds.back();
  for (size_t i = 0; i < contenders.size(); ++i) {
    state.counters[contenders[i].first + "_us"] = 1e6 * seconds[i] / static_cast<double>(rounds);
    if (i + 1 < contenders.size() && reference > 0.0) {
      state.counters[contenders[i].first + "_ratio"] = seconds[i] / reference;
    }
  }
}

}  // namespace bench
