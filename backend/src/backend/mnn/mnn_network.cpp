/*
 * Runs a model through the inference runtime with one interpreter and at most one session. Each
 * Init form ends in Build, which makes the interpreter, fills the stored configuration and creates
 * the session from it. Predict creates the session again if it was released, resizes it when the
 * input shapes differ, copies the inputs in, runs, and copies each output to a host tensor. Those
 * host tensors are kept in outputs_ and used again by later calls when no one else holds them.
 */
#include "backend/src/backend/mnn/mnn_network.h"

#include <algorithm>
#include <cstdio>
#include <thread>

#include "backend/src/backend/fatal.h"
#include "backend/src/backend/log_places.h"
#include "backend/src/backend/mnn/mnn_tensor.h"
#include "backend/src/backend/model_member.h"
#include "backend/src/backend/sysinfo.h"

namespace backend {
namespace {

// The session hint set before every session is created: its meaning is the
// runtime's own.
constexpr int kSessionHintMode = 3;
constexpr int kSessionHintValue = 0;

// The runtime's memory, power and precision modes.
constexpr int kModeNormal = 0;
constexpr int kModeHigh = 1;
constexpr int kModeLow = 2;
// The runtime's forward type of the CPU, the only one used.
constexpr int kForwardCpu = 0;

// "high" and "low" select their modes, every other text the normal one.
int mode_of(const std::string& text) {
  if (text == "high") return kModeHigh;
  if (text == "low") return kModeLow;
  return kModeNormal;
}

// Takes the least of the core count, 4 and the request, and at least 1. With 8 cores and 6
// requested this is 4; at level 1 with 2 fast cores it becomes 2. hardware_concurrency may answer
// 0 when the count is unknown, which the lower bound also covers.
int thread_count_for(int requested) {
  const int hardware = static_cast<int>(std::thread::hardware_concurrency());
  int threads = std::min({hardware, 4, requested});
  if (threads < 1) threads = 1;

  const BaseSysInfo info;
  const int level = info.android_processor_level();
  // Binds the loading thread in every class; only the faster classes cap
  // the thread count by the fast cores.
  const int fast = set_cpu_affinity(false);
  if ((level == 1 || level == 2) && fast >= 1) threads = std::min(threads, fast);
  return threads;
}

}  // namespace

MnnNetwork::MnnNetwork() {
  schedule_config_.type = kForwardCpu;
  schedule_config_.numThread = 4;
  // The configuration points into this object. Networks cannot be copied, so the pointer stays
  // valid for as long as the object lives.
  schedule_config_.backendConfig = &backend_config_;
}

MnnNetwork::~MnnNetwork() {
  // The session belongs to the interpreter, so it goes first, while the interpreter is still there
  // to release it.
  if (session_ != nullptr && interpreter_) interpreter_->releaseSession(session_);
  session_ = nullptr;
  if (interpreter_) interpreter_->releaseModel();
  interpreter_.reset();
}

void MnnNetwork::Init(const std::string& desc_path, const std::string& model_path, int setting) {
  Init(desc_path, model_path, setting, Option());
}

void MnnNetwork::Init(const std::string&, const std::string& model_path, int setting,
                      Option option) {
  // The bytes live until the nested Init returns, which is as long as the runtime needs them.
  const std::vector<char> model = read_bin_file(model_path);
  Init(nullptr, 0, model.data(), static_cast<int>(model.size()), setting, std::move(option));
}

void MnnNetwork::Init(const void*, int, const void* model, int model_size, int setting) {
  Init(nullptr, 0, model, model_size, setting, Option());
}

void MnnNetwork::Init(const void*, int, const void* model, int model_size, int setting,
                      Option option) {
  std::string error;
  if (!Build(model, model_size, setting, std::move(option), &error)) BACKEND_FATAL(error);
}

// Can be called again on a network that already has a model. If the new model is refused, the
// earlier interpreter stays but its session is gone; setting_ and name_ change only on full
// success.
bool MnnNetwork::Build(const void* model, int model_size, int setting, Option option,
                       std::string* error) {
  // A session of an earlier model belongs to that model's interpreter.
  if (session_ != nullptr && interpreter_) interpreter_->releaseSession(session_);
  session_ = nullptr;

  Zinfer::Interpreter* built = nullptr;
  // This text is what the caller reads when the bytes are null or the size is not positive, since
  // the runtime is not asked in that case. Otherwise the runtime gets the refusal to fill in.
  Zinfer::NodeRefusal refusal{"", "", "the model is empty"};
  if (model != nullptr && model_size > 0) {
    built = Zinfer::Interpreter::createFromBuffer(model, static_cast<size_t>(model_size), &refusal);
  }
  if (built == nullptr) {
    *error =
        "The runtime could not build a network from the model. " + describe_refusal(refusal) + "\n";
    return false;
  }
  // The interpreter is freed by the runtime's own destroy function, not by delete. The reset also
  // frees the interpreter of an earlier model, whose session was released above.
  interpreter_.reset(built, Zinfer::Interpreter::destroy);

  option_ = std::move(option);
  // Besides counting, this call binds the calling thread to the fast cores, so Build affects the
  // thread that runs it.
  const int threads = thread_count_for(option_.num_threads);

  interpreter_->setSessionHint(kSessionHintMode, kSessionHintValue);
  backend_config_.memory = mode_of(option_.memory_mode);
  backend_config_.power = mode_of(option_.power_mode);
  backend_config_.precision = mode_of(option_.precision_mode);
  backend_config_.sharedContext = nullptr;
  schedule_config_.type = kForwardCpu;
  schedule_config_.numThread = threads;
  // These fields outlive the call: CreateSession builds a later session from the same
  // configuration.
  schedule_config_.backendConfig = &backend_config_;

  session_ = interpreter_->createSession(schedule_config_);
  if (session_ == nullptr) {
    *error = "The runtime refused to create a session.\n";
    return false;
  }
  setting_ = setting;
  name_ = "MNN";
  return true;
}

void MnnNetwork::PrepareBlob(const std::vector<cv::Mat>&, float*,
                             const std::vector<std::vector<int>>&) {}

void MnnNetwork::Predict(const std::vector<cv::Mat>&, const std::vector<std::string>&,
                         const std::vector<bool>&, std::vector<float*>&,
                         std::vector<std::vector<int>>&) {}

void MnnNetwork::CreateSession() {
  // Calling this with a live session changes nothing, which lets Predict call it on every run.
  if (session_ != nullptr) return;
  if (!interpreter_) BACKEND_FATAL("The network has no model: Init was not called.\n");
  session_ = interpreter_->createSession(schedule_config_);
  if (session_ == nullptr) BACKEND_FATAL("The runtime refused to create a session.\n");
}

void MnnNetwork::ReleaseSession() {
  if (session_ == nullptr) return;
  // session_ is only ever set from interpreter_, so a live session implies an interpreter and no
  // null test is needed.
  if (!interpreter_->releaseSession(session_))
    BACKEND_FATAL_AT(log_place::kReleaseSession, "Release MNN session failed.\n");
  session_ = nullptr;
}

void MnnNetwork::Predict(const std::vector<Tensor>& inputs, const std::vector<std::string>&,
                         const std::vector<bool>&, std::vector<Tensor>& outputs,
                         std::vector<std::vector<int>>& output_shapes) {
  if (inputs.empty()) BACKEND_FATAL_AT(log_place::kPredictEmptyInput, "empty input\n");
  CreateSession();

  const auto& session_inputs = interpreter_->getSessionInputAll(session_);
  if (session_inputs.size() != inputs.size()) {
    char msg[128];
    std::snprintf(msg, sizeof(msg), "Number of input dismatch the session inputs, %zu Vs. %zu.\n",
                  inputs.size(), session_inputs.size());
    BACKEND_FATAL_AT(log_place::kPredictInputCount, msg);
  }

  // The session keeps its shapes while the inputs keep theirs.
  size_t i = 0;
  bool same_shapes = true;
  for (const auto& entry : session_inputs) {
    // Once a shape differs, the && skips the right side and i stops advancing. That does no harm,
    // as the result is already false and i is reset before its next use.
    same_shapes = same_shapes && entry.second->shape() == inputs[i++].GetTensorShape();
  }
  if (!same_shapes) {
    i = 0;
    for (const auto& entry : session_inputs) {
      interpreter_->resizeTensor(entry.second, inputs[i++].GetTensorShape());
    }
    // All inputs are resized first, then the session once, so that it is laid out for the complete
    // set of new shapes. The input data is copied only afterwards, into tensors of the final size.
    interpreter_->resizeSession(session_);
  }
  i = 0;
  for (const auto& entry : session_inputs) {
    entry.second->copyFromHostTensor(inputs[i++].GetRawTensor());
  }

  interpreter_->runSession(session_);

  size_t k = 0;
  for (const auto& entry : interpreter_->getSessionOutputAll(session_)) {
    const Zinfer::Tensor* out = entry.second;
    const std::vector<int> shape = out->shape();
    output_shapes.push_back(shape);
    BackendTensorDataType type;
    switch (out->getType().code) {
      case halide_type_int:
        type = kInt32;
        break;
      case halide_type_float:
        type = kFloat32;
        break;
      default:
        // This report ends the process, so type is set on every path that leaves the switch.
        BACKEND_FATAL_AT(log_place::kPredictOutputType,
                         "Unsupported output data type, only float32 and int32\n");
    }
    Tensor& host = OutputTensor(k++, type, shape);
    out->copyToHostTensor(host.GetRawTensor());
    // The caller's copy is what SharesElements detects on the next call: while it is held, that
    // call makes a new tensor instead of writing over it.
    outputs.push_back(host);
  }

  const auto& shapes = option_.input_shapes;
  // Puts the session back to the configured shapes, so that a next call with those shapes needs no
  // resize. The outputs are already in host memory by now. A list whose length differs from the
  // input count is ignored.
  if (!shapes.empty() && shapes.size() == session_inputs.size()) {
    i = 0;
    for (const auto& entry : session_inputs) interpreter_->resizeTensor(entry.second, shapes[i++]);
    interpreter_->resizeSession(session_);
  }
}

Tensor& MnnNetwork::OutputTensor(size_t k, BackendTensorDataType type,
                                 const std::vector<int>& shape) {
  if (k < outputs_.size()) {
    Tensor& kept = outputs_[k];
    const Zinfer::Tensor* raw = kept.GetRawTensor();
    // A kept tensor is reused only if type and shape match, both as recorded here and in the
    // runtime's tensor, and no one else holds its elements. Otherwise slot k gets a new tensor,
    // and any holder keeps the old one.
    if (!kept.SharesElements() && kept.GetDataType() == type && kept.GetTensorShape() == shape &&
        raw != nullptr && raw->shape() == shape) {
      return kept;
    }
    kept = Tensor(type, shape, "cpu");
    return kept;
  }
  // Predict counts k up from 0, so here k equals the size and the new tensor lands in slot k.
  // Growing the vector may move its elements, so the returned reference is good only until the
  // next call.
  outputs_.emplace_back(type, shape, "cpu");
  return outputs_.back();
}

void MnnNetwork::Predict(const std::map<std::string, Tensor>&, const std::vector<std::string>&,
                         const std::vector<bool>&, std::vector<Tensor>&,
                         std::vector<std::vector<int>>&) {
  BACKEND_FATAL_AT(log_place::kPredictInputMap,
                   "Now, input with dictionary only work for torch and onnxruntime");
}

}  // namespace backend
