/*
 * Keeps one process-wide path prefix and puts it, without adding a separator, before each device
 * path.
 */
#include "backend/src/backend/device_files.h"

namespace backend {
namespace {

std::string& device_root() {
  static std::string root;
  return root;
}

}  // namespace

void set_device_root(const std::string& root) { device_root() = root; }

std::string device_path(const char* absolute_path) { return device_root() + absolute_path; }

}  // namespace backend
