// The result record of one request and the OCR line handed in by the caller.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ClassifierEngineV2 {

struct ClassifierOutput {
  int32_t tagID = -1;
  std::string tagName = "unknown";
  float tagScore = 0.0f;
  bool hasTable = false;
  bool hasFormula = false;
  bool hasHandwritten = false;
  bool isChinese = false;
  bool isEnglish = false;
  bool isSpecificDoc = false;
  float langScore = 0.0f;
  int32_t copyID = 0;
  std::string copyName = "unknown";
  float copyScore = 0.0f;
  // (class index, score), best first.
  std::vector<std::pair<int32_t, float>> mainRanking;
  std::vector<std::pair<int32_t, float>> copyRanking;
  float timeCost = 0.0f;
  bool needVLM = false;
  int32_t numChineseChars = 0;
  int32_t numEnglishChars = 0;
  int32_t numFormula = 0;
  int32_t numHandwritten = 0;
  float handwrittenArea = 0.0f;
  int32_t numTable = 0;
  int32_t imgHeight = 0;
  int32_t imgWidth = 0;
  int32_t direction = 0;
  // Empty, or the 8 corner coordinates x0, y0, ..., x3, y3 of the title box.
  std::vector<int32_t> titlePosition;
  std::string title = "unknown";
  std::string label = "unknown";
  std::string labelL1 = "unknown";
  std::string labelL2 = "unknown";
  std::string labelL3 = "unknown";
  // Settings read by the detection stage.
  float tableAreaThreshold = 0.2f;
  int32_t minHandwrittenCount = 3;
  int32_t minFormulaCount = 2;
  // The implicit destructor releases the strings and lists; no destructor is
  // declared so that records keep their implicit moves.
};

struct OCRLine {
  std::string text;
};

}  // namespace ClassifierEngineV2
