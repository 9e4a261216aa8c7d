// Cost of one overlap measure per pair of boxes, as the suppression stages
// pay it: exact clipping for quads, rasterising for other polygons.
#include <cmath>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "detection/src/base/geometry.h"

namespace {

using Pts = std::vector<cv::Point2f>;

constexpr float kPage = 640.0f;
constexpr int kPairs = 256;

// Convex polygon with n corners in clockwise screen order on a 640 x 640 page.
Pts RandomConvex(std::mt19937& rng, int n) {
  std::uniform_real_distribution<float> centre(60.0f, kPage - 60.0f);
  std::uniform_real_distribution<float> radius(10.0f, 60.0f);
  std::uniform_real_distribution<float> jitter(-0.3f, 0.3f);
  const float cx = centre(rng), cy = centre(rng), rx = radius(rng), ry = radius(rng);
  const float start = jitter(rng);
  Pts pts;
  for (int i = 0; i < n; ++i) {
    const float a = start + 2.0f * static_cast<float>(M_PI) * static_cast<float>(i) / n;
    pts.emplace_back(cx + rx * std::cos(a), cy + ry * std::sin(a));
  }
  return pts;
}

// Pairs that lie near each other, so that most of them overlap.
std::vector<std::pair<Pts, Pts>> MakePairs(int corners) {
  std::mt19937 rng(2024);
  std::uniform_real_distribution<float> shift(-30.0f, 30.0f);
  std::vector<std::pair<Pts, Pts>> pairs;
  for (int i = 0; i < kPairs; ++i) {
    Pts a = RandomConvex(rng, corners);
    Pts b = RandomConvex(rng, corners);
    const cv::Point2f d = a[0] - b[0] + cv::Point2f(shift(rng), shift(rng));
    for (cv::Point2f& p : b) p += d * 0.5f;
    pairs.emplace_back(std::move(a), std::move(b));
  }
  return pairs;
}

void BM_PolyIou(benchmark::State& state) {
  const auto pairs = MakePairs(4);
  size_t i = 0;
  for (auto _ : state) {
    const auto& [a, b] = pairs[i++ % pairs.size()];
    benchmark::DoNotOptimize(Thalvox::geometry::poly_iou(a, b));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PolyIou);

void BM_ArbitraryPolyIou(benchmark::State& state) {
  const auto pairs = MakePairs(6);
  size_t i = 0;
  for (auto _ : state) {
    const auto& [a, b] = pairs[i++ % pairs.size()];
    benchmark::DoNotOptimize(Thalvox::geometry::arbitrary_poly_iou(a, b, true));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ArbitraryPolyIou);

}  // namespace

BENCHMARK_MAIN();
