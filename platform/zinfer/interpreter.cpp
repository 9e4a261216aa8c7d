#include "platform/zinfer/interpreter.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>

#include "platform/zinfer/engine.h"
#include "platform/zinfer/onnx_graph.h"
#include "platform/zinfer/tensor_access.h"

namespace Zinfer {

namespace {

constexpr int kNoError = 0;
constexpr int kInvalidSession = 1;
constexpr int kComputeError = 3;

// ONNX element types as runtime element types; anything else is carried as
// float, the type every network here computes in.
halide_type_t runtime_type(int onnx_type) {
  switch (onnx_type) {
    case 6:  // INT32
      return halide_type_t(halide_type_int, 32);
    case 7:  // INT64
      return halide_type_t(halide_type_int, 64);
    case 3:  // INT8
      return halide_type_t(halide_type_int, 8);
    case 2:  // UINT8
      return halide_type_t(halide_type_uint, 8);
    default:
      return halide_type_t(halide_type_float, 32);
  }
}

// A dimension outside 1..INT_MAX becomes 1, so {0, 3, 224} gives {1, 3, 224}. An empty list stays
// empty.
std::vector<int> initial_shape(const std::vector<int64_t>& dims) {
  std::vector<int> shape;
  for (int64_t d : dims) shape.push_back(d > 0 && d <= INT_MAX ? static_cast<int>(d) : 1);
  return shape;
}

// Sessions start with tensors of the declared shapes (free dimensions 1); a
// model declaring more elements than this for one input or output is
// refused rather than given gigabytes before it runs. Far above any page
// the library hands a network.
constexpr uint64_t kMaxDeclaredElements = uint64_t{1} << 24;

bool declared_size_fits(const std::vector<OnnxValue>& values) {
  for (const OnnxValue& v : values) {
    uint64_t count = 1;
    for (int d : initial_shape(v.dims)) {
      // The product cannot overflow: count is at most 2^24 before the step and d is below 2^31. A
      // 1x3x2048x2048 value has 12,582,912 elements and passes; 1x3x4096x4096 has 50,331,648 and
      // is refused. The limit holds for each value, not for their sum.
      count *= static_cast<uint64_t>(d);
      if (count > kMaxDeclaredElements) return false;
    }
  }
  return true;
}

void refuse(NodeRefusal* refusal, const char* reason) {
  if (refusal != nullptr) *refusal = NodeRefusal{"", "", reason};
}

}  // namespace

class Session {
 public:
  std::unique_ptr<engine::Run> run;
  std::vector<std::unique_ptr<Tensor>> owned;
  std::map<std::string, Tensor*> inputs;
  std::map<std::string, Tensor*> outputs;
};

struct Interpreter::Impl {
  OnnxGraph graph;
  std::unique_ptr<engine::Model> model;
  // Held by pointer so that a Session keeps its address when the vector grows; callers use that
  // address as their handle.
  std::vector<std::unique_ptr<Session>> sessions;

