#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "backend/src/backend/base_network.h"
#include "backend/src/backend/mnn/mnn_network.h"
#include "backend/src/backend/mnn/mnn_tensor.h"
#include "backend/src/backend/option.h"
#include "tests/backend/device_fixture.h"
#include "tests/support/null_network.h"

namespace {

// Inputs "b" and "a" ([1, 1, H, W]); "output2" = 3 * b, "output1" = 2 * a.
std::string two_inputs_path() {
  return std::string(BREVANT_BINARY_DIR) + "/backend_test_networks/two_inputs.onnx";
}

std::string own_network(const std::string& name) {
  return std::string(BREVANT_BINARY_DIR) + "/backend_test_networks/" + name;
}

// The setting 7 is a marker that tests read back through setting().
std::unique_ptr<backend::MnnNetwork> two_inputs(const backend::Option& option = {}) {
  auto net = std::make_unique<backend::MnnNetwork>();
  net->Init("", two_inputs_path(), 7, option);
  return net;
}

backend::Tensor filled(std::vector<int> shape, float value) {
  backend::Tensor t(backend::kFloat32, shape, "cpu");
  float* p = t.GetDataPtr<float>();
  for (int i = 0; i < t.GetElementCount(); ++i) p[i] = value;
  return t;
}

using Tensors = std::vector<backend::Tensor>;
using Shapes = std::vector<std::vector<int>>;

// Outputs and their shapes of one prediction on tensors.
std::pair<Tensors, Shapes> predict(backend::BaseNetwork& net, const Tensors& inputs) {
  // The vectors start empty, so results begin at index 0; Predict appends and does not clear.
  std::pair<Tensors, Shapes> out;
  net.Predict(inputs, {}, {}, out.first, out.second);
  return out;
}

// Shapes of the session inputs, in name order.
std::vector<std::vector<int>> input_shapes(const backend::MnnNetwork& net) {
  std::vector<std::vector<int>> shapes;
  // The runtime returns a map keyed by input name, so "a" comes before "b" whatever order the
  // model declares.
  for (const auto& entry : net.interpreter()->getSessionInputAll(net.session())) {
    shapes.push_back(entry.second->shape());
  }
  return shapes;
}

TEST(Option, Defaults) {
  const backend::Option o;
  EXPECT_FALSE(o.reserved_flag);
  EXPECT_TRUE(o.use_amp);
  EXPECT_EQ("normal", o.memory_mode);
  EXPECT_EQ("normal", o.power_mode);
  EXPECT_EQ("normal", o.precision_mode);
  EXPECT_EQ(4, o.num_threads);
  EXPECT_TRUE(o.input_shapes.empty());
  EXPECT_EQ(32, o.reserved_ints_b[0]);
  EXPECT_EQ(2048, o.reserved_ints_b[1]);
  EXPECT_EQ(1024, o.reserved_ints_b[2]);
}

TEST(MnnNetwork, InitTakesModesAndNameFromTheOption) {
  backend::Option option;
  option.memory_mode = "HIGH";  // only lower case selects a mode
  option.power_mode = "high";
  option.precision_mode = "low";
  const auto net = two_inputs(option);
  // "HIGH" is not recognised, so memory stays at 0, the normal mode, while lower-case "high" gives
  // 1 and "low" gives 2.
  EXPECT_EQ(0, net->backend_config().memory);
  EXPECT_EQ(1, net->backend_config().power);
  EXPECT_EQ(2, net->backend_config().precision);
  EXPECT_EQ(0, net->schedule_config().type);
  EXPECT_EQ("MNN", net->name());
  EXPECT_EQ(7, net->setting());
  // The option keeps the string as it was given, even though it selected no mode.
  EXPECT_EQ("HIGH", net->option().memory_mode);
  EXPECT_NE(nullptr, net->session());
}

TEST(MnnNetwork, InputsAndOutputsInNameOrderBehindEarlierEntries) {
  const auto net = two_inputs();
  // Both vectors already hold an entry, to show that Predict leaves it in place and appends behind
  // it.
  Tensors outputs{filled({1}, -1.0f)};
  Shapes shapes{{9}};
  // The first tensor goes to "a", the second to "b".
  net->Predict(Tensors{filled({1, 1, 2, 2}, 1.0f), filled({1, 1, 3, 3}, 10.0f)}, {"output2"}, {},
               outputs, shapes);

  // One earlier entry plus two outputs makes three; naming only "output2" in the call does not
  // narrow the result.
  ASSERT_EQ(3u, outputs.size());
  ASSERT_EQ(3u, shapes.size());
  EXPECT_EQ(std::vector<int>{9}, shapes[0]);
  EXPECT_EQ(-1.0f, outputs[0].GetDataPtr<float>()[0]);
  const std::vector<int> a_shape{1, 1, 2, 2}, b_shape{1, 1, 3, 3};
  EXPECT_EQ(a_shape, shapes[1]);  // "output1"
  EXPECT_EQ(b_shape, shapes[2]);  // "output2"
  EXPECT_EQ(a_shape, outputs[1].GetTensorShape());
  EXPECT_EQ(b_shape, outputs[2].GetTensorShape());
  ASSERT_EQ(backend::kFloat32, outputs[1].GetDataType());
  // 2 * 1 = 2 for "a" and 3 * 10 = 30 for "b". Had the tensors been bound the other way round,
  // "output1" would be 3 x 3 and filled with 20.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(2.0f, outputs[1].GetDataPtr<float>()[i]);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(30.0f, outputs[2].GetDataPtr<float>()[i]);
}

TEST(MnnNetwork, IntegerOutputsComeBackAsInt32) {
  backend::MnnNetwork net;
  net.Init("", own_network("cast_int32.onnx"), 0);
  const auto [outputs, shapes] = predict(net, {filled({1, 1, 1, 2}, 3.0f)});
  ASSERT_EQ(1u, outputs.size());
  EXPECT_EQ((std::vector<int>{1, 1, 1, 2}), shapes[0]);
  // The type is asserted before the data is read as int, since GetDataPtr<int>() on float data
  // would give meaningless numbers.
  ASSERT_EQ(backend::kInt32, outputs[0].GetDataType());
  EXPECT_EQ(3, outputs[0].GetDataPtr<int>()[1]);
}

TEST(MnnNetwork, InputShapesAreRestoredOnlyWithOneShapePerInput) {
  backend::Option option;
  option.input_shapes = {{1, 1, 4, 4}, {1, 1, 5, 5}};
  const Tensors inputs{filled({1, 1, 2, 2}, 1.0f), filled({1, 1, 3, 3}, 1.0f)};
  const auto net = two_inputs(option);
  predict(*net, inputs);
  // Predict resized the inputs to 2 x 2 and 3 x 3 for the run, then put the session back to the 4
  // x 4 and 5 x 5 of the option.
  EXPECT_EQ(option.input_shapes, input_shapes(*net));

  // One shape for two inputs cannot be matched up, so nothing is restored and the sizes of the
  // last prediction remain.
  option.input_shapes = {{1, 1, 4, 4}};
  const auto one_shape = two_inputs(option);
  predict(*one_shape, inputs);
  EXPECT_EQ((Shapes{{1, 1, 2, 2}, {1, 1, 3, 3}}), input_shapes(*one_shape));
}

TEST(MnnNetwork, ReleasingTwiceThenPredictingMakesANewSession) {
  const auto net = two_inputs();
  net->ReleaseSession();
  EXPECT_EQ(nullptr, net->session());
  // The session is already null, so the second release has nothing to do and must not end in the
  // fatal report.
  net->ReleaseSession();
  // Predict is called without CreateSession() and has to make the missing session itself.
  const auto [outputs, shapes] =
      predict(*net, {filled({1, 1, 2, 2}, 1.0f), filled({1, 1, 2, 2}, 2.0f)});
  EXPECT_NE(nullptr, net->session());
  ASSERT_EQ(2u, outputs.size());
  // Index 1 is "output2", which is 3 * b = 3 * 2.
  EXPECT_EQ(6.0f, outputs[1].GetDataPtr<float>()[0]);

  net->ReleaseSession();
  net->CreateSession();
  EXPECT_NE(nullptr, net->session());
}

TEST(MnnNetwork, InitAgainReplacesTheModel) {
  const auto net = two_inputs();
  // The network already holds a model and a session with setting 7; the second Init must replace
  // these and leave a network that can predict.
  net->Init("", two_inputs_path(), 3);
  EXPECT_EQ(3, net->setting());
  EXPECT_EQ(2u,
            predict(*net, {filled({1, 1, 1, 1}, 1.0f), filled({1, 1, 1, 1}, 1.0f)}).first.size());
}

using MnnNetworkDeath = ::testing::Test;

// The three log lines of a fatal report: source and line, the message, an
// empty line. `message` is a regular expression of the message's line.
std::string report(const char* source, int line, const std::string& message) {
  // The result is a regular expression, so brackets are escaped and callers escape dots in their
  // messages. Source name and line number belong to the expected text: a report that prints
  // another number fails the test.
  return "I/BackendJNI: ===BACKEND=== \\[ERROR\\] backend/src/backend/" + std::string(source) +
         ", " + std::to_string(line) + ": \nI/BackendJNI: " + message + "I/BackendJNI: \n";
}

TEST(MnnNetworkDeath, FatalReports) {
  // In this style the child starts the test program afresh and runs up to the death statement,
  // instead of continuing from a fork of a process that may already have runtime threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Tensors outputs;
  Shapes shapes;
  // The network is built inside the statement, so it exists only in the child and the parent's
  // state is untouched.
  EXPECT_EXIT(predict(*two_inputs(), {}), ::testing::ExitedWithCode(1),
              report("mnn/mnn_network", 425, "empty input\n"));
  const backend::Tensor one = filled({1, 1, 1, 1}, 0);
  // Three tensors for the two inputs "a" and "b"; the report gives both counts.
  EXPECT_EXIT(predict(*two_inputs(), {one, one, one}), ::testing::ExitedWithCode(1),
              report("mnn/mnn_network", 433,
                     "Number of input dismatch the session inputs, 3 Vs\\. 2\\.\n"));
  EXPECT_EXIT(
      two_inputs()->Predict(std::map<std::string, backend::Tensor>{}, {}, {}, outputs, shapes),
      ::testing::ExitedWithCode(1),
      report("mnn/mnn_network", 495,
             "Now, input with dictionary only work for torch and onnxruntime\n"));
  EXPECT_EXIT(
      {
        backend::MnnNetwork net;
        net.Init("", own_network("cast_uint8.onnx"), 0);
        predict(net, {filled({1, 1, 1, 1}, 1.0f)});
      },
      ::testing::ExitedWithCode(1),
      report("mnn/mnn_network", 473, "Unsupported output data type, only float32 and int32\n"));
  // Unlike a second ReleaseSession(), which finds a null session and returns, this network still
  // holds a pointer that the runtime has dropped, and the failed release is fatal.
  EXPECT_EXIT(
      {
        const auto net = two_inputs();
        // The runtime no longer knows the session the network holds.
        net->interpreter()->releaseSession(net->session());
        net->ReleaseSession();
      },
      ::testing::ExitedWithCode(1),
      report("mnn/mnn_network", 325, "Release MNN session failed\\.\n"));
  // Releasing the old session still works after releaseModel(); it is the creation that follows
  // which ends the process.
  EXPECT_EXIT(
      {
        const auto net = two_inputs();
        net->interpreter()->releaseModel();  // no new session can be made from here on
        net->ReleaseSession();
        net->CreateSession();
      },
      ::testing::ExitedWithCode(1), "The runtime refused to create a session");
  const char not_a_model[] = "definitely not a network";
  // Called directly, Init ends the process on a model it cannot read, whereas the builder returns
  // null for the same bytes.
  EXPECT_EXIT(backend::MnnNetwork().Init(nullptr, 0, not_a_model, sizeof(not_a_model), 0),
              ::testing::ExitedWithCode(1), "could not build a network from the model");
  EXPECT_EXIT(backend::MnnNetwork().Init(nullptr, 0, nullptr, 0, 0), ::testing::ExitedWithCode(1),
              "could not build a network from the model");
}

TEST(MnnNetworkDeath, ReadBinFileRefusals) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(backend::read_bin_file(""), ::testing::ExitedWithCode(1),
              report("base_network", 166, "open file failed\\. empty path: \\.\n"));
  EXPECT_EXIT(backend::read_bin_file("/nonexistent/model.mnn"), ::testing::ExitedWithCode(1),
              report("base_network", 171, "open file failed: /nonexistent/model\\.mnn\n"));
  // The path exists but is a directory; it gets the same report as a missing file.
  EXPECT_EXIT(
      backend::read_bin_file(BREVANT_FIXTURES_DIR), ::testing::ExitedWithCode(1),
      report("base_network", 171, "open file failed: " + std::string(BREVANT_FIXTURES_DIR) + "\n"));
}

