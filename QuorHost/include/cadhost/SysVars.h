#pragma once
// The host's system variables: a fixed set of typed variables with defaults, some read
// only and some computed from the host's state (active commands, the current drawing).
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "cadhost/adsdef.h"

namespace cadhost {

struct CADHOST_EXPORT SysVarValue {
  int type = RTSHORT;  // RTSHORT, RTLONG, RTREAL, RTSTR, RTPOINT (2-D) or RT3DPOINT
  double real = 0;
  double point[3] = {0, 0, 0};
  int integer = 0;
  std::string text;

  static SysVarValue Short(int v);
  static SysVarValue Real(double v);
  static SysVarValue Text(std::string v);
  static SysVarValue Point3(double x, double y, double z);
  static SysVarValue Point2(double x, double y);
};

class CADHOST_EXPORT SysVars {
 public:
  struct Def {
    std::string name;
    SysVarValue initial;
    bool readOnly = false;
    int minValue = -32768, maxValue = 32767;  // for shorts
    std::function<SysVarValue()> compute;      // computed variables are read only
    std::function<int(const SysVarValue&)> store;  // bound variables: checked values go here
  };

  SysVars();  // every variable at its default

  // The names of all variables, sorted.
  std::vector<std::string> Names() const;
  const Def* Find(const std::string& name) const;  // names compare without case

  // acedGetVar's rules: RTNORM and the value, RTERROR for an unknown name.
  int Get(const std::string& name, SysVarValue& out) const;
  // acedSetVar's rules: RTERROR for an unknown name; RTREJ for a read-only variable, a
  // value of the wrong type or one out of range; RTNORM once set.
  int Set(const std::string& name, const SysVarValue& value);
  // Sets a variable the user may not set (the host's own bookkeeping).
  void SetInternal(const std::string& name, const SysVarValue& value);
  // Gives a variable a computed value (read only from then on).
  void SetComputed(const std::string& name, std::function<SysVarValue()> compute);

  // Binds a variable to state kept elsewhere (the working drawing): reads come from get,
  // values that pass the type and range checks go to set, which answers RTNORM or RTREJ.
  void SetBound(const std::string& name, std::function<SysVarValue()> get,
                std::function<int(const SysVarValue&)> set);

  // Convenience for the host: the value of a short or text variable.
  int GetShort(const std::string& name, int fallback = 0) const;
  std::string GetText(const std::string& name) const;

 private:
  std::map<std::string, Def> defs_;  // keyed by upper-case name
  std::map<std::string, SysVarValue> values_;
};

// Value <-> result buffer. ToResbuf fills an existing buffer (its text malloc'd, freed by
// the caller); FromResbuf reads one.
CADHOST_EXPORT void ToResbuf(const SysVarValue& v, resbuf* rb);
CADHOST_EXPORT SysVarValue FromResbuf(const resbuf* rb);

}  // namespace cadhost
