#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backend/src/backend/base_network.h"
#include "backend/src/backend/mnn/mnn_tensor.h"
#include "detection/src/base/param.h"
#include "detection/src/dets/rpn_detector.h"
#include "detection/src/dets/seg_detector.h"
#include "tests/support/null_network.h"

namespace {

using backend::Tensor;
using Thalvox::Polygon;

Tensor Floats(const std::vector<int>& shape, const std::vector<float>& values) {
  return Tensor(values.data(), backend::kFloat32, shape, "cpu");
}

// A network whose outputs a test function makes from the input and the
// number of the call.
class FakeNetwork : public test_support::NullNetwork {
 public:
  using NullNetwork::Predict;
  using Outputs = std::function<std::vector<Tensor>(const Tensor& input, int call)>;
  FakeNetwork(Outputs make, int* deleted = nullptr) : make_(std::move(make)), deleted_(deleted) {}
  ~FakeNetwork() override {
    if (deleted_ != nullptr) ++*deleted_;
  }

  void Predict(const std::vector<Tensor>& inputs, const std::vector<std::string>& names,
               const std::vector<bool>& flags, std::vector<Tensor>& outputs,
               std::vector<std::vector<int>>& shapes) override {
    requested = names;
    flag_count = flags.size();
    for (const Tensor& t : make_(inputs.at(0), calls++)) {
      outputs.push_back(t);
      shapes.push_back(t.GetTensorShape());
    }
  }

  std::vector<std::string> requested;
  size_t flag_count = 0;
  int calls = 0;

 private:
  Outputs make_;
  int* deleted_;
};

FakeNetwork* Fixed(std::vector<Tensor> outputs) {
  return new FakeNetwork([outputs](const Tensor&, int) { return outputs; });
}

const Tensor kInput = Floats({1, 3, 2, 2}, std::vector<float>(12, 0.0f));

// Regression output [1, 2, 3, 9]: a quad and a score per class and cell.
std::vector<float> Cells(const std::vector<float>& scores) {
  std::vector<float> v;
  for (size_t i = 0; i < scores.size(); ++i) {
    const float o = static_cast<float>(i);
    // Given from the bottom right: the detector puts the top left first.
    for (float c : {30 + o, 20.0f, 30 + o, 10.0f, 10.0f, 10.0f, 10.0f, 20.0f}) v.push_back(c);
    v.push_back(scores[i]);
  }
  return v;
}

struct RPN {
  std::shared_ptr<Thalvox::RPNParam> param = std::make_shared<Thalvox::RPNParam>("rpn_east", "mnn");
  Thalvox::RPNDetector detector;
  FakeNetwork* network;
  explicit RPN(FakeNetwork* net) : network(net) {
    detector.Init(net);
    detector.LoadConfig(param);
  }
  std::vector<Polygon> Run(cv::Size size = {640, 480}) {
    Tensor in = kInput;
    std::vector<Polygon> out{Polygon(std::vector<float>{}, 0, 0)};
    detector.Predict(in, size, out);
    return out;
  }
};

TEST(DetectorsTest, RegressionKeepsCellsThatReachTheThreshold) {
  RPN rpn(Fixed({Floats({1, 2, 3, 9}, Cells({1.2f, 0.7f, 0.69f, 0.9f, 0.1f, 0.8f}))}));
  const std::vector<Polygon> out = rpn.Run();
  EXPECT_EQ(rpn.network->requested, std::vector<std::string>{"output1"});
  EXPECT_EQ(rpn.network->flag_count, 20u);
  ASSERT_EQ(out.size(), 4u);
  const int labels[] = {0, 0, 1, 1};
  const float scores[] = {1.0f, 0.7f, 0.9f, 0.8f};
  const float right[] = {30, 31, 33, 35};  // cells 0, 1 of class 0; 0, 2 of class 1
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(out[i].label_id, labels[i]);
    EXPECT_FLOAT_EQ(out[i].score, scores[i]);
    EXPECT_EQ(out[i].points,
              (std::vector<cv::Point2f>{{10, 10}, {10, 20}, {right[i], 20}, {right[i], 10}}));
    EXPECT_TRUE(out[i].candidates.empty());
    EXPECT_TRUE(out[i].features.empty());
  }
}

TEST(DetectorsTest, RegressionCoordinatesStayOnThePage) {
  RPN rpn(Fixed({Floats({1, 1, 1, 9}, {-5, 0.5f, 700, 0, 700, 500, 0, 500, 0.9f})}));
  const std::vector<Polygon> out = rpn.Run({640, 480});
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].points, (std::vector<cv::Point2f>{{0, 0.5f}, {639, 0}, {639, 479}, {0, 479}}));
}

