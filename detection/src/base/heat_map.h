// A small float map (channels x rows x columns) in which the segmentation
// detector hands its heat maps to post-processing. A plain value type.
#pragma once

#include <string>
#include <vector>

#include <opencv2/core.hpp>

namespace Thalvox {

class Tensor {
 public:
  Tensor() = default;
  // All elements 0.
  Tensor(int c, int h, int w);
  // Copies c * h * w elements from src.
  Tensor(const float* src, int c, int h, int w);
  // Copies a continuous image of 32-bit floats in its storage order.
  explicit Tensor(const cv::Mat& image);

  void Visualize(const std::string& name, bool flag) const;
  void Clamp(float lo, float hi);
  // Clamps the elements to [0, 1] in place, then copies them into an h x w
  // float image of c channels.
  void ToCVMat(cv::Mat& out);
  // The image ToCVMat gives, clamping on the way and leaving the elements of
  // this tensor as they are.
  void ToClampedCVMat(cv::Mat& out) const;
  // Appends one h x w single-channel image per channel.
  void ToCVMats(std::vector<cv::Mat>& out) const;
  float Max() const;
  float Min() const;
  std::vector<int> shape() const;
  std::string shape_string() const;

  int c = 0;
  int h = 0;
  int w = 0;
  int size = 0;
  std::vector<float> data;

 private:
  bool has_elements() const { return c >= 1 && h >= 1 && w >= 1; }
};

}  // namespace Thalvox
