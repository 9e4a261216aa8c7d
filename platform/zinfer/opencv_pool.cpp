#include "platform/zinfer/opencv_pool.h"

#include <sched.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <opencv2/core.hpp>

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#include <sanitizer/tsan_interface.h>
#define ZINFER_POOL_HANDOVER_CHECKED 1
#endif
#endif

namespace Zinfer {
namespace {

// The pool hands work to its workers and back through its own atomics,
// which the thread checker cannot see (the pool is not built with it); in a
// build with the checker, the hand-over of the binding object is told to it.
void handed_over(const void* object) {
#ifdef ZINFER_POOL_HANDOVER_CHECKED
  __tsan_release(const_cast<void*>(object));
#else
  (void)object;
#endif
}

void taken_over(const void* object) {
#ifdef ZINFER_POOL_HANDOVER_CHECKED
  __tsan_acquire(const_cast<void*>(object));
#else
  (void)object;
#endif
}

// How long a session's start waits for the pool's workers to show up.
constexpr auto kWorkerRollCall = std::chrono::milliseconds(50);

// How often a part looks whether the others have arrived.
constexpr auto kRollCallStep = std::chrono::milliseconds(1);

// Binds each worker that takes a part to the given cores. The parts wait a
// moment for each other, so that they spread over every worker.
class BindWorkers : public cv::ParallelLoopBody {
 public:
  BindWorkers(const cpu_set_t& cores, int parts) : cores_(cores), parts_(parts) {}

  void operator()(const cv::Range& parts) const override {
    taken_over(this);
    sched_setaffinity(0, sizeof(cores_), &cores_);
    present_ += parts.size();
    const auto deadline = std::chrono::steady_clock::now() + kWorkerRollCall;
    while (present_.load() < parts_ && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(kRollCallStep);
    }
    handed_over(this);
  }

 private:
  const cpu_set_t cores_;
  const int parts_;
  mutable std::atomic<int> present_{0};
};

}  // namespace

void hold_opencv_pool(int threads) {
  if (cv::getNumThreads() != threads) cv::setNumThreads(threads);
}

void start_opencv_pool(int threads) {
  hold_opencv_pool(threads);
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (sched_getaffinity(0, sizeof(cores), &cores) != 0) return;
  const BindWorkers bind(cores, threads);
  handed_over(&bind);
  cv::parallel_for_(cv::Range(0, threads), bind, threads);
  taken_over(&bind);
}

}  // namespace Zinfer
