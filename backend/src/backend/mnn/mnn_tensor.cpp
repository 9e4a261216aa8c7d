/*
 * Holds the host tensor: a shape, an element type and a runtime tensor that owns the elements.
 * Constructors check shape and type, create the runtime tensor and copy in data or images. Cast
 * and Permute fill a new runtime tensor from the old one and then swap it in, whereas scalar
 * arithmetic writes the existing elements in place. The helpers at the top work on plain pointers
 * and rely on the checks made before them, above all that the element count fits an int and
 * matches the shape.
 */
#include "backend/src/backend/mnn/mnn_tensor.h"

#include <android/log.h>

#include <cstdint>
#include <cstring>
#include <limits>

#include "backend/src/backend/fatal.h"
#include "backend/src/backend/log_places.h"
#include "backend/src/backend/mnn/mnn_tensor_types.h"

namespace backend {
namespace {

constexpr const char* kLogTag = "BackendJNI";

// Strides of a packed shape: the product of the dimensions after each one.
std::vector<int64_t> strides_of(const std::vector<int>& shape) {
  std::vector<int64_t> strides(shape.size(), 1);
  // Shape {2, 3, 4} gives {12, 4, 1}. For an empty shape the test 0 > 1 fails at once, so no
  // element is touched.
  for (size_t i = shape.size(); i-- > 1;) strides[i - 1] = strides[i] * shape[i];
  return strides;
}

// N, H, W, C to N, C, H, W without index arithmetic per element.
template <typename E>
void channels_first(E* dst, const E* src, int64_t n_count, int64_t c_count, int64_t planes) {
  if (n_count < 1 || c_count < 1) return;
  for (int64_t n = 0; n < n_count; ++n) {
    // Each channel is gathered by stepping through the source c_count elements at a time. With 4
    // pixels of 3 channels, pixel 3 of channel 1 is read from 3 * 3 + 1 = 10 and written to 1 * 4
    // + 3 = 7.
    const E* s = src + n * planes * c_count;
    E* d = dst + n * c_count * planes;
    for (int64_t c = 0; c < c_count; ++c) {
      const E* sp = s + c;
      E* dp = d + c * planes;
      for (int64_t p = 0; p < planes; ++p, sp += c_count) dp[p] = *sp;
    }
  }
}

// Walks the destination in order and works out where each element comes from. It handles any rank
// and order, at the cost of a division and a remainder per axis and element.
template <typename E>
void permute_generic(E* dst, const E* src, int64_t count, const std::vector<int>& order,
                     const std::vector<int64_t>& new_strides,
                     const std::vector<int64_t>& old_strides) {
  // A tensor without dimensions still holds one element.
  if (order.empty()) {
    if (count > 0) dst[0] = src[0];
    return;
  }
  // Transposing {2, 3} with order {1, 0} gives new strides {2, 1} and old strides {3, 1}. For i =
  // 3 the new indices are 1 and 1, so from = 1 * 1 + 1 * 3 = 4. A dimension of 0 can make a stride
  // 0, but count is then 0 too and nothing is divided.
  for (int64_t i = 0; i < count; ++i) {
    int64_t rem = i;
    int64_t from = 0;
    for (size_t k = 0; k < order.size(); ++k) {
      const int64_t j = rem / new_strides[k];
      rem %= new_strides[k];
      from += j * old_strides[static_cast<size_t>(order[k])];
    }
    dst[i] = src[from];
  }
}

template <typename E>
void permute_elements(void* dst, const void* src, int64_t count, const std::vector<int>& order,
                      const std::vector<int>& new_shape, const std::vector<int64_t>& new_strides,
                      const std::vector<int64_t>& old_strides) {
  // Only three axes are tested: Permute has already proved the order to be a permutation, so
  // order[0] must be 0. The product of the last two dimensions is taken in 64 bits.
  if (order.size() == 4 && order[1] == 3 && order[2] == 1 && order[3] == 2) {
    channels_first(static_cast<E*>(dst), static_cast<const E*>(src), new_shape[0], new_shape[1],
                   int64_t{new_shape[2]} * new_shape[3]);
  } else {
    permute_generic(static_cast<E*>(dst), static_cast<const E*>(src), count, order, new_strides,
                    old_strides);
  }
}

// Element loops run in whole blocks of a fixed length, which the compiler
// turns into vector code at -O2, then over the remainder.
constexpr int kLoopBlock = 16;

// __restrict promises that the two buffers do not overlap; Cast keeps this by converting into a
// new tensor. A count of 35 runs two blocks of 16 and then 3 single elements.
template <typename To, typename From>
void convert_all(To* __restrict dst, const From* __restrict src, int count) {
  int i = 0;
  for (; i + kLoopBlock <= count; i += kLoopBlock) {
    for (int k = 0; k < kLoopBlock; ++k) dst[i + k] = convert_element<To>(src[i + k]);
  }
  for (; i < count; ++i) dst[i] = convert_element<To>(src[i]);
}

// Turns the type known at run time into a typed source pointer, so that the type is chosen once
// and not for each element.
template <typename To>
void convert_from(BackendTensorDataType from, To* dst, const void* src, int count) {
  switch (from) {
    case kInt32:
      convert_all(dst, static_cast<const int*>(src), count);
      break;
    case kFloat32:
      convert_all(dst, static_cast<const float*>(src), count);
      break;
    case kInt64:
      convert_all(dst, static_cast<const long long*>(src), count);
      break;
    case kUint8:
      convert_all(dst, static_cast<const unsigned char*>(src), count);
      break;
    case kInt8:
      convert_all(dst, static_cast<const signed char*>(src), count);
      break;
  }
}

template <typename Op, typename T>
void apply_scalar(void* data, int count, float scalar) {
  // The scalar is converted to the element type once, before the loop, so an integer tensor never
  // sees a fraction.
  const T s = float_as<T>(scalar);
  T* e = static_cast<T*>(data);
  const Op op;
  int i = 0;
  for (; i + kLoopBlock <= count; i += kLoopBlock) {
    for (int k = 0; k < kLoopBlock; ++k) e[i + k] = op(e[i + k], s);
  }
  for (; i < count; ++i) e[i] = op(e[i], s);
}

// True when the scalar is zero in the element type, so a division would
// fault (integers) or fill the tensor with infinities (float).
bool zero_divisor(BackendTensorDataType type, float s) {
  // Uses the same float_as conversion as apply_scalar, so the value tested is the very divisor the
  // loop would use. A scalar that is not zero as a float can still be zero here for an integer
  // tensor.
  switch (type) {
    case kFloat32:
      return s == 0.0f;
    case kInt32:
      return float_as<int>(s) == 0;
    case kInt64:
      return float_as<long long>(s) == 0;
    case kUint8:
      return float_as<unsigned char>(s) == 0;
    case kInt8:
      return float_as<signed char>(s) == 0;
  }
  // An unlisted type counts as a zero divisor, so the division is refused.
  return true;
}

}  // namespace

// Product of the dimensions (1 for none) as an element count; a negative
// dimension or a count beyond int would make the element loops read out of
// bounds, so both are refused.
int checked_count_of(const std::vector<int>& shape) {
  int64_t count = 1;
  for (int d : shape) {
    if (d < 0) BACKEND_FATAL("Tensor dimensions must not be negative.\n");
    // Before each product count is at most the int maximum and d is an int, so the 64-bit result
    // cannot overflow. {65536, 65536} reaches 4294967296 and is refused. Since the test follows
    // every step, {65536, 65536, 0} is refused too, although its full product is 0.
    count *= d;
    if (count > std::numeric_limits<int>::max()) BACKEND_FATAL("Tensor has too many elements.\n");
  }
  return static_cast<int>(count);
}

// The storage is held as shared_ptr<void>, so the deleter must restore the real type for the
// runtime tensor's destructor to run.
void CPUPtrDeleter::operator()(void* tensor) const { delete static_cast<Zinfer::Tensor*>(tensor); }

// Copies the data, which must hold as many bytes as shape and type ask for. With null data the
// elements are left as the runtime created them. The text argument is not read.
Tensor::Tensor(const void* data, BackendTensorDataType type, const std::vector<int>& shape,
               const std::string&) {
  init_typed(type, shape);
  const size_t bytes = static_cast<size_t>(element_count_) * static_cast<size_t>(element_size_);
  if (data != nullptr && bytes != 0) std::memcpy(raw_buffer(), data, bytes);
}

Tensor::Tensor(BackendTensorDataType type, const std::vector<int>& shape, const std::string&) {
  init_typed(type, shape);
}

void Tensor::init_typed(BackendTensorDataType type, const std::vector<int>& shape) {
  tensor_shape_ = shape;
  element_count_ = checked_count_of(shape);
  data_type_ = type;
  // The type must be checked before it is used as an index into kTypeTable.
  if (!known_type(type))
    BACKEND_FATAL_AT(log_place::kTypedConstructorType, "Undefined data type\n");
  element_size_ = kTypeTable[type].size;
  // Comes last because it reads the shape and the type set above.
  CreateCPUPtr();
}

Tensor::Tensor(const std::vector<cv::Mat>& images, const std::string&) {
  if (images.empty()) BACKEND_FATAL("Tensor needs at least one image.\n");
  const cv::Mat& first = images.front();
  // The first pass checks each image alone, the second compares it with the first image. After
  // both, one row length holds for the whole batch.
  for (const cv::Mat& m : images) {
    const int depth = m.depth();
    if ((depth != CV_8U && depth != CV_32F) || m.channels() < 1 || m.channels() > 4) {
      BACKEND_FATAL_AT(log_place::kImageConstructorType,
                       "Tensor only support create from  CV_32FC1, CV_32FC3, CV_32FC4, CV_8UC1, "
                       "CV_8UC3 or CV_8UC4 cv::Mat.\n");
    }
    // OpenCV sets rows and cols to -1 for a matrix of more than two dimensions, so they could not
    // serve as height and width.
    if (m.dims > 2) BACKEND_FATAL("Tensor takes only two-dimensional images.\n");
  }
  for (const cv::Mat& m : images) {
    if (m.rows != first.rows || m.cols != first.cols) {
      BACKEND_FATAL_AT(log_place::kImageConstructorSize,
                       "Image height and width must be same in a batch!\n");
    }
    if (m.depth() != first.depth() || m.channels() != first.channels()) {
      BACKEND_FATAL("Images in a batch must have the same depth and channel count.\n");
    }
  }
  const int n = static_cast<int>(images.size());
  const int h = first.rows;
  const int w = first.cols;
  const int c = first.channels();
  tensor_shape_ = {n, h, w, c};
  element_count_ = checked_count_of(tensor_shape_);
  data_type_ = first.depth() == CV_32F ? kFloat32 : kUint8;
  element_size_ = kTypeTable[data_type_].size;
  CreateCPUPtr();

  auto* dst = static_cast<unsigned char*>(raw_buffer());
  const size_t row_bytes = static_cast<size_t>(w) * c * element_size_;
  // Images without pixels are accepted and give a tensor with no elements.
  if (row_bytes == 0) return;
  for (int i = 0; i < n; ++i) {
    for (int r = 0; r < h; ++r) {
      // Rows are copied one by one because a cv::Mat may have padding between them, while the
      // tensor is packed. For 4 by 6 images of 3 bytes per pixel a row is 18 bytes, and row 2 of
      // image 1 starts at (1 * 4 + 2) * 18 = 108.
      std::memcpy(dst + (static_cast<size_t>(i) * h + r) * row_bytes, images[i].ptr(r), row_bytes);
    }
  }
}

void* Tensor::raw_buffer() const {
  const Zinfer::Tensor* t = GetRawTensor();
  return t != nullptr ? t->buffer() : nullptr;
}

// Makes storage for the given shape in the current element type without touching cpu_ptr_, so that
// Permute can fill it while the old elements are still readable.
std::shared_ptr<void> Tensor::make_runtime_tensor(const std::vector<int>& shape) const {
  if (!known_type(data_type_)) {
    BACKEND_FATAL_AT(log_place::kCreateCPUPtrType, "Undefined data type\n");
  }
  Zinfer::Tensor* t = Zinfer::Tensor::create(shape, kTypeTable[data_type_].runtime, nullptr,
                                             Zinfer::Tensor::kPackedDimensions);
  if (t == nullptr) BACKEND_FATAL("The runtime could not create a tensor of this shape.\n");
  return std::shared_ptr<void>(t, CPUPtrDeleter());
}

void Tensor::CreateCPUPtr() { cpu_ptr_ = make_runtime_tensor(tensor_shape_); }

template <typename T>
void Tensor::Cast() {
  constexpr BackendTensorDataType target = data_type_of<T>::value;
  // A cast to the current type keeps the storage as it is.
  if (data_type_ == target) return;
  Zinfer::Tensor* t = Zinfer::Tensor::create(tensor_shape_, kTypeTable[target].runtime, nullptr,
                                             Zinfer::Tensor::kPackedDimensions);
  if (t == nullptr) BACKEND_FATAL("The runtime could not create a tensor of this shape.\n");
  // Takes ownership at once, so the tensor is freed on every way out.
  std::shared_ptr<void> fresh(t, CPUPtrDeleter());
  // The conversion reads data_type_ and the old buffer, so it must come before the three
  // assignments below. Anyone else holding the old storage keeps it with its old type.
  if (!is_gpu_) convert_from(data_type_, t->host<T>(), raw_buffer(), element_count_);
  cpu_ptr_ = std::move(fresh);
  data_type_ = target;
  element_size_ = kTypeTable[target].size;
}

// The template's body is only visible in this file, so each type that other files use has to be
// instantiated here. A new element type needs a line of its own.
template void Tensor::Cast<float>();
template void Tensor::Cast<int>();
template void Tensor::Cast<long long>();
template void Tensor::Cast<signed char>();
template void Tensor::Cast<unsigned char>();

void Tensor::to_float() { Cast<float>(); }
void Tensor::to_int() { Cast<int>(); }
void Tensor::to_long() { Cast<long long>(); }
void Tensor::to_int8() { Cast<signed char>(); }
void Tensor::to_uint8() { Cast<unsigned char>(); }

template <typename Op>
Tensor& Tensor::tensor_binary_op(float scalar) {
  // This test comes before any element is touched: on a zero divisor the tensor stays unchanged, a
  // warning is logged and the process goes on.
  if (std::is_same_v<Op, binary_div> && zero_divisor(data_type_, scalar)) {
    __android_log_print(ANDROID_LOG_INFO, kLogTag, "Warning! divide with zero!");
    return *this;
  }
  if (is_gpu_) return *this;
  // Works on the existing storage, so whoever shares it sees the new values, unlike after Cast or
  // Permute.
  void* data = raw_buffer();
  switch (data_type_) {
    case kInt32:
      apply_scalar<Op, int>(data, element_count_, scalar);
      break;
    case kFloat32:
      apply_scalar<Op, float>(data, element_count_, scalar);
      break;
    case kInt64:
      apply_scalar<Op, long long>(data, element_count_, scalar);
      break;
    case kUint8:
      apply_scalar<Op, unsigned char>(data, element_count_, scalar);
      break;
    case kInt8:
      apply_scalar<Op, signed char>(data, element_count_, scalar);
      break;
  }
  return *this;
}

template Tensor& Tensor::tensor_binary_op<binary_add>(float);
template Tensor& Tensor::tensor_binary_op<binary_sub>(float);
template Tensor& Tensor::tensor_binary_op<binary_mul>(float);
template Tensor& Tensor::tensor_binary_op<binary_div>(float);

Tensor& Tensor::operator+=(float s) { return tensor_binary_op<binary_add>(s); }
Tensor& Tensor::operator-=(float s) { return tensor_binary_op<binary_sub>(s); }
Tensor& Tensor::operator*=(float s) { return tensor_binary_op<binary_mul>(s); }
Tensor& Tensor::operator/=(float s) { return tensor_binary_op<binary_div>(s); }
// The plain operators also work in place and return this same tensor: t + 1 changes t just as t +=
// 1 does.
Tensor& Tensor::operator+(float s) { return tensor_binary_op<binary_add>(s); }
Tensor& Tensor::operator-(float s) { return tensor_binary_op<binary_sub>(s); }
Tensor& Tensor::operator*(float s) { return tensor_binary_op<binary_mul>(s); }
Tensor& Tensor::operator/(float s) { return tensor_binary_op<binary_div>(s); }

// Axis permute_order[i] of the old shape becomes axis i of the new one. {1, 480, 640, 3} with
// order {0, 3, 1, 2} becomes {1, 3, 480, 640}.
void Tensor::Permute(const std::vector<int>& permute_order) {
  // The assertion texts are kept as written.
  // clang-format off
  BACKEND_CHECK_AT(tensor_shape_.size() == permute_order.size(), log_place::kPermuteRank);
  for (size_t i = 0; i < permute_order.size(); ++i) {
    // The report prints this expression as it is spelled, so rewriting it changes the log text. It
    // sets the upper bound that makes seen[axis] below a valid index.
    BACKEND_CHECK_AT(permute_order[i] <= (int)tensor_shape_.size()-1, log_place::kPermuteAxis);
  }
  // clang-format on
  // Only a permutation of 0 to rank - 1 names every source element once.
  std::vector<bool> seen(permute_order.size(), false);
  for (int axis : permute_order) {
    // The sign is tested first, since a negative axis cast to size_t would index far outside seen.
    if (axis < 0 || seen[static_cast<size_t>(axis)]) {
      BACKEND_FATAL("Permute order must be a permutation of 0 to rank - 1.\n");
    }
    seen[static_cast<size_t>(axis)] = true;
  }

  const std::vector<int64_t> old_strides = strides_of(tensor_shape_);
  std::vector<int> new_shape(permute_order.size());
  for (size_t i = 0; i < permute_order.size(); ++i) {
    new_shape[i] = tensor_shape_[static_cast<size_t>(permute_order[i])];
  }
  const std::vector<int64_t> new_strides = strides_of(new_shape);

  std::shared_ptr<void> fresh = make_runtime_tensor(new_shape);
  void* dst = static_cast<Zinfer::Tensor*>(fresh.get())->buffer();
  const void* src = raw_buffer();
  if (!is_gpu_) {
    // Elements are only moved, never computed with, so an unsigned integer of the same width
    // carries any type bit for bit; int and float share the 4-byte case.
    switch (element_size_) {
      case 1:
        permute_elements<uint8_t>(dst, src, element_count_, permute_order, new_shape, new_strides,
                                  old_strides);
        break;
      case 4:
        permute_elements<uint32_t>(dst, src, element_count_, permute_order, new_shape, new_strides,
                                   old_strides);
        break;
      default:
        permute_elements<uint64_t>(dst, src, element_count_, permute_order, new_shape, new_strides,
                                   old_strides);
        break;
    }
  }
  // Shape and storage change together, after the copy. Type and element count stay, since
  // reordering dimensions does not alter their product.
  tensor_shape_ = new_shape;
  cpu_ptr_ = std::move(fresh);
}

}  // namespace backend
