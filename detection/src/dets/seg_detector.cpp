#include "detection/src/dets/seg_detector.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "detection/src/base/check.h"
#include "detection/src/base/log_places.h"
#include "detection/src/base/string_utils.h"

namespace Thalvox {

namespace {

// Appends one map per channel of the first image of an [N, C, H, W] output.
bool append_channels(const backend::Tensor& output, const std::vector<int>& shape,
                     std::vector<Tensor>& heatmaps) {
  if (!THALVOX_ERROR_UNLESS(shape.size() == 4 && shape[0] >= 1)) return false;
  const int channels = shape[1], h = shape[2], w = shape[3];
  if (!THALVOX_ERROR_UNLESS(channels >= 0 && h >= 0 && w >= 0)) return false;
  const int64_t plane = static_cast<int64_t>(h) * w;
  if (!THALVOX_ERROR_UNLESS(plane * channels <= output.GetElementCount())) return false;
  const float* values = output.GetDataPtr<float>();
  for (int i = 0; i < channels; ++i) heatmaps.emplace_back(values + i * plane, 1, h, w);
  return true;
}

}  // namespace

bool SEGDetector::Predict(backend::Tensor& input, cv::Size size, std::vector<Tensor>& heatmaps) {
  THALVOX_CHECK(param != nullptr);
  const std::string& method = param->method_name;
  if (contains(method, "tcbp") || contains(method, "mts3")) {
    return PredictSingleHeatmap(input, size, heatmaps);
  }
  if (contains(method, "craft") || contains(method, "tbe")) {
    return PredictMultipleHeatmaps(input, size, heatmaps);
  }
  THALVOX_FATAL_AT(log_place::kSegMethod, "Segmentation algorithm: %s is not supported yet\n",
                   method.c_str());
}

bool SEGDetector::PredictSingleHeatmap(backend::Tensor& input, cv::Size /*size*/,
                                       std::vector<Tensor>& heatmaps) {
  std::vector<backend::Tensor> outputs;
  std::vector<std::vector<int>> shapes;
  Run(input, {"output1"}, outputs, shapes);
  heatmaps.clear();
  if (!THALVOX_ERROR_UNLESS(!outputs.empty())) return false;
  return append_channels(outputs[0], shapes[0], heatmaps);
}

bool SEGDetector::PredictMultipleHeatmaps(backend::Tensor& input, cv::Size /*size*/,
                                          std::vector<Tensor>& heatmaps) {
  std::vector<backend::Tensor> outputs;
  std::vector<std::vector<int>> shapes;
  Run(input, {"output1", "output2", "output3", "output4", "output5"}, outputs, shapes);
  heatmaps.clear();
  for (size_t i = 0; i < outputs.size(); ++i) {
    // A failure here leaves the maps of earlier outputs in heatmaps, so the list is not to be used
    // after false.
    if (!append_channels(outputs[i], shapes[i], heatmaps)) return false;
  }
  return true;
}

bool SEGDetector::Predict(std::vector<backend::Tensor>& strips, cv::Size size,
                          std::vector<Tensor>& heatmaps) {
  THALVOX_CHECK(param != nullptr);
  if (strips.empty()) return true;
  const int n = static_cast<int>(strips.size());
  const int s = param->split_size;
  const int o = param->split_overlap;
  const std::vector<int> first_shape = strips.front().GetTensorShape();
  const std::vector<int> last_shape = strips.back().GetTensorShape();
  THALVOX_CHECK(first_shape.size() == 4 && last_shape.size() == 4);
  const int input_width = first_shape[3];
  const int last_height = last_shape[2];

  std::vector<Tensor> first;
  if (!Predict(strips[0], size, first)) return false;
  std::vector<Tensor> stitched;
  int r = 1;
  for (const Tensor& map : first) {
    if (map.c != 1) THALVOX_FATAL_AT(log_place::kSegBatch, "batch size should be 1.\n");
    // Each map needs a whole number of input columns per map column.
    if (!THALVOX_ERROR_UNLESS(map.w >= 1 && input_width / map.w >= 1)) return false;
    r = input_width / map.w;
    const int64_t height = n == 1 ? map.h
                                  : (static_cast<int64_t>(s) * (n - 1) + last_height -
                                     static_cast<int64_t>(o) * (n - 1)) /
                                        r;
    if (!THALVOX_ERROR_UNLESS(height >= 0 && height * map.w <= std::numeric_limits<int>::max())) {
      return false;
    }
    Tensor whole(1, static_cast<int>(height), map.w);
    const int rows = std::min(map.h, whole.h);
    std::memcpy(whole.data.data(), map.data.data(),
                static_cast<size_t>(rows) * static_cast<size_t>(map.w) * sizeof(float));
    stitched.push_back(std::move(whole));
  }

  const int half = (o / r) / 2;
  int row = s / r - half;
  const cv::Size strip_size(input_width, first_shape[2]);
  for (int j = 1; j < n; ++j) {
    std::vector<Tensor> maps;
    if (!Predict(strips[j], strip_size, maps)) return false;
    // Every strip has to yield the maps of strip 0 at the same width.
    if (!THALVOX_ERROR_UNLESS(maps.size() == stitched.size())) return false;
    if (!THALVOX_ERROR_UNLESS(half >= 0 && row >= 0)) return false;
    for (size_t i = 0; i < maps.size(); ++i) {
      const Tensor& map = maps[i];
      Tensor& whole = stitched[i];
      if (!THALVOX_ERROR_UNLESS(map.w == whole.w)) return false;
      // Rows past the stitched height (a strip taller than the layout) are
      // not copied.
      const int rows = std::min(map.h - half, whole.h - row);
      if (rows <= 0) continue;
      std::memcpy(whole.data.data() + static_cast<size_t>(row) * static_cast<size_t>(map.w),
                  map.data.data() + static_cast<size_t>(half) * static_cast<size_t>(map.w),
                  static_cast<size_t>(rows) * static_cast<size_t>(map.w) * sizeof(float));
    }
    row += (s - o) / r;
  }
  for (Tensor& t : stitched) heatmaps.push_back(std::move(t));
  return true;
}

}  // namespace Thalvox