TEST(ReadBinFile, ReadsTheWholeFile) {
  // A writable array, because mkstemp replaces the XXXXXX in place with the name it chose.
  char path[] = "/tmp/read_bin_file_XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  // The explicit length 6 keeps the bytes after the embedded zero: a, b, 0, 0xff, c, d. The
  // literal is split because c and d are hex digits and would otherwise be read as part of the
  // \xff escape.
  const std::string bytes(
      "ab\0\xff"
      "cd",
      6);
  ASSERT_EQ(6, write(fd, bytes.data(), bytes.size()));
  close(fd);
  const std::vector<char> read = backend::read_bin_file(path);
  unlink(path);
  EXPECT_EQ(bytes, std::string(read.begin(), read.end()));
}

// A file larger than memory sizes can count (4 GiB and more where size_t has
// 32 bits) is refused, not read cut short; sparse, so it takes no space.
TEST(MnnNetworkDeath, ReadBinFileRefusesAFileLargerThanMemorySizes) {
  // With a 64-bit size_t no off_t value exceeds it, so the case cannot be built; it needs a file
  // offset type wider than size_t.
  if (static_cast<std::uintmax_t>(std::numeric_limits<off_t>::max()) <=
      std::numeric_limits<std::size_t>::max()) {
    GTEST_SKIP() << "size_t holds every file size here";
  }
  // The cast comes before the addition, which in size_t would wrap to 0. With 32 bits the result
  // is 4294967296.
  const off_t too_large = static_cast<off_t>(std::numeric_limits<std::size_t>::max()) + 1;
  char path[] = "/tmp/read_bin_file_XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  const int truncated = ftruncate(fd, too_large);
  // The descriptor is closed before the result is looked at, so the skip path does not leak it.
  close(fd);
  if (truncated != 0) {
    unlink(path);
    GTEST_SKIP() << "no sparse file of " << too_large << " bytes here";
  }
  // Forked where it stands, so the child reads this file and the parent removes it.
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(backend::read_bin_file(path), ::testing::ExitedWithCode(1),
              report("base_network", 171, "open file failed: " + std::string(path) + "\n"));
  unlink(path);
}

