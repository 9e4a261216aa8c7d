#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include "backend/src/backend/base_network.h"
#include "backend/src/backend/mnn/tensor.h"

namespace {

std::string generated(const std::string& name) {
  return std::string(BREVANT_BINARY_DIR) + "/test_networks/" + name;
}

// A uniform BGR page as the networks take it: [1, 3, H, W], (v - 128) / 128.
backend::Tensor page(const cv::Scalar& bgr, int side) {
  backend::Tensor t({cv::Mat(side, side, CV_8UC3, bgr)}, "cpu");
  t.Permute({0, 3, 1, 2});
  t.to_float();
  t -= 128.0f;
  t /= 128.0f;
  return t;
}

// Builds from bytes that are gone before the network runs.
std::unique_ptr<backend::BaseNetwork> build_from_freed_bytes(const std::string& path) {
  auto bytes = std::make_unique<std::vector<char>>(backend::read_bin_file(path));
  backend::BaseNetworkBuilder builder;
  builder.option_.num_threads = 2;
  std::unique_ptr<backend::BaseNetwork> net(
      builder.BuildNetwork(nullptr, 0, bytes->data(), static_cast<int>(bytes->size()), 0));
  bytes.reset();
  return net;
}

struct Outputs {
  std::vector<backend::Tensor> outputs;
  std::vector<std::vector<int>> shapes;
};

Outputs run(backend::BaseNetwork& net, const backend::Tensor& input) {
  Outputs r;
  net.Predict(std::vector<backend::Tensor>{input}, {}, {}, r.outputs, r.shapes);
  return r;
}

TEST(GeneratedNetworks, RunFromBytesFreedAfterBuilding) {
  struct Case {
    const char* file;
    std::vector<std::vector<int>> shapes;
  };
  const Case cases[] = {
      {"direction.onnx", {{1, 4}, {1, 3}}},
      {"classification.onnx", {{1, 6}, {1, 3}}},
      {"detection.onnx", {{1, 3, 64, 64}}},
  };
  const backend::Tensor input = page(cv::Scalar(0, 0, 255), 128);
  for (const Case& c : cases) {
    auto net = build_from_freed_bytes(generated(c.file));
    const Outputs r = run(*net, input);
    EXPECT_EQ(c.shapes, r.shapes) << c.file;
    ASSERT_EQ(c.shapes.size(), r.outputs.size()) << c.file;
    for (size_t i = 0; i < c.shapes.size(); ++i) {
      EXPECT_EQ(c.shapes[i], r.outputs[i].GetTensorShape()) << c.file;
    }
  }
}

TEST(GeneratedNetworks, DirectionScoresFollowTheMeanColour) {
  auto net = build_from_freed_bytes(generated("direction.onnx"));
  // Blue page: b = 127 / 128, g = r = -1.
  const float b = 127.0f / 128.0f, g = -1.0f, r = -1.0f;
  const float output1[] = {b + 3 / 256.0f, g + 2 / 256.0f, r + 1 / 256.0f, -(b + g + r) / 3};
  const float output2[] = {b + 3 / 256.0f, r + 2 / 256.0f, g + 1 / 256.0f};
  // Twice at two sizes: the session re-plans for each.
  for (int side : {256, 128}) {
    const Outputs result = run(*net, page(cv::Scalar(255, 0, 0), side));
    ASSERT_EQ(2u, result.outputs.size());
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(output1[i], result.outputs[0].GetDataPtr<float>()[i], 1e-5) << side;
    }
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(output2[i], result.outputs[1].GetDataPtr<float>()[i], 1e-5) << side;
    }
  }
}

TEST(GeneratedNetworks, BuildFromPath) {
  backend::BaseNetworkBuilder builder;
  std::unique_ptr<backend::BaseNetwork> net(
      builder.BuildNetwork("", generated("detection_s1.onnx"), 0));
  const Outputs r = run(*net, page(cv::Scalar(0, 0, 255), 128));
  ASSERT_EQ(1u, r.outputs.size());
  EXPECT_EQ((std::vector<int>{1, 3, 128, 128}), r.shapes[0]);
  // Red page: channel 0 marks every pixel, the others none.
  const float* maps = r.outputs[0].GetDataPtr<float>();
  EXPECT_FLOAT_EQ(1.0f, maps[0]);
  EXPECT_FLOAT_EQ(0.0f, maps[128 * 128]);
  EXPECT_FLOAT_EQ(0.0f, maps[2 * 128 * 128]);
}

}  // namespace
