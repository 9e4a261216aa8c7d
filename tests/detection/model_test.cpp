// Building a detection model from package members held in memory: the
// configuration reader, the class list, the members it needs and the
// network options.
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backend/src/backend/sysinfo.h"
#include "detection/src/base/string_utils.h"
#include "detection/src/core/object_detector.h"
#include "detection/src/wrap/network_option.h"
#include "detection/src/wrap/thalvox.h"
#include "model_cipher/src/model_cipher.h"

namespace Thalvox {
namespace {

// Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty string and no
// error.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The file is read once, on the first call. Callers get a copy, so a test can alter its member
// without touching the others.
std::string NetworkBytes() {
  static const std::string bytes = ReadFile(DETECTION_MODEL_NETWORKS "/colour_marker.onnx");
  return bytes;
}

// Member texts by name, turned into the two maps a model is built from.
struct Members {
  std::map<std::string, std::string> texts;

  // The pointers lead into the strings of texts, so they hold only while this object lives and its
  // strings are not changed.
  std::map<std::string, const void*> Data() const {
    std::map<std::string, const void*> data;
    for (const auto& entry : texts) data[entry.first] = entry.second.data();
    return data;
  }
  // Sizes are kept apart from Data so that a test can put a member in one map and leave it out of
  // the other.
  std::map<std::string, unsigned int> Sizes() const {
    std::map<std::string, unsigned int> sizes;
    for (const auto& entry : texts) {
      sizes[entry.first] = static_cast<unsigned int>(entry.second.size());
    }
    return sizes;
  }
  // The maps are temporaries that live until the constructor returns. The last argument, 0 here,
  // is what the model reports as network_arg.
  std::unique_ptr<Model> Build() const { return std::make_unique<Model>(Data(), Sizes(), 0); }
};

// The weights go under detection.mnn, so they are found only when the configuration names the
// model "detection". The bytes come from an .onnx file all the same.
Members WithConfig(const std::string& config) {
  Members members;
  members.texts["config.yaml"] = config;
  members.texts["detection.mnn"] = NetworkBytes();
  return members;
}

TEST(StringUtilsTest, SplitAndReplace) {
  using List = std::vector<std::string>;
  // An empty field at the start or in the middle is kept, but one after the last separator is
  // dropped. A line such as "detection:" therefore splits into a single field, just like a line
  // with no colon.
  EXPECT_EQ(string_split("a::b", ':'), (List{"a", "", "b"}));
  EXPECT_EQ(string_split("a:", ':'), (List{"a"}));
  EXPECT_EQ(string_split(":a", ':'), (List{"", "a"}));
  EXPECT_EQ(string_split("", ':'), List{});
  // Every occurrence is replaced, including the two adjacent spaces.
  std::string text = " a  b \n";
  string_replace(text, " ", "");
  string_replace(text, "\n", "");
  EXPECT_EQ(text, "ab");
}

TEST(ModelConfigTest, ReadsIndentedKeysAndTheModelName) {
  const auto model = WithConfig("detection:\n  DET_METHOD: tcbp\n  DEVICE: cpu\n").Build();
  EXPECT_EQ(model->base_name, "detection");
  // BACKEND and USE_AMP are not in the text, yet they are in the map with empty values after the
  // build. Comparing the whole map also shows that the line naming the model is not stored as a
  // key.
  const std::map<std::string, std::string> expected = {
      {"BACKEND", ""}, {"DET_METHOD", "tcbp"}, {"DEVICE", "cpu"}, {"USE_AMP", ""}};
  EXPECT_EQ(model->config, expected);
  EXPECT_TRUE(model->classes.empty());
  ASSERT_NE(model->detector, nullptr);
  EXPECT_EQ(model->network_arg, 0);
}

TEST(ModelConfigTest, LineRules) {
  // The value ends at a second colon, so "tcbp:more" gives "tcbp". Blank lines, the unknown key
  // and the lower-case key leave no entry, and the last of two equal keys wins. Only spaces are
  // removed, also inside a value: "6 40" becomes "640", while the tab and the carriage return
  // around "cpu" stay. The last line needs no line break.
  const auto model = WithConfig(
                         "first\n"
                         "detection:\n"
                         "DET_METHOD: tcbp:more\n"
                         "\n"
                         "   \n"
                         "UNKNOWN_KEY: 1\n"
                         "det_thresh: 0.1\n"
                         "DET_THRESH: 0.2\n"
                         "DET_THRESH: 0.3\n"
                         "DEVICE:\tcpu\r\n"
                         "DET_INSIZE : 6 40")
                         .Build();
  EXPECT_EQ(model->base_name, "detection");
  const std::map<std::string, std::string> expected = {
      {"BACKEND", ""},       {"DET_INSIZE", "640"}, {"DET_METHOD", "tcbp"},
      {"DET_THRESH", "0.3"}, {"DEVICE", "\tcpu\r"}, {"USE_AMP", ""}};
  EXPECT_EQ(model->config, expected);
}

TEST(ModelConfigTest, KeyWithEmptyValueNamesTheModel) {
  // "CLASSES:" has no second field, so it is taken as a name line and replaces "detection". The
  // weights are then looked up as CLASSES.mnn, which is why that member is added.
  Members members = WithConfig("detection:\nCLASSES:\n");
  members.texts["CLASSES.mnn"] = NetworkBytes();
  const auto model = members.Build();
  EXPECT_EQ(model->base_name, "CLASSES");
  EXPECT_EQ(model->config.count("CLASSES"), 0u);
}

TEST(ModelConfigTest, ClassList) {
  struct Case {
    std::string text;
    std::vector<std::string> classes;
  };
  // An empty line keeps its place, so the index of each later class still matches its line. Lines
  // are cut at the line feed alone, so a carriage return stays part of the name, as in "table\r".
  // The line break at the end adds no empty class.
  const std::vector<Case> cases = {
      {"table\n\nformula\n", {"table", "", "formula"}},
      {"table\r\ntitle", {"table\r", "title"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    Members members = WithConfig("detection:\nCLASSES: labels\n");
    members.texts["labels.txt"] = c.text;
    const auto model = members.Build();
    EXPECT_EQ(model->classes, c.classes);
    // The list starts with three entries to show that GetIndexList replaces the content and does
    // not append to it, even when the model has no classes.
    std::vector<std::string> list = {"old", "entries", "here"};
    model->GetIndexList(list);
    EXPECT_EQ(list, c.classes);
  }
  // A class list the package lacks leaves the list empty.
  EXPECT_TRUE(WithConfig("detection:\nCLASSES: labels\n").Build()->classes.empty());
}

TEST(ModelConfigTest, CharacterListGoesToTheDetector) {
  Members members = WithConfig("detection:\n");
  // The member is found by the model's name plus ".charset". Each line becomes one entry, and the
  // final line break adds none.
  members.texts["detection.charset"] = "<blank>\na\nb\n";
  const auto model = members.Build();
  EXPECT_EQ(model->detector->codec(), (std::vector<std::string>{"<blank>", "a", "b"}));
}

TEST(ModelConfigTest, MembersAreCopied) {
  Members members = WithConfig("detection:\nCLASSES: labels\nDEVICE: cpu\n");
  members.texts["labels.txt"] = "text\n";
  const auto model = members.Build();
  // This destroys the strings that the model was built from. Had the model kept the pointers, the
  // two checks below would read freed memory.
  members.texts.clear();
  EXPECT_EQ(model->classes, std::vector<std::string>{"text"});
  EXPECT_EQ(model->config.at("DEVICE"), "cpu");
}

TEST(ModelConfigTest, LookupsThatRaise) {
  // A description member is needed for these backends.
  EXPECT_THROW(WithConfig("detection:\nBACKEND: caffe\n").Build(), std::out_of_range);
  EXPECT_THROW(WithConfig("detection:\nBACKEND: openvino\n").Build(), std::out_of_range);
  Members described = WithConfig("detection:\nBACKEND: caffe\n");
  // The description is looked up under the bare model name, without an extension.
  described.texts["detection"] = "description";
  EXPECT_NE(described.Build()->detector, nullptr);

  // A character list present in the data map only.
  Members members = WithConfig("detection:\n");
  std::map<std::string, const void*> data = members.Data();
  data["detection.charset"] = "a\n";
  // The sizes map has no entry for the character list, so looking up its size raises although the
  // data pointer is there.
  EXPECT_THROW(Model(data, members.Sizes(), 0), std::out_of_range);
}

TEST(ModelConfigTest, GetAttributeMapKeepsOtherEntries) {
  auto model = WithConfig("detection:\n").Build();
  // The model's "colour" replaces the caller's list and is not merged with it, so "green" is gone.
  // "size" is unknown to the model and stays.
  model->attribute_map["colour"] = {"red", "blue"};
  std::map<std::string, std::vector<std::string>> map = {{"size", {"small"}},
                                                         {"colour", {"green"}}};
  model->GetAttributeMap(map);
  EXPECT_EQ(map["size"], std::vector<std::string>{"small"});
  EXPECT_EQ(map["colour"], (std::vector<std::string>{"red", "blue"}));
}

// What a caller checks before building a model from package members: each
// case would end the process (or raise) inside construction.
TEST(ModelCheckTest, MembersTheModelCannotBeBuiltFrom) {
  // This text has what the check asks for. The cases below each take something away from it or
  // break it, so one missing piece is enough for a refusal.
  const std::string keys = "detection:\nDEVICE: cpu\nDET_THRESH: 0.5\nDET_INSIZE: 640\n";
  EXPECT_TRUE(CheckModelMembers(WithConfig(keys).Data(), WithConfig(keys).Sizes()));

  struct Case {
    const char* name;
    Members members;
  };
  Members no_config;
  no_config.texts["detection.mnn"] = NetworkBytes();
  Members no_weights;
  no_weights.texts["config.yaml"] = keys;
  Members unnamed = WithConfig("DEVICE: cpu\nDET_THRESH: 0.5\nDET_INSIZE: 640\n");
  // The backend is the only change here: it calls for a description member that this package does
  // not have.
  Members caffe = WithConfig(keys + "BACKEND: caffe\n");
  // The binary text is given its length of 6 because it contains a zero byte, at which a plain
  // string literal would end.
  const std::vector<Case> cases = {
      {"no config", no_config},
      {"no weights", no_weights},
      {"no model name", unnamed},
      {"no description", caffe},
      {"empty config", WithConfig("")},
      {"binary config", WithConfig(std::string("\x01\xff\0\x7f:\x80", 6))},
      {"no DEVICE", WithConfig("detection:\nDET_THRESH: 0.5\nDET_INSIZE: 640\n")},
      {"no DET_THRESH", WithConfig("detection:\nDEVICE: cpu\nDET_INSIZE: 640\n")},
      {"no DET_INSIZE", WithConfig("detection:\nDEVICE: cpu\nDET_THRESH: 0.5\n")},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(CheckModelMembers(c.members.Data(), c.members.Sizes())) << c.name;
  }
  // A character list in the data map only.
  Members members = WithConfig(keys);
  // The same mismatch of the two maps makes the constructor raise, while the check answers false.
  std::map<std::string, const void*> data = members.Data();
  data["detection.charset"] = "a\n";
  EXPECT_FALSE(CheckModelMembers(data, members.Sizes()));
}

// Networks the runtime refuses, or whose declared outputs the method cannot
// read, leave the model without a detector; the process goes on.
TEST(ModelCheckTest, UnusableNetworksLeaveNoDetector) {
  const std::string keys = "detection:\nDEVICE: cpu\nDET_THRESH: 0.5\nDET_INSIZE: 640\n";
  // Build still returns a model in these cases, so a caller has to test detector for null before
  // using it.
  Members random = WithConfig(keys + "DET_METHOD: tcbp\n");
  random.texts["detection.mnn"] = "not a network at all";
  EXPECT_EQ(random.Build()->detector, nullptr);
  Members empty = WithConfig(keys + "DET_METHOD: tcbp\n");
  // The member stays in both maps with size 0. It therefore counts as present, and it is the
  // network itself that is refused.
  empty.texts["detection.mnn"].clear();
  EXPECT_EQ(empty.Build()->detector, nullptr);
  // The regression stub's output is 4-D: it fits every method.
  Members regression = WithConfig(keys + "DET_METHOD: tbe\n");
  regression.texts["detection.mnn"] = ReadFile(DETECTION_MODEL_NETWORKS "/regression_stub.onnx");
  EXPECT_NE(regression.Build()->detector, nullptr);
}

TEST(ModelDeathTest, MissingMembersEndTheProcess) {
  Members no_weights;
  no_weights.texts["config.yaml"] = "detection:\n";
  // The statement runs in a child process, so the exit does not end the test run. The pattern is
  // matched against what the child writes to stderr.
  EXPECT_EXIT(no_weights.Build(), testing::ExitedWithCode(255),
              "===THALVOX=== \\[ERROR\\] src/wrap/detector.models, 180: \n"
              ".*Missing detection.mnn, please check model archive.");

  Members no_config;
  no_config.texts["detection.mnn"] = NetworkBytes();
  // The anchors at both ends require this message to be the whole output.
  EXPECT_EXIT(no_config.Build(), testing::ExitedWithCode(255), "^Thalvox Config is not found\n$");

  // config.yaml in one map only does not count.
  Members half = WithConfig("detection:\n");
  std::map<std::string, unsigned int> sizes = half.Sizes();
  sizes.erase("config.yaml");
  EXPECT_EXIT(Model(half.Data(), sizes, 0), testing::ExitedWithCode(255),
              "Thalvox Config is not found");

  // The plain-text form reads nothing, so the model has no name.
  Members text_config;
  text_config.texts["config.txt"] = "detection:\nDEVICE: cpu\n";
  text_config.texts["detection.mnn"] = NetworkBytes();
  // The model's name is empty, so the weights are looked up as ".mnn" and the message has nothing
  // before the dot.
  EXPECT_EXIT(text_config.Build(), testing::ExitedWithCode(255),
              "Missing \\.mnn, please check model archive.");
}

TEST(NetworkOptionTest, AmpSetting) {
  // Only the exact words "off" and "false" switch the setting off. Other spellings, "0" and an
  // empty value leave it on.
  for (const auto& c : std::vector<std::pair<std::string, bool>>{
           {"off", false}, {"false", false}, {"OFF", true}, {"0", true}, {"", true}}) {
    std::map<std::string, std::string> config = {{"USE_AMP", c.first}};
    EXPECT_EQ(MakeNetworkOption(config).use_amp, c.second) << c.first;
  }
}

TEST(NetworkOptionTest, FixedInputShapeOnlyForExactMethods) {
  // The name must match as a whole. "tcbp_class_agnostic" still selects the tcbp parameter set
  // elsewhere, but here it gets no fixed shape.
  for (const auto& c : std::vector<std::pair<std::string, bool>>{{"tcbp", true},
                                                                 {"tbe", true},
                                                                 {"tcbp_class_agnostic", false},
                                                                 {"craft", false},
                                                                 {"", false}}) {
    std::map<std::string, std::string> config = {{"DET_METHOD", c.first}};
    const backend::Option option = MakeNetworkOption(config);
    const std::vector<std::vector<int>> expected =
        c.second ? std::vector<std::vector<int>>{{1, 3, 64, 64}} : std::vector<std::vector<int>>{};
    EXPECT_EQ(option.input_shapes, expected) << c.first;
  }
  // The map is passed as non-const because reading a key that is absent adds it with an empty
  // value.
  std::map<std::string, std::string> empty;
  const backend::Option option = MakeNetworkOption(empty);
  EXPECT_EQ(empty.count("USE_AMP"), 1u);  // inserting lookups
  EXPECT_EQ(empty.count("DET_METHOD"), 1u);
  // Half precision where the device has half-precision arithmetic (ARMv8.2 and later).
  const bool fp16 = backend::BaseSysInfo().is_support_armfp16();
  EXPECT_EQ(option.precision_mode, fp16 ? "low" : "normal");
  EXPECT_EQ(option.memory_mode, "normal");
  EXPECT_EQ(option.power_mode, "normal");
}

TEST(NetworkOptionTest, PowerLowThreads) {
  const char* saved = getenv("QTOCR_POWER_LOW");
  // The text is copied because a later setenv may invalidate the pointer from getenv. After this,
  // saved only tells whether the variable was set at all.
  const std::string kept = saved != nullptr ? saved : "";
  struct Case {
    const char* value;
    int threads;
  };
  // A leading number is read and the rest ignored, so " 1" and "1x" count as 1 and give two
  // threads. 4294967297 is 2^32 + 1, which would become 1 if cut to 32 bits; the expected three
  // threads show that it is not taken for 1.
  for (const Case& c : std::vector<Case>{{"1", 2},
                                         {" 1", 2},
                                         {"1x", 2},
                                         {"2", 3},
                                         {"0", 3},
                                         {"", 3},
                                         {"low", 3},
                                         {"4294967297", 3},
                                         {nullptr, 3}}) {
    if (c.value != nullptr) {
      setenv("QTOCR_POWER_LOW", c.value, 1);
    } else {
      unsetenv("QTOCR_POWER_LOW");
    }
    std::map<std::string, std::string> config;
    EXPECT_EQ(MakeNetworkOption(config).num_threads, c.threads)
        << (c.value != nullptr ? c.value : "unset");
  }
  // Later tests in the process must see the environment as it was. An unset variable is removed
  // again and not left as an empty one.
  if (saved != nullptr) {
    setenv("QTOCR_POWER_LOW", kept.c_str(), 1);
  } else {
    unsetenv("QTOCR_POWER_LOW");
  }
}

// The two constructors that read from disk.
class ModelFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so the pattern must be a writable array. Each
    // test gets a directory of its own.
    char pattern[] = "/tmp/detection_model_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    const std::string command = "rm -rf '" + dir_ + "'";
    ASSERT_EQ(system(command.c_str()), 0);
  }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = dir_ + "/" + name;
    // The stream is a temporary, closed at the end of this statement, so the file is complete on
    // disk before its path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::string dir_;
};

TEST_F(ModelFilesTest, FromMemberFiles) {
  // The keys are member names and the values are file paths. The model goes by the keys.
  const std::map<std::string, std::string> paths = {
      {"config.yaml", Write("config.yaml", "detection:\nCLASSES: labels\n")},
      {"labels.txt", Write("labels.txt", "table\ntitle\n")},
      {"detection.mnn", Write("detection.mnn", NetworkBytes())},
  };
  const Model model(paths, 7);
  EXPECT_EQ(model.classes, (std::vector<std::string>{"table", "title"}));
  EXPECT_EQ(model.network_arg, 7);
}

TEST_F(ModelFilesTest, FromEncipheredPackage) {
  const std::string folder = dir_ + "/members";
  ASSERT_EQ(system(("mkdir '" + folder + "'").c_str()), 0);
  // Each of these streams is closed at the end of its statement, so the members are fully written
  // before the folder is packed.
  std::ofstream(folder + "/config.yaml") << "detection:\nCLASSES: labels\n";
  std::ofstream(folder + "/labels.txt") << "handwriting\n";
  std::ofstream(folder + "/detection.mnn", std::ios::binary) << NetworkBytes();
  const std::string package = dir_ + "/model.bin";
  // The model takes no passphrase as an argument, so the package must be made with the one the
  // model uses itself.
  ASSERT_EQ(model_cipher::encrypt(package, DETECTION_TEST_PASSPHRASE, folder), 0);
  const Model model(package, 0);
  EXPECT_EQ(model.classes, std::vector<std::string>{"handwriting"});

  const std::string broken = Write("broken.bin", "not a package at all....");
  // Only stderr is matched, so dup2 sends stdout there too. This happens in the child process and
  // leaves the test's own output alone.
  EXPECT_EXIT(
      {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        Model failed(broken, 0);
      },
      testing::ExitedWithCode(255), "load encrypted model failed!\n");
}

}  // namespace
}  // namespace Thalvox
