// One prediction of the generated direction network on a 512 x 512 page,
// through the network adapter and directly with OpenCV's dnn module, in the
// same run; the adapter's overhead is printed as a ratio at the end.
#include <cstdio>
#include <fstream>
#include <map>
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
#include "bench/page_tensor.h"

namespace {

// Times a forward pass of one ONNX network in two ways, each in a benchmark of its own and then
// both in an interleaved one. Each benchmark first checks that the network file opens and
// otherwise skips; the file is read and the network built before the timed loop. The two
// stand-alone benchmarks also make one untimed pass first. RatioReporter collects their times as
// the library reports them, so main can print the quotient only after the runs. The interleaved
// benchmark reports through Interleave and has no part in that quotient.
constexpr int kSide = 512;
// Must equal the function name given to BENCHMARK, because PrintRatio looks the time up under it.
// After a rename on one side only, the lookup fails and the ratio line is silently left out.
const char* const kAdapter = "BM_AdapterPredict";
const char* const kDirect = "BM_OpenCvDnnForward";

std::string network_path() {
  return std::string(BREVANT_BINARY_DIR) + "/test_networks/direction.onnx";
}

// Tests only that the file can be opened, not that it holds a usable network. The benchmarks call
// it before reading, so a build without the generated networks gives skipped rows.
bool network_present() { return std::ifstream(network_path()).good(); }

// The page as both sides take it: [1, 3, H, W] float, (v - 128) / 128.
backend::Tensor page_tensor() { return bench::RandomPageTensor(kSide, kSide, 128.0f, 128.0f); }

// The network through the adapter, on one thread.
std::unique_ptr<backend::BaseNetwork> adapter_for(const std::vector<char>& bytes) {
  backend::BaseNetworkBuilder builder;
  builder.option_.num_threads = 1;
  return std::unique_ptr<backend::BaseNetwork>(
      builder.BuildNetwork(nullptr, 0, bytes.data(), static_cast<int>(bytes.size()), 0));
}

// The same network run by OpenCV's dnn module directly, on its own CPU backend.
cv::dnn::Net dnn_net_for(const std::vector<char>& bytes) {
  cv::dnn::Net net = cv::dnn::readNetFromONNX(bytes.data(), bytes.size());
  net.setPreferableBackend(cv::dnn::DNN_BACKEND_OPENCV);
  net.setPreferableTarget(cv::dnn::DNN_TARGET_CPU);
  return net;
}

void BM_AdapterPredict(benchmark::State& state) {
  if (!network_present()) {
    state.SkipWithError("test networks not generated");
    return;
  }
  const std::vector<char> bytes = backend::read_bin_file(network_path());
  const std::unique_ptr<backend::BaseNetwork> net = adapter_for(bytes);
  const std::vector<backend::Tensor> inputs{page_tensor()};
  std::vector<backend::Tensor> outputs;
  std::vector<std::vector<int>> shapes;
  net->Predict(inputs, {}, {}, outputs, shapes);  // plans for this size
  for (auto _ : state) {
    // Emptied inside the timed part, so each prediction starts with empty result vectors, as the
    // untimed one did; the vectors keep their own capacity.
    outputs.clear();
    shapes.clear();
    net->Predict(inputs, {}, {}, outputs, shapes);
    benchmark::DoNotOptimize(outputs.data());
  }
}
BENCHMARK(BM_AdapterPredict)->Unit(benchmark::kMillisecond);

void BM_OpenCvDnnForward(benchmark::State& state) {
  if (!network_present()) {
    state.SkipWithError("test networks not generated");
    return;
  }
  const std::vector<char> bytes = backend::read_bin_file(network_path());
  cv::dnn::Net net = dnn_net_for(bytes);
  const backend::Tensor input = page_tensor();
  const std::vector<int> dims = input.GetTensorShape();
  // A header over the tensor's floats, not a copy: for this page the shape is 1 x 3 x 512 x 512,
  // which is 786432 floats or 3 MiB. The tensor must outlive the blob.
  const cv::Mat blob(static_cast<int>(dims.size()), dims.data(), CV_32F, input.GetDataPtr<float>());
  const std::vector<cv::String> names{"output1", "output2"};
  std::vector<cv::Mat> results;
  net.setInput(blob, "input");
  // The first forward also sets the layers up for this input shape, so it is kept out of the
  // timing.
  net.forward(results, names);
  for (auto _ : state) {
    net.setInput(blob, "input");
    net.forward(results, names);
    benchmark::DoNotOptimize(results.data());
  }
}
BENCHMARK(BM_OpenCvDnnForward)->Unit(benchmark::kMillisecond);

// Both sides taking turns in one run; ratio = adapter / direct.
void BM_AdapterBesideOpenCvDnn(benchmark::State& state) {
  if (!network_present()) {
    state.SkipWithError("test networks not generated");
    return;
  }
  const std::vector<char> bytes = backend::read_bin_file(network_path());
  const std::unique_ptr<backend::BaseNetwork> adapter = adapter_for(bytes);
  cv::dnn::Net net = dnn_net_for(bytes);
  const std::vector<backend::Tensor> inputs{page_tensor()};
  const std::vector<int> dims = inputs[0].GetTensorShape();
  const cv::Mat blob(static_cast<int>(dims.size()), dims.data(), CV_32F,
                     inputs[0].GetDataPtr<float>());
  const std::vector<cv::String> names{"output1", "output2"};
  bench::AdapterRun run;
  std::vector<cv::Mat> results;
  bench::Interleave(state, {bench::AdapterContender(*adapter, inputs, run),
                            {"direct", [&] {
                               net.setInput(blob, "input");
                               net.forward(results, names);
                               benchmark::DoNotOptimize(results.data());
                             }}});
}
BENCHMARK(BM_AdapterBesideOpenCvDnn)->Unit(benchmark::kMillisecond);

// Keeps the mean real time of each benchmark to print the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Aggregate rows (mean, median and so on) and skipped runs are passed over, so that neither
      // replaces a measured time.
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
        // Real time per iteration in the benchmark's own unit. Both sides are registered in
        // milliseconds, so the units cancel in the ratio; 12 ms against 10 ms prints 1.200.
        times_[run.run_name.function_name] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatio() const {
    const auto adapter = times_.find(kAdapter);
    const auto direct = times_.find(kDirect);
    // A side that was filtered out or skipped has no entry, and then nothing is printed; the last
    // test keeps the division off zero.
    if (adapter == times_.end() || direct == times_.end() || direct->second <= 0) return;
    std::printf("adapter / direct OpenCV dnn: %.3f\n", adapter->second / direct->second);
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio();
  benchmark::Shutdown();
  return 0;
}
