// The trained networks through the runtime layer, at a page size small
// enough for emulated runs.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "tests/platform/runtime_runs.h"
#include "tests/platform/trained_networks.h"

namespace {

using namespace trained_networks;

// Each trained network, or its adapted form, builds through the runtime
// layer and gives finite outputs of the shapes it declares.
TEST(RealNetworks, BuildAndRunWithFiniteOutputsOfTheirShapes) {
  REQUIRE_REAL_NETWORKS();
  const int h = kPageHeight;
  const int w = kPageWidth;
  const struct {
    std::string path;
    std::vector<int> input;
    std::vector<int> output;
  } cases[] = {
      {kRealNetworks + kDetector, {1, 3, h, w}, {1, 1, h, w}},
      {kAdaptedNetworks + "/text_detector.onnx", {1, 3, h, w}, {1, 2, h, w}},
      {kLineClassifierNetwork, {1, 3, 48, 192}, {1, 2}},
      {kRecogniserNetwork, {1, 3, 48, 320}, {1, 40, 6625}},
  };
  for (const auto& c : cases) {
    Zinfer::NodeRefusal refusal;
    const auto net = build(read_file(c.path), &refusal);
    ASSERT_NE(net, nullptr) << c.path << ": node " << refusal.node << ": " << refusal.reason;
    size_t count = 1;
    for (int d : c.input) count *= static_cast<size_t>(d);
    std::vector<float> input(count);
    for (size_t i = 0; i < count; ++i) input[i] = std::sin(0.001f * static_cast<float>(i));
    const runtime_runs::Output out = runtime_runs::run_once(*net, c.input, input);
    EXPECT_EQ(c.output, out.shape) << c.path;
    EXPECT_TRUE(all_finite(out.values)) << c.path;
  }
}

// The recogniser's line: its declared input size. It gives one distribution
// over its classes per step; class 0 is the CTC blank.
constexpr int kLineHeight = 48;
constexpr int kLineWidth = 320;
constexpr int kSteps = 40;
constexpr int kClasses = 6625;

class RecogniserOnLines : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!kHaveRealNetworks) return;
    Zinfer::NodeRefusal refusal;
    net_ = build(read_file(kRecogniserNetwork), &refusal);
    ASSERT_NE(net_, nullptr) << refusal.node << ": " << refusal.reason;
  }

  // The class probabilities of black text on a white line, in PP-OCR's
  // recognition input (v / 255 - 0.5) / 0.5.
  std::vector<float> read(const std::string& text) {
    cv::Mat line(kLineHeight, kLineWidth, CV_8UC3, cv::Scalar::all(255));
    cv::putText(line, text, cv::Point(8, 34), cv::FONT_HERSHEY_SIMPLEX, 1.0, cv::Scalar::all(0), 2,
                cv::LINE_AA);
    std::vector<float> input(3 * line.total());
    for (size_t i = 0; i < line.total(); ++i) {
      for (size_t c = 0; c < 3; ++c) {
        input[c * line.total() + i] = line.data[3 * i + c] / 127.5f - 1.0f;
      }
    }
    const runtime_runs::Output out =
        runtime_runs::run_once(*net_, {1, 3, kLineHeight, kLineWidth}, input);
    EXPECT_EQ((std::vector<int>{1, kSteps, kClasses}), out.shape) << text;
    return out.values;
  }

  // Greedy CTC decoding: each step's most probable class, repeats merged,
  // blanks dropped.
  static std::vector<int> classes(const std::vector<float>& steps) {
    std::vector<int> decoded;
    int previous = 0;
    for (size_t at = 0; at + kClasses <= steps.size(); at += kClasses) {
      const auto first = steps.begin() + static_cast<std::ptrdiff_t>(at);
      const int best = static_cast<int>(std::max_element(first, first + kClasses) - first);
      if (best != 0 && best != previous) decoded.push_back(best);
      previous = best;
    }
    return decoded;
  }

  runtime_runs::InterpreterPtr net_{nullptr, Zinfer::Interpreter::destroy};
};

