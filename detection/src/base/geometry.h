// Stateless geometry on float point lists in image pixel coordinates (y grows
// downwards). Single precision unless a function says otherwise.
#pragma once

#include <vector>

#include <opencv2/core.hpp>

namespace Thalvox {
namespace geometry {

float euclidean_distance_p2p(const cv::Point2f& a, const cv::Point2f& b);
// Distance from p to the line y = k * x + b.
float euclidean_distance_p2l(const cv::Point2f& p, int k, int b);
// Compares the angles of the first two points of each segment, in degrees.
bool is_parallel(const std::vector<cv::Point2f>& s1, const std::vector<cv::Point2f>& s2,
                 float tolerance);
// Sum of the absolute triangle areas fanned from point 0.
float area(const std::vector<cv::Point2f>& points);

// Overlaps of quadrilaterals (first four points, cyclic order) by clipping.
float poly_iou(const std::vector<cv::Point2f>& a, const std::vector<cv::Point2f>& b);
float poly_ioa(const std::vector<cv::Point2f>& a, const std::vector<cv::Point2f>& b);
float poly_inter_area(const std::vector<cv::Point2f>& a, const std::vector<cv::Point2f>& b);
// Appends the corners of each quad that lie in the other, then the proper
// edge crossings.
void inter_pts(const std::vector<cv::Point2f>& a, const std::vector<cv::Point2f>& b,
               std::vector<cv::Point2f>& out);
// Sorts points by angle around their centroid, counter-clockwise on screen
// starting from the right; equal keys keep their order.
void reorder_pts(std::vector<cv::Point2f>& points);

// Overlap of arbitrary polygons by rasterising them on a canvas that holds
// both; over the union, or over the area of b when use_union is false.
float arbitrary_poly_iou(const std::vector<cv::Point2f>& a, const std::vector<cv::Point2f>& b,
                         bool use_union);

// Flat quads: x0, y0, x1, y1, x2, y2, x3, y3.
std::vector<float> setup_quadrilateral(const std::vector<int>& values);
// [top, left, bottom, right] limited to the image.
std::vector<int> bounding_box(const std::vector<float>& quad, int height, int width);
bool is_convex_quadrilateral(const std::vector<float>& values);

// Ends of the longest (shortest) edge; ties go to the lower index.
std::vector<cv::Point2f> long_edge_of_polygon(const std::vector<cv::Point2f>& points);
std::vector<cv::Point2f> short_edge_of_polygon(const std::vector<cv::Point2f>& points);

// Size (width, height) of the rectangle the quad maps to, rounded up to
// multiples of 4. size keeps (-1, -1) for quads that do not qualify.
void infer_perspective_resolution(const std::vector<cv::Point2f>& quad, std::vector<int>& size);
void polygon_to_rect(const cv::Mat& image, const std::vector<cv::Point2f>& quad, cv::Mat& out);

}  // namespace geometry
}  // namespace Thalvox
