// The protobuf wire format as far as the runtime reads ONNX models: a reader
// over the fields of one message. No protobuf library is needed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Zinfer {
namespace wire {

enum WireType : uint32_t { kVarint = 0, kFixed64 = 1, kBytes = 2, kFixed32 = 5 };

struct Field {
  uint32_t number = 0;
  uint32_t wire = 0;
  uint64_t value = 0;                   // varint or fixed value
  const unsigned char* data = nullptr;  // bytes field
  size_t size = 0;
  // The whole field as encoded, key included, for copying it unchanged.
  const unsigned char* begin = nullptr;
  const unsigned char* end = nullptr;
};

// Reads the fields of one message, never past its end.
class Reader {
 public:
  Reader(const unsigned char* p, size_t n) : p_(p), end_(p + n) {}

  // False at the end; sets bad() on a malformed field.
  bool next(Field* f);
  bool bad() const { return bad_; }

 private:
  bool varint(uint64_t* v);
  bool fixed(size_t n, uint64_t* v);
  bool fail() {
    bad_ = true;
    return false;
  }

  const unsigned char* p_;
  const unsigned char* end_;
  bool bad_ = false;
};

// The bytes of a length-delimited field as text.
std::string text(const Field& f);
// Sets *out to the last length-delimited field of that number in the message
// (unchanged when there is none); false when the message is malformed.
bool read_text(const unsigned char* p, size_t n, uint32_t number, std::string* out);

}  // namespace wire
}  // namespace Zinfer
