// The per-call detection settings: part of the public interface (thalvox.h
// shows them), and applied by the object detector to its parameter set.
#pragma once

#include <string>

namespace Thalvox {

// Per-call detection settings; the caller fills every field. The defaults
// are the values the engine uses.
struct RuntimeConfig {
  int insize_steps = 0;
  int spare1 = 0;
  float spare2 = 0.2f;
  int nms_class_mode = -1;
  int spare3 = 0;
  int base_insize = -1;
  bool force_area = false;
  bool split = false;
  int split_size = 384;
  int split_overlap = 64;
  int fixed_insize = -1;
  float max_scale = 1.0f;
  std::string resize_strategy = "resize_by_long";
  std::string post_mode = "loop";
  bool group_nms = true;
};

}  // namespace Thalvox
