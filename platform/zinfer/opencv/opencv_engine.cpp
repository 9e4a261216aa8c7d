// The engine over OpenCV's dnn module: the model goes to OpenCV's ONNX
// importer, after the rewrites of node forms it cannot read (onnx_rewrite.h).
#include <cstring>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/dnn.hpp>

#include "platform/zinfer/engine.h"
#include "platform/zinfer/opencv/importer_message.h"
#include "platform/zinfer/opencv/onnx_rewrite.h"
#include "platform/zinfer/opencv_pool.h"
#include "platform/zinfer/tensor_access.h"

namespace Zinfer {
namespace engine {
namespace {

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

class OpencvRun : public Run {
 public:
  OpencvRun(cv::dnn::Net net, int threads) : net_(std::move(net)), threads_(threads) {}

  bool run(const std::map<std::string, Tensor*>& inputs,
           const std::map<std::string, Tensor*>& outputs) override {
    const halide_type_t float32(halide_type_float, 32);
    hold_opencv_pool(threads_);
    for (const auto& entry : inputs) {
      const Tensor& t = *entry.second;
      std::vector<int> dims = t.shape();
      if (dims.empty()) dims.push_back(1);
      const int rank = static_cast<int>(dims.size());
      // setInput copies, so a float buffer (the host's, when lent) goes to it
      // as it stands.
      if (t.getType() == float32) {
        net_.setInput(cv::Mat(rank, dims.data(), CV_32F, TensorAccess::run_elements(t)),
                      entry.first);
      } else {
        Tensor as_float(t.shape(), float32);
        if (!as_float.copyFromHostTensor(&t)) return false;
        net_.setInput(cv::Mat(rank, dims.data(), CV_32F, as_float.buffer()), entry.first);
      }
    }
    std::vector<cv::String> names;
    names.reserve(outputs.size());
    for (const auto& entry : outputs) names.push_back(entry.first);
    std::vector<cv::Mat> results;
    net_.forward(results, names);
    if (results.size() != names.size()) return false;

    size_t i = 0;
    for (const auto& entry : outputs) {
      const cv::Mat& result = results[i++];
      const std::vector<int> shape(result.size.p, result.size.p + result.dims);
      size_t count = 1;
      for (int d : shape) count *= static_cast<size_t>(d);
      if (count != result.total()) return false;
      Tensor& out = *entry.second;
      // The usual case, float results into float outputs: the result is the
      // net's own copy for this run, and the output takes it over.
      if (result.type() == CV_32F && result.isContinuous() && out.getType() == float32 &&
          count != 0) {
        auto owner = std::make_shared<cv::Mat>(result);
        void* data = owner->data;
        TensorAccess::adopt(out, shape, count, data, std::move(owner));
        continue;
      }
      cv::Mat m;
      result.convertTo(m, CV_32F);
      if (!m.isContinuous()) m = m.clone();
      Tensor as_float(shape, float32);
      if (as_float.elementSize() != m.total()) return false;
      if (as_float.size() != 0) std::memcpy(as_float.buffer(), m.data, as_float.size());
      if (!out.reshape(shape) || !out.copyFromHostTensor(&as_float)) return false;
    }
    return true;
  }

 private:
  cv::dnn::Net net_;
  int threads_;
};

class OpencvModel : public Model {
 public:
  OpencvModel(std::vector<char> bytes, cv::dnn::Net spare)
      : bytes_(std::move(bytes)), spare_(std::move(spare)) {}

  std::unique_ptr<Run> start(int threads) override {
    cv::dnn::Net net;
    if (!spare_.empty()) {
      net = spare_;
      spare_ = cv::dnn::Net();
    } else if (!bytes_.empty()) {
      net = read_net(bytes_);
    }
    if (net.empty()) return nullptr;
    start_opencv_pool(threads);
    return std::make_unique<OpencvRun>(std::move(net), threads);
  }

  void drop_bytes() override {
    std::vector<char>().swap(bytes_);
    spare_ = cv::dnn::Net();
  }

 private:
  std::vector<char> bytes_;
  // The net read to check the model, handed to the first session.
  cv::dnn::Net spare_;
};

}  // namespace

std::unique_ptr<Model> build(const void* bytes, size_t size, const OnnxGraph&,
                             NodeRefusal* refusal) {
  std::vector<char> model;
  switch (rewrite_for_importer(bytes, size, &model, refusal)) {
    case RewriteOutcome::kRefused:
      return nullptr;
    case RewriteOutcome::kRewritten:
      break;
    case RewriteOutcome::kUnchanged: {
      const char* begin = static_cast<const char*>(bytes);
      model.assign(begin, begin + size);
      break;
    }
  }
  cv::dnn::Net net = read_net(model, refusal);
  if (net.empty()) return nullptr;
  return std::make_unique<OpencvModel>(std::move(model), std::move(net));
}

}  // namespace engine
}  // namespace Zinfer