// A network that records how the builder initialised it.
struct RecordingNetwork : test_support::NullNetwork {
  // Static, so a test can read the last call without casting the BaseNetwork pointer it got from
  // the builder; each Init overwrites both values.
  static inline int last_slot = -1;
  static inline int last_setting = -1;
  void Init(const std::string&, const std::string&, int setting) override { Record(0, setting); }
  void Init(const std::string&, const std::string&, int setting, backend::Option) override {
    Record(1, setting);
  }
  void Init(const void*, int, const void*, int, int setting) override { Record(2, setting); }
  void Init(const void*, int, const void*, int, int setting, backend::Option) override {
    Record(3, setting);
  }
  // Slots 0 and 1 are the path overloads without and with an option, 2 and 3 the same for model
  // bytes.
  void Record(int slot, int setting) {
    last_slot = slot;
    last_setting = setting;
    name_ = "recording";
  }
};

TEST(BaseNetworkBuilder, RegisteredCreatorMakesTheNetworks) {
  EXPECT_EQ(0, backend::BaseNetworkBuilder::Register(
                   []() -> backend::BaseNetwork* { return new RecordingNetwork; }));
  backend::BaseNetworkBuilder builder;
  builder.option_.num_threads = 1;
  const char model[] = "x";
  std::unique_ptr<backend::BaseNetwork> from_bytes(
      builder.BuildNetwork(nullptr, 0, model, sizeof(model), 5));
  EXPECT_EQ("recording", from_bytes->name());
  EXPECT_EQ(2, RecordingNetwork::last_slot);  // without the builder's option
  EXPECT_EQ(5, RecordingNetwork::last_setting);
  std::unique_ptr<backend::BaseNetwork> from_path(builder.BuildNetwork("d", "m", 6));
  EXPECT_EQ(0, RecordingNetwork::last_slot);
  EXPECT_EQ(6, RecordingNetwork::last_setting);
  // Clearing the creator brings back the MNN network for the next build. Registration outlives the
  // builder object, so leaving it in place would also affect later tests in this process.
  backend::BaseNetworkBuilder::Register(nullptr);

  std::unique_ptr<backend::BaseNetwork> mnn(builder.BuildNetwork("", two_inputs_path(), 1));
  EXPECT_EQ("MNN", mnn->name());
  // The cast relies on the name check above. The value 1 differs from the default of 4, so it
  // shows that the builder's option reached the network.
  EXPECT_EQ(1, static_cast<backend::MnnNetwork*>(mnn.get())->option().num_threads);
}

