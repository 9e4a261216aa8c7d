// Time per title of the title normalisation and the multi-level label rules
// over a corpus built from typical titles of every kind the first sections
// label, plus titles that run through the whole chain.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/title_corpus.h"
#include "rules/labels/label_engine.h"
#include "rules/text/title_normalise.h"

namespace {

using ClassifierEngineV2::LabelMap;

using title_corpus::corpus;
using title_corpus::reportPerTitle;

void BM_MultiLevelLabels(benchmark::State& state) {
  std::vector<std::string> titles;
  for (const std::string& t : corpus())
    titles.push_back(ClassifierEngineV2::preprocess_title_for_name(t));
  LabelMap labels;
  for (auto _ : state) {
    for (const std::string& t : titles) {
      ClassifierEngineV2::get_multi_level_labels(t, labels);
      benchmark::DoNotOptimize(labels);
    }
  }
  reportPerTitle(state, titles.size());
}
BENCHMARK(BM_MultiLevelLabels);

void BM_PreprocessTitleForName(benchmark::State& state) {
  const std::vector<std::string> titles = corpus();
  for (auto _ : state) {
    for (const std::string& t : titles) {
      std::string name = ClassifierEngineV2::preprocess_title_for_name(t);
      benchmark::DoNotOptimize(name);
    }
  }
  reportPerTitle(state, titles.size());
}
BENCHMARK(BM_PreprocessTitleForName);

}  // namespace

BENCHMARK_MAIN();
