/*
 * Remembers, per thread, the name of the model member under construction; scopes swap it in and
 * put the outer one back, and refusal texts begin with it.
 */
#include "backend/src/backend/model_member.h"

#include <utility>

#include "backend/src/backend/base_network.h"

namespace backend {
namespace {

thread_local std::string member_being_built;

}  // namespace

// std::exchange saves the enclosing name while installing the new one, so nested scopes must end
// in reverse order.
ModelMemberScope::ModelMemberScope(std::string member)
    : outer_(std::exchange(member_being_built, std::move(member))) {}

ModelMemberScope::~ModelMemberScope() { member_being_built = std::move(outer_); }

const std::string& current_model_member() { return member_being_built; }

std::string describe_refusal(const Zinfer::NodeRefusal& refusal) {
  std::string text;
  const std::string& member = current_model_member();
  if (!member.empty()) text += member + ": ";
  if (!refusal.node.empty()) {
    text += "node \"" + refusal.node + "\"";
    if (!refusal.op_type.empty()) text += " (" + refusal.op_type + ")";
    text += ": ";
  } else if (!refusal.op_type.empty()) {
    text += "a " + refusal.op_type + " node: ";
  }
  return text + refusal.reason;
}

}  // namespace backend
