// A page request keeps no more cores busy than its networks are given: the
// trained detector's package, whose networks run on two threads.
#include <sys/resource.h>

#include <chrono>
#include <string>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "engine/engine.h"

namespace ClassifierEngineV2 {
namespace {

#ifdef REAL_DETECTOR_PACKAGE
const std::string kPackage = REAL_DETECTOR_PACKAGE;
#else
const std::string kPackage;
#endif

// The threads each network of the package is given: detection and
// classification ask for 2 (loading sets QTOCR_POWER_LOW), orientation 1.
constexpr double kNetworkThreads = 2.0;
// Cores busy on average are CPU time over wall time; the margin covers the
// clock ticks the kernel counts CPU time in.
constexpr double kMargin = 0.25;

double cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

TEST(PageCores, APageRequestKeepsToItsNetworksThreads) {
  if (kPackage.empty())
    GTEST_SKIP() << "the trained networks were not found: run scripts/bootstrap";
  Engine engine;
  ASSERT_EQ(0, engine.InitModels(kPackage));
  cv::Mat page(1754, 1240, CV_8UC3, cv::Scalar::all(255));
  for (int line = 0; line < 20; ++line) {
    cv::putText(page, "The committee met on the third of May", cv::Point(60, 120 + 70 * line),
                cv::FONT_HERSHEY_SIMPLEX, 1.2, cv::Scalar::all(0), 2);
  }
  ClassifierOutput warm_up;
  ASSERT_EQ(0, engine.Classify(page, warm_up));
  const double cpu_before = cpu_seconds();
  const auto wall_before = std::chrono::steady_clock::now();
  for (int i = 0; i < 4; ++i) {
    ClassifierOutput record;
    ASSERT_EQ(0, engine.Classify(page, record));
  }
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_before).count();
  const double cores = (cpu_seconds() - cpu_before) / wall;
  EXPECT_LE(cores, kNetworkThreads + kMargin);
  std::printf("a page request kept %.2f cores busy on average\n", cores);
}

}  // namespace
}  // namespace ClassifierEngineV2
