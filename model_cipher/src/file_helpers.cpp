// ReadFolder, ReadFileList and read_bin_file: the file helpers of the package
// interface, with its messages, over the quiet POSIX helpers.
#include "model_cipher/src/file_helpers.h"

#include <cstddef>
#include <fstream>
#include <iostream>

#include "model_cipher/src/model_cipher.h"
#include "platform/files/posix_files.h"

namespace model_cipher {
namespace {

// Entries with shorter names ("." and ".." among them) are not listed.
constexpr std::size_t kMinEntryName = 4;

}  // namespace

bool list_folder(const std::string& folder, std::vector<std::string>& paths) {
  if (folder.empty()) {
    std::cout << "folder name invalid, plz check." << std::endl;
    return true;
  }
  std::vector<std::string> names;
  switch (posix_files::list_directory(folder, names)) {
    case posix_files::Listing::kNotOpened:
      std::cout << folder << " don't exist." << std::endl;
      return true;
    case posix_files::Listing::kFailed:
      std::cout << "read " << folder << " failed." << std::endl;
      return false;
    case posix_files::Listing::kListed:
      break;
  }
  const std::string prefix = folder.back() == '/' ? folder : folder + "/";
  for (const std::string& name : names) {
    if (name.size() >= kMinEntryName) paths.push_back(prefix + name);
  }
  return true;
}

void ReadFolder(const std::string& folder, std::vector<std::string>& paths) {
  list_folder(folder, paths);
}

void ReadFileList(const std::string& path,
                  std::vector<std::pair<std::string, std::string>>& pairs) {
  std::ifstream in(path);
  if (!in) return;
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t tab = line.rfind('\t');
    if (tab == std::string::npos) {
      pairs.emplace_back(line, line);
    } else {
      pairs.emplace_back(line.substr(0, tab), line.substr(tab + 1));
    }
  }
}

bool read_bin_file(const std::string& path, std::vector<unsigned char>& bytes) {
  if (posix_files::read_whole_file(path, bytes)) return true;
  std::cout << "open " << path << " failed." << std::endl;
  return false;
}

}  // namespace model_cipher
