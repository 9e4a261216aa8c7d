// Debug drawing hooks. They draw nothing: pages are never shown or written
// from the library.
#include <cstdlib>

#include "detection/src/base/polygon.h"
#include "detection/src/wrap/thalvox.h"

namespace Thalvox {

// Forwards with a fixed title and mode, so both entry points share one hook.
void Display(const cv::Mat& image, const std::vector<OutputItem>& items) {
  DisplayOutputItem(image, items, "Results", "imwrite");
}

void DisplayOutputItem(const cv::Mat& /*image*/, const std::vector<OutputItem>& /*items*/,
                       const std::string& /*title*/, const std::string& /*mode*/) {}

void DisplayPolygons(const cv::Mat& /*image*/, const std::vector<Polygon>& /*polygons*/,
                     const std::string& /*title*/, const std::string& /*mode*/) {}

cv::Mat Draw(const cv::Mat& image, const std::vector<OutputItem>& items, const std::string& name) {
  return DrawOutputItem(image, items, name);
}

// Returns a deep copy, since copying a cv::Mat only shares its pixels. The caller can change the
// result without touching image.
cv::Mat DrawOutputItem(const cv::Mat& image, const std::vector<OutputItem>& /*items*/,
                       const std::string& /*name*/) {
  return image.clone();
}

cv::Mat DrawPolygons(const cv::Mat& image, const std::vector<Polygon>& /*polygons*/) {
  return image.clone();
}

// Four fixed colours come first and 81 generated ones follow, so indices 0 to 3 do not depend on
// the generator.
std::vector<cv::Scalar> Colors() {
  std::vector<cv::Scalar> colors = {
      cv::Scalar(0, 0, 255, 0),
      cv::Scalar(0, 255, 255, 0),
      cv::Scalar(255, 0, 0, 0),
      cv::Scalar(0, 255, 0, 0),
  };
  // Reseeding on each call makes the list repeat exactly. It also resets the process-wide state
  // that other lrand48 users draw from.
  srand48(2020);
  for (int i = 0; i < 81; ++i) {
    // Components lie in 0 to 254. The order of the three draws is part of the result: swapping
    // them changes the colours.
    const long b = lrand48() % 255;
    const long g = lrand48() % 255;
    const long r = lrand48() % 255;
    colors.emplace_back(static_cast<double>(b), static_cast<double>(g), static_cast<double>(r), 0);
  }
  return colors;
}

}  // namespace Thalvox
