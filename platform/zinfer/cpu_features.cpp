#include <cstring>
#include <fstream>
#include <string>

#include "platform/zinfer/interpreter.h"

#if defined(__aarch64__) && defined(__linux__)
#include <sys/auxv.h>
#endif

namespace Zinfer {

bool support_arm_fp16arith() {
#if defined(__aarch64__) && defined(__linux__)
  // HWCAP_ASIMDHP: half-precision vector arithmetic.
  return (getauxval(AT_HWCAP) & (1UL << 10)) != 0;
#elif defined(__arm__) && defined(__linux__)
  // A 32-bit process on an ARMv8.2 core: the kernel lists the feature.
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  while (std::getline(in, line)) {
    if (line.compare(0, 8, "Features") != 0) continue;
    if (line.find(" asimdhp") != std::string::npos || line.find(" fphp") != std::string::npos)
      return true;
  }
  return false;
#else
  return false;
#endif
}

}  // namespace Zinfer
