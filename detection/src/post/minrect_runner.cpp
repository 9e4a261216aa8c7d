#include "detection/src/post/minrect_runner.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iostream>

#include <opencv2/imgproc.hpp>

#include "detection/src/base/check.h"
#include "detection/src/base/geometry.h"
#include "detection/src/base/log_places.h"

namespace Thalvox {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The limits under which one box finder drops a rectangle.
struct BoxLimits {
  float edge;    // dropped when the shortest edge is at most this
  float extent;  // dropped when the clamped width or height equals this
};
// The rectangle search needs a shortest edge above 1 and refuses an extent of exactly 0; the
// contour search takes any edge above 0 but refuses an extent of exactly 1 pixel.
constexpr BoxLimits kRectLimits{1.0f, 0.0f};
constexpr BoxLimits kContourLimits{0.0f, 1.0f};

// 1 where the heat value is strictly greater than t, else 0 (NaN too);
// 8 bits, in one pass.
cv::Mat mask_above(const cv::Mat& heat, float t) {
  // An empty map gives an empty mask, for which contours_of later returns no contours.
  if (heat.empty()) return cv::Mat();
  THALVOX_CHECK(heat.depth() == CV_32F);
  cv::Mat mask(heat.rows, heat.cols, CV_8UC(heat.channels()));
  const int values = heat.cols * heat.channels();
  for (int y = 0; y < heat.rows; ++y) {
    const float* src = heat.ptr<float>(y);
    unsigned char* dst = mask.ptr<unsigned char>(y);
    // Set pixels are 1 rather than 255, which is enough because findContours treats every non-zero
    // pixel as foreground.
    for (int x = 0; x < values; ++x) dst[x] = src[x] > t ? 1 : 0;
  }
  return mask;
}

// Clamped float copy of a heat map, one channel.
cv::Mat heat_of(Tensor& t) {
  // ToCVMat is given a non-const tensor, which is why RunReadOnly copies its maps before taking a
  // route that ends here.
  cv::Mat m;
  t.ToCVMat(m);
  THALVOX_CHECK(m.empty() || m.channels() == 1);
  return m;
}

void turn_back(std::vector<cv::Mat>& images) {
  for (cv::Mat& m : images) {
    if (m.empty()) continue;
    // A fresh buffer each time: entries may share one image.
    cv::Mat turned;
    // Width and height swap, and pixel (x, y) moves to (y, width - 1 - x): in a map 80 wide, (79,
    // 0) becomes (0, 0).
    cv::rotate(m, turned, cv::ROTATE_90_COUNTERCLOCKWISE);
    m = turned;
  }
}

// Turns the masks and score maps of a rotated page back together.
void turn_back_all(std::vector<cv::Mat>& fg, std::vector<cv::Mat>& bg,
                   std::vector<cv::Mat>& score) {
  turn_back(fg);
  turn_back(bg);
  turn_back(score);
}

std::vector<std::vector<cv::Point>> contours_of(const cv::Mat& mask, int mode,
                                                std::vector<cv::Vec4i>* hierarchy) {
  std::vector<std::vector<cv::Point>> contours;
  if (mask.empty()) return contours;
  std::vector<cv::Vec4i> local;
  // The hierarchy goes into local when the caller has no use for it.
  cv::findContours(mask, contours, hierarchy != nullptr ? *hierarchy : local, mode,
                   cv::CHAIN_APPROX_SIMPLE, cv::Point(0, 0));
  return contours;
}

// One scored box from one contour, or false when a test drops it.
bool box_from_contour(const std::vector<cv::Point>& contour, const cv::Mat& score_map, int label,
                      float min_score, const BoxLimits& limits, Polygon& box) {
  // Contours hold only the ends of straight runs. A filled upright rectangle therefore has 4
  // points and passes, while a single pixel (1 point) or a straight line one pixel thick (2
  // points) is dropped.
  if (contour.size() < 4) return false;
  const cv::RotatedRect rect = cv::minAreaRect(contour);
  cv::Mat corners_mat;
  // Fills a 4 x 2 float matrix with one corner per row.
  cv::boxPoints(rect, corners_mat);
  cv::Point2f p[4];
  for (int k = 0; k < 4; ++k) p[k] = {corners_mat.at<float>(k, 0), corners_mat.at<float>(k, 1)};

  float shortest = FLT_MAX;
  for (int k = 0; k < 4; ++k) {
    shortest = std::min(shortest, geometry::euclidean_distance_p2p(p[k], p[(k + 1) % 4]));
  }
  // Edges are measured between pixel centres, so an upright bar 3 pixels thick has a shortest edge
  // of 2 and passes the limit of 1 in kRectLimits.
  if (shortest <= limits.edge) return false;

  float min_x = p[0].x, max_x = p[0].x, min_y = p[0].y, max_y = p[0].y;
  for (int k = 1; k < 4; ++k) {
    min_x = std::min(min_x, p[k].x);
    max_x = std::max(max_x, p[k].x);
    min_y = std::min(min_y, p[k].y);
    max_y = std::max(max_y, p[k].y);
  }
  // The clamped values serve only the extent test and the score. The finished box keeps the
  // corners in p as found, and these may lie outside the map.
  const float x0 = std::max(min_x, 0.0f);
  const float x1 = std::min(max_x, static_cast<float>(score_map.cols - 1));
  const float y0 = std::max(min_y, 0.0f);
  const float y1 = std::min(max_y, static_cast<float>(score_map.rows - 1));
  // Both end columns count: x0 2 and x1 5 make a width of 4.
  const float width = x1 - x0 + 1.0f;
  const float height = y1 - y0 + 1.0f;
  if (width == limits.extent || height == limits.extent) return false;

  // The region lies in the map by construction; intersecting keeps a box
  // outside it from reading past the map.
  const cv::Rect region = cv::Rect(static_cast<int>(x0), static_cast<int>(y0),
                                   static_cast<int>(width), static_cast<int>(height)) &
                          cv::Rect(0, 0, score_map.cols, score_map.rows);
  if (region.empty()) return false;
  double max_value = 0.0;
  // The score is the peak of the upright area around the rectangle, so heat beside a tilted box
  // but within that area counts as well.
  cv::minMaxLoc(score_map(region), nullptr, &max_value);
  const float score = std::min(std::max(static_cast<float>(max_value), 0.0f), 1.0f);
  if (score < min_score) return false;

  box = Polygon(std::vector<float>{p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y},
                score, label);
  return true;
}

void finish(std::vector<Polygon>& boxes, std::vector<Polygon>& out) {
  for (Polygon& b : boxes) {
    b.quad_reorder_geometric();
    out.push_back(std::move(b));
  }
}

}  // namespace

