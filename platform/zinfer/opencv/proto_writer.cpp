/*
 * Appends protobuf fields to a byte vector, either built from a key (field number shifted left by
 * three, wire type below it) and a payload, or copied whole as they were read.
 */
#include "platform/zinfer/opencv/proto_writer.h"

namespace Zinfer {
namespace wire {

void put_varint(std::vector<char>* out, uint64_t v) {
  // Seven bits go out at a time, lowest first, with the top bit set while more follow: 300 becomes
  // 0xAC 0x02.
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
