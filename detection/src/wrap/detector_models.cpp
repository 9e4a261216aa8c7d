// Model construction: the detection configuration, the class list and the
// network, all read from the package members held in memory.
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "backend/src/backend/base_network.h"
#include "detection/src/base/check.h"
#include "detection/src/base/log_places.h"
#include "detection/src/core/object_detector.h"
#include "detection/src/wrap/config_reader.h"
#include "detection/src/wrap/network_option.h"
#include "detection/src/wrap/thalvox.h"
#include "platform/report/fatal_report.h"

namespace Thalvox {

namespace {

using DataMap = std::map<std::string, const void*>;
using SizeMap = std::map<std::string, unsigned int>;

// A member counts as present when it has both an address and a length, because callers then read
// both maps with at(), which throws std::out_of_range for an absent key.
bool has_member(const DataMap& data, const SizeMap& sizes, const std::string& name) {
  return data.count(name) != 0 && sizes.count(name) != 0;
}

// The member's bytes as text of exactly its length.
std::string member_text(const void* bytes, unsigned int length) {
  if (bytes == nullptr) return std::string();
  return std::string(static_cast<const char*>(bytes), length);
}

}  // namespace

Model::Model(const DataMap& data, const SizeMap& sizes, int arg) : network_arg(arg) {
  Construct(data, sizes);
}

// detector may be null here, which delete accepts. Model cannot be copied, so no second Model
// deletes the same detector.
Model::~Model() { delete detector; }

// The Model constructors shown here end in this method. The configuration has to be parsed first:
// base_name, CLASSES and BACKEND decide which other members are looked up. The data pointers need
// to stay valid until it returns.
void Model::Construct(const DataMap& data, const SizeMap& sizes) {
  // When both configuration members are present, config.yaml is used and config.txt is not looked
  // at.
  if (has_member(data, sizes, "config.yaml")) {
    std::istringstream in(member_text(data.at("config.yaml"), sizes.at("config.yaml")));
    ParseYAML(in);
  } else if (has_member(data, sizes, "config.txt")) {
    std::istringstream in(member_text(data.at("config.txt"), sizes.at("config.txt")));
    ParseConfig(in);
  } else {
    std::fputs("Thalvox Config is not found\n", stderr);
    // Flushed so that the message is written out before end_process is called.
    std::fflush(stderr);
    report::end_process(-1);
  }

  const auto class_key = config.find("CLASSES");
  // The class list is optional: without the key or the member it names, classes stays empty. A
  // value of "regions" selects the member "regions.txt".
  if (class_key != config.end()) {
    const std::string name = class_key->second + ".txt";
    if (has_member(data, sizes, name)) {
      std::istringstream in(member_text(data.at(name), sizes.at(name)));
      classes = ParseIndex(in);
    }
  }

  const void* description = nullptr;
  unsigned int description_length = 0;
  // The inserting lookup adds an empty BACKEND when the key is absent. That matches neither name
  // below, so description stays null with length 0.
  const std::string& backend_name = config["BACKEND"];
  if (backend_name == "caffe" || backend_name == "openvino") {
    // This member is named by base_name alone, without a suffix. at() throws if it is absent, a
    // case CheckModelMembers refuses beforehand.
    description = data.at(base_name);
    description_length = sizes.at(base_name);
  }

  const std::string weights_name = base_name + ".mnn";
  // The weights are required whatever the backend: base_name "det" needs a member "det.mnn".
  if (!has_member(data, sizes, weights_name)) {
    THALVOX_FATAL_AT(log_place::kMissingWeights, "Missing %s, please check model archive.",
                     weights_name.c_str());
  }
  const void* weights = data.at(weights_name);
  const unsigned int weights_length = sizes.at(weights_name);

  const void* charset = nullptr;
  unsigned int charset_length = 0;
  const std::string charset_name = base_name + ".charset";
  const auto charset_entry = data.find(charset_name);
  // The charset is optional, but one that has bytes must also have a length, or at() throws.
  // CheckModelMembers tests for that pair.
  if (charset_entry != data.end()) {
    charset = charset_entry->second;
    charset_length = sizes.at(charset_name);
  }

  CreateDetector(description, description_length, weights, weights_length, charset, charset_length,
                 network_arg);
}

void Model::GetIndexList(std::vector<std::string>& list) const {
  // classes is a public member, so a caller may pass it in as list; it then already holds the
  // result.
  if (&list != &classes) list = classes;
}

void Model::GetAttributeMap(std::map<std::string, std::vector<std::string>>& map) const {
  for (const auto& entry : attribute_map) map[entry.first] = entry.second;
}

void Model::ParseYAML(std::istream& stream) { ReadDetectionConfig(stream, base_name, config); }

void Model::ParseConfig(std::istream& /*stream*/) {}

std::vector<std::string> Model::ParseIndex(std::istream& stream) const {
  // Empty lines are kept, since an entry's position is its index: "a", an empty line and "b" put
  // "b" at index 2. A newline at the very end adds no entry.
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(stream, line)) lines.push_back(line);
  return lines;
}

void Model::CreateDetector(const void* description, unsigned int description_length,
                           const void* weights, unsigned int weights_length, const void* charset,
                           unsigned int charset_length, int arg) {
  backend::BaseNetworkBuilder builder;
  // MakeNetworkOption may add empty USE_AMP and DET_METHOD entries to config, so the DET_METHOD
  // lookup below finds a key.
  builder.option_ = MakeNetworkOption(config);
  backend::BaseNetwork* network =
      builder.BuildNetwork(description, static_cast<int>(description_length), weights,
                           static_cast<int>(weights_length), arg);
  // A network the runtime refused, or one whose declared shapes do not fit
  // the method, leaves the model without a detector (reported on the log).
  if (network == nullptr) return;
  if (!NetworkFitsMethod(*network, config["DET_METHOD"])) {
    // The network has not been handed to a detector yet, so it is freed here.
    delete network;
    return;
  }
  auto* object_detector = new ObjectDetector(network);
  // Without a charset the pointer is null, member_text gives an empty string and the codec gets an
  // empty list.
  std::istringstream in(member_text(charset, charset_length));
  object_detector->InitCodec(ParseIndex(in));
  // Assigned last, so detector stays null on the refusals above, and Detect answers false on null.
  detector = object_detector;
}

}  // namespace Thalvox
