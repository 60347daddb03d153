#include "QuorFrame/LuaText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

std::string LuaQuote(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          // Always three digits, so a following digit cannot join the escape.
          char buf[5];
          std::snprintf(buf, sizeof buf, "\\%03u", static_cast<unsigned>(c));
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
  return out;
}

std::string LuaNumber(double value) {
  if (std::isnan(value)) return "(0/0)";
  if (std::isinf(value)) return value > 0 ? "(1/0)" : "(-1/0)";
  char buf[64];
  // to_chars writes the shortest text that reads back exactly, whatever the locale.
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  std::string out(buf, res.ptr);
  // Keep the value a float in Lua: "1" would be an integer there.
  if (out.find_first_of(".eE") == std::string::npos) out += ".0";
  return out;
}

std::string LuaNumber(long long value) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  std::string out(buf, res.ptr);
  // The smallest integer has no positive literal; write it as an expression.
  if (value == (-9223372036854775807LL - 1)) return "(-9223372036854775807-1)";
  return out;
}
