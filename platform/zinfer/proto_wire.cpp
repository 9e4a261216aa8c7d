/*
 * Walks one message field by field: next() decodes the key, then the payload its wire type calls
 * for, and p_ never passes end_. A malformed field sets bad_ for good, so a loop on next() stops
 * and must then ask bad() to tell damage from the end.
 */
#include "platform/zinfer/proto_wire.h"

namespace Zinfer {
namespace wire {

bool Reader::next(Field* f) {
  if (p_ == end_ || bad_) return false;
  f->begin = p_;
  uint64_t key = 0;
  if (!varint(&key)) return fail();
  f->number = static_cast<uint32_t>(key >> 3);
  f->wire = static_cast<uint32_t>(key & 7);
  f->data = nullptr;
  f->size = 0;
  if (f->number == 0) return fail();
  bool ok = false;
  switch (f->wire) {
    case kVarint:
      ok = varint(&f->value);
      break;
    case kFixed64:
      ok = fixed(8, &f->value);
      break;
    case kFixed32:
      ok = fixed(4, &f->value);
      break;
    case kBytes: {
      uint64_t len = 0;
      // Compared with the bytes left, in 64 bits, before p_ moves, so a huge length cannot carry
      // it past the end.
      if (!varint(&len) || len > static_cast<uint64_t>(end_ - p_)) return fail();
      f->data = p_;
      f->size = static_cast<size_t>(len);
      p_ += len;
      ok = true;
      break;
    }
    default:
      break;
  }
  if (!ok) return fail();
  f->end = p_;
  return true;
}

bool Reader::varint(uint64_t* v) {
  uint64_t out = 0;
  // Ten bytes at most, with shifts 0 to 63; a tenth that still asks for more fails.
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

// Little-endian, as the wire format stores fixed-width values.
bool Reader::fixed(size_t n, uint64_t* v) {
  if (static_cast<size_t>(end_ - p_) < n) return false;
  uint64_t out = 0;
  for (size_t i = 0; i < n; ++i) out |= static_cast<uint64_t>(p_[i]) << (8 * i);
  p_ += n;
  *v = out;
  return true;
}

std::string text(const Field& f) {
  return std::string(reinterpret_cast<const char*>(f.data), f.size);
}

bool read_text(const unsigned char* p, size_t n, uint32_t number, std::string* out) {
  Reader r(p, n);
  Field f;
  while (r.next(&f)) {
    if (f.number == number && f.wire == kBytes) *out = text(f);
  }
  // On false, *out may already hold text read before the damage.
  return !r.bad();
}

}  // namespace wire
}  // namespace Zinfer
