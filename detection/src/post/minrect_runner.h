// Box extraction: thresholds heat maps into 0/1 masks, finds contours, fits
// a minimum-area rectangle to each and scores it by the highest heat under
// it. The recipe follows the method: one map per class (tcbp, mts3), a soft
// and a hard half (tbe), or groups of three maps (craft).
#pragma once

#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "detection/src/base/heat_map.h"
#include "detection/src/base/polygon.h"

namespace Thalvox {

class MinrectRunner {
 public:
  MinrectRunner(const std::string& type_name, bool watershed, const std::vector<float>& fg_thresh,
                const std::vector<float>& bg_thresh, float aux2, float min_score, bool rotate);

  // Appends the boxes of the method's recipe to out. The maps are clamped to
  // [0, 1] in place.
  void Run(std::vector<Tensor>& tensors_in, std::vector<Polygon>& out) const;
  // The same boxes as Run, leaving the maps as they are (Run clamps them):
  // the one-map recipes read them straight, the others work on a copy.
  void RunReadOnly(const std::vector<Tensor>& maps, std::vector<Polygon>& out) const;
  void RunMinRectFromSingleHeatmap(std::vector<Tensor>& tensors_in,
                                   std::vector<Polygon>& out) const;
  // The one-map recipe on heat maps already clamped: boxes of the region above
  // the background threshold in each map.
  void BoxesFromSingleMaps(std::vector<cv::Mat>& score_map, std::vector<Polygon>& out) const;
  void RunMinRectFromDoubleHeatmap(std::vector<Tensor>& tensors_in,
                                   std::vector<Polygon>& out) const;
  void RunMinRectFromTripleHeatmap(std::vector<Tensor>& tensors_in,
                                   std::vector<Polygon>& out) const;

  // Entry i of the three lists belongs together and labels its boxes i.
  void DoMinAreaRect(const std::vector<cv::Mat>& fg_candidate,
                     const std::vector<cv::Mat>& bg_candidate,
                     const std::vector<cv::Mat>& score_map, std::vector<Polygon>& out) const;
  // Splits a ring region into its kernel boxes unless the kernels line up
  // along the ring's long side.
  void DoMinAreaRectUsingContour(const std::vector<cv::Mat>& fg_candidate,
                                 const std::vector<cv::Mat>& bg_candidate,
                                 const std::vector<cv::Mat>& score_map,
                                 std::vector<Polygon>& out) const;
  // DoMinAreaRect when the watershed gate is set, otherwise nothing.
  void DoWatershed(const std::vector<cv::Mat>& fg_candidate,
                   const std::vector<cv::Mat>& bg_candidate, const std::vector<cv::Mat>& score_map,
                   std::vector<Polygon>& out) const;

  std::string type_name;
  bool watershed;
  std::vector<float> fg_thresh;
  std::vector<float> bg_thresh;
  float aux2;
  float min_score;
  bool rotate;  // pre-processing turned the page clockwise; masks turn back
};

}  // namespace Thalvox
