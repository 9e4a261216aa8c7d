/*
 * Loads an image file as a BGR matrix, turning read failures and the OpenCV and memory exceptions
 * caught here into kNoImage.
 */
#include "jni/image_file.h"

#include <new>
#include <vector>

#include <opencv2/imgcodecs.hpp>

#include "engine/engine_status.h"
#include "jni/file_utils.h"

namespace BrevantUtilsV2 {

using ClassifierEngineV2::kNoImage;

int decodeImageFile(const std::string& path, cv::Mat& image) {
  std::vector<unsigned char> bytes;
  if (!readWholeFile(path, bytes) || bytes.empty()) return kNoImage;
  cv::Mat decoded;
  try {
    decoded = cv::imdecode(bytes, cv::IMREAD_COLOR);
  } catch (const cv::Exception&) {
    // OpenCV refuses a header beyond its pixel limits by throwing.
    return kNoImage;
  } catch (const std::bad_alloc&) {
    return kNoImage;
  }
  if (decoded.data == nullptr || decoded.empty()) return kNoImage;
  // Assigned only after decoding worked, so a failed call leaves the caller's image as it was.
  image = decoded;
  return 0;
}

}  // namespace BrevantUtilsV2
