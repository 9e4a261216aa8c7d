/*
 * Cuts an importer exception text into op type, node name and reason by searching the raw message
 * for fixed markers; only the reason is then flattened to one line. Without both markers, in
 * order, the whole text becomes the reason.
 */
#include "platform/zinfer/opencv/importer_message.h"

#include <cctype>

namespace Zinfer {
namespace {

// The importer's node errors read "Node [OP@DOMAIN]:(PREFIX!NAME) parse
// error: MESSAGE", the message nested in "> " quoting over several lines.
constexpr const char* kNodeOpening = "Node [";
constexpr const char* kNodeClosing = ") parse error: ";

// One line: quoting marks at line starts and runs of blanks become one blank.
std::string one_line(const std::string& text) {
  std::string out;
  bool line_start = true;
  for (const char c : text) {
    // A break adds a blank only after text not already ending in one, so "a\n> > b" gives "a b".
    if (c == '\n' || c == '\r') {
      line_start = true;
      if (!out.empty() && out.back() != ' ') out += ' ';
      continue;
    }
    if (line_start && (c == '>' || c == ' ')) continue;
    line_start = false;
    if (std::isspace(static_cast<unsigned char>(c)) && !out.empty() && out.back() == ' ') continue;
    out += std::isspace(static_cast<unsigned char>(c)) ? ' ' : c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace

NodeRefusal refusal_from_importer(const std::string& message) {
  NodeRefusal refusal;
  const size_t opening = message.find(kNodeOpening);
  const size_t closing = message.find(kNodeClosing);
  if (opening == std::string::npos || closing == std::string::npos || closing < opening) {
    refusal.reason = one_line(message);
    return refusal;
  }
  const size_t op_begin = opening + std::string(kNodeOpening).size();
  const size_t op_end = message.find_first_of("@]", op_begin);
  const size_t name_mark = message.find('!', op_end == std::string::npos ? op_begin : op_end);
  if (op_end != std::string::npos && op_end < closing) {
    refusal.op_type = message.substr(op_begin, op_end - op_begin);
  }
  // A '!' beyond the closing marker belongs to the error message, so the node stays empty. The
  // marker begins with the parenthesis, which keeps it out of the name.
  if (name_mark != std::string::npos && name_mark < closing) {
    refusal.node = message.substr(name_mark + 1, closing - name_mark - 1);
  }
  refusal.reason = one_line(message.substr(closing + std::string(kNodeClosing).size()));
  return refusal;
}

}  // namespace Zinfer
