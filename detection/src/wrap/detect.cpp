// The detection entry: configure the model's object detector for the call,
// run it and turn its polygons into output items.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>

#include "detection/src/base/polygon.h"
#include "detection/src/base/saturating_int.h"
#include "detection/src/core/object_detector.h"
#include "detection/src/wrap/thalvox.h"

namespace Thalvox {

namespace {

using Clock = std::chrono::steady_clock;

// Adds the time since start to the running total. The steady clock does not jump when the system
// time is changed. For example, 12500000 ns become 0.0125 s, and 12.5 is added to total_ms.
void add_elapsed(Clock::time_point start, TimeCosts& times) {
  const int64_t ns =
      std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
  const float seconds = static_cast<float>(static_cast<double>(ns) / 1e9);
  times.total_ms += seconds * 1000.0f;
}

}  // namespace

bool Detect(const Model& model, const RuntimeConfig& runtime, const cv::Mat& image,
            std::vector<OutputItem>& items, TimeCosts& times) {
  const Clock::time_point start = Clock::now();
  // A model whose network was refused has no detector; the refusal was
  // reported when the model was built.
  if (model.detector == nullptr) {
    // Time is added on this early return too, so every return path of Detect adds to the total.
    add_elapsed(start, times);
    return false;
  }
  std::vector<Polygon> polygons;
  ObjectDetector& detector = *model.detector;
  // The model's own configuration goes in first and the settings of this call second, on every
  // call. Although model is const, detector points to an object that is not: calls on one Model
  // reconfigure and run the same detector.
  detector.InitConfig(model.config);
  detector.UpdateConfig(runtime);
  const bool ok = detector.Predict(image, polygons);
  if (ok) PolygonToOutputItem(polygons, items, model);
  add_elapsed(start, times);
  return ok;
}

void Detect(const Model& model, const RuntimeConfig& runtime, const std::vector<cv::Mat>& images,
            std::vector<std::vector<OutputItem>>& item_lists, TimeCosts& times) {
  const Clock::time_point start = Clock::now();
  if (model.detector == nullptr) {
    add_elapsed(start, times);
    return;
  }
  std::vector<std::vector<Polygon>> polygon_lists;
  ObjectDetector& detector = *model.detector;
  detector.InitConfig(model.config);
  detector.UpdateConfig(runtime);
  detector.Predict(images, polygon_lists);
  // Lists are appended in polygon_lists order; entries the caller already had in item_lists stay
  // in front of them.
  for (const std::vector<Polygon>& polygons : polygon_lists) {
    std::vector<OutputItem> items;
    PolygonToOutputItem(polygons, items, model);
    item_lists.push_back(std::move(items));
  }
  add_elapsed(start, times);
}

// Resizing first makes items match polygons index by index. In an entry that is reused, attributes
// are set name by name, while the other fields are overwritten.
void PolygonToOutputItem(const std::vector<Polygon>& polygons, std::vector<OutputItem>& items,
                         const Model& model) {
  items.resize(polygons.size());
  for (size_t i = 0; i < polygons.size(); ++i) {
    const Polygon& polygon = polygons[i];
    OutputItem& item = items[i];
    item.label_id = polygon.label_id;
    item.score = polygon.score;
    // Points are flattened to x, y pairs, so point j lands at 2j and 2j + 1: four points give
    // eight integers, with the third point at 4 and 5.
    item.points.resize(polygon.points.size() * 2);
    for (size_t j = 0; j < polygon.points.size(); ++j) {
      item.points[2 * j] = round_i32(polygon.points[j].x);
      item.points[2 * j + 1] = round_i32(polygon.points[j].y);
    }
    // Attributes are paired with names by position. The shorter list sets the count, so neither is
    // indexed past its end: three attributes and two names give two entries.
    const size_t named = std::min(polygon.attributes.size(), model.attribute_names.size());
    for (size_t j = 0; j < named; ++j) {
      item.attributes[model.attribute_names[j]] = polygon.attributes[j];
    }
    item.text = polygon.concat_text();
    item.flag = polygon.flag != 0;
  }
}

}  // namespace Thalvox
