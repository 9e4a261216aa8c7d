/*
 * Copies network outputs into single-channel heat maps and, for pages cut into overlapping strips,
 * joins the strips' maps into whole ones. The single-input Predict picks one output or five by
 * method_name; the strip form calls it once per strip, sizes the stitched maps from strip 0 and
 * the height of the last strip, then fills them downwards. Bad shapes return false up the chain,
 * while a missing param or an unsupported method ends in a check or a fatal report. The strip form
 * writes heatmaps only at its end, so a false return leaves that list as it was.
 */
#include "detection/src/dets/seg_detector.h"
#include "detection/src/base/string_utils.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "detection/src/base/check.h"

namespace Thalvox {

namespace {

constexpr const char* kSource = "src/dets/seg_detector";

// Appends one map per channel of the first image of an [N, C, H, W] output.
bool append_channels(const backend::Tensor& output, const std::vector<int>& shape,
                     std::vector<Tensor>& heatmaps) {
  THALVOX_REQUIRE(shape.size() == 4 && shape[0] >= 1);
  const int channels = shape[1], h = shape[2], w = shape[3];
  THALVOX_REQUIRE(channels >= 0 && h >= 0 && w >= 0);
  // Widened before multiplying, so the plane size is not computed in int.
  const int64_t plane = static_cast<int64_t>(h) * w;
  THALVOX_REQUIRE(plane * channels <= output.GetElementCount());
  const float* values = output.GetDataPtr<float>();
  // Channel i starts i * plane floats in: with channels of 4 x 5, the second map begins at float
  // 20.
  for (int i = 0; i < channels; ++i) heatmaps.emplace_back(values + i * plane, 1, h, w);
  return true;
}

}  // namespace

bool SEGDetector::Predict(backend::Tensor& input, cv::Size size, std::vector<Tensor>& heatmaps) {
  THALVOX_CHECK(param != nullptr);
  const std::string& method = param->method_name;
  // A name that satisfies both tests takes the single-output path, because this test comes first.
  if (contains(method, "tcbp") || contains(method, "mts3")) {
    return PredictSingleHeatmap(input, size, heatmaps);
  }
  if (contains(method, "craft") || contains(method, "tbe")) {
    return PredictMultipleHeatmaps(input, size, heatmaps);
  }
  // Relies on fatal_report not returning, since no value is returned after it.
  fatal_report(kSource, 19, "Segmentation algorithm: %s is not supported yet\n", method.c_str());
}

bool SEGDetector::PredictSingleHeatmap(backend::Tensor& input, cv::Size /*size*/,
                                       std::vector<Tensor>& heatmaps) {
  std::vector<backend::Tensor> outputs;
  std::vector<std::vector<int>> shapes;
  Run(input, {"output1"}, outputs, shapes);
  heatmaps.clear();
  THALVOX_REQUIRE(!outputs.empty());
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
  // Input columns per map column. The same factor is applied to rows, and the value from the last
  // map serves all strips below.
  int r = 1;
  for (const Tensor& map : first) {
    if (map.c != 1) fatal_report(kSource, 35, "batch size should be 1.\n");
    // Each map needs a whole number of input columns per map column.
    THALVOX_REQUIRE(map.w >= 1 && input_width / map.w >= 1);
    r = input_width / map.w;
    // Strip heights added up, less one overlap per seam, in map rows. With s 1024, o 128, three
    // strips, a last height of 512 and r 4 this is (2048 + 512 - 256) / 4 = 576.
    const int64_t height = n == 1 ? map.h
                                  : (static_cast<int64_t>(s) * (n - 1) + last_height -
                                     static_cast<int64_t>(o) * (n - 1)) /
                                        r;
    THALVOX_REQUIRE(height >= 0 && height * map.w <= INT32_MAX);
    Tensor whole(1, static_cast<int>(height), map.w);
    // Strip 0 is copied from its top row, overlap included; strip 1 later writes over the lower
    // half of that overlap.
    const int rows = std::min(map.h, whole.h);
    std::memcpy(whole.data.data(), map.data.data(),
                static_cast<size_t>(rows) * static_cast<size_t>(map.w) * sizeof(float));
    stitched.push_back(std::move(whole));
  }

  // The seam lies in the middle of the overlap, so each later strip skips its first half rows. In
  // the example above half is 16 and row starts at 256 - 16 = 240: strip 1 begins at map row 224,
  // and its row 16 belongs there.
  const int half = (o / r) / 2;
  int row = s / r - half;
  const cv::Size strip_size(input_width, first_shape[2]);
  for (int j = 1; j < n; ++j) {
    std::vector<Tensor> maps;
    if (!Predict(strips[j], strip_size, maps)) return false;
    // Every strip has to yield the maps of strip 0 at the same width.
    THALVOX_REQUIRE(maps.size() == stitched.size());
    THALVOX_REQUIRE(half >= 0 && row >= 0);
    for (size_t i = 0; i < maps.size(); ++i) {
      const Tensor& map = maps[i];
      Tensor& whole = stitched[i];
      THALVOX_REQUIRE(map.w == whole.w);
      // Rows past the stitched height (a strip taller than the layout) are
      // not copied.
      const int rows = std::min(map.h - half, whole.h - row);
      if (rows <= 0) continue;
      std::memcpy(whole.data.data() + static_cast<size_t>(row) * static_cast<size_t>(map.w),
                  map.data.data() + static_cast<size_t>(half) * static_cast<size_t>(map.w),
                  static_cast<size_t>(rows) * static_cast<size_t>(map.w) * sizeof(float));
    }
    // Advances by the distance between strips, 224 rows in the example, so strip 2 is written from
    // row 464.
    row += (s - o) / r;
  }
  for (Tensor& t : stitched) heatmaps.push_back(std::move(t));
  return true;
}

}  // namespace Thalvox
