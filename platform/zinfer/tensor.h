// Runtime tensors: host tensors made by callers and the session tensors that
// carry a session's inputs and outputs. Elements are packed in dimension
// order, the last dimension varying fastest.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/zinfer/types.h"

namespace Zinfer {

class Tensor {
 public:
  // The only dimension type this runtime knows: plain packed order.
  static constexpr int kPackedDimensions = 1;

  // A host tensor with a fresh, zeroed element buffer of its own. With data
  // given, the elements are copied from it. Returns null for a negative
  // dimension, an element type of zero width or a buffer too large to hold.
  static Tensor* create(const std::vector<int>& shape, halide_type_t type, void* data = nullptr,
                        int dimension_type = kPackedDimensions);

  Tensor(const std::vector<int>& shape, halide_type_t type);
  ~Tensor();
  Tensor(const Tensor&) = delete;
  Tensor& operator=(const Tensor&) = delete;

  const std::vector<int>& shape() const { return shape_; }
  int dimensions() const { return static_cast<int>(shape_.size()); }
  int length(int index) const { return shape_.at(static_cast<size_t>(index)); }
  halide_type_t getType() const { return type_; }
  // Number of elements (1 for an empty shape) and size in bytes.
  size_t elementSize() const { return count_; }
  size_t size() const { return count_ * static_cast<size_t>(type_.bytes()); }

  template <typename T>
  T* host() const {
    return reinterpret_cast<T*>(data_);
  }
  void* buffer() const { return data_; }

  // Copies every element of host into this tensor, converting the element
  // type when the two differ. False when the element counts differ or a
  // type cannot be converted; nothing is written then.
  bool copyFromHostTensor(const Tensor* host);
  // Copies every element of this tensor into host, likewise.
  bool copyToHostTensor(Tensor* host) const;

  // Gives the tensor new dimensions. The buffer and its elements stay when
  // the element count is unchanged; otherwise the buffer is a fresh zeroed
  // one. False, with the tensor unchanged, for a negative dimension or an
  // impossible size.
  bool reshape(const std::vector<int>& shape);

 private:
  std::vector<int> shape_;
  halide_type_t type_;
  size_t count_ = 0;
  unsigned char* data_ = nullptr;
};

}  // namespace Zinfer
