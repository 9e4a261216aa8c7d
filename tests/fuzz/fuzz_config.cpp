// Feeds arbitrary text to the config.yaml block splitter and the class-list
// reader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "engine/config_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream in(text);
  std::map<std::string, std::string> blocks;
  ClassifierEngineV2::parse_yaml(in, blocks);
  // Blocks are disjoint pieces of the text, each line given its "\n".
  std::size_t total = 0;
  for (const auto& [key, block] : blocks) {
    if (block.empty() || block.back() != '\n' || block.compare(0, key.size(), key) != 0) {
      std::abort();
    }
    total += block.size();
  }
  if (total > size + 1) std::abort();

  for (const std::string& name : ClassifierEngineV2::read_class_list(data, size)) {
    if (name.empty() || name.find('\n') != std::string::npos) std::abort();
  }
  return 0;
}
