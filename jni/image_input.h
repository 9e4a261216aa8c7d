// Page inputs that arrive as raw pixels: the caller's image record and NV21
// camera frames, turned into 3-channel 8-bit BGR images.
#pragma once

#include <cstddef>
#include <cstdint>

#include <opencv2/core.hpp>

namespace BrevantUtilsV2 {

// An image owned by the caller and passed by address.
struct _MsImage {
  unsigned char* data;  // first byte of the top row
  int32_t width;
  int32_t height;
  int32_t format;  // MsImageFormat
  int32_t stride;  // bytes per row; 0 or negative means packed rows
};

enum MsImageFormat : int32_t {
  kMsBGR = 0,
  kMsRGBA = 2,
  kMsBGRA = 3,
  kMsGray = 4,
  kMsRGB = 8,
};

// Bytes per pixel of a supported format, 0 for an unsupported one.
int msImageBytesPerPixel(int32_t format);

// 0 when the record's data pointer, sides and stride describe a usable image
// of its format; kBadImageRecord otherwise. The format itself is not judged.
int checkImageRecord(const _MsImage& record);

// Fills image from the record: format 0 refers to the caller's pixels without
// a copy, the other formats are converted into a new BGR image. 0, or -1 for
// an unsupported format or a record that checkImageRecord refuses.
int msimage2mat(const _MsImage& record, cv::Mat& image);

// Converts an NV21 frame (width x height luma bytes, then interleaved V/U
// chroma) of `length` bytes into a new BGR image. 0, or kBadFrame when the
// sides are not positive and even or the bytes are fewer than the frame needs.
int nv21ToBgr(const unsigned char* bytes, std::size_t length, int width, int height,
              cv::Mat& image);

}  // namespace BrevantUtilsV2
