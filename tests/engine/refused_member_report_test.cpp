// A package network that the runtime refuses stops loading with code 15, and
// the report on the log names the member, the node and the reason.
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/engine_status.h"
#include "model_cipher/src/model_cipher.h"

namespace ClassifierEngineV2 {
namespace {

namespace fs = std::filesystem;

// The engine test package with one member's bytes taken from another file.
std::string package_with(const std::string& member, const std::string& source) {
  const fs::path folder =
      fs::path(::testing::TempDir()) / ("refused_" + member + "_" + std::to_string(getpid()));
  fs::create_directories(folder);
  for (const auto& entry : fs::directory_iterator(ENGINE_PACKAGE_DIR)) {
    fs::copy_file(entry.path(), folder / entry.path().filename(),
                  fs::copy_options::overwrite_existing);
  }
  fs::copy_file(source, folder / member, fs::copy_options::overwrite_existing);
  const std::string out = folder.string() + ".pkg";
  EXPECT_EQ(model_cipher::encrypt(out, ENGINE_TEST_PASSPHRASE, folder.string()), 0);
  fs::remove_all(folder);
  return out;
}

TEST(RefusedMemberReport, NamesTheMemberTheNodeAndTheReason) {
  const std::string networks = CLIP_NETWORKS_DIR;
  struct Case {
    std::string member;
    std::string source;
    std::string details;
  };
  // An op that no engine knows, in each member; the engine's reason follows.
  const std::string unknown_op = "node \"fancy_step\" (FancyOp): ";
  std::vector<Case> cases = {
      {"detection.mnn", networks + "/unknown_op.onnx", unknown_op},
      {"classification.mnn", networks + "/unknown_op.onnx", unknown_op},
      {"direction.mnn", networks + "/unknown_op.onnx", unknown_op},
  };
#ifdef BREVANT_ENGINE_ONNXRUNTIME
  // A node given a type its op does not take.
  cases.push_back({"direction.mnn", networks + "/ints_into_relu.onnx",
                   "node \"relu_of_ints\" (Relu): This is an invalid model. Type Error"});
#else
  // What OpenCV's importer cannot read: a Clip bound known only at run time,
  // and the shipped classifier, whose input sides are free.
  cases.push_back({"detection.mnn", networks + "/clip_computed_bound.onnx",
                   "node \"clip_by_peak\" (Clip): its max bound \"peak\" is computed at run time"});
#ifdef REAL_NETWORKS_DIR
  cases.push_back({"direction.mnn",
                   std::string(REAL_NETWORKS_DIR) + "/ch_ppocr_mobile_v2.0_cls_infer.onnx",
                   "node \"p2o.Shape.0\" (Shape): OpenCV"});
#endif
#endif
  for (const Case& c : cases) {
    const std::string pkg = package_with(c.member, c.source);
    Engine engine;
    testing::internal::CaptureStderr();
    EXPECT_EQ(kUnusablePackageContent, engine.InitModels(pkg)) << c.member;
    const std::string log = testing::internal::GetCapturedStderr();
    fs::remove(pkg);
    EXPECT_NE(log.find("===BACKEND=== [ERROR] backend/src/backend/base_network"), std::string::npos)
        << log;
    EXPECT_NE(log.find("The runtime could not build a network from the model. " + c.member + ": " +
                       c.details),
              std::string::npos)
        << log;
  }
}

}  // namespace
}  // namespace ClassifierEngineV2
