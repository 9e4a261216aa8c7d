// The folder listing that ReadFolder and the package writer share.
#pragma once

#include <string>
#include <vector>

namespace model_cipher {

// ReadFolder, telling its outcomes apart: false when the listing failed part
// way (then "read " + folder + " failed." is printed and nothing appended);
// true when listed, and also for an empty path or a folder that does not open
// (their messages printed, nothing appended), which list as empty.
bool list_folder(const std::string& folder, std::vector<std::string>& paths);

}  // namespace model_cipher
