#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/zinfer/interpreter.h"

namespace {

// A file that cannot be opened gives an empty vector rather than an error, so callers check for
// emptiness themselves.
std::vector<char> read_network(const std::string& name) {
  std::ifstream in(std::string(BREVANT_BINARY_DIR) + "/test_networks/" + name, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using InterpreterPtr = std::unique_ptr<Zinfer::Interpreter, void (*)(Zinfer::Interpreter*)>;

// The check on the bytes does not stop the test, and a refused model comes back as a null pointer,
// so callers assert on the result before using it. The unique_ptr calls destroy only when the
// pointer is not null.
InterpreterPtr load(const std::string& name) {
  std::vector<char> bytes = read_network(name);
  EXPECT_FALSE(bytes.empty()) << name;
  InterpreterPtr net(Zinfer::Interpreter::createFromBuffer(bytes.data(), bytes.size()),
                     Zinfer::Interpreter::destroy);
  // The interpreter keeps its own copy: scribble over the caller's bytes.
  std::fill(bytes.begin(), bytes.end(), '\0');
  // The local bytes are freed on return as well, so an interpreter that still pointed into them
  // would fail in the tests that follow.
  return net;
}

// std::map walks its keys in byte order, so the names come out sorted with capitals before small
// letters.
std::vector<std::string> names_of(const std::map<std::string, Zinfer::Tensor*>& all) {
  std::vector<std::string> names;
  for (const auto& e : all) names.push_back(e.first);
  return names;
}

// A [1, 3, side, side] float input of one colour, given per channel.
std::unique_ptr<Zinfer::Tensor> uniform(int side, float c0, float c1, float c2) {
  std::unique_ptr<Zinfer::Tensor> t(
      Zinfer::Tensor::create({1, 3, side, side}, halide_type_of<float>()));
  float* p = t->host<float>();
  // The three channels lie one after another, each plane elements long: with side 2 the plane is
  // 4, so the channels start at elements 0, 4 and 8. The cast comes before the product so that it
  // is computed in size_t.
  const size_t plane = static_cast<size_t>(side) * side;
  for (size_t i = 0; i < plane; ++i) {
    p[i] = c0;
    p[plane + i] = c1;
    p[2 * plane + i] = c2;
  }
  return t;
}

// The four vectors run in parallel: index i in each describes the same output, in name order.
struct RunResult {
  std::vector<std::string> names;
  std::vector<std::vector<int>> shapes;
  std::vector<std::vector<float>> values;
  std::vector<int> kinds;
};

// Feeds the inputs in name order, runs and reads every output in name order.
RunResult run(Zinfer::Interpreter& net, Zinfer::Session* session,
              const std::vector<const Zinfer::Tensor*>& inputs) {
  // The order of calls matters here: all input shapes are set first, one resizeSession follows,
  // and only then are elements copied, since a copy between tensors of different sizes is refused.
  // The inputs are looked up afresh after the resize. at() throws when too few tensors are passed,
  // while surplus ones are ignored.
  RunResult r;
  size_t i = 0;
  for (const auto& e : net.getSessionInputAll(session)) {
    net.resizeTensor(e.second, inputs.at(i++)->shape());
  }
  net.resizeSession(session);
  i = 0;
  for (const auto& e : net.getSessionInputAll(session)) {
    EXPECT_TRUE(e.second->copyFromHostTensor(inputs.at(i++)));
  }
  // A failed run is recorded without leaving the function, so the outputs are still read and the
  // caller gets a result to compare.
  EXPECT_EQ(0, net.runSession(session));
  for (const auto& e : net.getSessionOutputAll(session)) {
    r.names.push_back(e.first);
    r.shapes.push_back(e.second->shape());
    // This is the type of the session's own output, taken before the conversion below; Halide's
    // codes are 0 for signed integers, 1 for unsigned and 2 for floats.
    r.kinds.push_back(e.second->getType().code);
    // The receiving tensor is float whatever type the output has, so integer outputs are converted
    // and every test can compare plain floats.
    std::unique_ptr<Zinfer::Tensor> host(
        Zinfer::Tensor::create(e.second->shape(), halide_type_of<float>()));
    EXPECT_TRUE(e.second->copyToHostTensor(host.get()));
    // elementSize() counts elements, not bytes, which is what the float pointer arithmetic needs.
    r.values.emplace_back(host->host<float>(), host->host<float>() + host->elementSize());
  }
  return r;
}

// The config holds only a pointer to the backend settings, so each test keeps its BackendConfig in
// a local variable that is declared before the session is created.
Zinfer::ScheduleConfig cpu_config(Zinfer::BackendConfig* backend) {
  Zinfer::ScheduleConfig config;
  config.type = 0;
  config.numThread = 2;
  config.backendConfig = backend;
  return config;
}

// The size check leaves this helper on a mismatch, which keeps actual[i] in range, but the calling
// test goes on. The tolerance is absolute, 1e-5 for each element.
void expect_near(const std::vector<float>& expected, const std::vector<float>& actual) {
  ASSERT_EQ(expected.size(), actual.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(expected[i], actual[i], 1e-5) << i;
}

// A session input given a float host tensor reads the host's elements in the
// run: the outputs are those of an input copied with a type conversion, and
// asking for the input's buffer before the run gives the host's elements.
TEST(ZinferInterpreter, LentInputsRunLikeCopiedOnes) {
  InterpreterPtr net = load("direction.onnx");
  ASSERT_NE(net, nullptr);
  Zinfer::BackendConfig backend;
  Zinfer::Session* session = net->createSession(cpu_config(&backend));
  ASSERT_NE(session, nullptr);
  const auto host = uniform(128, 0.25f, -0.5f, 0.75f);
  // A 64-bit input cannot be used as float elements directly, so it has to go through the
  // converting copy. Each float survives the trip to double and back unchanged, which is why the
  // two results can be compared for exact equality.
  std::unique_ptr<Zinfer::Tensor> as_double(
      Zinfer::Tensor::create(host->shape(), halide_type_t(halide_type_float, 64)));
  for (size_t i = 0; i < host->elementSize(); ++i) {
    as_double->host<double>()[i] = host->host<float>()[i];
  }
  const RunResult lent = run(*net, session, {host.get()});
  const RunResult copied = run(*net, session, {as_double.get()});
  EXPECT_EQ(lent.values, copied.values);

  Zinfer::Tensor* input = net->getSessionInput(session, nullptr);
  ASSERT_TRUE(input->copyFromHostTensor(host.get()));
  // size() is in bytes here, as memcmp expects. The run that follows checks that asking for the
  // buffer has not left the session unable to run.
  EXPECT_EQ(std::memcmp(input->host<float>(), host->host<float>(), host->size()), 0);
  EXPECT_EQ(0, net->runSession(session));
}

TEST(ZinferInterpreter, RefusesBytesThatAreNoModel) {
  const std::vector<char> model = read_network("direction.onnx");
  ASSERT_FALSE(model.empty());
  const std::vector<std::vector<char>> cases = {
      {},
      {'\x08'},
      std::vector<char>(64, '\xff'),
      std::vector<char>(model.begin(), model.begin() + static_cast<long>(model.size() / 2)),
      // A well-formed message without a graph.
      {'\x08', '\x06'},
      // A field whose length runs past the end.
      {'\x3a', '\x7f', '\x01'},
  };
  for (const auto& bytes : cases) {
    EXPECT_EQ(nullptr, Zinfer::Interpreter::createFromBuffer(bytes.data(), bytes.size()))
        << bytes.size();
  }
  EXPECT_EQ(nullptr, Zinfer::Interpreter::createFromBuffer(nullptr, 10));

  // Models that OpenCV's importer would read out of bounds or crash on, and
  // one that ONNX Runtime would run for ever.
  for (const char* name :
       {"refused_constant.onnx", "refused_reference.onnx", "refused_unused_input.onnx",
        "refused_empty_weights.onnx", "refused_empty_constant.onnx", "refused_endless_loop.onnx"}) {
    const std::vector<char> bytes = read_network(name);
    ASSERT_FALSE(bytes.empty()) << name;
    EXPECT_EQ(nullptr, Zinfer::Interpreter::createFromBuffer(bytes.data(), bytes.size())) << name;
  }
}

TEST(ZinferInterpreter, DirectionScoresFollowTheMeanColourAtTwoSizesInARow) {
  InterpreterPtr net = load("direction.onnx");
  ASSERT_NE(nullptr, net);
  net->setSessionHint(3, 0);
  Zinfer::BackendConfig backend;
  Zinfer::Session* session = net->createSession(cpu_config(&backend));
  ASSERT_NE(nullptr, session);
  EXPECT_EQ(std::vector<std::string>{"input"}, names_of(net->getSessionInputAll(session)));

  // The same size twice in a row with other colours: buffers kept across
  // runs must carry the new elements.
  const struct {
    int side;
    float b, g, r;
  } runs[] = {{512, 0.5f, -0.25f, 0.125f},
              {512, -0.5f, 0.75f, 0.25f},
              {256, 0.5f, -0.25f, 0.125f},
              {640, 0.25f, 0.25f, -0.5f}};
  for (const auto& [side, b, g, r] : runs) {
    SCOPED_TRACE(side);
    // The first row, b = 0.5, g = -0.25 and r = 0.125, gives 0.51171875, -0.2421875, 0.12890625
    // and, for the negated mean, -0.125. In the second output g and r change places while the
    // added fractions stay with their positions, so mixed-up channels or outputs show.
    const std::vector<float> out1 = {b + 3 / 256.f, g + 2 / 256.f, r + 1 / 256.f, -(b + g + r) / 3};
    const std::vector<float> out2 = {b + 3 / 256.f, r + 2 / 256.f, g + 1 / 256.f};
    const auto input = uniform(side, b, g, r);
    const RunResult result = run(*net, session, {input.get()});
    EXPECT_EQ((std::vector<std::string>{"output1", "output2"}), result.names);
    EXPECT_EQ((std::vector<std::vector<int>>{{1, 4}, {1, 3}}), result.shapes);
    EXPECT_EQ((std::vector<int>{2, 2}), result.kinds);
    ASSERT_EQ(2u, result.values.size());
    expect_near(out1, result.values[0]);
    expect_near(out2, result.values[1]);
  }
  EXPECT_TRUE(net->releaseSession(session));
  // After the first release the session no longer belongs to the interpreter, so a second release
  // has to report false.
  EXPECT_FALSE(net->releaseSession(session));
}

// The file decides how many classes each output has, and the shape check ties both counts to the
// session's outputs before the scores are compared.
TEST(ZinferInterpreter, ClassificationOutputsHaveTheClassCounts) {
  const struct {
    const char* file;
    int main, copy;
  } cases[] = {{"classification.onnx", 6, 3},
               {"classification_1_1.onnx", 1, 1},
               {"classification_5_2.onnx", 5, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    InterpreterPtr net = load(c.file);
    ASSERT_NE(nullptr, net);
    Zinfer::BackendConfig backend;
    Zinfer::Session* session = net->createSession(cpu_config(&backend));
    ASSERT_NE(nullptr, session);
    const float b = 0.25f, g = 0.5f, r = -0.75f;
    std::vector<float> main_scores, copy_scores;
    for (int i = 0; i < c.main; ++i) {
      // The t values are the centres of equal slices of -1 to 1: three classes give -2/3, 0 and
      // 2/3, and a single class gives 0.
      const float t = -1.0f + (2.0f * i + 1) / c.main;
      // This equals g + b * b - (t - b) * (t - b), so the class whose centre is nearest to b
      // scores highest. With six classes and b = 0.25 that is index 3, t = 1/6, scoring about
      // 0.556.
      main_scores.push_back(2 * t * b - t * t + g);
    }
    for (int k = 0; k < c.copy; ++k) {
      const float u = -1.0f + (2.0f * k + 1) / c.copy;
      copy_scores.push_back(2 * u * r - u * u + g);
    }
    // The expected scores are computed once outside this loop because a page of one colour must
    // score the same at either size.
    for (int side : {256, 640}) {
      const auto input = uniform(side, b, g, r);
      const RunResult result = run(*net, session, {input.get()});
      ASSERT_EQ((std::vector<std::vector<int>>{{1, c.main}, {1, c.copy}}), result.shapes);
      expect_near(main_scores, result.values[0]);
      expect_near(copy_scores, result.values[1]);
    }
  }
}

TEST(ZinferInterpreter, DetectionMapsMarkPixelsOfTheirColour) {
  // detection_minus128 takes v - 128, as the detection framework hands
  // pages over with its default stddev of 1.
  const struct {
    const char* file;
    int stride;
    float scale;
  } cases[] = {{"detection.onnx", 2, 128.0f},
               {"detection_s1.onnx", 1, 128.0f},
               {"detection_minus128.onnx", 2, 1.0f}};
  for (const auto& [file, stride, scale] : cases) {
    SCOPED_TRACE(file);
    // Turns a 0 to 255 colour value into network input: scale 128 maps 0 to -1 and 255 to
    // 0.9921875, scale 1 maps them to -128 and 127. Grey 128 becomes 0 in both, which is why the
    // page starts as zeros. The capture is spelled out because structured bindings cannot be
    // captured by name before C++20.
    const auto unit = [scale = scale](int v) { return (v - 128) / scale; };
    InterpreterPtr net = load(file);
    ASSERT_NE(nullptr, net);
    Zinfer::BackendConfig backend;
    Zinfer::Session* session = net->createSession(cpu_config(&backend));
    ASSERT_NE(nullptr, session);
    for (int side : {16, 32}) {
      SCOPED_TRACE(side);
      // Grey page, a red (B, G, R = 0, 0, 255) block at rows and columns 4
      // to 7, a green pixel at (12, 12).
      auto input = uniform(side, 0, 0, 0);
      float* p = input->host<float>();
      const int plane = side * side;
      for (int y = 4; y < 8; ++y) {
        for (int x = 4; x < 8; ++x) {
          p[y * side + x] = unit(0);
          p[plane + y * side + x] = unit(0);
          p[2 * plane + y * side + x] = unit(255);
        }
      }
      p[12 * side + 12] = unit(0);
      p[plane + 12 * side + 12] = unit(255);
      p[2 * plane + 12 * side + 12] = unit(0);
      const RunResult result = run(*net, session, {input.get()});
      const int m = side / stride;
      ASSERT_EQ((std::vector<std::vector<int>>{{1, 3, m, m}}), result.shapes);
      const std::vector<float>& maps = result.values[0];
      for (int c = 0; c < 3; ++c) {
        for (int y = 0; y < m; ++y) {
          for (int x = 0; x < m; ++x) {
            // Map cell (y, x) covers the page pixels starting at (y * stride, x * stride). With
            // stride 2 the red block fills cells 2 and 3 in both directions completely, so they
            // reach the full 1.
            const int py = y * stride, px = x * stride;
            float expected = 0.0f;
            if (c == 0 && py >= 4 && py < 8 && px >= 4 && px < 8) expected = 1.0f;
            // The lone green pixel is averaged over its cell: 1/4 at cell (6, 6) with stride 2,
            // and 1 at (12, 12) with stride 1. The third map is expected to stay 0 everywhere.
            if (c == 1 && py == 12 && px == 12) expected = 1.0f / (stride * stride);
            EXPECT_NEAR(expected, maps[(c * m + y) * m + x], 1e-5) << c << " " << y << " " << x;
          }
        }
      }
    }
  }
}

TEST(ZinferInterpreter, InputsAndOutputsComeInByteOrderOfName) {
  InterpreterPtr net = load("naming.onnx");
  ASSERT_NE(nullptr, net);
  Zinfer::BackendConfig backend;
  Zinfer::Session* session = net->createSession(cpu_config(&backend));
  ASSERT_NE(nullptr, session);
  // "w" is an initializer, so it is no input.
  EXPECT_EQ((std::vector<std::string>{"B", "a", "b"}), names_of(net->getSessionInputAll(session)));

  auto plane = [](float v) {
    std::unique_ptr<Zinfer::Tensor> t(
        Zinfer::Tensor::create({1, 1, 2, 2}, halide_type_of<float>()));
    for (int i = 0; i < 4; ++i) t->host<float>()[i] = v;
    return t;
  };
  // The three values differ, so inputs bound in the wrong order change the results: the first
  // output expects 7.25, which is 10 - 2.75.
  const auto B = plane(10.0f), a = plane(-2.75f), b = plane(3.0f);
  const RunResult result = run(*net, session, {B.get(), a.get(), b.get()});
  EXPECT_EQ((std::vector<std::string>{"Y", "k", "z"}), result.names);
  // The middle output is a signed integer, so -2.75 arrives as -2, cut toward zero, and run() then
  // widens it to float.
  EXPECT_EQ((std::vector<int>{2, 0, 2}), result.kinds);
  ASSERT_EQ(3u, result.values.size());
  expect_near(std::vector<float>(4, 7.25f), result.values[0]);
  expect_near(std::vector<float>(4, -2.0f), result.values[1]);
  expect_near(std::vector<float>(4, 6.0f), result.values[2]);
}

TEST(ZinferInterpreter, SessionsAfterReleaseAndForeignSessions) {
  InterpreterPtr net = load("direction.onnx");
  InterpreterPtr other = load("direction.onnx");
  ASSERT_NE(nullptr, net);
  Zinfer::BackendConfig backend;
  Zinfer::Session* first = net->createSession(cpu_config(&backend));
  Zinfer::Session* second = net->createSession(cpu_config(&backend));
  ASSERT_NE(nullptr, first);
  ASSERT_NE(nullptr, second);
  // Another interpreter's session is not run, listed or released here.
  EXPECT_NE(0, other->runSession(first));
  EXPECT_TRUE(other->getSessionInputAll(first).empty());
  EXPECT_FALSE(other->releaseSession(first));
  EXPECT_TRUE(net->releaseSession(first));

  // A run on inputs the model cannot take (four colour channels where its
  // weights take three) reports failure instead of throwing.
  const std::vector<int> four_channels = {1, 4, 128, 128};
  net->resizeTensor(net->getSessionInput(second, nullptr), four_channels);
  net->resizeSession(second);
  EXPECT_NE(0, net->runSession(second));

  net->releaseModel();
  EXPECT_EQ(nullptr, net->createSession(cpu_config(&backend)));
  // The session made before the release still runs.
  const auto input = uniform(128, 0, 0, 0);
  const RunResult result = run(*net, second, {input.get()});
  EXPECT_EQ(2u, result.values.size());
  EXPECT_EQ(nullptr, net->createSession([] {
    Zinfer::ScheduleConfig gpu;
    gpu.type = 3;
    return gpu;
  }()));
}

TEST(ZinferTensor, CreateCopyAndConvert) {
  EXPECT_EQ(nullptr, Zinfer::Tensor::create({2, -1}, halide_type_of<float>()));
  EXPECT_EQ(nullptr, Zinfer::Tensor::create({2}, halide_type_of<float>(), nullptr, 0));
  // The element count would be 2 to the power 90, which wraps to 0 in 64 bits, so the size has to
  // be checked for overflow rather than just multiplied.
  EXPECT_EQ(nullptr, Zinfer::Tensor::create({1 << 30, 1 << 30, 1 << 30}, halide_type_of<float>()));

  // An empty shape means a scalar: one element, and it starts at zero.
  std::unique_ptr<Zinfer::Tensor> scalar(Zinfer::Tensor::create({}, halide_type_of<int32_t>()));
  ASSERT_NE(nullptr, scalar);
  EXPECT_EQ(1u, scalar->elementSize());
  EXPECT_EQ(0, scalar->host<int32_t>()[0]);

  float values[] = {2.7f, -2.7f, 300.0f, -1.0f};
  std::unique_ptr<Zinfer::Tensor> f(Zinfer::Tensor::create({4}, halide_type_of<float>(), values));
  std::unique_ptr<Zinfer::Tensor> i(Zinfer::Tensor::create({4}, halide_type_of<int32_t>()));
  std::unique_ptr<Zinfer::Tensor> u(Zinfer::Tensor::create({4}, halide_type_of<uint8_t>()));
  std::unique_ptr<Zinfer::Tensor> wrong(Zinfer::Tensor::create({5}, halide_type_of<float>()));
  // Float to integer cuts toward zero, so 2.7 and -2.7 become 2 and -2.
  ASSERT_TRUE(f->copyToHostTensor(i.get()));
  EXPECT_EQ((std::vector<int32_t>{2, -2, 300, -1}),
            std::vector<int32_t>(i->host<int32_t>(), i->host<int32_t>() + 4));
  // Values outside the range of uint8_t are clamped instead of wrapped: 300 becomes 255 and the
  // negative ones become 0.
  ASSERT_TRUE(u->copyFromHostTensor(f.get()));
  EXPECT_EQ((std::vector<uint8_t>{2, 0, 255, 0}),
            std::vector<uint8_t>(u->host<uint8_t>(), u->host<uint8_t>() + 4));
  // Five elements cannot take four, and a null target is refused as well; both report false.
  EXPECT_FALSE(wrong->copyFromHostTensor(f.get()));
  EXPECT_FALSE(f->copyToHostTensor(nullptr));
}

TEST(ZinferCpu, NoHalfPrecisionOffArm) {
#if !defined(__arm__) && !defined(__aarch64__)
  EXPECT_FALSE(Zinfer::support_arm_fp16arith());
#else
  GTEST_SKIP() << "depends on the ARM core";
#endif
}

}  // namespace
