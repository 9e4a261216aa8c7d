// Element kernels of the host tensor's shape operations.
#pragma once

#include <vector>

namespace backend {

// Sets count elements to value: one block of 64 is prepared and copied over
// the buffer, the remainder set one by one. Nothing when on_device is set.
void fill(int* data, int count, int value, bool on_device);
void fill(float* data, int count, float value, bool on_device);
void fill(long long* data, int count, long long value, bool on_device);
void fill(signed char* data, int count, signed char value, bool on_device);
void fill(unsigned char* data, int count, unsigned char value, bool on_device);

// Copies the rows (innermost dimension) of src, shaped old_shape, into dst,
// shaped new_shape, offset by the before amounts (innermost dimension first,
// one to three of them). dst already holds the border value.
void pad(void* dst, const void* src, const std::vector<int>& new_shape,
         const std::vector<int>& old_shape, const std::vector<int>& befores,
         unsigned int element_size, bool on_device);

// Bilinear resampling of every [H, W] plane of src (old_shape [N, C, H, W])
// to the planes of dst (new_shape [N, C, h, w], new_count elements).
void resize(float* dst, const float* src, const std::vector<int>& new_shape,
            const std::vector<int>& old_shape, int new_count, int element_size, bool align_corners,
            bool on_device);

}  // namespace backend
