// What only the OpenCV engine shows of the trained networks: its importer's
// refusals of the shipped graphs, and its own forward of the rewritten
// detector.
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>
#include <opencv2/dnn.hpp>

#include "platform/zinfer/opencv/onnx_rewrite.h"
#include "tests/platform/runtime_runs.h"
#include "tests/platform/trained_networks.h"

namespace {

using namespace trained_networks;

// The recogniser and the classifier as shipped declare free input sides, and
// OpenCV's importer takes a Shape node only of a fixed shape: refused, with
// the node and the importer's reason.
TEST(RealNetworks, FreeSidedShapeNodesAreRefusedWithTheImportersReason) {
  REQUIRE_REAL_NETWORKS();
  for (const std::string& name : {kRecogniser, kClassifier}) {
    Zinfer::NodeRefusal refusal;
    EXPECT_EQ(build(read_file(kRealNetworks + name), &refusal), nullptr) << name;
    EXPECT_EQ("p2o.Shape.0", refusal.node) << name;
    EXPECT_EQ("Shape", refusal.op_type) << name;
    EXPECT_NE(refusal.reason.find("isDynamicShape"), std::string::npos) << refusal.reason;
  }
}

TEST_F(DetectorOnAPage, EqualsOpenCVsForwardOfTheRewrittenGraph) {
  REQUIRE_REAL_NETWORKS();
  std::vector<char> rewritten;
  Zinfer::NodeRefusal refusal;
  ASSERT_EQ(Zinfer::RewriteOutcome::kRewritten,
            Zinfer::rewrite_for_importer(bytes_.data(), bytes_.size(), &rewritten, &refusal));
  cv::dnn::Net net = cv::dnn::readNetFromONNX(rewritten.data(), rewritten.size());
  const int dims[] = {1, 3, kPageHeight, kPageWidth};
  net.setInput(cv::Mat(4, dims, CV_32F, input_.data()));
  const cv::Mat direct = net.forward();
  ASSERT_EQ(direct.total(), map_.values.size());
  ASSERT_TRUE(direct.isContinuous());
  const float* theirs = direct.ptr<float>();
  size_t differing = 0;
  for (size_t i = 0; i < map_.values.size(); ++i) differing += theirs[i] != map_.values[i] ? 1 : 0;
  EXPECT_EQ(0u, differing);
}

}  // namespace
