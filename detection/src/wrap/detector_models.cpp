// Model construction. Reading the configuration and building the network
// arrive with the object detector; until then a model holds no detector.
#include "wrap/thalvox.h"

namespace Thalvox {

Model::Model(const std::map<std::string, const void*>& /*data*/,
             const std::map<std::string, unsigned int>& /*sizes*/, int arg)
    : network_arg(arg) {}

Model::~Model() = default;

void Model::GetIndexList(std::vector<std::string>& list) const {
  if (&list != &classes) list = classes;
}

}  // namespace Thalvox