// Model bytes come from packages: a model the runtime refuses gives no
// network, with the fatal report's message on the log, and the process goes
// on. A built network tells its declared inputs and outputs.
TEST(BaseNetworkBuilder, RefusedModelsGiveNoNetwork) {
  backend::BaseNetworkBuilder builder;
  const char not_a_model[] = "definitely not a network";
  // Stderr is captured around both refusals, because the report must still be logged although the
  // process does not exit.
  testing::internal::CaptureStderr();
  EXPECT_EQ(nullptr, builder.BuildNetwork(nullptr, 0, not_a_model, sizeof(not_a_model), 0));
  EXPECT_EQ(nullptr, builder.BuildNetwork(nullptr, 0, nullptr, 0, 0));
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("===BACKEND=== [ERROR] backend/src/backend/base_network"), std::string::npos)
      << log;
  EXPECT_NE(log.find("The runtime could not build a network from the model."), std::string::npos);

  const std::vector<char> bytes = backend::read_bin_file(two_inputs_path());
  std::unique_ptr<backend::BaseNetwork> net(
      builder.BuildNetwork(nullptr, 0, bytes.data(), static_cast<int>(bytes.size()), 0));
  ASSERT_NE(nullptr, net);
  EXPECT_EQ(2u, backend::declared_input_shapes(*net).size());
  EXPECT_FALSE(backend::declared_output_shapes(*net).empty());
  // A network that is not an MNN one declares no shapes, and asking gives an empty list.
  EXPECT_TRUE(backend::declared_input_shapes(RecordingNetwork()).empty());
}

