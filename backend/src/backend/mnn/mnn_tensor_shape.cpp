// The shape operations of the host tensor: Reshape, Pad, Resize and Crop.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "backend/src/backend/fatal.h"
#include "backend/src/backend/log_places.h"
#include "backend/src/backend/mnn/mnn_tensor.h"
#include "backend/src/backend/mnn/mnn_tensor_ops.h"
#include "backend/src/backend/mnn/mnn_tensor_types.h"

namespace backend {

void Tensor::Reshape(std::vector<int> shape) {
  // Checked before multiplying, because two negative dimensions could otherwise cancel out: {-2,
  // -3} would match a count of 6.
  for (int d : shape) {
    if (d < 0) BACKEND_FATAL("Tensor dimensions must not be negative.\n");
  }
  // A zero dimension makes the product 0 whatever precedes it; otherwise the
  // product only grows, so it can stop once it passes the count.
  int64_t count = std::find(shape.begin(), shape.end(), 0) != shape.end() ? 0 : 1;
  for (size_t i = 0; count != 0 && i < shape.size(); ++i) {
    // The early stop also rules out overflow: count is at most element_count_ before each step, so
    // the product of two int-sized values fits in 64 bits.
    count *= shape[i];
    if (count > element_count_) break;
  }
  if (count != element_count_) {
    BACKEND_FATAL_AT(log_place::kReshapeCount,
                     "Element count of new shape is mismatch the old shape.\n");
  }
  // Only this object's shape changes. The elements stay shared with other copies, and the runtime
  // tensor keeps the shape it was created with, so the two shapes can differ from here on.
  tensor_shape_ = std::move(shape);
}

void Tensor::Pad(const std::vector<int>& tuple, float value) {
  // The assertion texts are kept as written.
  // clang-format off
  BACKEND_CHECK_AT(tuple.size()/2 <= tensor_shape_.size(), log_place::kPadPairs);
  // Three pairs are the most the pad kernel handles; with more it would return without copying a
  // row.
  BACKEND_CHECK_AT(tuple.size() <= 6, log_place::kPadLength);
  // clang-format on
  if (tuple.size() % 2 != 0) BACKEND_FATAL("Pad takes (before, after) pairs.\n");
  for (int amount : tuple) {
    if (amount < 0) BACKEND_FATAL("Pad amounts must not be negative.\n");
  }

  const size_t rank = tensor_shape_.size();
  std::vector<int> new_shape = tensor_shape_;
  std::vector<int> befores;
  for (size_t k = 0; k < tuple.size() / 2; ++k) {
    // Pair k belongs to dimension rank - 1 - k. Shape [2, 3] with {1, 1, 0, 2} becomes [4, 5] and
    // befores {1, 0}. The sum is taken in 64 bits so that it can be compared with the int limit
    // before narrowing.
    const int64_t grown = int64_t{new_shape[rank - 1 - k]} + tuple[2 * k] + tuple[2 * k + 1];
    if (grown > std::numeric_limits<int>::max()) BACKEND_FATAL("Tensor has too many elements.\n");
    new_shape[rank - 1 - k] = static_cast<int>(grown);
    befores.push_back(tuple[2 * k]);
  }

  const int new_count = checked_count_of(new_shape);
  // The result is built in a separate runtime tensor because the old elements are still needed as
  // the source.
  std::shared_ptr<void> fresh = make_runtime_tensor(new_shape);
  auto* t = static_cast<Zinfer::Tensor*>(fresh.get());
  // The whole new buffer gets the border value first, converted to the element type; the row copy
  // afterwards overwrites the interior.
  switch (data_type_) {
    case kInt32:
      fill(t->host<int>(), new_count, float_as<int>(value), is_gpu_);
      break;
    case kFloat32:
      fill(t->host<float>(), new_count, value, is_gpu_);
      break;
    case kInt64:
      fill(t->host<long long>(), new_count, float_as<long long>(value), is_gpu_);
      break;
    case kUint8:
      fill(t->host<unsigned char>(), new_count, float_as<unsigned char>(value), is_gpu_);
      break;
    case kInt8:
      fill(t->host<signed char>(), new_count, float_as<signed char>(value), is_gpu_);
      break;
  }
  if (!befores.empty()) {
    pad(t->buffer(), raw_buffer(), new_shape, tensor_shape_, befores,
        static_cast<unsigned int>(element_size_), is_gpu_);
  }
  // The members change only after the kernel has read the old shape and elements. Replacing the
  // pointer, not the contents, leaves other copies with their unpadded elements.
  element_count_ = new_count;
  tensor_shape_ = new_shape;
  cpu_ptr_ = std::move(fresh);
}

void Tensor::Resize(int height, int width, bool align_corners) {
  if (tensor_shape_.size() != 4) {
    BACKEND_FATAL_AT(log_place::kResizeRank, "Tensor_shape size should be 4!\n");
  }
  // The kernel reads and writes float elements, so other types have to be converted with
  // to_float() first.
  if (data_type_ != kFloat32) BACKEND_FATAL_AT(log_place::kResizeType, "Only resize float type!\n");
  if (height < 0 || width < 0) BACKEND_FATAL("Resize height and width must not be negative.\n");
  // N and C carry over unchanged, which the resize kernel depends on when it walks the planes of
  // both buffers together.
  const std::vector<int> new_shape = {tensor_shape_[0], tensor_shape_[1], height, width};
  const int new_count = checked_count_of(new_shape);
  // Sampling an empty plane would read outside it.
  if (new_count > 0 && (tensor_shape_[2] == 0 || tensor_shape_[3] == 0)) {
    BACKEND_FATAL("Cannot resize an empty plane.\n");
  }

  std::shared_ptr<void> fresh = make_runtime_tensor(new_shape);
  auto* t = static_cast<Zinfer::Tensor*>(fresh.get());
  resize(t->host<float>(), GetDataPtr<float>(), new_shape, tensor_shape_, new_count, element_size_,
         align_corners, is_gpu_);
  element_count_ = new_count;
  tensor_shape_ = new_shape;
  // Other copies of this tensor keep the elements at the old size.
  cpu_ptr_ = std::move(fresh);
}

void Tensor::Crop(int top, int left, int height, int width) {
  if (tensor_shape_.size() != 4) {
    BACKEND_FATAL_AT(log_place::kCropRank, "Tensor_shape size should be 4!\n");
  }
  const int in_h = tensor_shape_[2];
  const int in_w = tensor_shape_[3];
  // The start must name an existing row even when height is 0, so a tensor with no rows is refused
  // whatever the window.
  if (top < 0 || top >= in_h) {
    BACKEND_FATAL_AT(log_place::kCropTop, "top should be in [0, ori_height)!\n");
  }
  if (left < 0 || left >= in_w) {
    BACKEND_FATAL_AT(log_place::kCropLeft, "left should be in [0, ori_width)!\n");
  }
  // The sums are widened because top + height could overflow int and slip past the comparison.
  if (height < 0 || width < 0 || int64_t{top} + height > in_h || int64_t{left} + width > in_w) {
    BACKEND_FATAL("Crop window must lie inside the tensor.\n");
  }
  const std::vector<int> new_shape = {tensor_shape_[0], tensor_shape_[1], height, width};
  std::shared_ptr<void> fresh = make_runtime_tensor(new_shape);
  auto* t = static_cast<Zinfer::Tensor*>(fresh.get());
  const int new_count = static_cast<int>(t->elementSize());

  if (!is_gpu_) {
    const int64_t planes = int64_t{tensor_shape_[0]} * tensor_shape_[1];
    const size_t es = static_cast<size_t>(element_size_);
    // Rows are moved as bytes, so one loop serves every element type.
    const size_t row_bytes = static_cast<size_t>(width) * es;
    const auto* src = static_cast<const unsigned char*>(raw_buffer());
    auto* dst = static_cast<unsigned char*>(t->buffer());
    if (row_bytes != 0) {
      for (int r = 0; r < height; ++r) {
        for (int64_t p = 0; p < planes; ++p) {
          // With [1, 2, 4, 5] cropped at top 1, left 2 to 2 by 3, plane 1 and row 1 read from
          // element (4 + 1 + 1) * 5 + 2 = 32 and write to (2 + 1) * 3 = 9. Both are then scaled by
          // the element size.
          const size_t from = ((static_cast<size_t>(p) * in_h + top + r) * in_w + left) * es;
          const size_t to = (static_cast<size_t>(p) * height + r) * static_cast<size_t>(width) * es;
          std::memcpy(dst + to, src + from, row_bytes);
        }
      }
    }
  }
  // Shape, count and elements are replaced together, since the accessors report them from separate
  // members.
  element_count_ = new_count;
  tensor_shape_ = new_shape;
  cpu_ptr_ = std::move(fresh);
}

}  // namespace backend
