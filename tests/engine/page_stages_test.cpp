/*
 * Runs the engine's orientation and classification stages on fake networks, so that input
 * preparation, the reading of scores and the error codes are tested without a model package. The
 * fixture points the engine at a fake, the stage hands that fake a prepared page, and the fake
 * answers with the scores the test chose. A test then checks the input the fake kept, the return
 * code and the record the stage filled. Engine and record live for a whole test, so a loop over
 * cases carries their state from one case to the next unless it resets it.
 */
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include "backend/src/backend/base_network.h"
#include "backend/src/backend/mnn/mnn_tensor.h"
#include "engine/engine.h"
#include "engine/engine_status.h"
#include "tests/support/null_network.h"

namespace ClassifierEngineV2 {
namespace {

// A network that returns fixed outputs and keeps the last input it was given.
class FakeNetwork : public test_support::NullNetwork {
 public:
  using NullNetwork::Predict;
  // Without shapes, each score list is reported as one row: three scores give {1, 3}. Shapes that
  // are given must be at least as many as the score lists, since Predict indexes both with the
  // same i. They need not agree with the number of scores, which lets a test report {0, 4} over no
  // data.
  explicit FakeNetwork(std::vector<std::vector<float>> scores,
                       std::vector<std::vector<int>> shapes = {})
      : scores_(std::move(scores)), shapes_(std::move(shapes)) {
    if (shapes_.empty()) {
      for (const auto& s : scores_) shapes_.push_back({1, static_cast<int>(s.size())});
    }
  }

  // Appends to outputs and shapes without clearing them, so entries already there stay in front.
  // The names and flags are ignored: outputs come in the order of scores_.
  void Predict(const std::vector<backend::Tensor>& inputs, const std::vector<std::string>&,
               const std::vector<bool>&, std::vector<backend::Tensor>& outputs,
               std::vector<std::vector<int>>& shapes) override {
    ++calls;
    last_input = inputs;
    for (std::size_t i = 0; i < scores_.size(); ++i) {
      outputs.emplace_back(scores_[i].data(), backend::kFloat32, shapes_[i], "cpu");
      shapes.push_back(shapes_[i]);
    }
  }

  // Value of the last input at channel c, row y, column x.
  float input_at(int c, int y, int x) const {
    // The layout is batch, channel, row, column, and only the first batch item is read. In a 512
    // square, channel 1, row 0, column 3 is element (1 * 512 + 0) * 512 + 3 = 262147. Before the
    // first Predict, at(0) throws because no input is kept.
    const std::vector<int> shape = last_input.at(0).GetTensorShape();
    const float* data = last_input.at(0).GetDataPtr<float>();
    return data[(static_cast<std::size_t>(c) * shape[2] + y) * shape[3] + x];
  }

  int calls = 0;
  std::vector<backend::Tensor> last_input;

 private:
  std::vector<std::vector<float>> scores_;
  std::vector<std::vector<int>> shapes_;
};

// The engine does not own these here: the fixture releases them.
class PageStagesTest : public ::testing::Test {
 protected:
  // Members are destroyed in reverse order, so both fakes are gone before the engine's destructor
  // runs. Clearing the pointers here keeps the engine from reaching freed networks.
  ~PageStagesTest() override {
    engine.directionNet = nullptr;
    engine.classificationNet = nullptr;
  }

  // Output 0 holds the four turn scores and output 1 the three language scores. The assignment
  // frees the previous fake, so a pointer returned by an earlier call is dead, and the engine must
  // be pointed at the new one before its next run.
  FakeNetwork* direction(std::vector<float> turns, std::vector<float> languages) {
    direction_ = std::make_unique<FakeNetwork>(
        std::vector<std::vector<float>>{std::move(turns), std::move(languages)});
    engine.directionNet = direction_.get();
    return direction_.get();
  }

