#include "platform/zinfer/onnxruntime/status_refusal.h"

#include <cctype>
#include <cstring>

namespace Zinfer {
namespace {

// Runs of blanks and line breaks become one blank; no blank at either end.
std::string one_line(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const bool blank = std::isspace(static_cast<unsigned char>(c)) != 0;
    if (blank && (out.empty() || out.back() == ' ')) continue;
    out += blank ? ' ' : c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The text between open (searched from `from`) and the next close; false
// when either is missing.
bool between(const std::string& text, size_t from, const char* open, const char* close,
             std::string* found, size_t* end = nullptr) {
  const size_t a = text.find(open, from);
  if (a == std::string::npos) return false;
  const size_t begin = a + std::strlen(open);
  const size_t b = text.find(close, begin);
  if (b == std::string::npos) return false;
  *found = text.substr(begin, b - begin);
  if (end != nullptr) *end = b + std::strlen(close);
  return true;
}

// The forms in which the engine names a node:
//   Node (NAME) Op (OP) [...] ...                     (shape inference)
//   In Node, ("NAME", OP, "DOMAIN", ...) ...            (graph resolution)
//   ... of operator (OP) in node (NAME) ...           (type checks)
//   ... implementation for OP(...) node with name 'NAME'  (kernel lookup)
void find_node(const std::string& m, NodeRefusal* r) {
  size_t end = 0;
  if (between(m, 0, "Node (", ")", &r->node, &end) && m.compare(end, 5, " Op (") == 0) {
    between(m, end, "Op (", ")", &r->op_type);
    return;
  }
  r->node.clear();
  if (between(m, 0, "In Node, (\"", "\", ", &r->node, &end)) {
    const size_t comma = m.find(',', end);
    if (comma != std::string::npos) r->op_type = m.substr(end, comma - end);
    return;
  }
  if (between(m, 0, "of operator (", ")", &r->op_type, &end)) {
    between(m, end, "in node (", ")", &r->node);
    return;
  }
  if (between(m, 0, "implementation for ", "(", &r->op_type, &end)) {
    between(m, end, "node with name '", "'", &r->node);
    return;
  }
  r->op_type.clear();
}

}  // namespace

NodeRefusal refusal_from_status(const std::string& message) {
  NodeRefusal refusal;
  refusal.reason = one_line(message);
  find_node(refusal.reason, &refusal);
  return refusal;
}

}  // namespace Zinfer
