// The detection box record: a scored, labelled polygon in image pixel
// coordinates with room for per-box extras. A plain value type.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <opencv2/core.hpp>

namespace Thalvox {

// Axis-aligned box; carried along with its polygon, never filled by the library.
struct BoundBox {
  float x1 = 0.0f;
  float y1 = 0.0f;
  float x2 = 0.0f;
  float y2 = 0.0f;
  float score = 0.0f;
  int label_id = 0;
};

class Polygon {
 public:
  Polygon() = default;
  // coords holds x0, y0, x1, y1, ...; an odd count is a broken invariant.
  Polygon(const std::vector<float>& coords, float score, int label_id);
  Polygon(const std::vector<cv::Point2f>& points, float score, int label_id);

  // Mean of the points, (0, 0) without points.
  cv::Point2f center() const;
  int is_in(const cv::Point2f& point) const;
  // Divides every coordinate and rounds it, halves away from zero.
  void scale(float f);
  void scale(float fx, float fy);
  // Moves the first four points.
  void offset(float dx, float dy);
  // New point i = old point (i + k) mod n.
  void reorder_by_offset(int k);
  // Rotates a four-point polygon so that the corner nearest the origin comes
  // first, keeping the cyclic order.
  void quad_reorder_geometric();
  // Cyclic side lengths: four zeros without points.
  std::vector<float> edges() const;
  float long_edge() const;
  float short_edge() const;
  float ratio() const;
  void init_indexes(const std::vector<int>& values);
  // Greedy decoding of indexes: repeats collapse, "<blank>" separates.
  void transcribe(const std::vector<std::string>& codec);
  std::string concat_text() const;

  // The greedy loops of the suppression stages, defined beside the stages
  // that run them (post/).
  //
  // Greedy suppression over a list in priority order: each kept box removes
  // the later boxes it overlaps by more than threshold (IoU, or intersection
  // over the later box's area). Returns the kept boxes in list order.
  static std::vector<Polygon> poly_suppress(const std::vector<Polygon>& polygons, bool use_iou,
                                            float threshold, const std::string& class_mode);
  // The same, moving the kept boxes out of a list that is not needed after.
  static std::vector<Polygon> poly_suppress(std::vector<Polygon>&& polygons, bool use_iou,
                                            float threshold, const std::string& class_mode);
  // Locality-aware merging of quads: each base absorbs the later quads whose
  // IoU with it reaches threshold into a score- and edge-weighted average.
  static std::vector<Polygon> poly_averaging(const std::vector<Polygon>& polygons, float threshold,
                                             const std::string& class_mode);

  std::vector<cv::Point2f> points;
  float score = 0.0f;
  int label_id = 0;
  std::vector<std::pair<int, float>> candidates;
  int flag = 0;
  std::vector<std::vector<float>> features;
  std::vector<std::pair<int, float>> attributes;
  std::vector<BoundBox> boxes;
  std::vector<int> indexes;
  std::vector<std::string> texts;
};

// 2-D cross product of a - o and b - o.
float cross_product(const cv::Point2f& a, const cv::Point2f& o, const cv::Point2f& b);

}  // namespace Thalvox
