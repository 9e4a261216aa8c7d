// Pre-processing: turns the page image into what the network takes. Picks a
// resize factor by the configured strategy, resizes, turns the image a
// quarter turn for the short-side strategy, pads the bottom and right edges
// to stride multiples, and converts to a normalised [1, C, H, W] float
// tensor, whole or as overlapping horizontal strips. The factor it used goes
// into the shared parameter set, where later stages map boxes back.
#pragma once

#include <memory>
#include <vector>

#include <opencv2/core.hpp>

#include "backend/src/backend/mnn/mnn_tensor.h"
#include "backend/src/backend/sysinfo.h"
#include "detection/src/base/param.h"

namespace Thalvox {

class BasePreprocessor {
 public:
  BasePreprocessor() = default;

  // Shares the parameter set of the current prediction.
  void LoadConfig(const std::shared_ptr<BaseParam>& p);

  // The image step: resize, turn, pad; sets scale_used (and rotate,
  // split_size, resize_strategy where the strategy says so).
  void Preprocess(const cv::Mat& src, cv::Mat& dst);
  // Image step, then one tensor; out is replaced.
  void Preprocess(const cv::Mat& src, backend::Tensor& out);
  // Image step, then one tensor per strip of split_size rows, consecutive
  // strips sharing split_overlap rows; appended to out.
  void Preprocess(const cv::Mat& src, std::vector<backend::Tensor>& out);
  // Batch form: not supported, returns at once.
  void Preprocess(const std::vector<cv::Mat>& images, backend::Tensor& out, std::vector<int>& a,
                  std::vector<float>& b);
  void Pad(cv::Mat& image);

  std::shared_ptr<BaseParam> param;
  backend::BaseSysInfo sysinfo;  // gathered at construction; read by no step

 private:
  // The image step for a form that only reads its result, which may then
  // share an unchanged page with src.
  void PrepareToRead(const cv::Mat& src, cv::Mat& image);

  bool reading_only_ = false;
  // The tensor of the last whole-page request, reused by the next of its size.
  backend::Tensor input_{backend::kFloat32, {1}, "cpu"};
};

}  // namespace Thalvox
