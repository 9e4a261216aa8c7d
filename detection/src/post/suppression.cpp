// The greedy loops of the suppression stages, static members of Polygon:
// suppression by overlap and locality-aware merging of quads.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "detection/src/base/geometry.h"
#include "detection/src/base/polygon.h"

namespace Thalvox {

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

// Candidate pairs for the extent test. Boxes with finite, ordered extents go
// into a uniform grid, each into every cell its extent covers; two such boxes
// whose extents meet share a cell, since the cell index is monotone in the
// coordinate. Every other box (not finite, inverted, or covering many cells)
// is listed apart and meets every box.
class ExtentGrid {
 public:
  explicit ExtentGrid(const std::vector<Extent>& extents);

  // Calls visit(j) once for every j > i whose extent may meet box i's.
  template <typename Visit>
  void ForEachLaterNear(size_t i, Visit&& visit);

 private:
  struct Span {
    int x0, y0, x1, y1;
  };
  static constexpr int kMaxSide = 1024;
  static constexpr long long kMaxCellsPerBox = 64;

  int Column(double x) const;
  int Row(double y) const;

  size_t n_ = 0;
  double x0_ = 0.0, y0_ = 0.0, cell_w_ = 1.0, cell_h_ = 1.0;
  int nx_ = 1, ny_ = 1;
  std::vector<Span> spans_;         // per box; x0 < 0 for a box listed apart
  std::vector<size_t> cell_start_;  // nx_ * ny_ + 1 offsets into members_
  std::vector<size_t> members_;     // box indexes, ascending within a cell
  std::vector<size_t> apart_;       // boxes outside the grid, ascending
  std::vector<size_t> seen_;        // last kept box + 1 that visited a box
};

bool in_grid(const Extent& e) {
  return std::isfinite(e.min_x) && std::isfinite(e.min_y) && std::isfinite(e.max_x) &&
         std::isfinite(e.max_y) && e.min_x <= e.max_x && e.min_y <= e.max_y;
}

ExtentGrid::ExtentGrid(const std::vector<Extent>& extents)
    : n_(extents.size()), spans_(extents.size()), seen_(extents.size(), 0) {
  double x1 = 0.0, y1 = 0.0, sum_w = 0.0, sum_h = 0.0;
  size_t count = 0;
  for (const Extent& e : extents) {
    if (!in_grid(e)) continue;
    if (count == 0) {
      x0_ = e.min_x, y0_ = e.min_y, x1 = e.max_x, y1 = e.max_y;
    }
    x0_ = std::min<double>(x0_, e.min_x);
    y0_ = std::min<double>(y0_, e.min_y);
    x1 = std::max<double>(x1, e.max_x);
    y1 = std::max<double>(y1, e.max_y);
    sum_w += static_cast<double>(e.max_x) - e.min_x;
    sum_h += static_cast<double>(e.max_y) - e.min_y;
    ++count;
  }
  if (count > 0) {
    // Cells about the mean box size, at most a few per box.
    const double range_x = x1 - x0_, range_y = y1 - y0_;
    const double mean_w = sum_w / static_cast<double>(count);
    const double mean_h = sum_h / static_cast<double>(count);
    double cols = mean_w > 0.0 ? range_x / mean_w : std::sqrt(static_cast<double>(count));
    double rows = mean_h > 0.0 ? range_y / mean_h : std::sqrt(static_cast<double>(count));
    cols = std::min<double>(std::max(cols, 1.0), kMaxSide);
    rows = std::min<double>(std::max(rows, 1.0), kMaxSide);
    const double budget = 2.0 * static_cast<double>(count) + 16.0;
    if (cols * rows > budget) {
      const double shrink = std::sqrt(budget / (cols * rows));
      cols = std::max(1.0, cols * shrink);
      rows = std::max(1.0, rows * shrink);
    }
    nx_ = static_cast<int>(cols);
    ny_ = static_cast<int>(rows);
    cell_w_ = range_x > 0.0 ? range_x / nx_ : 1.0;
    cell_h_ = range_y > 0.0 ? range_y / ny_ : 1.0;
  }
  cell_start_.assign(static_cast<size_t>(nx_) * static_cast<size_t>(ny_) + 1, 0);
  for (size_t i = 0; i < n_; ++i) {
    const Extent& e = extents[i];
    Span s{-1, -1, -1, -1};
    if (in_grid(e)) {
      s = {Column(e.min_x), Row(e.min_y), Column(e.max_x), Row(e.max_y)};
      const long long cells =
          static_cast<long long>(s.x1 - s.x0 + 1) * static_cast<long long>(s.y1 - s.y0 + 1);
      if (cells > kMaxCellsPerBox) s = {-1, -1, -1, -1};
    }
    spans_[i] = s;
    if (s.x0 < 0) {
      apart_.push_back(i);
      continue;
    }
    for (int y = s.y0; y <= s.y1; ++y) {
      for (int x = s.x0; x <= s.x1; ++x) ++cell_start_[static_cast<size_t>(y) * nx_ + x + 1];
    }
  }
  for (size_t c = 1; c < cell_start_.size(); ++c) cell_start_[c] += cell_start_[c - 1];
  members_.resize(cell_start_.back());
  std::vector<size_t> fill(cell_start_.begin(), cell_start_.end() - 1);
  for (size_t i = 0; i < n_; ++i) {
    const Span& s = spans_[i];
    if (s.x0 < 0) continue;
    for (int y = s.y0; y <= s.y1; ++y) {
      for (int x = s.x0; x <= s.x1; ++x) members_[fill[static_cast<size_t>(y) * nx_ + x]++] = i;
    }
  }
}

int ExtentGrid::Column(double x) const {
  const double c = std::floor((x - x0_) / cell_w_);
  return static_cast<int>(std::min<double>(std::max(c, 0.0), nx_ - 1));
}

int ExtentGrid::Row(double y) const {
  const double r = std::floor((y - y0_) / cell_h_);
  return static_cast<int>(std::min<double>(std::max(r, 0.0), ny_ - 1));
}

template <typename Visit>
void ExtentGrid::ForEachLaterNear(size_t i, Visit&& visit) {
  const Span& s = spans_[i];
  if (s.x0 < 0) {
    for (size_t j = i + 1; j < n_; ++j) visit(j);
    return;
  }
  for (int y = s.y0; y <= s.y1; ++y) {
    for (int x = s.x0; x <= s.x1; ++x) {
      const size_t cell = static_cast<size_t>(y) * nx_ + x;
      const auto begin = members_.begin() + static_cast<std::ptrdiff_t>(cell_start_[cell]);
      const auto end = members_.begin() + static_cast<std::ptrdiff_t>(cell_start_[cell + 1]);
      for (auto it = std::upper_bound(begin, end, i); it != end; ++it) {
        if (seen_[*it] == i + 1) continue;
        seen_[*it] = i + 1;
        visit(*it);
      }
    }
  }
  for (auto it = std::upper_bound(apart_.begin(), apart_.end(), i); it != apart_.end(); ++it) {
    visit(*it);
  }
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

namespace {

// The greedy loop; keep(i) appends polygon i to the result.
template <typename Keep>
void suppress_in_order(const std::vector<Polygon>& polygons, bool use_iou, float threshold,
                       const std::string& class_mode, Keep keep) {
  const size_t n = polygons.size();
  const bool class_specific = class_mode == "class_specific";
  std::vector<char> removed(n, 0);
  std::vector<Extent> extents(n);
  for (size_t i = 0; i < n; ++i) extents[i] = extent_of(polygons[i]);
  // Only pairs whose extents meet reach the overlap; the grid names a superset
  // of them, and which later boxes a kept box removes does not depend on the
  // order in which it meets them.
  ExtentGrid grid(extents);
  for (size_t i = 0; i < n; ++i) {
    if (removed[i]) continue;
    const Polygon& k = polygons[i];
    grid.ForEachLaterNear(i, [&](size_t j) {
      if (removed[j]) return;
      const Polygon& c = polygons[j];
      if (class_specific && k.label_id != c.label_id) return;
      if (apart(extents[i], extents[j])) return;
      // NaN compares false and removes nothing.
      if (overlap(k, c, use_iou) > threshold) removed[j] = 1;
    });
    // After its own pass: a moved-out box is not read again.
    keep(i);
  }
}

}  // namespace

std::vector<Polygon> Polygon::poly_suppress(const std::vector<Polygon>& polygons, bool use_iou,
                                            float threshold, const std::string& class_mode) {
  std::vector<Polygon> kept;
  suppress_in_order(polygons, use_iou, threshold, class_mode,
                    [&](size_t i) { kept.push_back(polygons[i]); });
  return kept;
}

std::vector<Polygon> Polygon::poly_suppress(std::vector<Polygon>&& polygons, bool use_iou,
                                            float threshold, const std::string& class_mode) {
  std::vector<Polygon> kept;
  suppress_in_order(polygons, use_iou, threshold, class_mode,
                    [&](size_t i) { kept.push_back(std::move(polygons[i])); });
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
