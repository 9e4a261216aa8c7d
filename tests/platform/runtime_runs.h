// Running one-input networks through the inference runtime in tests: model
// files, building with the refusal, and one run from a float input.
#pragma once

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/zinfer/interpreter.h"

namespace runtime_runs {

inline std::vector<char> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using InterpreterPtr = std::unique_ptr<Zinfer::Interpreter, void (*)(Zinfer::Interpreter*)>;

inline InterpreterPtr build(const std::vector<char>& bytes, Zinfer::NodeRefusal* refusal) {
  return InterpreterPtr(Zinfer::Interpreter::createFromBuffer(bytes.data(), bytes.size(), refusal),
                        Zinfer::Interpreter::destroy);
}

struct Output {
  std::vector<int> shape;
  std::vector<float> values;
};

// Feeds one float input of the given shape, runs, and reads the first
// output in name order; an empty output when the run fails.
inline Output run_once(Zinfer::Interpreter& net, const std::vector<int>& shape,
                       const std::vector<float>& input) {
  Output out;
  Zinfer::BackendConfig backend;
  Zinfer::ScheduleConfig config;
  config.backendConfig = &backend;
  Zinfer::Session* session = net.createSession(config);
  EXPECT_NE(session, nullptr);
  if (session == nullptr) return out;
  Zinfer::Tensor* in = net.getSessionInput(session, nullptr);
  net.resizeTensor(in, shape);
  net.resizeSession(session);
  std::unique_ptr<Zinfer::Tensor> host(
      Zinfer::Tensor::create(shape, halide_type_of<float>(), const_cast<float*>(input.data())));
  EXPECT_TRUE(in->copyFromHostTensor(host.get()));
  const int code = net.runSession(session);
  EXPECT_EQ(0, code);
  if (code == 0) {
    const Zinfer::Tensor* result = net.getSessionOutput(session, nullptr);
    std::unique_ptr<Zinfer::Tensor> copy(
        Zinfer::Tensor::create(result->shape(), halide_type_of<float>()));
    EXPECT_TRUE(result->copyToHostTensor(copy.get()));
    out.shape = result->shape();
    out.values.assign(copy->host<float>(), copy->host<float>() + copy->elementSize());
  }
  net.releaseSession(session);
  return out;
}

// The code of one run on a session of the default schedule, its one input
// given these dimensions (zeros), or the declared ones when none are given.
inline int run_code(Zinfer::Interpreter& net, const std::vector<int>& shape = {}) {
  Zinfer::BackendConfig backend;
  Zinfer::ScheduleConfig config;
  config.backendConfig = &backend;
  Zinfer::Session* session = net.createSession(config);
  EXPECT_NE(session, nullptr);
  if (session == nullptr) return -1;
  if (!shape.empty()) net.resizeTensor(net.getSessionInput(session, nullptr), shape);
  const int code = net.runSession(session);
  net.releaseSession(session);
  return code;
}

}  // namespace runtime_runs
