// Feeds arbitrary text to the detection configuration reader, then builds
// the per-detection parameter set from it and applies run-time settings
// taken from the first bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>

#include "detection/src/core/object_detector.h"
#include "detection/src/wrap/config_reader.h"

namespace {

int TakeInt(const std::uint8_t*& data, std::size_t& size) {
  std::int32_t value = 0;
  if (size >= sizeof(value)) {
    std::memcpy(&value, data, sizeof(value));
    data += sizeof(value);
    size -= sizeof(value);
  }
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Thalvox::RuntimeConfig runtime;
  runtime.insize_steps = TakeInt(data, size);
  runtime.base_insize = TakeInt(data, size);
  runtime.fixed_insize = TakeInt(data, size);
  runtime.nms_class_mode = TakeInt(data, size);

  const std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream in(text);
  std::string base_name;
  std::map<std::string, std::string> config;
  Thalvox::ReadDetectionConfig(in, base_name, config);
  for (const auto& [key, value] : config) {
    if (key.find(' ') != std::string::npos || value.find(' ') != std::string::npos ||
        value.find(':') != std::string::npos || key.find('\n') != std::string::npos) {
      std::abort();
    }
  }
  if (base_name.find(':') != std::string::npos) std::abort();

  // The keys whose absence ends the process are always given.
  for (const char* key : {"DEVICE", "DET_METHOD", "DET_THRESH", "DET_INSIZE", "BACKEND"}) {
    config.emplace(key, "");
  }
  static FILE* quiet = std::freopen("/dev/null", "w", stdout);
  (void)quiet;
  static Thalvox::ObjectDetector detector(nullptr);
  detector.InitConfig(config);
  detector.UpdateConfig(runtime);
  return 0;
}
