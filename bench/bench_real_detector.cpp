// The trained text detector on a page of W x H on T threads, through the
// network adapter beside OpenCV dnn's direct forward of the same graph,
// taking turns in one run. adapter_ratio is adapter / OpenCV dnn: on the
// OpenCV engine the runtime layer's own cost, on ONNX Runtime the engine's
// speed against OpenCV's. OpenCV reads the detector's Clip nodes in attribute
// form, written at build time (bench/clip_attribute_form.py), as its engine
// would rewrite them.
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/dnn.hpp>

#include "backend/src/backend/base_network.h"
#include "backend/src/backend/mnn/mnn_tensor.h"
#include "bench/adapter_contender.h"
#include "bench/interleave.h"
#include "bench/real_detector.h"

namespace {

#ifdef CLIP_ATTRIBUTE_DETECTOR
const std::string kAttributeForm = CLIP_ATTRIBUTE_DETECTOR;
#else
const std::string kAttributeForm;
#endif

void BM_RealDetectorAdapterBesideOpencvDnn(benchmark::State& state) {
  const std::string detector = bench::TrainedDetectorPath();
  if (detector.empty() || kAttributeForm.empty()) {
    state.SkipWithError("the trained networks were not fetched (scripts/bootstrap)");
    return;
  }
  const int threads = static_cast<int>(state.range(2));
  const std::unique_ptr<backend::BaseNetwork> adapter =
      bench::BuildAdapter(backend::read_bin_file(detector), threads);
  const std::vector<char> attribute_form = backend::read_bin_file(kAttributeForm);
  if (adapter == nullptr || attribute_form.empty()) {
    state.SkipWithError("the detector could not be built");
    return;
  }
  cv::dnn::Net net = cv::dnn::readNetFromONNX(attribute_form.data(), attribute_form.size());
  net.setPreferableBackend(cv::dnn::DNN_BACKEND_OPENCV);
  net.setPreferableTarget(cv::dnn::DNN_TARGET_CPU);

  const std::vector<backend::Tensor> inputs{bench::TrainedDetectorPage(
      static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))};
  const std::vector<int> dims = inputs[0].GetTensorShape();
  const cv::Mat blob(static_cast<int>(dims.size()), dims.data(), CV_32F,
                     inputs[0].GetDataPtr<float>());
  bench::AdapterRun run;
  cv::Mat result;
  bench::Interleave(state, {bench::AdapterContender(*adapter, inputs, run),
                            {"opencv_dnn", [&] {
                               // The pool is the process's: each side sizes
                               // it, as the OpenCV engine does before a run.
                               if (cv::getNumThreads() != threads) cv::setNumThreads(threads);
                               net.setInput(blob);
                               result = net.forward();
                               benchmark::DoNotOptimize(result.data);
                             }}});
}
BENCHMARK(BM_RealDetectorAdapterBesideOpencvDnn)->Apply(bench::DetectorCases);

}  // namespace

BENCHMARK_MAIN();
