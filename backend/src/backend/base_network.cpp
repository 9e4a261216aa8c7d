/*
 * Turns a model, in memory or on disk, into a network and reports the inputs and outputs it
 * declares. Both build paths first look at one process-wide creator; when it is null they make an
 * MnnNetwork instead. On that second route, bytes the runtime refuses give null, while a file that
 * cannot be opened or built ends the process. The shape queries see only an MnnNetwork with a live
 * session, and the stage check counts the shapes they return.
 */
#include "backend/src/backend/base_network.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <system_error>

#include "backend/src/backend/fatal.h"
#include "backend/src/backend/log_places.h"
#include "backend/src/backend/mnn/mnn_network.h"

namespace backend {

// Shared by every builder. A null pointer is a constant initialiser, in place before any code
// runs, so a Register call made while other statics are being set up is not overwritten.
BaseNetworkBuilder::Creator BaseNetworkBuilder::custom_creator_ = nullptr;

int BaseNetworkBuilder::Register(Creator creator) {
  custom_creator_ = creator;
  return 0;
}

namespace {

BaseNetwork* create_custom() {
  BaseNetwork* net = BaseNetworkBuilder::custom_creator_();
  if (net == nullptr) BACKEND_FATAL("The registered network creator returned no network.\n");
  return net;
}

}  // namespace

BaseNetwork* BaseNetworkBuilder::BuildNetwork(const void* desc, int desc_size, const void* model,
                                              int model_size, int setting) {
  if (custom_creator_ != nullptr) {
    BaseNetwork* net = create_custom();
    net->Init(desc, desc_size, model, model_size, setting);
    return net;
  }
  // Model bytes come from a package: a model the runtime refuses is reported
  // and answered with no network, never fatal.
  auto net = std::make_unique<MnnNetwork>();
  std::string error;
  if (!net->Build(model, model_size, setting, option_, &error)) {
    BACKEND_ERROR(error);
    return nullptr;
  }
  // Up to here the unique_ptr frees the network when Build refuses; from here on the caller owns
  // it.
  return net.release();
}

BaseNetwork* BaseNetworkBuilder::BuildNetwork(const std::string& desc_path,
                                              const std::string& model_path, int setting) {
  if (custom_creator_ != nullptr) {
    BaseNetwork* net = create_custom();
    net->Init(desc_path, model_path, setting);
    return net;
  }
  auto* net = new MnnNetwork();
  net->Init(desc_path, model_path, setting, option_);
  return net;
}

std::vector<std::vector<int>> declared_input_shapes(const BaseNetwork& network) {
  std::vector<std::vector<int>> shapes;
  const auto* mnn = dynamic_cast<const MnnNetwork*>(&network);
  // The cast gives null for a creator's network of another class, and the session is null after
  // ReleaseSession; either way the list stays empty.
  if (mnn == nullptr || mnn->interpreter() == nullptr || mnn->session() == nullptr) return shapes;
  for (const auto& entry : mnn->interpreter()->getSessionInputAll(mnn->session()))
    shapes.push_back(entry.second->shape());
  return shapes;
}

std::vector<std::vector<int>> declared_output_shapes(const BaseNetwork& network) {
  std::vector<std::vector<int>> shapes;
  const auto* mnn = dynamic_cast<const MnnNetwork*>(&network);
  if (mnn == nullptr || mnn->interpreter() == nullptr || mnn->session() == nullptr) return shapes;
  for (const auto& entry : mnn->interpreter()->getSessionOutputAll(mnn->session()))
    shapes.push_back(entry.second->shape());
  return shapes;
}

bool declares_stage_counts(const BaseNetwork& network, size_t inputs, size_t outputs) {
  const size_t declared_inputs = declared_input_shapes(network).size();
  const size_t declared_outputs = declared_output_shapes(network).size();
  // With 1 and 2 declared and 1 and 3 needed, the outputs fail: 2 is neither 0 nor 3.
  if ((declared_inputs == 0 || declared_inputs == inputs) &&
      (declared_outputs == 0 || declared_outputs == outputs)) {
    return true;
  }
  char msg[128];
  std::snprintf(msg, sizeof(msg),
                "The network has %zu inputs and %zu outputs; its stage needs %zu and %zu.\n",
                declared_inputs, declared_outputs, inputs, outputs);
  BACKEND_ERROR(msg);
  return false;
}

std::vector<char> read_bin_file(const std::string& path) {
  if (path.empty()) {
    BACKEND_FATAL_AT(log_place::kReadEmptyPath, "open file failed. empty path: " + path + ".\n");
  }
  // A directory opens too, but its end position is no length.
  std::error_code ec;
  std::ifstream in;
  // The error_code form answers false for a missing path instead of throwing. Opening at the end
  // lets tellg give the length.
  if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary | std::ios::ate);
  // A stream that was never opened still tests true here; its tellg gives -1, so it reaches the
  // same fatal report as a failed open.
  const std::streamoff length = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  // Where file offsets are wider than memory sizes (32-bit devices), a file
  // of 4 GiB or more cannot be held; cut to size_t it would be read short.
  if (length < 0 || static_cast<std::uintmax_t>(length) > std::numeric_limits<std::size_t>::max()) {
    BACKEND_FATAL_AT(log_place::kReadOpenFailed, "open file failed: " + path + "\n");
  }
  std::vector<char> bytes(static_cast<size_t>(length), 0);
  in.seekg(0, std::ios::beg);
  in.read(bytes.data(), length);
  return bytes;
}

}  // namespace backend
