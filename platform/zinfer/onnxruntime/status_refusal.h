// ONNX Runtime says why it refuses a model in its status message; the node
// and op type it names are taken out of it for the report.
#pragma once

#include <string>

#include "platform/zinfer/refusal.h"

namespace Zinfer {

// The node, its op type and the engine's message on one line. Node and op
// type stay empty when the message names no node.
NodeRefusal refusal_from_status(const std::string& message);

}  // namespace Zinfer
