// The network adapter as a contender of bench::Interleave: one prediction of
// every output per turn.
#pragma once

#include <vector>

#include <benchmark/benchmark.h>

#include "backend/src/backend/base_network.h"
#include "bench/interleave.h"

namespace bench {

// The outputs are kept between turns, as an app's would be.
struct AdapterRun {
  std::vector<backend::Tensor> outputs;
  std::vector<std::vector<int>> shapes;
};

inline Contender AdapterContender(backend::BaseNetwork& adapter,
                                  const std::vector<backend::Tensor>& inputs, AdapterRun& run) {
  return {"adapter", [&adapter, &inputs, &run] {
            run.outputs.clear();
            run.shapes.clear();
            adapter.Predict(inputs, {}, {}, run.outputs, run.shapes);
            benchmark::DoNotOptimize(run.outputs.data());
          }};
}

}  // namespace bench
