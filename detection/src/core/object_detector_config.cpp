// Building the per-detection parameter set from the model's configuration
// and applying the caller's run-time settings to it.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "detection/src/base/c_numbers.h"
#include "detection/src/base/log_places.h"
#include "detection/src/base/string_utils.h"
#include "detection/src/core/object_detector.h"
#include "platform/report/fatal_report.h"

namespace Thalvox {

namespace {

// Keys whose absence ends the process, checked in this order.
constexpr std::array<std::string_view, 5> kRequiredKeys = {"DEVICE", "DET_METHOD", "DET_THRESH",
                                                           "DET_INSIZE", "DET_EXPAND"};

// Decides the parameter set a method gets: SEGParam, RPNParam, or none at all.
enum class Family { kNone, kSegmentation, kRegression };

// One row of the method table: substring is looked for in the configured value, and canonical
// becomes the method_name that Predict dispatches on.
struct MethodRule {
  std::string_view substring;
  Family family;
  std::string_view canonical;
};

// First substring found in the method value decides; ctpn makes no set.
constexpr std::array<MethodRule, 7> kMethods = {{
    {"ctpn", Family::kNone, ""},
    {"craft", Family::kSegmentation, "craft"},
    {"tcbp", Family::kSegmentation, "tcbp"},
    {"mts3", Family::kSegmentation, "mts3"},
    {"tbe", Family::kSegmentation, "tbe"},
    {"east", Family::kRegression, "rpn_east"},
    {"abcnet", Family::kRegression, "abcnet"},
}};

// Wraps to 32 bits as the signed arithmetic of the settings does, without
// overflowing in C++.
int wrap32(int64_t value) {
  // The unsigned step reduces modulo 2^32, so 2147483648 becomes -2147483648.
  return static_cast<int>(static_cast<int32_t>(static_cast<uint32_t>(value)));
}

}  // namespace

void ObjectDetector::InitConfig(const std::map<std::string, std::string>& source) {
  std::map<std::string, std::string> config = source;
  config.emplace("DET_EXPAND", "-1");
  config.emplace("TOP_NX", "128");
  for (const std::string_view key : kRequiredKeys) {
    if (config.count(std::string(key)) == 0) {
      std::printf("%.*s is required in config.\n", static_cast<int>(key.size()), key.data());
      std::fflush(stdout);
      report::end_process(-1);
    }
  }
  const std::string& device = config.at("DEVICE");
  const std::string& method = config.at("DET_METHOD");
  const std::string& thresh = config.at("DET_THRESH");
  const std::string& insize = config.at("DET_INSIZE");
  const std::string& expand = config.at("DET_EXPAND");
  const std::string& top_nx = config.at("TOP_NX");
  const std::string& backend_name = config.at("BACKEND");
  const auto fg = config.find("THRESH_FG");
  const auto bg = config.find("THRESH_BG");
  const std::string thresh_fg = fg != config.end() ? fg->second : "0.7";
  const std::string thresh_bg = bg != config.end() ? bg->second : "0.5";

  const MethodRule* rule = nullptr;
  for (const MethodRule& candidate : kMethods) {
    if (contains(method, candidate.substring)) {
      rule = &candidate;
      break;
    }
  }
  if (rule == nullptr) {
    std::printf("\n%s:%d\n detection method %s not found!\n", log_place::kMethodNotFound.file,
                log_place::kMethodNotFound.line, method.c_str());
    std::fflush(stdout);
  }
  if (rule == nullptr || rule->family == Family::kNone) {
    // No family: the detection runs without a set and yields no boxes. The
    // previous set is dropped so nothing of an earlier detection survives.
    param_.reset();
    unsupported_method_ = method;
    return;
  }
  unsupported_method_.clear();
  const std::string canonical(rule->canonical);
  if (rule->family == Family::kRegression) {
    param_ = std::make_shared<RPNParam>(canonical, backend_name);
  } else {
    auto seg = std::make_shared<SEGParam>(canonical, backend_name);
    if (canonical == "tcbp") {
      seg->expand_ratio = -1.0f;
    } else if (canonical == "mts3") {
      seg->expand_ratio = c_atof(expand);
    } else if (canonical == "tbe") {
      seg->expand_ratio = c_atof(expand);
      seg->fg_thresh[0] = c_atof(thresh_fg);
      seg->bg_thresh[0] = c_atof(thresh_bg);
    }
    param_ = seg;
  }

  BaseParam& p = *param_;
  p.stride = c_atoi(top_nx);
  p.insize = c_atoi(insize);
  if (contains(method, "class_agnostic")) p.nms_mode = "class_agnostic";
  if (contains(method, "topk")) p.topk = 5;
  const float det_thresh = c_atof(thresh);
  if (det_thresh > 0.0f) p.det_thresh = det_thresh;
  p.device = device;
}

void ObjectDetector::UpdateConfig(const RuntimeConfig& runtime) {
  if (!param_) return;
  BaseParam& p = *param_;
  if (runtime.base_insize >= 1) p.insize = runtime.base_insize;
  const int a = p.insize;
  // A zero stride allows no steps.
  const int m = p.stride != 0 ? wrap32(static_cast<int64_t>(a / 2) / p.stride) : 0;
  // Steps are limited to m either way, the whole strides that fit in half the input size. With
  // insize 1280 and stride 128, m is 640 / 128 = 5, so 8 steps count as 5 and give 1920, and -8
  // steps give 640.
  const int s = runtime.insize_steps;
  int d = 0;
  if (s >= 1) {
    // A negative stride makes m negative; the outer max then holds d at 0.
    d = std::max(std::min(s, m), 0);
  } else if (s <= -1) {
    d = std::max(s, wrap32(-static_cast<int64_t>(m)));
  }
  p.insize = wrap32(static_cast<int64_t>(a) + static_cast<int64_t>(d) * p.stride);
  // Other values, such as the default -1, keep the mode InitConfig chose.
  if (runtime.nms_class_mode == 1) {
    p.nms_mode = "class_agnostic";
  } else if (runtime.nms_class_mode == 0) {
    p.nms_mode = "class_specific";
  }
  p.force_area = runtime.force_area;
  p.split = runtime.split;
  p.split_size = runtime.split_size;
  p.split_overlap = runtime.split_overlap;
  p.resize_strategy = runtime.resize_strategy;
  // Comes after the step arithmetic, so a fixed size overrides both base_insize and insize_steps.
  if (runtime.fixed_insize >= 1) p.insize = runtime.fixed_insize;
  // A value of 1.0 counts as not set and leaves the set's own limit.
  if (runtime.max_scale != 1.0f) p.max_scale = runtime.max_scale;
  p.post_mode = runtime.post_mode;
  p.group_nms = runtime.group_nms;
}

}  // namespace Thalvox
