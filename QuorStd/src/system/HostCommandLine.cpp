#include "QuorStd/HostCommandLine.h"

#include <cstddef>

namespace quorhost {

int IsValidHostCommand(const std::string& sCommand, std::string* pWhy) {
  auto fail = [pWhy](const char* why) {
    if (pWhy) *pWhy = why;
    return 0;
  };
  if (sCommand.empty()) return fail("empty command");
  // The host reads one line: a line break or other control character would start a
  // further command of its own.
  for (unsigned char c : sCommand)
    if (c < 0x20 || c == 0x7f) return fail("control character in the command");
  // Quoted fields are answers to the host's path prompts: a '"' inside a path would
  // end the field early.
  bool inQuote = false;
  for (std::size_t i = 0; i < sCommand.size(); ++i) {
    if (sCommand[i] != '"') continue;
    if (!inQuote) {
      if (i > 0 && sCommand[i - 1] != ' ') return fail("'\"' inside a field");
      inQuote = true;
    } else {
      if (i + 1 < sCommand.size() && sCommand[i + 1] != ' ') return fail("'\"' inside a quoted path");
      inQuote = false;
    }
  }
  if (inQuote) return fail("unclosed quoted field");
  return 1;
}

int IsValidCommandPath(const std::string& sPath) {
  if (sPath.empty()) return 0;
  for (unsigned char c : sPath)
    if (c == '"' || c < 0x20 || c == 0x7f) return 0;
  return 1;
}

}  // namespace quorhost