  // Takes whole output lists, unlike direction(), so a test can also give the wrong number of
  // outputs or shapes of its own.
  FakeNetwork* classification(std::vector<std::vector<float>> scores,
                              std::vector<std::vector<int>> shapes = {}) {
    classification_ = std::make_unique<FakeNetwork>(std::move(scores), std::move(shapes));
    engine.classificationNet = classification_.get();
    return classification_.get();
  }

  Engine engine;
  ClassifierOutput record;
  std::unique_ptr<FakeNetwork> direction_;
  std::unique_ptr<FakeNetwork> classification_;
};

TEST_F(PageStagesTest, InputIsTheScaledPageCentredOnGrey) {
  struct Case {
    int rows, cols;
    int top, left, height, width;  // where the page lands in the 512 square
  };
  // The longer side is scaled to 512 and the other by the same factor, rounded down: 200 * 512 /
  // 300 = 341.3 gives 341. Half of the remaining 171 pixels, again rounded down, goes to the left
  // or top.
  const Case cases[] = {
      {1000, 500, 0, 128, 512, 256},  // scaled down, borders left and right
      {300, 200, 0, 85, 512, 341},    // enlarged by 512 / 300: 85 left, 86 right
      {200, 400, 128, 0, 256, 512},   // wide page: borders above and below
      {2000, 1, 0, 255, 512, 1},      // a side scaled to nothing keeps one pixel
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.cols));
    FakeNetwork* net = direction({1, 0, 0, 0}, {1, 0, 0});
    const cv::Mat page(c.rows, c.cols, CV_8UC3, cv::Scalar(255, 0, 192));  // B, G, R
    ASSERT_EQ(engine.RunDirection(page, record), 0);
    EXPECT_EQ(record.imgHeight, c.rows);
    EXPECT_EQ(record.imgWidth, c.cols);
    ASSERT_EQ(net->last_input.at(0).GetTensorShape(), (std::vector<int>{1, 3, 512, 512}));
    // The centre stays on the page even when it is one pixel wide: 255 + 1 / 2 is 255 in integers.
    const int cy = c.top + c.height / 2;
    const int cx = c.left + c.width / 2;
    // Channels in B, G, R order, (v - 128) / 128.
    EXPECT_EQ(net->input_at(0, cy, cx), 127.0f / 128.0f);
    // Green 0 becomes (0 - 128) / 128 = -1 and red 192 becomes 64 / 128 = 0.5. The border grey of
    // 128 becomes exactly 0, which is why the checks below tell page from border by comparing with
    // zero.
    EXPECT_EQ(net->input_at(1, cy, cx), -1.0f);
    EXPECT_EQ(net->input_at(2, cy, cx), 0.5f);
    // The page's first and last columns and rows, and the grey just outside.
    EXPECT_NE(net->input_at(0, cy, c.left), 0.0f);
    EXPECT_NE(net->input_at(0, cy, c.left + c.width - 1), 0.0f);
    EXPECT_NE(net->input_at(0, c.top, cx), 0.0f);
    EXPECT_NE(net->input_at(0, c.top + c.height - 1, cx), 0.0f);
    // Where the page touches an edge there is no border to look at: column -1 would read the end
    // of the row before, and column 512 the start of the next.
    if (c.left > 0) {
      EXPECT_EQ(net->input_at(0, cy, c.left - 1), 0.0f);
    }
    if (c.left + c.width < 512) {
      EXPECT_EQ(net->input_at(0, cy, c.left + c.width), 0.0f);
    }
    if (c.top > 0) {
      EXPECT_EQ(net->input_at(0, c.top - 1, cx), 0.0f);
    }
    if (c.top + c.height < 512) {
      EXPECT_EQ(net->input_at(0, c.top + c.height, cx), 0.0f);
    }
  }
}

