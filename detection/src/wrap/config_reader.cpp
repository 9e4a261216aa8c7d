/*
 * Works in two passes: the lines are first gathered in a local map, where a repeated key keeps its
 * last value, then the keys listed in kConfigKeys are copied to the caller's config.
 */
#include "detection/src/wrap/config_reader.h"

#include <string_view>
#include <vector>

#include "detection/src/base/string_utils.h"
#include "detection/src/wrap/config_keys.h"

namespace Thalvox {

void ReadDetectionConfig(std::istream& stream, std::string& base_name,
                         std::map<std::string, std::string>& config) {
  std::map<std::string, std::string> read;
  std::string line;
  while (std::getline(stream, line)) {
    // With the blank gone, "DET_THRESH: 0.3" splits into "DET_THRESH" and "0.3".
    string_replace(line, " ", "");
    string_replace(line, "\n", "");
    const std::vector<std::string> pieces = string_split(line, ':');
    if (pieces.empty()) continue;
    if (pieces.size() == 1) {
      base_name = pieces[0];
    } else {
      // Pieces after the second are dropped: a value holds no ':'.
      read[pieces[0]] = pieces[1];
    }
  }
  for (const std::string_view key : kConfigKeys) {
    const auto entry = read.find(std::string(key));
    if (entry != read.end()) config[entry->first] = entry->second;
  }
}

}  // namespace Thalvox
