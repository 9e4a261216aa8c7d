// Square network input, configured sides and score ranking.
#include "engine/stage_input.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <opencv2/imgproc.hpp>

#include "engine/settings.h"

namespace ClassifierEngineV2 {
namespace {

// Magnitude at which a configured value stops growing: far beyond int, so
// a saturated value is out of every range and cannot overflow.
constexpr long long kSaturatedValue = 1LL << 40;

// The decimal integer after the first ":" of text (see target_side).
long long parse_block_integer(const std::string& text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) return 0;
  std::size_t i = colon + 1;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = std::min(value * 10 + (text[i] - '0'), kSaturatedValue);
  }
  return negative ? -value : value;
}

}  // namespace

int target_side(const std::map<std::string, std::string>& blocks, const std::string& key, int lo,
                int hi, int fallback) {
  const auto it = blocks.find(key);
  if (it == blocks.end()) return fallback;
  const long long v = parse_block_integer(it->second);
  return v >= lo && v <= hi ? static_cast<int>(v) : fallback;
}

void square_network_input(const cv::Mat& image, int side, ClassifierOutput& record,
                          backend::Tensor& input) {
  record.imgHeight = image.rows;
  record.imgWidth = image.cols;
  const float scale =
      static_cast<float>(static_cast<double>(side) / std::max(image.rows, image.cols));
  // OpenCV derives the size from the factor; a side that would shrink to
  // nothing keeps one pixel instead of making the resize refuse the page.
  cv::Size thin;
  const int width = cvRound(image.cols * static_cast<double>(scale));
  const int height = cvRound(image.rows * static_cast<double>(scale));
  if (width < 1 || height < 1) thin = cv::Size(std::max(width, 1), std::max(height, 1));
  cv::Mat resized;
  cv::resize(image, resized, thin, scale, scale, cv::INTER_LINEAR);
  const int top = (side - resized.rows) / 2;
  const int left = (side - resized.cols) / 2;
  constexpr int kGrey = network_input_settings::kBorderGrey;
  cv::Mat square;
  cv::copyMakeBorder(resized, square, top, side - resized.rows - top, left,
                     side - resized.cols - left, cv::BORDER_CONSTANT,
                     cv::Scalar(kGrey, kGrey, kGrey));
  input.AssignNormalisedPlanar(square, network_input_settings::kPixelCentre,
                               network_input_settings::kPixelScale);
}

std::vector<std::pair<int32_t, float>> rank_scores(const float* scores, int count) {
  std::vector<std::pair<int32_t, float>> ranked;
  ranked.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) ranked.emplace_back(i, scores[i]);
  std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    if (std::isnan(a.second)) return false;
    return std::isnan(b.second) || a.second > b.second;
  });
  return ranked;
}

const float* output_scores(backend::Tensor& output, const std::vector<int>& shape, int count) {
  if (shape.size() < 2 || shape[1] != count) return nullptr;
  if (output.GetElementCount() < count) return nullptr;
  output.to_float();
  return output.GetDataPtr<float>();
}

}  // namespace ClassifierEngineV2
