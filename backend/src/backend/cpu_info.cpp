/*
 * Ranks the CPU cores by maximum frequency, read from /proc and /sys text files, and can bind the
 * calling thread to the faster ones. The first set_cpu_affinity call builds the list through
 * std::call_once: it counts the processor lines, asks getCPUMaxFreqKHz about each id and sorts the
 * ids. Later calls reuse that list, so neither a new path prefix nor a changed set of cores alters
 * the ranking.
 */
#include "backend/src/backend/cpu_info.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

#include "backend/src/backend/device_files.h"

namespace backend {
namespace {

constexpr int kLineBufferSize = 1024;
constexpr int kPathBufferSize = 256;

// The value of a cpuinfo line: blanks and newlines removed, then the text
// after the first colon (all of it when there is none). Tabs stay.
std::string cpuinfo_value(const char* line) {
  // The line "CPU part\t: 0xd05\n" packs to "CPUpart\t:0xd05" and gives "0xd05".
  std::string packed;
  for (const char* p = line; *p != '\0'; ++p) {
    if (*p != ' ' && *p != '\n') packed.push_back(*p);
  }
  const size_t colon = packed.find(':');
  return colon == std::string::npos ? packed : packed.substr(colon + 1);
}

// Largest frequency of a "frequency time" table, 0 when it has no record.
int max_freq_of_time_in_state(FILE* fp) {
  // fscanf does not count the skipped second column, so a record returns 1; the loop ends at end
  // of file or at text that is no number.
  int max_freq = 0;
  int freq = 0;
  while (std::fscanf(fp, "%d %*d", &freq) == 1) max_freq = std::max(max_freq, freq);
  return max_freq;
}

int count_processors() {
  int count = 0;
  FILE* fp = std::fopen(device_path("/proc/cpuinfo").c_str(), "rb");
  if (fp != nullptr) {
    char line[kLineBufferSize];
    while (std::fgets(line, sizeof(line), fp) != nullptr) {
      if (std::strncmp(line, "processor", 9) == 0) ++count;
    }
    std::fclose(fp);
  }
  // A missing file counts as one core, which keeps freqs non-empty for front() and back() in
  // build_core_list.
  return std::max(count, 1);
}

// Core ids, fastest first, and how many of them are faster than the slowest.
struct CoreList {
  std::vector<int> ids;
  int fast_count = 0;
};

CoreList* core_list = nullptr;
std::once_flag core_list_once;

void free_core_list() {
  delete core_list;
  core_list = nullptr;
}

void build_core_list() {
  core_list = new CoreList;
  std::atexit(free_core_list);

  const int count = count_processors();
  std::vector<std::pair<int, int>> freqs;  // (id, kHz)
  freqs.reserve(count);
  for (int id = 0; id < count; ++id) freqs.emplace_back(id, getCPUMaxFreqKHz(id));
  // A core whose frequency cannot be read has -1 and sorts last.
  std::sort(freqs.begin(), freqs.end(),
            [](const std::pair<int, int>& a, const std::pair<int, int>& b) {
              return a.second > b.second;
            });
  for (const auto& f : freqs) core_list->ids.push_back(f.first);
  const int lowest = freqs.back().second;
  if (freqs.front().second != lowest) {
    // Frequencies of 2800000, 2800000, 1800000 and 1800000 give a fast_count of 2. With equal
    // cores it stays 0 and no thread is bound.
    for (const auto& f : freqs) {
      if (f.second != lowest) ++core_list->fast_count;
    }
  }
}

void bind_calling_thread(const std::vector<int>& ids, int n) {
  uint32_t mask = 0;
  for (int i = 0; i < n; ++i) {
    // The mask has 32 bits, so higher ids are left out; shifting by them would be undefined. Ids 4
    // to 7 give 0xF0.
    if (ids[i] >= 0 && ids[i] < 32) mask |= uint32_t{1} << ids[i];
  }
  // The kernel thread id limits the change to this thread; threads it starts later inherit the
  // mask.
  const long tid = syscall(SYS_gettid);
  if (syscall(SYS_sched_setaffinity, tid, sizeof(mask), &mask) != 0) {
    std::printf("[BACKEND] set_cpu_affinity errno = %d\n", errno);
  }
}

}  // namespace

int backendGetCPUModel(std::vector<std::string>& implementers, std::vector<std::string>& parts) {
  FILE* fp = std::fopen(device_path("/proc/cpuinfo").c_str(), "rb");
  if (fp == nullptr) return 1;
  char line[kLineBufferSize];
  while (std::fgets(line, sizeof(line), fp) != nullptr) {
    if (std::strstr(line, "CPU implementer") != nullptr) {
      implementers.push_back(cpuinfo_value(line));
    } else if (std::strstr(line, "CPU part") != nullptr) {
      parts.push_back(cpuinfo_value(line));
    }
  }
  std::fclose(fp);
  return 0;
}

int getCPUMaxFreqKHz(int cpu) {
  static constexpr const char* kTimeInState[] = {
      "/sys/devices/system/cpu/cpufreq/stats/cpu%d/time_in_state",
      "/sys/devices/system/cpu/cpu%d/cpufreq/stats/time_in_state",
  };
  char path[kPathBufferSize];
  for (const char* pattern : kTimeInState) {
    std::snprintf(path, sizeof(path), pattern, cpu);
    FILE* fp = std::fopen(device_path(path).c_str(), "rb");
    if (fp != nullptr) {
      const int freq = max_freq_of_time_in_state(fp);
      std::fclose(fp);
      // The first table that opens decides, even when it holds no record and gives 0.
      return freq;
    }
  }
  std::snprintf(path, sizeof(path), "/sys/devices/system/cpu/cpu%d/cpufreq/cpuinfo_max_freq", cpu);
  FILE* fp = std::fopen(device_path(path).c_str(), "rb");
  if (fp == nullptr) return -1;
  int freq = -1;
  if (std::fscanf(fp, "%d", &freq) != 1) freq = -1;
  std::fclose(fp);
  return freq;
}

int set_cpu_affinity(bool count_only) {
  std::call_once(core_list_once, build_core_list);
  if (core_list == nullptr) return 0;  // asked during exit, after the list was freed
  const int fast = core_list->fast_count;
  // The ids are sorted fastest first, so the first `fast` entries are exactly the fast cores.
  if (!count_only && fast >= 1) bind_calling_thread(core_list->ids, fast);
  return fast;
}

}  // namespace backend
