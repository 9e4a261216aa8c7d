// What the engines may do to session tensors beyond the public interface:
// read the elements a run takes without copying lent ones, and hand an output
// the engine's own result buffer.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/zinfer/tensor.h"

namespace Zinfer {

struct TensorAccess {
  // The elements of a session input for this run: the host's, when lent, else
  // the tensor's own. Valid until the run ends.
  static void* run_elements(const Tensor& t) {
    return t.lent_ != nullptr ? const_cast<unsigned char*>(t.lent_) : t.data_;
  }
  // Marks a tensor as a session input, which may borrow a host's elements.
  static void make_session_input(Tensor& t) { t.session_input_ = true; }
  // Ends the loans of a run.
  static void end_loan(const Tensor& t) { t.lent_ = nullptr; }
  // Takes over count elements at data, kept alive by owner, in this shape.
  static void adopt(Tensor& t, const std::vector<int>& shape, size_t count, void* data,
                    std::shared_ptr<void> owner) {
    t.adopt(shape, count, data, std::move(owner));
  }
};

}  // namespace Zinfer
