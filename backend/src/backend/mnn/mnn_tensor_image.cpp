// The fused image-to-network-input conversion of the host tensor.
#include <array>
#include <cstddef>
#include <cstring>
#include <vector>

// The intrinsics header leans on what these declare: its portable fallback,
// which the armhf build uses, needs <climits> and isAligned.
// clang-format off
#include <opencv2/core.hpp>
#include <opencv2/core/utility.hpp>
#include <opencv2/core/hal/intrin.hpp>
// clang-format on

#include "backend/src/backend/mnn/mnn_tensor.h"

// Vector lanes where their division is the correctly rounded one of the
// scalar route (not where it is a refined reciprocal estimate).
#if CV_SIMD128 && (defined(__SSE2__) || defined(__aarch64__))
#define BACKEND_EXACT_LANES 1
#else
#define BACKEND_EXACT_LANES 0
#endif

namespace backend {
namespace {

#if BACKEND_EXACT_LANES
// Sixteen bytes of one channel to sixteen floats (v - mean) / divisor, or
// (v - mean) * factor where that was found to give the same bits.
template <bool kMultiply>
inline void store_lanes(const cv::v_uint8x16& v, const cv::v_float32x4& mean,
                        const cv::v_float32x4& divisor, float* dst) {
  cv::v_uint16x8 lo, hi;
  cv::v_expand(v, lo, hi);
  cv::v_uint32x4 q0, q1, q2, q3;
  cv::v_expand(lo, q0, q1);
  cv::v_expand(hi, q2, q3);
  const auto one = [&](const cv::v_uint32x4& q, float* out) {
    const cv::v_float32x4 centred = cv::v_cvt_f32(cv::v_reinterpret_as_s32(q)) - mean;
    cv::v_store(out, kMultiply ? centred * divisor : centred / divisor);
  };
  one(q0, dst);
  one(q1, dst + 4);
  one(q2, dst + 8);
  one(q3, dst + 12);
}

// Sixteen pixels of C channels deinterleaved into the C planes.
template <int C, bool kMultiply>
inline void sixteen_pixels(const unsigned char* src, const cv::v_float32x4& mean,
                           const cv::v_float32x4& divisor, float* dst, size_t plane) {
  cv::v_uint8x16 v0, v1, v2, v3;
  if constexpr (C == 1) {
    v0 = cv::v_load(src);
  } else if constexpr (C == 2) {
    cv::v_load_deinterleave(src, v0, v1);
  } else if constexpr (C == 3) {
    cv::v_load_deinterleave(src, v0, v1, v2);
  } else {
    cv::v_load_deinterleave(src, v0, v1, v2, v3);
  }
  store_lanes<kMultiply>(v0, mean, divisor, dst);
  if constexpr (C >= 2) store_lanes<kMultiply>(v1, mean, divisor, dst + plane);
  if constexpr (C >= 3) store_lanes<kMultiply>(v2, mean, divisor, dst + 2 * plane);
  if constexpr (C >= 4) store_lanes<kMultiply>(v3, mean, divisor, dst + 3 * plane);
}
#endif

// Deinterleaves rows of C-channel bytes into C planes, each element
// (float(v) - mean) / divisor: lanes where they round alike, the table of
// every byte value for the rest.
template <int C>
void write_planes(const cv::Mat& image, float mean, float divisor, float* out) {
  std::array<float, 256> value;
  for (int v = 0; v < 256; ++v) value[v] = (static_cast<float>(v) - mean) / divisor;
  const int h = image.rows;
  const int w = image.cols;
  const size_t plane = static_cast<size_t>(h) * static_cast<size_t>(w);
#if BACKEND_EXACT_LANES
  // Multiplying by the reciprocal is much cheaper than dividing; a byte has
  // only 256 values, so comparing all of them proves whether it is exact.
  const float factor = 1.0f / divisor;
  bool multiply = true;
  for (int v = 0; v < 256 && multiply; ++v) {
    const float product = (static_cast<float>(v) - mean) * factor;
    multiply = std::memcmp(&product, &value[v], sizeof product) == 0;
  }
  const cv::v_float32x4 lane_mean = cv::v_setall_f32(mean);
  const cv::v_float32x4 lane_divisor = cv::v_setall_f32(multiply ? factor : divisor);
#endif
  for (int y = 0; y < h; ++y) {
    const unsigned char* src = image.ptr<unsigned char>(y);
    float* row = out + static_cast<size_t>(y) * static_cast<size_t>(w);
    int x = 0;
#if BACKEND_EXACT_LANES
    if (multiply) {
      for (; x + 16 <= w; x += 16) {
        sixteen_pixels<C, true>(src + C * x, lane_mean, lane_divisor, row + x, plane);
      }
    } else {
      for (; x + 16 <= w; x += 16) {
        sixteen_pixels<C, false>(src + C * x, lane_mean, lane_divisor, row + x, plane);
      }
    }
#endif
    for (; x < w; ++x) {
      for (int c = 0; c < C; ++c) row[c * plane + static_cast<size_t>(x)] = value[src[C * x + c]];
    }
  }
}

}  // namespace

void Tensor::AssignNormalisedPlanar(const cv::Mat& image, float mean, float divisor) {
  const int c = image.channels();
  if (image.depth() != CV_8U || c < 1 || c > 4 || image.dims > 2 || image.empty() ||
      divisor == 0.0f) {
    Tensor t(std::vector<cv::Mat>{image}, "cpu");
    t.Permute({0, 3, 1, 2});
    t.to_float();
    t -= mean;
    t /= divisor;
    *this = t;
    return;
  }
  const std::vector<int> shape{1, c, image.rows, image.cols};
  const bool reuse = cpu_ptr_ != nullptr && !SharesElements() && !is_gpu_ &&
                     data_type_ == kFloat32 && tensor_shape_ == shape &&
                     GetRawTensor()->shape() == shape;
  if (!reuse) {
    // A fresh float tensor of the new shape: the same steps as a typed one.
    *this = Tensor(kFloat32, shape, "cpu");
  }
  // The arithmetic of the step-by-step route: the exact float of the byte,
  // minus mean, then over divisor.
  float* out = GetDataPtr<float>();
  switch (c) {
    case 1:
      write_planes<1>(image, mean, divisor, out);
      break;
    case 2:
      write_planes<2>(image, mean, divisor, out);
      break;
    case 3:
      write_planes<3>(image, mean, divisor, out);
      break;
    default:
      write_planes<4>(image, mean, divisor, out);
      break;
  }
}

}  // namespace backend
