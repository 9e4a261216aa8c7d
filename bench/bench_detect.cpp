// Detection end to end on a marked page: configuration, pre-processing, the
// network, box extraction, expansion and suppression, and the output items;
// and the per-detection configuration alone.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include <opencv2/imgproc.hpp>

#include "detection/src/core/object_detector.h"
#include "detection/src/wrap/thalvox.h"

namespace {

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
  if (network.empty()) return nullptr;
  const std::string config = kConfigText;
  const std::map<std::string, const void*> data = {{"config.yaml", config.data()},
                                                   {"detection.mnn", network.data()}};
  const std::map<std::string, unsigned int> sizes = {
      {"config.yaml", static_cast<unsigned int>(config.size())},
      {"detection.mnn", static_cast<unsigned int>(network.size())}};
  return std::make_unique<Thalvox::Model>(data, sizes, 0);
}

// A white page of the given width and height with text-line-like red and
// blue bars.
cv::Mat Page(int width, int height) {
  cv::Mat page(height, width, CV_8UC3, cv::Scalar(255, 255, 255));
  for (int y = 40; y + 30 < height; y += 60) {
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
  const cv::Mat page = Page(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  Thalvox::RuntimeConfig runtime;
  std::vector<Thalvox::OutputItem> items;
  Thalvox::TimeCosts times;
  for (auto _ : state) {
    Thalvox::Detect(*model, runtime, page, items, times);
    benchmark::DoNotOptimize(items.data());
  }
  state.counters["boxes"] = static_cast<double>(items.size());
}
BENCHMARK(BM_Detect)->Args({640, 480})->Args({1280, 960})->Unit(benchmark::kMillisecond);

void BM_DetectConfiguration(benchmark::State& state) {
  Thalvox::ObjectDetector detector(nullptr);
  Thalvox::RuntimeConfig runtime;
  runtime.insize_steps = 2;
  for (auto _ : state) {
    detector.InitConfig(kConfig);
    detector.UpdateConfig(runtime);
    benchmark::DoNotOptimize(detector.param().get());
  }
}
BENCHMARK(BM_DetectConfiguration);

}  // namespace

BENCHMARK_MAIN();
