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
  return !r.bad();
}

void put_varint(std::vector<char>* out, uint64_t v) {
  while (v >= 0x80) {
    out->push_back(static_cast<char>((v & 0x7f) | 0x80));
    v >>= 7;
  }
  out->push_back(static_cast<char>(v));
}

void put_bytes(std::vector<char>* out, uint32_t number, const void* data, size_t size) {
  put_varint(out, (uint64_t{number} << 3) | kBytes);
  put_varint(out, size);
  const char* p = static_cast<const char*>(data);
  out->insert(out->end(), p, p + size);
}

void put_fixed32(std::vector<char>* out, uint32_t number, uint32_t v) {
  put_varint(out, (uint64_t{number} << 3) | kFixed32);
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void put_varint_field(std::vector<char>* out, uint32_t number, uint64_t v) {
  put_varint(out, (uint64_t{number} << 3) | kVarint);
  put_varint(out, v);
}

void put_field(std::vector<char>* out, const Field& f) {
  out->insert(out->end(), reinterpret_cast<const char*>(f.begin),
              reinterpret_cast<const char*>(f.end));
}

}  // namespace wire
}  // namespace Zinfer
