#pragma once
// What the Word, Excel and table functions share: reading parameters, answering
// "1"/"0" as result 0, and keeping every failure (an exception too) inside the call.
#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "QuorFrame/CLuaRestricted.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"
#include "qcfunc/QcFuncUtil.h"

namespace officecall {

// Picture sizes at or below this are no size at all.
constexpr double kTiny = 1e-5;

using qcfunc::Param;

// A decimal text as a number; what does not begin with one reads as 0.
inline double Num(const std::string& s) {
  const double v = plat::CStrtod(s.c_str(), nullptr);
  return std::isfinite(v) ? v : 0.0;
}
// A whole number, cut toward zero and held inside the 32-bit range, so "2.0" and "1e9"
// read as scripts mean them.
inline int Int(const std::string& s) {
  const double v = Num(s);
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(v);
}

inline std::string NumText(double v) { return CStringOpr::TrimZero(v, -1, 1); }

inline CRunJScriptOut* Out() { return RunningScript()->m_pOut; }

// A path from a script, made absolute against the running script's folder.
inline std::string AbsPath(const std::string& p) {
  if (p.empty()) return p;
  return RunningScript()->GetAbsolutePath(p);
}

// Tells the person (a message box in a window session, standard error without one).
inline void Tell(const std::string& text) {
  plat::Ui().MessageBox(text, std::string(), plat::MB_OK);
}

// Whether a script may write path: a new file, or one the person agrees to replace.
// Without a window nobody is asked and an existing file is kept. The old file stays
// until the new one is written whole and renamed over it.
inline bool MayWrite(const std::string& path) {
  if (CLuaRestricted::RefuseWrite("office file", path)) return false;
  if (!CStringOpr::FindFile(path)) return true;
  const int answer = plat::Ui().Question(path + "已存在，覆盖吗？", std::string(),
                                         plat::MB_YESNOCANCEL | plat::MB_ICONWARNING, plat::IDNO);
  return answer == plat::IDYES;
}

// Runs one registered function: result 0 is "0" from the start, so a failure never
// reads an earlier call's "1"; body answers true for success, and may add values with
// More. An exception ends the call as a failure with its message and never reaches Lua.
template <class Body>
void Call(const char* name, Body&& body) {
  CSTDGlobeInfo* g = STDGlobeInfo();
  g->SetResult("0");
  try {
    if (body()) g->SetResult("1", 0);
  } catch (const std::exception& e) {
    g->SetResult("0");
    Tell(std::string(name) + ": " + e.what());
  } catch (...) {
    g->SetResult("0");
    Tell(std::string(name) + ": unexpected failure");
  }
}

// Runs one registered getter. Scripts read a getter's value from result 0, so its
// values (added with More) start there; a failure answers the empty text, and an
// exception ends the call the same way with its message.
template <class Body>
void Get(const char* name, Body&& body) {
  CSTDGlobeInfo* g = STDGlobeInfo();
  g->SetResult("0");
  bool ok = false;
  try {
    ok = body();
  } catch (const std::exception& e) {
    Tell(std::string(name) + ": " + e.what());
  } catch (...) {
    Tell(std::string(name) + ": unexpected failure");
  }
  std::vector<std::string> values;
  if (ok)
    for (int i = 1; i < g->GetResultCount(); ++i) values.push_back(g->GetResult(i));
  if (values.empty()) values.push_back(std::string());
  g->SetResult(values);
}

// Values that follow result 0 (of a getter: its values from result 0).
inline void More(const std::string& v) { STDGlobeInfo()->AddResult(v); }

}  // namespace officecall
