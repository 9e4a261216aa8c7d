#include "detection/src/post/base_postproc.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "detection/src/base/check.h"
#include "detection/src/base/geometry.h"
#include "detection/src/base/nan_order.h"
#include "detection/src/post/expand_runner.h"
#include "detection/src/post/minrect_runner.h"
#include "detection/src/post/nms_runner.h"

namespace Thalvox {

namespace {

// Needs at least three entries in nms_thresholds, in the order standard, area-aware,
// locality-aware.
std::map<NMSType, float> nms_table(const BaseParam& p) {
  return {{STANDARD_NMS, p.nms_thresholds[0]},
          {AREA_AWARE_NMS, p.nms_thresholds[1]},
          {LOCALITY_AWARE_NMS, p.nms_thresholds[2]}};
}

void suppress(const BaseParam& p, std::vector<Polygon>& boxes) {
  NMSRunner(nms_table(p), p.nms_mode).DoNMS(boxes, boxes);
}

// One polygon per candidate class of each polygon, with its points only.
void split_by_candidates(std::vector<Polygon>& boxes) {
  // Built aside because the loop still reads boxes. A polygon without candidates disappears here.
  std::vector<Polygon> split;
  for (const Polygon& p : boxes) {
    for (const auto& [label, score] : p.candidates) split.emplace_back(p.points, score, label);
  }
  boxes = std::move(split);
}

// Smallest and largest x among the first four points.
std::pair<float, float> x_range(const Polygon& p) {
  const size_t n = std::min<size_t>(p.points.size(), 4);
  // A polygon without points gets the range 0 to 0.
  float lo = n > 0 ? p.points[0].x : 0.0f, hi = lo;
  for (size_t i = 1; i < n; ++i) {
    lo = std::min(lo, p.points[i].x);
    hi = std::max(hi, p.points[i].x);
  }
  return {lo, hi};
}

}  // namespace

void BasePostprocessor::LoadConfig(const std::shared_ptr<BaseParam>& p) { param = p; }

void BasePostprocessor::RemoveInvalid(const std::vector<Polygon>& in, std::vector<Polygon>& out) {
  THALVOX_CHECK(param != nullptr);
  // Only the first box decides: the filter measures quadrilaterals alone.
  if (!in.empty() && in.front().points.size() > 4) {
    if (&in != &out) out = in;
    return;
  }
  // Integer division: insize 1024 gives a minimum side of 4 and a minimum area of 16, while below
  // 256 both limits are 0.
  const int min_side = param->insize / 256;
  const float min_area = static_cast<float>(static_cast<int64_t>(min_side) * min_side);
  std::vector<Polygon> kept;
  kept.reserve(in.size());
  for (const Polygon& p : in) {
    if (geometry::area(p.points) < min_area) continue;
    // Starts at -1 so that a size left unset is dropped by the tests below.
    std::vector<int> size{-1, -1};
    geometry::infer_perspective_resolution(p.points, size);
    const int w = size[0], h = size[1];
    if (w < 0 && h < 0) continue;
    if (w < min_side || h < min_side) continue;
    // A measured side of 0 (possible only below insize 256) has no ratio.
    const int shorter = std::min(w, h);
    if (shorter <= 0) continue;
    // The ratio is an integer too: 2009 by 10 gives 200 and stays, 2010 by 10 gives 201 and is
    // dropped.
    if (std::max(w, h) / shorter > 200) continue;
    kept.push_back(p);
  }
  // Assigned only after the loop, because in may be the same list.
  out = std::move(kept);
}

void BasePostprocessor::Postprocess(const std::vector<Tensor>& heatmaps,
                                    std::vector<Polygon>& out) {
  auto* seg = dynamic_cast<SEGParam*>(param.get());
  THALVOX_CHECK(seg != nullptr);

  // The detector's maps stay as they are: extraction clamps into its own images.
  MinrectRunner(seg->method_name, seg->watershed, seg->fg_thresh, seg->bg_thresh, seg->aux2,
                seg->det_thresh, seg->rotate)
      .RunReadOnly(heatmaps, out);
  ExpandRunner(seg->method_name, seg->expand_ratio).Run(out, out);

  // A stride in extras replaces the configured one and stays in param for later calls. The pointer
  // has to refer to a float.
  const auto stride = seg->extras.find("network_stride");
  if (stride != seg->extras.end() && stride->second != nullptr) {
    seg->network_stride = *static_cast<const float*>(stride->second);
  }
  if (!out.empty()) {
    // scale shrinks by its factor, so 1 / stride enlarges: with a stride of 4, map x 10 becomes
    // input x 40. The padding shift below is in input pixels and therefore has to come between
    // this step and scale_used.
    for (Polygon& p : out) p.scale(1.0f / seg->network_stride);
    // The maps were turned back with the turned image's right padding, which
    // now lies above the page: move the boxes up by it (in input pixels).
    if (seg->rotate && seg->turned_pad != 0) {
      for (Polygon& p : out) p.offset(0.0f, -static_cast<float>(seg->turned_pad));
    }
    for (Polygon& p : out) p.scale(seg->scale_used);
  }
  RemoveInvalid(out, out);
  suppress(*seg, out);
}

void BasePostprocessor::Postprocess(const std::vector<Polygon>& in, std::vector<Polygon>& out) {
  auto* rpn = dynamic_cast<RPNParam*>(param.get());
  THALVOX_CHECK(rpn != nullptr);
  if (&in != &out) out = in;
  for (Polygon& p : out) p.scale(rpn->scale_used);
  RemoveInvalid(out, out);
  suppress(*rpn, out);
  // Split only after suppression: the polygons made from one box share the same points and would
  // overlap each other completely.
  if (rpn->topk >= 2) split_by_candidates(out);
}

void BasePostprocessor::Postprocess(const std::vector<Polygon>& in,
                                    std::vector<std::vector<Polygon>>& groups,
                                    std::vector<int>& bounds, std::vector<float>& factors) {
  auto* rpn = dynamic_cast<RPNParam*>(param.get());
  THALVOX_CHECK(rpn != nullptr);
  std::vector<Polygon> boxes = in;
  // Filtered before any scaling, so the size limits apply in pixels of the composite.
  RemoveInvalid(boxes, boxes);
  const NMSRunner runner(nms_table(*rpn), rpn->nms_mode);

  // Sorts pairs of smallest x and index instead of the boxes, so each group is filled from left to
  // right. Boxes with equal keys come in no fixed order.
  std::vector<std::pair<float, size_t>> order(boxes.size());
  for (size_t i = 0; i < boxes.size(); ++i) order[i] = {x_range(boxes[i]).first, i};
  // NaN keys last, so the order is strict for every input.
  std::sort(order.begin(), order.end(),
            [](const auto& a, const auto& b) { return nan_last_less(a.first, b.first); });

  groups.assign(bounds.size(), {});
  for (const auto& entry : order) {
    Polygon p = boxes[entry.second];
    if (bounds.empty()) continue;
    const float x_max = x_range(p).second;
    // Picks the first piece whose limit the right edge does not pass, so bounds must ascend. With
    // bounds 99 and 199, an x_max of 99 goes to piece 0 and 150 to piece 1; 250 or NaN fits none,
    // and the box is dropped.
    size_t piece = 0;
    while (piece < bounds.size() && !(x_max <= static_cast<float>(bounds[piece]))) ++piece;
    if (piece == bounds.size()) continue;
    if (piece > 0) {
      const size_t n = std::min<size_t>(p.points.size(), 4);
      for (size_t i = 0; i < n; ++i) {
        // Makes x relative to its piece: after a limit of 99, x 100 becomes 0. A box that starts
        // in the previous piece is cut at 0.
        const float x = p.points[i].x - static_cast<float>(bounds[piece - 1]) - 1.0f;
        p.points[i].x = x > 0.0f ? x : 0.0f;
      }
    }
    // A piece without a factor keeps its boxes at the composite's scale.
    if (piece < factors.size()) p.scale(factors[piece]);
    groups[piece].push_back(std::move(p));
  }

  // Without group_nms the groups are returned unsuppressed, and also unsplit whatever topk is.
  if (!rpn->group_nms) return;
  for (std::vector<Polygon>& group : groups) {
    runner.DoNMS(group, group);
    if (rpn->topk >= 2) split_by_candidates(group);
  }
}

void BasePostprocessor::RevertResize(const std::vector<Polygon>& in, float factor,
                                     std::vector<Polygon>& out) {
  std::vector<Polygon> scaled = in;
  for (Polygon& p : scaled) p.scale(factor);
  out = std::move(scaled);
}

void BasePostprocessor::PostprocessCTPN(const std::vector<Polygon>& /*in*/,
                                        std::vector<Polygon>& /*out*/) {}

}  // namespace Thalvox
