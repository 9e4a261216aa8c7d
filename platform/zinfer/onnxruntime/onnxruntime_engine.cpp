// The engine over ONNX Runtime's C++ interface: a session per runtime
// session, built from the model bytes in memory, fed the session tensors'
// own buffers and handing its result buffers to the outputs.
#include <onnxruntime_cxx_api.h>
#include <onnxruntime_session_options_config_keys.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/zinfer/engine.h"
#include "platform/zinfer/onnxruntime/status_refusal.h"
#include "platform/zinfer/opencv_pool.h"
#include "platform/zinfer/tensor_access.h"

namespace Zinfer {
namespace engine {
namespace {

// Graph rewrites applied when a session is built. The basic level (constant
// folding, redundant nodes, fusions of a node into its neighbour) costs a
// third of the full level's build time and runs the trained detector as fast
// on one or two threads; the layout changes of the higher levels pay off only
// on more threads than a page request's networks get.
constexpr GraphOptimizationLevel kOptimisation = ORT_ENABLE_BASIC;

// The threads of a session's pool spin while a run waits for its next
// parallel step (a run is many short steps) and block once the run ends, so
// idle networks cost no core time between page requests.
constexpr const char* kSpinWithinRuns = "1";
constexpr const char* kStopSpinningAfterRuns = "1";

// The most memory the sessions' tensors may take, all sessions together: a
// page request on the trained detector takes about 200 MB. Sizes that a
// model computes at run time from its constants (resize scales, pads, tile
// counts) can ask for terabytes; past this the run fails with a code instead
// of taking the device's memory.
constexpr size_t kMaxTensorBytes = size_t{1} << 30;
// The arena's other settings are the engine's own (-1).
constexpr int kEngineDefault = -1;

// The engine keeps one environment per process (its logger and the one
// capped allocator of every session); models share it and the last one to
// go ends it.
std::shared_ptr<Ort::Env> shared_env() {
  static std::mutex guard;
  static std::weak_ptr<Ort::Env> current;
  std::lock_guard<std::mutex> lock(guard);
  std::shared_ptr<Ort::Env> env = current.lock();
  if (!env) {
    // Refusals reach the caller in the status message; nothing is logged.
    env = std::make_shared<Ort::Env>(ORT_LOGGING_LEVEL_FATAL, "zinfer");
    const Ort::ArenaCfg arena(kMaxTensorBytes, kEngineDefault, kEngineDefault, kEngineDefault);
    env->CreateAndRegisterAllocator(
        Ort::MemoryInfo::CreateCpu(OrtArenaAllocator, OrtMemTypeDefault), arena);
    current = env;
  }
  return env;
}

Ort::SessionOptions options_for(int threads) {
  Ort::SessionOptions options;
  options.SetIntraOpNumThreads(threads);
  // One step at a time: no pool for running nodes side by side.
  options.SetExecutionMode(ORT_SEQUENTIAL);
  options.SetInterOpNumThreads(1);
  options.SetGraphOptimizationLevel(kOptimisation);
  options.AddConfigEntry(kOrtSessionOptionsConfigAllowIntraOpSpinning, kSpinWithinRuns);
  options.AddConfigEntry(kOrtSessionOptionsConfigForceSpinningStop, kStopSpinningAfterRuns);
  // No memory pattern: it plans one block for every intermediate of a shape
  // on that shape's second run, which holds a third more memory after a page
  // request and makes that run slower; the arena alone reuses its chunks.
  options.DisableMemPattern();
  // Tensors come from the environment's capped allocator.
  options.AddConfigEntry(kOrtSessionOptionsConfigUseEnvAllocators, "1");
  return options;
}

// The runtime element type that carries an ONNX element type exactly, and
// whether there is one.
bool carried_type(int onnx_type, halide_type_t* type) {
  switch (onnx_type) {
    case ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT:
      *type = halide_type_t(halide_type_float, 32);
      return true;
    case ONNX_TENSOR_ELEMENT_DATA_TYPE_DOUBLE:
      *type = halide_type_t(halide_type_float, 64);
      return true;
    case ONNX_TENSOR_ELEMENT_DATA_TYPE_INT8:
      *type = halide_type_t(halide_type_int, 8);
      return true;
    case ONNX_TENSOR_ELEMENT_DATA_TYPE_INT16:
      *type = halide_type_t(halide_type_int, 16);
      return true;
    case ONNX_TENSOR_ELEMENT_DATA_TYPE_INT32:
      *type = halide_type_t(halide_type_int, 32);
      return true;
    case ONNX_TENSOR_ELEMENT_DATA_TYPE_INT64:
      *type = halide_type_t(halide_type_int, 64);
      return true;
    case ONNX_TENSOR_ELEMENT_DATA_TYPE_UINT8:
    case ONNX_TENSOR_ELEMENT_DATA_TYPE_BOOL:  // one byte, 0 or 1
      *type = halide_type_t(halide_type_uint, 8);
      return true;
    case ONNX_TENSOR_ELEMENT_DATA_TYPE_UINT16:
      *type = halide_type_t(halide_type_uint, 16);
      return true;
    case ONNX_TENSOR_ELEMENT_DATA_TYPE_UINT32:
      *type = halide_type_t(halide_type_uint, 32);
      return true;
    case ONNX_TENSOR_ELEMENT_DATA_TYPE_UINT64:
      *type = halide_type_t(halide_type_uint, 64);
      return true;
    default:
      return false;
  }
}

struct Feed {
  std::string name;
  ONNXTensorElementDataType type;
  halide_type_t carried;
};

class OrtRun : public Run {
 public:
  OrtRun(std::shared_ptr<Ort::Env> env, Ort::Session session, std::vector<Feed> feeds,
         std::vector<std::string> output_names)
      : env_(std::move(env)),
        session_(std::move(session)),
        memory_(Ort::MemoryInfo::CreateCpu(OrtDeviceAllocator, OrtMemTypeDefault)),
        feeds_(std::move(feeds)),
        output_names_(std::move(output_names)) {
    for (const Feed& f : feeds_) input_names_c_.push_back(f.name.c_str());
    for (const std::string& n : output_names_) output_names_c_.push_back(n.c_str());
  }

