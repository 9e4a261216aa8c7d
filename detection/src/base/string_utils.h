// Small text helpers of the detection framework.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Thalvox {

// Whether part occurs in text (byte comparison; an empty part always does).
inline bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// Replaces every occurrence of from, searching again from the start after
// each replacement. from must be non-empty and to must not contain from.
void string_replace(std::string& text, const std::string& from, const std::string& to);

// Pieces between delimiters: "a::b" gives a, "", b; "a:" gives a; "" gives none.
std::vector<std::string> string_split(const std::string& text, char delimiter);

}  // namespace Thalvox
