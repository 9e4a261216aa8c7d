// What a caller holding package members checks before it builds a Model from
// them, and what the Model checks of its network: the bytes come from a
// package, so what detection cannot use is refused with a report on the log
// instead of ending the process later.
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "backend/src/backend/base_network.h"
#include "detection/src/base/check.h"
#include "detection/src/base/string_utils.h"
#include "detection/src/wrap/config_reader.h"
#include "detection/src/wrap/thalvox.h"

namespace Thalvox {

namespace {

// Keys the parameter set cannot be built without (construction adds
// DET_METHOD, the parameter set defaults DET_EXPAND).
constexpr const char* kRequiredKeys[] = {"DEVICE", "DET_THRESH", "DET_INSIZE"};

bool has_member(const std::map<std::string, const void*>& data,
                const std::map<std::string, unsigned int>& sizes, const std::string& name) {
  return data.count(name) != 0 && sizes.count(name) != 0;
}

}  // namespace

bool CheckModelMembers(const std::map<std::string, const void*>& data,
                       const std::map<std::string, unsigned int>& sizes) {
  std::string base_name;
  std::map<std::string, std::string> config;
  if (has_member(data, sizes, "config.yaml")) {
    const void* bytes = data.at("config.yaml");
    std::istringstream in(
        bytes == nullptr ? std::string()
                         : std::string(static_cast<const char*>(bytes), sizes.at("config.yaml")));
    ReadDetectionConfig(in, base_name, config);
  } else if (!has_member(data, sizes, "config.txt")) {
    THALVOX_ERROR("Thalvox Config is not found");
    return false;
  }
  const auto backend_name = config.find("BACKEND");
  if (backend_name != config.end() &&
      (backend_name->second == "caffe" || backend_name->second == "openvino") &&
      !has_member(data, sizes, base_name)) {
    THALVOX_ERROR("Missing %s, please check model archive.", base_name.c_str());
    return false;
  }
  const std::string weights = base_name + ".mnn";
  if (!has_member(data, sizes, weights)) {
    THALVOX_ERROR("Missing %s, please check model archive.", weights.c_str());
    return false;
  }
  const std::string charset = base_name + ".charset";
  if (data.count(charset) != 0 && sizes.count(charset) == 0) {
    THALVOX_ERROR("Missing %s, please check model archive.", charset.c_str());
    return false;
  }
  for (const char* key : kRequiredKeys) {
    if (config.count(key) == 0) {
      THALVOX_ERROR("%s is required in config.", key);
      return false;
    }
  }
  return true;
}

bool NetworkFitsMethod(const backend::BaseNetwork& network, const std::string& method) {
  const std::vector<std::vector<int>> inputs = backend::declared_input_shapes(network);
  // Networks that do not run on the runtime declare nothing.
  if (inputs.empty()) return true;
  if (inputs.size() != 1) {
    THALVOX_ERROR("The detection network has %zu inputs, not 1.", inputs.size());
    return false;
  }
  const std::vector<std::vector<int>> outputs = backend::declared_output_shapes(network);
  // The outputs the method reads: the first for the single-map methods and
  // regression, every one for the multi-map methods. Outputs that declare no
  // shape are left to the run.
  size_t read = 0;
  if (contains(method, "east") || contains(method, "tcbp") || contains(method, "mts3")) {
    read = 1;
  } else if (contains(method, "craft") || contains(method, "tbe")) {
    read = outputs.size();
  }
  for (size_t i = 0; i < read && i < outputs.size(); ++i) {
    const std::vector<int>& shape = outputs[i];
    if (shape.empty()) continue;
    if (shape.size() != 4) {
      THALVOX_ERROR("Detection output %zu has %zu dimensions, not 4.", i, shape.size());
      return false;
    }
    // Regression cells are (x, y) pairs and a score; free dimensions read 1.
    if (contains(method, "east") && shape[3] % 2 == 0) {
      THALVOX_ERROR("Detection output %zu has %d values per cell, not odd.", i, shape[3]);
      return false;
    }
  }
  return true;
}

}  // namespace Thalvox
