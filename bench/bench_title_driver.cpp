// Time per title of the title driver, for both passes of the needVLM
// protocol, and per ClassifyTitle call through a real JVM, over the
// shared title corpus (bench/title_corpus.h). BM_ClassifyTitleNative_* does
// the work of one ClassifyTitle call without the JVM (the record filled from
// the fields a Java result object carries, the title entry, the tag mapping,
// the fields carried back), on the same object state from title to title as
// BM_ClassifyTitleJvm_*: the ratio of the two is the cost of the boundary.
// On a busy machine compare medians of interleaved rounds:
//   bench_title_driver --benchmark_filter=ClassifyTitle --benchmark_repetitions=9
//     --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/title_corpus.h"
#include "bench/title_jvm.h"
#include "engine/engine.h"
#include "engine/record/classifier_output.h"
#include "engine/tag_mapping.h"
#include "rules/label_tree/label_tree.h"
#include "rules/labels/label_engine.h"
#include "rules/text/title_normalise.h"
#include "rules/title/title_driver.h"
#include "rules/title/tool_recommendation.h"

namespace {

using ClassifierEngineV2::ClassifierOutput;

using title_corpus::corpus;
using title_corpus::reportPerTitle;

// A record as a page request leaves it, with the caller's needVLM.
ClassifierOutput pageRecord(bool needVLM) {
  ClassifierOutput r;
  r.needVLM = needVLM;
  r.hasHandwritten = true;
  r.handwrittenArea = 120.0f;
  r.hasTable = true;
  r.mainRanking = {{3, 0.7f}, {16, 0.2f}, {17, 0.1f}};
  return r;
}

void runDriver(benchmark::State& state, bool needVLM) {
  const std::vector<std::string> titles = corpus();
  const ClassifierOutput base = pageRecord(needVLM);
  for (auto _ : state) {
    for (const std::string& t : titles) {
      ClassifierOutput r = base;
      ClassifierEngineV2::workingV3(r, t, 1000.0f);
      benchmark::DoNotOptimize(r);
    }
  }
  reportPerTitle(state, titles.size());
}

void BM_WorkingV3_FirstPass(benchmark::State& state) { runDriver(state, false); }
BENCHMARK(BM_WorkingV3_FirstPass);

void BM_WorkingV3_SecondPass(benchmark::State& state) { runDriver(state, true); }
BENCHMARK(BM_WorkingV3_SecondPass);

// One title of 64 KB, made of corpus titles end to end, in each pass.
void runLongTitle(benchmark::State& state, bool needVLM) {
  constexpr std::size_t kBytes = 64 * 1024;
  const std::vector<std::string> titles = corpus();
  std::string title;
  for (std::size_t i = 0; title.size() < kBytes; ++i) title += titles[i % titles.size()];
  title.resize(kBytes);
  const ClassifierOutput base = pageRecord(needVLM);
  for (auto _ : state) {
    ClassifierOutput r = base;
    ClassifierEngineV2::workingV3(r, title, 1000.0f);
    benchmark::DoNotOptimize(r);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * title.size()));
}

void BM_WorkingV3_LongTitle_FirstPass(benchmark::State& state) { runLongTitle(state, false); }
BENCHMARK(BM_WorkingV3_LongTitle_FirstPass)->Unit(benchmark::kMicrosecond);

void BM_WorkingV3_LongTitle_SecondPass(benchmark::State& state) { runLongTitle(state, true); }
BENCHMARK(BM_WorkingV3_LongTitle_SecondPass)->Unit(benchmark::kMicrosecond);

// The two steps after the label pass, on the labels the full pass gives.
struct Labelled {
  std::string title;
  ClassifierEngineV2::LabelMap labels;
};

std::vector<Labelled> labelledCorpus() {
  std::vector<Labelled> out;
  for (const std::string& t : corpus()) {
    Labelled l{ClassifierEngineV2::preprocess_title_for_name(t), {}};
    ClassifierEngineV2::get_multi_level_labels(l.title, l.labels);
    out.push_back(std::move(l));
  }
  return out;
}

void BM_ToolRecommendation(benchmark::State& state) {
  const std::vector<Labelled> titles = labelledCorpus();
  const ClassifierOutput base = pageRecord(false);
  for (auto _ : state) {
    for (const Labelled& l : titles) {
      ClassifierOutput r = base;
      ClassifierEngineV2::get_label_for_tool_recommendation(l.labels, l.title, r);
      benchmark::DoNotOptimize(r);
    }
  }
  reportPerTitle(state, titles.size());
}
BENCHMARK(BM_ToolRecommendation);

