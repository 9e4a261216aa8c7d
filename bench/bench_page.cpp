// One page request end to end on the engine test package: orientation and
// language, classification and detection of a 1024 x 768 page.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "engine/engine.h"

namespace {

using ClassifierEngineV2::ClassifierOutput;
using ClassifierEngineV2::Engine;

// A page with a title, a table and handwriting blocks for the detector.
cv::Mat make_page() {
  cv::Mat page(768, 1024, CV_8UC3, cv::Scalar(60, 120, 200));
  cv::rectangle(page, cv::Rect(120, 40, 600, 60), cv::Scalar(255, 0, 0), cv::FILLED);
  cv::rectangle(page, cv::Rect(120, 200, 400, 300), cv::Scalar(0, 0, 255), cv::FILLED);
  for (int i = 0; i < 3; ++i) {
    cv::rectangle(page, cv::Rect(640, 200 + 120 * i, 300, 60), cv::Scalar(0, 255, 0), cv::FILLED);
  }
  return page;
}

void BM_ClassifyPage(benchmark::State& state) {
  auto engine = std::make_unique<Engine>();
  const std::string package = std::string(BREVANT_BINARY_DIR) + "/engine_package.pkg";
  if (engine->InitModels(package) != 0) {
    state.SkipWithError("the engine test package did not load (build target engine_package)");
    return;
  }
  const cv::Mat page = make_page();
  for (auto _ : state) {
    ClassifierOutput record;
    const int code = engine->Classify(page, record);
    benchmark::DoNotOptimize(code);
    benchmark::DoNotOptimize(record.numTable);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClassifyPage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