MinrectRunner::MinrectRunner(const std::string& type_name, bool watershed,
                             const std::vector<float>& fg_thresh,
                             const std::vector<float>& bg_thresh, float aux2, float min_score,
                             bool rotate)
    : type_name(type_name),
      watershed(watershed),
      fg_thresh(fg_thresh),
      bg_thresh(bg_thresh),
      aux2(aux2),
      min_score(min_score),
      rotate(rotate) {}

void MinrectRunner::Run(std::vector<Tensor>& tensors_in, std::vector<Polygon>& out) const {
  if (type_name == "tbe") {
    RunMinRectFromDoubleHeatmap(tensors_in, out);
  } else if (type_name == "craft") {
    RunMinRectFromTripleHeatmap(tensors_in, out);
  } else if (type_name == "tcbp") {
    RunMinRectFromSingleHeatmap(tensors_in, out);
  } else if (type_name == "mts3") {
    RunMinRectFromSingleHeatmap(tensors_in, out);
    for (Polygon& p : out) p.flag = 2;
  } else {
    std::cout << "Type name not supported: " << type_name << std::endl;
    THALVOX_CHECK_AT(false, log_place::kBoxMethod);
  }
}

void MinrectRunner::RunReadOnly(const std::vector<Tensor>& maps, std::vector<Polygon>& out) const {
  // The paired and triple methods need tensors that may be changed, so they work on copies through
  // Run. An unknown name goes the same way and is reported there.
  if (type_name != "tcbp" && type_name != "mts3") {
    std::vector<Tensor> copies = maps;
    Run(copies, out);
    return;
  }
  std::vector<cv::Mat> score_map;
  for (const Tensor& t : maps) {
    cv::Mat heat;
    t.ToClampedCVMat(heat);
    THALVOX_CHECK(heat.empty() || heat.channels() == 1);
    score_map.push_back(heat);
  }
  BoxesFromSingleMaps(score_map, out);
  // Repeats the flag that Run sets for mts3, since this route does not pass through Run.
  if (type_name == "mts3") {
    for (Polygon& p : out) p.flag = 2;
  }
}

