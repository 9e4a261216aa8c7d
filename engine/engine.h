// The loaded model set: detection model, classification and orientation
// networks, class names and configuration blocks, with the page, title and
// OCR entries that run on it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "backend/src/backend/mnn/mnn_tensor.h"
#include "engine/record/classifier_output.h"

namespace Thalvox {
class Model;
}
namespace backend {
class BaseNetwork;
}

namespace ClassifierEngineV2 {

class Engine {
 public:
  Engine() = default;
  // Deletes the detection model, then the two networks.
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Loads the model package at path; returns a loading code (EngineStatus).
  // What was built before a failure stays in the engine.
  int InitModels(const std::string& path);

  // The page pipeline on a 3-channel 8-bit BGR image: orientation and
  // language, classification, detection. 0 or the first stage code.
  int Classify(const cv::Mat& image, ClassifierOutput& record);
  // The title entry; uses no member of the engine, so it needs none. Always 0.
  static int Classify(ClassifierOutput& record, const std::string& title, float pageArea);
  // The OCR entry; reads only the main class names. Always 0.
  int Classify(ClassifierOutput& record, const std::vector<OCRLine>& lines);

  int RunDirection(const cv::Mat& image, ClassifierOutput& record);
  int RunClassification(const cv::Mat& image, ClassifierOutput& record);
  int RunDetection(const cv::Mat& image, ClassifierOutput& record);

  // Owned; null until built.
  Thalvox::Model* detectionModel = nullptr;
  backend::BaseNetwork* classificationNet = nullptr;
  backend::BaseNetwork* directionNet = nullptr;
  std::vector<std::string> mainLabels;
  std::vector<std::string> copyLabels;
  int32_t numMainLabels = 0;
  int32_t numCopyLabels = 0;
  // config.yaml top-level key to its whole block.
  std::map<std::string, std::string> configBlocks;

 private:
  // The network inputs of the last page, whose elements the next page of the
  // same size writes over.
  backend::Tensor directionInput{backend::kFloat32, {1}, "cpu"};
  backend::Tensor classificationInput{backend::kFloat32, {1}, "cpu"};
};

}  // namespace ClassifierEngineV2
