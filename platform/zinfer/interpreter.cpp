#include "platform/zinfer/interpreter.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>

#include <opencv2/core.hpp>
#include <opencv2/dnn.hpp>

#include "platform/zinfer/importer_message.h"
#include "platform/zinfer/onnx_graph.h"
#include "platform/zinfer/onnx_rewrite.h"

namespace Zinfer {

namespace {

constexpr int kNoError = 0;
constexpr int kInvalidSession = 1;
constexpr int kComputeError = 3;

// ONNX element types as runtime element types; anything else runs as float,
// which is what OpenCV computes in.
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
      count *= static_cast<uint64_t>(d);
      if (count > kMaxDeclaredElements) return false;
    }
  }
  return true;
}

// Reads the model; an empty net when OpenCV refuses it, with the
// importer's reason in *refusal when one is asked for.
cv::dnn::Net read_net(const std::vector<char>& bytes, NodeRefusal* refusal = nullptr) {
  try {
    cv::dnn::Net net = cv::dnn::readNetFromONNX(bytes.data(), bytes.size());
    net.setPreferableBackend(cv::dnn::DNN_BACKEND_OPENCV);
    net.setPreferableTarget(cv::dnn::DNN_TARGET_CPU);
    if (net.empty() && refusal != nullptr) refusal->reason = "the importer made no network of it";
    return net;
  } catch (const cv::Exception& e) {
    if (refusal != nullptr) *refusal = refusal_from_importer(e.err);
  } catch (const std::exception& e) {
    if (refusal != nullptr) *refusal = refusal_from_importer(e.what());
  } catch (...) {
    if (refusal != nullptr) refusal->reason = "the importer failed on it";
  }
  return cv::dnn::Net();
}

void refuse(NodeRefusal* refusal, const char* reason) {
  if (refusal != nullptr) *refusal = NodeRefusal{"", "", reason};
}

}  // namespace

class Session {
 public:
  cv::dnn::Net net;
  std::vector<std::unique_ptr<Tensor>> owned;
  std::map<std::string, Tensor*> inputs;
  std::map<std::string, Tensor*> outputs;
};

struct Interpreter::Impl {
  std::vector<char> model;
  OnnxGraph graph;
  // The net read to check the model, handed to the first session.
  cv::dnn::Net spare;
  std::vector<std::unique_ptr<Session>> sessions;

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
    switch (
        rewrite_for_importer(buffer, size, &impl->model, refusal != nullptr ? refusal : &unused)) {
      case RewriteOutcome::kRefused:
        return nullptr;
      case RewriteOutcome::kRewritten:
        break;
      case RewriteOutcome::kUnchanged: {
        const char* bytes = static_cast<const char*>(buffer);
        impl->model.assign(bytes, bytes + size);
        break;
      }
    }
    impl->spare = read_net(impl->model, refusal);
    if (impl->spare.empty()) return nullptr;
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
    cv::dnn::Net net;
    if (!impl_->spare.empty()) {
      net = impl_->spare;
      impl_->spare = cv::dnn::Net();
    } else if (!impl_->model.empty()) {
      net = read_net(impl_->model);
    }
    if (net.empty()) return nullptr;

    auto session = std::make_unique<Session>();
    session->net = net;
    for (const OnnxValue& v : impl_->graph.inputs) {
      auto t = std::make_unique<Tensor>(initial_shape(v.dims), runtime_type(v.elem_type));
      t->session_input_ = true;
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
  all.erase(it);
  return true;
}

void Interpreter::releaseModel() {
  std::vector<char>().swap(impl_->model);
  impl_->spare = cv::dnn::Net();
}

const std::map<std::string, Tensor*>& Interpreter::getSessionInputAll(
    const Session* session) const {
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

// OpenCV plans a net again whenever its input shapes change, so there is
// nothing to do before the next run.
void Interpreter::resizeSession(Session*) {}

int Interpreter::runSession(Session* session) const {
  if (!impl_->owns(session)) return kInvalidSession;
  const halide_type_t float32(halide_type_float, 32);
  // Elements lent to the inputs serve this run only: setInput copies them.
  struct EndLoans {
    const Session& session;
    ~EndLoans() {
      for (const auto& entry : session.inputs) entry.second->lent_ = nullptr;
    }
  } end_loans{*session};
  try {
    for (const auto& entry : session->inputs) {
      const Tensor& t = *entry.second;
      std::vector<int> dims = t.shape();
      if (dims.empty()) dims.push_back(1);
      const int rank = static_cast<int>(dims.size());
      // setInput copies, so a float buffer (the host's, when lent) goes to it
      // as it stands.
      if (t.getType() == float32) {
        void* data = t.lent_ != nullptr ? const_cast<unsigned char*>(t.lent_) : t.data_;
        session->net.setInput(cv::Mat(rank, dims.data(), CV_32F, data), entry.first);
      } else {
        Tensor as_float(t.shape(), float32);
        if (!as_float.copyFromHostTensor(&t)) return kComputeError;
        session->net.setInput(cv::Mat(rank, dims.data(), CV_32F, as_float.buffer()), entry.first);
      }
    }
    std::vector<cv::String> names;
    names.reserve(session->outputs.size());
    for (const auto& entry : session->outputs) names.push_back(entry.first);
    std::vector<cv::Mat> results;
    session->net.forward(results, names);
    if (results.size() != names.size()) return kComputeError;

    size_t i = 0;
    for (const auto& entry : session->outputs) {
      const cv::Mat& result = results[i++];
      const std::vector<int> shape(result.size.p, result.size.p + result.dims);
      size_t count = 1;
      for (int d : shape) count *= static_cast<size_t>(d);
      if (count != result.total()) return kComputeError;
      Tensor& out = *entry.second;
      // The usual case, float results into float outputs: the result is the
      // net's own copy for this run, and the output takes it over.
      if (result.type() == CV_32F && result.isContinuous() && out.getType() == float32 &&
          count != 0) {
        auto owner = std::make_shared<cv::Mat>(result);
        void* data = owner->data;
        out.adopt(shape, count, data, std::move(owner));
        continue;
      }
      cv::Mat m;
      result.convertTo(m, CV_32F);
      if (!m.isContinuous()) m = m.clone();
      Tensor as_float(shape, float32);
      if (as_float.elementSize() != m.total()) return kComputeError;
      if (as_float.size() != 0) std::memcpy(as_float.buffer(), m.data, as_float.size());
      if (!out.reshape(shape) || !out.copyFromHostTensor(&as_float)) return kComputeError;
    }
    return kNoError;
  } catch (...) {
    return kComputeError;
  }
}

}  // namespace Zinfer
