#include "platform/zinfer/onnx_graph.h"

#include <set>
#include <utility>

#include "platform/zinfer/onnx_fields.h"
#include "platform/zinfer/proto_wire.h"

namespace Zinfer {
namespace {

constexpr int kMaxGraphDepth = 8;

using namespace onnx_fields;
using wire::Field;
using wire::kBytes;
using wire::kVarint;
using wire::Reader;
using wire::text;

bool read_shape(const unsigned char* p, size_t n, std::vector<int64_t>* dims) {
  Reader r(p, n);
  Field f;
  while (r.next(&f)) {
    if (f.number != kShapeDim || f.wire != kBytes) continue;
    int64_t dim = -1;
    Reader d(f.data, f.size);
    Field g;
    while (d.next(&g)) {
      if (g.number == kDimValue && g.wire == kVarint) {
        dim = static_cast<int64_t>(g.value);
        // A declared dimension is never negative; such a model is malformed.
        if (dim < 0) return false;
      }
    }
    if (d.bad()) return false;
    dims->push_back(dim);
  }
  return !r.bad();
}

bool read_value(const unsigned char* p, size_t n, OnnxValue* v) {
  Reader r(p, n);
  Field f;
  while (r.next(&f)) {
    if (f.wire != kBytes) continue;
    if (f.number == kValueName) {
      v->name = text(f);
    } else if (f.number == kValueType) {
      Reader t(f.data, f.size);
      Field g;
      while (t.next(&g)) {
        if (g.number != kTypeTensor || g.wire != kBytes) continue;
        Reader tt(g.data, g.size);
        Field h;
        while (tt.next(&h)) {
          if (h.number == kTensorTypeElem && h.wire == kVarint) {
            v->elem_type = static_cast<int>(h.value);
          } else if (h.number == kTensorTypeShape && h.wire == kBytes) {
            v->dims.clear();
            v->shaped = true;
            if (!read_shape(h.data, h.size, &v->dims)) return false;
          }
        }
        if (tt.bad()) return false;
      }
      if (t.bad()) return false;
    }
  }
  return !r.bad();
}

// Bytes per element of the ONNX data types; 0 for types whose size is not
// fixed (strings) or unknown.
size_t element_bytes(uint64_t type) {
  switch (type) {
    case 2:
    case 3:
    case 9:  // uint8, int8, bool
      return 1;
    case 4:
    case 5:
    case 10:
    case 16:  // uint16, int16, float16, bfloat16
      return 2;
    case 1:
    case 6:
    case 12:  // float, int32, uint32
      return 4;
    case 7:
    case 11:
    case 13:
    case 14:  // int64, double, uint64, complex64
      return 8;
    case 15:  // complex128
      return 16;
    default:
      return 0;
  }
}

size_t varint_count(const unsigned char* p, size_t n) {
  size_t count = 0;
  for (size_t i = 0; i < n; ++i) {
    if ((p[i] & 0x80) == 0) ++count;
  }
  return count;
}

// A constant tensor must hold exactly as many elements as its dimensions
// say: OpenCV copies by the dimensions and would read past a shorter
// buffer. Tensors stored outside the model are refused too. Sets *elements
// to the element count the dimensions give.
bool check_tensor(const unsigned char* p, size_t n, uint64_t* elements = nullptr) {
  Reader r(p, n);
  Field f;
  uint64_t type = 0;
  uint64_t count = 1;
  bool raw = false;
  uint64_t raw_size = 0;
  uint64_t values = 0;       // elements in the typed fields, counted in their units
  uint64_t value_units = 1;  // typed-field entries per element (2 for complex)
  constexpr uint64_t kMaxCount = uint64_t{1} << 40;
  while (r.next(&f)) {
    switch (f.number) {
      case kTensorDims:
        if (f.wire == kVarint) {
          const int64_t d = static_cast<int64_t>(f.value);
          if (d < 0 || (d != 0 && count > kMaxCount / static_cast<uint64_t>(d))) return false;
          count *= static_cast<uint64_t>(d);
        } else if (f.wire == kBytes) {
          // Packed dimensions: a run of varints.
          const unsigned char* q = f.data;
          const unsigned char* end = f.data + f.size;
          while (q < end) {
            uint64_t d = 0;
            int shift = 0;
            while (q < end && (*q & 0x80) != 0 && shift < 63) {
              d |= static_cast<uint64_t>(*q++ & 0x7f) << shift;
              shift += 7;
            }
            if (q == end) return false;
            d |= static_cast<uint64_t>(*q++ & 0x7f) << shift;
            const int64_t sd = static_cast<int64_t>(d);
            if (sd < 0 || (sd != 0 && count > kMaxCount / d)) return false;
            count *= d;
          }
        }
        break;
      case kTensorDataType:
        if (f.wire == kVarint) type = f.value;
        break;
      case kTensorRawData:
        if (f.wire == kBytes) {
          raw = true;
          raw_size = f.size;
        }
        break;
      case kTensorFloatData:
        values += f.wire == kBytes ? f.size / 4 : 1;
        break;
      case kTensorDoubleData:
      case kTensorInt64Data:
      case kTensorUint64Data:
      case kTensorInt32Data:
        if (f.wire == kBytes) {
          values += f.number == kTensorDoubleData ? f.size / 8 : varint_count(f.data, f.size);
        } else {
          ++values;
        }
        break;
      case kTensorStringData:
        ++values;
        break;
      case kTensorDataLocation:
        if (f.wire == kVarint && f.value != 0) return false;
        break;
      default:
        break;
    }
  }
  if (r.bad()) return false;
  if (elements != nullptr) *elements = count;
  if (type == 8) return raw ? false : values == count;  // strings
  const size_t bytes = element_bytes(type);
  if (bytes == 0) return false;
  if (raw) return raw_size == count * bytes;
  if (type == 14 || type == 15) value_units = 2;
  return values == count * value_units;
}

bool check_graph(const unsigned char* p, size_t n, int depth);

// A loop turns as often as its trip count and condition say, values that the
// model sets or computes at run time: nothing bounds the time a run takes,
// and a run cannot be stopped from outside.
bool runs_unbounded(const std::string& op_type) { return op_type == "Loop"; }

// Constant tensors and subgraphs held in a node's attributes, and its op.
bool check_node(const unsigned char* p, size_t n, int depth) {
  Reader r(p, n);
  Field f;
  while (r.next(&f)) {
    if (f.number == kNodeOpType && f.wire == kBytes && runs_unbounded(text(f))) return false;
    if (f.number != kNodeAttribute || f.wire != kBytes) continue;
    Reader a(f.data, f.size);
    Field g;
    while (a.next(&g)) {
      if (g.wire != kBytes) continue;
      if ((g.number == kAttributeTensor || g.number == kAttributeTensors) &&
          !check_tensor(g.data, g.size)) {
        return false;
      }
      if ((g.number == kAttributeGraph || g.number == kAttributeGraphs) &&
          !check_graph(g.data, g.size, depth + 1)) {
        return false;
      }
      if (g.number == kAttributeSparseTensor || g.number == kAttributeSparseTensors) return false;
    }
    if (a.bad()) return false;
  }
  return !r.bad();
}

bool check_graph(const unsigned char* p, size_t n, int depth) {
  if (depth > kMaxGraphDepth) return false;
  Reader r(p, n);
  Field f;
  while (r.next(&f)) {
    if (f.wire != kBytes) continue;
    if (f.number == kGraphInitializer && !check_tensor(f.data, f.size)) return false;
    if (f.number == kGraphNode && !check_node(f.data, f.size, depth)) return false;
    // Sparse constants are not read by OpenCV's importer.
    if (f.number == kGraphSparseInitializer) return false;
  }
  return !r.bad();
}

// Operations whose inputs may be empty constants (ONNX marks an unused
// optional input of a resize that way).
bool empty_inputs_allowed(const std::string& op_type) {
  return op_type == "Resize" || op_type == "Upsample";
}

// True when the attribute holds a tensor without elements.
bool has_empty_tensor(const unsigned char* p, size_t n) {
  Reader a(p, n);
  Field g;
  while (a.next(&g)) {
    if (g.wire != kBytes || g.number != kAttributeTensor) continue;
    uint64_t elements = 0;
    if (check_tensor(g.data, g.size, &elements) && elements == 0) return true;
  }
  return false;
}

// Every node input must be a graph input, a constant or the output of an
// earlier node, and every graph output must be made: OpenCV's importer
// dereferences what it finds missing.
bool check_references(const unsigned char* p, size_t n) {
  std::set<std::string> known;
  std::set<std::string> constants;
  std::set<std::string> consumed;
  std::set<std::string> empty_constants;
  std::vector<std::string> inputs;
  std::vector<std::pair<const unsigned char*, size_t>> nodes;
  std::vector<std::string> outputs;
  Reader r(p, n);
  Field f;
  while (r.next(&f)) {
    if (f.wire != kBytes) continue;
    std::string name;
    if (f.number == kGraphInitializer) {
      if (!wire::read_text(f.data, f.size, kTensorName, &name)) return false;
      known.insert(name);
      constants.insert(name);
      uint64_t elements = 0;
      if (!check_tensor(f.data, f.size, &elements)) return false;
      if (elements == 0) empty_constants.insert(name);
    } else if (f.number == kGraphInput) {
      if (!wire::read_text(f.data, f.size, kValueName, &name)) return false;
      known.insert(name);
      inputs.push_back(name);
    } else if (f.number == kGraphOutput) {
      if (!wire::read_text(f.data, f.size, kValueName, &name)) return false;
      outputs.push_back(name);
    } else if (f.number == kGraphNode) {
      nodes.emplace_back(f.data, f.size);
    }
  }
  if (r.bad()) return false;
  for (const auto& node : nodes) {
    Reader nr(node.first, node.second);
    Field g;
    std::vector<std::string> made;
    std::string op_type;
    bool empty_input = false;
    bool empty_value = false;
    while (nr.next(&g)) {
      if (g.wire != kBytes) continue;
      if (g.number == kNodeInput && g.size != 0) {
        if (known.count(text(g)) == 0) return false;
        consumed.insert(text(g));
        if (empty_constants.count(text(g)) != 0) empty_input = true;
      }
      if (g.number == kNodeOutput && g.size != 0) made.push_back(text(g));
      if (g.number == kNodeOpType) op_type = text(g);
      if (g.number == kNodeAttribute && has_empty_tensor(g.data, g.size)) empty_value = true;
    }
    if (nr.bad()) return false;
    // OpenCV takes a constant input as weights or as an operand whose sizes
    // it divides by: an empty one ends the process (a division by zero).
    // Only the optional region and scales inputs of a resize may be empty.
    if (empty_input && !empty_inputs_allowed(op_type)) return false;
    if (op_type == "Constant" && empty_value) empty_constants.insert(made.begin(), made.end());
    known.insert(made.begin(), made.end());
  }
  for (const std::string& name : outputs) {
    if (known.count(name) == 0) return false;
  }
  // An input that no node reads crashes OpenCV when the net is run.
  for (const std::string& name : inputs) {
    if (constants.count(name) == 0 && consumed.count(name) == 0) return false;
  }
  return true;
}

bool read_graph(const unsigned char* p, size_t n, OnnxGraph* graph) {
  if (!check_graph(p, n, 0) || !check_references(p, n)) return false;
  std::set<std::string> initializers;
  std::vector<OnnxValue> inputs;
  Reader r(p, n);
  Field f;
  while (r.next(&f)) {
    if (f.wire != kBytes) continue;
    if (f.number == kGraphInitializer) {
      std::string name;
      if (!wire::read_text(f.data, f.size, kTensorName, &name)) return false;
      initializers.insert(name);
    } else if (f.number == kGraphInput || f.number == kGraphOutput) {
      OnnxValue v;
      if (!read_value(f.data, f.size, &v) || v.name.empty()) return false;
      (f.number == kGraphInput ? inputs : graph->outputs).push_back(std::move(v));
    }
  }
  if (r.bad()) return false;
  for (auto& v : inputs) {
    if (initializers.count(v.name) != 0) continue;
    // OpenCV's importer crashes on an input declared with a shape of rank 0.
    if (v.shaped && v.dims.empty()) return false;
    graph->inputs.push_back(std::move(v));
  }
  return true;
}

}  // namespace

bool read_onnx_graph(const void* data, size_t size, OnnxGraph* graph) {
  if (data == nullptr || size == 0 || graph == nullptr) return false;
  *graph = OnnxGraph();
  Reader r(static_cast<const unsigned char*>(data), size);
  Field f;
  bool found = false;
  while (r.next(&f)) {
    if (f.number == kModelGraph && f.wire == kBytes) {
      // A repeated message field merges; models carry one graph.
      *graph = OnnxGraph();
      if (!read_graph(f.data, f.size, graph)) return false;
      found = true;
    }
  }
  return found && !r.bad();
}

}  // namespace Zinfer
