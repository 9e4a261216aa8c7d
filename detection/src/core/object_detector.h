// The object detector ties the stages of one detection together: it owns
// the pre-processor, the network stage and the post-processor, builds the
// parameter set they share for every detection, and transcribes the boxes.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "detection/src/base/param.h"
#include "detection/src/base/runtime_config.h"

namespace backend {
class BaseNetwork;
}

namespace Thalvox {

class BasePreprocessor;
class RPNDetector;
class SEGDetector;
class BasePostprocessor;
class Polygon;

class ObjectDetector {
 public:
  // Takes the network over.
  explicit ObjectDetector(backend::BaseNetwork* network);
  ~ObjectDetector();
  ObjectDetector(const ObjectDetector&) = delete;
  ObjectDetector& operator=(const ObjectDetector&) = delete;

  void InitCodec(const std::vector<std::string>& list);
  // Builds a fresh parameter set from the model's configuration; a missing
  // required key ends the process.
  void InitConfig(const std::map<std::string, std::string>& config);
  // Applies the caller's per-call settings to the current set.
  void UpdateConfig(const RuntimeConfig& runtime);

  // Appends the boxes found on image to polygons and transcribes them all.
  // False, after a report on the log, when the network's heat maps do not
  // have the shapes the method reads.
  bool Predict(const cv::Mat& image, std::vector<Polygon>& polygons);
  // Batch form: not supported, returns at once.
  void Predict(const std::vector<cv::Mat>& images, std::vector<std::vector<Polygon>>& lists);
  void Transcribe(std::vector<Polygon>& polygons) const;

  const std::shared_ptr<BaseParam>& param() const { return param_; }
  const std::vector<std::string>& codec() const { return codec_; }

 private:
  std::unique_ptr<BasePreprocessor> preprocessor_;
  // One network serves both families: the segmentation stage owns it and
  // the regression stage borrows it for the length of a prediction.
  std::unique_ptr<SEGDetector> seg_detector_;
  std::unique_ptr<RPNDetector> rpn_detector_;
  std::unique_ptr<BasePostprocessor> postprocessor_;
  std::shared_ptr<BaseParam> param_;
  std::vector<std::string> codec_;
  // The configured method when it selects no family; named in the report of
  // a detection that cannot run.
  std::string unsupported_method_;
};

}  // namespace Thalvox
