// The engine under the interpreter: what builds a network from model bytes
// and runs it. One engine is built in (ONNX Runtime or OpenCV's dnn module,
// chosen when the library is configured); the interpreter owns the graph
// checks, the session tensors and their maps, whichever it is.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "platform/zinfer/onnx_graph.h"
#include "platform/zinfer/refusal.h"
#include "platform/zinfer/tensor.h"

namespace Zinfer {
namespace engine {

// One session's network in the engine.
class Run {
 public:
  virtual ~Run() = default;
  // Runs on the inputs and writes every output, both in ascending byte order
  // of name; false when the model cannot run on them.
  virtual bool run(const std::map<std::string, Tensor*>& inputs,
                   const std::map<std::string, Tensor*>& outputs) = 0;
};

// A model the engine accepted.
class Model {
 public:
  virtual ~Model() = default;
  // A network for a session on the given number of threads; null when the
  // engine cannot make one (the model bytes were dropped, or it failed).
  virtual std::unique_ptr<Run> start(int threads) = 0;
  // Drops the model bytes; networks already started keep working.
  virtual void drop_bytes() = 0;
};

// Builds the engine's model from bytes that passed the graph checks (graph
// is what they declare); null, with *refusal saying why, when the engine
// refuses them. The bytes are the caller's and may be freed afterwards.
std::unique_ptr<Model> build(const void* bytes, size_t size, const OnnxGraph& graph,
                             NodeRefusal* refusal);

}  // namespace engine
}  // namespace Zinfer
