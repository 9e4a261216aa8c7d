// Loading the model package into the engine.
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "backend/src/backend/base_network.h"
#include "backend/src/backend/sysinfo.h"
#include "detection/src/wrap/thalvox.h"
#include "engine/config_reader.h"
#include "engine/engine.h"
#include "engine/engine_status.h"
#include "engine/settings.h"
#include "model_cipher/src/model_cipher.h"
#include "platform/report/fatal_report.h"

#ifndef BREVANT_PASSPHRASE
#error "BREVANT_PASSPHRASE must be set by the build"
#endif
static_assert(sizeof(BREVANT_PASSPHRASE) - 1 == 23,
              "the engine's package passphrase has 23 characters");

namespace ClassifierEngineV2 {
namespace {

constexpr const char* kConfigMember = "config.yaml";
constexpr const char* kDetectionMember = "detection.mnn";
constexpr const char* kClassificationMember = "classification.mnn";
constexpr const char* kMainLabelsMember = "main_label.charset";
constexpr const char* kCopyLabelsMember = "copy_label.charset";
constexpr const char* kDirectionMember = "direction.mnn";
// The detection block names its class list with this key; the member is that
// name with the suffix.
constexpr const char* kDetectionClassesKey = "CLASSES";
constexpr const char* kDetectionClassesSuffix = ".txt";

// Loading's own refusals go to the log (the process goes on); __FILE__ is
// absolute in out-of-tree builds, so the report names it from "engine/" on.
constexpr report::Voice kVoice{"BrevantJNI", "===BREVANT=== [ERROR] %s, %d: ", -1, "engine/"};

using Buffers = std::map<std::string, const void*>;
using Sizes = std::map<std::string, unsigned int>;

// The orientation and the classification network each take one image and
// give two score outputs.
constexpr size_t kStageInputs = 1;
constexpr size_t kStageOutputs = 2;

// A network from one member's bytes, with the engine's settings: normal
// modes, low precision where the device has half-precision arithmetic.
// Null when the runtime refuses the bytes (reported on the log there) or
// the network's declared inputs or outputs are not those the page stages
// use (reported by the backend). Networks that declare nothing (not run by the
// runtime) are kept.
backend::BaseNetwork* build_network(const std::string& member,
                                    const std::vector<unsigned char>& model, int threads) {
  const backend::ModelMemberScope named(member);
  backend::BaseNetworkBuilder builder;
  builder.option_.num_threads = threads;
  if (backend::BaseSysInfo().is_support_armfp16()) builder.option_.precision_mode = "low";
  backend::BaseNetwork* net =
      builder.BuildNetwork(nullptr, 0, model.data(), static_cast<int>(model.size()), 0);
  if (net == nullptr) return nullptr;
  if (!backend::declares_stage_counts(*net, kStageInputs, kStageOutputs)) {
    delete net;
    return nullptr;
  }
  return net;
}

// A class list the package lacks stops loading: no page could be classified.
int missing_class_list(const std::string& member) {
  report::error(kVoice, __FILE__, __LINE__, "Missing %s, please check model archive.",
                member.c_str());
  return kNoClassList;
}

// The class list member that the detection model's configuration names,
// empty when it names none.
std::string detection_class_list(const Thalvox::Model& model) {
  const auto key = model.config.find(kDetectionClassesKey);
  return key == model.config.end() ? std::string() : key->second + kDetectionClassesSuffix;
}

}  // namespace

int Engine::InitModels(const std::string& path) {
  // Everything read from the package lives only until loading ends; the
  // networks and the detection model keep their own copies.
  model_cipher::PackageFiles files;
  if (model_cipher::decrypt(path, BREVANT_PASSPHRASE, files) != 0) return kPackageUnreadable;

  Buffers buffers;
  Sizes sizes;
  for (const auto& [name, bytes] : files) {
    buffers[name] = bytes.data();
    sizes[name] = static_cast<unsigned int>(bytes.size());
  }

  const auto config = files.find(kConfigMember);
  if (config == files.end()) return kNoConfig;
  {
    std::istringstream text(std::string(config->second.begin(), config->second.end()));
    parse_yaml(text, configBlocks);
  }

  if (files.count(kDetectionMember) == 0) return kNoDetectionMember;

  // The detection model sees every member but the configuration ones, and
  // the engine's detection block as its own config.yaml.
  Buffers det_buffers;
  Sizes det_sizes;
  for (const auto& [name, data] : buffers) {
    if (name.find("config") != std::string::npos) continue;
    det_buffers[name] = data;
    det_sizes[name] = sizes[name];
  }
  const std::string& det_config = configBlocks[loading_settings::kDetectionBlock];
  det_buffers[kConfigMember] = det_config.data();
  det_sizes[kConfigMember] = static_cast<unsigned int>(det_config.size());

  // Members the detection model cannot be built from, or a network it
  // cannot use, are refused here: building would end the process.
  if (!Thalvox::CheckModelMembers(det_buffers, det_sizes)) return kUnusablePackageContent;
  setenv("QTOCR_POWER_LOW", "1", 1);
  {
    const backend::ModelMemberScope named(kDetectionMember);
    detectionModel = new Thalvox::Model(det_buffers, det_sizes, 0);
  }
  if (detectionModel->detector == nullptr) {
    delete detectionModel;
    detectionModel = nullptr;
    return kUnusablePackageContent;
  }
  // The model reads its class list while it is built and takes a missing one
  // as empty; every page would then answer kDetectionClassesMissing. Checked
  // against the members the model was given, so a list whose name holds
  // "config" counts as missing too.
  const std::string det_classes = detection_class_list(*detectionModel);
  if (det_classes.empty()) {
    report::error(kVoice, __FILE__, __LINE__,
                  "The detection block names no class list (%s), please check model archive.",
                  kDetectionClassesKey);
    return kNoClassList;
  }
  if (det_buffers.count(det_classes) == 0) return missing_class_list(det_classes);

  const auto classification = files.find(kClassificationMember);
  if (classification == files.end()) return kNoClassificationMember;
  classificationNet = build_network(kClassificationMember, classification->second,
                                    loading_settings::kClassificationThreads);
  if (classificationNet == nullptr) return kUnusablePackageContent;

  const auto main_labels = files.find(kMainLabelsMember);
  if (main_labels == files.end()) return missing_class_list(kMainLabelsMember);
  mainLabels = read_class_list(main_labels->second);
  numMainLabels = static_cast<int32_t>(mainLabels.size());

  const auto copy_labels = files.find(kCopyLabelsMember);
  if (copy_labels == files.end()) return missing_class_list(kCopyLabelsMember);
  copyLabels = read_class_list(copy_labels->second);
  numCopyLabels = static_cast<int32_t>(copyLabels.size());

  const auto direction = files.find(kDirectionMember);
  if (direction == files.end()) return kNoDirectionMember;
  directionNet =
      build_network(kDirectionMember, direction->second, loading_settings::kDirectionThreads);
  if (directionNet == nullptr) return kUnusablePackageContent;
  return kSuccess;
}

}  // namespace ClassifierEngineV2
