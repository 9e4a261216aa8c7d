// Node forms the importer cannot read, rewritten by the runtime layer before
// it builds a network, and the forms it refuses.
#include "platform/zinfer/opencv/onnx_rewrite.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/zinfer/opencv/importer_message.h"
#include "tests/platform/runtime_runs.h"

namespace {

using runtime_runs::build;
using runtime_runs::read_file;

std::vector<char> clip_network(const std::string& name) {
  return read_file(std::string(CLIP_NETWORKS_DIR) + "/" + name + ".onnx");
}

const std::vector<int> kClipShape = {1, 1, 2, 3};
const std::vector<float> kClipInput = {-3.0f, -1.0f, 0.0f, 1.5f, 2.0f, 7.0f};

// Bounds from initializers and from Constant nodes become attributes of the
// same values; an empty bound input stays unbounded. A rewritten model needs
// no second rewrite.
TEST(OnnxRewrite, ClipBoundInputsBecomeAttributesOfTheSameValues) {
  const struct {
    const char* name;
    std::vector<float> expected;
  } cases[] = {
      {"clip_initializer_bounds", {-1.0f, -1.0f, 0.0f, 1.5f, 2.0f, 2.0f}},
      {"clip_constant_bound", {-3.0f, -1.0f, 0.0f, 0.5f, 0.5f, 0.5f}},
  };
  for (const auto& c : cases) {
    const std::vector<char> bytes = clip_network(c.name);
    ASSERT_FALSE(bytes.empty()) << c.name;
    std::vector<char> rewritten;
    Zinfer::NodeRefusal refusal;
    ASSERT_EQ(Zinfer::RewriteOutcome::kRewritten,
              Zinfer::rewrite_for_importer(bytes.data(), bytes.size(), &rewritten, &refusal))
        << c.name;
    std::vector<char> again;
    EXPECT_EQ(Zinfer::RewriteOutcome::kUnchanged,
              Zinfer::rewrite_for_importer(rewritten.data(), rewritten.size(), &again, &refusal))
        << c.name;

    const auto net = build(bytes, &refusal);
    ASSERT_NE(net, nullptr) << c.name << ": " << refusal.reason;
    const runtime_runs::Output out = runtime_runs::run_once(*net, kClipShape, kClipInput);
    EXPECT_EQ(kClipShape, out.shape) << c.name;
    EXPECT_EQ(c.expected, out.values) << c.name;
  }
}

// Models without a form to rewrite reach the importer byte for byte: every
// generated test network, and a Clip that has its data input only.
TEST(OnnxRewrite, ModelsWithNothingToRewriteAreLeftAsTheyAre) {
  std::vector<std::filesystem::path> models = {std::string(CLIP_NETWORKS_DIR) +
                                               "/clip_no_bounds.onnx"};
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(BREVANT_BINARY_DIR) + "/test_networks")) {
    if (entry.path().extension() == ".onnx") models.push_back(entry.path());
  }
  ASSERT_GT(models.size(), 5u);
  for (const auto& path : models) {
    const std::vector<char> bytes = read_file(path.string());
    std::vector<char> rewritten;
    Zinfer::NodeRefusal refusal;
    EXPECT_EQ(Zinfer::RewriteOutcome::kUnchanged,
              Zinfer::rewrite_for_importer(bytes.data(), bytes.size(), &rewritten, &refusal))
        << path;
    EXPECT_TRUE(rewritten.empty()) << path;
  }
  Zinfer::NodeRefusal refusal;
  const auto net = build(clip_network("clip_no_bounds"), &refusal);
  ASSERT_NE(net, nullptr) << refusal.reason;
  EXPECT_EQ(kClipInput, runtime_runs::run_once(*net, kClipShape, kClipInput).values);
}

// Bounds that no attribute can state: known only at run time, or more than
// one value.
TEST(OnnxRewrite, BoundsNoAttributeCanHoldAreRefusedWithTheirNode) {
  const struct {
    const char* name;
    const char* node;
    const char* reason;
  } cases[] = {
      {"clip_computed_bound", "clip_by_peak",
       "its max bound \"peak\" is computed at run time, not a constant"},
      {"clip_pair_bound", "clip_by_pair",
       "its min bound \"pair\" is not a single float32 constant"},
  };
  for (const auto& c : cases) {
    Zinfer::NodeRefusal refusal;
    EXPECT_EQ(build(clip_network(c.name), &refusal), nullptr) << c.name;
    EXPECT_EQ(c.node, refusal.node);
    EXPECT_EQ("Clip", refusal.op_type);
    EXPECT_EQ(c.reason, refusal.reason);
  }
}

// The importer's refusals name the node in their own words; the report
// takes node and op out and keeps the message on one line.
TEST(ImporterMessage, NodeAndOpComeOutOfTheImportersMessage) {
  const struct {
    const char* message;
    const char* node;
    const char* op_type;
    const char* reason;
  } cases[] = {
      {"> Node [Shape@ai.onnx]:(onnx_node!p2o.Shape.0) parse error: OpenCV(4.6.0) "
       "importer.cpp:2846: error: (-215:Assertion failed) !isDynamicShape in function "
       "'parseShape'\n> ",
       "p2o.Shape.0", "Shape",
       "OpenCV(4.6.0) importer.cpp:2846: error: (-215:Assertion failed) !isDynamicShape in "
       "function 'parseShape'"},
      {"> Node [Clip@ai.onnx]:(onnx_node!c) parse error: in function 'parseClip'\n"
       "> >  (expected: 'node_proto.input_size() == 1'), where\n> >     'input_size()' is 3\n> ",
       "c", "Clip",
       "in function 'parseClip' (expected: 'node_proto.input_size() == 1'), where "
       "'input_size()' is 3"},
      {"Failed to parse ONNX model\n", "", "", "Failed to parse ONNX model"},
  };
  for (const auto& c : cases) {
    const Zinfer::NodeRefusal refusal = Zinfer::refusal_from_importer(c.message);
    EXPECT_EQ(c.node, refusal.node);
    EXPECT_EQ(c.op_type, refusal.op_type);
    EXPECT_EQ(c.reason, refusal.reason);
  }
}

}  // namespace
