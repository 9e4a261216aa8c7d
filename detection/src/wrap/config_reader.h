// The detection configuration file: "key: value" lines, blanks ignored; a
// line with a single piece names the model.
#pragma once

#include <istream>
#include <map>
#include <string>

namespace Thalvox {

// Reads every line of stream; base_name takes the last single-piece line,
// config the known keys that occurred (replacing existing entries).
void ReadDetectionConfig(std::istream& stream, std::string& base_name,
                         std::map<std::string, std::string>& config);

}  // namespace Thalvox
