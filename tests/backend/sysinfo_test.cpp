#include "backend/src/backend/sysinfo.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "backend/src/backend/cpu_info.h"
#include "backend/src/backend/device_files.h"
#include "tests/backend/device_fixture.h"

namespace {

using backend_test::cpu_fixture;
using backend_test::thread_cpus;

class DeviceFiles : public ::testing::Test {
 protected:
  // Runs even when a failed ASSERT leaves the test body early, so the root of one test does not
  // reach the next.
  void TearDown() override { backend::set_device_root(""); }
};

TEST_F(DeviceFiles, CpuModelValuesComeFromTheImplementerAndPartLines) {
  backend::set_device_root(cpu_fixture("two_plus_six"));
  std::vector<std::string> implementers{"earlier"};
  std::vector<std::string> parts;
  EXPECT_EQ(0, backend::backendGetCPUModel(implementers, parts));
  // One entry that was there before plus one per core of the tree: 1 + 8 = 9.
  ASSERT_EQ(9u, implementers.size());  // appended behind what was there
  EXPECT_EQ("earlier", implementers[0]);
  EXPECT_EQ("0x41", implementers[1]);
  const std::vector<std::string> expected_parts{"0xd05", "0xd05", "0xd05", "0xd05",
                                                "0xd05", "0xd05", "0xd09", "0xd09"};
  EXPECT_EQ(expected_parts, parts);
}

TEST_F(DeviceFiles, CpuModelLineFormsAndMissingFile) {
  // mkdtemp writes the final name over the X characters, so this has to be a writable array and
  // not a pointer to a literal.
  char dir_template[] = "/tmp/cpuinfo_test_XXXXXX";
  ASSERT_NE(nullptr, mkdtemp(dir_template));
  const std::string root = dir_template;
  backend::set_device_root(root);
  std::vector<std::string> implementers, parts;
  // The directory is still empty here. The result 1 reports the missing cpuinfo file, and the
  // output vector stays as it was.
  EXPECT_EQ(1, backend::backendGetCPUModel(implementers, parts));
  EXPECT_TRUE(implementers.empty());

  ASSERT_EQ(0, mkdir((root + "/proc").c_str(), 0700));
  {
    std::ofstream out(root + "/proc/cpuinfo");
    // Blanks and the newline go, tabs stay; the value follows the first colon.
    out << "CPU implementer\t: 0x41\n"
        << "CPU part : 0x d0 5\n"
        << "CPU implementer 0x51\n"
        << "CPU part\t: a:b\n"
        << "CPU architecture: 8\n";
  }
  EXPECT_EQ(0, backend::backendGetCPUModel(implementers, parts));
  // The line without a colon still counts as an implementer line, and all of it, less its blanks,
  // becomes the value. In "0x d0 5" the inner blanks go too, which gives 0xd05, while "a:b" keeps
  // its second colon. The architecture line adds to neither list.
  EXPECT_EQ((std::vector<std::string>{"0x41", "CPUimplementer0x51"}), implementers);
  EXPECT_EQ((std::vector<std::string>{"0xd05", "a:b"}), parts);
  // Innermost first, because rmdir removes only empty directories.
  std::remove((root + "/proc/cpuinfo").c_str());
  rmdir((root + "/proc").c_str());
  rmdir(root.c_str());
}

TEST_F(DeviceFiles, MaxFrequencyFromEachFileForm) {
  struct Case {
    const char* device;
    int cpu;
    // Highest frequency in kHz, or -1 when no file gives one.
    int khz;
  };
  const Case cases[] = {
      {"two_plus_six", 7, 2400000},  // cpufreq/stats/cpu7/time_in_state, largest not longest
      {"two_plus_six", 6, 2400000},  // cpu6/cpufreq/stats/time_in_state
      {"two_plus_six", 0, 1800000},  // cpuinfo_max_freq
      {"two_plus_six", 8, -1},       // no file for the core
      {"no_cpufreq", 0, -1},
  };
  for (const Case& c : cases) {
    backend::set_device_root(cpu_fixture(c.device));
    EXPECT_EQ(c.khz, backend::getCPUMaxFreqKHz(c.cpu)) << c.device << " cpu " << c.cpu;
  }
}

TEST_F(DeviceFiles, SystemNamesAndSortedFrequencies) {
  backend::set_device_root(cpu_fixture("four_plus_four"));
  const backend::BaseSysInfo info;
  EXPECT_NE("Unknown", info.system_name());
  EXPECT_NE("Unknown", info.machine_name());
  EXPECT_NE("Unknown", info.os_version());
  EXPECT_FALSE(info.is_support_coreml());
  EXPECT_FALSE(info.is_support_tensorrt());
  // The count follows the real machine and not the tree, which describes eight cores.
  EXPECT_EQ(std::thread::hardware_concurrency(), info.num_cpu_cores());

  const auto freqs = info.get_cpus_freq();
  ASSERT_EQ(info.num_cpu_cores(), freqs.size());
  // The four fast cores share one frequency, so a set is compared and their order among themselves
  // stays open.
  std::set<int> fastest;
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(2400000, freqs[i].second);
    fastest.insert(freqs[i].first);
  }
  EXPECT_EQ((std::set<int>{4, 5, 6, 7}), fastest);
  // The strict comparison lets equal neighbours pass: the list must never rise, but it may stay
  // level.
  EXPECT_TRUE(std::is_sorted(freqs.begin(), freqs.end(),
                             [](auto& a, auto& b) { return a.second > b.second; }));
  if (freqs.size() > 8) {
    EXPECT_EQ(-1, freqs.back().second);  // cores the tree lacks
  }
  // These lists follow the cpuinfo lines of the tree, so they hold 8 entries however many cores
  // the machine has.
  EXPECT_EQ(8u, info.get_cpus_implementer().size());
  EXPECT_EQ("0xd0d", info.get_cpus_part()[7]);
}

