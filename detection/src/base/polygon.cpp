#include "detection/src/base/polygon.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "detection/src/base/check.h"
#include "detection/src/base/geometry.h"

namespace Thalvox {

Polygon::Polygon(const std::vector<float>& coords, float score, int label_id)
    : score(score), label_id(label_id) {
  // Reported under the source name and line that the framework's logs use.
  THALVOX_CHECK_AT(coords.size() % 2 == 0, "src/base/polygon", 11);
  points.reserve(coords.size() / 2);
  for (size_t i = 0; i + 1 < coords.size(); i += 2) points.emplace_back(coords[i], coords[i + 1]);
}

Polygon::Polygon(const std::vector<cv::Point2f>& points, float score, int label_id)
    : points(points), score(score), label_id(label_id) {}

cv::Point2f Polygon::center() const {
  if (points.empty()) return {0.0f, 0.0f};
  float sx = 0.0f, sy = 0.0f;
  for (const cv::Point2f& p : points) {
    sx += p.x;
    sy += p.y;
  }
  const float n = static_cast<float>(points.size());
  return {sx / n, sy / n};
}

int Polygon::is_in(const cv::Point2f& /*point*/) const { return points.size() < 3 ? -1 : 1; }

void Polygon::scale(float f) { scale(f, f); }

void Polygon::scale(float fx, float fy) {
  for (cv::Point2f& p : points) {
    p.x = std::round(p.x / fx);
    p.y = std::round(p.y / fy);
  }
}

void Polygon::offset(float dx, float dy) {
  const size_t n = std::min<size_t>(points.size(), 4);
  for (size_t i = 0; i < n; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
}

void Polygon::reorder_by_offset(int k) {
  const size_t n = points.size();
  if (n == 0) return;
  const long long nn = static_cast<long long>(n);
  const size_t shift = static_cast<size_t>(((k % nn) + nn) % nn);
  std::rotate(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(shift), points.end());
}

void Polygon::quad_reorder_geometric() {
  if (points.size() != 4) return;
  float best = FLT_MAX;
  int best_index = 0;
  for (int i = 0; i < 4; ++i) {
    const double x = points[i].x, y = points[i].y;
    const float d = static_cast<float>(x * x + y * y);
    if (d < best) {
      best = d;
      best_index = i;
    }
  }
  reorder_by_offset(best_index);
}

std::vector<float> Polygon::edges() const {
  const size_t n = points.size();
  if (n == 0) return std::vector<float>(4, 0.0f);
  std::vector<float> out(n);
  for (size_t i = 0; i < n; ++i) {
    out[i] = geometry::euclidean_distance_p2p(points[i], points[(i + 1) % n]);
  }
  return out;
}

float Polygon::long_edge() const {
  const std::vector<float> e = edges();
  return *std::max_element(e.begin(), e.end());
}

float Polygon::short_edge() const {
  const std::vector<float> e = edges();
  return *std::min_element(e.begin(), e.end());
}

float Polygon::ratio() const { return long_edge() / short_edge(); }

void Polygon::init_indexes(const std::vector<int>& values) { indexes = values; }

void Polygon::transcribe(const std::vector<std::string>& codec) {
  texts.clear();
  std::string previous;
  for (int index : indexes) {
    // An index outside the character list carries no piece.
    if (index < 0 || static_cast<size_t>(index) >= codec.size()) continue;
    const std::string& piece = codec[static_cast<size_t>(index)];
    if (piece == previous) continue;
    previous = piece;
    if (piece == "<blank>") continue;
    texts.push_back(piece);
  }
}

std::string Polygon::concat_text() const {
  std::string out;
  for (const std::string& t : texts) out += t;
  return out;
}

float cross_product(const cv::Point2f& a, const cv::Point2f& o, const cv::Point2f& b) {
  return (a.x - o.x) * (b.y - o.y) - (b.x - o.x) * (a.y - o.y);
}

namespace {

// Boxes of different classes act on each other only outside this mode.
bool classes_apart(const Polygon& a, const Polygon& b, const std::string& class_mode) {
  return a.label_id != b.label_id && class_mode == "class_specific";
}

struct Extent {
  float min_x, min_y, max_x, max_y;
};

// Over the first four points (fewer when the polygon has fewer).
Extent extent_of(const Polygon& p) {
  Extent e{FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
  const size_t n = std::min<size_t>(p.points.size(), 4);
  for (size_t i = 0; i < n; ++i) {
    e.min_x = std::min(e.min_x, p.points[i].x);
    e.min_y = std::min(e.min_y, p.points[i].y);
    e.max_x = std::max(e.max_x, p.points[i].x);
    e.max_y = std::max(e.max_y, p.points[i].y);
  }
  return e;
}

bool apart(const Extent& k, const Extent& c) {
  return c.min_y > k.max_y || c.min_x > k.max_x || c.max_y < k.min_y || c.max_x < k.min_x;
}

float overlap(const Polygon& kept, const Polygon& candidate, bool use_iou) {
  // Clipping reads four corners of each; the raster measure takes any shape.
  if (kept.points.size() >= 5 || kept.points.size() < 4 || candidate.points.size() < 4) {
    return geometry::arbitrary_poly_iou(kept.points, candidate.points, use_iou);
  }
  return use_iou ? geometry::poly_iou(kept.points, candidate.points)
                 : geometry::poly_ioa(kept.points, candidate.points);
}

}  // namespace

std::vector<Polygon> Polygon::poly_suppress(const std::vector<Polygon>& polygons, bool use_iou,
                                            float threshold, const std::string& class_mode) {
  const size_t n = polygons.size();
  std::vector<char> removed(n, 0);
  std::vector<Extent> extents(n);
  for (size_t i = 0; i < n; ++i) extents[i] = extent_of(polygons[i]);
  std::vector<Polygon> kept;
  for (size_t i = 0; i < n; ++i) {
    if (removed[i]) continue;
    const Polygon& k = polygons[i];
    kept.push_back(k);
    for (size_t j = i + 1; j < n; ++j) {
      if (removed[j]) continue;
      const Polygon& c = polygons[j];
      if (classes_apart(k, c, class_mode)) continue;
      if (apart(extents[i], extents[j])) continue;
      // NaN compares false and removes nothing.
      if (overlap(k, c, use_iou) > threshold) removed[j] = 1;
    }
  }
  return kept;
}

std::vector<Polygon> Polygon::poly_averaging(const std::vector<Polygon>& polygons, float threshold,
                                             const std::string& class_mode) {
  const size_t n = polygons.size();
  std::vector<char> merged(n, 0);
  std::vector<Polygon> out;
  for (size_t i = 0; i < n; ++i) {
    if (merged[i]) continue;
    const Polygon& base = polygons[i];
    // Only quads are averaged; another shape passes through as it is.
    if (base.points.size() != 4) {
      out.push_back(base);
      continue;
    }
    float sum[8];
    for (int k = 0; k < 4; ++k) {
      sum[2 * k] = base.points[k].x * base.score;
      sum[2 * k + 1] = base.points[k].y * base.score;
    }
    float weight_total = base.score;
    float score_total = base.score;
    int count = 1;
    const float long_edge_base = base.long_edge();
    const float ratio_base = base.ratio();
    for (size_t j = i + 1; j < n; ++j) {
      if (merged[j]) continue;
      const Polygon& c = polygons[j];
      if (c.points.size() != 4) continue;
      if (classes_apart(base, c, class_mode)) continue;
      // A NaN IoU merges.
      if (geometry::poly_iou(base.points, c.points) < threshold) continue;
      merged[j] = 1;
      const float w = powf(c.long_edge() / long_edge_base, 10.0f * ratio_base);
      for (int k = 0; k < 4; ++k) {
        sum[2 * k] += w * (c.points[k].x * c.score);
        sum[2 * k + 1] += w * (c.points[k].y * c.score);
      }
      weight_total += w * c.score;
      score_total += c.score;
      count += 1;
    }
    std::vector<cv::Point2f> corners(4);
    for (int k = 0; k < 4; ++k) {
      corners[k] = {sum[2 * k] / weight_total, sum[2 * k + 1] / weight_total};
    }
    out.emplace_back(corners, score_total / static_cast<float>(count), base.label_id);
  }
  return out;
}

}  // namespace Thalvox
