// The image-to-network-input path of the host tensor (construction from a
// 640 x 640 BGR page, channel-first reordering, float conversion and
// normalisation) beside OpenCV's blobFromImage doing the same work.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/dnn.hpp>

#include "backend/src/backend/mnn/tensor.h"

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

}  // namespace

BENCHMARK_MAIN();
