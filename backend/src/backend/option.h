// Settings of one network. A plain value: callers start from the defaults
// and change what they need; networks keep their own copy.
#pragma once

#include <string>
#include <vector>

namespace backend {

struct Option {
  bool reserved_flag = false;  // carried and copied, not read
  bool use_amp = true;         // the caller's half-precision wish, not read by the adapter
  // "high" selects mode 1, "low" mode 2, any other text mode 0 (exact, lower case).
  std::string memory_mode = "normal";
  std::string power_mode = "normal";
  std::string precision_mode = "normal";
  int reserved_int = 0;  // carried, not read
  int num_threads = 4;   // requested inference threads
  // Shapes the inputs are resized to after each prediction (ascending input
  // name order); applied only when there is one shape per input.
  std::vector<std::vector<int>> input_shapes;
  int reserved_ints_a[4] = {0, 0, 0, 0};         // carried, not read
  bool reserved_flag_a = false;                  // carried, not read
  int reserved_ints_b[4] = {32, 2048, 1024, 0};  // carried, not read
  bool reserved_flag_b = false;                  // carried, not read
};

}  // namespace backend
