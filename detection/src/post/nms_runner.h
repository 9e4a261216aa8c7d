// Suppression of overlapping boxes in up to three stages: standard (best
// score of each overlapping group by IoU), area-aware (drops boxes lying
// mostly inside a larger one) and locality-aware (merges overlapping quads
// into a weighted average).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "detection/src/base/polygon.h"

namespace Thalvox {

enum NMSType {
  STANDARD_NMS = 0,
  AREA_AWARE_NMS = 1,
  LOCALITY_AWARE_NMS = 2,
};

class NMSRunner {
 public:
  NMSRunner(const std::map<NMSType, float>& thresholds, const std::string& class_mode);

  // Runs the stages whose threshold lies in [0, 1], in ascending key order,
  // each on the previous one's result. input and output may be one list.
  void DoNMS(const std::vector<Polygon>& input, std::vector<Polygon>& output) const;

  // Each orders a copy of input and replaces output with its result; input
  // and output may be one list.
  void StandardNMS(const std::vector<Polygon>& input, float threshold,
                   std::vector<Polygon>& output) const;
  void AreaAwareNMS(const std::vector<Polygon>& input, float threshold,
                    std::vector<Polygon>& output) const;
  void LocalityAwareNMS(const std::vector<Polygon>& input, float threshold,
                        std::vector<Polygon>& output) const;

  std::map<NMSType, float> thresholds;
  // "class_specific" keeps boxes of different classes apart; anything else
  // lets every pair interact.
  std::string class_mode;
};

}  // namespace Thalvox