// A device tree with as many cores as this machine has hardware threads, so
// every core line is printed.
TEST_F(DeviceFiles, PrintAllInfosWritesEveryLine) {
  char dir_template[] = "/tmp/sysinfo_test_XXXXXX";
  ASSERT_NE(nullptr, mkdtemp(dir_template));
  const std::string root = dir_template;
  const int n = static_cast<int>(std::thread::hardware_concurrency());
  std::ostringstream cpuinfo;
  for (int id = 0; id < n; ++id) {
    // The remainder keeps the last digit a single one: core 12 gets 0x42 and 0xd02.
    cpuinfo << "processor\t: " << id << "\nCPU implementer\t: 0x4" << id % 10
            << "\nCPU part\t: 0xd0" << id % 10 << "\n\n";
    const std::string dir = root + "/sys/devices/system/cpu/cpu" + std::to_string(id) + "/cpufreq";
    ASSERT_EQ(0, system(("mkdir -p " + dir).c_str()));
    // Each core gets its own frequency, rising with the id (core 3 has 1003000), so the sorted
    // output has exactly one valid order. The temporary stream closes at the end of the statement,
    // so the file is complete before it is read.
    std::ofstream(dir + "/cpuinfo_max_freq") << 1000000 + 1000 * id << "\n";
  }
  ASSERT_EQ(0, system(("mkdir -p " + root + "/proc").c_str()));
  std::ofstream(root + "/proc/cpuinfo") << cpuinfo.str();

  backend::set_device_root(root);
  const backend::BaseSysInfo info;
  // Capturing starts right before the call, so the text holds nothing but the report.
  testing::internal::CaptureStdout();
  info.print_all_infos();
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(0, system(("rm -rf " + root).c_str()));

  // Names, version and level depend on the machine and are taken from info itself, so for them
  // only the wording and the order are tested. The core lines are computed independently.
  std::ostringstream expected;
  expected << "machine name: " << info.machine_name() << "\n"
           << "system name: " << info.system_name() << "\n"
           << "os version: " << info.os_version() << "\n"
           << "has coreml: 0\nhas tensorrt: 0\n"
           << "cpu cores: " << n << "\n";
  // Counts down because the highest id has the highest frequency and is printed first.
  for (int id = n - 1; id >= 0; --id) {
    expected << "-------- cpu id: " << id << ", cpu freq: " << 1000000 + 1000 * id
             << "KHz, cpu implementer: 0x4" << id % 10 << ", cpu part: 0xd0" << id % 10 << "\n";
  }
  expected << "android processor level: " << info.android_processor_level() << "\n"
           << "support arm fp16 algorithm: " << (info.is_support_armfp16() ? 1 : 0) << "\n";
  EXPECT_EQ(expected.str(), out);
}

