#include "detection/src/post/nms_runner.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "detection/src/base/geometry.h"
#include "detection/src/base/nan_order.h"

namespace Thalvox {

namespace {

// Descending by key, NaN keys last: a comparator that is a strict weak order
// for every input, so the sort stays inside the list.
template <typename Key>
void sort_descending(std::vector<Polygon>& boxes, Key key) {
  // Keys are taken once, before any box moves, and the sort shifts small pairs instead of
  // polygons. Scores 0.2, 0.9, 0.5 give the index order 1, 2, 0; equal keys may land in either
  // order.
  std::vector<std::pair<float, size_t>> keyed(boxes.size());
  for (size_t i = 0; i < boxes.size(); ++i) keyed[i] = {key(boxes[i]), i};
  std::sort(keyed.begin(), keyed.end(),
            [](const auto& a, const auto& b) { return nan_last_greater(a.first, b.first); });
  std::vector<Polygon> sorted;
  sorted.reserve(boxes.size());
  for (const auto& k : keyed) sorted.push_back(std::move(boxes[k.second]));
  boxes = std::move(sorted);
}

// The list a stage orders: the input's boxes, moved when the input is the
// output list that the stage replaces anyway.
std::vector<Polygon> working_copy(const std::vector<Polygon>& input, std::vector<Polygon>& output) {
  // This empties the caller's list, which input also names, so neither may be read until output is
  // reassigned.
  if (&input == &output) return std::move(output);
  return input;
}

// NaN fails both comparisons, so a NaN threshold skips its stage just as a negative one does.
bool in_unit_range(float threshold) { return threshold >= 0.0f && threshold <= 1.0f; }

}  // namespace

NMSRunner::NMSRunner(const std::map<NMSType, float>& thresholds, const std::string& class_mode)
    : thresholds(thresholds), class_mode(class_mode) {}

void NMSRunner::DoNMS(const std::vector<Polygon>& input, std::vector<Polygon>& output) const {
  std::vector<Polygon> working = input;
  for (const auto& [type, threshold] : thresholds) {
    if (!in_unit_range(threshold)) continue;
    switch (type) {
      case STANDARD_NMS:
        StandardNMS(working, threshold, working);
        break;
      case AREA_AWARE_NMS:
        AreaAwareNMS(working, threshold, working);
        break;
      case LOCALITY_AWARE_NMS:
        LocalityAwareNMS(working, threshold, working);
        break;
    }
  }
  output = std::move(working);
}

void NMSRunner::StandardNMS(const std::vector<Polygon>& input, float threshold,
                            std::vector<Polygon>& output) const {
  std::vector<Polygon> sorted = working_copy(input, output);
  sort_descending(sorted, [](const Polygon& p) { return p.score; });
  output = Polygon::poly_suppress(std::move(sorted), true, threshold, class_mode);
}

void NMSRunner::AreaAwareNMS(const std::vector<Polygon>& input, float threshold,
                             std::vector<Polygon>& output) const {
  std::vector<Polygon> sorted = working_copy(input, output);
  sort_descending(sorted, [](const Polygon& p) { return geometry::area(p.points); });
  output = Polygon::poly_suppress(std::move(sorted), false, threshold, class_mode);
}

void NMSRunner::LocalityAwareNMS(const std::vector<Polygon>& input, float threshold,
                                 std::vector<Polygon>& output) const {
  // Longest edge first keeps the base's edge the divisor in the merge weight: at ratio 1, an edge
  // of 50 against 100 weighs 0.5^10, about 0.001.
  std::vector<Polygon> sorted = input;
  sort_descending(sorted, [](const Polygon& p) { return p.long_edge(); });
  output = Polygon::poly_averaging(sorted, threshold, class_mode);
}

}  // namespace Thalvox
