#include "detection/src/prep/base_preproc.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <stdexcept>
#include <string>

#include <opencv2/imgproc.hpp>

#include "detection/src/base/check.h"
#include "detection/src/base/log_places.h"
#include "detection/src/base/string_utils.h"

namespace Thalvox {

namespace {

// s = q when q < max_scale, else max_scale.
float bounded(float q, float max_scale) { return q < max_scale ? q : max_scale; }

float resize_factor(BaseParam& p, int rows, int cols) {
  const int short_side = std::min(rows, cols);
  const int long_side = std::max(rows, cols);
  const float insize = static_cast<float>(p.insize);
  float s = p.max_scale;
  const std::string& strategy = p.resize_strategy;
  if (strategy == "resize_by_long") {
    const float q = insize / static_cast<float>(long_side);
    s = p.max_scale < q ? p.max_scale : q;
  } else if (strategy == "resize_by_height") {
    if (p.stride >= 1) s = bounded(insize / static_cast<float>(rows), p.max_scale);
  } else if (strategy == "resize_by_width") {
    if (p.stride >= 1) s = bounded(insize / static_cast<float>(cols), p.max_scale);
  } else if (strategy == "resize_by_short") {
    float t = p.max_scale * static_cast<float>(short_side);
    if (p.stride >= 1) {
      const double stride = p.stride;
      t = static_cast<float>(std::ceil(static_cast<double>(t) / stride) * stride);
      s = t / static_cast<float>(short_side);
    }
    if (static_cast<double>(t) > static_cast<double>(p.insize)) {
      s = static_cast<float>(static_cast<double>(p.insize) / short_side);
    }
    p.rotate = rows < cols;
    p.split_size = p.insize;
  } else if (strategy == "resize_by_area") {
    const float area = static_cast<float>(static_cast<int64_t>(rows) * cols);
    const float insize2 = static_cast<float>(static_cast<double>(p.insize) * p.insize);
    if (p.max_scale * (p.max_scale * area) > insize2) s = std::sqrt(insize2 / area);
  } else {
    std::cout << "Unsupported resize strategy!" << std::endl;
    throw std::runtime_error("Unsupported resize strategy!");
  }
  return s;
}

// Bilinear resize by s on both axes, each side the rounded product.
void resize_by(const cv::Mat& src, float s, cv::Mat& dst) {
  const double w = src.cols * static_cast<double>(s);
  const double h = src.rows * static_cast<double>(s);
  // The resize routine rounds each side with cvRound.
  if (cvRound(w) >= 1 && cvRound(h) >= 1) {
    cv::resize(src, dst, cv::Size(), s, s, cv::INTER_LINEAR);
    return;
  }
  // A factor that would leave no pixel (an input size of 0, a tiny page)
  // keeps one row or column rather than failing inside the resize.
  const cv::Size size(std::max(cvRound(w), 1), std::max(cvRound(h), 1));
  cv::resize(src, dst, size, 0, 0, cv::INTER_LINEAR);
}

// uint8 [1, H, W, C] -> float [1, C, H, W], minus 128, over stddev.
backend::Tensor to_network_tensor(const cv::Mat& image, float stddev) {
  backend::Tensor t(backend::kFloat32, {1}, "cpu");
  t.AssignNormalisedPlanar(image, 128.0f, stddev);
  return t;
}

}  // namespace

void BasePreprocessor::LoadConfig(const std::shared_ptr<BaseParam>& p) { param = p; }

void BasePreprocessor::Preprocess(const cv::Mat& src, cv::Mat& dst) {
  THALVOX_CHECK(param != nullptr);
  BaseParam& p = *param;
  if (p.force_area) p.resize_strategy = "resize_by_area";
  const float s = resize_factor(p, src.rows, src.cols);

  if (s == 1.0f || src.empty()) {
    // The tensor forms only read an unturned page: it need not be copied.
    dst = reading_only_ && !p.rotate ? src : src.clone();
  } else {
    resize_by(src, s, dst);
  }
  if (p.rotate && !dst.empty()) cv::rotate(dst, dst, cv::ROTATE_90_CLOCKWISE);
  p.turned_cols = p.rotate ? dst.cols : 0;
  p.turned_pad = 0;

  if (p.stride >= 1 && !dst.empty()) {
    const int rest_rows = dst.rows % p.stride;
    const int rest_cols = dst.cols % p.stride;
    const int pad_bottom = rest_rows == 0 ? 0 : p.stride - rest_rows;
    const int pad_right = rest_cols == 0 ? 0 : p.stride - rest_cols;
    if (pad_bottom != 0 || pad_right != 0) {
      const cv::Scalar fill =
          dst.channels() == 3 ? cv::Scalar(128, 128, 128) : cv::Scalar(128, 0, 0, 0);
      cv::copyMakeBorder(dst, dst, 0, pad_bottom, 0, pad_right, cv::BORDER_CONSTANT, fill);
    }
    if (p.rotate) p.turned_pad = pad_right;
  }
  p.scale_used = s;
}

void BasePreprocessor::PrepareToRead(const cv::Mat& src, cv::Mat& image) {
  reading_only_ = true;
  try {
    Preprocess(src, image);
  } catch (...) {
    reading_only_ = false;
    throw;
  }
  reading_only_ = false;
}

void BasePreprocessor::Preprocess(const cv::Mat& src, backend::Tensor& out) {
  cv::Mat image;
  PrepareToRead(src, image);
  const BaseParam& p = *param;
  if (!contains(p.method_name, "ctpn")) {
    // The last page's elements are written over when nobody holds them.
    input_.AssignNormalisedPlanar(image, 128.0f, p.stddev);
    out = input_;
    return;
  }
  cv::Mat f;
  image.convertTo(f, CV_32F);
  if (f.channels() == 3) {
    cv::subtract(f, cv::Scalar(p.mean[0], p.mean[1], p.mean[2]), f);
  } else {
    cv::subtract(f, cv::Scalar(128, 0, 0, 0), f);
  }
  f.convertTo(f, -1, 1.0 / static_cast<double>(p.stddev));
  backend::Tensor t(std::vector<cv::Mat>{f}, "cpu");
  t.Permute({0, 3, 1, 2});
  out = t;
}

void BasePreprocessor::Preprocess(const cv::Mat& src, std::vector<backend::Tensor>& out) {
  cv::Mat image;
  PrepareToRead(src, image);
  const BaseParam& p = *param;
  // The strip layout needs a positive stride and an advance of at least one
  // row; the stitching of the heat maps relies on both.
  if (p.stride < 1) THALVOX_FATAL_AT(log_place::kStripSplit, "stride should be positive!\n");
  if (p.split_size % p.stride != 0) {
    THALVOX_FATAL_AT(log_place::kStripSplit, "split_size mod stride should be zero!\n");
  }
  if (p.split_overlap < 0 || p.split_overlap >= p.split_size) {
    THALVOX_FATAL_AT(log_place::kStripSplit, "split_overlap should be in [0, split_size)!\n");
  }
  const int64_t rows = image.rows;
  if (rows < 1) return;
  const int64_t size = p.split_size;
  const int64_t advance = size - p.split_overlap;
  for (int64_t y = 0;; y += advance) {
    const int64_t end = std::min(y + size, rows);
    const cv::Mat strip = image.rowRange(static_cast<int>(y), static_cast<int>(end));
    out.push_back(to_network_tensor(strip, p.stddev));
    if (y + size >= rows) break;
  }
}

void BasePreprocessor::Preprocess(const std::vector<cv::Mat>& /*images*/, backend::Tensor& /*out*/,
                                  std::vector<int>& /*a*/, std::vector<float>& /*b*/) {}

void BasePreprocessor::Pad(cv::Mat& /*image*/) {}

}  // namespace Thalvox
