// What the orientation and classification stages share: the square network
// input built from a page, the target sides read from config.yaml, and the
// score ranking.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <opencv2/core.hpp>

#include "backend/src/backend/mnn/mnn_tensor.h"
#include "engine/record/classifier_output.h"

namespace ClassifierEngineV2 {

// The square side configured in the block under key, or fallback when the
// key is missing or its value lies outside [lo, hi]. The value is the decimal
// integer after the block's first ":": leading white space skipped, an
// optional sign, then digits up to the first other character; no ":" or no
// digits read as 0, and values beyond int saturate.
int target_side(const std::map<std::string, std::string>& blocks, const std::string& key, int lo,
                int hi, int fallback);

// The page scaled so its longer side is T, centred on a grey T x T square,
// as a [1, 3, T, T] float tensor in B, G, R order with (v - 128) / 128, in
// input (whose elements are reused when it holds the last page's and no one
// shares them). Records the page's sides in the result.
void square_network_input(const cv::Mat& image, int side, ClassifierOutput& record,
                          backend::Tensor& input);

// (index, score) for every score, best first. Equal scores keep no defined
// order; a score that is not a number ranks last so the order stays strict.
std::vector<std::pair<int32_t, float>> rank_scores(const float* scores, int count);

// The scores of one network output, as floats, when its shape has at least
// two dimensions with `count` classes in the second and the tensor holds at
// least that many elements; null otherwise.
const float* output_scores(backend::Tensor& output, const std::vector<int>& shape, int count);

}  // namespace ClassifierEngineV2