  // Compares addresses without following s, so null or a pointer from another interpreter is
  // simply not found.
  bool owns(const Session* s) const {
    return std::any_of(sessions.begin(), sessions.end(),
                       [s](const std::unique_ptr<Session>& p) { return p.get() == s; });
  }
};

Interpreter::Interpreter(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Interpreter::~Interpreter() = default;

Interpreter* Interpreter::createFromBuffer(const void* buffer, size_t size) {
  return createFromBuffer(buffer, size, nullptr);
}

Interpreter* Interpreter::createFromBuffer(const void* buffer, size_t size, NodeRefusal* refusal) {
  try {
    if (buffer == nullptr || size == 0) {
      refuse(refusal, "the model is empty");
      return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    // The graph checks come first, whichever engine follows: no engine sees
    // bytes it could read out of bounds or that would make it allocate
    // without bound.
    if (!read_onnx_graph(buffer, size, &impl->graph)) {
      refuse(refusal,
             "the model is not a well-formed ONNX graph, or holds constants or references that "
             "the importer cannot read safely");
      return nullptr;
    }
    if (impl->graph.outputs.empty()) {
      refuse(refusal, "the model's graph has no outputs");
      return nullptr;
    }
    if (!declared_size_fits(impl->graph.inputs) || !declared_size_fits(impl->graph.outputs)) {
      refuse(refusal, "the model declares an input or output too large to hold");
      return nullptr;
    }
    NodeRefusal unused;
    impl->model = engine::build(buffer, size, impl->graph, refusal != nullptr ? refusal : &unused);
    if (!impl->model) return nullptr;
    return new Interpreter(std::move(impl));
  } catch (...) {
    refuse(refusal, "the runtime failed while building it");
    return nullptr;
  }
}

void Interpreter::destroy(Interpreter* interpreter) { delete interpreter; }

void Interpreter::setSessionHint(int, int) {}

Session* Interpreter::createSession(const ScheduleConfig& config) {
  if (config.type != 0) return nullptr;
  try {
    auto session = std::make_unique<Session>();
    session->run = impl_->model->start(std::max(1, config.numThread));
    if (!session->run) return nullptr;
    for (const OnnxValue& v : impl_->graph.inputs) {
      auto t = std::make_unique<Tensor>(initial_shape(v.dims), runtime_type(v.elem_type));
      TensorAccess::make_session_input(*t);
      session->inputs[v.name] = t.get();
      session->owned.push_back(std::move(t));
    }
    for (const OnnxValue& v : impl_->graph.outputs) {
      auto t = std::make_unique<Tensor>(initial_shape(v.dims), runtime_type(v.elem_type));
      session->outputs[v.name] = t.get();
      session->owned.push_back(std::move(t));
    }
    impl_->sessions.push_back(std::move(session));
    return impl_->sessions.back().get();
  } catch (...) {
    return nullptr;
  }
}

bool Interpreter::releaseSession(Session* session) {
  auto& all = impl_->sessions;
  auto it = std::find_if(all.begin(), all.end(), [session](const std::unique_ptr<Session>& p) {
    return p.get() == session;
  });
  if (session == nullptr || it == all.end()) return false;
  // Frees the session's net and tensors, so tensor pointers obtained from it are invalid from here
  // on.
  all.erase(it);
  return true;
}

void Interpreter::releaseModel() { impl_->model->drop_bytes(); }

const std::map<std::string, Tensor*>& Interpreter::getSessionInputAll(
    const Session* session) const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::map<std::string, Tensor*> kNone;
  return impl_->owns(session) ? session->inputs : kNone;
}

const std::map<std::string, Tensor*>& Interpreter::getSessionOutputAll(
    const Session* session) const {
  static const std::map<std::string, Tensor*> kNone;
  return impl_->owns(session) ? session->outputs : kNone;
}

Tensor* Interpreter::getSessionInput(const Session* session, const char* name) const {
  const auto& all = getSessionInputAll(session);
  if (all.empty()) return nullptr;
  // The first in name order, not in the model's order: inputs declared as "b", "a" give "a".
  if (name == nullptr) return all.begin()->second;
  auto it = all.find(name);
  return it == all.end() ? nullptr : it->second;
}

Tensor* Interpreter::getSessionOutput(const Session* session, const char* name) const {
  const auto& all = getSessionOutputAll(session);
  if (all.empty()) return nullptr;
  if (name == nullptr) return all.begin()->second;
  auto it = all.find(name);
  return it == all.end() ? nullptr : it->second;
}

void Interpreter::resizeTensor(Tensor* tensor, const std::vector<int>& dims) {
  if (tensor != nullptr) tensor->reshape(dims);
}

// Both engines take the input shapes of each run as they come, so there is
// nothing to plan before the next run.
void Interpreter::resizeSession(Session*) {}

int Interpreter::runSession(Session* session) const {
  if (!impl_->owns(session)) return kInvalidSession;
  // Elements lent to the inputs serve this run only.
  struct EndLoans {
    const Session& session;
    ~EndLoans() {
      for (const auto& entry : session.inputs) TensorAccess::end_loan(*entry.second);
    }
  } end_loans{*session};
  try {
    return session->run->run(session->inputs, session->outputs) ? kNoError : kComputeError;
  } catch (...) {
    return kComputeError;
  }
}

}  // namespace Zinfer
