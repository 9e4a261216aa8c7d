/*
 * Builds encrypted model packages on disk, loads them with InitModels and checks the status code,
 * the parts left in the engine and the log. Variants come from the test package's members: some
 * are dropped or rewritten in a folder, which is then encrypted. Loading goes step by step and
 * stops at the first failure, keeping what was built before it, and the tests pin that order. The
 * last test sends a drawn page through every stage of a fully loaded engine.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "detection/src/wrap/thalvox.h"
#include "engine/engine.h"
#include "engine/engine_status.h"
#include "model_cipher/src/model_cipher.h"

namespace ClassifierEngineV2 {
namespace {

namespace fs = std::filesystem;

// Packages written from the members of the engine test package, with some
// members left out or replaced.
class ModelLoadingTest : public ::testing::Test {
 protected:
  // The process ID keeps test programs running at the same time out of each other's folders. The
  // folder serves the whole suite and is removed at its end.
  static void SetUpTestSuite() {
    root_ = fs::path(::testing::TempDir()) / ("engine_packages_" + std::to_string(getpid()));
    fs::create_directories(root_);
  }
  static void TearDownTestSuite() { fs::remove_all(root_); }

  // Copies the members that are neither dropped nor replaced, writes the replacement texts and
  // encrypts the folder. The folder is not emptied first, so each call needs its own name, or a
  // member left by an earlier call would end up in the package.
  static std::string package(const std::string& name, const std::set<std::string>& drop,
                             const std::map<std::string, std::string>& replace = {}) {
    const fs::path folder = root_ / name;
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(ENGINE_PACKAGE_DIR)) {
      const std::string member = entry.path().filename().string();
      if (drop.count(member) == 0 && replace.count(member) == 0) {
        fs::copy_file(entry.path(), folder / member, fs::copy_options::overwrite_existing);
      }
    }
    // A replacement may also add a member the test package does not have. The temporary stream
    // closes at the end of the statement, so the text is on disk before encrypt reads the folder.
    for (const auto& [member, text] : replace) std::ofstream(folder / member) << text;
    const std::string out = (root_ / (name + ".pkg")).string();
    EXPECT_EQ(model_cipher::encrypt(out, ENGINE_TEST_PASSPHRASE, folder.string()), 0);
    return out;
  }

  static std::string read_member(const std::string& member) {
    std::ifstream in(fs::path(ENGINE_PACKAGE_DIR) / member);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  // Changes the first match only and fails the test if there is none; otherwise an edited
  // config.yaml could leave a variant equal to the normal package without notice.
  static std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  }

  static fs::path root_;
};

fs::path ModelLoadingTest::root_;

TEST_F(ModelLoadingTest, UnreadablePackagesLeaveAnEmptyEngine) {
  // A well-formed package under a different passphrase has to fail just like a missing file.
  const fs::path wrong = root_ / "wrong.pkg";
  ASSERT_EQ(model_cipher::encrypt(wrong.string(), "another passphrase!", ENGINE_PACKAGE_DIR), 0);
  // The package tool's fixed-key packages are not for loading.
  const fs::path fixed_key = root_ / "fixed_key.pkg";
  // This two-argument overload reports success as true, whereas the one taking a passphrase
  // returns 0.
  ASSERT_TRUE(model_cipher::encrypt(fixed_key.string(), ENGINE_PACKAGE_DIR));
  for (const std::string& path :
       {std::string("/nonexistent/model.pkg"), wrong.string(), fixed_key.string()}) {
    Engine engine;
    EXPECT_EQ(engine.InitModels(path), kPackageUnreadable) << path;
    EXPECT_TRUE(engine.configBlocks.empty());
    EXPECT_EQ(engine.detectionModel, nullptr);
  }
}

TEST_F(ModelLoadingTest, MissingMembersStopLoadingWithWhatWasBuilt) {
  // The flags say which engine parts exist after the failure, in loading order, so each row down
  // the table has at least as many set as the one above.
  struct Case {
    std::string drop;
    int code;
    bool config, detection, classification, mainList, copyList;
    // The member the log names, if any.
    std::string logged;
  };
  // A missing det_classes.txt still leaves a detection model, because the list is checked only
  // after that model is built. The classification network is built before either label list is
  // read, and direction.mnn comes last.
  const Case cases[] = {
      {"config.yaml", kNoConfig, false, false, false, false, false, ""},
      {"detection.mnn", kNoDetectionMember, true, false, false, false, false, ""},
      {"det_classes.txt", kNoClassList, true, true, false, false, false, "det_classes.txt"},
      {"classification.mnn", kNoClassificationMember, true, true, false, false, false, ""},
      {"main_label.charset", kNoClassList, true, true, true, false, false, "main_label.charset"},
      {"copy_label.charset", kNoClassList, true, true, true, true, false, "copy_label.charset"},
      {"direction.mnn", kNoDirectionMember, true, true, true, true, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drop);
    // The environment outlives each engine, so the value is put back for every case; otherwise a 1
    // from an earlier load would hide a missing write.
    setenv("QTOCR_POWER_LOW", "7", 1);
    const std::string pkg = package("no_" + c.drop, {c.drop});
    Engine engine;
    testing::internal::CaptureStderr();
    EXPECT_EQ(engine.InitModels(pkg), c.code);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(!engine.configBlocks.empty(), c.config);
    EXPECT_EQ(engine.detectionModel != nullptr, c.detection);
    EXPECT_EQ(engine.classificationNet != nullptr, c.classification);
    // The list and its count must agree: both are filled, or the list is empty and the count 0.
    EXPECT_EQ(engine.mainLabels.size(), c.mainList ? 6u : 0u);
    EXPECT_EQ(engine.numMainLabels, c.mainList ? 6 : 0);
    EXPECT_EQ(engine.copyLabels.size(), c.copyList ? 3u : 0u);
    EXPECT_EQ(engine.numCopyLabels, c.copyList ? 3 : 0);
    EXPECT_EQ(engine.directionNet, nullptr);
    // The variable is set just before the detection model is built.
    EXPECT_STREQ(getenv("QTOCR_POWER_LOW"), c.detection ? "1" : "7");
    if (!c.logged.empty()) {
      EXPECT_NE(log.find("I/BrevantJNI: ===BREVANT=== [ERROR] engine/model_loading.cpp, "),
                std::string::npos)
          << log;
      EXPECT_NE(log.find("I/BrevantJNI: Missing " + c.logged + ", please check model archive.\n"),
                std::string::npos)
          << log;
    }
    // A partly loaded engine stops page requests at its first missing stage.
    ClassifierOutput record;
    EXPECT_EQ(engine.Classify(cv::Mat(64, 64, CV_8UC3, cv::Scalar::all(200)), record),
              kNoDirectionNetwork);
  }
}

// Which code wins when a package lacks several things: the detection class
// list is checked with the detection model, after the members that model is
// built from and before the classification member.
TEST_F(ModelLoadingTest, TheFirstFailingStepGivesTheCode) {
  const std::string config = read_member("config.yaml");
  // Without DEVICE the detection model cannot be built, so that error has to win over the missing
  // class list.
  const std::string no_device = replaced(config, "  DEVICE: cpu\n", "");
  const std::string no_classes_key = replaced(config, "  CLASSES: det_classes", "");
  struct Case {
    std::string name;
    std::set<std::string> drop;
    std::map<std::string, std::string> replace;
    int code;
  };
  // Each package has a fault at an early step, most with a second one later. The last row lacks
  // main_label.charset and direction.mnn and reports the list, since the orientation member is
  // looked up afterwards.
  const Case cases[] = {
      {"no_lists_no_detection", {"det_classes.txt", "detection.mnn"}, {}, kNoDetectionMember},
      {"no_lists_no_device",
       {"det_classes.txt"},
       {{"config.yaml", no_device}},
       kUnusablePackageContent},
      {"no_lists_no_classification", {"det_classes.txt", "classification.mnn"}, {}, kNoClassList},
      {"no_classes_key", {}, {{"config.yaml", no_classes_key}}, kNoClassList},
      {"no_main_no_direction", {"main_label.charset", "direction.mnn"}, {}, kNoClassList},
  };
  for (const Case& c : cases) {
    Engine engine;
    // The log is captured only to keep it out of the test output; this test compares codes alone.
    testing::internal::CaptureStderr();
    EXPECT_EQ(engine.InitModels(package(c.name, c.drop, c.replace)), c.code) << c.name;
    testing::internal::GetCapturedStderr();
  }
}

TEST_F(ModelLoadingTest, FullPackage) {
  // A value other than 1, so the check after loading shows that InitModels wrote it.
  setenv("QTOCR_POWER_LOW", "0", 1);
  Engine engine;
  ASSERT_EQ(engine.InitModels(ENGINE_PACKAGE), kSuccess);
  EXPECT_STREQ(getenv("QTOCR_POWER_LOW"), "1");
  ASSERT_NE(engine.detectionModel, nullptr);
  ASSERT_NE(engine.classificationNet, nullptr);
  ASSERT_NE(engine.directionNet, nullptr);
  EXPECT_EQ(engine.mainLabels,
            (std::vector<std::string>{"作业", "试卷", "合同", "发票", "名片", "其他"}));
  EXPECT_EQ(engine.copyLabels, (std::vector<std::string>{"原件", "复印件", "翻拍"}));
  EXPECT_EQ(engine.numMainLabels, 6);
  EXPECT_EQ(engine.numCopyLabels, 3);
  std::vector<std::string> keys;
  for (const auto& block : engine.configBlocks) keys.push_back(block.first);
  EXPECT_EQ(keys, (std::vector<std::string>{"cls_target_size", "detection", "dir_target_size"}));
  EXPECT_EQ(engine.configBlocks["dir_target_size"], "dir_target_size: 512\n");
  // rfind with position 0 tests for a prefix: the block has to begin with these two lines, and
  // what follows is left open.
  EXPECT_EQ(engine.configBlocks["detection"].rfind("detection:\n  DEVICE: cpu\n", 0), 0u);
  std::vector<std::string> classes;
  engine.detectionModel->GetIndexList(classes);
  // Here table is label 0, unlike the list in the detection rule tests, so labels have to be
  // matched by name and not by a fixed number.
  EXPECT_EQ(classes, (std::vector<std::string>{"table", "handwritten", "title", "formula"}));
}

TEST_F(ModelLoadingTest, ConfigurationMembersAreKeptFromTheDetectionModel) {
  // A class list whose name holds "config" never reaches the detection
  // model, so the package lacks the list the detection stage needs.
  const std::string config =
      replaced(read_member("config.yaml"), "CLASSES: det_classes", "CLASSES: det_config");
  Engine engine;
  testing::internal::CaptureStderr();
  // The class names are in the package, only under another member name, so the failure comes from
  // the name filter and not from lost content.
  EXPECT_EQ(engine.InitModels(package(
                "config_named", {"det_classes.txt"},
                {{"config.yaml", config}, {"det_config.txt", read_member("det_classes.txt")}})),
            kNoClassList);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Missing det_config.txt, please check model archive."), std::string::npos)
      << log;
  ASSERT_NE(engine.detectionModel, nullptr);
  // The filler entry shows that GetIndexList empties the vector even when the model has no
  // classes.
  std::vector<std::string> got{"x"};
  engine.detectionModel->GetIndexList(got);
  EXPECT_TRUE(got.empty());
}

// Networks of the test package: the orientation network follows the mean
// colour, the detection network marks red (table), green (handwriting) and
// blue (title).
TEST_F(ModelLoadingTest, PageRunsThroughAllStages) {
  Engine engine;
  ASSERT_EQ(engine.InitModels(ENGINE_PACKAGE), kSuccess);
  // A reddish page: turned by 180 degrees, English.
  cv::Mat page(768, 768, CV_8UC3, cv::Scalar(60, 120, 200));
  // Colours are in BGR order, so this bar is blue and marks the title; the next rectangle is red
  // and marks the table.
  cv::rectangle(page, cv::Rect(100, 40, 400, 60), cv::Scalar(255, 0, 0), cv::FILLED);
  cv::rectangle(page, cv::Rect(100, 200, 300, 200), cv::Scalar(0, 0, 255), cv::FILLED);
  // Three boxes are the fewest that set hasHandwritten, and together they cover about 6% of the
  // page, far below the half that would switch it off.
  for (int i = 0; i < 3; ++i) {
    cv::rectangle(page, cv::Rect(500, 200 + 120 * i, 200, 60), cv::Scalar(0, 255, 0), cv::FILLED);
  }
  ClassifierOutput record;
  // Starts true, so the false expected below comes from the run: exactly one title was found.
  record.needVLM = true;
  ASSERT_EQ(engine.Classify(page, record), kSuccess);
  EXPECT_EQ(record.direction, 180);
  EXPECT_TRUE(record.isEnglish);
  EXPECT_FALSE(record.isChinese);
  EXPECT_EQ(record.imgHeight, 768);
  EXPECT_EQ(record.imgWidth, 768);
  ASSERT_EQ(record.mainRanking.size(), 6u);
  // IDs are positions in the label lists: 1 is the second main label and 2 the third copy label,
  // which the names must match.
  EXPECT_EQ(record.mainRanking[0].first, 1);
  EXPECT_EQ(record.tagName, "试卷");
  EXPECT_EQ(record.copyID, 2);
  EXPECT_EQ(record.copyName, "翻拍");
  EXPECT_EQ(record.numTable, 1);
  // The table covers about 0.1 of the page, under the default 0.2, but its relative width of 300 /
  // 768 lowers the threshold below zero.
  EXPECT_TRUE(record.hasTable);
  EXPECT_EQ(record.numHandwritten, 3);
  EXPECT_TRUE(record.hasHandwritten);
  EXPECT_EQ(record.numFormula, 0);
  EXPECT_FALSE(record.needVLM);
  // Fatal on mismatch because the loop below indexes eight numbers.
  ASSERT_EQ(record.titlePosition.size(), 8u);
  // The drawn title's corners, clockwise from the top left; the detector
  // grows its boxes by a few pixels.
  const int drawn[8] = {100, 40, 500, 40, 500, 100, 100, 100};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(record.titlePosition[i], drawn[i], 16) << i;
  EXPECT_GT(record.timeCost, 0.0f);
}

}  // namespace
}  // namespace ClassifierEngineV2
