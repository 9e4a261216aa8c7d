// Facts about the device, gathered once when the object is constructed.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "backend/src/backend/cpu_info.h"

namespace backend {

class BaseSysInfo {
 public:
  BaseSysInfo();

  std::string system_name() const { return system_name_; }
  std::string machine_name() const { return machine_name_; }
  std::string os_version() const { return os_version_; }
  bool is_support_coreml() const { return support_coreml_; }
  unsigned int num_cpu_cores() const { return num_cpu_cores_; }
  bool is_support_tensorrt() const { return support_tensorrt_; }
  // (core id, maximum kHz), fastest first; unreadable cores (-1) last.
  std::vector<std::pair<int, int>> get_cpus_freq() const { return cpus_freq_; }
  std::vector<std::string> get_cpus_implementer() const { return cpus_implementer_; }
  std::vector<std::string> get_cpus_part() const { return cpus_part_; }
  // Speed class: 1 fast, 2 middle, 3 slow.
  int android_processor_level() const { return processor_level_; }
  bool is_support_armfp16() const { return support_armfp16_; }

  // Writes the description to standard output.
  void print_all_infos() const;

 private:
  std::string system_name_ = "Unknown";
  std::string machine_name_ = "Unknown";
  std::string os_version_ = "Unknown";
  unsigned int num_cpu_cores_ = 1;
  bool support_coreml_ = false;
  bool support_tensorrt_ = false;
  std::vector<std::pair<int, int>> cpus_freq_;
  std::vector<std::string> cpus_implementer_;
  std::vector<std::string> cpus_part_;
  int processor_level_ = 3;
  bool support_armfp16_ = false;
};

}  // namespace backend
