// Detection end to end on a marked page: configuration, pre-processing, the
// network, box extraction, expansion and suppression, and the output items;
// and the per-detection configuration alone.
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <opencv2/dnn.hpp>
#include <opencv2/imgproc.hpp>

#include "bench/interleave.h"
#include "detection/src/core/object_detector.h"
#include "detection/src/wrap/thalvox.h"

namespace {

// Holds the same four detection settings as kConfigText, already split into strings, so
// BM_DetectConfiguration can hand them straight to InitConfig.
const std::map<std::string, std::string> kConfig = {{"DEVICE", "cpu"},     {"DET_METHOD", "tcbp"},
                                                    {"DET_THRESH", "0.5"}, {"DET_INSIZE", "1280"},
                                                    {"BACKEND", ""},       {"USE_AMP", ""}};

// The configuration as the model's file holds it.
constexpr const char* kConfigText =
    "detection:\n  DEVICE: cpu\n  DET_METHOD: tcbp\n  DET_THRESH: 0.5\n  DET_INSIZE: 1280\n";

std::unique_ptr<Thalvox::Model> LoadModel() {
  std::ifstream in(BREVANT_BINARY_DIR "/detection_model_networks/colour_marker.onnx",
                   std::ios::binary);
  const std::string network((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that cannot be opened reads as no characters, so this one test covers a missing network
  // as well as an empty one.
  if (network.empty()) return nullptr;
  const std::string config = kConfigText;
  // The pointers lead into the local strings config and network, which end with this function, so
  // the model must be done with them when its constructor returns.
  const std::map<std::string, const void*> data = {{"config.yaml", config.data()},
                                                   {"detection.mnn", network.data()}};
  // Sizes go under the same keys as the pointers, because the network is binary and may contain
  // zero bytes.
  const std::map<std::string, unsigned int> sizes = {
      {"config.yaml", static_cast<unsigned int>(config.size())},
      {"detection.mnn", static_cast<unsigned int>(network.size())}};
  return std::make_unique<Thalvox::Model>(data, sizes, 0);
}

// A white page of the given width and height with text-line-like red and
// blue bars.
cv::Mat Page(int width, int height) {
  // cv::Mat takes rows before columns, hence height first.
  cv::Mat page(height, width, CV_8UC3, cv::Scalar(255, 255, 255));
  // Bars are 24 pixels high and start every 60; the margin of 30 keeps the last one on the page. A
  // height of 480 gives seven bars, at y = 40 to 400.
  for (int y = 40; y + 30 < height; y += 60) {
    // Colours are in BGR order, so the first bar (40 / 60 = 0, even) is red and the next (100 / 60
    // = 1) blue.
    const cv::Scalar colour = (y / 60) % 2 == 0 ? cv::Scalar(0, 0, 255) : cv::Scalar(255, 0, 0);
    cv::rectangle(page, cv::Rect(40, y, width / 2, 24), colour, cv::FILLED);
  }
  return page;
}

void BM_Detect(benchmark::State& state) {
  const std::unique_ptr<Thalvox::Model> model = LoadModel();
  if (!model) {
    state.SkipWithError("detection_model_networks not generated");
    return;
  }
  // The page is drawn before the timed loop; the two arguments are width and height in that order.
  const cv::Mat page = Page(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  Thalvox::RuntimeConfig runtime;
  std::vector<Thalvox::OutputItem> items;
  Thalvox::TimeCosts times;
  for (auto _ : state) {
    Thalvox::Detect(*model, runtime, page, items, times);
    benchmark::DoNotOptimize(items.data());
  }
  // Read after the loop, so it gives the box count that the last Detect left in items.
  state.counters["boxes"] = static_cast<double>(items.size());
}
BENCHMARK(BM_Detect)->Args({640, 480})->Args({1280, 960})->Unit(benchmark::kMillisecond);

void BM_DetectConfiguration(benchmark::State& state) {
  // No model is needed here, since the loop calls only the configuration methods and runs no
  // network.
  Thalvox::ObjectDetector detector(nullptr);
  Thalvox::RuntimeConfig runtime;
  runtime.insize_steps = 2;
  for (auto _ : state) {
    // Both calls are repeated in every pass, so the measured time is one InitConfig followed by
    // one UpdateConfig.
    detector.InitConfig(kConfig);
    detector.UpdateConfig(runtime);
    benchmark::DoNotOptimize(detector.param().get());
  }
}
BENCHMARK(BM_DetectConfiguration);

// Returns an empty string when the file cannot be opened; callers test for that instead of a
// separate error.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The heat-map method on the one-layer dark-box network at input size side,
// binarisation 0.3 and box threshold 0.7.
std::unique_ptr<Thalvox::Model> DarkBoxModel(int side) {
  const std::string network = FileText(BREVANT_BINARY_DIR "/bench_networks/dark_boxes.onnx");
  if (network.empty()) return nullptr;
  // The thresholds 0.7 and 0.3 must stay equal to those given to the peer in BM_DetectBesidePeer,
  // or the two detectors would no longer do comparable work.
  const std::string config =
      "detection:\n  DEVICE: cpu\n  DET_METHOD: tcbp\n  DET_THRESH: 0.7\n"
      "  DET_INSIZE: " +
      std::to_string(side) + "\n  DET_EXPAND: 0\n  THRESH_FG: 0.3\n  THRESH_BG: 0.3\n";
  const std::map<std::string, const void*> data = {{"config.yaml", config.data()},
                                                   {"detection.mnn", network.data()}};
  const std::map<std::string, unsigned int> sizes = {
      {"config.yaml", static_cast<unsigned int>(config.size())},
      {"detection.mnn", static_cast<unsigned int>(network.size())}};
  return std::make_unique<Thalvox::Model>(data, sizes, 0);
}

// A white square page with n dark boxes, one per cell of a square grid.
cv::Mat DarkBoxPage(int side, int n) {
  cv::Mat page(side, side, CV_8UC3, cv::Scalar::all(255));
  // The smallest square grid with room for n boxes: n = 10 gives 4 cells a side, so at side 640 a
  // cell is 160 pixels and a box 80 x 48.
  const int grid = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  const double cell = static_cast<double>(side) / grid;
  // The minimums keep tiny cells from producing empty boxes. The densest case here, 3000 boxes at
  // side 640, has cells of about 11.6 pixels and boxes of 5 x 3.
  const int w = std::max(4, static_cast<int>(cell * 0.5));
  const int h = std::max(3, static_cast<int>(cell * 0.3));
  for (int i = 0; i < n; ++i) {
    // A box starts a quarter into its cell and fills at most about half of it, which leaves white
    // between neighbours. With 160-pixel cells, box 5 of 10 is in column 1, row 1 and starts at
    // (200, 216).
    const int x = static_cast<int>((i % grid) * cell + cell * 0.25);
    const int y = static_cast<int>((i / grid) * cell + cell * 0.35);
    cv::rectangle(page, cv::Rect(x, y, w, h), cv::Scalar::all(0), cv::FILLED);
  }
  return page;
}

// Mean of the corner points; an empty list gives (0, 0) and avoids dividing by zero.
cv::Point2f Centre(const std::vector<cv::Point2f>& points) {
  cv::Point2f c(0.0f, 0.0f);
  for (const cv::Point2f& p : points) c += p;
  return points.empty() ? c : c * (1.0f / static_cast<float>(points.size()));
}

// Boxes of both sides whose centres pair up one to one within a pixel or
// two, by nearest centre.
size_t MatchedBoxes(const std::vector<Thalvox::OutputItem>& ours,
                    const std::vector<std::vector<cv::Point>>& peer) {
  std::vector<cv::Point2f> theirs;
  for (const auto& poly : peer) {
    std::vector<cv::Point2f> pts(poly.begin(), poly.end());
    theirs.push_back(Centre(pts));
  }
  // Marks peer boxes already taken, so that two of our boxes cannot both count the same one.
  std::vector<char> used(theirs.size(), 0);
  size_t matched = 0;
  for (const Thalvox::OutputItem& item : ours) {
    std::vector<cv::Point2f> pts;
    // Points are a flat x, y, x, y list; the k + 1 test ignores a last x without its y.
    for (size_t k = 0; k + 1 < item.points.size(); k += 2) {
      pts.emplace_back(static_cast<float>(item.points[k]), static_cast<float>(item.points[k + 1]));
    }
    const cv::Point2f c = Centre(pts);
    // An index one past the end means that no peer box has been found yet.
    size_t best = theirs.size();
    float best_d = 2.5f;
    for (size_t j = 0; j < theirs.size(); ++j) {
      const float d = static_cast<float>(cv::norm(theirs[j] - c));
      // best_d starts as the distance limit and then shrinks to the nearest free box so far. With
      // peers 1 and 2 pixels away, in that order, the first sets it to 1 and the second is
      // refused. Matching is greedy: a box taken by an earlier item is not given back.
      if (!used[j] && d <= best_d) {
        best_d = d;
        best = j;
      }
    }
    if (best < theirs.size()) {
      used[best] = 1;
      ++matched;
    }
  }
  return matched;
}

// Minor page faults per call of f, over a few calls.
template <typename F>
double FaultsPerCall(F&& f) {
  constexpr int kCalls = 5;
  // The counters are running totals for the whole process, so the difference includes faults taken
  // by worker threads during the calls. Twelve faults over the five calls are reported as 2.4.
  rusage before{}, after{};
  getrusage(RUSAGE_SELF, &before);
  for (int i = 0; i < kCalls; ++i) f();
  getrusage(RUSAGE_SELF, &after);
  return static_cast<double>(after.ru_minflt - before.ru_minflt) / kCalls;
}

// The whole Detect of the heat-map method beside OpenCV's DB text detector
// on the same network (read as a 2-D map), the same page and thresholds,
// taking turns in one run; ratio = ours / peer. Arguments: input size, boxes.
void BM_DetectBesidePeer(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const int n = static_cast<int>(state.range(1));
  const std::unique_ptr<Thalvox::Model> model = DarkBoxModel(side);
  const std::string peer_network =
      FileText(BREVANT_BINARY_DIR "/bench_networks/dark_boxes_2d.onnx");
  // Both networks are required, since the run is only meaningful as a comparison.
  if (!model || peer_network.empty()) {
    state.SkipWithError("bench_networks not generated");
    return;
  }
  cv::dnn::Net net = cv::dnn::readNetFromONNX(peer_network.data(), peer_network.size());
  // Pins the peer to OpenCV's own CPU implementation, whatever other backends the library was
  // built with.
  net.setPreferableBackend(cv::dnn::DNN_BACKEND_OPENCV);
  net.setPreferableTarget(cv::dnn::DNN_TARGET_CPU);
  cv::dnn::TextDetectionModel_DB peer(net);
  peer.setBinaryThreshold(0.3f).setPolygonThreshold(0.7f);
  // The input size equals the page size, so the peer does not have to scale the page; 128 is
  // subtracted from each channel and the channel order is kept.
  peer.setInputParams(1.0, cv::Size(side, side), cv::Scalar::all(128), false);

  const cv::Mat page = DarkBoxPage(side, n);
  Thalvox::RuntimeConfig runtime;
  std::vector<Thalvox::OutputItem> items;
  Thalvox::TimeCosts times;
  std::vector<std::vector<cv::Point>> found;
  // One untimed call of each detector supplies the boxes to compare and takes first-use costs out
  // of the fault counts and timings below.
  Thalvox::Detect(*model, runtime, page, items, times);
  peer.detect(page, found);
  const size_t matched = MatchedBoxes(items, found);
  state.counters["ours_boxes"] = static_cast<double>(items.size());
  state.counters["peer_boxes"] = static_cast<double>(found.size());
  state.counters["matched"] = static_cast<double>(matched);
  // Equal counts with every box of ours matched mean a one-to-one pairing. Anything else ends the
  // run, because times for different results would not be comparable.
  if (items.size() != found.size() || matched != items.size()) {
    state.SkipWithError("the two detectors found different boxes");
    return;
  }
  state.counters["ours_faults"] =
      FaultsPerCall([&] { Thalvox::Detect(*model, runtime, page, items, times); });
  state.counters["peer_faults"] = FaultsPerCall([&] { peer.detect(page, found); });
  // The lambdas capture by reference and reuse items and found, so both sides keep their result
  // vectors between turns.
  bench::Interleave(state, {{"ours",
                             [&] {
                               Thalvox::Detect(*model, runtime, page, items, times);
                               benchmark::DoNotOptimize(items.data());
                             }},
                            {"peer", [&] {
                               peer.detect(page, found);
                               benchmark::DoNotOptimize(found.data());
                             }}});
}
// Every input size is combined with every box count, which makes eight runs.
BENCHMARK(BM_DetectBesidePeer)
    ->ArgsProduct({{640, 1280}, {10, 100, 1000, 3000}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
