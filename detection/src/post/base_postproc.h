// Post-processing: turns detector output into the page-coordinate boxes of
// one prediction. Heat maps go through box extraction, expansion, mapping
// back to the page, the validity filter and suppression; regression boxes
// through mapping back, the filter, suppression and the split by candidate
// class.
#pragma once

#include <memory>
#include <vector>

#include "detection/src/base/heat_map.h"
#include "detection/src/base/param.h"
#include "detection/src/base/polygon.h"

namespace Thalvox {

class BasePostprocessor {
 public:
  void LoadConfig(const std::shared_ptr<BaseParam>& p);

  // Heat-map form; needs a SEGParam. Boxes are appended to out.
  void Postprocess(const std::vector<Tensor>& heatmaps, std::vector<Polygon>& out);
  // Regression form; needs an RPNParam. out is replaced (in may be out).
  void Postprocess(const std::vector<Polygon>& in, std::vector<Polygon>& out);
  // Boxes of side-by-side pieces of a composite image, suppressed per piece;
  // bounds are the pieces' right-hand x limits, factors their resize factors.
  void Postprocess(const std::vector<Polygon>& in, std::vector<std::vector<Polygon>>& groups,
                   std::vector<int>& bounds, std::vector<float>& factors);

  // Keeps the boxes large enough and not too elongated. in may be out.
  void RemoveInvalid(const std::vector<Polygon>& in, std::vector<Polygon>& out);
  // out = in with every box scaled down by factor.
  void RevertResize(const std::vector<Polygon>& in, float factor, std::vector<Polygon>& out);
  void PostprocessCTPN(const std::vector<Polygon>& in, std::vector<Polygon>& out);

  std::shared_ptr<BaseParam> param;
};

}  // namespace Thalvox
