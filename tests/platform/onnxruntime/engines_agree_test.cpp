// Every generated test network gives the same outputs on ONNX Runtime as on
// OpenCV's dnn module, whose forward the OpenCV engine is (its own tests hold
// the two equal element for element): the two engines agree within the
// tolerance below.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>
#include <opencv2/dnn.hpp>

#include "platform/zinfer/onnx_graph.h"
#include "platform/zinfer/opencv/onnx_rewrite.h"
#include "tests/platform/runtime_runs.h"

namespace {

namespace fs = std::filesystem;
using runtime_runs::build;
using runtime_runs::read_file;

// The engines sum and multiply in other orders: outputs agree to this share
// of their size (at least 1).
constexpr float kRelativeTolerance = 1e-4f;
// Free input dimensions are given this size: a multiple of every stride and
// pooling of the networks.
constexpr int kFreeSide = 128;

// Folders of generated networks, below the build folder.
const char* const kFolders[] = {
    "test_networks",       "backend_test_networks", "detection_model_networks",
    "engine_package_nets", "bench_networks",        "clip_networks"};

// OpenCV's net of the model (after the rewrite its importer needs); empty
// when it refuses the model.
cv::dnn::Net opencv_net(const std::vector<char>& bytes) {
  std::vector<char> rewritten;
  Zinfer::NodeRefusal refusal;
  switch (Zinfer::rewrite_for_importer(bytes.data(), bytes.size(), &rewritten, &refusal)) {
    case Zinfer::RewriteOutcome::kRefused:
      return cv::dnn::Net();
    case Zinfer::RewriteOutcome::kUnchanged:
      rewritten = bytes;
      break;
    case Zinfer::RewriteOutcome::kRewritten:
      break;
  }
  try {
    cv::dnn::Net net = cv::dnn::readNetFromONNX(rewritten.data(), rewritten.size());
    net.setPreferableBackend(cv::dnn::DNN_BACKEND_OPENCV);
    return net;
  } catch (...) {
    return cv::dnn::Net();
  }
}

TEST(EnginesAgree, OnEveryGeneratedNetwork) {
  int compared = 0;
  for (const char* folder : kFolders) {
    // A build without benchmarks writes no benchmark networks.
    const fs::path dir = fs::path(BREVANT_BINARY_DIR) / folder;
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      // Its run is meant to fail: it asks for more memory than the cap.
      if (name == "huge_tile.onnx") continue;
      const std::vector<char> bytes = read_file(entry.path().string());
      Zinfer::NodeRefusal refusal;
      // Networks either engine refuses are the refusal tests' concern; OpenCV
      // sees only what passed the runtime layer's graph checks, as in its
      // engine.
      const runtime_runs::InterpreterPtr ours = build(bytes, &refusal);
      if (ours == nullptr) continue;
      cv::dnn::Net theirs = opencv_net(bytes);
      if (theirs.empty()) continue;
      SCOPED_TRACE(name);
      Zinfer::OnnxGraph graph;
      ASSERT_TRUE(Zinfer::read_onnx_graph(bytes.data(), bytes.size(), &graph));

      Zinfer::BackendConfig backend;
      Zinfer::ScheduleConfig config;
      config.backendConfig = &backend;
      Zinfer::Session* session = ours->createSession(config);
      ASSERT_NE(session, nullptr);
      // Every input the same values on both: a smooth pattern in [-2, 2].
      std::vector<std::unique_ptr<Zinfer::Tensor>> hosts;
      for (const Zinfer::OnnxValue& input : graph.inputs) {
        std::vector<int> shape;
        for (int64_t d : input.dims) shape.push_back(d > 0 ? static_cast<int>(d) : kFreeSide);
        hosts.emplace_back(Zinfer::Tensor::create(shape, halide_type_of<float>()));
        float* p = hosts.back()->host<float>();
        for (size_t i = 0; i < hosts.back()->elementSize(); ++i) {
          p[i] = 2.0f * std::sin(0.37f * static_cast<float>(i));
        }
        Zinfer::Tensor* in = ours->getSessionInput(session, input.name.c_str());
        ours->resizeTensor(in, shape);
        ASSERT_TRUE(in->copyFromHostTensor(hosts.back().get()));
        theirs.setInput(cv::Mat(static_cast<int>(shape.size()), shape.data(), CV_32F, p),
                        input.name);
      }
      ASSERT_EQ(0, ours->runSession(session));
      std::vector<cv::String> names;
      for (const auto& out : ours->getSessionOutputAll(session)) names.push_back(out.first);
      std::vector<cv::Mat> expected;
      theirs.forward(expected, names);
      ASSERT_EQ(names.size(), expected.size());
      for (size_t k = 0; k < names.size(); ++k) {
        const Zinfer::Tensor* out = ours->getSessionOutput(session, names[k].c_str());
        std::unique_ptr<Zinfer::Tensor> got(
            Zinfer::Tensor::create(out->shape(), halide_type_of<float>()));
        ASSERT_TRUE(out->copyToHostTensor(got.get()));
        cv::Mat want;
        expected[k].convertTo(want, CV_32F);
        ASSERT_EQ(want.total(), got->elementSize()) << names[k];
        // OpenCV computes every tensor in float; the OpenCV engine carries an
        // integer output in its type, toward zero, as ONNX casts. A value
        // outside the type's range has no defined cast, so none is compared.
        const halide_type_t type = out->getType();
        const bool integer = type.code != halide_type_float;
        const double low = type.code == halide_type_uint ? 0.0 : -std::ldexp(1.0, type.bits - 1);
        const double high =
            std::ldexp(1.0, type.code == halide_type_uint ? type.bits : type.bits - 1);
        const float* w = want.ptr<float>();
        for (size_t i = 0; i < got->elementSize(); ++i) {
          const float expected = integer ? std::trunc(w[i]) : w[i];
          if (integer && (expected < low || expected >= high)) continue;
          const float bound = kRelativeTolerance * std::max(1.0f, std::fabs(expected));
          ASSERT_NEAR(expected, got->host<float>()[i], bound) << names[k] << " at " << i;
        }
      }
      ++compared;
    }
  }
  // Most of the generated networks run on both engines.
  EXPECT_GE(compared, 15);
}

}  // namespace
