// Orientation and language stage.
#include <string>
#include <vector>

#include "backend/src/backend/base_network.h"
#include "engine/engine.h"
#include "engine/engine_status.h"
#include "engine/settings.h"
#include "engine/stage_input.h"

namespace ClassifierEngineV2 {

// Runs one network for two answers, the page's quarter turn and its language. The output and shape
// checks come before direction, langScore or the language flags are set.
int Engine::RunDirection(const cv::Mat& image, ClassifierOutput& record) {
  using namespace direction_settings;
  if (directionNet == nullptr) return kNoDirectionNetwork;
  const int side =
      target_side(configBlocks, kTargetSideKey, kMinTargetSide, kMaxTargetSide, kDefaultTargetSide);
  square_network_input(image, side, record, directionInput);
  const std::vector<backend::Tensor> inputs{directionInput};

  std::vector<backend::Tensor> outputs;
  std::vector<std::vector<int>> shapes;
  directionNet->Predict(inputs, {"output1", "output2"}, {false, false}, outputs, shapes);
  if (outputs.size() != 2 || shapes.size() != 2) return kDirectionOutputs;
  const float* turns = output_scores(outputs[0], shapes[0], kQuarterTurns);
  const float* languages = output_scores(outputs[1], shapes[1], kLanguages);
  if (turns == nullptr || languages == nullptr) return kDirectionShapes;

  // The best class index is itself the number of quarter turns, so index 2 gives twice
  // kDegreesPerTurn.
  record.direction = rank_scores(turns, kQuarterTurns).front().first * kDegreesPerTurn;

  const auto language = rank_scores(languages, kLanguages).front();
  // The score is stored even when it is too low to set a language flag.
  record.langScore = language.second;
  // The comparison is strict: a score equal to the threshold is not confident. Both flags are then
  // false, as they are for a confident class that is neither kChinese nor kEnglish.
  const bool confident = static_cast<double>(language.second) > kLanguageThreshold;
  record.isChinese = confident && language.first == kChinese;
  record.isEnglish = confident && language.first == kEnglish;
  return kSuccess;
}

}  // namespace ClassifierEngineV2