TEST(DetectorsTest, RegressionCandidatesAndFeatures) {
  // Three classes at one cell, raw scores 0.2, 1.3, 0.75.
  const Tensor boxes = Floats({1, 3, 1, 9}, Cells({0.2f, 1.3f, 0.75f}));
  const Tensor per_cell = Floats({1, 1, 4}, {1, 2, 3, 4});
  const Tensor per_class = Floats({1, 3, 1, 2}, {10, 11, 20, 21, 30, 31});

  RPN top5(Fixed({boxes, per_cell, per_class}));
  top5.param->topk = 5;
  const std::vector<Polygon> out = top5.Run();
  ASSERT_EQ(out.size(), 2u);
  const std::vector<std::pair<int, float>> ranked{{1, 1.3f}, {2, 0.75f}, {0, 0.2f}};
  for (const Polygon& p : out) EXPECT_EQ(p.candidates, ranked);
  EXPECT_FLOAT_EQ(out[0].score, 1.0f);
  EXPECT_EQ(out[0].features, (std::vector<std::vector<float>>{{1, 2, 3, 4}, {20, 21}}));
  EXPECT_EQ(out[1].features, (std::vector<std::vector<float>>{{1, 2, 3, 4}, {30, 31}}));
  EXPECT_EQ(out[0].attributes, (std::vector<std::pair<int, float>>{{0, 0.0f}, {0, 0.0f}}));

  top5.param->topk = 2;
  EXPECT_EQ(top5.Run()[0].candidates.size(), 2u);
}

TEST(DetectorsTest, SegmentationReadersByMethod) {
  // Output A has 2 channels, B one; each map holds its channel's number.
  const Tensor a = Floats({1, 2, 2, 3}, {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1});
  const Tensor b = Floats({1, 1, 2, 3}, {2, 2, 2, 2, 2, 2});
  struct Case {
    const char* method;
    std::vector<float> maps;  // the value of each map
    size_t names;
  };
  const Case cases[] = {
      {"tcbp", {0, 1}, 1},           {"mts3", {0, 1}, 1},   {"craft", {0, 1, 2}, 5},
      {"my_craft_v2", {0, 1, 2}, 5}, {"tbe", {0, 1, 2}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    Thalvox::SEGDetector det;
    FakeNetwork* net = Fixed({a, b});
    det.Init(net);
    det.LoadConfig(std::make_shared<Thalvox::SEGParam>(c.method, "mnn"));
    Tensor in = kInput;
    std::vector<Thalvox::Tensor> maps(4);
    det.Predict(in, cv::Size(), maps);
    EXPECT_EQ(net->requested.size(), c.names);
    ASSERT_EQ(maps.size(), c.maps.size());
    for (size_t i = 0; i < maps.size(); ++i) {
      EXPECT_EQ(maps[i].shape(), (std::vector<int>{1, 2, 3}));
      EXPECT_FLOAT_EQ(maps[i].Min(), c.maps[i]);
      EXPECT_FLOAT_EQ(maps[i].Max(), c.maps[i]);
    }
  }
}

// Strips of `rows` rows and 8 columns whose elements hold their page row.
std::vector<Tensor> Strips(const std::vector<int>& starts, const std::vector<int>& rows) {
  std::vector<Tensor> strips;
  for (size_t i = 0; i < starts.size(); ++i) {
    std::vector<float> v;
    for (int r = 0; r < rows[i]; ++r) v.insert(v.end(), 8, static_cast<float>(starts[i] + r));
    strips.push_back(Floats({1, 1, rows[i], 8}, v));
  }
  return strips;
}

// Half resolution: map (y, x) = input (2y, 2x) + 1000 x the strip number.
std::vector<Tensor> HalfMap(const Tensor& in, int call) {
  const std::vector<int> s = in.GetTensorShape();
  const int h = s[2] / 2, w = s[3] / 2;
  std::vector<float> v;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x)
      v.push_back(in.GetDataPtr<float>()[2 * y * s[3] + 2 * x] + 1000.0f * call);
  }
  return {Floats({1, 1, h, w}, v)};
}

TEST(DetectorsTest, StripsAreStitchedIntoOneMap) {
  // 1152 page rows in strips at 0, 320, 640 and 960; each later strip drops
  // its first 16 map rows and overwrites the last 16 of the one before.
  Thalvox::SEGDetector det;
  auto* net = new FakeNetwork(HalfMap);
  det.Init(net);
  auto param = std::make_shared<Thalvox::SEGParam>("tcbp", "mnn");
  det.LoadConfig(param);
  std::vector<Tensor> strips = Strips({0, 320, 640, 960}, {384, 384, 384, 192});
  std::vector<Thalvox::Tensor> maps;
  det.Predict(strips, cv::Size(8, 384), maps);
  ASSERT_EQ(maps.size(), 1u);
  ASSERT_EQ(maps[0].shape(), (std::vector<int>{1, 576, 4}));
  const int starts[] = {0, 176, 336, 496};  // first stitched row of each strip
  for (int row = 0; row < 576; ++row) {
    int strip = 0;
    while (strip < 3 && row >= starts[strip + 1]) ++strip;
    ASSERT_FLOAT_EQ(maps[0].data[static_cast<size_t>(row) * 4], 2.0f * row + 1000.0f * strip)
        << "row " << row;
  }

  // A single strip comes back as its own map.
  auto* single = new FakeNetwork(HalfMap);
  Thalvox::SEGDetector one;
  one.Init(single);
  one.LoadConfig(param);
  std::vector<Tensor> whole = Strips({0}, {100});
  maps.clear();
  one.Predict(whole, cv::Size(), maps);
  ASSERT_EQ(maps.size(), 1u);
  ASSERT_EQ(maps[0].shape(), (std::vector<int>{1, 50, 4}));
  EXPECT_FLOAT_EQ(maps[0].data.back(), 98.0f);
}

