// CPU model, core frequencies and placement of the calling thread on the
// faster cores.
#pragma once

#include <string>
#include <vector>

namespace backend {

// Appends the values of the "CPU implementer" and "CPU part" lines of
// /proc/cpuinfo in file order. Returns 1 when the file cannot be opened, else 0.
int backendGetCPUModel(std::vector<std::string>& implementers, std::vector<std::string>& parts);

// The maximum frequency of core `cpu` in kHz, or -1 when it cannot be read.
int getCPUMaxFreqKHz(int cpu);

// Returns the number of fast cores (those whose maximum frequency is above the
// lowest). With count_only false the calling thread is also bound to them.
// The core list is built once per process, on the first call.
int set_cpu_affinity(bool count_only);

}  // namespace backend
