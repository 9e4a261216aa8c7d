// The few protobuf fields the OpenCV engine's rewrite re-encodes, beside the
// reader of proto_wire.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/zinfer/proto_wire.h"

namespace Zinfer {
namespace wire {

void put_varint(std::vector<char>* out, uint64_t v);
void put_bytes(std::vector<char>* out, uint32_t number, const void* data, size_t size);
void put_fixed32(std::vector<char>* out, uint32_t number, uint32_t v);
void put_varint_field(std::vector<char>* out, uint32_t number, uint64_t v);
// Copies a field read by Reader as it was encoded.
void put_field(std::vector<char>* out, const Field& f);

}  // namespace wire
}  // namespace Zinfer
