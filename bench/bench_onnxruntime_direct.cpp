// The trained text detector on a page of W x H on T threads, through the
// network adapter on the ONNX Runtime engine beside ONNX Runtime's own run of
// the same model bytes and input, taking turns in one run. The direct session
// is built as the engine builds its sessions (intra-op threads T, one step at
// a time, the basic graph rewrites, spinning within a run and not after it)
// and reads the page where it lies; adapter_ratio is adapter / direct, the
// runtime layer's own cost. Built on the ONNX Runtime engine only.
#include <onnxruntime_cxx_api.h>
#include <onnxruntime_session_options_config_keys.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "backend/src/backend/base_network.h"
#include "backend/src/backend/mnn/mnn_tensor.h"
#include "bench/adapter_contender.h"
#include "bench/interleave.h"
#include "bench/real_detector.h"

namespace {

Ort::SessionOptions engine_options(int threads) {
  Ort::SessionOptions options;
  options.SetIntraOpNumThreads(threads);
  options.SetExecutionMode(ORT_SEQUENTIAL);
  options.SetInterOpNumThreads(1);
  options.SetGraphOptimizationLevel(ORT_ENABLE_BASIC);
  options.AddConfigEntry(kOrtSessionOptionsConfigAllowIntraOpSpinning, "1");
  options.AddConfigEntry(kOrtSessionOptionsConfigForceSpinningStop, "1");
  return options;
}

void BM_RealDetectorAdapterBesideOnnxRuntime(benchmark::State& state) {
  const std::string detector = bench::TrainedDetectorPath();
  if (detector.empty()) {
    state.SkipWithError("the trained networks were not fetched (scripts/bootstrap)");
    return;
  }
  const int threads = static_cast<int>(state.range(2));
  const std::vector<char> bytes = backend::read_bin_file(detector);
  const std::unique_ptr<backend::BaseNetwork> adapter = bench::BuildAdapter(bytes, threads);
  if (adapter == nullptr) {
    state.SkipWithError("the detector could not be built");
    return;
  }
  Ort::Env env(ORT_LOGGING_LEVEL_FATAL, "bench");
  Ort::Session session(env, bytes.data(), bytes.size(), engine_options(threads));
  Ort::AllocatorWithDefaultOptions allocator;
  const Ort::AllocatedStringPtr input_name = session.GetInputNameAllocated(0, allocator);
  const Ort::AllocatedStringPtr output_name = session.GetOutputNameAllocated(0, allocator);
  const char* input_names[] = {input_name.get()};
  const char* output_names[] = {output_name.get()};
  const Ort::MemoryInfo memory = Ort::MemoryInfo::CreateCpu(OrtDeviceAllocator, OrtMemTypeDefault);

  const std::vector<backend::Tensor> inputs{bench::TrainedDetectorPage(
      static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))};
  const std::vector<int> dims = inputs[0].GetTensorShape();
  const std::vector<int64_t> shape(dims.begin(), dims.end());
  float* page = inputs[0].GetDataPtr<float>();
  size_t count = 1;
  for (int64_t d : shape) count *= static_cast<size_t>(d);
  bench::AdapterRun run;
  std::vector<Ort::Value> results;
  bench::Interleave(state, {bench::AdapterContender(*adapter, inputs, run),
                            {"direct", [&] {
                               Ort::Value input = Ort::Value::CreateTensor<float>(
                                   memory, page, count, shape.data(), shape.size());
                               results = session.Run(Ort::RunOptions{nullptr}, input_names, &input,
                                                     1, output_names, 1);
                               benchmark::DoNotOptimize(results.data());
                             }}});
}
BENCHMARK(BM_RealDetectorAdapterBesideOnnxRuntime)->Apply(bench::DetectorCases);

}  // namespace

BENCHMARK_MAIN();
