/*
 * Fills, pads and bilinearly resamples plain element buffers that the caller owns and has sized. A
 * padded result takes two calls in order: fill writes the border value over the whole destination,
 * then pad lays the source rows over it. Source and destination must not overlap, since rows are
 * moved with memcpy. With on_device set the kernels return without touching memory, and input they
 * refuse is skipped without any report.
 */
#include "backend/src/backend/mnn/mnn_tensor_ops.h"

#include <cstdint>
#include <cstring>

namespace backend {
namespace {

constexpr int kFillBlock = 64;

template <typename T>
void fill_blocks(T* data, int count, T value, bool on_device) {
  if (on_device || data == nullptr || count <= 0) return;
  T block[kFillBlock];
  for (T& e : block) e = value;
  const int whole = count / kFillBlock;
  // For a count of 150, two block copies cover elements 0 to 127 and the loop below sets 128 to
  // 149.
  for (int b = 0; b < whole; ++b) std::memcpy(data + b * kFillBlock, block, sizeof(block));
  for (int i = whole * kFillBlock; i < count; ++i) data[i] = value;
}

}  // namespace

void fill(int* data, int count, int value, bool on_device) {
  fill_blocks(data, count, value, on_device);
}
void fill(float* data, int count, float value, bool on_device) {
  fill_blocks(data, count, value, on_device);
}
void fill(long long* data, int count, long long value, bool on_device) {
  fill_blocks(data, count, value, on_device);
}
void fill(signed char* data, int count, signed char value, bool on_device) {
  // One-byte elements need no block, as memset writes the value's own bit pattern; -1 is stored as
  // 0xFF and reads back as -1.
  if (!on_device && data != nullptr && count > 0)
    std::memset(data, value, static_cast<size_t>(count));
}
void fill(unsigned char* data, int count, unsigned char value, bool on_device) {
  if (!on_device && data != nullptr && count > 0)
    std::memset(data, value, static_cast<size_t>(count));
}

void pad(void* dst, const void* src, const std::vector<int>& new_shape,
         const std::vector<int>& old_shape, const std::vector<int>& befores,
         unsigned int element_size, bool on_device) {
  // A refused call leaves dst holding just its fill value. The last test keeps the rank - 2 and
  // rank - 3 indexing below from running under zero.
  if (on_device || befores.empty() || befores.size() > 3 || old_shape.size() < befores.size()) {
    return;
  }
  const size_t rank = old_shape.size();
  int64_t rows = 1;
  // All outer dimensions are flattened into one row index i, so the source is read strictly in
  // sequence and only the destination offset has to be worked out.
  for (size_t k = 0; k + 1 < rank; ++k) rows *= old_shape[k];
  const int64_t width = rank == 0 ? 1 : old_shape[rank - 1];
  const int64_t new_width = rank == 0 ? 1 : new_shape[rank - 1];
  const size_t row_bytes = static_cast<size_t>(width) * element_size;
  if (rows == 0 || row_bytes == 0) return;

  auto* d = static_cast<unsigned char*>(dst);
  const auto* s = static_cast<const unsigned char*>(src);
  const int64_t before0 = befores[0];
  for (int64_t i = 0; i < rows; ++i) {
    int64_t offset = 0;
    if (befores.size() == 1) {
      offset = before0 + i * new_width;
    } else if (befores.size() == 2) {
      const int64_t c = old_shape[rank - 2];
      const int64_t b = new_shape[rank - 2];
      // Whole planes before this row count b padded rows each. Old [2, 2, 3] padded by 1 on every
      // side of the inner two gives [2, 4, 5]; row i = 3 lands at 1 + 5 * (1 * 4 + 1 + 1) = 31.
      offset = before0 + new_width * ((i / c) * b + i % c + befores[1]);
    } else {
      const int64_t d3 = old_shape[rank - 3];
      const int64_t e = old_shape[rank - 2];
      const int64_t b = new_shape[rank - 3];
      const int64_t c = new_shape[rank - 2];
      const int64_t g = i / (d3 * e);
      const int64_t f = (i % (d3 * e)) / e;
      const int64_t r = i % e;
      // Row i splits into outer block g, plane f and row r. Old [1, 2, 2, 3] with one plane added
      // in front gives [1, 3, 2, 3]; i = 3 has g = 0, f = 1, r = 1 and lands at 3 * (2 * 2 + 1) =
      // 15.
      offset = before0 + new_width * ((g * b + f + befores[2]) * c + r + befores[1]);
    }
    std::memcpy(d + static_cast<size_t>(offset) * element_size,
                s + static_cast<size_t>(i) * row_bytes, row_bytes);
  }
}

void resize(float* dst, const float* src, const std::vector<int>& new_shape,
            const std::vector<int>& old_shape, int new_count, int element_size, bool align_corners,
            bool on_device) {
  if (on_device || new_shape.size() != 4 || old_shape.size() != 4 || new_count <= 0) return;
  const int planes = old_shape[0] * old_shape[1];
  const int in_h = old_shape[2];
  const int in_w = old_shape[3];
  const int out_h = new_shape[2];
  const int out_w = new_shape[3];
  // An unchanged size is copied as is. This relies on N and C being equal in both shapes, as does
  // the plane count taken from old_shape.
  if (in_h == out_h && in_w == out_w) {
    std::memcpy(dst, src, static_cast<size_t>(new_count) * static_cast<size_t>(element_size));
    return;
  }
  if (in_h <= 0 || in_w <= 0 || out_h <= 0 || out_w <= 0 || planes <= 0) return;

  const auto scale = [align_corners](int in, int out) -> float {
    // A single output element gets scale 0 and so samples source position 0 in both modes; it also
    // avoids dividing by out - 1 = 0.
    if (out < 2) return 0.0f;
    return align_corners ? static_cast<float>(in - 1) / static_cast<float>(out - 1)
                         : static_cast<float>(in) / static_cast<float>(out);
  };
  struct Tap {
    int i0, i1;
    float f;
  };
  // Source rows and columns are computed once and used for every plane.
  const auto taps = [align_corners](int in, int out, float s) {
    std::vector<Tap> result(static_cast<size_t>(out));
    for (int i = 0; i < out; ++i) {
      float pos;
      if (align_corners) {
        pos = s * static_cast<float>(i);
      } else {
        // Pixel centres are aligned here. Going from 4 to 2 the scale is 2, and i = 1 gives 1.5 *
        // 2 - 0.5 = 2.5, halfway between elements 2 and 3. Enlarging makes the first position
        // negative, hence the clamp.
        pos = static_cast<float>((i + 0.5) * s - 0.5);
        if (pos < 0) pos = 0;
      }
      int i0 = static_cast<int>(pos);
      if (i0 > in - 1) i0 = in - 1;
      const float f = pos - static_cast<float>(i0);
      // At the far edge both taps name the last element, so nothing past it is read and the weight
      // no longer matters: from 2 to 4, i = 3 gives 1.25 and blends element 1 with itself.
      const int i1 = i0 < in - 1 ? i0 + 1 : i0;
      result[static_cast<size_t>(i)] = {i0, i1, f};
    }
    return result;
  };
  const std::vector<Tap> ys = taps(in_h, out_h, scale(in_h, out_h));
  const std::vector<Tap> xs = taps(in_w, out_w, scale(in_w, out_w));

  const size_t in_plane = static_cast<size_t>(in_h) * in_w;
  const size_t out_plane = static_cast<size_t>(out_h) * out_w;
  for (int p = 0; p < planes; ++p) {
    const float* s = src + p * in_plane;
    float* d = dst + p * out_plane;
    for (int i = 0; i < out_h; ++i) {
      const Tap& y = ys[static_cast<size_t>(i)];
      const float* r0 = s + static_cast<size_t>(y.i0) * in_w;
      const float* r1 = s + static_cast<size_t>(y.i1) * in_w;
      for (int j = 0; j < out_w; ++j) {
        const Tap& x = xs[static_cast<size_t>(j)];
        d[static_cast<size_t>(i) * out_w + j] = y.f * (x.f * r1[x.i1] + (1 - x.f) * r1[x.i0]) +
                                                (1 - y.f) * (x.f * r0[x.i1] + (1 - x.f) * r0[x.i0]);
      }
    }
  }
}

}  // namespace backend
