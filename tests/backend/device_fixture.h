// Helpers for tests that read device facts from fixture trees under
// tests/fixtures/cpu.
#pragma once

#include <sched.h>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "backend/src/backend/device_files.h"

namespace backend_test {

inline std::string cpu_fixture(const std::string& device) {
  return std::string(BREVANT_FIXTURES_DIR) + "/cpu/" + device;
}

// CPUs the calling thread may run on.
inline std::set<int> thread_cpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  std::set<int> cpus;
  if (sched_getaffinity(0, sizeof(set), &set) != 0) return cpus;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &set)) cpus.insert(cpu);
  }
  return cpus;
}

// The core list of the CPU placement is built once per process, so every
// device tree gets a fresh copy of the test program: `check` runs there with
// the device root set and returns a description of what went wrong ("" when
// all is well). One call per test.
inline void ExpectOnDevice(const std::string& root, const std::function<std::string()>& check) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        backend::set_device_root(root);
        const std::string problems = check();
        std::cerr << problems;
        std::_Exit(problems.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "")
      << "on " << root;
}

}  // namespace backend_test
