// Small text helpers of the configuration reader.
#pragma once

#include <string>
#include <vector>

namespace Thalvox {

// Replaces every occurrence of from, searching again from the start after
// each replacement. from must be non-empty and to must not contain from.
void string_replace(std::string& text, const std::string& from, const std::string& to);

// Pieces between delimiters: "a::b" gives a, "", b; "a:" gives a; "" gives none.
std::vector<std::string> string_split(const std::string& text, char delimiter);

}  // namespace Thalvox
