#include "platform/zinfer/opencv_pool.h"

#include <sched.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include <opencv2/core.hpp>

namespace Zinfer {
namespace {

// How long a session's start waits for the pool's workers to show up.
constexpr auto kWorkerRollCall = std::chrono::milliseconds(50);

}  // namespace

void hold_opencv_pool(int threads) {
  if (cv::getNumThreads() != threads) cv::setNumThreads(threads);
}

// Each worker that takes a part binds itself; the parts wait a moment for
// each other, so that the parts spread over every worker.
void start_opencv_pool(int threads) {
  hold_opencv_pool(threads);
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (sched_getaffinity(0, sizeof(cores), &cores) != 0) return;
  std::mutex guard;
  std::condition_variable arrived;
  int present = 0;
  cv::parallel_for_(
      cv::Range(0, threads),
      [&](const cv::Range& parts) {
        sched_setaffinity(0, sizeof(cores), &cores);
        std::unique_lock<std::mutex> lock(guard);
        present += parts.size();
        arrived.notify_all();
        arrived.wait_for(lock, kWorkerRollCall, [&] { return present >= threads; });
      },
      threads);
}

}  // namespace Zinfer
