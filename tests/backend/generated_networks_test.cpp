#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>
#include <opencv2/dnn.hpp>

#include "backend/src/backend/base_network.h"
#include "backend/src/backend/mnn/mnn_tensor.h"

namespace {

std::string generated(const std::string& name) {
  return std::string(BREVANT_BINARY_DIR) + "/test_networks/" + name;
}

// A uniform BGR page as the networks take it: [1, 3, H, W], (v - 128) / 128.
backend::Tensor page(const cv::Scalar& bgr, int side) {
  // The image arrives as [1, H, W, 3], so the permutation {0, 3, 1, 2} moves the channels in front
  // of the rows.
  backend::Tensor t({cv::Mat(side, side, CV_8UC3, bgr)}, "cpu");
  t.Permute({0, 3, 1, 2});
  // Conversion has to precede the arithmetic: 0 becomes -1 and 255 becomes 127 / 128, neither of
  // which a byte can hold.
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
  // The model bytes are released before the caller can predict, so a network that still pointed
  // into them would read freed memory.
  bytes.reset();
  return net;
}

struct Outputs {
  std::vector<backend::Tensor> outputs;
  std::vector<std::vector<int>> shapes;
};

// Each call starts with empty vectors, so index i is the i-th output of this prediction alone.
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
    // A fatal assertion, because the loop below indexes r.outputs by the expected count.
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
  // For this page the four values are 257 / 256, -254 / 256, -255 / 256 and 43 / 128; the last is
  // the negated mean, (129 / 128) / 3.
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

// Compares representations, not numbers: 0.0 and -0.0 differ here, while NaNs with the same bits
// match.
bool BitEqual(const float* a, const float* b, size_t n) {
  return std::memcmp(a, b, n * sizeof(float)) == 0;
}

// The adapter's outputs are OpenCV's, bit for bit, over repeated calls of one
// size and a change of size; outputs a caller still holds keep their values
// when the next call reuses the adapter's buffers.
TEST(GeneratedNetworks, PredictionsAreThoseOfOpenCvRunDirectly) {
  const std::vector<char> bytes = backend::read_bin_file(generated("detection.onnx"));
  auto adapter = build_from_freed_bytes(generated("detection.onnx"));
  cv::dnn::Net direct = cv::dnn::readNetFromONNX(bytes.data(), bytes.size());
  direct.setPreferableBackend(cv::dnn::DNN_BACKEND_OPENCV);
  direct.setPreferableTarget(cv::dnn::DNN_TARGET_CPU);
  const struct {
    cv::Scalar bgr;
    int side;
  } pages[] = {{{0, 0, 255}, 128}, {{255, 0, 0}, 128}, {{10, 200, 90}, 128}, {{0, 0, 255}, 64}};
  std::vector<Outputs> held;
  std::vector<cv::Mat> expected;
  for (const auto& pg : pages) {
    const backend::Tensor input = page(pg.bgr, pg.side);
    const std::vector<int> dims = input.GetTensorShape();
    // The Mat is only a header over the tensor's floats, so input has to stay alive while the
    // direct network uses it.
    direct.setInput(cv::Mat(4, dims.data(), CV_32F, input.GetDataPtr<float>()));
    // forward() may return a blob that the next forward() overwrites; the clone keeps this page's
    // result for the comparison at the end.
    expected.push_back(direct.forward().clone());
    held.push_back(run(*adapter, input));
    const Outputs dropped = run(*adapter, input);  // reuses buffers once released
    ASSERT_EQ(dropped.outputs.size(), 1u);
  }
  // Comparing only after the last page is what reveals a held output that a later call overwrote.
  for (size_t i = 0; i < held.size(); ++i) {
    ASSERT_EQ(held[i].outputs.size(), 1u);
    const backend::Tensor& out = held[i].outputs[0];
    ASSERT_EQ(static_cast<size_t>(out.GetElementCount()), expected[i].total()) << i;
    EXPECT_TRUE(BitEqual(out.GetDataPtr<float>(), expected[i].ptr<float>(), expected[i].total()))
        << i;
  }
}

TEST(GeneratedNetworks, BuildFromPath) {
  backend::BaseNetworkBuilder builder;
  std::unique_ptr<backend::BaseNetwork> net(
      builder.BuildNetwork("", generated("detection_s1.onnx"), 0));
  // The same 128-pixel input that gives 64 x 64 maps with detection.onnx gives full-size maps
  // here.
  const Outputs r = run(*net, page(cv::Scalar(0, 0, 255), 128));
  ASSERT_EQ(1u, r.outputs.size());
  EXPECT_EQ((std::vector<int>{1, 3, 128, 128}), r.shapes[0]);
  // Red page: channel 0 marks every pixel, the others none.
  const float* maps = r.outputs[0].GetDataPtr<float>();
  // The channel planes follow one another, 128 * 128 = 16384 values each, so indexes 0, 16384 and
  // 32768 are the first pixel of channels 0, 1 and 2.
  EXPECT_FLOAT_EQ(1.0f, maps[0]);
  EXPECT_FLOAT_EQ(0.0f, maps[128 * 128]);
  EXPECT_FLOAT_EQ(0.0f, maps[2 * 128 * 128]);
}

}  // namespace