// Outputs no segmentation method can read are handed back as an error with
// nothing appended; the process goes on.
TEST(DetectorsTest, UnreadableHeatMapsAreAnError) {
  const std::vector<std::vector<Tensor>> cases = {
      {Floats({1, 3}, {1, 2, 3})},                                      // not 4-D
      {Floats({0, 1, 1, 1}, {})},                                       // no image
      {},                                                               // no output at all
      {Floats({1, 1, 2, 2}, {0, 0, 0, 0}), Floats({4}, {0, 0, 0, 0})},  // a later output
  };
  for (const char* method : {"tcbp", "tbe"}) {
    for (size_t i = 0; i < cases.size(); ++i) {
      // The single-map methods read only the first output; the multi-map
      // ones read none when there is none (the object detector refuses an
      // empty map list).
      const bool single = std::string(method) == "tcbp";
      const bool readable = (i == 3 && single) || (i == 2 && !single);
      Thalvox::SEGDetector det;
      det.Init(Fixed(cases[i]));
      det.LoadConfig(std::make_shared<Thalvox::SEGParam>(method, "mnn"));
      Tensor in = kInput;
      std::vector<Thalvox::Tensor> maps;
      EXPECT_EQ(det.Predict(in, cv::Size(), maps), readable) << method << " " << i;
      if (!readable) {
        std::vector<Tensor> strips = {kInput, kInput};
        std::vector<Thalvox::Tensor> stitched;
        EXPECT_FALSE(det.Predict(strips, cv::Size(), stitched)) << method << " " << i;
        EXPECT_TRUE(stitched.empty());
      }
    }
  }
}

// The regression decoding for package networks: outputs it cannot read are
// an error with the list cleared, where the plain form aborts.
TEST(DetectorsTest, UnreadableRegressionOutputsAreAnError) {
  const std::vector<std::vector<Tensor>> cases = {
      {Floats({1, 2, 3}, std::vector<float>(6, 0.9f))},     // not 4-D
      {Floats({1, 2, 3, 0}, {})},                           // no values per cell
      {Floats({1, 1, 1, 8}, std::vector<float>(8, 0.9f))},  // an odd coordinate count
      {Floats({1, 1, 2, 9}, std::vector<float>(18, 0.9f)), Floats({1, 1, 1, 4}, {1, 2, 3, 4})},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    RPN rpn(Fixed(cases[i]));
    Tensor in = kInput;
    std::vector<Polygon> out{Polygon(std::vector<float>{}, 0, 0)};
    EXPECT_FALSE(rpn.detector.TryPredict(in, {640, 480}, out)) << i;
    EXPECT_TRUE(out.empty()) << i;
  }
  RPN good(Fixed({Floats({1, 2, 3, 9}, Cells({1.2f, 0.7f, 0.69f, 0.9f, 0.1f, 0.8f}))}));
  Tensor in = kInput;
  std::vector<Polygon> out;
  EXPECT_TRUE(good.detector.TryPredict(in, {640, 480}, out));
  EXPECT_EQ(out.size(), 4u);
}

TEST(DetectorsTest, DetectorDeletesItsNetwork) {
  int deleted = 0;
  {
    Thalvox::BaseDetector det;
    det.Init(new FakeNetwork([](const Tensor&, int) { return std::vector<Tensor>{}; }, &deleted));
  }
  EXPECT_EQ(deleted, 1);
  { Thalvox::BaseDetector empty; }
}

using DetectorsDeathTest = ::testing::Test;

TEST_F(DetectorsDeathTest, BrokenNetworksAndMethodsEndTheProcess) {
  EXPECT_DEATH(RPN(Fixed({Floats({1, 2, 3, 0}, {})})).Run(),
               "src/dets/rpn_detector:24: .*Assertion `feature_nn > 0'");
  // A feature output too small for every class and cell cannot be read.
  EXPECT_DEATH(RPN(Fixed({Floats({1, 1, 2, 9}, std::vector<float>(18, 0.9f)),
                          Floats({1, 1, 1, 4}, {1, 2, 3, 4})}))
                   .Run(),
               "Assertion");
  auto run_seg = [](const char* method) {
    Thalvox::SEGDetector det;
    det.Init(Fixed({Floats({1, 1, 2, 2}, {0, 0, 0, 0})}));
    det.LoadConfig(std::make_shared<Thalvox::SEGParam>(method, "mnn"));
    Tensor in = kInput;
    std::vector<Thalvox::Tensor> maps;
    det.Predict(in, cv::Size(), maps);
  };
  EXPECT_EXIT(
      run_seg("rpn_east"), testing::ExitedWithCode(255),
      "src/dets/seg_detector, 19(.|\n)*Segmentation algorithm: rpn_east is not supported yet");
}

}  // namespace
