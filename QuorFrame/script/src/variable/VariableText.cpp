#include "variable/VariableText.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "QuorGrid/CTableParam.h"
#include "QuorStd/CStringOpr.h"
#include "platform/NumText.h"

namespace quorframe_variable {

double ReadNumber(const std::string& text) { return plat::CStrtod(text.c_str(), nullptr); }

int ReadInt(const std::string& text) { return plat::CLeadingInt(text); }

bool IsIntegerText(const std::string& text) {
  std::size_t i = (!text.empty() && text[0] == '-') ? 1 : 0;
  if (i >= text.size()) return false;
  for (; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

std::vector<std::string> Split(const std::string& text, const std::string& sep) {
  std::vector<std::string> parts;
  CStringOpr::SpliteStrToAry(text, sep, parts);
  return parts;
}

std::string LuaNumberText(double value) {
  if (std::isnan(value)) return "0/0";
  if (std::isinf(value)) return value > 0 ? "1/0" : "-1/0";
  if (value == 0) return "0";
  char buf[40];
  for (int precision = 1; precision <= 17; ++precision) {
    plat::CSnprintf(buf, sizeof buf, "%.*g", precision, value);
    if (plat::CStrtod(buf, nullptr) == value) break;
  }
  return buf;
}

std::string Upper(const std::string& text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string Lower(const std::string& text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::size_t AfterFirstCodePoint(const std::string& text) {
  if (text.empty()) return 0;
  std::size_t i = 1;
  while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
  return i;
}

std::string CellAt(const CTableParam& table, int row, int col) {
  if (row < 0 || row >= table.GetSize() || col < 0 || col >= table[row].GetSize()) return std::string();
  return table[row][col].m_sText;
}

}  // namespace quorframe_variable
