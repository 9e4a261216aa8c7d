/*
 * Holds packed element buffers, resizes them, and copies elements between tensors, going through
 * double where the types differ. A tensor frees its own calloc'd buffer; once owner_ is set, data_
 * belongs to that owner and is not freed here. reshape and adopt are where data_ gets replaced,
 * and both drop a pending loan in lent_ when they do. copyFromHostTensor may merely record such a
 * loan, which buffer() later turns into a real copy, so copy_elements reaches elements through
 * buffer() and not data_.
 */
#include "platform/zinfer/tensor.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace Zinfer {
namespace {

// Element count of a shape, or false for a negative dimension or a byte size
// that does not fit.
bool count_of(const std::vector<int>& shape, int bytes, size_t* count) {
  if (bytes <= 0) return false;
  size_t n = 1;
  // Comparing n with limit / du before multiplying keeps the count, and later the byte size, from
  // wrapping. With 4-byte elements and a 64-bit size_t the limit is 2^61 - 1. Shape {2, 3, 4} runs
  // through 2, 6 and 24; an empty shape stays at 1.
  const size_t limit = std::numeric_limits<size_t>::max() / 2 / static_cast<size_t>(bytes);
  for (int d : shape) {
    if (d < 0) return false;
    const size_t du = static_cast<size_t>(d);
    if (du != 0 && n > limit / du) return false;
    n *= du;
  }
  *count = n;
  return true;
}

// Guards load and store, whose fallback branches treat any unlisted width as 64 bits: a 16-bit
// float let through would be accessed as a double, past the end of its buffer.
bool supported(halide_type_t t) {
  if (t.lanes != 1) return false;
  switch (t.code) {
    case halide_type_float:
      return t.bits == 32 || t.bits == 64;
    case halide_type_int:
    case halide_type_uint:
      return t.bits == 8 || t.bits == 16 || t.bits == 32 || t.bits == 64;
    default:
      return false;
  }
}

double load(halide_type_t t, const unsigned char* p, size_t i) {
  switch (t.code) {
    case halide_type_float:
      return t.bits == 32 ? reinterpret_cast<const float*>(p)[i]
                          : reinterpret_cast<const double*>(p)[i];
    case halide_type_int:
      switch (t.bits) {
        case 8:
          return reinterpret_cast<const int8_t*>(p)[i];
        case 16:
          return reinterpret_cast<const int16_t*>(p)[i];
        case 32:
          return reinterpret_cast<const int32_t*>(p)[i];
        default:
          return static_cast<double>(reinterpret_cast<const int64_t*>(p)[i]);
      }
    default:
      switch (t.bits) {
        case 8:
          return reinterpret_cast<const uint8_t*>(p)[i];
        case 16:
          return reinterpret_cast<const uint16_t*>(p)[i];
        case 32:
          return reinterpret_cast<const uint32_t*>(p)[i];
        default:
          return static_cast<double>(reinterpret_cast<const uint64_t*>(p)[i]);
      }
  }
}

// Toward zero, saturated to the type's range (a NaN becomes 0).
template <typename T>
T to_integer(double v) {
  // NaN fails both range tests below and would reach the cast, which is undefined for it.
  if (std::isnan(v)) return 0;
  const double lo = static_cast<double>(std::numeric_limits<T>::min());
  const double hi = static_cast<double>(std::numeric_limits<T>::max());
  if (v <= lo) return std::numeric_limits<T>::min();
  // For 64-bit types hi rounds up to 2^63 or 2^64, one past the true maximum, so the test must be
  // >= to keep that value from the cast. For uint8_t, 300.7 gives 255, -1.5 gives 0 and 41.9 gives
  // 41.
  if (v >= hi) return std::numeric_limits<T>::max();
  return static_cast<T>(v);
}

void store(halide_type_t t, unsigned char* p, size_t i, double v) {
  switch (t.code) {
    case halide_type_float:
      if (t.bits == 32) {
        reinterpret_cast<float*>(p)[i] = static_cast<float>(v);
      } else {
        reinterpret_cast<double*>(p)[i] = v;
      }
      return;
    case halide_type_int:
      switch (t.bits) {
        case 8:
          reinterpret_cast<int8_t*>(p)[i] = to_integer<int8_t>(v);
          return;
        case 16:
          reinterpret_cast<int16_t*>(p)[i] = to_integer<int16_t>(v);
          return;
        case 32:
          reinterpret_cast<int32_t*>(p)[i] = to_integer<int32_t>(v);
          return;
        default:
          reinterpret_cast<int64_t*>(p)[i] = to_integer<int64_t>(v);
          return;
      }
    default:
      switch (t.bits) {
        case 8:
          reinterpret_cast<uint8_t*>(p)[i] = to_integer<uint8_t>(v);
          return;
        case 16:
          reinterpret_cast<uint16_t*>(p)[i] = to_integer<uint16_t>(v);
          return;
        case 32:
          reinterpret_cast<uint32_t*>(p)[i] = to_integer<uint32_t>(v);
          return;
        default:
          reinterpret_cast<uint64_t*>(p)[i] = to_integer<uint64_t>(v);
          return;
      }
  }
}

bool copy_elements(const Tensor& from, Tensor& to) {
  if (from.elementSize() != to.elementSize()) return false;
  // Equal types are copied as bytes, so 64-bit integers beyond 2^53 keep their exact value and
  // types that supported() refuses can still be copied.
  if (from.getType() == to.getType()) {
    if (from.size() != 0) std::memcpy(to.buffer(), from.buffer(), from.size());
    return true;
  }
  if (!supported(from.getType()) || !supported(to.getType())) return false;
  const auto* src = static_cast<const unsigned char*>(from.buffer());
  auto* dst = static_cast<unsigned char*>(to.buffer());
  for (size_t i = 0; i < from.elementSize(); ++i)
    store(to.getType(), dst, i, load(from.getType(), src, i));
  return true;
}

}  // namespace

