// Public interface of the text-region detection framework: the loaded model,
// the per-call settings, the output records and the detection entry.
#pragma once

#include <istream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <opencv2/core.hpp>

#include "detection/src/base/runtime_config.h"

namespace backend {
class BaseNetwork;
}

namespace Thalvox {

class ObjectDetector;
class Polygon;

// One detection as the caller receives it.
struct OutputItem {
  std::vector<int> points;  // x0, y0, x1, y1, ... in image pixels
  int label_id = 0;         // index into Model::GetIndexList
  float score = 0.0f;
  std::string text;
  std::map<std::string, std::pair<int, float>> attributes;
  bool flag = false;
};

// Accumulated detection time; Detect adds to it and never resets it.
struct TimeCosts {
  float total_ms = 0.0f;
};

// A loaded detection model. Built from package members held in memory; keeps
// copies of what it needs, so the caller may free the members afterwards.
class Model {
 public:
  // Member name to first byte, and member name to byte count.
  Model(const std::map<std::string, const void*>& data,
        const std::map<std::string, unsigned int>& sizes, int network_arg);
  // Member name to file path; each file is read whole.
  Model(const std::map<std::string, std::string>& paths, int network_arg);
  // An enciphered model package, opened with the build's passphrase.
  Model(const std::string& package_path, int network_arg);
  ~Model();
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;

  // Replaces list with the class names in class-index order.
  void GetIndexList(std::vector<std::string>& list) const;
  // Sets map's entry of every attribute_map key; other entries stay.
  void GetAttributeMap(std::map<std::string, std::vector<std::string>>& map) const;

  // Reads the detection configuration: base_name and the known keys.
  void ParseYAML(std::istream& stream);
  // The plain-text configuration form; it carries nothing we read.
  void ParseConfig(std::istream& stream);
  // Every line up to "\n" is one entry, untrimmed.
  std::vector<std::string> ParseIndex(std::istream& stream) const;
  void CreateDetector(const void* description, unsigned int description_length, const void* weights,
                      unsigned int weights_length, const void* charset, unsigned int charset_length,
                      int network_arg);

  // Null when the network could not be built or does not fit the method.
  ObjectDetector* detector = nullptr;
  std::string base_name;
  std::map<std::string, std::string> config;
  std::vector<std::string> classes;
  std::vector<std::string> attribute_names;
  std::map<std::string, std::vector<std::string>> attribute_map;
  int network_arg = 0;

 private:
  void Construct(const std::map<std::string, const void*>& data,
                 const std::map<std::string, unsigned int>& sizes);
};

// Whether a Model built from these members can detect: a configuration
// member, the members it names, and the keys detection needs. Reports what
// is missing on the log and answers false; building the Model from such
// members would end the process.
bool CheckModelMembers(const std::map<std::string, const void*>& data,
                       const std::map<std::string, unsigned int>& sizes);
// Whether the network's declared inputs and outputs fit the method: one
// input, and 4-D outputs where the method reads them. Reports on the log.
bool NetworkFitsMethod(const backend::BaseNetwork& network, const std::string& method);

// Runs the model on a 3-channel 8-bit BGR image; items receives one entry per
// detected box and the elapsed milliseconds are added to times.total_ms.
// False, after a report on the log and with items unchanged, when the
// network gave outputs that the method cannot read.
bool Detect(const Model& model, const RuntimeConfig& runtime, const cv::Mat& image,
            std::vector<OutputItem>& items, TimeCosts& times);
// Batch form: batch prediction yields nothing, so only the time is added.
void Detect(const Model& model, const RuntimeConfig& runtime, const std::vector<cv::Mat>& images,
            std::vector<std::vector<OutputItem>>& item_lists, TimeCosts& times);

// items gets one entry per polygon; entries already there are reused.
void PolygonToOutputItem(const std::vector<Polygon>& polygons, std::vector<OutputItem>& items,
                         const Model& model);

// Debug hooks: they draw nothing.
void Display(const cv::Mat& image, const std::vector<OutputItem>& items);
void DisplayOutputItem(const cv::Mat& image, const std::vector<OutputItem>& items,
                       const std::string& title, const std::string& mode);
void DisplayPolygons(const cv::Mat& image, const std::vector<Polygon>& polygons,
                     const std::string& title, const std::string& mode);
cv::Mat Draw(const cv::Mat& image, const std::vector<OutputItem>& items, const std::string& name);
cv::Mat DrawOutputItem(const cv::Mat& image, const std::vector<OutputItem>& items,
                       const std::string& name);
cv::Mat DrawPolygons(const cv::Mat& image, const std::vector<Polygon>& polygons);
// 85 colours (B, G, R, 0): red, yellow, blue, green, then 81 from a fixed seed.
std::vector<cv::Scalar> Colors();

}  // namespace Thalvox
