// Image records and NV21 frames of any shape: the checks must refuse what
// does not fit, and the conversions must stay inside the given pixels.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include <opencv2/core.hpp>

#include "jni/image_input.h"
#include "jni/java_strings.h"

namespace {

int32_t take(const uint8_t*& data, std::size_t& size) {
  int32_t v = 0;
  const std::size_t n = size < sizeof v ? size : sizeof v;
  std::memcpy(&v, data, n);
  data += n;
  size -= n;
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace BrevantUtilsV2;
  // Small sides keep each run fast; signs and odd values stay possible.
  const int32_t width = take(data, size) % 64;
  const int32_t height = take(data, size) % 64;
  const int32_t format = take(data, size) % 12;
  const int32_t stride = take(data, size) % 300;

  // The pixels are exactly the rest of the input, copied so ASan sees their end.
  std::vector<unsigned char> pixels(data, data + size);
  _MsImage record{pixels.empty() ? nullptr : pixels.data(), width, height, format, stride};
  const int bpp = msImageBytesPerPixel(format);
  const int64_t step = stride > 0 ? stride : static_cast<int64_t>(width) * bpp;
  // A record whose rows would run past the pixels is the caller's fault; skip it.
  const bool fits = width > 0 && height > 0 &&
                    step * (height - 1) + static_cast<int64_t>(width) * bpp <=
                        static_cast<int64_t>(pixels.size());
  if (checkImageRecord(record) == 0 && (bpp == 0 || fits)) {
    cv::Mat image;
    if (msimage2mat(record, image) == 0 && (image.type() != CV_8UC3 || image.rows != height)) {
      __builtin_trap();
    }
  }

  cv::Mat bgr;
  if (nv21ToBgr(pixels.empty() ? nullptr : pixels.data(), pixels.size(), width, height, bgr) == 0 &&
      (bgr.type() != CV_8UC3 || bgr.cols != width)) {
    __builtin_trap();
  }

  const std::u16string text = utf8ToUtf16(std::string(pixels.begin(), pixels.end()));
  if (text.size() > pixels.size()) __builtin_trap();
  return 0;
}
