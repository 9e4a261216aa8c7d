// What the keyword matchers cost to build and to keep: per rule domain and
// for all of them, the time to compile the domain's lists and the heap the
// matcher holds afterwards ("held_kB", counted by this program's operator new
// from the allocator's usable sizes), and the time of one scan of a title.
#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/title_corpus.h"
#include "rules/label_tree/label_tree_rules.h"
#include "rules/labels/label_engine.h"
#include "rules/ocr/ocr_rules.h"
#include "rules/text/keyword_matcher.h"
#include "rules/text/title_normalise.h"
#include "rules/title/title_keywords.h"

namespace {

// Bytes the allocator handed out through operator new and not yet freed.
std::atomic<std::int64_t> gLiveBytes{0};

}  // namespace

void* operator new(std::size_t n) {
  void* p = std::malloc(n == 0 ? 1 : n);
  if (p == nullptr) throw std::bad_alloc();
  gLiveBytes += static_cast<std::int64_t>(malloc_usable_size(p));
  return p;
}
// The replacement pair allocates with malloc and frees with free, which the
// compiler cannot see is one pair.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
  if (p == nullptr) return;
  gLiveBytes -= static_cast<std::int64_t>(malloc_usable_size(p));
  std::free(p);
}
#pragma GCC diagnostic pop
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

using ClassifierEngineV2::KeywordHits;
using ClassifierEngineV2::KeywordMatcher;
using ClassifierEngineV2::KeywordView;

// The matchers the library builds, one per rule domain, each from the lists
// its getter compiles.
struct Domain {
  const char* name;
  std::vector<KeywordView> (*lists)();
};

constexpr Domain kDomains[] = {
    {"corrections", ClassifierEngineV2::title_correction_keyword_lists},
    {"label_rules", ClassifierEngineV2::label_rule_keyword_lists},
    {"label_tree", ClassifierEngineV2::label_tree::label_tree_keyword_lists},
    {"title_pass", ClassifierEngineV2::title_pass_keyword_lists},
    {"ocr_page", ClassifierEngineV2::ocr_page_keyword_lists},
};

constexpr double kBytesPerKb = 1024.0;

// Builds the matchers of the given domains and keeps them; the heap they
// hold is what the allocator count grew by.
struct Built {
  std::vector<std::unique_ptr<KeywordMatcher>> matchers;
  std::int64_t heldBytes = 0;
};

Built build(const Domain* begin, const Domain* end) {
  Built b;
  b.matchers.reserve(static_cast<std::size_t>(end - begin));
  const std::int64_t before = gLiveBytes.load();
  for (const Domain* d = begin; d != end; ++d)
    b.matchers.push_back(std::make_unique<KeywordMatcher>(d->lists()));
  // The vector of owners is not the matchers' own.
  b.heldBytes =
      gLiveBytes.load() - before - static_cast<std::int64_t>(malloc_usable_size(b.matchers.data()));
  return b;
}

void runBuild(benchmark::State& state, const Domain* begin, const Domain* end) {
  const Built kept = build(begin, end);
  std::size_t patterns = 0;
  std::size_t states = 0;
  std::size_t slots = 0;
  for (const auto& m : kept.matchers) {
    patterns += m->patternCount();
    states += m->stateCount();
    slots += m->slotCount();
  }
  for (auto _ : state) {
    Built b = build(begin, end);
    benchmark::DoNotOptimize(b.matchers.data());
  }
  state.counters["held_kB"] = static_cast<double>(kept.heldBytes) / kBytesPerKb;
  state.counters["patterns"] = static_cast<double>(patterns);
  state.counters["states"] = static_cast<double>(states);
  state.counters["slots"] = static_cast<double>(slots);
}

// The scan of every corpus title by one domain's matcher (the look-ups of
// the lists are the rules' own and measured with them).
void runScan(benchmark::State& state, const Domain& d) {
  const KeywordMatcher m(d.lists());
  const std::vector<std::string> titles = title_corpus::corpus();
  for (auto _ : state) {
    for (const std::string& t : titles) {
      const KeywordHits hits(m, t);
      benchmark::DoNotOptimize(hits.hitWords());
    }
  }
  title_corpus::reportPerTitle(state, titles.size());
}

const bool kRegistered = [] {
  for (const Domain& d : kDomains) {
    benchmark::RegisterBenchmark((std::string("BM_BuildKeywordMatcher/") + d.name).c_str(),
                                 [&d](benchmark::State& s) { runBuild(s, &d, &d + 1); })
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("BM_BuildKeywordMatcher/all", [](benchmark::State& s) {
    runBuild(s, std::begin(kDomains), std::end(kDomains));
  })->Unit(benchmark::kMicrosecond);
  for (const Domain& d : kDomains) {
    benchmark::RegisterBenchmark((std::string("BM_ScanCorpusTitles/") + d.name).c_str(),
                                 [&d](benchmark::State& s) { runScan(s, d); });
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
