// Page inputs that arrive as image files.
#pragma once

#include <string>

#include <opencv2/core.hpp>

namespace BrevantUtilsV2 {

// Decodes the image file at path in colour mode (grey and alpha images come
// out as 3-channel BGR), as cv::imread would. The bytes are read here, only
// from a regular file, and decoded from memory. 0, or kNoImage for a file
// that is not a readable regular file or yields no image (OpenCV's own
// limits on image sizes included).
int decodeImageFile(const std::string& path, cv::Mat& image);

}  // namespace BrevantUtilsV2
