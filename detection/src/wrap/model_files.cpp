// Building a model from member files on disk.
#include <vector>

#include "backend/src/backend/base_network.h"
#include "detection/src/wrap/thalvox.h"

namespace Thalvox {

Model::Model(const std::map<std::string, std::string>& paths, int arg) : network_arg(arg) {
  // Holds the bytes while construction runs; the model keeps its own copies.
  std::map<std::string, std::vector<char>> store;
  std::map<std::string, const void*> data;
  std::map<std::string, unsigned int> sizes;
  for (const auto& entry : paths) {
    std::vector<char>& bytes = store[entry.first];
    bytes = backend::read_bin_file(entry.second);
    data[entry.first] = bytes.data();
    sizes[entry.first] = static_cast<unsigned int>(bytes.size());
  }
  Construct(data, sizes);
}

}  // namespace Thalvox
