// Readers for the text members of a model package: config.yaml split into
// its top-level blocks, and the class lists.
#pragma once

#include <cstddef>
#include <istream>
#include <map>
#include <string>
#include <vector>

namespace ClassifierEngineV2 {

// Splits configuration text into top-level blocks. A non-empty line that does
// not start with a space or tab opens a block; every line (with "\n") belongs
// to the open block. Each block is stored under the text before its first
// ":" (the whole block without one), key line included; a later block of the
// same key replaces an earlier one.
void parse_yaml(std::istream& in, std::map<std::string, std::string>& blocks);

// Class names of a class list: every non-empty line, unchanged (a trailing
// carriage return stays). The index of a class is its position here.
std::vector<std::string> read_class_list(const unsigned char* data, std::size_t size);
std::vector<std::string> read_class_list(const std::vector<unsigned char>& bytes);

}  // namespace ClassifierEngineV2
