// Table, handwriting, formula and title-box stage.
#include "engine/detection_stage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <utility>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "engine/engine.h"
#include "engine/engine_status.h"

namespace ClassifierEngineV2 {
namespace {

using Quad = std::vector<cv::Point_<float>>;

// Pages smaller than this on both sides are padded to it with white.
constexpr int kMinDetectionSide = 640;

// Compared exactly with the model's class list. The branches in apply_detections repeat these
// strings, so a changed name must change in both places.
constexpr std::array<std::string_view, 4> kRequiredClasses = {"table", "handwritten", "formula",
                                                              "title"};
constexpr float kBoxScore = 0.35f;
constexpr float kTitleScore = 0.5f;
constexpr float kMinHandwrittenArea = 400.0f;
constexpr float kMinFormulaArea = 1600.0f;
constexpr float kMaxHandwrittenRatio = 0.5f;
constexpr double kPageFormulaRatio = 0.8;
constexpr int kManyFormulas = 5;
constexpr double kUprightSine = 0.9848;
constexpr double kTableThresholdSlope = -1.3;

// Differences in single precision, the root taken in double, kept as float.
float distance(const cv::Point_<float>& a, const cv::Point_<float>& b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return static_cast<float>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
}

// a and c on the same side of the line o -> b; a product that is not a
// number counts as the same side.
bool same_side(const cv::Point_<float>& a, const cv::Point_<float>& c, const cv::Point_<float>& o,
               const cv::Point_<float>& b) {
  // The two cross products share a sign when a and c lie on one side, making the product positive;
  // a point exactly on the line gives 0 and counts as the other side.
  const float product = multiply(a, b, o) * multiply(c, b, o);
  return !(product <= 0.0f);
}

struct Tally {
  int count = 0;
  float area = 0.0f;
  void add(float a) {
    ++count;
    area += a;
  }
};

}  // namespace

float multiply(const cv::Point_<float>& a, const cv::Point_<float>& b, const cv::Point_<float>& o) {
  return (a.x - o.x) * (b.y - o.y) - (b.x - o.x) * (a.y - o.y);
}

// Corners are sorted by distance from the leftmost one, and the slope from there to the
// third-ranked corner e2 selects the output order. For (0,0), (100,0), (100,50), (0,50), e1 is
// (0,50), e2 is (100,0) and e3 is (100,50); the sine is 0, and the last branch returns the corners
// in their input order.
void reorder_geometric(const Quad& in, Quad& out) {
  cv::Point_<float> left = in[0];
  for (std::size_t i = 1; i < 4; ++i) {
    if (in[i].x < left.x) left = in[i];
  }
  std::array<std::pair<std::size_t, float>, 4> by_distance;
  for (std::size_t i = 0; i < 4; ++i) by_distance[i] = {i, distance(left, in[i])};
  std::sort(by_distance.begin(), by_distance.end(),
            [](const auto& a, const auto& b) { return a.second < b.second; });
  const cv::Point_<float>& e0 = in[by_distance[0].first];
  const cv::Point_<float>& e1 = in[by_distance[1].first];
  const cv::Point_<float>& e2 = in[by_distance[2].first];
  const cv::Point_<float>& e3 = in[by_distance[3].first];

  out.resize(4);
  // With y growing downwards, a positive sine means e2 lies above the leftmost corner. Four
  // coincident corners give 0/0, which fails both comparisons and reaches the last branch.
  const float sine = (left.y - e2.y) / by_distance[2].second;
  bool check_a = true;
  if (static_cast<double>(sine) >= kUprightSine) {
    out = {e2, e3, e1, e0};
  } else if (static_cast<double>(sine) <= -kUprightSine) {
    out = {e0, e1, e3, e2};
  } else {
    check_a = false;
    if (!(left.y <= e1.y)) {
      out = {e1, e3, e2, e0};
    } else {
      out = {e0, e2, e3, e1};
    }
  }
  if (check_a) {
    // Both tests hold when edges out[1]-out[2] and out[3]-out[0] cross; swapping the last two
    // corners turns those edges into the diagonals.
    if (!same_side(out[1], out[2], out[3], out[0]) && !same_side(out[3], out[0], out[2], out[1])) {
      std::swap(out[2], out[3]);
    }
  } else {
    // The same repair for edges out[0]-out[1] and out[2]-out[3], which this branch could leave
    // crossed.
    if (!same_side(out[3], out[2], out[1], out[0]) && !same_side(out[0], out[1], out[3], out[2])) {
      std::swap(out[1], out[2]);
    }
  }
}

float poly_area(const Quad& pts) {
  if (pts.size() < 3) return 0.0f;
  float sum = 0.0f;
  const cv::Point_<float>& p0 = pts[0];
  for (std::size_t i = 2; i < pts.size(); ++i) {
    const cv::Point_<float>& a = pts[i - 1];
    const cv::Point_<float>& b = pts[i];
    // Half the cross product is one triangle's signed area, so a 100 x 50 rectangle sums to 2500 +
    // 2500. Taking each term absolute makes the winding irrelevant, but a concave quad can come
    // out larger than it is.
    const float term = ((p0.x - b.x) * (a.y - b.y) - (p0.y - b.y) * (a.x - b.x)) * 0.5f;
    sum += std::fabs(term);
  }
  return sum;
}

float get_table_area_thres(const Quad& quad, int rows, int cols, float thr) {
  // Relies on the order from reorder_geometric: corner 1 ends the top edge and corner 3 the left
  // edge.
  const float w = distance(quad[0], quad[1]);
  const float h = distance(quad[0], quad[3]);
  const float rw = w / static_cast<float>(cols);
  const float rh = h / static_cast<float>(rows);
  float m = rw < rh ? rh : rw;
  if (m < 0.0f) m = 0.0f;
  return thr + static_cast<float>(static_cast<double>(m) * kTableThresholdSlope);
}

int apply_detections(const std::vector<Thalvox::OutputItem>& items,
                     const std::vector<std::string>& classes, int rows, int cols,
                     ClassifierOutput& out) {
  for (std::string_view name : kRequiredClasses) {
    if (std::find(classes.begin(), classes.end(), name) == classes.end()) {
      return kDetectionClassesMissing;
    }
  }

  Tally handwriting;
  Tally formulas;
  Tally tables;
  int titles = 0;
  Quad title;
  // Lowered in a local copy, so the record's own setting survives the call.
  float threshold = out.tableAreaThreshold;
  for (const Thalvox::OutputItem& item : items) {
    if (item.points.size() < 8 || item.label_id < 0 ||
        static_cast<std::size_t>(item.label_id) >= classes.size()) {
      continue;
    }
    const std::string& name = classes[static_cast<std::size_t>(item.label_id)];
    Quad corners(4);
    for (std::size_t i = 0; i < 4; ++i) {
      corners[i] = {static_cast<float>(item.points[2 * i]),
                    static_cast<float>(item.points[2 * i + 1])};
    }
    Quad quad;
    reorder_geometric(corners, quad);
    const float area = poly_area(quad);
    const float score = item.score;

    if (name == "handwritten") {
      if (score > kBoxScore && area >= kMinHandwrittenArea) handwriting.add(area);
    } else if (name == "formula") {
      if (score > kBoxScore && area >= kMinFormulaArea) formulas.add(area);
    } else if (name == "table") {
      if (score > kBoxScore) {
        // Each table starts from the threshold the previous ones left, so small tables add up. On
        // a 1000 x 1000 page, 50 x 50 tables lower 0.2 to 0.135, 0.07, then 0.005; the third
        // brings the area share to 0.0075 and hasTable becomes true, though one alone would not do
        // it.
        const float lowered = get_table_area_thres(quad, rows, cols, threshold);
        tables.add(area);
        if (lowered < threshold) threshold = lowered;
      }
    } else if (name == "title") {
      if (score > kTitleScore) {
        ++titles;
        title = quad;
      }
    }
  }

  // Only a single title gives a position; none or several ask for needVLM instead. Coordinates are
  // cut towards zero and appended, so the list must start empty to hold eight values.
  if (titles == 1) {
    for (const cv::Point_<float>& p : title) {
      out.titlePosition.push_back(static_cast<int32_t>(p.x));
      out.titlePosition.push_back(static_cast<int32_t>(p.y));
    }
  } else {
    out.needVLM = true;
  }
  out.numFormula = formulas.count;
  out.numHandwritten = handwriting.count;
  out.numTable = tables.count;

  // Multiplied in double, so large sides cannot overflow int.
  const float page_area = static_cast<float>(static_cast<double>(rows) * cols);
  out.hasHandwritten = handwriting.count >= out.minHandwrittenCount;
  out.hasFormula = formulas.count >= out.minFormulaCount;
  out.hasTable = tables.area / page_area >= threshold;
  if (handwriting.count >= out.minHandwrittenCount) out.handwrittenArea = handwriting.area;
  // Must follow the count test, whose result it overrides; the handwriting count and area stay
  // recorded.
  if (handwriting.area / page_area > kMaxHandwrittenRatio) out.hasHandwritten = false;
  // A lone formula misses the default minimum count of 2, so hasFormula is set here, after the
  // count test.
  if (formulas.count == 1 && static_cast<double>(formulas.area / page_area) >= kPageFormulaRatio) {
    out.isSpecificDoc = true;
    out.hasFormula = true;
  }
  if (formulas.count >= kManyFormulas) out.isSpecificDoc = true;
  return kSuccess;
}

int Engine::RunDetection(const cv::Mat& image, ClassifierOutput& record) {
  if (detectionModel == nullptr) return kNoDetectionModel;

  Thalvox::RuntimeConfig config;
  config.insize_steps = 0;
  config.nms_class_mode = -1;
  config.base_insize = -1;
  config.force_area = false;
  config.split = false;
  config.split_size = 384;
  config.split_overlap = 64;
  config.fixed_insize = -1;
  config.max_scale = 1.0f;
  config.resize_strategy = "resize_by_long";
  config.post_mode = "loop";
  config.group_nms = true;
  Thalvox::TimeCosts times;
  times.total_ms = 0.0f;
  std::vector<Thalvox::OutputItem> items;

  const int rows = image.rows;
  const int cols = image.cols;
  // Both sides must be short, which also keeps the border sizes positive: a 500 x 300 page gains
  // 140 and 340, whereas a side of 800 would give -160.
  if (rows < kMinDetectionSide && cols < kMinDetectionSide) {
    // Padding only at the bottom and right keeps box coordinates unchanged.
    cv::Mat padded;
    cv::copyMakeBorder(image, padded, 0, kMinDetectionSide - rows, 0, kMinDetectionSide - cols,
                       cv::BORDER_CONSTANT, cv::Scalar(255, 255, 255));
    if (!Thalvox::Detect(*detectionModel, config, padded, items, times)) {
      return kUnusableNetworkOutput;
    }
  } else if (!Thalvox::Detect(*detectionModel, config, image, items, times)) {
    return kUnusableNetworkOutput;
  }

  std::vector<std::string> classes;
  detectionModel->GetIndexList(classes);
  // Passes the unpadded page's sides, so area shares are measured against the real page and not
  // the white border.
  return apply_detections(items, classes, rows, cols, record);
}

}  // namespace ClassifierEngineV2