void MinrectRunner::RunMinRectFromSingleHeatmap(std::vector<Tensor>& tensors_in,
                                                std::vector<Polygon>& out) const {
  std::vector<cv::Mat> score_map;
  for (Tensor& t : tensors_in) score_map.push_back(heat_of(t));
  BoxesFromSingleMaps(score_map, out);
}

void MinrectRunner::BoxesFromSingleMaps(std::vector<cv::Mat>& score_map,
                                        std::vector<Polygon>& out) const {
  // Thresholds are required only when there are maps; an empty list passes and yields no boxes.
  if (!score_map.empty()) THALVOX_CHECK(!fg_thresh.empty() && !bg_thresh.empty());
  // The rectangle finder reads the foreground list only for its length: its
  // masks are left empty rather than computed for nothing.
  std::vector<cv::Mat> fg_candidate(score_map.size()), bg_candidate;
  for (const cv::Mat& heat : score_map) bg_candidate.push_back(mask_above(heat, bg_thresh[0]));
  // Mask and score map have to be turned together: if only one were, the size check in
  // DoMinAreaRect would fail for any map that is not square. The empty foreground entries are
  // skipped.
  if (rotate) turn_back_all(fg_candidate, bg_candidate, score_map);
  std::vector<Polygon> boxes;
  DoMinAreaRect(fg_candidate, bg_candidate, score_map, boxes);
  finish(boxes, out);
}

void MinrectRunner::RunMinRectFromDoubleHeatmap(std::vector<Tensor>& tensors_in,
                                                std::vector<Polygon>& out) const {
  const size_t half = tensors_in.size() / 2;
  std::vector<Tensor*> soft_head, hard_head;
  for (size_t i = 0; i < tensors_in.size(); ++i) {
    (i < half ? soft_head : hard_head).push_back(&tensors_in[i]);
  }
  THALVOX_CHECK_AT(soft_head.size() == hard_head.size(), log_place::kDoubleHeads);
  if (!soft_head.empty()) THALVOX_CHECK(!fg_thresh.empty() && !bg_thresh.empty());
  std::vector<cv::Mat> fg_candidate, bg_candidate, score_map;
  for (size_t i = 0; i < soft_head.size(); ++i) {
    const cv::Mat soft = heat_of(*soft_head[i]);
    const cv::Mat hard = heat_of(*hard_head[i]);
    fg_candidate.push_back(mask_above(hard, fg_thresh[0]));
    bg_candidate.push_back(mask_above(soft, bg_thresh[0]));
    score_map.push_back(soft);
  }
  if (rotate) turn_back_all(fg_candidate, bg_candidate, score_map);
  std::vector<Polygon> boxes;
  DoMinAreaRectUsingContour(fg_candidate, bg_candidate, score_map, boxes);
  finish(boxes, out);
}

void MinrectRunner::RunMinRectFromTripleHeatmap(std::vector<Tensor>& tensors_in,
                                                std::vector<Polygon>& out) const {
  // The assertion text is kept as written.
  // clang-format off
  THALVOX_CHECK_AT(tensors_in.size()%3==0, log_place::kTripleGroups);
  // clang-format on
  if (!tensors_in.empty()) THALVOX_CHECK(bg_thresh.size() >= 3);
  std::vector<cv::Mat> fg_candidate, bg_candidate, score_map;
  for (size_t g = 0; g + 2 < tensors_in.size(); g += 3) {
    const cv::Mat first = heat_of(tensors_in[g]);
    cv::Mat mask = mask_above(first, bg_thresh[0]);
    for (size_t k = 1; k < 3; ++k) {
      const cv::Mat part = mask_above(heat_of(tensors_in[g + k]), bg_thresh[k]);
      THALVOX_CHECK(part.size() == mask.size());
      if (!mask.empty()) cv::bitwise_or(mask, part, mask);
    }
    fg_candidate.push_back(mask);
    bg_candidate.push_back(mask);
    score_map.push_back(first);
  }
  if (rotate) turn_back_all(fg_candidate, bg_candidate, score_map);
  std::vector<Polygon> boxes;
  DoMinAreaRect(fg_candidate, bg_candidate, score_map, boxes);
  finish(boxes, out);
}

