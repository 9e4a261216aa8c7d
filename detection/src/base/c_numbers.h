// Number readers with the C library's decimal conversions: leading blanks,
// an optional sign, as many digits as there are; 0 when no number starts the
// text.
#pragma once

#include <string>

namespace Thalvox {

// The C integer conversion narrowed to int as the C library does.
int c_atoi(const std::string& text);
// The C decimal conversion narrowed to float; out-of-range values become
// infinities instead of undefined narrowing.
float c_atof(const std::string& text);

}  // namespace Thalvox
