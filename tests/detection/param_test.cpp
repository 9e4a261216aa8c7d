// Building the per-detection parameter set from a configuration and applying
// the run-time settings to it.
#include "detection/src/base/param.h"

#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "detection/src/core/object_detector.h"

namespace Thalvox {
namespace {

using Config = std::map<std::string, std::string>;

// Holds the four required keys together with an explicit backend and an empty USE_AMP. Tests
// change or erase entries in their own copy.
Config BaseConfig(const std::string& method) {
  return {{"DEVICE", "cpu"},      {"DET_METHOD", method}, {"DET_THRESH", "0.6"},
          {"DET_INSIZE", "1280"}, {"BACKEND", "mnn"},     {"USE_AMP", ""}};
}

// The parameter set made from config.
std::shared_ptr<BaseParam> Build(const Config& config) {
  // No network is needed to build parameters. The set is shared, so it outlives this local
  // detector. The result is null when the method makes no set.
  ObjectDetector detector(nullptr);
  detector.InitConfig(config);
  return detector.param();
}

// Tells which parameter class a method value should produce; kNone stands for no set at all.
enum class Kind { kNone, kSeg, kRpn };

struct MethodCase {
  std::string method;
  Kind kind;
  std::string name;
  std::string nms_mode;
  int topk;
};

TEST(ParamMethodTest, MethodValueSelectsClassNameAndModifiers) {
  // Method names are found anywhere in the value, so "my_tcbp_class_agnostic" gives tcbp with its
  // modifier. When two names occur, the order of the tests decides: "craft_tbe" gives craft, and
  // "ctpn_craft" gives no set although it contains craft. "east" is stored as "rpn_east", and
  // "_topk" raises topk from 1 to 5.
  const std::vector<MethodCase> cases = {
      {"craft", Kind::kSeg, "craft", "class_specific", 1},
      {"tcbp", Kind::kSeg, "tcbp", "class_specific", 1},
      {"mts3", Kind::kSeg, "mts3", "class_specific", 1},
      {"tbe", Kind::kSeg, "tbe", "class_specific", 1},
      {"east", Kind::kRpn, "rpn_east", "class_specific", 1},
      {"abcnet", Kind::kRpn, "abcnet", "class_specific", 1},
      {"craft_tbe", Kind::kSeg, "craft", "class_specific", 1},
      {"my_tcbp_class_agnostic", Kind::kSeg, "tcbp", "class_agnostic", 1},
      {"east_topk", Kind::kRpn, "rpn_east", "class_specific", 5},
      {"ctpn_craft", Kind::kNone, "", "", 0},
      {"ctpn", Kind::kNone, "", "", 0},
  };
  for (const MethodCase& c : cases) {
    SCOPED_TRACE(c.method);
    testing::internal::CaptureStdout();
    const std::shared_ptr<BaseParam> param = Build(BaseConfig(c.method));
    // Nothing may be printed, not even for the ctpn values that make no set. That sets them apart
    // from unknown methods, which are reported.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    if (c.kind == Kind::kNone) {
      EXPECT_EQ(param, nullptr);
      continue;
    }
    ASSERT_NE(param, nullptr);
    EXPECT_EQ(dynamic_cast<SEGParam*>(param.get()) != nullptr, c.kind == Kind::kSeg);
    EXPECT_EQ(dynamic_cast<RPNParam*>(param.get()) != nullptr, c.kind == Kind::kRpn);
    EXPECT_EQ(param->method_name, c.name);
    EXPECT_EQ(param->backend_name, "mnn");
    EXPECT_EQ(param->nms_mode, c.nms_mode);
    EXPECT_EQ(param->topk, c.topk);
  }
}

TEST(ParamMethodTest, UnknownMethodIsReportedAndMakesNoSet) {
  for (const std::string method : {"", "dbnet"}) {
    // An empty value counts as unknown too, and the message then has two spaces where the name
    // would stand.
    testing::internal::CaptureStdout();
    EXPECT_EQ(Build(BaseConfig(method)), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nsrc/core/object_detector:110\n detection method " + method + " not found!\n");
  }
}

TEST(ParamMethodTest, UnknownMethodDropsTheEarlierSet) {
  ObjectDetector detector(nullptr);
  detector.InitConfig(BaseConfig("tcbp"));
  ASSERT_NE(detector.param(), nullptr);
  testing::internal::CaptureStdout();
  detector.InitConfig(BaseConfig("ctpn"));
  // This call ends the capture and drops the text. Without it stdout would stay redirected.
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(detector.param(), nullptr);
  detector.UpdateConfig(RuntimeConfig());  // nothing to update, no fault
}

TEST(ParamInitTest, TcbpDefaults) {
  // The cast gives null for a set of another class, so the assertion below also checks the class.
  const auto param = std::dynamic_pointer_cast<SEGParam>(Build(BaseConfig("tcbp")));
  ASSERT_NE(param, nullptr);
  EXPECT_EQ(param->expand_ratio, -1.0f);
  // The configuration has no TOP_NX, so 128 is the default step.
  EXPECT_EQ(param->stride, 128);
  EXPECT_EQ(param->insize, 1280);
  EXPECT_EQ(param->det_thresh, 0.6f);
  EXPECT_EQ(param->fg_thresh, (std::vector<float>{0.5f, 0.5f, 0.8f}));
  EXPECT_EQ(param->bg_thresh, (std::vector<float>{0.3f, 0.3f, 0.7f}));
  EXPECT_EQ(param->max_scale, 1.5f);
  EXPECT_EQ(param->network_stride, 2.0f);
  EXPECT_EQ(param->scale_used, -1.0f);
  EXPECT_TRUE(param->extras.empty());
}

TEST(ParamInitTest, ExpansionAndThresholdsPerMethod) {
  struct Case {
    std::string method;
    Config extra;
    float expand;
    float fg0;
    float bg0;
  };
  // Only tbe takes both its expansion and its thresholds from the configuration. mts3 reads
  // DET_EXPAND but ignores THRESH_FG, while craft stays at 0 and tcbp at -1 whatever DET_EXPAND
  // says. THRESH_FG and THRESH_BG change only the first element of their lists.
  const std::vector<Case> cases = {
      {"tbe", {}, -1.0f, 0.7f, 0.5f},
      {"tbe",
       {{"DET_EXPAND", "0.25"}, {"THRESH_FG", "0.6"}, {"THRESH_BG", "0.4"}},
       0.25f,
       0.6f,
       0.4f},
      {"mts3", {{"DET_EXPAND", "1.5"}, {"THRESH_FG", "0.6"}}, 1.5f, 0.5f, 0.3f},
      {"craft", {{"DET_EXPAND", "1.5"}}, 0.0f, 0.5f, 0.3f},
      {"tcbp", {{"DET_EXPAND", "1.5"}}, -1.0f, 0.5f, 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    Config config = BaseConfig(c.method);
    for (const auto& entry : c.extra) config[entry.first] = entry.second;
    const auto param = std::dynamic_pointer_cast<SEGParam>(Build(config));
    ASSERT_NE(param, nullptr);
    EXPECT_EQ(param->expand_ratio, c.expand);
    EXPECT_EQ(param->fg_thresh[0], c.fg0);
    EXPECT_EQ(param->bg_thresh[0], c.bg0);
    EXPECT_EQ(param->fg_thresh[1], 0.5f);
    EXPECT_EQ(param->bg_thresh[2], 0.7f);
  }
}

TEST(ParamInitTest, NumbersReadAsTheCLibraryDoes) {
  struct Case {
    std::string key;
    std::string value;
    float det_thresh;
    int insize;
    int stride;
  };
  // Text after a leading number is ignored, so "0.35x" reads as 0.35. A threshold that is zero,
  // negative or not a number falls back to 0.7. The input size and the step have no such fallback:
  // "-64" stays -64, and "none" gives a step of 0. The last two rows lie on either side of the
  // float range: the first rounds to FLT_MAX, the second overflows to infinity.
  const std::vector<Case> cases = {
      {"DET_THRESH", "0", 0.7f, 1280, 128},
      {"DET_THRESH", "-0.5", 0.7f, 1280, 128},
      {"DET_THRESH", "high", 0.7f, 1280, 128},
      {"DET_THRESH", "0.35x", 0.35f, 1280, 128},
      {"DET_INSIZE", "0", 0.6f, 0, 128},
      {"DET_INSIZE", "-64", 0.6f, -64, 128},
      {"DET_INSIZE", " 960px", 0.6f, 960, 128},
      {"TOP_NX", "32", 0.6f, 1280, 32},
      {"TOP_NX", "none", 0.6f, 1280, 0},
      {"DET_THRESH", "3.40282356e38", FLT_MAX, 1280, 128},
      {"DET_THRESH", "3.5e38", INFINITY, 1280, 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + "=" + c.value);
    Config config = BaseConfig("tcbp");
    config[c.key] = c.value;
    const auto param = Build(config);
    ASSERT_NE(param, nullptr);
    EXPECT_EQ(param->det_thresh, c.det_thresh);
    EXPECT_EQ(param->insize, c.insize);
    EXPECT_EQ(param->stride, c.stride);
  }
}

TEST(ParamInitTest, EveryDetectionGetsAFreshSet) {
  ObjectDetector detector(nullptr);
  detector.InitConfig(BaseConfig("tcbp"));
  const std::shared_ptr<BaseParam> first = detector.param();
  // These fields are changed to prove that nothing from one detection leaks into the next set.
  first->scale_used = 0.5f;
  first->rotate = true;
  first->insize = 64;
  detector.InitConfig(BaseConfig("tcbp"));
  const std::shared_ptr<BaseParam> second = detector.param();
  EXPECT_NE(first, second);
  EXPECT_EQ(second->scale_used, -1.0f);
  EXPECT_FALSE(second->rotate);
  EXPECT_EQ(second->insize, 1280);
  EXPECT_EQ(first->insize, 64);  // the earlier set lives on while held
}

TEST(ParamInitDeathTest, MissingRequiredKeyEndsTheProcess) {
  for (const std::string key : {"DEVICE", "DET_METHOD", "DET_THRESH", "DET_INSIZE"}) {
    Config config = BaseConfig("tcbp");
    config.erase(key);
    // The message is matched on stderr, so stdout is pointed there in the child process. The
    // anchors require it to be the only output, which means that the first missing key ends the
    // process at once.
    EXPECT_EXIT(
        {
          dup2(STDERR_FILENO, STDOUT_FILENO);
          Build(config);
        },
        testing::ExitedWithCode(255), "^" + key + " is required in config.\n$");
  }
}

TEST(ParamUpdateTest, InputSizeSteps) {
  struct Case {
    int insize;
    int stride;
    int base_insize;
    int steps;
    int fixed_insize;
    int expected;
  };
  // The size is the base plus steps times stride, and a base of 0 or below means the configured
  // size. The expected values fit a limit of insize / 2 / stride steps either way: for 1280 and
  // 128 that is 5, so 7 steps give 1280 + 640 = 1920 and -9 give 640. For 100 and 128 the limit is
  // 0, so the size stays 100. A fixed size overrides all of this, and a stride of 0 leaves the
  // size unchanged.
  const std::vector<Case> cases = {
      {1280, 128, -1, 0, -1, 1280},
      {1280, 128, -1, 2, -1, 1536},
      {1280, 128, -1, 7, -1, 1920},
      {1280, 128, -1, -9, -1, 640},
      {1280, 128, -1, -2, -1, 1024},
      {1280, 128, 1000, 1, -1, 1128},
      {1280, 128, 0, 1, -1, 1408},
      {1280, 128, -1, 3, 800, 800},
      {1280, 0, -1, 3, -1, 1280},
      {1280, 0, -1, -3, -1, 1280},
      {100, 128, -1, 4, -1, 100},
      // 32-bit signed arithmetic wraps rather than saturates.
      {1280, 128, INT_MAX, 5, -1, INT_MIN + 639},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.insize << "/" << c.stride << " base " << c.base_insize
                                    << " steps " << c.steps << " fixed " << c.fixed_insize);
    Config config = BaseConfig("tcbp");
    config["DET_INSIZE"] = std::to_string(c.insize);
    // The stride is set through TOP_NX, so the test takes the same route as a real configuration.
    config["TOP_NX"] = std::to_string(c.stride);
    ObjectDetector detector(nullptr);
    detector.InitConfig(config);
    RuntimeConfig runtime;
    runtime.base_insize = c.base_insize;
    runtime.insize_steps = c.steps;
    runtime.fixed_insize = c.fixed_insize;
    detector.UpdateConfig(runtime);
    EXPECT_EQ(detector.param()->insize, c.expected);
  }
}

TEST(ParamUpdateTest, SettingsCopiedAndModes) {
  ObjectDetector detector(nullptr);
  detector.InitConfig(BaseConfig("tcbp_class_agnostic"));
  RuntimeConfig runtime;
  // Default settings must leave alone what the method value chose, such as the class-agnostic mode
  // from its suffix.
  detector.UpdateConfig(runtime);
  const BaseParam& kept = *detector.param();
  EXPECT_EQ(kept.max_scale, 1.5f);  // 1.0 keeps the set's value
  EXPECT_EQ(kept.nms_mode, "class_agnostic");
  EXPECT_FALSE(kept.split);

  runtime.max_scale = 2.0f;
  // 0 selects class_specific, even against the suffix in the method value, and 1 selects
  // class_agnostic.
  runtime.nms_class_mode = 0;
  runtime.force_area = true;
  runtime.split = true;
  runtime.split_size = 512;
  runtime.split_overlap = 32;
  runtime.resize_strategy = "resize_by_short";
  runtime.post_mode = "batch";
  runtime.group_nms = false;
  detector.UpdateConfig(runtime);
  const BaseParam& p = *detector.param();
  EXPECT_EQ(p.max_scale, 2.0f);
  EXPECT_EQ(p.nms_mode, "class_specific");
  EXPECT_TRUE(p.force_area);
  EXPECT_TRUE(p.split);
  EXPECT_EQ(p.split_size, 512);
  EXPECT_EQ(p.split_overlap, 32);
  EXPECT_EQ(p.resize_strategy, "resize_by_short");
  EXPECT_EQ(p.post_mode, "batch");
  EXPECT_FALSE(p.group_nms);

  runtime.nms_class_mode = 1;
  detector.UpdateConfig(runtime);
  EXPECT_EQ(detector.param()->nms_mode, "class_agnostic");
  // A value other than 0 or 1 leaves the class_agnostic mode in place.
  runtime.nms_class_mode = 7;
  detector.UpdateConfig(runtime);
  EXPECT_EQ(detector.param()->nms_mode, "class_agnostic");
}

}  // namespace
}  // namespace Thalvox
