// The image-to-network-input path of the host tensor (construction from a
// 640 x 640 BGR page, channel-first reordering, float conversion and
// normalisation) beside OpenCV's blobFromImage doing the same work.
#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/dnn.hpp>

#include "backend/src/backend/mnn/mnn_tensor.h"
#include "bench/interleave.h"

namespace {

constexpr int kSide = 640;

cv::Mat page() {
  cv::Mat image(kSide, kSide, CV_8UC3);
  cv::randu(image, cv::Scalar::all(0), cv::Scalar::all(256));
  return image;
}

void BM_HostTensorInput(benchmark::State& state) {
  const cv::Mat image = page();
  for (auto _ : state) {
    backend::Tensor t({image}, "cpu");
    t.Permute({0, 3, 1, 2});
    t.to_float();
    t -= 128.0f;
    t /= 128.0f;
    benchmark::DoNotOptimize(t.GetDataPtr<float>());
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_HostTensorInput)->Unit(benchmark::kMicrosecond);

void BM_BlobFromImage(benchmark::State& state) {
  const cv::Mat image = page();
  for (auto _ : state) {
    cv::Mat blob = cv::dnn::blobFromImage(image, 1.0 / 128.0, cv::Size(), cv::Scalar::all(128),
                                          false, false, CV_32F);
    benchmark::DoNotOptimize(blob.data);
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_BlobFromImage)->Unit(benchmark::kMicrosecond);

// The reordering alone, on uint8 and on float elements.
void BM_PermuteChannelsFirst(benchmark::State& state) {
  backend::Tensor t({page()}, "cpu");
  if (state.range(0) == 1) t.to_float();
  for (auto _ : state) {
    backend::Tensor copy(t);
    copy.Permute({0, 3, 1, 2});
    benchmark::DoNotOptimize(copy.GetRawTensor());
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide * 3);
}
BENCHMARK(BM_PermuteChannelsFirst)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The page stages' input on warm buffers at two page sizes: the fused pass
// into a reused tensor and the five-pass route, each beside blobFromImage
// writing into a reused blob, taking turns in one run.
void BM_NetworkInputInterleaved(benchmark::State& state) {
  cv::Mat image(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), CV_8UC3);
  cv::randu(image, cv::Scalar::all(0), cv::Scalar::all(256));
  backend::Tensor fused(backend::kFloat32, {1}, "cpu");
  cv::Mat blob;
  bench::Interleave(state, {{"fused",
                             [&] {
                               fused.AssignNormalisedPlanar(image, 128.0f, 128.0f);
                               benchmark::DoNotOptimize(fused.GetDataPtr<float>());
                             }},
                            {"five_pass",
                             [&] {
                               backend::Tensor t({image}, "cpu");
                               t.Permute({0, 3, 1, 2});
                               t.to_float();
                               t -= 128.0f;
                               t /= 128.0f;
                               benchmark::DoNotOptimize(t.GetDataPtr<float>());
                             }},
                            {"blob", [&] {
                               cv::dnn::blobFromImage(image, blob, 1.0 / 128.0, cv::Size(),
                                                      cv::Scalar::all(128), false, false, CV_32F);
                               benchmark::DoNotOptimize(blob.data);
                             }}});
}
BENCHMARK(BM_NetworkInputInterleaved)
    ->Args({640, 640})
    ->Args({768, 1024})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
