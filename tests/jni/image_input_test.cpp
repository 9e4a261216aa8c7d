/*
 * Checks that image records in five pixel formats and NV21 frames become 8-bit BGR matrices, and
 * that unusable ones are refused. makePixels encodes pixel and channel in each byte, so the
 * expected colours follow from the position and the channel map in FormatCase. The tests work on
 * memory buffers that must outlive the records and any matrix pointing into them.
 */
#include "jni/image_input.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine_status.h"

namespace BrevantUtilsV2 {
namespace {

using ClassifierEngineV2::kBadFrame;
using ClassifierEngineV2::kBadImageRecord;

// A 2 x 3 image with distinct channel values per pixel, rows padded to
// `stride` bytes (packed when stride <= 0).
std::vector<unsigned char> makePixels(int bpp, int stride) {
  const int w = 3, h = 2;
  const int step = stride > 0 ? stride : w * bpp;
  // Pixel bytes run from 1 to at most 10 * 5 + 3 + 1 = 54, so the padding value 0xEE (238) in a
  // result means the stride was ignored.
  std::vector<unsigned char> px(static_cast<std::size_t>(step * h), 0xEE);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < bpp; ++c)
        px[y * step + x * bpp + c] = static_cast<unsigned char>(10 * (y * w + x) + c + 1);
  return px;
}

// For kMsRGBA the map is 2, 1, 0: blue is read from source byte 2, and alpha is dropped. Gray
// feeds its single channel to all three.
struct FormatCase {
  int32_t format;
  int bpp;
  // Source channel that ends up in B, G, R.
  int b, g, r;
};

TEST(MsImage2MatTest, ConvertsEverySupportedFormatToBgr) {
  const FormatCase cases[] = {
      {kMsBGR, 3, 0, 1, 2},  {kMsRGB, 3, 2, 1, 0},  {kMsRGBA, 4, 2, 1, 0},
      {kMsBGRA, 4, 0, 1, 2}, {kMsGray, 1, 0, 0, 0},
  };
  for (const FormatCase& c : cases) {
    // Zero and negative strides both mean packed rows; the third adds 7 padding bytes, such as 16
    // for a 9-byte BGR row.
    for (int stride : {0, -5, 3 * c.bpp + 7}) {
      std::vector<unsigned char> px = makePixels(c.bpp, stride);
      _MsImage rec{px.data(), 3, 2, c.format, stride};
      cv::Mat img;
      ASSERT_EQ(msimage2mat(rec, img), 0) << c.format;
      ASSERT_EQ(img.type(), CV_8UC3);
      ASSERT_EQ(img.rows, 2);
      ASSERT_EQ(img.cols, 3);
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
          const auto p = img.at<cv::Vec3b>(y, x);
          const int base = 10 * (y * 3 + x) + 1;
          EXPECT_EQ(p[0], base + c.b) << "format " << c.format << " stride " << stride;
          EXPECT_EQ(p[1], base + c.g) << "format " << c.format << " stride " << stride;
          EXPECT_EQ(p[2], base + c.r) << "format " << c.format << " stride " << stride;
        }
    }
  }
}

TEST(MsImage2MatTest, BgrUsesTheCallersPixelsInPlace) {
  std::vector<unsigned char> px = makePixels(3, 16);
  _MsImage rec{px.data(), 3, 2, kMsBGR, 16};
  cv::Mat img;
  ASSERT_EQ(msimage2mat(rec, img), 0);
  // Equal pointers prove that nothing was copied, so px must live as long as img is used. The step
  // is the caller's 16, not the packed 9.
  EXPECT_EQ(img.data, px.data());
  EXPECT_EQ(img.step[0], 16u);
}

TEST(MsImage2MatTest, RefusesUnsupportedFormatsAndUnusableRecords) {
  std::vector<unsigned char> px(64);
  cv::Mat img;
  // The record is otherwise usable, so the format alone causes the refusal.
  for (int32_t format : {1, 5, 6, 7, 9, -1}) {
    _MsImage rec{px.data(), 2, 2, format, 0};
    EXPECT_EQ(msimage2mat(rec, img), -1) << format;
  }
  const _MsImage bad[] = {
      {nullptr, 2, 2, kMsBGR, 0},
      {px.data(), 0, 2, kMsBGR, 0},
      {px.data(), 2, -1, kMsBGR, 0},
      {px.data(), 4, 2, kMsRGBA, 15},  // rows would overlap
  };
  for (const _MsImage& rec : bad) {
    // checkImageRecord names the reason, while msimage2mat answers a plain -1.
    EXPECT_EQ(checkImageRecord(rec), kBadImageRecord);
    EXPECT_EQ(msimage2mat(rec, img), -1);
  }
  // Four pixels of 4 bytes fill exactly 16, the smallest stride accepted here, against 15 above.
  EXPECT_EQ(checkImageRecord({px.data(), 4, 2, kMsRGBA, 16}), 0);
}

TEST(Nv21Test, ConvertsAFullFrameToBgrOfItsSides) {
  // Mid-grey luma with neutral chroma is mid-grey in BGR.
  const int w = 4, h = 2;
  // NV21 holds one luma byte per pixel plus half as many chroma bytes: 4 * 2 * 3 / 2 = 12.
  std::vector<unsigned char> frame(w * h * 3 / 2, 128);
  cv::Mat img;
  ASSERT_EQ(nv21ToBgr(frame.data(), frame.size(), w, h, img), 0);
  ASSERT_EQ(img.type(), CV_8UC3);
  EXPECT_EQ(img.rows, h);
  EXPECT_EQ(img.cols, w);
  // The tolerance of 2 leaves room for rounding in the colour conversion.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(img.at<cv::Vec3b>(y, x)[c], 128, 2);
}

TEST(Nv21Test, RefusesFramesThatDoNotFit) {
  std::vector<unsigned char> frame(64, 128);
  cv::Mat img;
  struct Case {
    std::size_t length;
    int w, h;
  };
  // 11 is one byte short, and odd sides do not fit the halved chroma. -4 x -2 has a positive
  // product, so the signs need their own check. In 32 bits the last two products would wrap to 0
  // and 4 and seem to fit.
  for (const Case& c :
       {Case{11, 4, 2}, Case{64, 3, 2}, Case{64, 4, 3}, Case{64, 0, 2}, Case{64, 4, -2},
        Case{64, -4, -2}, Case{64, 1 << 30, 1 << 30}, Case{64, 2147483646, 2147483646}}) {
    EXPECT_EQ(nv21ToBgr(frame.data(), c.length, c.w, c.h, img), kBadFrame)
        << c.length << " " << c.w << "x" << c.h;
  }
  EXPECT_EQ(nv21ToBgr(nullptr, 64, 4, 2, img), kBadFrame);
  // The given length decides, not the buffer's 64 bytes, and an exact fit is accepted.
  EXPECT_EQ(nv21ToBgr(frame.data(), 12, 4, 2, img), 0);
}

}  // namespace
}  // namespace BrevantUtilsV2
