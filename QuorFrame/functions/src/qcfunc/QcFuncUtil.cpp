#include "qcfunc/QcFuncUtil.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>

#include "QuorFrame/CRunningScript.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "platform/NumText.h"

namespace qcfunc {

std::string Param(int i) { return STDGlobeInfo()->GetParameter(i); }

int ReadInt(const std::string& text) { return plat::CLeadingInt(text); }

double ReadNum(const std::string& text) { return plat::CStrtod(text.c_str(), nullptr); }

std::string Num(double value) { return CStringOpr::TrimZero(value, -1, 1); }

void Answer(const std::string& text) { STDGlobeInfo()->SetResult(text); }

std::string AbsoluteToScript(const std::string& path) {
  std::string p = path;
  for (char& c : p)
    if (c == '\\') c = '/';
  if (p.empty() || p[0] == '/') return p;
  const std::string& base = RunningScript()->m_sCurPath;
  if (base.empty()) return std::string();
  return CStringOpr::GetAbsolutePath(p, base);
}

std::string ScriptFile(const std::string& text) {
  if (text.empty()) return std::string();
  const std::string abs = AbsoluteToScript(text);
  if (abs.empty()) return std::string();
  std::error_code ec;
  return std::filesystem::is_regular_file(abs, ec) ? abs : std::string();
}

}  // namespace qcfunc
