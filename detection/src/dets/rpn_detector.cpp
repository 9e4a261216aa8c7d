#include "detection/src/dets/rpn_detector.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "detection/src/base/check.h"
#include "detection/src/base/log_places.h"
#include "detection/src/base/nan_order.h"

namespace Thalvox {

namespace {

// Multiplies in 64 bits, so 70000 x 70000 does not wrap as it would in int. An empty shape gives
// 1.
int64_t element_count(const std::vector<int>& shape) {
  int64_t n = 1;
  for (int d : shape) n *= d;
  return n;
}

}  // namespace

// The check's expression text and place go into `failure`, which Decode's
// callers report: Predict as a failed check, TryPredict as an error.
#define RPN_OUTPUT_CHECK_AT(expr, place) failure.Note((expr), #expr, (place))

void RPNDetector::Predict(backend::Tensor& input, cv::Size size, std::vector<Polygon>& out) {
  Failure failure;
  if (!Decode(input, size, out, failure)) {
    check_failed(failure.expr, failure.place.file, failure.place.line, __PRETTY_FUNCTION__);
  }
}

bool RPNDetector::TryPredict(backend::Tensor& input, cv::Size size, std::vector<Polygon>& out) {
  Failure failure;
  if (Decode(input, size, out, failure)) return true;
  return check_error(failure.expr, failure.place.file, failure.place.line, __PRETTY_FUNCTION__);
}

bool RPNDetector::Decode(backend::Tensor& input, cv::Size size, std::vector<Polygon>& out,
                         Failure& failure) {
  const auto* rpn = dynamic_cast<const RPNParam*>(param.get());
  THALVOX_CHECK(rpn != nullptr);
  out.clear();

  std::vector<backend::Tensor> outputs;
  std::vector<std::vector<int>> shapes;
  Run(input, {"output1"}, outputs, shapes);
  if (!RPN_OUTPUT_CHECK_AT(!outputs.empty() && shapes[0].size() == 4, REPORT_HERE)) return false;
  const float* values = outputs[0].GetDataPtr<float>();
  const int feature_nn = shapes[0][3];
  if (!RPN_OUTPUT_CHECK_AT(feature_nn > 0, log_place::kRpnFeatureCount)) return false;
  // The values before the score are (x, y) pairs: the polygon's own check.
  if (!RPN_OUTPUT_CHECK_AT((feature_nn - 1) % 2 == 0, log_place::kPolygonPairs)) return false;
  const int classes = shapes[0][1];
  const int cells = shapes[0][2];
  if (!RPN_OUTPUT_CHECK_AT(shapes[0][0] >= 1 && classes >= 0 && cells >= 0, REPORT_HERE)) {
    return false;
  }
  if (!RPN_OUTPUT_CHECK_AT(element_count(shapes[0]) <= outputs[0].GetElementCount(), REPORT_HERE)) {
    return false;
  }

  // Further outputs: one vector per cell (rank 3) or per class and cell.
  struct FeatureSource {
    const float* values;
    int depth;
    bool per_cell;
  };
  std::vector<FeatureSource> sources;
  for (size_t j = 1; j < outputs.size(); ++j) {
    const std::vector<int>& shape = shapes[j];
    if (!RPN_OUTPUT_CHECK_AT(!shape.empty() && shape.back() >= 0, REPORT_HERE)) return false;
    const bool per_cell = shape.size() == 3;
    const int64_t rows = per_cell ? static_cast<int64_t>(cells)
                                  : static_cast<int64_t>(classes) * static_cast<int64_t>(cells);
    if (!RPN_OUTPUT_CHECK_AT(rows * shape.back() <= outputs[j].GetElementCount(), REPORT_HERE)) {
      return false;
    }
    sources.push_back({outputs[j].GetDataPtr<float>(), shape.back(), per_cell});
  }

  const float max_x = static_cast<float>(size.width) - 1.0f;
  const float max_y = static_cast<float>(size.height) - 1.0f;
  for (int k = 0; k < classes; ++k) {
    for (int m = 0; m < cells; ++m) {
      const float* cell = values + (static_cast<int64_t>(k) * cells + m) * feature_nn;
      float score = cell[feature_nn - 1];
      if (score > 1.0f) score = 1.0f;
      if (rpn->det_thresh > score) continue;

      std::vector<float> coords(cell, cell + feature_nn - 1);
      for (size_t i = 0; i < coords.size(); ++i) {
        float& v = coords[i];
        v = std::min(v, i % 2 == 0 ? max_x : max_y);
        if (v <= 0.0f) v = 0.0f;
      }
      std::vector<std::vector<float>> features;
      for (const FeatureSource& src : sources) {
        const int64_t row = src.per_cell ? m : static_cast<int64_t>(k) * cells + m;
        const float* begin = src.values + row * src.depth;
        features.emplace_back(begin, begin + src.depth);
      }

      Polygon polygon(coords, score, k);
      polygon.attributes.assign(features.size(), {0, 0.0f});
      polygon.features = std::move(features);
      polygon.quad_reorder_geometric();

      if (rpn->topk >= 2) {
        std::vector<std::pair<int, float>> ranked(static_cast<size_t>(classes));
        for (int c = 0; c < classes; ++c) {
          ranked[c] = {c,
                       values[(static_cast<int64_t>(c) * cells + m) * feature_nn + feature_nn - 1]};
        }
        // Highest first, NaN last, so the order is strict for every input.
        std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
          return nan_last_greater(a.second, b.second);
        });
        ranked.resize(std::min<size_t>(static_cast<size_t>(rpn->topk), ranked.size()));
        polygon.candidates = std::move(ranked);
      }
      out.push_back(std::move(polygon));
    }
  }
  return true;
}

}  // namespace Thalvox
