// Box extraction and suppression on a synthetic 640 x 640 heat map of text
// lines, as the post-processing of one page pays them.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <opencv2/imgproc.hpp>

#include "detection/src/base/geometry.h"
#include "detection/src/base/heat_map.h"
#include "detection/src/base/param.h"
#include "detection/src/post/base_postproc.h"
#include "detection/src/post/minrect_runner.h"
#include "detection/src/post/nms_runner.h"

namespace {

// Side of the square heat map in pixels; TextLines also derives its column and row spacing from
// it.
constexpr int kSide = 640;

// Text lines of random length in two columns, some slightly tilted, with
// soft edges.
cv::Mat TextLines(int lines) {
  // The fixed seed gives the same lines in every run with the same standard library, so timings
  // and box counts can be compared between runs.
  std::mt19937 rng(7);
  cv::Mat heat = cv::Mat::zeros(kSide, kSide, CV_32FC1);
  std::uniform_int_distribution<int> x0(0, 100), len(40, 200), h(6, 12);
  std::uniform_real_distribution<float> tilt(-3.0f, 3.0f), value(0.75f, 1.0f);
  // Rounded up so that an odd last line gets a row of its own. lines must be at least 1, since
  // rows is the divisor below; 64 lines give 32 rows with a pitch of 20 pixels.
  const int rows = (lines + 1) / 2;
  const int pitch = kSide / rows;
  for (int i = 0; i < lines; ++i) {
    const int row = i / 2, column = i % 2;
    const int length = len(rng);
    // Half the length is added because RotatedRect wants the centre. Before tilting, a line ends
    // at most 100 + 200 = 300 pixels into its 320-pixel column, so it does not run into the other
    // one.
    const float cx = static_cast<float>(column * kSide / 2 + x0(rng) + length / 2);
    const cv::RotatedRect line({cx, static_cast<float>(row * pitch + pitch / 2)},
                               {static_cast<float>(length), static_cast<float>(h(rng))}, tilt(rng));
    cv::Point2f p[4];
    line.points(p);
    std::vector<cv::Point> poly;
    // fillConvexPoly takes integer corners here, so the tilted rectangle is rounded to whole
    // pixels.
    for (const cv::Point2f& q : p) poly.emplace_back(cvRound(q.x), cvRound(q.y));
    cv::fillConvexPoly(heat, poly, cv::Scalar(value(rng)));
  }
  // A sigma of 0 makes OpenCV derive it from the kernel size.
  cv::GaussianBlur(heat, heat, cv::Size(3, 3), 0);
  return heat;
}

std::vector<Thalvox::Polygon> Extract(const cv::Mat& heat) {
  std::vector<Thalvox::Tensor> maps{Thalvox::Tensor(heat)};
  std::vector<Thalvox::Polygon> boxes;
  // The runner has the same arguments as in BM_ExtractSingleMap, so BM_Suppress works on the boxes
  // which that benchmark extracts.
  Thalvox::MinrectRunner("tcbp", false, {0.5f}, {0.3f}, 16.0f, 0.5f, false).Run(maps, boxes);
  return boxes;
}

void BM_ExtractSingleMap(benchmark::State& state) {
  const std::vector<Thalvox::Tensor> heat{
      Thalvox::Tensor(TextLines(static_cast<int>(state.range(0))))};
  size_t boxes = 0;
  for (auto _ : state) {
    // Every pass gives Run its own copy of the list; that copy and the construction of the runner
    // are part of the measured time.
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
  // Erosion takes the minimum over 5 x 5 pixels, which trims about 2 pixels from each side of a
  // line: one 12 pixels thick keeps about 8, one of 6 about 2.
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
  // The count is fixed before the loop, because the loop appends to the same vector and would
  // otherwise go on shifting its own copies.
  const size_t n = boxes.size();
  for (size_t i = 0; i < n; ++i) {
    // A separate copy is needed, as push_back may move the vector's storage.
    Thalvox::Polygon copy = boxes[i];
    for (cv::Point2f& p : copy.points) p += cv::Point2f(2.0f, 1.0f);
    // The lower score ranks each copy behind its original, for example 0.72 against 0.8.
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
  // Counts the boxes going in, originals and copies together, not the survivors.
  state.counters["boxes"] = static_cast<double>(boxes.size());
}
BENCHMARK(BM_Suppress)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

// Quads of text-line size at constant density (the page side grows with the
// square root of the count), a third of them with a slightly shifted rival,
// scores from a few values so that ties occur; in priority order.
std::vector<Thalvox::Polygon> ScatteredQuads(int n) {
  std::mt19937 rng(5);
  // The area grows in step with n, leaving 1600 square pixels per quad: 1000 quads get a side of
  // about 1265 and 10000 a side of 4000.
  const float side = 40.0f * std::sqrt(static_cast<float>(n));
  std::uniform_real_distribution<float> pos(0.0f, side), w(20.0f, 80.0f), h(8.0f, 16.0f),
      tilt(-0.1f, 0.1f);
  std::uniform_int_distribution<int> score(0, 9);
  std::vector<Thalvox::Polygon> boxes;
  while (static_cast<int>(boxes.size()) < n) {
    const float x = pos(rng), y = pos(rng), bw = w(rng), bh = h(rng), t = tilt(rng);
    const float c = std::cos(t), s = std::sin(t);
    // The corners go from (x, y) along the width, across the height and back, turned about the
    // first corner by t radians. With t = 0, a 40 x 10 quad at (100, 50) has corners (100, 50),
    // (140, 50), (140, 60) and (100, 60).
    std::vector<cv::Point2f> q{{x, y},
                               {x + bw * c, y + bw * s},
                               {x + bw * c - bh * s, y + bw * s + bh * c},
                               {x - bh * s, y + bh * c}};
    // Ten score values are possible, from 0.5 to 0.95 in steps of 0.05.
    boxes.emplace_back(q, 0.5f + 0.05f * static_cast<float>(score(rng)), 0);
    // Rivals become the 4th, 7th, 10th box and so on. The second test stops a rival from taking
    // the list past n.
    if (boxes.size() % 3 == 0 && static_cast<int>(boxes.size()) < n) {
      for (cv::Point2f& p : q) p += cv::Point2f(3.0f, 1.0f);
      // The rival draws its own score, so it may rank above the quad it was copied from.
      boxes.emplace_back(q, 0.5f + 0.05f * static_cast<float>(score(rng)), 0);
    }
  }
  // AllPairsSuppress takes list order as priority, so the highest score must come first; the
  // stable sort keeps ties in the order they were generated.
  std::stable_sort(
      boxes.begin(), boxes.end(),
      [](const Thalvox::Polygon& a, const Thalvox::Polygon& b) { return a.score > b.score; });
  return boxes;
}

// The greedy loop walking every later box: the cost before spatial pruning.
size_t AllPairsSuppress(const std::vector<Thalvox::Polygon>& boxes, float threshold) {
  struct Extent {
    float x0, y0, x1, y1;
  };
  std::vector<Extent> e(boxes.size());
  for (size_t i = 0; i < boxes.size(); ++i) {
    Extent& x = e[i];
    // The inverted start lets the first point set all four bounds. A polygon without points keeps
    // it, and the extent test below then skips every pair it is in.
    x = {FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (const cv::Point2f& p : boxes[i].points) {
      x = {std::min(x.x0, p.x), std::min(x.y0, p.y), std::max(x.x1, p.x), std::max(x.y1, p.y)};
    }
  }
  // In this mode boxes with different labels compete too, so the label test below does not skip
  // any pair.
  const std::string mode = "class_agnostic";
  std::vector<char> removed(boxes.size(), 0);
  std::vector<Thalvox::Polygon> kept;
  for (size_t i = 0; i < boxes.size(); ++i) {
    // A removed box suppresses nothing itself: if A removes B, a box C that overlaps only B is
    // kept.
    if (removed[i]) continue;
    kept.push_back(boxes[i]);
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      if (removed[j]) continue;
      if (boxes[i].label_id != boxes[j].label_id && mode == "class_specific") continue;
      // Boxes whose extents are apart cannot overlap, so four comparisons save the costly polygon
      // measure; extents that merely touch are still measured.
      if (e[j].y0 > e[i].y1 || e[j].x0 > e[i].x1 || e[j].y1 < e[i].y0 || e[j].x1 < e[i].x0)
        continue;
      if (Thalvox::geometry::poly_iou(boxes[i].points, boxes[j].points) > threshold) removed[j] = 1;
    }
  }
  return kept.size();
}

// Standard suppression of n quads, pruned, and the all-pairs walk on the same
// list in the same run (ratio = all_pairs / pruned time).
void BM_SuppressQuads(benchmark::State& state) {
  const std::vector<Thalvox::Polygon> boxes = ScatteredQuads(static_cast<int>(state.range(0)));
  size_t kept = 0;
  for (auto _ : state) {
    // Threshold and mode equal those of the all-pairs walk; change them in both places or the
    // ratio loses its meaning.
    const auto out = Thalvox::Polygon::poly_suppress(boxes, true, 0.1f, "class_agnostic");
    kept = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["kept"] = static_cast<double>(kept);
}
BENCHMARK(BM_SuppressQuads)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SuppressQuadsAllPairs(benchmark::State& state) {
  const std::vector<Thalvox::Polygon> boxes = ScatteredQuads(static_cast<int>(state.range(0)));
  size_t kept = 0;
  // The assignment keeps the result in use and also saves it for the counter.
  for (auto _ : state) benchmark::DoNotOptimize(kept = AllPairsSuppress(boxes, 0.1f));
  state.counters["kept"] = static_cast<double>(kept);
}
// The walk can visit n(n - 1) / 2 pairs, about 50 million for 10000 boxes; 100000 boxes, which the
// pruned benchmark also runs, would allow about 5 billion.
BENCHMARK(BM_SuppressQuadsAllPairs)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Both default stages (standard at 0.1, area-aware at 0.9) as post-processing
// runs them, sorting included.
void BM_SuppressQuadsBothStages(benchmark::State& state) {
  // The list arrives in descending score order, so any sorting inside DoNMS meets input that is
  // already ordered.
  const std::vector<Thalvox::Polygon> boxes = ScatteredQuads(static_cast<int>(state.range(0)));
  const Thalvox::NMSRunner runner({{Thalvox::STANDARD_NMS, 0.1f}, {Thalvox::AREA_AWARE_NMS, 0.9f}},
                                  "class_agnostic");
  size_t kept = 0;
  for (auto _ : state) {
    std::vector<Thalvox::Polygon> out;
    runner.DoNMS(boxes, out);
    kept = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["kept"] = static_cast<double>(kept);
}
BENCHMARK(BM_SuppressQuadsBothStages)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The whole heat-map form: extraction, expansion, mapping back, filter and
// suppression.
void BM_PostprocessHeatMap(benchmark::State& state) {
  const std::vector<Thalvox::Tensor> maps{
      Thalvox::Tensor(TextLines(static_cast<int>(state.range(0))))};
  auto param = std::make_shared<Thalvox::SEGParam>("tcbp", "mnn");
  // These fields are set before LoadConfig receives the parameters, and the loading stays outside
  // the timed loop.
  param->scale_used = 1.0f;
  param->expand_ratio = -1.0f;
  Thalvox::BasePostprocessor post;
  post.LoadConfig(param);
  for (auto _ : state) {
    // A new output vector in each pass keeps results from piling up and makes its growth part of
    // the cost.
    std::vector<Thalvox::Polygon> out;
    post.Postprocess(maps, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_PostprocessHeatMap)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
