// What only the ONNX Runtime engine shows: graphs OpenCV's importer cannot
// read load as they are, refusals name the node from the engine's status,
// and the runtime layer's run equals the engine's own.
#include <onnxruntime_cxx_api.h>

#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/zinfer/onnxruntime/status_refusal.h"
#include "tests/platform/runtime_runs.h"
#include "tests/platform/trained_networks.h"

namespace {

using namespace trained_networks;

const std::string kClipNetworks = CLIP_NETWORKS_DIR;

// Clips whose upper bound the graph computes are valid graphs and load. One
// bound of one value (half the maximum of x) runs and clips x to [-1, 2]; a
// bound of one value per row loads too, and its run, which the engine takes
// only with one-value bounds, fails with a code.
TEST(OnnxRuntimeEngine, LoadsClipsWithBoundsComputedAtRunTime) {
  const std::vector<float> x = {-3.0f, 0.5f, 2.0f, -0.5f, -1.5f, 4.0f};
  Zinfer::NodeRefusal refusal;
  const auto scalar =
      build(read_file(kClipNetworks + "/clip_scalar_computed_bound.onnx"), &refusal);
  ASSERT_NE(scalar, nullptr) << refusal.reason;
  const runtime_runs::Output y = runtime_runs::run_once(*scalar, {1, 1, 2, 3}, x);
  EXPECT_EQ((std::vector<float>{-1.0f, 0.5f, 2.0f, -0.5f, -1.0f, 2.0f}), y.values);

  const auto rows = build(read_file(kClipNetworks + "/clip_computed_bound.onnx"), &refusal);
  ASSERT_NE(rows, nullptr) << refusal.reason;
  EXPECT_NE(0, runtime_runs::run_code(*rows, {1, 1, 2, 3}));
}

// Graphs no engine can run are refused at their node, with the engine's
// reason.
TEST(OnnxRuntimeEngine, RefusesUnknownOpsAndUntakenTypesAtTheirNode) {
  const struct {
    const char* file;
    const char* node;
    const char* op_type;
    const char* reason_part;
  } cases[] = {
      {"unknown_op.onnx", "fancy_step", "FancyOp", "No Op registered for FancyOp"},
      {"ints_into_relu.onnx", "relu_of_ints", "Relu", "Type 'tensor(int32)' of input parameter"},
  };
  for (const auto& c : cases) {
    Zinfer::NodeRefusal refusal;
    EXPECT_EQ(build(read_file(kClipNetworks + "/" + c.file), &refusal), nullptr) << c.file;
    EXPECT_EQ(c.node, refusal.node) << c.file;
    EXPECT_EQ(c.op_type, refusal.op_type) << c.file;
    EXPECT_NE(refusal.reason.find(c.reason_part), std::string::npos) << refusal.reason;
  }
}

// A valid graph whose run would take more memory than the engine's cap on
// tensors (64 GiB for one output) fails that run with a code, at once.
TEST(OnnxRuntimeEngine, ARunPastTheMemoryCapFailsWithACode) {
  Zinfer::NodeRefusal refusal;
  const auto net = build(read_file(kClipNetworks + "/huge_tile.onnx"), &refusal);
  ASSERT_NE(net, nullptr) << refusal.reason;
  EXPECT_NE(0, runtime_runs::run_code(*net));
}

// The forms in which the engine's messages name a node.
TEST(OnnxRuntimeEngine, StatusMessagesGiveNodeOpAndReason) {
  const struct {
    const char* message;
    const char* node;
    const char* op_type;
  } cases[] = {
      {"Node (add_bad) Op (Add) [ShapeInferenceError] Incompatible dimensions", "add_bad", "Add"},
      {"This is an invalid model. In Node, (\"fancy\", FancyOp, \"\", -1) : (\"x\": "
       "tensor(float),) -> (\"y\": tensor(float),) , Error No Op registered for FancyOp",
       "fancy", "FancyOp"},
      {"This is an invalid model. Type Error: Type 'tensor(int32)' of input parameter (x) of "
       "operator (Relu) in node (r1) is invalid.",
       "r1", "Relu"},
      {"Could not find an implementation for Foo(7) node with name 'n1'", "n1", "Foo"},
      {"Node () Op (Gemm) [ShapeInferenceError] Second input does not have rank 2", "", "Gemm"},
      {"Invalid model. Node input 'nowhere' is not a graph input", "", ""},
      {"Failed to load model with error:\n  Invalid tensor data type 0.\n", "", ""},
  };
  for (const auto& c : cases) {
    const Zinfer::NodeRefusal r = Zinfer::refusal_from_status(c.message);
    EXPECT_EQ(c.node, r.node) << c.message;
    EXPECT_EQ(c.op_type, r.op_type) << c.message;
    EXPECT_EQ(std::string::npos, r.reason.find('\n')) << r.reason;
    EXPECT_FALSE(r.reason.empty());
  }
}

// The runtime layer feeds the engine the session's own buffers: its map of
// the page is the engine's own run of the shipped detector, element for
// element, on the same settings (the layer's default four threads, basic
// graph rewrites).
TEST_F(DetectorOnAPage, EqualsTheEnginesOwnRunOfTheShippedGraph) {
  REQUIRE_REAL_NETWORKS();
  Ort::Env env(ORT_LOGGING_LEVEL_FATAL, "direct");
  Ort::SessionOptions options;
  options.SetIntraOpNumThreads(4);
  options.SetExecutionMode(ORT_SEQUENTIAL);
  options.SetGraphOptimizationLevel(ORT_ENABLE_BASIC);
  Ort::Session session(env, bytes_.data(), bytes_.size(), options);
  const int64_t dims[] = {1, 3, kPageHeight, kPageWidth};
  const Ort::MemoryInfo memory = Ort::MemoryInfo::CreateCpu(OrtDeviceAllocator, OrtMemTypeDefault);
  Ort::Value input = Ort::Value::CreateTensor<float>(memory, input_.data(), input_.size(), dims, 4);
  Ort::AllocatorWithDefaultOptions allocator;
  const Ort::AllocatedStringPtr in_name = session.GetInputNameAllocated(0, allocator);
  const Ort::AllocatedStringPtr out_name = session.GetOutputNameAllocated(0, allocator);
  const char* in_names[] = {in_name.get()};
  const char* out_names[] = {out_name.get()};
  std::vector<Ort::Value> out =
      session.Run(Ort::RunOptions{nullptr}, in_names, &input, 1, out_names, 1);
  ASSERT_EQ(map_.values.size(), out[0].GetTensorTypeAndShapeInfo().GetElementCount());
  const float* theirs = out[0].GetTensorData<float>();
  size_t differing = 0;
  for (size_t i = 0; i < map_.values.size(); ++i) differing += theirs[i] != map_.values[i] ? 1 : 0;
  EXPECT_EQ(0u, differing);
}

}  // namespace
