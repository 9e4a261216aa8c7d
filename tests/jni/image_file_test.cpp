/*
 * Compares decodeImageFile with cv::imread on files OpenCV encodes itself, and checks that paths
 * without a usable image return kNoImage. Pixels come from page, pass through encode, and are
 * patched by hand where a test needs an EXIF turn or an oversized header. The bytes are then
 * stored in a folder made for the test, because both readers take a path. Both decode the same
 * file, so even lossy JPEG must match exactly.
 */
#include "jni/image_file.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "engine/engine_status.h"

namespace BrevantUtilsV2 {
namespace {

using ClassifierEngineV2::kNoImage;

class ImageFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/brevant_images_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
  std::string write(const std::string& name, const std::vector<unsigned char>& bytes) {
    const std::string path = dir_ + "/" + name;
    // Opening the stream already creates the file, so an empty vector yields an empty file.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  std::string dir_;
};

// A page that shows any turn or mirror: a gradient with a mark in one corner.
cv::Mat page(int type) {
  // The sides differ, so a quarter turn shows in the size alone.
  cv::Mat bgr(24, 40, CV_8UC3);
  for (int y = 0; y < bgr.rows; ++y) {
    for (int x = 0; x < bgr.cols; ++x) {
      // The largest values are 39 * 6 = 234, 23 * 10 = 230 and 255, so no channel wraps and the
      // gradients stay smooth.
      bgr.at<cv::Vec3b>(y, x) = cv::Vec3b(static_cast<uint8_t>(x * 6), static_cast<uint8_t>(y * 10),
                                          static_cast<uint8_t>(255 - x * 3));
    }
  }
  cv::rectangle(bgr, cv::Rect(2, 2, 6, 4), cv::Scalar(0, 0, 0), cv::FILLED);
  cv::Mat out;
  if (type == CV_8UC1) {
    cv::cvtColor(bgr, out, cv::COLOR_BGR2GRAY);
  } else if (type == CV_8UC4) {
    cv::cvtColor(bgr, out, cv::COLOR_BGR2BGRA);
  } else {
    // Both headers share the same counted pixels, which stay alive after bgr is gone.
    out = bgr;
  }
  return out;
}

std::vector<unsigned char> encode(const std::string& ext, const cv::Mat& image) {
  std::vector<unsigned char> bytes;
  // EXPECT is used because gtest's fatal ASSERT cannot stand in a function that returns a value.
  EXPECT_TRUE(cv::imencode(ext, image, bytes));
  return bytes;
}

// A JPEG whose EXIF block says "turned a quarter": cv::imread turns it back.
std::vector<unsigned char> jpegWithOrientation(uint16_t orientation) {
  std::vector<unsigned char> jpeg = encode(".jpg", page(CV_8UC3));
  const unsigned char v = static_cast<unsigned char>(orientation);
  // The length 0x0022 is big-endian and counts itself but not the FF E1 marker: 2 + 6 + 8 + 2 + 12
  // + 4 = 34. After "II" the numbers are little-endian, so 0x12, 0x01 is tag 0x0112.
  const std::vector<unsigned char> app1 = {
      0xFF, 0xE1, 0x00, 0x22, 'E',  'x', 'i', 'f', 0, 0,                 // segment, 34 bytes
      'I',  'I',  0x2A, 0x00, 0x08, 0,   0,   0,                         // TIFF header
      0x01, 0x00,                                                        // one entry
      0x12, 0x01, 0x03, 0x00, 0x01, 0,   0,   0,   v, 0x00, 0x00, 0x00,  // orientation, SHORT
      0,    0,    0,    0};                                              // no next IFD
  // The segment goes right after the two-byte start marker, which must stay first in a JPEG.
  jpeg.insert(jpeg.begin() + 2, app1.begin(), app1.end());
  return jpeg;
}

// Files decoded from the bytes read give exactly what cv::imread gives.
TEST_F(ImageFileTest, SameImageAsImread) {
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
  };
  // Gray and alpha files must also come out with three channels. Orientation 6 swaps the sides,
  // while 2 mirrors left to right and keeps them, so only the pixel comparison can notice it.
  const std::vector<Case> cases = {
      {"colour.png", encode(".png", page(CV_8UC3))}, {"gray.png", encode(".png", page(CV_8UC1))},
      {"alpha.png", encode(".png", page(CV_8UC4))},  {"colour.jpg", encode(".jpg", page(CV_8UC3))},
      {"gray.jpg", encode(".jpg", page(CV_8UC1))},   {"colour.bmp", encode(".bmp", page(CV_8UC3))},
      {"turned.jpg", jpegWithOrientation(6)},        {"mirrored.jpg", jpegWithOrientation(2)},
  };
  for (const Case& c : cases) {
    const std::string path = write(c.name, c.bytes);
    const cv::Mat expected = cv::imread(path, cv::IMREAD_COLOR);
    ASSERT_FALSE(expected.empty()) << c.name;
    cv::Mat image;
    ASSERT_EQ(decodeImageFile(path, image), 0) << c.name;
    ASSERT_EQ(image.type(), CV_8UC3) << c.name;
    // cv::norm throws on unequal sizes, so this has to be fatal.
    ASSERT_EQ(image.size(), expected.size()) << c.name;
    // NORM_INF is the largest difference in any channel, so zero means identical pixels.
    EXPECT_EQ(cv::norm(image, expected, cv::NORM_INF), 0.0) << c.name;
  }
  // The EXIF turn is applied, as imread applies it.
  cv::Mat turned;
  ASSERT_EQ(decodeImageFile(write("t.jpg", jpegWithOrientation(6)), turned), 0);
  // cv::Size takes width first: the page of 40 x 24 is now 24 wide and 40 high.
  EXPECT_EQ(turned.size(), cv::Size(24, 40));
}

// A PNG header whose sides pass OpenCV's pixel limit (40000 x 40000).
std::vector<unsigned char> hugePngHeader() {
  std::vector<unsigned char> png = encode(".png", page(CV_8UC3));
  // IHDR data starts at byte 16: width then height, big-endian; then its CRC.
  const unsigned char side[4] = {0x00, 0x00, 0x9C, 0x40};
  // 0x9C40 is 40000, and 40000 * 40000 = 1.6 billion pixels, above OpenCV's default limit of 2^30.
  for (int i = 0; i < 4; ++i) png[16 + i] = png[20 + i] = side[i];
  uint32_t crc = 0xFFFFFFFFu;
  // The checksum covers the chunk type and its 13 data bytes, 12 to 28, but not the length before
  // them. With the old checksum the header could be refused as damaged instead of too large.
  for (int i = 12; i < 29; ++i) {
    crc ^= png[i];
    // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // applied only when a one is shifted out.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  crc ^= 0xFFFFFFFFu;
  for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
  return png;
}

TEST_F(ImageFileTest, FilesThatYieldNoImage) {
  const std::string fifo = dir_ + "/fifo.png";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::vector<unsigned char> text = {'n', 'o', 't', ' ', 'a', 'n',
                                           ' ', 'i', 'm', 'a', 'g', 'e'};
  const std::vector<unsigned char> png = encode(".png", page(CV_8UC3));
  // 40 bytes keep the 8-byte signature, the 25-byte IHDR chunk and 7 bytes of the next chunk, so
  // the header is valid but no pixels follow.
  const std::vector<unsigned char> cut(png.begin(), png.begin() + 40);
  for (const std::string& path : {write("text.png", text), write("empty.png", {}),
                                  write("cut.png", cut), write("huge.png", hugePngHeader()),
                                  dir_ + "/missing.png", dir_, fifo, std::string("/dev/zero")}) {
    // A known picture goes in, so a failed decode that clears or overwrites its output is noticed.
    cv::Mat image(2, 2, CV_8UC3, cv::Scalar(1, 2, 3));
    EXPECT_EQ(decodeImageFile(path, image), kNoImage) << path;
    EXPECT_EQ(image.at<cv::Vec3b>(0, 0), cv::Vec3b(1, 2, 3)) << path;
  }
}

}  // namespace
}  // namespace BrevantUtilsV2
