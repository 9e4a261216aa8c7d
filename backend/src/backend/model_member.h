// The details of a refused model for the builder's reports.
#pragma once

#include <string>

#include "platform/zinfer/refusal.h"

namespace backend {

// The member being built when a ModelMemberScope names it, the node and its
// op type when known, and the reason, e.g.
// `detection.mnn: node "n" (Clip): its max bound is computed at run time`.
std::string describe_refusal(const Zinfer::NodeRefusal& refusal);

}  // namespace backend
