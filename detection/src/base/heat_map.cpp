#include "detection/src/base/heat_map.h"

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <cstring>
#include <limits>

#include "detection/src/base/check.h"

namespace Thalvox {

namespace {

// c * h * w, refusing negative dimensions and counts beyond an int.
int element_count(int c, int h, int w) {
  THALVOX_CHECK(c >= 0 && h >= 0 && w >= 0);
  const int64_t n = static_cast<int64_t>(c) * h * w;
  THALVOX_CHECK(n <= std::numeric_limits<int>::max());
  return static_cast<int>(n);
}

}  // namespace

Tensor::Tensor(int c, int h, int w)
    : c(c), h(h), w(w), size(element_count(c, h, w)), data(static_cast<size_t>(size), 0.0f) {}

Tensor::Tensor(const float* src, int c, int h, int w)
    : c(c), h(h), w(w), size(element_count(c, h, w)) {
  THALVOX_CHECK(src != nullptr || size == 0);
  data.assign(src, src + size);
}

Tensor::Tensor(const cv::Mat& image) {
  THALVOX_CHECK(image.depth() == CV_32F);
  THALVOX_CHECK(image.isContinuous());
  THALVOX_CHECK(image.dims <= 2);
  c = image.channels();
  h = image.rows;
  w = image.cols;
  size = element_count(c, h, w);
  const float* src = image.ptr<float>();
  data.assign(src, src + size);
}

void Tensor::Visualize(const std::string& /*name*/, bool /*flag*/) const {}

void Tensor::Clamp(float lo, float hi) {
  if (!has_elements()) return;
  for (float& x : data) {
    if (x > hi) x = hi;
    if (x < lo) x = lo;
  }
}

void Tensor::ToCVMat(cv::Mat& out) {
  Clamp(0.0f, 1.0f);
  if (!has_elements() || c > CV_CN_MAX) {
    out.release();
    return;
  }
  THALVOX_CHECK(data.size() >= static_cast<size_t>(h) * w * c);
  out.create(h, w, CV_32FC(c));
  // Row by row: a kept buffer may be a non-continuous view.
  const size_t row_values = static_cast<size_t>(w) * static_cast<size_t>(c);
  for (int y = 0; y < h; ++y) {
    std::memcpy(out.ptr<float>(y), data.data() + static_cast<size_t>(y) * row_values,
                row_values * sizeof(float));
  }
}

void Tensor::ToClampedCVMat(cv::Mat& out) const {
  if (!has_elements() || c > CV_CN_MAX) {
    out.release();
    return;
  }
  THALVOX_CHECK(data.size() >= static_cast<size_t>(h) * w * c);
  out.create(h, w, CV_32FC(c));
  const size_t row_values = static_cast<size_t>(w) * static_cast<size_t>(c);
  for (int y = 0; y < h; ++y) {
    const float* src = data.data() + static_cast<size_t>(y) * row_values;
    float* dst = out.ptr<float>(y);
    // The comparisons of Clamp, in its order: NaN stays NaN.
    for (size_t i = 0; i < row_values; ++i) {
      float x = src[i];
      if (x > 1.0f) x = 1.0f;
      if (x < 0.0f) x = 0.0f;
      dst[i] = x;
    }
  }
}

void Tensor::ToCVMats(std::vector<cv::Mat>& out) const {
  const size_t plane = static_cast<size_t>(h) * static_cast<size_t>(w);
  THALVOX_CHECK(c <= 0 || (h >= 0 && w >= 0 && data.size() >= plane * static_cast<size_t>(c)));
  for (int i = 0; i < c; ++i) {
    cv::Mat m(h, w, CV_32FC1);
    if (plane > 0) {
      std::memcpy(m.ptr<float>(), data.data() + static_cast<size_t>(i) * plane,
                  plane * sizeof(float));
    }
    out.push_back(m);
  }
}

float Tensor::Max() const {
  float best = -FLT_MAX;
  if (!has_elements()) return best;
  for (float x : data) {
    if (x > best) best = x;
  }
  return best;
}

float Tensor::Min() const {
  float best = FLT_MAX;
  if (!has_elements()) return best;
  for (float x : data) {
    if (x < best) best = x;
  }
  return best;
}

std::vector<int> Tensor::shape() const { return {c, h, w}; }

std::string Tensor::shape_string() const {
  return "[" + std::to_string(c) + ", " + std::to_string(h) + ", " + std::to_string(w) + "]";
}

}  // namespace Thalvox
