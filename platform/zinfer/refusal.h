// Why the runtime builds no interpreter from a model.
#pragma once

#include <string>

namespace Zinfer {

// The node and its op type where one node is the cause (empty otherwise),
// and the reason: the runtime's own, or the importer's message.
struct NodeRefusal {
  std::string node;
  std::string op_type;
  std::string reason;
};

}  // namespace Zinfer
