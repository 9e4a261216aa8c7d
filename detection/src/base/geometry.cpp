/*
 * Measures and compares quads and polygons, and straightens a quad cut from an image. Quad
 * overlaps run through one chain: collect corners and crossings, sort them around their centroid,
 * then sum a triangle fan, while arbitrary polygons are drawn as masks instead. Straightening
 * first derives a target size from the edge lengths and then warps the image to it. The functions
 * share no state, but several depend on the order of the points: corners are expected clockwise on
 * screen, starting at the top left where a result has a top and a left.
 */
#include "detection/src/base/geometry.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <limits>

#include <opencv2/imgproc.hpp>

#include "detection/src/base/saturating_int.h"

namespace Thalvox {
namespace geometry {

namespace {

using Points = std::vector<cv::Point2f>;

// u x v for vectors given as points.
float cross(const cv::Point2f& u, const cv::Point2f& v) { return u.x * v.y - u.y * v.x; }

// 32-bit product with two's-complement wrap-around.
int32_t mul_i32(int32_t a, int32_t b) {
  // Unsigned multiplication makes the wrap defined, where a signed overflow would not be: 65536 *
  // 65536 gives 0.
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// The corner a -> b -> c turns the way of a quad given clockwise on screen,
// with the coordinate differences truncated to ints.
bool turns_right(const cv::Point2f& a, const cv::Point2f& b, const cv::Point2f& c) {
  // Truncation drops fractions, so an edge shorter than one pixel along both axes becomes (0, 0)
  // and its corner does not count as a turn.
  const int32_t abx = trunc_i32(b.x - a.x), aby = trunc_i32(b.y - a.y);
  const int32_t bcx = trunc_i32(c.x - b.x), bcy = trunc_i32(c.y - b.y);
  // For (0,0), (10,0), (10,10) this compares 10 * 10 with 0 * 0 and is true. The comparison is
  // strict, so three points in line are no turn.
  return mul_i32(abx, bcy) > mul_i32(bcx, aby);
}

// P lies in quad Q when the four edge cross products are all <= 0 or all > 0;
// a NaN product is neither, so it puts the point outside.
bool in_quad(const cv::Point2f& p, const Points& q) {
  int non_positive = 0;
  int positive = 0;
  for (int k = 0; k < 4; ++k) {
    const cv::Point2f& qk = q[k];
    const cv::Point2f& qn = q[(k + 1) % 4];
    const float value = cross(p - qk, qn - qk);
    if (value <= 0.0f) ++non_positive;
    if (value > 0.0f) ++positive;
  }
  // A quad clockwise on screen gives negative products for inner points: (5,5) in a square of side
  // 10 gives -50 at the first edge. Zero counts with the negatives, so points on the border belong
  // to a clockwise quad but not to one in the opposite order.
  return non_positive == 4 || positive == 4;
}

float clipped_area(const Points& a, const Points& b) {
  Points pts;
  // Two quads yield at most 8 corners and 16 crossings.
  pts.reserve(24);
  // The points arrive in no useful order, and the fan in area() needs them in order around the
  // shape. Repeated points do no harm there, as they only add triangles of zero area.
  inter_pts(a, b, pts);
  reorder_pts(pts);
  return area(pts);
}

// Compares squared lengths, which rank as the lengths do, so no root is needed. The strict
// comparison keeps the first of equal edges. The last edge closes back to point 0, and a single
// point is returned as both ends.
template <bool kLongest>
Points extreme_edge(const Points& points) {
  const size_t n = points.size();
  if (n == 0) return {};
  size_t best = 0;
  float best_len = kLongest ? 0.0f : FLT_MAX;
  for (size_t i = 0; i < n; ++i) {
    const cv::Point2f& p = points[i];
    const cv::Point2f& q = points[(i + 1) % n];
    const float dx = q.x - p.x;
    const float dy = q.y - p.y;
    const float len =
        static_cast<float>(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
    if (kLongest ? len > best_len : len < best_len) {
      best_len = len;
      best = i;
    }
  }
  return {points[best], points[(best + 1) % n]};
}

}  // namespace

float euclidean_distance_p2p(const cv::Point2f& a, const cv::Point2f& b) {
  const float dy = a.y - b.y;
  const float dx = a.x - b.x;
  return std::sqrt(dy * dy + dx * dx);
}

float euclidean_distance_p2l(const cv::Point2f& p, int k, int b) {
  // For k = 0, b = 5 and p = (3, 9) this is |0 - 9 + 5| = 4, and the divisor sqrt(0 + 1) leaves 4.
  const float num = std::fabs(static_cast<float>(k) * p.x - p.y + static_cast<float>(b));
  const int32_t den = static_cast<int32_t>(static_cast<uint32_t>(mul_i32(k, k)) + 1u);
  return static_cast<float>(static_cast<double>(num) / std::sqrt(static_cast<double>(den)));
}

bool is_parallel(const Points& s1, const Points& s2, float tolerance) {
  auto angle = [](const Points& s) -> float {
    const float dx = s[1].x - s[0].x;
    // A vertical segment is answered before the division by dx; a segment of zero length takes the
    // same path.
    if (dx == 0.0f) return 90.0f;
    const float rad = std::atan((s[1].y - s[0].y) / dx);
    return static_cast<float>(static_cast<double>(rad) / 3.141592653589793 * 180.0);
  };
  if (s1.size() < 2 || s2.size() < 2) return false;
  return std::fabs(angle(s1) - angle(s2)) < tolerance;
}

float area(const Points& points) {
  const size_t n = points.size();
  if (n < 3) return 0.0f;
  const cv::Point2f& p0 = points[0];
  float sum = 0.0f;
  for (size_t i = 1; i + 1 < n; ++i) {
    const cv::Point2f& pi = points[i];
    const cv::Point2f& pn = points[i + 1];
    // Triangle (p0, pi, pn). A square of side 10 gives 50 + 50 = 100, in either direction of
    // travel because of the absolute value.
    sum += std::fabs(0.5f * ((p0.x - pn.x) * (pi.y - pn.y) - (p0.y - pn.y) * (pi.x - pn.x)));
  }
  return sum;
}

void inter_pts(const Points& a, const Points& b, Points& out) {
  // out is appended to, not cleared, so the caller must pass it empty to get only this pair's
  // points.
  if (a.size() < 4 || b.size() < 4) return;
  for (int i = 0; i < 4; ++i) {
    if (in_quad(a[i], b)) out.push_back(a[i]);
    if (in_quad(b[i], a)) out.push_back(b[i]);
  }
  for (int k = 0; k < 4; ++k) {
    const cv::Point2f& p = a[k];
    const cv::Point2f& q = a[(k + 1) % 4];
    for (int j = 0; j < 4; ++j) {
      const cv::Point2f& s = b[j];
      const cv::Point2f& t = b[(j + 1) % 4];
      const float area_t = 0.5f * cross(p - t, q - t);
      const float area_s = 0.5f * cross(p - s, q - s);
      // The areas have opposite signs only when s and t lie on different sides of line pq. Edges
      // that merely touch, or are parallel, are skipped here.
      if (static_cast<double>(area_s * area_t) >= -1e-5) continue;
      const float area_p = 0.5f * cross(s - p, t - p);
      // The bracket is the matching area for q, derived from the other three, so this tests that p
      // and q lie on different sides of line st.
      if (static_cast<double>(area_p * ((area_s + area_p) - area_t)) >= -1e-5) continue;
      // r is the crossing's fraction of the way from p to q. With p = (0,0), q = (10,0), s =
      // (4,-5), t = (4,5) the areas are area_t = 25, area_s = -25 and area_p = 20, so r = 20 / 50
      // = 0.4 and the point is (4, 0).
      const float r = static_cast<float>(static_cast<double>(area_p) /
                                         (static_cast<double>(area_t - area_s) + 1e-9));
      out.emplace_back(p.x + (q.x - p.x) * r, p.y + (q.y - p.y) * r);
    }
  }
}

void reorder_pts(Points& points) {
  const size_t n = points.size();
  if (n == 0) return;
  // Two quads yield at most 8 corners and 16 crossings.
  std::array<float, 24> fixed_keys;
  // Stays unallocated unless there are more points than the fixed array holds.
  std::vector<float> more_keys;
  float* keys = fixed_keys.data();
  if (n > fixed_keys.size()) {
    more_keys.resize(n);
    keys = more_keys.data();
  }
  float sx = 0.0f, sy = 0.0f;
  for (const cv::Point2f& p : points) {
    sx += p.x;
    sy += p.y;
  }
  const float cx = sx / static_cast<float>(n);
  const float cy = sy / static_cast<float>(n);
  for (size_t i = 0; i < n; ++i) {
    const float dx = points[i].x - cx;
    const float dy = points[i].y - cy;
    const float r = std::sqrt(dy * dy + dx * dx);
    const float u = dx / r;
    const float v = dy / r;
    // Stands in for the angle without trigonometry. Points level with or below the centroid get u,
    // from -1 to 1; those above get -2 - u, from -3 to -1. Ascending keys thus run up (-2), left
    // (-1), down (0), and exactly right (1) comes last.
    keys[i] = v >= 0.0f ? u : -2.0f - u;
  }
  for (size_t i = 1; i < n; ++i) {
    // Insertion sort that moves keys and points together, so each key stays with its point.
    for (size_t j = i; j > 0 && keys[j - 1] > keys[j]; --j) {
      std::swap(keys[j - 1], keys[j]);
      std::swap(points[j - 1], points[j]);
    }
  }
}

float poly_iou(const Points& a, const Points& b) {
  const float inter = clipped_area(a, b);
  // Two squares of side 10 shifted by 5 along x share 50, giving 50 / (100 + 100 - 50), a third.
  return inter / (area(a) + area(b) - inter);
}

// Not symmetric: the result is the share of b that a covers, 1 when b lies wholly inside a.
float poly_ioa(const Points& a, const Points& b) { return clipped_area(a, b) / area(b); }

float poly_inter_area(const Points& a, const Points& b) { return clipped_area(a, b); }

float arbitrary_poly_iou(const Points& a, const Points& b, bool use_union) {
  auto to_int = [](const Points& poly) {
    std::vector<cv::Point> out;
    out.reserve(poly.size());
    for (const cv::Point2f& p : poly) out.emplace_back(trunc_i32(p.x), trunc_i32(p.y));
    return out;
  };
  const std::vector<cv::Point> ia = to_int(a);
  const std::vector<cv::Point> ib = to_int(b);
  // OpenCV refuses an empty contour; a polygon without points has no area.
  const float area_a = ia.empty() ? 0.0f : static_cast<float>(cv::contourArea(ia));
  const float area_b = ib.empty() ? 0.0f : static_cast<float>(cv::contourArea(ib));

  float area_i = 0.0f;
  if (!ia.empty() && !ib.empty()) {
    // The page canvas reaches from (0, 0) to the largest coordinates. Only
    // the part covering both polygons' bounds is drawn: it clips at the same
    // lines as the whole canvas, so the masks are the same up to a shift.
    const cv::Rect box_a = cv::boundingRect(ia);
    const cv::Rect box_b = cv::boundingRect(ib);
    // Clipping at 0 cuts parts with negative coordinates from the masks, while area_a and area_b
    // still count the whole polygons.
    const int left = std::max(0, std::min(box_a.x, box_b.x));
    const int top = std::max(0, std::min(box_a.y, box_b.y));
    // br() is one past the last pixel, hence the -1. Boxes spanning x = 100..199 and 150..299 give
    // left 100 and right 299, a canvas 200 wide.
    const int right = std::max(0, std::max(box_a.br().x, box_b.br().x) - 1);
    const int bottom = std::max(0, std::max(box_a.br().y, box_b.br().y) - 1);
    const bool may_meet = box_a.x < box_b.br().x && box_b.x < box_a.br().x &&
                          box_a.y < box_b.br().y && box_b.y < box_a.br().y;
    if (may_meet) {
      const cv::Size canvas(right - left + 1, bottom - top + 1);
      const cv::Point shift(-left, -top);
      cv::Mat mask_a = cv::Mat::zeros(canvas, CV_8UC1);
      cv::Mat mask_b = cv::Mat::zeros(canvas, CV_8UC1);
      cv::fillPoly(mask_a, std::vector<std::vector<cv::Point>>{ia}, cv::Scalar(1), cv::LINE_8, 0,
                   shift);
      cv::fillPoly(mask_b, std::vector<std::vector<cv::Point>>{ib}, cv::Scalar(1), cv::LINE_8, 0,
                   shift);
      cv::Mat inter;
      cv::bitwise_and(mask_a, mask_b, inter);
      std::vector<std::vector<cv::Point>> contours;
      std::vector<cv::Vec4i> hierarchy;
      // Contours run through the centres of border pixels, which matches contourArea on the input
      // points: a square from 0 to 9 fills 10 x 10 pixels yet measures 81 both ways. An overlap
      // one pixel wide has area 0.
      cv::findContours(inter, contours, hierarchy, cv::RETR_TREE, cv::CHAIN_APPROX_SIMPLE);
      // Only the first contour counts, however many the intersection has.
      if (!contours.empty()) area_i = static_cast<float>(cv::contourArea(contours[0]));
    }
  }
  return use_union ? area_i / (area_a + area_b - area_i) : area_i / area_b;
}

std::vector<float> setup_quadrilateral(const std::vector<int>& values) {
  // Two opposite corners become four: 1, 2, 11, 12 gives 1,2, 11,2, 11,12, 1,12, clockwise when
  // the first is the top left.
  if (values.size() == 4) {
    const float x0 = static_cast<float>(values[0]), y0 = static_cast<float>(values[1]);
    const float x1 = static_cast<float>(values[2]), y1 = static_cast<float>(values[3]);
    return {x0, y0, x1, y0, x1, y1, x0, y1};
  }
  if (values.size() == 8) return std::vector<float>(values.begin(), values.end());
  std::cout << "Wrong poly_xyn input. size should be 4/8 values, "
            << "representing 2 points or 4 points." << std::endl;
  return {};
}

std::vector<int> bounding_box(const std::vector<float>& quad, int height, int width) {
  if (quad.size() < 8) return {};
  // Each side takes the outer of its two corners, relying on the order top left, top right, bottom
  // right, bottom left.
  int top = trunc_i32(std::min(quad[1], quad[3]));
  int left = trunc_i32(std::min(quad[0], quad[6]));
  int bottom = trunc_i32(std::max(quad[5], quad[7]));
  int right = trunc_i32(std::max(quad[2], quad[4]));
  // The lower limit is applied last, so even an image of size 0 gives 0 and not -1. With height
  // 100, a bottom of 120 becomes 99.
  top = std::max(std::min(top, height - 1), 0);
  bottom = std::max(std::min(bottom, height - 1), 0);
  left = std::max(std::min(left, width - 1), 0);
  right = std::max(std::min(right, width - 1), 0);
  return {top, left, bottom, right};
}

bool is_convex_quadrilateral(const std::vector<float>& values) {
  const size_t n = values.size();
  if (n == 0) return false;
  auto point = [&](size_t index) {
    return cv::Point2f(values[index % n], values[(index + 1) % n]);
  };
  bool convex = true;
  for (size_t k = 0; k < n / 2 && convex; ++k) {
    // Indices wrap modulo n: for eight values the last corner uses points 6, 0 and 2. A convex
    // quad listed counter-clockwise fails as well.
    convex = turns_right(point(2 * k), point(2 * k + 2), point(2 * k + 4));
  }
  if (convex) return true;
  std::cout << "Quad INVALID: " << std::endl;
  for (float v : values) std::cout << v << ",";
  std::cout << std::endl;
  return false;
}

Points long_edge_of_polygon(const Points& points) { return extreme_edge<true>(points); }

Points short_edge_of_polygon(const Points& points) { return extreme_edge<false>(points); }

void infer_perspective_resolution(const Points& quad, std::vector<int>& size) {
  // Only added elements get -1; a vector that already has two keeps its values on every early
  // return, so callers pass (-1, -1) to recognise a refusal.
  size.resize(2, -1);
  if (quad.size() < 4) return;
  const float e01 = euclidean_distance_p2p(quad[0], quad[1]);
  const float e12 = euclidean_distance_p2p(quad[1], quad[2]);
  const float e23 = euclidean_distance_p2p(quad[2], quad[3]);
  const float e30 = euclidean_distance_p2p(quad[3], quad[0]);
  // Written as a negation so that NaN is refused along with zero-length edges, which would make
  // the divisions below meaningless.
  if (!(e01 * e12 * e23 * e30 > 0.0f)) return;
  const size_t n = quad.size();
  for (size_t i = 0; i < n; ++i) {
    if (!turns_right(quad[i], quad[(i + 1) % n], quad[(i + 2) % n])) return;
  }
  const float aspect = std::min(e01, e23) / std::min(e12, e30);
  // The half is added and the sum truncated in double precision.
  auto round_half_up = [](float v) { return trunc_i32(static_cast<double>(v) + 0.5); };
  int w = 0, h = 0;
  // The pair of opposite edges that differs more supplies its longer edge, and the other side
  // follows from the aspect. Edges 100, 40, 80, 40 have aspect 80 / 40 = 2, so w = 100 and h = 50,
  // which rounds up to 52.
  if (std::fabs(e01 - e23) > std::fabs(e30 - e12)) {
    w = round_half_up(std::max(e01, e23));
    h = round_half_up(static_cast<float>(w) / aspect);
  } else {
    h = round_half_up(std::max(e12, e30));
    w = round_half_up(aspect * static_cast<float>(h));
  }
  // 32-bit arithmetic: a side that saturated the conversion wraps negative
  // here, as the device's integer addition does, instead of overflowing.
  auto round_up_to_4 = [](int32_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(v) + 3u) / 4 * 4;
  };
  size[0] = round_up_to_4(w);
  size[1] = round_up_to_4(h);
}

void polygon_to_rect(const cv::Mat& image, const Points& quad, cv::Mat& out) {
  std::vector<int> size{-1, -1};
  infer_perspective_resolution(quad, size);
  // A refused quad yields a black 32 x 32 image of the input's type. Quads with fewer than four
  // points end here too, before quad[0] to quad[3] are read.
  if (size[0] < 0 && size[1] < 0) {
    out = cv::Mat::zeros(32, 32, image.type());
    return;
  }
  const int w = size[0], h = size[1];
  const cv::Point2f src[4] = {quad[0], quad[1], quad[2], quad[3]};
  // Paired with src by index: quad[0] lands at the top left of the output, so the quad's starting
  // corner decides how the result is turned.
  const cv::Point2f dst[4] = {{0.0f, 0.0f},
                              {static_cast<float>(w - 1), 0.0f},
                              {static_cast<float>(w - 1), static_cast<float>(h - 1)},
                              {0.0f, static_cast<float>(h - 1)}};
  const cv::Mat m = cv::getPerspectiveTransform(src, dst);
  cv::warpPerspective(image, out, m, cv::Size(w, h), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                      cv::Scalar(0));
}

}  // namespace geometry
}  // namespace Thalvox
