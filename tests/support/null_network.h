// A network for tests that does nothing: every operation is a no-op, so a
// test network overrides only the tensor prediction it plays.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "backend/src/backend/base_network.h"
#include "backend/src/backend/mnn/mnn_tensor.h"

namespace test_support {

// A derived class that declares one Predict hides the other overloads for calls made on its own
// type. Calls through a BaseNetwork reference still reach them.
class NullNetwork : public backend::BaseNetwork {
 public:
  // The paths are ignored, so a test needs no model files.
  void Init(const std::string&, const std::string&, int) override {}
  void Init(const std::string&, const std::string&, int, backend::Option) override {}
  void Init(const void*, int, const void*, int, int) override {}
  void Init(const void*, int, const void*, int, int, backend::Option) override {}
  void PrepareBlob(const std::vector<cv::Mat>&, float*,
                   const std::vector<std::vector<int>>&) override {}
  // The output buffers and shapes are left as the caller passed them.
  void Predict(const std::vector<cv::Mat>&, const std::vector<std::string>&,
               const std::vector<bool>&, std::vector<float*>&,
               std::vector<std::vector<int>>&) override {}
  // An empty output vector stays empty, so an overriding test network must fill both the tensors
  // and the shapes that its caller reads.
  void Predict(const std::vector<backend::Tensor>&, const std::vector<std::string>&,
               const std::vector<bool>&, std::vector<backend::Tensor>&,
               std::vector<std::vector<int>>&) override {}
  // Overriding the vector form does not change this one.
  void Predict(const std::map<std::string, backend::Tensor>&, const std::vector<std::string>&,
               const std::vector<bool>&, std::vector<backend::Tensor>&,
               std::vector<std::vector<int>>&) override {}
};

}  // namespace test_support
