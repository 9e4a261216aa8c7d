// The detection stage's box rules and its polygon helpers.
#pragma once

#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "detection/src/wrap/thalvox.h"
#include "engine/record/classifier_output.h"

namespace ClassifierEngineV2 {

// (a - o) x (b - o) in single precision: which side of the line o -> b a lies on.
float multiply(const cv::Point_<float>& a, const cv::Point_<float>& b, const cv::Point_<float>& o);

// Puts the four corners of `in` in a fixed order in `out` (resized to four):
// for an axis-aligned rectangle top-left, top-right, bottom-right,
// bottom-left. `in` holds four points.
void reorder_geometric(const std::vector<cv::Point_<float>>& in,
                       std::vector<cv::Point_<float>>& out);

// Area of the fan of triangles from the first point, each taken absolute;
// 0 for fewer than three points.
float poly_area(const std::vector<cv::Point_<float>>& pts);

// thr lowered by 1.3 times the larger of the ordered quad's relative top-edge
// width and left-edge height.
float get_table_area_thres(const std::vector<cv::Point_<float>>& quad, int rows, int cols,
                           float thr);

// Turns the detected boxes of a rows x cols page into the record's table,
// handwriting, formula and title results. Returns 0, or 6 (record untouched)
// when classes lacks "table", "handwritten", "formula" or "title". Boxes with
// fewer than four points or a class index outside classes are skipped.
int apply_detections(const std::vector<Thalvox::OutputItem>& items,
                     const std::vector<std::string>& classes, int rows, int cols,
                     ClassifierOutput& out);

}  // namespace ClassifierEngineV2
