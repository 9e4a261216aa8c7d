// OpenCV's ONNX importer says why it refuses a model in one exception text;
// the node and operation it names are taken out of it for the report.
#pragma once

#include <string>

#include "platform/zinfer/refusal.h"

namespace Zinfer {

// The node, its op type and the importer's message, on one line. Node and
// op type stay empty when the message names no node.
NodeRefusal refusal_from_importer(const std::string& message);

}  // namespace Zinfer