Tensor* Tensor::create(const std::vector<int>& shape, halide_type_t type, void* data,
                       int dimension_type) {
  size_t count = 0;
  if (dimension_type != kPackedDimensions || !count_of(shape, type.bytes(), &count)) return nullptr;
  if (type.lanes != 1) return nullptr;
  Tensor* t = new Tensor(shape, type);
  // The constructor ignores the result of reshape; a failed one leaves count_ at 0 and data_ null,
  // which shows here.
  if (t->count_ != count || (count != 0 && t->data_ == nullptr)) {
    delete t;
    return nullptr;
  }
  if (data != nullptr && t->size() != 0) std::memcpy(t->data_, data, t->size());
  return t;
}

Tensor::Tensor(const std::vector<int>& shape, halide_type_t type) : type_(type) { reshape(shape); }

Tensor::~Tensor() {
  if (!owner_) std::free(data_);
}

void Tensor::adopt(const std::vector<int>& shape, size_t count, void* data,
                   std::shared_ptr<void> owner) {
  // owner_ still describes the old buffer at this point, so this test must come before owner_ is
  // replaced.
  if (!owner_) std::free(data_);
  lent_ = nullptr;
  data_ = static_cast<unsigned char*>(data);
  owner_ = std::move(owner);
  shape_ = shape;
  count_ = count;
  capacity_ = count * static_cast<size_t>(type_.bytes());
}

bool Tensor::reshape(const std::vector<int>& shape) {
  size_t count = 0;
  if (!count_of(shape, type_.bytes(), &count)) return false;
  // Inputs are resized before every run, mostly to the shape they have: keep
  // the buffer rather than allocating and zeroing it again.
  const size_t bytes = count * static_cast<size_t>(type_.bytes());
  // An adopted buffer is reused only for an equal count. An own buffer is reused whenever the
  // bytes fit, and capacity_ is left alone: 24 bytes cut to 16 can grow back to 24 without
  // allocating.
  if (data_ != nullptr && (count == count_ || (!owner_ && bytes <= capacity_))) {
    // Lent elements stay lent while the count does; otherwise they are moot.
    if (count != count_) lent_ = nullptr;
    shape_ = shape;
    count_ = count;
    return true;
  }
  // calloc of 0 bytes may give null; keep one byte so the buffer is never null.
  void* fresh = std::calloc(count == 0 ? 1 : count, static_cast<size_t>(type_.bytes()));
  // Nothing has been changed yet, so a failed allocation leaves the old buffer and shape intact.
  if (fresh == nullptr) return false;
  if (!owner_) std::free(data_);
  owner_.reset();
  lent_ = nullptr;
  data_ = static_cast<unsigned char*>(fresh);
  shape_ = shape;
  count_ = count;
  capacity_ = count == 0 ? 1 : bytes;
  return true;
}

void* Tensor::buffer() const {
  // Clearing lent_ makes the copy happen once; a second call would otherwise overwrite what the
  // caller had written through the returned pointer.
  if (lent_ != nullptr) {
    std::memcpy(data_, lent_, size());
    lent_ = nullptr;
  }
  return data_;
}

bool Tensor::copyFromHostTensor(const Tensor* host) {
  if (host == nullptr) return false;
  if (session_input_ && host != this && host->getType() == type_ && host->elementSize() == count_ &&
      size() != 0) {
    // Going through the host's buffer() first settles any loan the host itself holds.
    lent_ = static_cast<const unsigned char*>(host->buffer());
    return true;
  }
  lent_ = nullptr;
  return copy_elements(*host, *this);
}

bool Tensor::copyToHostTensor(Tensor* host) const {
  return host != nullptr && copy_elements(*this, *host);
}

}  // namespace Zinfer
