// Parameter sets shared by the stages of one detection. The object detector
// builds a fresh set from the model's configuration at the start of every
// detection; stages read their settings from it and hand results on through
// it (scale_used, rotate, extras, network_stride).
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

namespace Thalvox {

class BaseParam {
 public:
  BaseParam(const std::string& method, const std::string& backend)
      : method_name(method), backend_name(backend) {}
  virtual ~BaseParam() = default;

  std::string method_name;  // canonical: craft, tcbp, mts3, tbe, rpn_east, abcnet
  std::string backend_name;
  int insize = 1280;
  float max_scale = 1.5f;
  std::array<float, 3> mean{{128.0f, 128.0f, 128.0f}};
  float stddev = 1.0f;
  int stride = 128;
  float aux1 = 4.0f;
  float aux2 = 16.0f;
  float det_thresh = 0.7f;
  // Thresholds of standard, area-aware and locality-aware suppression; a
  // value outside [0, 1] switches that stage off.
  std::array<float, 3> nms_thresholds{{0.1f, 0.9f, -1.0f}};
  bool force_area = false;
  bool rotate = false;  // set by pre-processing after a quarter turn
  // Written by pre-processing after a quarter turn: the turned image's
  // columns before padding, and the columns padded at its right. Turning
  // back moves that padding to the top, so the boxes are moved up by it.
  int turned_cols = 0;
  int turned_pad = 0;
  std::string nms_mode = "class_specific";
  bool split = false;
  int split_overlap = 64;
  int split_size = 384;
  int topk = 1;
  // Values handed from one stage to a later one; an address is valid only
  // during the prediction call that stored it.
  std::map<std::string, void*> extras;
  std::string device = "cpu";
  std::string resize_strategy = "resize_by_long";
  std::string post_mode = "loop";
  bool group_nms = true;
  float scale_used = -1.0f;  // resize factor written by pre-processing
  int aux3 = 0;
};

// Segmentation methods: craft, tcbp, mts3, tbe.
class SEGParam : public BaseParam {
 public:
  SEGParam(const std::string& method, const std::string& backend) : BaseParam(method, backend) {}

  bool watershed = false;
  std::vector<float> fg_thresh{0.5f, 0.5f, 0.8f};
  std::vector<float> bg_thresh{0.3f, 0.3f, 0.7f};
  float expand_ratio = 0.0f;
  float network_stride = 2.0f;  // input pixels per heat-map pixel
};

// Regression methods: east, abcnet. Adds no field; the regression detector
// recognises its set by type.
class RPNParam : public BaseParam {
 public:
  RPNParam(const std::string& method, const std::string& backend) : BaseParam(method, backend) {}
};

}  // namespace Thalvox