// The graph ends in a softmax over the classes; an empty line is all blank.
TEST_F(RecogniserOnLines, StepsAreDistributionsAndAnEmptyLineReadsAsNothing) {
  REQUIRE_REAL_NETWORKS();
  const std::vector<float> steps = read("");
  ASSERT_EQ(static_cast<size_t>(kSteps) * kClasses, steps.size());
  for (int t = 0; t < kSteps; ++t) {
    const auto first = steps.begin() + static_cast<std::ptrdiff_t>(t) * kClasses;
    EXPECT_NEAR(1.0, std::accumulate(first, first + kClasses, 0.0), 1e-3) << "step " << t;
  }
  EXPECT_EQ(std::vector<int>{}, classes(steps));
}

// Without the class list, reading is checked by its structure: a word reads
// as one class a character, and the word spelt backwards as the same classes
// reversed.
TEST_F(RecogniserOnLines, AWordAndItsReversalReadAsReversedClassesOneACharacter) {
  REQUIRE_REAL_NETWORKS();
  const std::pair<std::string, std::string> pairs[] = {{"reward", "drawer"}, {"12345", "54321"}};
  for (const auto& [word, reversed] : pairs) {
    const std::vector<int> forwards = classes(read(word));
    EXPECT_EQ(word.size(), forwards.size()) << word;
    EXPECT_EQ(std::vector<int>(forwards.rbegin(), forwards.rend()), classes(read(reversed)))
        << word;
  }
}

// For each line, the number of text regions of the map centred in it and
// mostly inside it; the number of regions in all.
std::vector<int> regions_over(const float* values, const std::vector<cv::Rect>& lines,
                              int* regions) {
  const cv::Mat map(kPageHeight, kPageWidth, CV_32F, const_cast<float*>(values));
  const cv::Mat text = map > kTextProbability;
  cv::Mat labels, stats, centroids;
  *regions = cv::connectedComponentsWithStats(text, labels, stats, centroids) - 1;
  std::vector<int> covering;
  for (const cv::Rect& line : lines) {
    int count = 0;
    for (int r = 1; r <= *regions; ++r) {
      const cv::Rect box(stats.at<int>(r, cv::CC_STAT_LEFT), stats.at<int>(r, cv::CC_STAT_TOP),
                         stats.at<int>(r, cv::CC_STAT_WIDTH), stats.at<int>(r, cv::CC_STAT_HEIGHT));
      const cv::Point centre(box.x + box.width / 2, box.y + box.height / 2);
      if (line.contains(centre) && (box & line).area() * 2 > box.area()) ++count;
    }
    covering.push_back(count);
  }
  return covering;
}

// The map's text regions are the drawn lines, one over each.
TEST_F(DetectorOnAPage, MarksEachDrawnLineWithOneRegion) {
  REQUIRE_REAL_NETWORKS();
  int regions = 0;
  EXPECT_EQ(std::vector<int>(lines_.size(), 1), regions_over(map_.values.data(), lines_, &regions));
  EXPECT_EQ(static_cast<int>(lines_.size()), regions);
}

// The adapted detector of the page test takes the detection framework's
// input, v - 128: its first map is the trained detector's, its second keeps
// only the title line.
TEST_F(DetectorOnAPage, AdaptedDetectorKeepsTheMapAndFindsTheTitle) {
  REQUIRE_REAL_NETWORKS();
  Zinfer::NodeRefusal refusal;
  const auto net = build(read_file(kAdaptedNetworks + "/text_detector.onnx"), &refusal);
  ASSERT_NE(net, nullptr) << refusal.reason;
  std::vector<float> input(input_.size());
  const size_t plane = static_cast<size_t>(kPageHeight) * kPageWidth;
  for (int c = 0; c < 3; ++c) {
    for (size_t i = 0; i < plane; ++i) {
      input[c * plane + i] = page_.data[3 * i + static_cast<size_t>(c)] - 128.0f;
    }
  }
  const runtime_runs::Output maps =
      runtime_runs::run_once(*net, {1, 3, kPageHeight, kPageWidth}, input);
  ASSERT_EQ((std::vector<int>{1, 2, kPageHeight, kPageWidth}), maps.shape);
  int regions = 0;
  EXPECT_EQ(std::vector<int>(lines_.size(), 1), regions_over(maps.values.data(), lines_, &regions));
  EXPECT_EQ(static_cast<int>(lines_.size()), regions);
  std::vector<int> title_only(lines_.size(), 0);
  title_only[0] = 1;
  EXPECT_EQ(title_only, regions_over(maps.values.data() + plane, lines_, &regions));
  EXPECT_EQ(1, regions);
}

}  // namespace