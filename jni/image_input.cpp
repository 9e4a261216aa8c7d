/*
 * Wraps raw pixel memory in OpenCV headers, after checking sizes, and delivers it as BGR. Caller
 * records pass through checkImageRecord before msimage2mat touches their pixels, while nv21ToBgr
 * does its own checks on a frame and its length. On both routes the source memory stays the
 * caller's.
 */
#include "jni/image_input.h"

#include <cstdint>
#include <limits>

#include <opencv2/imgproc.hpp>

#include "engine/engine_status.h"

namespace BrevantUtilsV2 {

using ClassifierEngineV2::kBadFrame;
using ClassifierEngineV2::kBadImageRecord;

int msImageBytesPerPixel(int32_t format) {
  switch (format) {
    case kMsBGR:
    case kMsRGB:
      return 3;
    case kMsRGBA:
    case kMsBGRA:
      return 4;
    case kMsGray:
      return 1;
    default:
      return 0;
  }
}

namespace {

// Row step in bytes; packed when the record gives none.
int64_t rowStep(const _MsImage& record, int bpp) {
  // Widened before multiplying, so a large width cannot overflow 32 bits.
  const int64_t packed = static_cast<int64_t>(record.width) * bpp;
  return record.stride > 0 ? record.stride : packed;
}

}  // namespace

int checkImageRecord(const _MsImage& record) {
  if (record.data == nullptr || record.width <= 0 || record.height <= 0) return kBadImageRecord;
  const int bpp = msImageBytesPerPixel(record.format);
  // An unsupported format passes here because no row size can be worked out for it; msimage2mat
  // turns it down with -1.
  if (bpp == 0) return 0;
  const int64_t packed = static_cast<int64_t>(record.width) * bpp;
  const int64_t step = rowStep(record, bpp);
  // Rows may not overlap, and the whole image must be addressable.
  if (step < packed) return kBadImageRecord;
  const auto limit = static_cast<int64_t>(std::numeric_limits<std::ptrdiff_t>::max());
  // Dividing avoids overflow in step * height; height is already known to be positive.
  if (step > limit / record.height) return kBadImageRecord;
  return 0;
}

int msimage2mat(const _MsImage& record, cv::Mat& image) {
  const int bpp = msImageBytesPerPixel(record.format);
  if (bpp == 0 || checkImageRecord(record) != 0) return -1;
  const auto step = static_cast<std::size_t>(rowStep(record, bpp));
  const cv::Mat src(record.height, record.width, CV_8UC(bpp), record.data, step);
  switch (record.format) {
    case kMsBGR:
      // Only the header is copied, so the caller's pixels must outlive image, and a write through
      // either shows in both.
      image = src;
      break;
    case kMsRGBA:
      cv::cvtColor(src, image, cv::COLOR_RGBA2BGR);
      break;
    case kMsBGRA:
      cv::cvtColor(src, image, cv::COLOR_BGRA2BGR);
      break;
    case kMsGray:
      cv::cvtColor(src, image, cv::COLOR_GRAY2BGR);
      break;
    case kMsRGB:
      cv::cvtColor(src, image, cv::COLOR_RGB2BGR);
      break;
    default:
      return -1;
  }
  return 0;
}

int nv21ToBgr(const unsigned char* bytes, std::size_t length, int width, int height,
              cv::Mat& image) {
  if (bytes == nullptr || width <= 0 || height <= 0 || width % 2 != 0 || height % 2 != 0) {
    return kBadFrame;
  }
  // Unsigned: sides near INT_MAX would overflow a signed 64-bit product.
  const uint64_t needed = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 3 / 2;
  // A 640 x 480 frame needs 640 * 480 * 3 / 2 = 460800 bytes; a longer buffer is accepted and its
  // tail ignored.
  if (needed > length) return kBadFrame;
  // Even height: height / 2 * 3 is (height * 3) / 2 without overflow.
  const cv::Mat yuv(height / 2 * 3, width, CV_8UC1, const_cast<unsigned char*>(bytes));
  cv::cvtColor(yuv, image, cv::COLOR_YUV2BGR_NV21);
  return 0;
}

}  // namespace BrevantUtilsV2
