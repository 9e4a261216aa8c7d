#include "engine/engine.h"

#include "backend/src/backend/base_network.h"
#include "detection/src/wrap/thalvox.h"
#include "engine/settings.h"
#include "engine/wall_clock.h"
#include "rules/ocr/ocr_driver.h"
#include "rules/title/title_driver.h"

namespace ClassifierEngineV2 {

// Needs the complete types from the included headers, as engine.h only forward-declares them.
Engine::~Engine() {
  delete detectionModel;
  delete classificationNet;
  delete directionNet;
}

int Engine::Classify(const cv::Mat& image, ClassifierOutput& record) {
  const int64_t start = wallMicros();
  record.needVLM = false;
  if (int code = RunDirection(image, record)) return code;
  if (int code = RunClassification(image, record)) return code;
  if (int code = RunDetection(image, record)) return code;
  record.timeCost = elapsedMs(start);
  return 0;
}

int Engine::Classify(ClassifierOutput& record, const std::string& title, float pageArea) {
  const int64_t start = wallMicros();
  if (title != "unknown") record.title = title;
  workingV3(record, title, pageArea);
  record.timeCost += elapsedMs(start);
  return 0;
}

int Engine::Classify(ClassifierOutput& record, const std::vector<OCRLine>& lines) {
  if (lines.empty()) return 0;
  const int64_t start = wallMicros();
  workingV2(lines, record, mainLabels);
  // Only the ID and name are reset; tagScore keeps the low value.
  if (record.tagScore < ocr_settings::kMinTagScore) {
    record.tagID = -1;
    record.tagName = "unknown";
  }
  record.timeCost += elapsedMs(start);
  return 0;
}

}  // namespace ClassifierEngineV2
