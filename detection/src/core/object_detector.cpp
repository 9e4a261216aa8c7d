// The prediction of one detection: pre-processing, the network stage of the
// configured family, post-processing, then transcription of every box.
#include "detection/src/core/object_detector.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "detection/src/base/check.h"
#include "detection/src/base/heat_map.h"
#include "detection/src/base/polygon.h"
#include "detection/src/base/saturating_int.h"
#include "detection/src/base/string_utils.h"
#include "detection/src/dets/rpn_detector.h"
#include "detection/src/dets/seg_detector.h"
#include "detection/src/post/base_postproc.h"
#include "detection/src/prep/base_preproc.h"

namespace Thalvox {

namespace {

constexpr const char* kNetworkStrideKey = "network_stride";

// Lends the segmentation stage's network to the regression stage and takes
// it back on every way out.
class NetworkLoan {
 public:
  NetworkLoan(SEGDetector& owner, RPNDetector& borrower) : borrower_(borrower) {
    borrower_.network = owner.network;
  }
  ~NetworkLoan() { borrower_.network = nullptr; }
  NetworkLoan(const NetworkLoan&) = delete;
  NetworkLoan& operator=(const NetworkLoan&) = delete;

 private:
  RPNDetector& borrower_;
};

// The mask recipes read maps in groups: soft and hard halves for tbe, groups
// of three for craft, each group of one size. Maps from a package's network
// that do not group so are reported and refused.
bool heat_maps_fit(const std::string& method, const std::vector<Tensor>& maps) {
  const auto same_size = [&maps](size_t a, size_t b) {
    return maps[a].h == maps[b].h && maps[a].w == maps[b].w;
  };
  if (method == "tbe") {
    if (!THALVOX_ERROR_UNLESS(maps.size() % 2 == 0)) return false;
    const size_t half = maps.size() / 2;
    for (size_t i = 0; i < half; ++i) {
      if (!THALVOX_ERROR_UNLESS(same_size(i, i + half))) return false;
    }
  } else if (method == "craft") {
    if (!THALVOX_ERROR_UNLESS(maps.size() % 3 == 0)) return false;
    for (size_t g = 0; g < maps.size(); g += 3) {
      if (!THALVOX_ERROR_UNLESS(same_size(g, g + 1) && same_size(g, g + 2))) return false;
    }
  }
  return true;
}

}  // namespace

ObjectDetector::ObjectDetector(backend::BaseNetwork* network)
    : preprocessor_(std::make_unique<BasePreprocessor>()),
      seg_detector_(std::make_unique<SEGDetector>()),
      rpn_detector_(std::make_unique<RPNDetector>()),
      postprocessor_(std::make_unique<BasePostprocessor>()) {
  seg_detector_->Init(network);
}

ObjectDetector::~ObjectDetector() = default;

void ObjectDetector::InitCodec(const std::vector<std::string>& list) {
  if (&list != &codec_) codec_ = list;
}

bool ObjectDetector::Predict(const cv::Mat& image, std::vector<Polygon>& polygons) {
  preprocessor_->LoadConfig(param_);
  seg_detector_->LoadConfig(param_);
  rpn_detector_->LoadConfig(param_);
  postprocessor_->LoadConfig(param_);

  const std::string& method = param_ ? param_->method_name : unsupported_method_;
  if (param_ && contains(method, "east")) {
    backend::Tensor tensor(backend::kFloat32, {1}, "cpu");
    preprocessor_->Preprocess(image, tensor);
    const float s = param_->scale_used;
    const cv::Size size(trunc_i32(static_cast<float>(image.cols) * s),
                        trunc_i32(static_cast<float>(image.rows) * s));
    std::vector<Polygon> raw;
    {
      const NetworkLoan loan(*seg_detector_, *rpn_detector_);
      if (!rpn_detector_->TryPredict(tensor, size, raw)) return false;
    }
    postprocessor_->Postprocess(raw, polygons);
  } else if (param_ && (contains(method, "tcbp") || contains(method, "craft") ||
                        contains(method, "mts3") || contains(method, "tbe"))) {
    std::vector<Tensor> heat_maps;
    int input_side = 0;
    int map_side = 0;
    if (param_->split) {
      std::vector<backend::Tensor> strips;
      preprocessor_->Preprocess(image, strips);
      THALVOX_CHECK(!strips.empty());
      if (!seg_detector_->Predict(strips, cv::Size(), heat_maps)) return false;
      if (!THALVOX_ERROR_UNLESS(!heat_maps.empty())) return false;
      const std::vector<int> shape = strips[0].GetTensorShape();
      THALVOX_CHECK(shape.size() == 4);
      input_side = shape[3];
      map_side = heat_maps[0].w;
    } else {
      backend::Tensor tensor(backend::kFloat32, {1}, "cpu");
      preprocessor_->Preprocess(image, tensor);
      if (!seg_detector_->Predict(tensor, cv::Size(), heat_maps)) return false;
      if (!THALVOX_ERROR_UNLESS(!heat_maps.empty())) return false;
      const std::vector<int> shape = tensor.GetTensorShape();
      THALVOX_CHECK(shape.size() == 4);
      input_side = shape[2];
      map_side = heat_maps[0].h;
    }
    if (!THALVOX_ERROR_UNLESS(map_side > 0)) return false;
    if (!heat_maps_fit(param_->method_name, heat_maps)) return false;
    // Input pixels per heat-map pixel, read by post-processing in this call.
    float ratio = static_cast<float>(input_side / map_side);
    param_->extras[kNetworkStrideKey] = &ratio;
    postprocessor_->Postprocess(heat_maps, polygons);
    // The address dies with this call; leave none behind.
    param_->extras.erase(kNetworkStrideKey);
  } else {
    std::printf("Algo NOT Supported: %s\n", method.c_str());
    std::fflush(stdout);
  }
  Transcribe(polygons);
  return true;
}

void ObjectDetector::Predict(const std::vector<cv::Mat>& /*images*/,
                             std::vector<std::vector<Polygon>>& /*lists*/) {}

void ObjectDetector::Transcribe(std::vector<Polygon>& polygons) const {
  for (Polygon& polygon : polygons) polygon.transcribe(codec_);
}

}  // namespace Thalvox
