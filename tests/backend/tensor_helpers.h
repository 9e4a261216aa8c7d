// Small builders and readers of host tensors for the tensor tests.
#pragma once

#include <numeric>
#include <vector>

#include "backend/src/backend/mnn/mnn_tensor.h"

namespace tensor_helpers {

// The elements of t, read as T.
template <typename T>
std::vector<T> elements(const backend::Tensor& t) {
  const T* p = t.GetDataPtr<T>();
  return std::vector<T>(p, p + t.GetElementCount());
}

// A tensor of the given element type, shape and values.
template <typename T>
backend::Tensor make(backend::BackendTensorDataType type, std::vector<int> shape,
                     std::vector<T> values) {
  return backend::Tensor(values.data(), type, shape, "cpu");
}

// Elements start, start + 1, ... of the given shape as float.
inline backend::Tensor iota(std::vector<int> shape, float start = 0.0f) {
  backend::Tensor t(backend::kFloat32, shape, "cpu");
  std::iota(t.GetDataPtr<float>(), t.GetDataPtr<float>() + t.GetElementCount(), start);
  return t;
}

}  // namespace tensor_helpers
