/*
 * Moves the corners of four-sided boxes outward by a margin derived from the short edge. Run
 * rebuilds each polygon around the points that ExpandBox returns, and ExpandBox mirrors an
 * inward-moved image of each corner through that corner.
 */
#include "detection/src/post/expand_runner.h"

#include <cmath>
#include <utility>

namespace Thalvox {

namespace {

// (1 - t) * a + t * b
cv::Point2f towards(const cv::Point2f& a, const cv::Point2f& b, float t) {
  return {(1.0f - t) * a.x + t * b.x, (1.0f - t) * a.y + t * b.y};
}

}  // namespace

ExpandRunner::ExpandRunner(std::string type_name, float expand_ratio)
    : type_name(std::move(type_name)), expand_ratio(expand_ratio) {}

void ExpandRunner::Run(std::vector<Polygon>& in, std::vector<Polygon>& out) const {
  std::vector<Polygon> expanded;
  expanded.reserve(in.size());
  for (const Polygon& p : in) {
    // A ratio of 0 selects the square-root margin, so expand_ratio affects only boxes flagged 2.
    const float ratio = p.flag == 2 ? expand_ratio : 0.0f;
    std::vector<cv::Point2f> points;
    ExpandBox(p.points, p.edges(), p.short_edge(), ratio, points);
    // Candidates and features are not carried over; points, score, label and flag are.
    Polygon grown(points, p.score, p.label_id);
    grown.flag = p.flag;
    expanded.push_back(std::move(grown));
  }
  out = std::move(expanded);
}

void ExpandRunner::ExpandBox(std::vector<cv::Point2f> points, std::vector<float> edges,
                             float short_edge, float ratio, std::vector<cv::Point2f>& out) {
  bool usable = points.size() == 4 && edges.size() == 4;
  // The lengths are divisors below; the comparison also rejects NaN.
  for (size_t k = 0; usable && k < 4; ++k) usable = edges[k] > 0.0f;
  if (!usable) {
    out = std::move(points);
    return;
  }
  // A short edge of 20 gives 4 by the root, or 10 with ratio 0.5. Below 1 the root gives 0 and the
  // corners stay put.
  const float d = ratio > 0.0f ? short_edge * ratio : std::floor(std::sqrt(short_edge));
  float t[4];
  for (int k = 0; k < 4; ++k) t[k] = d / edges[k];
  const cv::Point2f* p = points.data();
  // Inward along sides 0 and 2, then along sides 3 and 1 of the moved points.
  const cv::Point2f a0 = towards(p[0], p[1], t[0]);
  const cv::Point2f a1 = towards(p[1], p[0], t[0]);
  const cv::Point2f a2 = towards(p[2], p[3], t[2]);
  const cv::Point2f a3 = towards(p[3], p[2], t[2]);
  const cv::Point2f b[4] = {towards(a0, a3, t[3]), towards(a1, a2, t[1]), towards(a2, a1, t[1]),
                            towards(a3, a0, t[3])};
  // Each corner mirrored away from its inward image.
  std::vector<cv::Point2f> result(4);
  // For a 100 x 20 box with d 4, corner (0, 0) has the inward image (4, 4) and moves to (-4, -4).
  for (int k = 0; k < 4; ++k) result[k] = {2.0f * p[k].x - b[k].x, 2.0f * p[k].y - b[k].y};
  out = std::move(result);
}

}  // namespace Thalvox