// Fast cores, speed class and the binding of the calling thread, each device
// in a fresh process.
struct Device {
  // A fixture name, or an absolute path that is used as the root as it stands.
  const char* name;
  // The result expected from set_cpu_affinity, whether it binds or only counts.
  int fast_cores;
  int speed_class;
  std::set<int> bound;  // empty: the binding is left as it was
};

// GoogleTest finds this overload by argument lookup and shows the name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const Device& d, std::ostream* os) { *os << d.name; }

class DeviceClass : public ::testing::TestWithParam<Device> {};

TEST_P(DeviceClass, FastCoresSpeedClassAndBinding) {
  // The expected bindings reach up to core 7, and a thread can be bound only to cores that exist.
  if (std::thread::hardware_concurrency() < 8) GTEST_SKIP() << "needs 8 hardware threads";
  const Device d = GetParam();
  const std::string root = d.name[0] == '/' ? d.name : cpu_fixture(d.name);
  // The body gathers its mismatches as text rather than using EXPECT, so a single run reports all
  // of them.
  backend_test::ExpectOnDevice(root, [&d]() {
    std::ostringstream problems;
    const std::set<int> before = thread_cpus();
    const backend::BaseSysInfo info;
    if (info.android_processor_level() != d.speed_class)
      problems << "speed class " << info.android_processor_level() << "\n";
    // The count-only call has to come before the binding one: after a binding, the comparison with
    // the earlier cores could no longer show that counting leaves the thread alone.
    if (backend::set_cpu_affinity(true) != d.fast_cores) problems << "count-only call\n";
    if (thread_cpus() != before) problems << "count-only call bound the thread\n";
    if (backend::set_cpu_affinity(false) != d.fast_cores) problems << "binding call\n";
    const std::set<int> expected = d.bound.empty() ? before : d.bound;
    if (thread_cpus() != expected) problems << "thread bound to other cores\n";
    return problems.str();
  });
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DeviceClass,
                         ::testing::Values(
                             // Two fast cores above 2.3 GHz are too few for class 1.
                             Device{"two_plus_six", 2, 3, {6, 7}},
                             Device{"two_plus_six_mid", 2, 2, {6, 7}},
                             Device{"four_plus_four", 4, 1, {4, 5, 6, 7}},
                             // 0x41 / 0xD09 on the fastest core: the table decides.
                             Device{"four_plus_four_known", 4, 2, {4, 5, 6, 7}},
                             Device{"uniform", 0, 2, {}}, Device{"no_cpufreq", 0, 3, {}},
                             // The fastest core has no implementer line: the frequencies decide.
                             Device{"single_implementer", 4, 1, {4, 5, 6, 7}},
                             Device{"/nonexistent-device-root", 0, 3, {}}),
                         [](const ::testing::TestParamInfo<Device>& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so the path needs a substitute.
                           std::string name =
                               info.param.name[0] == '/' ? "missing_files" : info.param.name;
                           return name;
                         });

}  // namespace
