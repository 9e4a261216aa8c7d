/*
 * Cuts package text into pieces by scanning it line by line: configuration blocks keep their text
 * whole for later reading, while class lists become one name per line.
 */
#include "engine/config_reader.h"

#include <string_view>

#include "rules/text/text_utils.h"

namespace ClassifierEngineV2 {
namespace {

// Indented and empty lines answer false and so continue the open block.
bool opens_block(const std::string& line) {
  return !line.empty() && line[0] != ' ' && line[0] != '\t';
}

// "size: 3" is stored under "size" with its whole text, key included.
void store_block(const std::string& block, std::map<std::string, std::string>& blocks) {
  blocks[string_split(block, ":").front()] = block;
}

}  // namespace

void parse_yaml(std::istream& in, std::map<std::string, std::string>& blocks) {
  std::string block;
  std::string line;
  while (std::getline(in, line)) {
    if (opens_block(line) && !block.empty()) {
      store_block(block, blocks);
      block.clear();
    }
    block += line;
    block += '\n';
  }
  // No further key line follows the last block, so it is stored here.
  if (!block.empty()) store_block(block, blocks);
}

std::vector<std::string> read_class_list(const unsigned char* data, std::size_t size) {
  std::vector<std::string> names;
  if (data == nullptr) return names;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    // Skipping empty lines closes the gap: "a\n\nb" gives a index 0 and b index 1.
    if (end > start) names.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

std::vector<std::string> read_class_list(const std::vector<unsigned char>& bytes) {
  return read_class_list(bytes.data(), bytes.size());
}

}  // namespace ClassifierEngineV2
