// SETVAR and a system variable's name typed as a command: the variable's value is shown
// and, unless it is read only, a new one asked for, as the user's variables are set.
#include "sysvar/SetVarCommand.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "cadhost/CadHost.h"
#include "cadhost/SysVars.h"

namespace cadhost {

// Named, not anonymous: the file is built together with others in one unit.
namespace setvar {

std::string Number(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  return buf;
}

std::string Trim(const std::string& s) {
  const std::size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return std::string();
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

bool WholeInteger(const std::string& s, long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtol(s.c_str(), &end, 10);
  return errno == 0 && end && *end == '\0';
}

bool WholeReal(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtod(s.c_str(), &end);
  return errno == 0 && end && *end == '\0' && std::isfinite(out);
}

// What the answer may hold for a variable of this type, for the refusal.
std::string Wanted(const SysVars::Def& d) {
  switch (d.initial.type) {
    case RTSHORT:
    case RTLONG:
      return "Requires an integer between " + std::to_string(d.minValue) + " and " + std::to_string(d.maxValue) + ".";
    case RTREAL:
      return "Requires a number.";
    case RTPOINT:
      return "Requires a point x,y.";
    case RT3DPOINT:
      return "Requires a point x,y or x,y,z.";
    default:
      return "The value is refused.";
  }
}

void ListVariables(Host& host) {
  for (const std::string& name : host.Vars().Names()) {
    SysVarValue v;
    if (host.Vars().Get(name, v) != RTNORM) continue;
    const SysVars::Def* d = host.Vars().Find(name);
    host.Print(name + " " + VariableText(v) + (d && (d->readOnly || (d->compute && !d->store)) ? " (read only)" : "") +
               "\n");
  }
}

void CmdSetvar() {
  Host& host = Host::Current();
  host.Prompt("\nEnter variable name or [?]: ");
  InputQueue::Item it;
  do {
    it = host.ReadAnswer(false);
    if (it.kind == InputQueue::Kind::Cancel) return;
  } while (it.kind != InputQueue::Kind::Token);
  const std::string name = Trim(it.text);
  if (name.empty()) return;
  if (name == "?") {
    ListVariables(host);
    return;
  }
  if (!RunVariable(host, name))
    host.Fail("Unknown variable name \"" + name + "\".  Type SETVAR ? for a list of variables.");
}

}  // namespace setvar


std::string VariableText(const SysVarValue& v) {
  switch (v.type) {
    case RTSHORT:
    case RTLONG:
      return std::to_string(v.integer);
    case RTREAL:
      return setvar::Number(v.real);
    case RTPOINT:
      return setvar::Number(v.point[0]) + "," + setvar::Number(v.point[1]);
    case RT3DPOINT:
      return setvar::Number(v.point[0]) + "," + setvar::Number(v.point[1]) + "," + setvar::Number(v.point[2]);
    case RTSTR:
      return "\"" + v.text + "\"";
    default:
      return std::string();
  }
}

bool ParseVariableValue(const std::string& answer, int type, SysVarValue& out) {
  out = SysVarValue();
  out.type = type;
  if (type == RTSTR) {
    std::string t = answer;
    // A quoted answer is its text; "." stands for the empty text (Enter keeps the value).
    if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
    else if (setvar::Trim(t) == ".") t.clear();
    out.text = t;
    return true;
  }
  const std::string a = setvar::Trim(answer);
  if (type == RTSHORT || type == RTLONG) {
    long n = 0;
    if (!setvar::WholeInteger(a, n) || n < -2147483647L - 1 || n > 2147483647L) return false;
    out.integer = static_cast<int>(n);
    return true;
  }
  if (type == RTREAL) return setvar::WholeReal(a, out.real);
  if (type == RTPOINT || type == RT3DPOINT) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
      const std::size_t comma = a.find(',', start);
      parts.push_back(setvar::Trim(a.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    // x,y or (for a 3-D point) x,y,z; nothing more.
    if (parts.size() < 2 || parts.size() > (type == RTPOINT ? 2u : 3u)) return false;
    for (std::size_t i = 0; i < parts.size(); ++i)
      if (!setvar::WholeReal(parts[i], out.point[i])) return false;
    return true;
  }
  return false;
}

bool RunVariable(Host& host, const std::string& nameIn) {
  SysVars& vars = host.Vars();
  const SysVars::Def* d = vars.Find(nameIn);
  if (!d) return false;
  const std::string name = d->name;
  SysVarValue now;
  vars.Get(name, now);
  if (d->readOnly || (d->compute && !d->store)) {
    host.Print(name + " = " + VariableText(now) + " (read only)\n");
    return true;
  }
  host.Prompt("Enter new value for " + name + " <" + VariableText(now) + ">: ");
  InputQueue::Item it;
  do {
    // A text may hold spaces (folders in TRUSTEDPATHS); other values end at one.
    it = host.ReadAnswer(now.type == RTSTR);
    if (it.kind == InputQueue::Kind::Cancel) return true;
  } while (it.kind != InputQueue::Kind::Token);
  if (it.text.empty()) return true;  // Enter keeps the value
  SysVarValue v;
  if (!ParseVariableValue(it.text, d->initial.type, v)) {
    host.Fail(name + " was not changed: " + setvar::Wanted(*d));
    return true;
  }
  if (vars.Set(name, v) != RTNORM) host.Fail(name + " was not changed: " + setvar::Wanted(*d));
  return true;
}

void RegisterVariableCommands(AcEdCommandStack& stack) {
  stack.addCommand("HOST_BUILTIN", "SETVAR", "SETVAR", ACRX_CMD_TRANSPARENT, setvar::CmdSetvar);
}

}  // namespace cadhost
