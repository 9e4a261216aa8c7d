// The network over the inference runtime: one interpreter and one session,
// inputs and outputs matched by ascending name order.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/src/backend/base_network.h"
#include "backend/src/backend/mnn/mnn_tensor.h"
#include "backend/src/backend/option.h"
#include "platform/zinfer/interpreter.h"

namespace backend {

class MnnNetwork : public BaseNetwork {
 public:
  MnnNetwork();
  ~MnnNetwork() override;

  // Read the model file, then initialise as from buffers.
  void Init(const std::string& desc_path, const std::string& model_path, int setting) override;
  void Init(const std::string& desc_path, const std::string& model_path, int setting,
            Option option) override;
  // Build the interpreter and the session. The model bytes may be freed once
  // this returns; the description is not read.
  void Init(const void* desc, int desc_size, const void* model, int model_size,
            int setting) override;
  void Init(const void* desc, int desc_size, const void* model, int model_size, int setting,
            Option option) override;

  // Init from buffers without the fatal report: false, with the report's
  // message in *error, when the runtime builds no interpreter or session.
  bool Build(const void* model, int model_size, int setting, Option option, std::string* error);

  void PrepareBlob(const std::vector<cv::Mat>& images, float* blob,
                   const std::vector<std::vector<int>>& shapes) override;
  void Predict(const std::vector<cv::Mat>& images, const std::vector<std::string>& output_names,
               const std::vector<bool>& flags, std::vector<float*>& outputs,
               std::vector<std::vector<int>>& output_shapes) override;
  void Predict(const std::vector<Tensor>& inputs, const std::vector<std::string>& output_names,
               const std::vector<bool>& flags, std::vector<Tensor>& outputs,
               std::vector<std::vector<int>>& output_shapes) override;
  // Inputs by name are not supported by this runtime: always fatal.
  void Predict(const std::map<std::string, Tensor>& inputs,
               const std::vector<std::string>& output_names, const std::vector<bool>& flags,
               std::vector<Tensor>& outputs, std::vector<std::vector<int>>& output_shapes) override;

  void CreateSession() override;
  void ReleaseSession() override;

  // What the network runs with, for inspection.
  const Zinfer::ScheduleConfig& schedule_config() const { return schedule_config_; }
  const Zinfer::BackendConfig& backend_config() const { return backend_config_; }
  const Option& option() const { return option_; }
  Zinfer::Interpreter* interpreter() const { return interpreter_.get(); }
  Zinfer::Session* session() const { return session_; }

 private:
  // The host tensor for output k of this shape and type: last call's when
  // nobody holds it any more, else a new one.
  Tensor& OutputTensor(size_t k, BackendTensorDataType type, const std::vector<int>& shape);

  std::shared_ptr<Zinfer::Interpreter> interpreter_;
  std::vector<Tensor> outputs_;
  Zinfer::Session* session_ = nullptr;
  Zinfer::ScheduleConfig schedule_config_;
  // Owned here so that sessions created later still find it.
  Zinfer::BackendConfig backend_config_;
  Option option_;
  // Part of the adapter's layout; nothing reads it.
  [[maybe_unused]] bool reserved_flag_ = false;
};

}  // namespace backend
