// The model reader of the inference runtime layer walks untrusted bytes:
// every input must be read without running past the buffer.
#include <cstddef>
#include <cstdint>

#include "zinfer/onnx_graph.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Zinfer::OnnxGraph graph;
  if (Zinfer::read_onnx_graph(data, size, &graph)) {
    size_t total = 0;
    for (const auto& v : graph.inputs) total += v.name.size() + v.dims.size();
    for (const auto& v : graph.outputs) total += v.name.size() + v.dims.size();
    if (total == SIZE_MAX) return 1;
  }
  return 0;
}
