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

// Binds each worker that takes a part to the given cores. The parts wait a
// moment for each other, so that they spread over every worker.
class BindWorkers : public cv::ParallelLoopBody {
 public:
  BindWorkers(const cpu_set_t& cores, int parts) : cores_(cores), parts_(parts) {}

  // The pool hands this object to its workers through its own atomics, which
  // the thread checker cannot see (the pool is not built with it); the
  // object's data is written once, before the hand-over, and the count of
  // parts that arrived is kept under the mutex.
  __attribute__((no_sanitize("thread"))) void operator()(const cv::Range& parts) const override {
    sched_setaffinity(0, sizeof(cores_), &cores_);
    std::unique_lock<std::mutex> lock(guard_);
    present_ += parts.size();
    arrived_.notify_all();
    arrived_.wait_for(lock, kWorkerRollCall, [this] { return present_ >= parts_; });
  }

 private:
  const cpu_set_t cores_;
  const int parts_;
  mutable std::mutex guard_;
  mutable std::condition_variable arrived_;
  mutable int present_ = 0;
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
  cv::parallel_for_(cv::Range(0, threads), BindWorkers(cores, threads), threads);
}

}  // namespace Zinfer
