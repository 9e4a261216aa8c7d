// The fixed places that detection reports name, whatever the build: log
// readers match these file texts and lines. Every other report names the
// caller's own file and line.
#pragma once

#include "platform/report/fatal_report.h"

namespace Thalvox::log_place {

// Model construction: the weights member is missing.
inline constexpr report::LogPlace kMissingWeights{"src/wrap/detector.models", 180};

// The parameter set: a method value that names no detection method (printed
// on standard output as "<file>:<line>").
inline constexpr report::LogPlace kMethodNotFound{"src/core/object_detector", 110};

// Pre-processing: a strip layout that cannot be split.
inline constexpr report::LogPlace kStripSplit{"src/prep/base_preproc", 174};

// Detectors.
inline constexpr report::LogPlace kSegMethod{"src/dets/seg_detector", 19};
inline constexpr report::LogPlace kSegBatch{"src/dets/seg_detector", 35};
inline constexpr report::LogPlace kRpnFeatureCount{"src/dets/rpn_detector", 24};

// A polygon's coordinates come in (x, y) pairs.
inline constexpr report::LogPlace kPolygonPairs{"src/base/polygon", 11};

// Box extraction from heat maps.
inline constexpr report::LogPlace kBoxMethod{"src/post/watershed", 34};
inline constexpr report::LogPlace kDoubleHeads{"src/post/watershed", 104};
inline constexpr report::LogPlace kTripleGroups{"src/post/watershed", 165};
inline constexpr report::LogPlace kRectCandidates{"src/post/watershed", 495};
inline constexpr report::LogPlace kContourCandidates{"src/post/watershed", 602};

}  // namespace Thalvox::log_place
