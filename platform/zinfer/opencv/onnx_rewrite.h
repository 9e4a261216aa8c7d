// Node forms that OpenCV's ONNX importer cannot read but whose meaning can be
// stated exactly in a form it reads, rewritten before it sees the model.
// Today: Clip whose min and max are constant inputs (opset 11 on) becomes
// Clip with min and max attributes (opset 6), the same values.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/zinfer/refusal.h"

namespace Zinfer {

enum class RewriteOutcome {
  kUnchanged,  // nothing to rewrite: the model goes to the importer as it is
  kRewritten,  // *rewritten holds the model to import
  kRefused,    // *refusal names the node that cannot be rewritten
};

// Only nodes of the main graph are rewritten; every other byte of the model
// is copied unchanged. Bytes that are not a well-formed model are left
// unchanged for the graph check to refuse.
RewriteOutcome rewrite_for_importer(const void* data, size_t size, std::vector<char>* rewritten,
                                    NodeRefusal* refusal);

}  // namespace Zinfer
