// What the first title requests of a process cost, as an application feels
// it: each sample starts this program afresh, pinned to one core, which
// labels one title of each rule domain in both passes (the first requests
// that reach every domain) and reports their time together and the anonymous
// memory the process gained meanwhile (RssAnon). "native" runs the title
// driver as the title entry does; "jvm" starts a JVM bound to the shared
// library's ClassifyTitle and makes the same requests through it. The
// counters are the medians over the samples:
//   bench_title_start --benchmark_filter=Native
// BREVANT_BENCH_BINARY_DIR names another build's folder (its
// jni/libbrevantv2.so and java/classes) for the JVM samples.
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/child_process.h"
#include "bench/title_jvm.h"
#include "engine/record/classifier_output.h"
#include "engine/tag_mapping.h"
#include "rules/title/title_driver.h"

namespace {

using ClassifierEngineV2::ClassifierOutput;

// One title that each rule domain labels (contract, invoice, exam, notes,
// bank, identity, medical and meeting titles), so that every matcher and
// rule table is built on the way.
constexpr const char* kFirstTitles[] = {
    "劳动合同书", "增值税专用发票",           "数学试卷-期中", "数学笔记",
    "银行流水",   "中华人民共和国居民身份证", "体检报告单",    "会仪记录",
};
constexpr float kPageArea = 1000.0f;
constexpr const char* kChildFlag = "--first-titles-child";
// Samples per figure; the counters are their medians.
constexpr int kSamples = 9;

double nowMicros() {
  using namespace std::chrono;
  return duration<double, std::micro>(steady_clock::now().time_since_epoch()).count();
}

// The process's anonymous resident memory in kB.
long rssAnonKb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("RssAnon:", 0) == 0) return std::strtol(line.c_str() + 8, nullptr, 10);
  }
  return -1;
}

void pinToOneCore() {
  const int cpu = sched_getcpu();
  if (cpu < 0) return;
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  sched_setaffinity(0, sizeof(set), &set);
}

std::string binaryDir() {
  const char* dir = std::getenv("BREVANT_BENCH_BINARY_DIR");
  return dir != nullptr ? dir : BREVANT_BINARY_DIR;
}

// The requests the title entry makes of the library, without the JVM.
int childNative() {
  std::vector<int> tags;
  const long before = rssAnonKb();
  const double start = nowMicros();
  for (const char* title : kFirstTitles) {
    for (bool needVLM : {false, true}) {
      ClassifierOutput r;
      r.needVLM = needVLM;
      ClassifierEngineV2::workingV3(r, title, kPageArea);
      tags.clear();
      ClassifierEngineV2::ParseDXTags(r, tags);
      benchmark::DoNotOptimize(tags.data());
    }
  }
  const double micros = nowMicros() - start;
  std::printf("%.1f %ld\n", micros, rssAnonKb() - before);
  return 0;
}

#ifdef BREVANT_BENCH_JVM

int childJvm() {
  const bench::TitleJvm j = bench::startTitleJvm(binaryDir());
  if (!j.error.empty()) return 2;
  JNIEnv* env = j.env;
  std::vector<jstring> titles;
  for (const char* t : kFirstTitles) titles.push_back(env->NewStringUTF(t));
  std::vector<jobject> results;
  for (std::size_t i = 0; i < titles.size(); ++i)
    results.push_back(env->NewObject(j.resultClass, j.newResult));
  if (env->ExceptionCheck() || j.classifyTitle == nullptr) return 2;
  const long before = rssAnonKb();
  const double start = nowMicros();
  for (std::size_t i = 0; i < titles.size(); ++i) {
    for (bool needVLM : {false, true}) {
      env->SetBooleanField(results[i], j.needVLM, needVLM ? JNI_TRUE : JNI_FALSE);
      const jint code =
          env->CallStaticIntMethod(j.api, j.classifyTitle, results[i], titles[i], kPageArea);
      benchmark::DoNotOptimize(code);
    }
  }
  const double micros = nowMicros() - start;
  const long gained = rssAnonKb() - before;
  if (env->ExceptionCheck()) return 2;
  std::printf("%.1f %ld\n", micros, gained);
  std::fflush(stdout);
  // The JVM's own exit is slow and measured by no one.
  std::_Exit(0);
}

#endif  // BREVANT_BENCH_JVM

struct Sample {
  double micros = 0;
  long anonKb = 0;
};

// Runs this program as one child in the given mode; false when it failed.
bool runChild(const char* mode, Sample& out) {
  std::string text;
  return bench::RunSelf({kChildFlag, mode}, &text) &&
         std::sscanf(text.c_str(), "%lf %ld", &out.micros, &out.anonKb) == 2;
}

void runFresh(benchmark::State& state, const char* mode) {
  std::vector<double> micros;
  std::vector<long> anonKb;
  for (auto _ : state) {
    Sample s;
    if (!runChild(mode, s)) {
      state.SkipWithError("the child process failed");
      return;
    }
    state.SetIterationTime(s.micros / 1e6);
    micros.push_back(s.micros);
    anonKb.push_back(s.anonKb);
  }
  state.counters["first_titles_us"] = bench::Median(micros);
  state.counters["anon_kB"] = static_cast<double>(bench::Median(anonKb));
}

void BM_FirstTitles_Native(benchmark::State& state) { runFresh(state, "native"); }
BENCHMARK(BM_FirstTitles_Native)
    ->Iterations(kSamples)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

#ifdef BREVANT_BENCH_JVM
void BM_FirstTitles_Jvm(benchmark::State& state) { runFresh(state, "jvm"); }
BENCHMARK(BM_FirstTitles_Jvm)->Iterations(kSamples)->UseManualTime()->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], kChildFlag) == 0) {
    pinToOneCore();
    if (std::strcmp(argv[2], "native") == 0) return childNative();
#ifdef BREVANT_BENCH_JVM
    if (std::strcmp(argv[2], "jvm") == 0) return childJvm();
#endif
    return 2;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
