// What the runtime needs to know of an ONNX model before an engine sees it: the
// graph's real inputs (inputs that are not initializers) and its outputs,
// with element types and declared dimensions. A small protobuf walk, so no
// protobuf library is needed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Zinfer {

struct OnnxValue {
  std::string name;
  int elem_type = 0;  // ONNX TensorProto.DataType: 1 float, 6 int32, 7 int64, ...
  // Declared dimensions; -1 where the dimension is symbolic or missing.
  std::vector<int64_t> dims;
  bool shaped = false;  // a shape is declared, possibly of rank 0
};

struct OnnxGraph {
  std::vector<OnnxValue> inputs;
  std::vector<OnnxValue> outputs;
};

// False when the bytes are not a well-formed model with a graph, or hold what
// an engine cannot survive: constants whose data do not match their
// dimensions, references to values nothing makes, a loop (whose turns
// nothing bounds).
bool read_onnx_graph(const void* data, size_t size, OnnxGraph* graph);

}  // namespace Zinfer