  bool run(const std::map<std::string, Tensor*>& inputs,
           const std::map<std::string, Tensor*>& outputs) override {
    if (inputs.size() != feeds_.size() || outputs.size() != output_names_.size()) return false;
    std::vector<Ort::Value> values;
    values.reserve(feeds_.size());
    // Inputs whose declared type the session tensor does not carry exactly
    // go through a converted copy, kept until the run ends.
    std::vector<std::unique_ptr<Tensor>> converted;
    size_t i = 0;
    for (const auto& entry : inputs) {
      const Feed& feed = feeds_[i++];
      if (entry.first != feed.name) return false;
      const Tensor* t = entry.second;
      if (t->getType() != feed.carried) {
        converted.push_back(std::make_unique<Tensor>(t->shape(), feed.carried));
        if (!converted.back()->copyFromHostTensor(t)) return false;
        t = converted.back().get();
      }
      const std::vector<int64_t> shape(t->shape().begin(), t->shape().end());
      // The engine reads the elements where they are: the host's, when lent.
      void* data = t == entry.second ? TensorAccess::run_elements(*t) : t->buffer();
      values.push_back(Ort::Value::CreateTensor(memory_, data, t->size(), shape.data(),
                                                shape.size(), feed.type));
    }
    std::vector<Ort::Value> results =
        session_.Run(Ort::RunOptions{nullptr}, input_names_c_.data(), values.data(), values.size(),
                     output_names_c_.data(), output_names_c_.size());
    if (results.size() != outputs.size()) return false;

    i = 0;
    for (const auto& entry : outputs) {
      auto result = std::make_shared<Ort::Value>(std::move(results[i++]));
      if (!result->IsTensor()) return false;
      const Ort::TensorTypeAndShapeInfo info = result->GetTensorTypeAndShapeInfo();
      halide_type_t type;
      if (!carried_type(info.GetElementType(), &type)) return false;
      std::vector<int> shape;
      size_t count = 1;
      for (int64_t d : info.GetShape()) {
        if (d < 0 || d > INT_MAX) return false;
        shape.push_back(static_cast<int>(d));
        count *= static_cast<size_t>(d);
      }
      if (count != info.GetElementCount()) return false;
      void* data = result->GetTensorMutableRawData();
      Tensor& out = *entry.second;
      // The result's own buffer becomes the output's when it is of the
      // output's type; otherwise the output takes a converted copy.
      if (type == out.getType() && count != 0) {
        TensorAccess::adopt(out, shape, count, data, std::move(result));
        continue;
      }
      Tensor view({}, type);
      if (count != 0) TensorAccess::adopt(view, shape, count, data, result);
      if (!out.reshape(shape) || (count != 0 && !out.copyFromHostTensor(&view))) return false;
    }
    return true;
  }