void MinrectRunner::DoMinAreaRect(const std::vector<cv::Mat>& fg_candidate,
                                  const std::vector<cv::Mat>& bg_candidate,
                                  const std::vector<cv::Mat>& score_map,
                                  std::vector<Polygon>& out) const {
  THALVOX_CHECK_AT(bg_candidate.size() == fg_candidate.size(), log_place::kRectCandidates);
  THALVOX_CHECK(score_map.size() >= bg_candidate.size());
  for (size_t i = 0; i < bg_candidate.size(); ++i) {
    THALVOX_CHECK(score_map[i].size() == bg_candidate[i].size());
    for (const auto& contour : contours_of(bg_candidate[i], cv::RETR_EXTERNAL, nullptr)) {
      Polygon box;
      if (box_from_contour(contour, score_map[i], static_cast<int>(i), min_score, kRectLimits,
                           box)) {
        out.push_back(std::move(box));
      }
    }
  }
}

void MinrectRunner::DoMinAreaRectUsingContour(const std::vector<cv::Mat>& fg_candidate,
                                              const std::vector<cv::Mat>& bg_candidate,
                                              const std::vector<cv::Mat>& score_map,
                                              std::vector<Polygon>& out) const {
  THALVOX_CHECK_AT(bg_candidate.size() == fg_candidate.size(), log_place::kContourCandidates);
  THALVOX_CHECK(score_map.size() >= bg_candidate.size());
  for (size_t i = 0; i < bg_candidate.size(); ++i) {
    THALVOX_CHECK(score_map[i].size() == bg_candidate[i].size() &&
                  fg_candidate[i].size() == bg_candidate[i].size());
    cv::Mat ring;
    if (!bg_candidate[i].empty()) cv::subtract(bg_candidate[i], fg_candidate[i], ring);
    std::vector<cv::Vec4i> hierarchy;
    const auto contours = contours_of(ring, cv::RETR_CCOMP, &hierarchy);
    const size_t n = contours.size();

    std::vector<char> has_outer(n, 0);
    std::vector<Polygon> outer(n);
    std::vector<std::vector<Polygon>> kernels(n);
    for (size_t k = 0; k < n; ++k) {
      Polygon box;
      if (!box_from_contour(contours[k], score_map[i], static_cast<int>(i), min_score,
                            kContourLimits, box)) {
        continue;
      }
      const int parent = hierarchy[k][3];
      if (parent < 0) {
        has_outer[k] = 1;
        outer[k] = std::move(box);
      } else if (static_cast<size_t>(parent) < n) {
        kernels[static_cast<size_t>(parent)].push_back(std::move(box));
      }
    }

    for (size_t k = 0; k < n; ++k) {
      if (!has_outer[k] || kernels[k].size() < 2) continue;
      const std::vector<cv::Point2f> long_side = geometry::long_edge_of_polygon(outer[k].points);
      const std::vector<cv::Point2f> short_side = geometry::short_edge_of_polygon(outer[k].points);
      const float long_len = geometry::euclidean_distance_p2p(long_side[0], long_side[1]);
      const float short_len = geometry::euclidean_distance_p2p(short_side[0], short_side[1]);
      const double angle = std::atan2(short_len, long_len);
      const float tolerance = static_cast<float>(angle * 0.5 * 180.0 / kPi);
      bool aligned = true;
      const std::vector<Polygon>& ks = kernels[k];
      for (size_t a = 0; a < ks.size(); ++a) {
        for (size_t b = a + 1; b < ks.size(); ++b) {
          const std::vector<cv::Point2f> link{ks[a].center(), ks[b].center()};
          if (!geometry::is_parallel(link, long_side, tolerance)) aligned = false;
        }
      }
      if (aligned) kernels[k].clear();
    }

    for (size_t k = 0; k < n; ++k) {
      if (!has_outer[k]) continue;
      if (kernels[k].size() >= 2) {
        for (Polygon& kernel : kernels[k]) {
          kernel.flag = 2;
          out.push_back(std::move(kernel));
        }
      } else {
        out.push_back(std::move(outer[k]));
      }
    }
  }
}

void MinrectRunner::DoWatershed(const std::vector<cv::Mat>& fg_candidate,
                                const std::vector<cv::Mat>& bg_candidate,
                                const std::vector<cv::Mat>& score_map,
                                std::vector<Polygon>& out) const {
  // With watershed off, out is left untouched; with it on, the boxes come from the same rectangle
  // search that the single-map methods use.
  if (watershed) DoMinAreaRect(fg_candidate, bg_candidate, score_map, out);
}

}  // namespace Thalvox
