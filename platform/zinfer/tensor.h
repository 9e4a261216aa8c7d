// Runtime tensors: host tensors made by callers and the session tensors that
// carry a session's inputs and outputs. Elements are packed in dimension
// order, the last dimension varying fastest.
#pragma once

#include <cstddef>
#include <memory>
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
    return reinterpret_cast<T*>(buffer());
  }
  void* buffer() const;

  // Copies every element of host into this tensor, converting the element
  // type when the two differ. False when the element counts differ or a
  // type cannot be converted; nothing is written then.
  //
  // A session input given a host tensor of its own type and count does not
  // copy at once: the next run reads the host's elements, which must stay as
  // they are until then (the network adapter runs right after). Asking for
  // the input's buffer before the run copies them; after the run the input's
  // own elements are unspecified.
  bool copyFromHostTensor(const Tensor* host);
  // Copies every element of this tensor into host, likewise.
  bool copyToHostTensor(Tensor* host) const;

  // Gives the tensor new dimensions. The buffer and its elements stay when
  // the element count is unchanged. The buffer also stays when the new size
  // fits it (a session input shrunk to a hint and grown back keeps it): the
  // elements are then what the buffer held, to be written before they are
  // read. Otherwise the buffer is a fresh zeroed one. False, with the tensor
  // unchanged, for a negative dimension or an impossible size.
  bool reshape(const std::vector<int>& shape);

 private:
  friend struct TensorAccess;
  // Takes over count elements at data, which owner keeps alive, as the
  // tensor's buffer in the given shape; the tensor's own buffer is freed.
  void adopt(const std::vector<int>& shape, size_t count, void* data, std::shared_ptr<void> owner);

  std::vector<int> shape_;
  halide_type_t type_;
  size_t count_ = 0;
  size_t capacity_ = 0;  // bytes the buffer holds
  unsigned char* data_ = nullptr;
  std::shared_ptr<void> owner_;  // holds data_ when the buffer is not the tensor's own
  bool session_input_ = false;
  // The host elements a session input reads in the next run, if any.
  mutable const unsigned char* lent_ = nullptr;
};

}  // namespace Zinfer
