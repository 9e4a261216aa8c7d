// Grows the boxes of the segmentation methods outward on all four sides.
// Heat-map regions are tighter than the text they stand for; the margin of a
// box follows its shortest side.
#pragma once

#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "detection/src/base/polygon.h"

namespace Thalvox {

class ExpandRunner {
 public:
  ExpandRunner(std::string type_name, float expand_ratio);

  // Expands every polygon of in; out is then replaced by the results in the
  // same order. in and out may be the same list.
  void Run(std::vector<Polygon>& in, std::vector<Polygon>& out) const;

  // Margin: short_edge * ratio when ratio > 0, else floor(sqrt(short_edge)).
  // Boxes other than quads with four non-zero sides come out unchanged.
  static void ExpandBox(std::vector<cv::Point2f> points, std::vector<float> edges, float short_edge,
                        float ratio, std::vector<cv::Point2f>& out);

  std::string type_name;
  float expand_ratio;
};

}  // namespace Thalvox
