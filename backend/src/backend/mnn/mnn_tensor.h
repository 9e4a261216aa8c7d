// The host tensor: shape, element type and elements, the elements held in a
// runtime host tensor that copies share by reference counting.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <opencv2/core.hpp>

#include "platform/zinfer/tensor.h"

namespace backend {

enum BackendTensorDataType : int {
  kInt32 = 1,
  kFloat32 = 2,
  kInt64 = 3,
  kUint8 = 4,
  kInt8 = 5,
};

// Runs the runtime tensor's destructor and frees it.
struct CPUPtrDeleter {
  void operator()(void* tensor) const;
};

// Operation types of Tensor::tensor_binary_op, computed in the element type:
// integer results keep their low bits, integer division truncates toward
// zero (the caller never divides by zero).
namespace detail {
template <typename T>
using wrap_t = std::common_type_t<std::make_unsigned_t<T>, unsigned>;
}  // namespace detail

struct binary_add {
  template <typename T>
  T operator()(T a, T b) const {
    if constexpr (std::is_floating_point_v<T>) {
      return a + b;
    } else {
      using U = detail::wrap_t<T>;
      return static_cast<T>(static_cast<U>(a) + static_cast<U>(b));
    }
  }
};
struct binary_sub {
  template <typename T>
  T operator()(T a, T b) const {
    if constexpr (std::is_floating_point_v<T>) {
      return a - b;
    } else {
      using U = detail::wrap_t<T>;
      return static_cast<T>(static_cast<U>(a) - static_cast<U>(b));
    }
  }
};
struct binary_mul {
  template <typename T>
  T operator()(T a, T b) const {
    if constexpr (std::is_floating_point_v<T>) {
      return a * b;
    } else {
      using U = detail::wrap_t<T>;
      return static_cast<T>(static_cast<U>(a) * static_cast<U>(b));
    }
  }
};
struct binary_div {
  template <typename T>
  T operator()(T a, T b) const {
    if constexpr (std::is_floating_point_v<T>) {
      return a / b;
    } else {
      if (b == 0) return a;
      // The one quotient that overflows wraps like the other operations.
      if constexpr (std::is_signed_v<T>) {
        if (b == -1)
          return static_cast<T>(detail::wrap_t<T>(0) - static_cast<detail::wrap_t<T>>(a));
      }
      return static_cast<T>(a / b);
    }
  }
};

class Tensor {
 public:
  // The device text is accepted and ignored ("cpu").
  Tensor(const void* data, BackendTensorDataType type, const std::vector<int>& shape,
         const std::string& device);
  Tensor(BackendTensorDataType type, const std::vector<int>& shape, const std::string& device);
  // A batch of equally sized 8-bit or float images of 1 to 4 channels, as
  // [N, H, W, C]: uint8 for 8-bit images, float32 for float ones.
  Tensor(const std::vector<cv::Mat>& images, const std::string& device);
  Tensor(const Tensor& other) = default;
  Tensor& operator=(const Tensor& other) = default;
  ~Tensor() = default;

  // No check against the data type.
  template <typename T>
  T* GetDataPtr() const {
    return static_cast<T*>(raw_buffer());
  }
  std::vector<int> GetTensorShape() const { return tensor_shape_; }
  int GetElementSize() const { return element_size_; }
  int GetElementCount() const { return element_count_; }
  BackendTensorDataType GetDataType() const { return data_type_; }
  bool is_gpu() const { return is_gpu_; }
  Zinfer::Tensor* GetRawTensor() const { return static_cast<Zinfer::Tensor*>(cpu_ptr_.get()); }
  // True when another tensor holds these elements too.
  bool SharesElements() const { return cpu_ptr_.use_count() > 1; }

  // A fresh runtime tensor for the current shape and type; the old one is
  // dropped (other copies keep it).
  void CreateCPUPtr();
  void CreateGPUPtr() {}
  void to_cpu() {}
  void to_gpu() {}

  // Element type conversions; other copies keep the old elements.
  template <typename T>
  void Cast();
  void to_float();
  void to_int();
  void to_long();
  void to_int8();
  void to_uint8();

  // Scalar arithmetic in place on the shared elements. The binary forms do
  // exactly the same and return this tensor, not a new one.
  template <typename Op>
  Tensor& tensor_binary_op(float scalar);
  Tensor& operator+=(float s);
  Tensor& operator-=(float s);
  Tensor& operator*=(float s);
  Tensor& operator/=(float s);
  Tensor& operator+(float s);
  Tensor& operator-(float s);
  Tensor& operator*(float s);
  Tensor& operator/(float s);

  // An 8-bit image [H, W, C] of 1 to 4 channels as float [1, C, H, W] with
  // element (c, y, x) = (float(v) - mean) / divisor: exactly what building the
  // tensor from the image, Permute({0, 3, 1, 2}), to_float(), -= mean and
  // /= divisor give, in one pass. The elements are written in place when this
  // tensor is float [1, C, H, W] already and shares them with no other copy;
  // otherwise it gets new ones. Any other image, a zero divisor and an empty
  // image take the step-by-step route, with its reports.
  void AssignNormalisedPlanar(const cv::Mat& image, float mean, float divisor);

  // Reorders the dimensions: new dimension i is old dimension order[i].
  void Permute(const std::vector<int>& permute_order);

  // Shape kernels.
  void Reshape(std::vector<int> shape);
  // (before, after) pairs, innermost dimension first, at most three pairs.
  void Pad(const std::vector<int>& tuple, float value);
  // Bilinear resampling of the two innermost dimensions of [N, C, H, W] float.
  void Resize(int height, int width, bool align_corners);
  // A window of the two innermost dimensions of [N, C, H, W].
  void Crop(int top, int left, int height, int width);

 private:
  void init_typed(BackendTensorDataType type, const std::vector<int>& shape);
  void* raw_buffer() const;
  // A new runtime tensor of this tensor's type for the given shape.
  std::shared_ptr<void> make_runtime_tensor(const std::vector<int>& shape) const;

  std::shared_ptr<void> cpu_ptr_;
  std::shared_ptr<void> gpu_ptr_;
  bool is_gpu_ = false;
  std::vector<int> tensor_shape_;
  int element_count_ = 1;
  int element_size_ = 0;
  BackendTensorDataType data_type_ = kFloat32;
};

}  // namespace backend