TEST_F(PageStagesTest, TargetSidesComeFromTheConfiguration) {
  struct Case {
    const char* key;
    const char* block;
    int side;
  };
  // A number is read from the front of the value: white space, a line break and a plus sign may
  // precede it, and text after it is dropped, so "600px" gives 600. A value that is no number,
  // overflows or lies outside the accepted range gives the default, 512 for orientation and 640
  // for classification.
  const Case cases[] = {
      {"dir_target_size", "dir_target_size: 768\n", 768},
      {"dir_target_size", "dir_target_size: 1024\n", 1024},
      {"dir_target_size", "dir_target_size: 2000\n", 512},
      {"dir_target_size", "dir_target_size: 0\n", 512},
      {"dir_target_size", "dir_target_size: big\n", 512},
      {"dir_target_size", "dir_target_size: -600\n", 512},
      {"dir_target_size", "dir_target_size:600px\n", 600},
      {"dir_target_size", "dir_target_size:\n  520\n", 520},
      {"dir_target_size", "dir_target_size: 99999999999999999999999\n", 512},
      // Written with a space before the colon the key is another one.
      {"dir_target_size ", "dir_target_size : 768\n", 512},
      {"cls_target_size", "cls_target_size: 2048\n", 2048},
      {"cls_target_size", "cls_target_size: 639\n", 640},
      {"cls_target_size", "cls_target_size: +700\n", 700},
      {"unrelated", "unrelated: 1\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block);
    // Without this the key of the previous case would still be set and could decide a side this
    // case expects to be the default.
    engine.configBlocks.clear();
    engine.configBlocks[c.key] = c.block;
    FakeNetwork* dir = direction({1, 0, 0, 0}, {1, 0, 0});
    // One score per output matches the single main and copy label set below; any other count would
    // end the stage with kClassCountMismatch.
    FakeNetwork* cls = classification({{1.0f}, {1.0f}});
    engine.mainLabels = {"a"};
    engine.copyLabels = {"b"};
    engine.numMainLabels = engine.numCopyLabels = 1;
    const cv::Mat page(100, 80, CV_8UC3, cv::Scalar(9, 9, 9));
    ASSERT_EQ(engine.RunDirection(page, record), 0);
    ASSERT_EQ(engine.RunClassification(page, record), 0);
    // A prefix test, so "dir_target_size " counts as well. The stage whose prefix does not match
    // must keep its default, and for "unrelated" both do, so its side of 0 is not used.
    const bool for_dir = std::string(c.key).rfind("dir", 0) == 0;
    const bool for_cls = std::string(c.key).rfind("cls", 0) == 0;
    const int dir_side = for_dir ? c.side : 512;
    const int cls_side = for_cls ? c.side : 640;
    EXPECT_EQ(dir->last_input.at(0).GetTensorShape()[2], dir_side);
    EXPECT_EQ(cls->last_input.at(0).GetTensorShape()[3], cls_side);
  }
}

TEST_F(PageStagesTest, OrientationAndLanguage) {
  const float at_threshold = 0.4f;
  // The next float down, about 0.39999998, so the cases test the threshold one float step to
  // either side.
  const float below = std::nextafter(at_threshold, 0.0f);
  struct Case {
    std::vector<float> turns, languages;
    int direction;
    bool chinese, english;
    float langScore;
  };
  // The best turn's index times 90 is the direction: index 2 gives 180. Language 0 sets isChinese,
  // 1 sets isEnglish and 2 neither, yet langScore holds the best score even when no flag is set.
  // With NAN in front, a plain "less than" search would stay on it, as comparisons with NAN are
  // false.
  const Case cases[] = {
      {{0.1f, 0.2f, 0.9f, 0.3f}, {0.9f, 0.05f, 0.05f}, 180, true, false, 0.9f},
      {{0.1f, 0.2f, 0.3f, 0.9f}, {0.1f, 0.8f, 0.1f}, 270, false, true, 0.8f},
      {{0.1f, 0.9f, 0.3f, 0.2f}, {0.1f, 0.2f, 0.7f}, 90, false, false, 0.7f},
      // The float nearest 0.4, widened, lies above the double 0.4.
      {{0.9f, 0, 0, 0}, {at_threshold, 0.3f, 0.3f}, 0, true, false, at_threshold},
      {{0.9f, 0, 0, 0}, {below, 0.3f, 0.3f}, 0, false, false, below},
      {{0.9f, 0, 0, 0}, {0.3f, at_threshold, 0.3f}, 0, false, true, at_threshold},
      // A score that is not a number never ranks first.
      {{NAN, 0.5f, NAN, 0.1f}, {NAN, 0.2f, 0.6f}, 90, false, false, 0.6f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction);
    direction(c.turns, c.languages);
    // Both flags start as the opposite of what is expected, so a stage that failed to write one of
    // them would be caught.
    record.isChinese = !c.chinese;
    record.isEnglish = !c.english;
    ASSERT_EQ(engine.RunDirection(cv::Mat(20, 20, CV_8UC3, cv::Scalar::all(0)), record), 0);
    EXPECT_EQ(record.direction, c.direction);
    EXPECT_EQ(record.isChinese, c.chinese);
    EXPECT_EQ(record.isEnglish, c.english);
    EXPECT_EQ(record.langScore, c.langScore);
  }
}

TEST_F(PageStagesTest, OrientationOutputsThatDoNotFit) {
  const cv::Mat page(20, 20, CV_8UC3, cv::Scalar::all(0));
  struct Case {
    std::vector<std::vector<float>> scores;
    std::vector<std::vector<int>> shapes;
    int code;
  };
  // Exactly two outputs are accepted, and the count is reported with its own code. Their shapes
  // must then be {1, 4} and {1, 3}; the fourth case has four scores but lacks the batch dimension.
  const Case cases[] = {
      {{{1, 0, 0, 0}}, {{1, 4}}, kDirectionOutputs},
      {{{1, 0, 0, 0}, {1, 0, 0}, {1}}, {{1, 4}, {1, 3}, {1, 1}}, kDirectionOutputs},
      {{{1, 0, 0}, {1, 0, 0}}, {{1, 3}, {1, 3}}, kDirectionShapes},
      {{{1, 0, 0, 0}, {1, 0, 0, 0}}, {{1, 4}, {1, 4}}, kDirectionShapes},
      {{{1, 0, 0, 0}, {1, 0, 0}}, {{4}, {1, 3}}, kDirectionShapes},
      // The right class count over no elements at all.
      {{{}, {1, 0, 0}}, {{0, 4}, {1, 3}}, kDirectionShapes},
  };
  for (const Case& c : cases) {
    direction_ = std::make_unique<FakeNetwork>(c.scores, c.shapes);
    engine.directionNet = direction_.get();
    EXPECT_EQ(engine.RunDirection(page, record), c.code);
  }
}

TEST_F(PageStagesTest, ClassificationRanksMainAndCopyClasses) {
  engine.mainLabels = {"作业", "试卷", "合同"};
  engine.copyLabels = {"原件", "复印件"};
  engine.numMainLabels = 3;
  engine.numCopyLabels = 2;
  classification({{0.2f, 0.7f, 0.1f}, {0.35f, 0.65f}});
  // The stage finds the best class but must leave tagID alone, so 12 has to survive.
  record.tagID = 12;
  // More stale entries than there are classes: anything not replaced would show up in the
  // comparison below.
  record.mainRanking = {{9, 9.0f}, {8, 8.0f}, {7, 7.0f}, {6, 6.0f}};
  ASSERT_EQ(engine.RunClassification(cv::Mat(30, 40, CV_8UC3, cv::Scalar::all(3)), record), 0);
  using Ranking = std::vector<std::pair<int32_t, float>>;
  // Pairs of class index and score, best first. Index 1 leads with 0.7, so the tag fields below
  // take the second label and that score.
  EXPECT_EQ(record.mainRanking, (Ranking{{1, 0.7f}, {0, 0.2f}, {2, 0.1f}}));
  EXPECT_EQ(record.copyRanking, (Ranking{{1, 0.65f}, {0, 0.35f}}));
  EXPECT_EQ(record.tagName, "试卷");
  EXPECT_EQ(record.tagScore, 0.7f);
  EXPECT_EQ(record.tagID, 12);
  EXPECT_EQ(record.copyID, 1);
  EXPECT_EQ(record.copyName, "复印件");
  EXPECT_EQ(record.copyScore, 0.65f);
  EXPECT_EQ(record.imgHeight, 30);
  EXPECT_EQ(record.imgWidth, 40);
}

TEST_F(PageStagesTest, ClassificationOutputsThatDoNotFit) {
  engine.mainLabels = {"a", "b"};
  engine.copyLabels = {"c"};
  engine.numMainLabels = 2;
  engine.numCopyLabels = 1;
  const cv::Mat page(20, 20, CV_8UC3, cv::Scalar::all(0));
  struct Case {
    std::vector<std::vector<float>> scores;
    int code;
  };
  // Two outputs are required, main scores first. The last case shows that the copy list is checked
  // too: two scores against one name.
  const Case cases[] = {
      {{{1, 0}}, kClassificationOutputs},
      {{{1, 0}, {1}, {1}}, kClassificationOutputs},
      {{{1, 0, 0}, {1}}, kClassCountMismatch},  // one main score more than names
      {{{1, 0}, {1, 0}}, kClassCountMismatch},
  };
  for (const Case& c : cases) {
    classification(c.scores);
    EXPECT_EQ(engine.RunClassification(page, record), c.code);
  }
}

TEST_F(PageStagesTest, EmptyClassListsLeaveTheBestClassFields) {
  // No scores against no labels is a match, not an error. The rankings become empty, and with no
  // first entry to copy from, the fields set below keep their values.
  classification({{}, {}}, {{1, 0}, {1, 0}});
  record.tagName = "kept";
  record.copyID = 4;
  record.mainRanking = {{1, 1.0f}};
  ASSERT_EQ(engine.RunClassification(cv::Mat(20, 20, CV_8UC3, cv::Scalar::all(0)), record), 0);
  EXPECT_TRUE(record.mainRanking.empty());
  EXPECT_EQ(record.tagName, "kept");
  EXPECT_EQ(record.copyID, 4);
}

TEST_F(PageStagesTest, PipelineStopsAtTheFirstFailingStage) {
  // Orientation fails: classification never runs and no time is recorded.
  direction_ = std::make_unique<FakeNetwork>(std::vector<std::vector<float>>{{1, 0, 0, 0}});
  engine.directionNet = direction_.get();
  FakeNetwork* cls = classification({{1.0f}, {1.0f}});
  const cv::Mat page(20, 20, CV_8UC3, cv::Scalar::all(0));
  EXPECT_EQ(engine.Classify(page, record), kDirectionOutputs);
  EXPECT_EQ(cls->calls, 0);
  EXPECT_EQ(record.timeCost, 0.0f);

  // Both networks answer; the missing detection model stops the request.
  direction({0, 0, 1, 0}, {1, 0, 0});
  engine.mainLabels = {"a"};
  engine.copyLabels = {"b"};
  engine.numMainLabels = engine.numCopyLabels = 1;
  // Set so that the check below proves Classify resets it even when the request fails.
  record.needVLM = true;
  EXPECT_EQ(engine.Classify(page, record), kNoDetectionModel);
  // The same fake has served both requests, so one call in total means the first request never
  // reached it.
  EXPECT_EQ(cls->calls, 1);
  // Results of the stages that did finish stay in the record although the request returns an
  // error.
  EXPECT_EQ(record.direction, 180);
  EXPECT_EQ(record.tagName, "a");
  EXPECT_FALSE(record.needVLM);
  EXPECT_EQ(record.timeCost, 0.0f);
}

}  // namespace
}  // namespace ClassifierEngineV2
