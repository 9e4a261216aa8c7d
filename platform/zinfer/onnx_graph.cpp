#include "zinfer/onnx_graph.h"

#include <set>

namespace Zinfer {
namespace {

// Field numbers of the ONNX messages read here.
constexpr uint32_t kModelGraph = 7;
constexpr uint32_t kGraphInitializer = 5;
constexpr uint32_t kGraphInput = 11;
constexpr uint32_t kGraphOutput = 12;
constexpr uint32_t kGraphSparseInitializer = 15;
constexpr uint32_t kTensorName = 8;
constexpr uint32_t kSparseValues = 1;
constexpr uint32_t kValueName = 1;
constexpr uint32_t kValueType = 2;
constexpr uint32_t kTypeTensor = 1;
constexpr uint32_t kTensorTypeElem = 1;
constexpr uint32_t kTensorTypeShape = 2;
constexpr uint32_t kShapeDim = 1;
constexpr uint32_t kDimValue = 1;

enum WireType : uint32_t { kVarint = 0, kFixed64 = 1, kBytes = 2, kFixed32 = 5 };

struct Field {
  uint32_t number = 0;
  uint32_t wire = 0;
  uint64_t value = 0;                   // varint or fixed value
  const unsigned char* data = nullptr;  // bytes field
  size_t size = 0;
};

// Reads the fields of one message, never past its end.
class Reader {
 public:
  Reader(const unsigned char* p, size_t n) : p_(p), end_(p + n) {}

  // False at the end; sets bad() on a malformed field.
  bool next(Field* f) {
    if (p_ == end_ || bad_) return false;
    uint64_t key = 0;
    if (!varint(&key)) return fail();
    f->number = static_cast<uint32_t>(key >> 3);
    f->wire = static_cast<uint32_t>(key & 7);
    if (f->number == 0) return fail();
    switch (f->wire) {
      case kVarint:
        return varint(&f->value) || fail();
      case kFixed64:
        return skip(8) || fail();
      case kFixed32:
        return skip(4) || fail();
      case kBytes: {
        uint64_t len = 0;
        if (!varint(&len) || len > static_cast<uint64_t>(end_ - p_)) return fail();
        f->data = p_;
        f->size = static_cast<size_t>(len);
        p_ += len;
        return true;
      }
      default:
        return fail();
    }
  }
  bool bad() const { return bad_; }

 private:
  bool varint(uint64_t* v) {
    uint64_t out = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (p_ == end_) return false;
      const unsigned char b = *p_++;
      out |= static_cast<uint64_t>(b & 0x7f) << shift;
      if ((b & 0x80) == 0) {
        *v = out;
        return true;
      }
    }
    return false;
  }
  bool skip(size_t n) {
    if (static_cast<size_t>(end_ - p_) < n) return false;
    p_ += n;
    return true;
  }
  bool fail() {
    bad_ = true;
    return false;
  }

  const unsigned char* p_;
  const unsigned char* end_;
  bool bad_ = false;
};

std::string text(const Field& f) {
  return std::string(reinterpret_cast<const char*>(f.data), f.size);
}

bool read_name(const unsigned char* p, size_t n, uint32_t field, std::string* name) {
  Reader r(p, n);
  Field f;
  while (r.next(&f)) {
    if (f.number == field && f.wire == kBytes) *name = text(f);
  }
  return !r.bad();
}

bool read_shape(const unsigned char* p, size_t n, std::vector<int64_t>* dims) {
  Reader r(p, n);
  Field f;
  while (r.next(&f)) {
    if (f.number != kShapeDim || f.wire != kBytes) continue;
    int64_t dim = -1;
    Reader d(f.data, f.size);
    Field g;
    while (d.next(&g)) {
      if (g.number == kDimValue && g.wire == kVarint) dim = static_cast<int64_t>(g.value);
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

bool read_graph(const unsigned char* p, size_t n, OnnxGraph* graph) {
  std::set<std::string> initializers;
  std::vector<OnnxValue> inputs;
  Reader r(p, n);
  Field f;
  while (r.next(&f)) {
    if (f.wire != kBytes) continue;
    if (f.number == kGraphInitializer) {
      std::string name;
      if (!read_name(f.data, f.size, kTensorName, &name)) return false;
      initializers.insert(name);
    } else if (f.number == kGraphSparseInitializer) {
      Reader s(f.data, f.size);
      Field g;
      while (s.next(&g)) {
        if (g.number != kSparseValues || g.wire != kBytes) continue;
        std::string name;
        if (!read_name(g.data, g.size, kTensorName, &name)) return false;
        initializers.insert(name);
      }
      if (s.bad()) return false;
    } else if (f.number == kGraphInput || f.number == kGraphOutput) {
      OnnxValue v;
      if (!read_value(f.data, f.size, &v) || v.name.empty()) return false;
      (f.number == kGraphInput ? inputs : graph->outputs).push_back(std::move(v));
    }
  }
  if (r.bad()) return false;
  for (auto& v : inputs) {
    if (initializers.count(v.name) == 0) graph->inputs.push_back(std::move(v));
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
