// The network interface callers see, the builder that makes networks from a
// model held in memory or on disk, and the whole-file reader.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "backend/src/backend/option.h"

namespace backend {

class Tensor;

// A neural network. Built by BaseNetworkBuilder, owned by its caller and
// deleted through the virtual destructor.
class BaseNetwork {
 public:
  BaseNetwork() = default;
  BaseNetwork(const BaseNetwork&) = delete;
  BaseNetwork& operator=(const BaseNetwork&) = delete;

  // The description arguments (path or buffer) are never read: the model alone
  // describes the network. `setting` is stored and read by nothing here.
  virtual void Init(const std::string& desc_path, const std::string& model_path, int setting) = 0;
  virtual void Init(const std::string& desc_path, const std::string& model_path, int setting,
                    Option option) = 0;
  virtual void Init(const void* desc, int desc_size, const void* model, int model_size,
                    int setting) = 0;
  virtual void Init(const void* desc, int desc_size, const void* model, int model_size, int setting,
                    Option option) = 0;

  virtual void PrepareBlob(const std::vector<cv::Mat>& images, float* blob,
                           const std::vector<std::vector<int>>& shapes) = 0;
  virtual void Predict(const std::vector<cv::Mat>& images,
                       const std::vector<std::string>& output_names, const std::vector<bool>& flags,
                       std::vector<float*>& outputs,
                       std::vector<std::vector<int>>& output_shapes) = 0;
  // Inputs are matched to the network's inputs in ascending byte order of
  // input name; every output is appended in ascending order of output name,
  // with its shape. The requested names and the flags are not read.
  virtual void Predict(const std::vector<Tensor>& inputs,
                       const std::vector<std::string>& output_names, const std::vector<bool>& flags,
                       std::vector<Tensor>& outputs,
                       std::vector<std::vector<int>>& output_shapes) = 0;
  virtual void Predict(const std::map<std::string, Tensor>& inputs,
                       const std::vector<std::string>& output_names, const std::vector<bool>& flags,
                       std::vector<Tensor>& outputs,
                       std::vector<std::vector<int>>& output_shapes) = 0;

  virtual void CreateSession() {}
  virtual void ReleaseSession() {}
  virtual std::vector<std::vector<int>> InputSize() { return {}; }

  virtual ~BaseNetwork() = default;

  int setting() const { return setting_; }
  const std::string& name() const { return name_; }

 protected:
  int setting_ = 0;
  std::string name_;
};

// Makes initialised networks. Callers set `option_` and then build.
class BaseNetworkBuilder {
 public:
  using Creator = BaseNetwork* (*)();

  // Networks built after this come from `creator`, initialised without the
  // builder's option. Returns 0.
  static int Register(Creator creator);

  // A new network initialised from the model bytes (which need to stay valid
  // only during the call). The caller owns it. Without a registered creator,
  // a model from which the runtime builds no network is reported on the log
  // (as the fatal report would) and gives null.
  BaseNetwork* BuildNetwork(const void* desc, int desc_size, const void* model, int model_size,
                            int setting);
  // A new network initialised from the model file. The caller owns it.
  BaseNetwork* BuildNetwork(const std::string& desc_path, const std::string& model_path,
                            int setting);

  Option option_;

  static Creator custom_creator_;
};

// Names, for the builder's reports on this thread, the package member whose
// network is being built, until the scope ends. Model loading opens one
// around each build.
class ModelMemberScope {
 public:
  explicit ModelMemberScope(std::string member);
  ~ModelMemberScope();
  ModelMemberScope(const ModelMemberScope&) = delete;
  ModelMemberScope& operator=(const ModelMemberScope&) = delete;

 private:
  std::string outer_;
};

// The member of the innermost scope on this thread; empty outside any.
const std::string& current_model_member();

// The shapes of a built network's inputs and outputs, in ascending byte
// order of name, as the model declares them before any run (1 where a
// dimension is free, an empty shape where the model declares none). Empty
// for networks that do not run on the runtime.
std::vector<std::vector<int>> declared_input_shapes(const BaseNetwork& network);
std::vector<std::vector<int>> declared_output_shapes(const BaseNetwork& network);

// Whether a built network declares as many inputs and outputs as the stage
// that runs it needs. A network that declares no inputs or no outputs (one
// not run by the runtime) is not refused for them. A refusal is reported on
// the log, as the fatal report would be, and the process goes on.
bool declares_stage_counts(const BaseNetwork& network, size_t inputs, size_t outputs);

// The whole file as bytes; an empty path or a file that cannot be opened is
// fatal.
std::vector<char> read_bin_file(const std::string& path);

}  // namespace backend
