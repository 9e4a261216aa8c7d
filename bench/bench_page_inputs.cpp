// Turning the caller's page inputs into BGR images: in-place image records,
// converted records and NV21 camera frames, at camera resolution.
#include <vector>

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>

#include "jni/image_input.h"

namespace {

using namespace BrevantUtilsV2;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

void BM_ImageRecord(benchmark::State& state) {
  const auto format = static_cast<int32_t>(state.range(0));
  const int bpp = msImageBytesPerPixel(format);
  // The cast makes the whole product std::size_t; at three bytes per pixel it comes to 1920 * 1080
  // * 3 = 6,220,800 bytes.
  std::vector<unsigned char> pixels(static_cast<std::size_t>(kWidth) * kHeight * bpp, 100);
  const _MsImage record{pixels.data(), kWidth, kHeight, format, 0};
  for (auto _ : state) {
    // Declared inside the loop so that each iteration starts from an empty image, with no buffer
    // left over from the previous one.
    cv::Mat image;
    benchmark::DoNotOptimize(msimage2mat(record, image));
    benchmark::DoNotOptimize(image.data);
  }
  // Counts source bytes, not BGR output, so rates across formats reflect their differing pixel
  // sizes.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * pixels.size());
}
BENCHMARK(BM_ImageRecord)->Arg(kMsBGR)->Arg(kMsRGB)->Arg(kMsRGBA)->Arg(kMsBGRA)->Arg(kMsGray);

void BM_Nv21Frame(benchmark::State& state) {
  // NV21 holds a full-size Y plane, then interleaved VU at quarter resolution: 2,073,600 * 3 / 2 =
  // 3,110,400 bytes.
  std::vector<unsigned char> frame(static_cast<std::size_t>(kWidth) * kHeight * 3 / 2, 128);
  for (auto _ : state) {
    cv::Mat image;
    benchmark::DoNotOptimize(nv21ToBgr(frame.data(), frame.size(), kWidth, kHeight, image));
    benchmark::DoNotOptimize(image.data);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * frame.size());
}
BENCHMARK(BM_Nv21Frame);

}  // namespace

BENCHMARK_MAIN();