void BM_LabelTree(benchmark::State& state) {
  const std::vector<Labelled> titles = labelledCorpus();
  const ClassifierOutput base = pageRecord(false);
  for (auto _ : state) {
    for (const Labelled& l : titles) {
      ClassifierOutput r = base;
      ClassifierEngineV2::get_label_for_label_tree(l.labels, l.title, r);
      benchmark::DoNotOptimize(r);
    }
  }
  reportPerTitle(state, titles.size());
}
BENCHMARK(BM_LabelTree);

// The record a title request starts from: the fields the Java object carries
// in, from a record that stands for that object.
ClassifierOutput fromCarried(const ClassifierOutput& c) {
  ClassifierOutput r;
  r.mainRanking = c.mainRanking;
  r.tagID = c.tagID;
  r.tagScore = c.tagScore;
  r.copyID = c.copyID;
  r.copyScore = c.copyScore;
  r.hasTable = c.hasTable;
  r.hasHandwritten = c.hasHandwritten;
  r.hasFormula = c.hasFormula;
  r.isChinese = c.isChinese;
  r.isEnglish = c.isEnglish;
  r.timeCost = c.timeCost;
  r.imgHeight = c.imgHeight;
  r.imgWidth = c.imgWidth;
  r.direction = c.direction;
  r.needVLM = c.needVLM;
  r.handwrittenArea = c.handwrittenArea;
  r.title = c.title;
  r.numHandwritten = c.numHandwritten;
  r.langScore = c.langScore;
  return r;
}

void runNative(benchmark::State& state, bool needVLM) {
  const std::vector<std::string> titles = corpus();
  // A new Java result object: zero fields, no title.
  ClassifierOutput carried;
  carried.tagID = 0;
  std::vector<int> tags;
  for (auto _ : state) {
    for (const std::string& t : titles) {
      carried.needVLM = needVLM;
      ClassifierOutput r = fromCarried(carried);
      const int code = ClassifierEngineV2::Engine::Classify(r, t, 1000.0f);
      tags.clear();
      ClassifierEngineV2::ParseDXTags(r, tags);
      // What the Java object keeps: the first three ranking entries.
      r.mainRanking.resize(3, {-1, 0.0f});
      carried = std::move(r);
      benchmark::DoNotOptimize(code);
      benchmark::DoNotOptimize(tags.data());
    }
  }
  reportPerTitle(state, titles.size());
}

void BM_ClassifyTitleNative_FirstPass(benchmark::State& state) { runNative(state, false); }
BENCHMARK(BM_ClassifyTitleNative_FirstPass);

void BM_ClassifyTitleNative_SecondPass(benchmark::State& state) { runNative(state, true); }
BENCHMARK(BM_ClassifyTitleNative_SecondPass);

#ifdef BREVANT_BENCH_JVM

bench::TitleJvm& jvm() {
  static bench::TitleJvm j = bench::startTitleJvm(BREVANT_BINARY_DIR);
  return j;
}

void runJvm(benchmark::State& state, bool needVLM) {
  bench::TitleJvm& j = jvm();
  if (!j.error.empty()) {
    state.SkipWithError(j.error.c_str());
    return;
  }
  JNIEnv* env = j.env;
  env->PushLocalFrame(1024);
  const std::vector<std::string> titles = corpus();
  std::vector<jstring> jtitles;
  for (const std::string& t : titles) jtitles.push_back(env->NewStringUTF(t.c_str()));
  jobject result = env->NewObject(j.resultClass, j.newResult);
  for (auto _ : state) {
    for (jstring t : jtitles) {
      env->SetBooleanField(result, j.needVLM, needVLM ? JNI_TRUE : JNI_FALSE);
      const jint code = env->CallStaticIntMethod(j.api, j.classifyTitle, result, t, 1000.0f);
      benchmark::DoNotOptimize(code);
    }
  }
  env->PopLocalFrame(nullptr);
  reportPerTitle(state, titles.size());
}

void BM_ClassifyTitleJvm_FirstPass(benchmark::State& state) { runJvm(state, false); }
BENCHMARK(BM_ClassifyTitleJvm_FirstPass);

void BM_ClassifyTitleJvm_SecondPass(benchmark::State& state) { runJvm(state, true); }
BENCHMARK(BM_ClassifyTitleJvm_SecondPass);

#endif  // BREVANT_BENCH_JVM

}  // namespace

BENCHMARK_MAIN();
