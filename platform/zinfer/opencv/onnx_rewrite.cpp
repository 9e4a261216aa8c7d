#include "platform/zinfer/opencv/onnx_rewrite.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <utility>

#include "platform/zinfer/onnx_fields.h"
#include "platform/zinfer/opencv/proto_writer.h"
#include "platform/zinfer/proto_wire.h"

namespace Zinfer {
namespace {

using namespace onnx_fields;
using wire::Field;
using wire::kBytes;
using wire::kFixed32;
using wire::kVarint;
using wire::Reader;
using wire::text;

// Clip's optional inputs 1 and 2, and the attributes of its opset-6 form.
constexpr size_t kClipBounds = 2;
constexpr const char* kBoundNames[kClipBounds] = {"min", "max"};
// A Clip has its data input and at most the two bounds.
constexpr size_t kClipMaxInputs = 1 + kClipBounds;

// What a node input names: a constant of one float32 element, another
// constant, or nothing known before the model runs.
struct Constant {
  bool scalar_float = false;
  float value = 0.0f;
};

float float_of(uint32_t bits) {
  float v;
  std::memcpy(&v, &bits, sizeof(v));
  return v;
}

uint32_t bits_of(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof(bits));
  return bits;
}

uint32_t little_endian32(const unsigned char* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// A TensorProto holding exactly one float32 element (every dimension 1),
// stored in the model.
Constant read_constant_tensor(const unsigned char* p, size_t n) {
  Constant c;
  Reader r(p, n);
  Field f;
  uint64_t type = 0;
  bool ones = true;  // every dimension is 1
  size_t raw = 0, typed = 0;
  uint32_t bits = 0;
  bool external = false;
  while (r.next(&f)) {
    if (f.number == kTensorDims) {
      if (f.wire == kVarint) ones = ones && f.value == 1;
      // Packed dimensions: a varint 1 is the single byte 1.
      if (f.wire == kBytes) {
        for (size_t i = 0; i < f.size; ++i) ones = ones && f.data[i] == 1;
      }
    } else if (f.number == kTensorDataType && f.wire == kVarint) {
      type = f.value;
    } else if (f.number == kTensorRawData && f.wire == kBytes) {
      raw += f.size;
      if (f.size == sizeof(float)) bits = little_endian32(f.data);
    } else if (f.number == kTensorFloatData && f.wire == kFixed32) {
      ++typed;
      bits = static_cast<uint32_t>(f.value);
    } else if (f.number == kTensorFloatData && f.wire == kBytes) {
      typed += f.size / sizeof(float);
      if (f.size == sizeof(float)) bits = little_endian32(f.data);
    } else if (f.number == kTensorDataLocation && f.wire == kVarint) {
      external = external || f.value != 0;
    }
  }
  if (r.bad() || external || !ones || type != kDataTypeFloat) return c;
  const bool one_raw = raw == sizeof(float) && typed == 0;
  const bool one_typed = raw == 0 && typed == 1;
  if (!one_raw && !one_typed) return c;
  c.scalar_float = true;
  c.value = float_of(bits);
  return c;
}

// The value of a Constant node: its "value" tensor or its "value_float".
Constant read_constant_node(const unsigned char* p, size_t n) {
  Reader r(p, n);
  Field f;
  Constant c;
  while (r.next(&f)) {
    if (f.number != kNodeAttribute || f.wire != kBytes) continue;
    Reader a(f.data, f.size);
    Field g;
    std::string name;
    Constant value;
    while (a.next(&g)) {
      if (g.number == kAttributeName && g.wire == kBytes) name = text(g);
      if (g.number == kAttributeTensor && g.wire == kBytes)
        value = read_constant_tensor(g.data, g.size);
      if (g.number == kAttributeFloat && g.wire == kFixed32) {
        value.scalar_float = true;
        value.value = float_of(static_cast<uint32_t>(g.value));
      }
    }
    // A node with more than one value attribute is malformed: nothing is known.
    if (a.bad() || (name != "value" && name != "value_float")) return Constant();
    c = value;
  }
  return r.bad() ? Constant() : c;
}

struct Node {
  std::string name;
  std::string op_type;
  std::string domain;
  std::vector<std::string> inputs;
  std::vector<std::string> outputs;
  std::vector<std::string> attributes;
};

bool read_node(const unsigned char* p, size_t n, Node* node) {
  Reader r(p, n);
  Field f;
  while (r.next(&f)) {
    if (f.wire != kBytes) continue;
    if (f.number == kNodeInput) node->inputs.push_back(text(f));
    if (f.number == kNodeOutput) node->outputs.push_back(text(f));
    if (f.number == kNodeName) node->name = text(f);
    if (f.number == kNodeOpType) node->op_type = text(f);
    if (f.number == kNodeDomain) node->domain = text(f);
    if (f.number == kNodeAttribute) {
      Reader a(f.data, f.size);
      Field g;
      while (a.next(&g)) {
        if (g.number == kAttributeName && g.wire == kBytes) node->attributes.push_back(text(g));
      }
    }
  }
  return !r.bad();
}

bool is_default_domain(const std::string& domain) { return domain.empty() || domain == "ai.onnx"; }

// A Clip in its opset-11 form: bounds as inputs. A Clip that has attributes
// for its bounds as well is malformed and left to the importer.
bool clip_with_bound_inputs(const Node& node) {
  if (node.op_type != "Clip" || !is_default_domain(node.domain)) return false;
  if (node.inputs.size() < 2 || node.inputs.size() > kClipMaxInputs) return false;
  for (const std::string& a : node.attributes) {
    if (a == kBoundNames[0] || a == kBoundNames[1]) return false;
  }
  return true;
}

// The node with only its data input, each constant bound as an attribute
// of the same name; an empty or absent input stays without a bound.
std::vector<char> clip_with_bound_attributes(const unsigned char* p, size_t n,
                                             const std::vector<const Constant*>& bounds) {
  std::vector<char> out;
  out.reserve(n + 32);
  Reader r(p, n);
  Field f;
  size_t input = 0;
  while (r.next(&f)) {
    if (f.number == kNodeInput && f.wire == kBytes && input++ > 0) continue;
    wire::put_field(&out, f);
  }
  for (size_t i = 0; i < bounds.size(); ++i) {
    if (bounds[i] == nullptr) continue;
    std::vector<char> attribute;
    const std::string name = kBoundNames[i];
    wire::put_bytes(&attribute, kAttributeName, name.data(), name.size());
    wire::put_fixed32(&attribute, kAttributeFloat, bits_of(bounds[i]->value));
    wire::put_varint_field(&attribute, kAttributeType, kAttributeTypeFloat);
    wire::put_bytes(&out, kNodeAttribute, attribute.data(), attribute.size());
  }
  return out;
}

NodeRefusal refusal_of(const Node& node, const std::string& reason) {
  return NodeRefusal{node.name, node.op_type, reason};
}

// Rewrites the nodes of one graph; the new node bytes by the address of the
// node field they replace.
using NodeChanges = std::map<const unsigned char*, std::vector<char>>;

RewriteOutcome rewrite_graph(const unsigned char* p, size_t n, NodeChanges* changes,
                             NodeRefusal* refusal) {
  std::map<std::string, Constant> constants;
  std::vector<Field> nodes;
  Reader r(p, n);
  Field f;
  while (r.next(&f)) {
    if (f.wire != kBytes) continue;
    if (f.number == kGraphInitializer) {
      std::string name;
      if (!wire::read_text(f.data, f.size, kTensorName, &name)) return RewriteOutcome::kUnchanged;
      constants[name] = read_constant_tensor(f.data, f.size);
    } else if (f.number == kGraphNode) {
      nodes.push_back(f);
    }
  }
  if (r.bad()) return RewriteOutcome::kUnchanged;
  for (const Field& field : nodes) {
    Node node;
    if (!read_node(field.data, field.size, &node)) return RewriteOutcome::kUnchanged;
    if (node.op_type == "Constant" && is_default_domain(node.domain) && node.outputs.size() == 1) {
      constants[node.outputs[0]] = read_constant_node(field.data, field.size);
      continue;
    }
    if (!clip_with_bound_inputs(node)) continue;
    std::vector<const Constant*> bounds(kClipBounds, nullptr);
    for (size_t i = 0; i < kClipBounds && i + 1 < node.inputs.size(); ++i) {
      const std::string& input = node.inputs[i + 1];
      if (input.empty()) continue;
      const auto known = constants.find(input);
      const std::string bound = kBoundNames[i];
      if (known == constants.end()) {
        *refusal = refusal_of(node, "its " + bound + " bound \"" + input +
                                        "\" is computed at run time, not a constant");
        return RewriteOutcome::kRefused;
      }
      if (!known->second.scalar_float) {
        *refusal = refusal_of(
            node, "its " + bound + " bound \"" + input + "\" is not a single float32 constant");
        return RewriteOutcome::kRefused;
      }
      bounds[i] = &known->second;
    }
    (*changes)[field.begin] = clip_with_bound_attributes(field.data, field.size, bounds);
  }
  return changes->empty() ? RewriteOutcome::kUnchanged : RewriteOutcome::kRewritten;
}

// The message with the changed fields re-encoded and every other field
// copied as it stands.
void put_changed(const unsigned char* p, size_t n, uint32_t number, const NodeChanges& changes,
                 std::vector<char>* out) {
  Reader r(p, n);
  Field f;
  while (r.next(&f)) {
    const auto changed = changes.find(f.begin);
    if (changed == changes.end()) {
      wire::put_field(out, f);
    } else {
      wire::put_bytes(out, number, changed->second.data(), changed->second.size());
    }
  }
}

}  // namespace

RewriteOutcome rewrite_for_importer(const void* data, size_t size, std::vector<char>* rewritten,
                                    NodeRefusal* refusal) {
  const auto* p = static_cast<const unsigned char*>(data);
  // New graph bytes by the address of the graph field they replace.
  NodeChanges graphs;
  Reader r(p, size);
  Field f;
  while (r.next(&f)) {
    if (f.number != kModelGraph || f.wire != kBytes) continue;
    NodeChanges nodes;
    const RewriteOutcome outcome = rewrite_graph(f.data, f.size, &nodes, refusal);
    if (outcome == RewriteOutcome::kRefused) return outcome;
    if (outcome == RewriteOutcome::kUnchanged) continue;
    std::vector<char> graph;
    graph.reserve(f.size + 64 * nodes.size());
    put_changed(f.data, f.size, kGraphNode, nodes, &graph);
    graphs[f.begin] = std::move(graph);
  }
  if (r.bad() || graphs.empty()) return RewriteOutcome::kUnchanged;
  rewritten->clear();
  rewritten->reserve(size + 1024);
  put_changed(p, size, kModelGraph, graphs, rewritten);
  return RewriteOutcome::kRewritten;
}

}  // namespace Zinfer
