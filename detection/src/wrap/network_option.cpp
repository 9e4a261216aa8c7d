#include "detection/src/wrap/network_option.h"

#include <cstdlib>

#include "backend/src/backend/sysinfo.h"

namespace Thalvox {

namespace {

// QTOCR_POWER_LOW asks for fewer inference threads when it reads as 1.
int inference_threads() {
  const char* value = std::getenv("QTOCR_POWER_LOW");
  if (value == nullptr) return 3;
  // Any value that is not exactly the integer 1 (no number, out of range)
  // keeps the usual count.
  return std::strtol(value, nullptr, 10) == 1 ? 2 : 3;
}

}  // namespace

backend::Option MakeNetworkOption(std::map<std::string, std::string>& config) {
  backend::Option option;
  const std::string& use_amp = config["USE_AMP"];
  if (use_amp == "off" || use_amp == "false") option.use_amp = false;
  {
    const backend::BaseSysInfo sysinfo;
    if (sysinfo.is_support_armfp16()) option.precision_mode = "low";
  }
  option.num_threads = inference_threads();
  // The fixed input shape goes with the exact method names only.
  const std::string& method = config["DET_METHOD"];
  if (method == "tcbp" || method == "tbe") option.input_shapes.push_back({1, 3, 64, 64});
  return option;
}

}  // namespace Thalvox
