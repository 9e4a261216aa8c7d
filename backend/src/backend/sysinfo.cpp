/*
 * Gathers the machine's names, core frequencies and core models in the constructor and derives a
 * speed class from them; print_all_infos only prints what was stored. The class comes from a table
 * of known core models, or from frequency and core counts when the fastest core is not listed. The
 * frequencies must be read and sorted before the class is chosen, because the first entry is taken
 * as the fastest core.
 */
#include "backend/src/backend/sysinfo.h"

#include <sys/utsname.h>

#include <algorithm>
#include <array>
#include <iostream>
#include <string_view>
#include <thread>

#include "platform/zinfer/interpreter.h"

namespace backend {
namespace {

// Known CPU cores and their speed class, matched in order by exact
// implementer and part codes.
struct CoreClass {
  std::string_view implementer;
  std::string_view part;
  int level;
};

// No entry has level 1, so that class is reached only through level_from_frequency; 0 stays free
// to mean not listed.
constexpr std::array<CoreClass, 11> kCoreClasses = {{
    {"0x41", "0xD03", 3},
    {"0x41", "0xD05", 3},
    {"0x41", "0xD07", 3},
    {"0x51", "0x801", 3},
    {"0x51", "0x803", 3},
    {"0x51", "0x805", 3},
    {"0x51", "0x205", 3},
    {"0x51", "0x201", 3},
    {"0x53", "0x001", 2},
    {"0x41", "0xD09", 2},
    {"0x51", "0x800", 2},
}};

int level_from_table(const std::string& implementer, const std::string& part) {
  if (implementer.size() != 4) return 0;
  for (const CoreClass& c : kCoreClasses) {
    if (implementer == c.implementer && part == c.part) return c.level;
  }
  return 0;
}

// With 8 cores, 2300000 kHz gives 2, while 2300001 kHz with four fast cores gives 1. Fewer than 8
// cores give 3 at any frequency.
int level_from_frequency(int fast_cores, unsigned int cores, int top_khz) {
  if (fast_cores >= 4 && cores >= 8 && top_khz > 2300000) return 1;
  if (cores < 8) return 3;
  if (top_khz >= 2000000 && top_khz <= 2300000) return 2;
  return 3;
}

}  // namespace

BaseSysInfo::BaseSysInfo() {
  struct utsname names;
  if (uname(&names) == 0) {
    machine_name_ = names.machine;
    system_name_ = names.sysname;
    os_version_ = names.version;
  }

  // 0 when the library cannot tell: no frequencies then, and speed class 3.
  num_cpu_cores_ = std::thread::hardware_concurrency();
  for (unsigned int id = 0; id < num_cpu_cores_; ++id) {
    cpus_freq_.emplace_back(static_cast<int>(id), getCPUMaxFreqKHz(static_cast<int>(id)));
  }
  // Equal frequencies end up in no fixed order, so any of several equally fast cores may supply
  // the model looked up below.
  std::sort(cpus_freq_.begin(), cpus_freq_.end(),
            [](const std::pair<int, int>& a, const std::pair<int, int>& b) {
              return a.second > b.second;
            });

  const int rc = backendGetCPUModel(cpus_implementer_, cpus_part_);
  const int fast = set_cpu_affinity(true);

  if (rc == 0 && !cpus_freq_.empty()) {
    const int top_id = cpus_freq_.front().first;
    const int top_khz = cpus_freq_.front().second;
    int level = 0;
    // The model lists are indexed by core id, not by position in the sorted list: if core 6 is
    // fastest, entry 6 is read. A list too short for that id leaves level at 0, and the frequency
    // rule decides.
    if (static_cast<size_t>(top_id) < cpus_implementer_.size() &&
        static_cast<size_t>(top_id) < cpus_part_.size()) {
      level = level_from_table(cpus_implementer_[top_id], cpus_part_[top_id]);
    }
    processor_level_ = level != 0 ? level : level_from_frequency(fast, num_cpu_cores_, top_khz);
  }

  support_armfp16_ = Zinfer::support_arm_fp16arith();
}

void BaseSysInfo::print_all_infos() const {
  std::cout << "machine name: " << machine_name_ << std::endl;
  std::cout << "system name: " << system_name_ << std::endl;
  std::cout << "os version: " << os_version_ << std::endl;
  std::cout << "has coreml: " << (support_coreml_ ? 1 : 0) << std::endl;
  std::cout << "has tensorrt: " << (support_tensorrt_ ? 1 : 0) << std::endl;
  std::cout << "cpu cores: " << num_cpu_cores_ << std::endl;
  // Ids run from 0 to the core count minus one, so equal list lengths make each id a valid index
  // even after sorting.
  if (!cpus_freq_.empty() && cpus_freq_.size() == cpus_implementer_.size() &&
      cpus_freq_.size() == cpus_part_.size()) {
    for (const auto& [id, khz] : cpus_freq_) {
      std::cout << "-------- "
                << "cpu id: " << id << ", cpu freq: " << khz << "KHz, "
                << "cpu implementer: " << cpus_implementer_[id] << ", cpu part: " << cpus_part_[id]
                << std::endl;
    }
  }
  std::cout << "android processor level: " << processor_level_ << std::endl;
  std::cout << "support arm fp16 algorithm: " << (support_armfp16_ ? 1 : 0) << std::endl;
}

}  // namespace backend
