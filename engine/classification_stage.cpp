// Main and copy class stage.
#include <string>
#include <vector>

#include "backend/src/backend/base_network.h"
#include "engine/engine.h"
#include "engine/engine_status.h"
#include "engine/settings.h"
#include "engine/stage_input.h"

namespace ClassifierEngineV2 {
namespace {

// The class name at index; the counts always match the lists once loaded.
const std::string& label_at(const std::vector<std::string>& labels, int32_t index) {
  // Static because the function returns a reference, which must stay valid after the call. It
  // covers a negative index and one at or past the end of the list.
  static const std::string unknown = "unknown";
  return index >= 0 && static_cast<std::size_t>(index) < labels.size()
             ? labels[static_cast<std::size_t>(index)]
             : unknown;
}

}  // namespace

// Each check returns its own status code before any ranking, name or score is written to the
// record. image and record both go to square_network_input, which fills the tensor the network
// runs on.
int Engine::RunClassification(const cv::Mat& image, ClassifierOutput& record) {
  if (classificationNet == nullptr) return kNoClassificationNetwork;
  using namespace classification_settings;
  const int side =
      target_side(configBlocks, kTargetSideKey, kMinTargetSide, kMaxTargetSide, kDefaultTargetSide);
  square_network_input(image, side, record, classificationInput);
  const std::vector<backend::Tensor> inputs{classificationInput};

  std::vector<backend::Tensor> outputs;
  std::vector<std::vector<int>> shapes;
  classificationNet->Predict(inputs, {"output"}, {false}, outputs, shapes);
  // Outputs are told apart by position, main scores first and copy scores second. Both lists are
  // checked because both are indexed at 0 and 1 below.
  if (outputs.size() != 2 || shapes.size() != 2) return kClassificationOutputs;
  const float* main_scores = output_scores(outputs[0], shapes[0], numMainLabels);
  const float* copy_scores = output_scores(outputs[1], shapes[1], numCopyLabels);
  // Both score sets are tested before either is ranked, so a mismatch in one leaves both rankings
  // as they were.
  if (main_scores == nullptr || copy_scores == nullptr) return kClassCountMismatch;

  record.mainRanking = rank_scores(main_scores, numMainLabels);
  record.copyRanking = rank_scores(copy_scores, numCopyLabels);
  // With an empty class list there is no best class: its fields stay as they are.
  if (!record.mainRanking.empty()) {
    // Ranking entries are (class index, score) pairs, the best in front: a front of (3, 0.9)
    // stores the name at mainLabels[3] and a tagScore of 0.9.
    record.tagName = label_at(mainLabels, record.mainRanking.front().first);
    record.tagScore = record.mainRanking.front().second;
  }
  if (!record.copyRanking.empty()) {
    record.copyID = record.copyRanking.front().first;
    record.copyName = label_at(copyLabels, record.copyID);
    record.copyScore = record.copyRanking.front().second;
  }
  return kSuccess;
}

}  // namespace ClassifierEngineV2