 private:
  std::shared_ptr<Ort::Env> env_;  // outlives the session
  Ort::Session session_;
  Ort::MemoryInfo memory_;
  std::vector<Feed> feeds_;
  std::vector<std::string> output_names_;
  std::vector<const char*> input_names_c_;
  std::vector<const char*> output_names_c_;
};

class OrtModel : public Model {
 public:
  OrtModel(std::shared_ptr<Ort::Env> env, std::vector<char> bytes, Ort::Session check,
           std::vector<Feed> feeds, std::vector<std::string> output_names)
      : env_(std::move(env)),
        bytes_(std::move(bytes)),
        check_(std::move(check)),
        feeds_(std::move(feeds)),
        output_names_(std::move(output_names)) {}

  std::unique_ptr<Run> start(int threads) override {
    try {
      // The engine fixes a session's threads when it builds it: the session
      // built to check the model serves a one-thread session, any other
      // count is built again from the bytes.
      Ort::Session session{nullptr};
      if (check_ && threads == kCheckThreads) {
        session = std::move(check_);
      } else {
        check_ = Ort::Session{nullptr};
        if (bytes_.empty()) return nullptr;
        session = Ort::Session(*env_, bytes_.data(), bytes_.size(), options_for(threads));
      }
      // The library's image work runs on OpenCV's pool: sized when a network
      // starts, and left alone by the runs, whose networks do not use it
      // (resizing it between networks would make its workers come and go).
      start_opencv_pool(threads);
      return std::make_unique<OrtRun>(env_, std::move(session), feeds_, output_names_);
    } catch (...) {
      return nullptr;
    }
  }

  void drop_bytes() override {
    std::vector<char>().swap(bytes_);
    check_ = Ort::Session{nullptr};
  }

  static constexpr int kCheckThreads = 1;

 private:
  std::shared_ptr<Ort::Env> env_;
  std::vector<char> bytes_;
  Ort::Session check_{nullptr};
  std::vector<Feed> feeds_;
  std::vector<std::string> output_names_;
};

void refuse(NodeRefusal* refusal, std::string reason) {
  *refusal = NodeRefusal{"", "", std::move(reason)};
}

}  // namespace

std::unique_ptr<Model> build(const void* bytes, size_t size, const OnnxGraph& graph,
                             NodeRefusal* refusal) {
  std::vector<Feed> feeds;
  for (const OnnxValue& v : graph.inputs) {
    Feed feed{v.name, static_cast<ONNXTensorElementDataType>(v.elem_type), {}};
    if (!carried_type(v.elem_type, &feed.carried)) {
      refuse(refusal, "its input \"" + v.name + "\" has an element type the runtime cannot feed (" +
                          std::to_string(v.elem_type) + ")");
      return nullptr;
    }
    feeds.push_back(std::move(feed));
  }
  std::vector<std::string> output_names;
  for (const OnnxValue& v : graph.outputs) output_names.push_back(v.name);
  // Runs take the session tensors in ascending byte order of name.
  std::sort(feeds.begin(), feeds.end(),
            [](const Feed& a, const Feed& b) { return a.name < b.name; });
  std::sort(output_names.begin(), output_names.end());
  try {
    std::shared_ptr<Ort::Env> env = shared_env();
    Ort::Session check(*env, bytes, size, options_for(OrtModel::kCheckThreads));
    const char* begin = static_cast<const char*>(bytes);
    return std::make_unique<OrtModel>(std::move(env), std::vector<char>(begin, begin + size),
                                      std::move(check), std::move(feeds), std::move(output_names));
  } catch (const std::exception& e) {  // Ort::Exception among them
    *refusal = refusal_from_status(e.what());
  } catch (...) {
    refuse(refusal, "the engine failed on it");
  }
  return nullptr;
}

}  // namespace engine
}  // namespace Zinfer
