// Heat maps of any size and content (NaN, infinities, negative values) through
// the heat-map post-processing: box extraction for every method, expansion,
// mapping back, the validity filter and all three suppression stages.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "detection/src/base/heat_map.h"
#include "detection/src/base/param.h"
#include "detection/src/post/base_postproc.h"

namespace {

// Hands out the fuzzer's input one byte at a time. Once the input is used up it yields zeros, so
// short inputs still build a complete set of parameters and maps.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t next() { return pos_ < size_ ? data_[pos_++] : 0; }
  // Bytes 0 to 251 become 0 to 1.255, which reaches past both ends of the 0 to 1 range; the top
  // four stand for the special values.
  float value() {
    const uint8_t b = next();
    switch (b) {
      case 255:
        return std::numeric_limits<float>::quiet_NaN();
      case 254:
        return std::numeric_limits<float>::infinity();
      case 253:
        return -std::numeric_limits<float>::infinity();
      case 252:
        return -1.0f;
      default:
        return static_cast<float>(b) / 200.0f;
    }
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// Indexed by the low two bits of the first byte; the checks for methods 2 and 3 below depend on
// this order.
constexpr const char* kMethods[] = {"tcbp", "mts3", "tbe", "craft"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes in(data, size);
  const uint8_t head = in.next();
  const int method = head & 3;
  auto param = std::make_shared<Thalvox::SEGParam>(kMethods[method], "mnn");
  param->rotate = (head & 4) != 0;
  param->nms_mode = (head & 8) != 0 ? "class_agnostic" : "class_specific";
  param->det_thresh = in.value();
  param->expand_ratio = in.value() - 0.5f;
  param->scale_used = 0.25f + in.value();
  // A multiple of 8 from 0 to 2040, so zero is tried too.
  param->insize = 8 * in.next();
  for (float& t : param->nms_thresholds) t = in.value();
  for (float& t : param->fg_thresh) t = in.value();
  for (float& t : param->bg_thresh) t = in.value();

  const int rows = 1 + in.next() % 48;
  const int cols = 1 + in.next() % 48;
  int count = 1 + in.next() % 6;
  // An odd count is rounded up: 5 becomes 6.
  if (method == 2) count += count % 2;           // soft and hard halves
  // Gives 3 maps for an even count and 6 for an odd one.
  if (method == 3) count = 3 * (1 + count % 2);  // groups of three
  std::vector<Thalvox::Tensor> maps;
  for (int m = 0; m < count; ++m) {
    Thalvox::Tensor t(1, rows, cols);
    for (float& v : t.data) v = in.value();
    maps.push_back(std::move(t));
  }

  // Built anew for each input, so a crash can be repeated from its input alone.
  Thalvox::BasePostprocessor post;
  post.LoadConfig(param);
  std::vector<Thalvox::Polygon> out;
  post.Postprocess(maps, out);
  return 0;
}