// A stage takes a network only with the input and output counts it runs;
// one that declares nothing is left to its run.
TEST(BaseNetworkBuilder, StageCountsRefuseOtherNetworks) {
  const auto net = two_inputs();  // 2 inputs, 2 outputs
  struct Case {
    size_t inputs, outputs;
    bool fits;
  };
  for (const Case& c : {Case{2, 2, true}, Case{1, 2, false}, Case{2, 3, false}}) {
    SCOPED_TRACE(testing::Message() << c.inputs << " " << c.outputs);
    testing::internal::CaptureStderr();
    EXPECT_EQ(c.fits, backend::declares_stage_counts(*net, c.inputs, c.outputs));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(c.fits, log.empty()) << log;
    if (!c.fits) {
      EXPECT_NE(log.find("===BACKEND=== [ERROR] backend/src/backend/base_network"),
                std::string::npos);
      EXPECT_NE(log.find("The network has 2 inputs and 2 outputs; its stage needs " +
                         std::to_string(c.inputs) + " and " + std::to_string(c.outputs) + "."),
                std::string::npos)
          << log;
    }
  }
  EXPECT_TRUE(backend::declares_stage_counts(RecordingNetwork(), 1, 2));
}

// Thread counts on fixture devices, each in a fresh process.
struct ThreadCase {
  const char* device;
  int requested;
  int threads;
  // CPUs the thread must be bound to after Init; an empty set means that its affinity must not
  // change.
  std::set<int> bound;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the device and request
// when a case fails.
void PrintTo(const ThreadCase& c, std::ostream* os) { *os << c.device << " " << c.requested; }

class ThreadCount : public ::testing::TestWithParam<ThreadCase> {};

TEST_P(ThreadCount, FollowsTheRequestAndTheFastCores) {
  // The fixtures bind to CPUs up to number 7, which the machine running the test must really have.
  if (std::thread::hardware_concurrency() < 8) GTEST_SKIP() << "needs 8 hardware threads";
  const ThreadCase c = GetParam();
  backend_test::ExpectOnDevice(backend_test::cpu_fixture(c.device), [&c]() {
    std::ostringstream problems;
    // Taken before the network is built, since Init itself changes the affinity of the calling
    // thread.
    const std::set<int> before = backend_test::thread_cpus();
    backend::Option option;
    option.num_threads = c.requested;
    const auto net = two_inputs(option);
    if (net->schedule_config().numThread != c.threads)
      problems << "threads " << net->schedule_config().numThread << "\n";
    const std::set<int> expected = c.bound.empty() ? before : c.bound;
    if (backend_test::thread_cpus() != expected) problems << "bound to other cores\n";
    return problems.str();
  });
}

// The two_plus_six rows show the limits on the request: 0 becomes 1, 2 stays 2 and 8 becomes 4.
// For two_plus_six_mid, 4 is cut to 2, the size of its bound set {6, 7}.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, ThreadCount,
    ::testing::Values(
        // Slow class: the request alone decides, yet the thread is bound.
        ThreadCase{"two_plus_six", 2, 2, {6, 7}}, ThreadCase{"two_plus_six", 0, 1, {6, 7}},
        ThreadCase{"two_plus_six", 8, 4, {6, 7}},
        // Middle and fast classes: capped by the fast cores.
        ThreadCase{"two_plus_six_mid", 4, 2, {6, 7}},
        ThreadCase{"four_plus_four", 8, 4, {4, 5, 6, 7}}, ThreadCase{"uniform", 3, 3, {}}),
    [](const ::testing::TestParamInfo<ThreadCase>& info) {
      // Gives names such as two_plus_six_8. Test names must be unique, so a second row with the
      // same device and request would clash.
      return std::string(info.param.device) + "_" + std::to_string(info.param.requested);
    });

}  // namespace
