/*
 * Replaces substrings in place and splits text at a delimiter.
 */
#include "detection/src/base/string_utils.h"

#include <sstream>

namespace Thalvox {

void string_replace(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  // Restarting also catches matches that a replacement forms: removing "ab" from "aabb" leaves
  // nothing.
  for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from)) {
    text.replace(pos, from.size(), to);
  }
}

std::vector<std::string> string_split(const std::string& text, char delimiter) {
  std::vector<std::string> pieces;
  std::istringstream in(text);
  std::string piece;
  while (std::getline(in, piece, delimiter)) pieces.push_back(piece);
  return pieces;
}

}  // namespace Thalvox
