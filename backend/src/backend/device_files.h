// Device files (/proc/cpuinfo, /sys/devices/system/cpu/...) are opened through
// one path prefix, so tests can point the device facts at a fixture tree.
#pragma once

#include <string>

namespace backend {

// Prefix put before every device file path; "" (the default) reads the real
// files. Set it before the first device query of the process.
void set_device_root(const std::string& root);

// The path of the device file `absolute_path` under the current prefix.
std::string device_path(const char* absolute_path);

}  // namespace backend
