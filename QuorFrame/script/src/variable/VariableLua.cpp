// Variables as Lua assignment lines, and assignment lines read back into variables.
// Every text value goes in as an escaped string literal and only valid Lua names are
// written, so no value can become code in the chunk.
#include <cmath>
#include <set>

#include "QuorFrame/JVariable.h"
#include "QuorFrame/JVariableArray.h"
#include "QuorFrame/LuaText.h"
#include "QuorStd/CStringOpr.h"
#include "platform/UiHooks.h"
#include "variable/VariableText.h"

using namespace quorframe_variable;

namespace {

// Integers as TrimZero writes them; values that TrimZero cannot spell in Lua
// (NaN, infinities) in their Lua form.
std::string WholeNumber(double v) {
  if (!std::isfinite(v)) return LuaNumberText(v);
  return CStringOpr::TrimZero(v, -1, 1);
}

std::string NumberValue(const JVariable& var) {
  const double v = var.m_dValue;
  if (!std::isfinite(v)) return LuaNumberText(v);
  if (var.m_nStat == 0 || var.m_nStat == -2) return WholeNumber(std::floor(v + 0.5));
  // Decimals given by the stat round as shown; the full-precision stat is read back
  // by the script and must keep every digit.
  if (var.m_nStat > 0) return CStringOpr::TrimZero(v, var.m_nStat, 1);
  return LuaNumberText(v);
}

std::string PointValue(const std::string& text) {
  JPoint3d p;
  p.SetDataByString(text, ",");
  if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) return p.GetDataToString(",", 0, "");
  return LuaNumberText(p.x) + "," + LuaNumberText(p.y) + "," + LuaNumberText(p.z);
}

bool ValidPrefix(const std::string& prefix) {
  if (prefix.empty()) return true;
  std::vector<std::string> parts = Split(prefix, ".");
  for (const std::string& part : parts)
    if (!JVariable::IsLuaName(part)) return false;
  return true;
}

void ReportBadName(const std::string& prefix, const std::string& name) {
  std::string full = prefix.empty() ? name : prefix + "." + name;
  plat::Ui().Diagnostic("变量名不是有效的Lua名称，已略去: " + full);
}

std::string StripLeadingDots(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == '.') ++i;
  return text.substr(i);
}

std::string Between(const std::string& text, std::size_t from, std::size_t to) {
  if (to == std::string::npos || to <= from) return std::string();
  return text.substr(from, to - from);
}

}  // namespace

bool JVariable::IsLuaName(const std::string& name) {
  static const std::set<std::string> keywords = {
      "and", "break", "do",  "else", "elseif", "end",    "false", "for",  "function", "goto", "if",
      "in",  "local", "nil", "not",  "or",     "repeat", "return", "then", "true",    "until", "while"};
  if (name.empty()) return false;
  const char first = name[0];
  if (!(first == '_' || (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z'))) return false;
  for (char c : name)
    if (!(c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
      return false;
  return keywords.count(name) == 0;
}

std::string JVariable::Var2Scr(int withValue, const std::string& prefix) const {
  const std::string& N = m_sName;
  if (N.empty() || Lower(m_sValue) == "{nil}") return std::string();
  if (!IsLuaName(N) || !ValidPrefix(prefix)) {
    ReportBadName(prefix, N);
    return std::string();
  }
  const std::string& P = prefix;
  const std::string target = P.empty() ? N : P + "." + N;
  switch (m_nType) {
    case 0: {
      if (!P.empty() || withValue) return target + " = " + NumberValue(*this) + ";";
      if (m_nStat == 0) return N + " = 0;";
      if (m_nStat == -2) return N + " = true;";
      return N + " = 0.0;";
    }
    case 1:
      if (m_nStat == 1) {
        if (!P.empty() || withValue) return target + " = point(" + PointValue(m_sValue) + ");";
        return N + " = point();";
      }
      if (!P.empty()) return target + "  = " + LuaQuote(m_sValue) + ";";
      if (withValue) return N + " = " + LuaQuote(m_sValue);
      return N + " = \"\";";
    case 5: {
      if (m_nStat != 1 && m_nStat != 2) return std::string();
      if (!P.empty() || withValue) return target + " = " + WholeNumber(std::trunc(m_dValue + 0.5)) + ";";
      return N + " = true;";
    }
    case 4: {
      const bool userFile = m_nCust == 1 || m_nCust == 2 || m_nCust == 3;
      // An internal file is reached in the script through its own dotted name.
      const std::string value = userFile ? m_sValue : target;
      if (!P.empty()) return target + "  = " + LuaQuote(value);
      if (withValue) return N + " = " + LuaQuote(value);
      return N + " = \"\"";
    }
    default:
      return std::string();
  }
}

int JVariable::AnalyseScr2Var(const std::string& line) {
  std::string rest;
  const std::string before = CStringOpr::SpliteString(line, "=", &rest);
  if (rest.empty()) return 0;
  std::string name = CStringOpr::TrimSpace(before, 0);
  std::size_t dashes = 0;
  while (dashes < name.size() && name[dashes] == '-') ++dashes;
  m_sName = name.substr(dashes);
  const std::string v = CStringOpr::TrimSpace(rest, 0);
  if (v.find('"') != std::string::npos) {
    m_nType = 1;
    m_sValue = Between(v, AfterFirstCodePoint(v), v.rfind('"'));
  } else if (v.find("point(") != std::string::npos && v.find(')') != std::string::npos) {
    m_nType = 1;
    m_nStat = 1;
    m_sValue = Between(v, 6, v.rfind(')'));
  } else {
    m_nType = 0;
    m_nStat = IsIntegerText(v) ? 0 : -1;
    m_dValue = ReadNumber(v);
  }
  return 1;
}

void JVariableArray::Var2Scr(std::vector<std::string>& lines, int withValue,
                             const std::string& prefix) const {
  for (const JVariable& var : *this) {
    if (var.m_sName.empty()) continue;
    if (var.m_nType == 2) {
      if (!JVariable::IsLuaName(var.m_sName) || !ValidPrefix(prefix)) {
        ReportBadName(prefix, var.m_sName);
        continue;
      }
      if (var.m_nStat == 2) {
        if (!var.m_pVarArray || var.m_pVarArray->GetSize() == 0) continue;
        const std::string path = StripLeadingDots(prefix + "." + var.m_sName);
        lines.push_back(path + " = {}");
        var.m_pVarArray->Var2Scr(lines, 1, path);
      } else {
        lines.push_back(var.m_sName + " = " + LuaQuote(var.m_sName) + ";");
      }
      continue;
    }
    if (!JVariable::IsLuaName(var.m_sName) || !ValidPrefix(prefix)) {
      ReportBadName(prefix, var.m_sName);
      continue;
    }
    lines.push_back(var.Var2Scr(withValue, prefix));
  }
}

int JVariableArray::AnalyseScr2Var(const std::vector<std::string>& lines) {
  int any = 0;
  for (const std::string& line : lines) {
    JVariable temp;
    if (!temp.AnalyseScr2Var(line)) continue;
    any = 1;
    const int pos = FindVariableByName(temp.m_sName);
    if (pos >= 0)
      ElementAt(pos).SetValue(temp.GetValue());
    else
      Add(temp);
  }
  return any;
}
