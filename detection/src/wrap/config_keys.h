// The detection configuration keys kept from the configuration file; any
// other key is dropped.
#pragma once

#include <array>
#include <string_view>

namespace Thalvox {

constexpr std::array<std::string_view, 11> kConfigKeys = {
    "DEVICE",    "DET_METHOD", "DET_THRESH", "DET_INSIZE", "DET_EXPAND", "THRESH_FG",
    "THRESH_BG", "TOP_NX",     "BACKEND",    "USE_AMP",    "CLASSES",
};

}  // namespace Thalvox
