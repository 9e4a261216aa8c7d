// The engine's threads: a session runs on the threads its schedule gives
// (the calling thread among them), and the engine's workers keep the core
// binding of the thread that started the session.
#include <dirent.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform/runtime_runs.h"
#include "tests/platform/trained_networks.h"

namespace {

using namespace trained_networks;

std::vector<std::string> thread_ids() {
  std::vector<std::string> ids;
  DIR* dir = opendir("/proc/self/task");
  if (dir == nullptr) return ids;
  while (const dirent* e = readdir(dir)) {
    if (e->d_name[0] != '.') ids.push_back(e->d_name);
  }
  closedir(dir);
  return ids;
}

// CPU time of each thread of the process, in clock ticks.
std::map<std::string, long> cpu_ticks() {
  std::map<std::string, long> ticks;
  for (const std::string& id : thread_ids()) {
    std::ifstream in("/proc/self/task/" + id + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The fields after the command name, which is in parentheses.
    const size_t close = text.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
      if (i == 14) utime = std::stol(field);
      if (i == 15) {
        stime = std::stol(field);
        break;
      }
    }
    ticks[id] = utime + stime;
  }
  return ticks;
}

// The threads whose CPU time grew between two readings.
std::vector<std::string> threads_that_ran(const std::map<std::string, long>& before,
                                          const std::map<std::string, long>& after) {
  std::vector<std::string> ran;
  for (const auto& [id, t] : after) {
    const auto was = before.find(id);
    if (t > (was == before.end() ? 0 : was->second)) ran.push_back(id);
  }
  return ran;
}

// The cores a thread may run on, as the kernel lists them ("0-1", "3").
std::string allowed_cores(const std::string& id) {
  std::ifstream in("/proc/self/task/" + id + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("Cpus_allowed_list:", 0) == 0)
      return line.substr(line.find_first_not_of(" \t", 18));
  }
  return "";
}

// Runs the trained detector on the drawn page on a session of the given
// threads, a few times, and gives the threads that did work meanwhile with
// the cores each may run on: the calling thread and those started with the
// session (an emulator's own threads of the process, and a thread the engine
// keeps for itself from the network's build on, are older).
std::map<std::string, std::string> threads_of_runs(int threads) {
  const std::string caller = std::to_string(static_cast<long>(syscall(SYS_gettid)));
  const std::vector<char> bytes = read_file(kRealNetworks + kDetector);
  Zinfer::NodeRefusal refusal;
  const auto net = build(bytes, &refusal);
  EXPECT_NE(net, nullptr) << refusal.reason;
  if (net == nullptr) return {};
  Zinfer::BackendConfig backend;
  Zinfer::ScheduleConfig config;
  config.numThread = threads;
  config.backendConfig = &backend;
  const std::vector<std::string> older = thread_ids();
  Zinfer::Session* session = net->createSession(config);
  EXPECT_NE(session, nullptr);
  std::vector<cv::Rect> lines;
  const std::vector<float> input = detector_input(text_page(&lines));
  const std::vector<int> shape = {1, 3, kPageHeight, kPageWidth};
  Zinfer::Tensor* in = net->getSessionInput(session, nullptr);
  net->resizeTensor(in, shape);
  std::unique_ptr<Zinfer::Tensor> host(
      Zinfer::Tensor::create(shape, halide_type_of<float>(), const_cast<float*>(input.data())));
  const auto before = cpu_ticks();
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(in->copyFromHostTensor(host.get()));
    EXPECT_EQ(0, net->runSession(session));
  }
  std::map<std::string, std::string> ran;
  for (const std::string& id : threads_that_ran(before, cpu_ticks())) {
    if (id == caller || std::find(older.begin(), older.end(), id) == older.end()) {
      ran[id] = allowed_cores(id);
    }
  }
  return ran;
}

TEST(EngineThreads, ASessionRunsOnItsThreadCount) {
  REQUIRE_REAL_NETWORKS();
  for (int threads : {1, 2}) {
    EXPECT_LE(threads_of_runs(threads).size(), static_cast<size_t>(threads)) << threads;
  }
}

TEST(EngineThreads, WorkersKeepTheCoresOfTheThreadThatStartedTheSession) {
  REQUIRE_REAL_NETWORKS();
  cpu_set_t two;
  CPU_ZERO(&two);
  CPU_SET(0, &two);
  CPU_SET(1, &two);
  ASSERT_EQ(0, sched_setaffinity(0, sizeof(two), &two));
  const std::map<std::string, std::string> ran = threads_of_runs(2);
  EXPECT_FALSE(ran.empty());
  for (const auto& [id, cores] : ran) EXPECT_EQ("0-1", cores) << id;
}

}  // namespace
