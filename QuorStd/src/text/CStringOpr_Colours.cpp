#include <cstdio>
#include <cstdlib>

#include "QuorStd/CStringOpr.h"
#include "platform/Encoding.h"
#include "text/TextSplit.h"

namespace {

// Separators people type between components all become ",".
void NormaliseSeparators(std::string& s) {
  quortext::ReplaceAll(s, ".", ",");
  quortext::ReplaceAll(s, "-", ",");
  quortext::ReplaceAll(s, "\xEF\xBC\x8C", ",");  // full-width comma
  quortext::ReplaceAll(s, "  ", " ");
  quortext::ReplaceAll(s, ", ", ",");
}

uint32_t Rgb(unsigned r, unsigned g, unsigned b) {
  return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}

}  // namespace

std::string CStringOpr::GetRGBString(uint32_t color) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d,%d,%d", static_cast<int>(color & 0xFF),
                static_cast<int>((color >> 8) & 0xFF), static_cast<int>((color >> 16) & 0xFF));
  return buf;
}

std::string CStringOpr::GetRGBString16(uint32_t color) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", static_cast<unsigned>(color & 0xFF),
                static_cast<unsigned>((color >> 8) & 0xFF),
                static_cast<unsigned>((color >> 16) & 0xFF));
  return buf;
}

uint32_t CStringOpr::GetRGBColor(const std::string& text) {
  std::string s = text;
  NormaliseSeparators(s);
  quortext::ReplaceAll(s, " ", ",");
  const std::vector<std::string> parts = quortext::SplitKeepEmpty(s, ",");
  unsigned c[3] = {0, 0, 0};
  for (std::size_t i = 0; i < 3 && i < parts.size(); ++i)
    c[i] = static_cast<unsigned>(std::strtoll(parts[i].c_str(), nullptr, 10) & 0xFF);
  return Rgb(c[0], c[1], c[2]);
}

uint32_t CStringOpr::GetRGBColor16(const std::string& text) {
  std::string s = text;
  NormaliseSeparators(s);
  quortext::ReplaceAll(s, " ", "");
  quortext::ReplaceAll(s, "#", "");
  const std::u32string chars = plat::Utf8ToUtf32(s);
  unsigned c[3] = {0, 0, 0};
  for (std::size_t i = 0; i < 3; ++i) {
    // A missing character counts as a blank, which ends the number.
    std::string pair;
    for (std::size_t k = 2 * i; k < 2 * i + 2; ++k)
      pair += k < chars.size() ? plat::EncodeUtf8(chars[k]) : std::string(" ");
    c[i] = static_cast<unsigned>(std::strtoul(pair.c_str(), nullptr, 16) & 0xFF);
  }
  return Rgb(c[0], c[1], c[2]);
}

int CStringOpr::ValidColor(int color, int byLayer) {
  if (color >= 0 && color <= 16777472) return color;
  return byLayer ? 256 : 7;
}
