// Box extraction and suppression on a synthetic 640 x 640 heat map of text
// lines, as the post-processing of one page pays them.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "detection/src/base/tensor.h"
#include "detection/src/post/base_postproc.h"
#include "detection/src/post/minrect_runner.h"
#include "detection/src/post/nms_runner.h"
#include "detection/src/wrap/param.h"

namespace {

constexpr int kSide = 640;

// Text lines of random length in two columns, some slightly tilted, with
// soft edges.
cv::Mat TextLines(int lines) {
  std::mt19937 rng(7);
  cv::Mat heat = cv::Mat::zeros(kSide, kSide, CV_32FC1);
  std::uniform_int_distribution<int> x0(0, 100), len(40, 200), h(6, 12);
  std::uniform_real_distribution<float> tilt(-3.0f, 3.0f), value(0.75f, 1.0f);
  const int rows = (lines + 1) / 2;
  const int pitch = kSide / rows;
  for (int i = 0; i < lines; ++i) {
    const int row = i / 2, column = i % 2;
    const int length = len(rng);
    const float cx = static_cast<float>(column * kSide / 2 + x0(rng) + length / 2);
    const cv::RotatedRect line({cx, static_cast<float>(row * pitch + pitch / 2)},
                               {static_cast<float>(length), static_cast<float>(h(rng))}, tilt(rng));
    cv::Point2f p[4];
    line.points(p);
    std::vector<cv::Point> poly;
    for (const cv::Point2f& q : p) poly.emplace_back(cvRound(q.x), cvRound(q.y));
    cv::fillConvexPoly(heat, poly, cv::Scalar(value(rng)));
  }
  cv::GaussianBlur(heat, heat, cv::Size(3, 3), 0);
  return heat;
}

std::vector<Thalvox::Polygon> Extract(const cv::Mat& heat) {
  std::vector<Thalvox::Tensor> maps{Thalvox::Tensor(heat)};
  std::vector<Thalvox::Polygon> boxes;
  Thalvox::MinrectRunner("tcbp", false, {0.5f}, {0.3f}, 16.0f, 0.5f, false).Run(maps, boxes);
  return boxes;
}

void BM_ExtractSingleMap(benchmark::State& state) {
  const std::vector<Thalvox::Tensor> heat{
      Thalvox::Tensor(TextLines(static_cast<int>(state.range(0))))};
  size_t boxes = 0;
  for (auto _ : state) {
    std::vector<Thalvox::Tensor> maps = heat;
    std::vector<Thalvox::Polygon> out;
    Thalvox::MinrectRunner("tcbp", false, {0.5f}, {0.3f}, 16.0f, 0.5f, false).Run(maps, out);
    boxes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["boxes"] = static_cast<double>(boxes);
}
BENCHMARK(BM_ExtractSingleMap)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);

void BM_ExtractRingsAndKernels(benchmark::State& state) {
  const cv::Mat soft = TextLines(static_cast<int>(state.range(0)));
  cv::Mat hard;
  cv::erode(soft, hard, cv::getStructuringElement(cv::MORPH_RECT, {5, 5}));
  for (auto _ : state) {
    std::vector<Thalvox::Tensor> maps{Thalvox::Tensor(soft), Thalvox::Tensor(hard)};
    std::vector<Thalvox::Polygon> out;
    Thalvox::MinrectRunner("tbe", false, {0.7f}, {0.5f}, 16.0f, 0.5f, false).Run(maps, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_ExtractRingsAndKernels)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);

// Standard then area-aware suppression over the extracted boxes and a
// shifted copy of each, so that every box meets a rival.
void BM_Suppress(benchmark::State& state) {
  std::vector<Thalvox::Polygon> boxes = Extract(TextLines(static_cast<int>(state.range(0))));
  const size_t n = boxes.size();
  for (size_t i = 0; i < n; ++i) {
    Thalvox::Polygon copy = boxes[i];
    for (cv::Point2f& p : copy.points) p += cv::Point2f(2.0f, 1.0f);
    copy.score *= 0.9f;
    boxes.push_back(copy);
  }
  const Thalvox::NMSRunner runner({{Thalvox::STANDARD_NMS, 0.1f}, {Thalvox::AREA_AWARE_NMS, 0.9f}},
                                  "class_specific");
  for (auto _ : state) {
    std::vector<Thalvox::Polygon> out;
    runner.DoNMS(boxes, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["boxes"] = static_cast<double>(boxes.size());
}
BENCHMARK(BM_Suppress)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

// The whole heat-map form: extraction, expansion, mapping back, filter and
// suppression.
void BM_PostprocessHeatMap(benchmark::State& state) {
  const std::vector<Thalvox::Tensor> maps{
      Thalvox::Tensor(TextLines(static_cast<int>(state.range(0))))};
  auto param = std::make_shared<Thalvox::SEGParam>("tcbp", "mnn");
  param->scale_used = 1.0f;
  param->expand_ratio = -1.0f;
  Thalvox::BasePostprocessor post;
  post.LoadConfig(param);
  for (auto _ : state) {
    std::vector<Thalvox::Polygon> out;
    post.Postprocess(maps, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_PostprocessHeatMap)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
