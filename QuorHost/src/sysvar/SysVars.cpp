#include "cadhost/SysVars.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace cadhost {

SysVarValue SysVarValue::Short(int v) {
  SysVarValue r;
  r.type = RTSHORT;
  r.integer = v;
  return r;
}
SysVarValue SysVarValue::Real(double v) {
  SysVarValue r;
  r.type = RTREAL;
  r.real = v;
  return r;
}
SysVarValue SysVarValue::Text(std::string v) {
  SysVarValue r;
  r.type = RTSTR;
  r.text = std::move(v);
  return r;
}
SysVarValue SysVarValue::Point3(double x, double y, double z) {
  SysVarValue r;
  r.type = RT3DPOINT;
  r.point[0] = x;
  r.point[1] = y;
  r.point[2] = z;
  return r;
}
SysVarValue SysVarValue::Point2(double x, double y) {
  SysVarValue r = Point3(x, y, 0);
  r.type = RTPOINT;
  return r;
}

namespace {

std::string Upper(const std::string& s) {
  std::string u = s;
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

struct Row {
  const char* name;
  SysVarValue value;
  bool readOnly;
  int lo, hi;
};

std::vector<Row> DefaultRows() {
  using V = SysVarValue;
  std::vector<Row> rows = {
      {"ACADVER", V::Text("24.1"), true, 0, 0},
      {"ANGBASE", V::Real(0), false, 0, 0},
      {"ANGDIR", V::Short(0), false, 0, 1},
      {"AUNITS", V::Short(0), false, 0, 4},
      {"AUPREC", V::Short(0), false, 0, 8},
      {"BACKZ", V::Real(0), true, 0, 0},
      {"CECOLOR", V::Text("BYLAYER"), false, 0, 0},
      {"CELTSCALE", V::Real(1), false, 0, 0},
      {"CELTYPE", V::Text("BYLAYER"), false, 0, 0},
      {"CLAYER", V::Text("0"), false, 0, 0},
      {"CMDACTIVE", V::Short(0), true, 0, 0},
      {"CPROFILE", V::Text("<<Unnamed Profile>>"), true, 0, 0},
      {"CMDECHO", V::Short(1), false, 0, 1},
      {"CMDNAMES", V::Text(""), true, 0, 0},
      {"CVPORT", V::Short(2), false, 1, 32767},
      {"DBMOD", V::Short(0), true, 0, 0},
      {"DWGNAME", V::Text("Drawing1.dxf"), true, 0, 0},
      {"DWGPREFIX", V::Text(""), true, 0, 0},
      {"DWGTITLED", V::Short(0), true, 0, 0},
      {"ERRNO", V::Short(0), false, 0, 32767},
      {"EXPERT", V::Short(0), false, 0, 5},
      {"FILEDIA", V::Short(1), false, 0, 1},
      {"FRONTZ", V::Real(0), true, 0, 0},
      {"INSUNITS", V::Short(4), false, 0, 24},
      {"LASTPOINT", V::Point3(0, 0, 0), false, 0, 0},
      {"LENSLENGTH", V::Real(50), true, 0, 0},
      {"LTSCALE", V::Real(1), false, 0, 0},
      {"LUNITS", V::Short(2), false, 1, 5},
      {"LUPREC", V::Short(4), false, 0, 8},
      {"ORTHOMODE", V::Short(0), false, 0, 1},
      {"OSMODE", V::Short(0), false, 0, 32767},
      {"PDMODE", V::Short(0), false, -32768, 32767},
      {"PDSIZE", V::Real(0), false, 0, 0},
      {"PICKADD", V::Short(2), false, 0, 2},
      {"PICKBOX", V::Short(3), false, 0, 50},
      {"PICKFIRST", V::Short(1), false, 0, 1},
      {"PICKSTYLE", V::Short(1), false, 0, 3},
      {"SCREENSIZE", V::Point2(1024, 768), true, 0, 0},
      {"SDI", V::Short(0), false, 0, 3},
      {"SNAPMODE", V::Short(0), false, 0, 1},
      {"TARGET", V::Point3(0, 0, 0), true, 0, 0},
      {"TEXTSIZE", V::Real(2.5), false, 0, 0},
      {"TEXTSTYLE", V::Text("Standard"), false, 0, 0},
      {"TILEMODE", V::Short(1), false, 0, 1},
      {"TRUSTEDPATHS", V::Text(""), false, 0, 0},
      {"UCSORG", V::Point3(0, 0, 0), true, 0, 0},
      {"UCSXDIR", V::Point3(1, 0, 0), true, 0, 0},
      {"UCSYDIR", V::Point3(0, 1, 0), true, 0, 0},
      {"VIEWCTR", V::Point3(0, 0, 0), true, 0, 0},
      {"VIEWDIR", V::Point3(0, 0, 1), true, 0, 0},
      {"VIEWMODE", V::Short(0), true, 0, 0},
      {"VIEWSIZE", V::Real(100), true, 0, 0},
      {"VIEWTWIST", V::Real(0), true, 0, 0},
      // The screen around the default view (VIEWSIZE 100 on a 4:3 screen).
      {"VSMAX", V::Point3(200.0 / 3, 50, 0), true, 0, 0},
      {"VSMIN", V::Point3(-200.0 / 3, -50, 0), true, 0, 0},
      {"WMFBKGND", V::Short(1), false, 0, 1},
      {"WORLDUCS", V::Short(1), true, 0, 0},
  };
  for (int i = 1; i <= 5; ++i) {
    static const char* kI[] = {"USERI1", "USERI2", "USERI3", "USERI4", "USERI5"};
    static const char* kR[] = {"USERR1", "USERR2", "USERR3", "USERR4", "USERR5"};
    static const char* kS[] = {"USERS1", "USERS2", "USERS3", "USERS4", "USERS5"};
    rows.push_back({kI[i - 1], V::Short(0), false, -32768, 32767});
    rows.push_back({kR[i - 1], V::Real(0), false, 0, 0});
    rows.push_back({kS[i - 1], V::Text(""), false, 0, 0});
  }
  return rows;
}

bool IsPoint(int t) { return t == RTPOINT || t == RT3DPOINT; }

}  // namespace

SysVars::SysVars() {
  for (Row& r : DefaultRows()) {
    Def d;
    d.name = r.name;
    d.initial = r.value;
    d.readOnly = r.readOnly;
    d.minValue = r.lo;
    d.maxValue = r.hi;
    values_[d.name] = d.initial;
    defs_[d.name] = std::move(d);
  }
}

std::vector<std::string> SysVars::Names() const {
  std::vector<std::string> out;
  for (const auto& [k, d] : defs_) out.push_back(k);
  return out;
}

const SysVars::Def* SysVars::Find(const std::string& name) const {
  auto it = defs_.find(Upper(name));
  return it == defs_.end() ? nullptr : &it->second;
}

int SysVars::Get(const std::string& name, SysVarValue& out) const {
  const std::string key = Upper(name);
  auto it = defs_.find(key);
  if (it == defs_.end()) return RTERROR;
  out = it->second.compute ? it->second.compute() : values_.at(key);
  return RTNORM;
}

int SysVars::Set(const std::string& name, const SysVarValue& v) {
  const std::string key = Upper(name);
  auto it = defs_.find(key);
  if (it == defs_.end()) return RTERROR;
  const Def& d = it->second;
  if (d.readOnly || (d.compute && !d.store)) return RTREJ;
  SysVarValue stored = d.initial;
  switch (d.initial.type) {
    case RTSHORT: {
      double x = 0;
      if (v.type == RTSHORT || v.type == RTLONG)
        x = v.integer;
      else if (v.type == RTREAL && std::floor(v.real) == v.real)
        x = v.real;
      else
        return RTREJ;
      if (x < d.minValue || x > d.maxValue) return RTREJ;
      stored.integer = static_cast<int>(x);
      break;
    }
    case RTREAL:
      if (v.type == RTREAL)
        stored.real = v.real;
      else if (v.type == RTSHORT || v.type == RTLONG)
        stored.real = v.integer;
      else
        return RTREJ;
      if (!std::isfinite(stored.real)) return RTREJ;
      break;
    case RTSTR:
      if (v.type != RTSTR) return RTREJ;
      stored.text = v.text;
      break;
    case RTPOINT:
    case RT3DPOINT:
      if (!IsPoint(v.type)) return RTREJ;
      for (int i = 0; i < 3; ++i) stored.point[i] = v.point[i];
      if (d.initial.type == RTPOINT) stored.point[2] = 0;
      break;
    default:
      return RTREJ;
  }
  if (d.store) return d.store(stored);
  values_[key] = stored;
  return RTNORM;
}

void SysVars::SetBound(const std::string& name, std::function<SysVarValue()> get,
                       std::function<int(const SysVarValue&)> set) {
  auto it = defs_.find(Upper(name));
  if (it == defs_.end()) return;
  it->second.compute = std::move(get);
  it->second.store = std::move(set);
}

void SysVars::SetInternal(const std::string& name, const SysVarValue& v) {
  const std::string key = Upper(name);
  auto it = defs_.find(key);
  if (it == defs_.end()) return;
  SysVarValue stored = v;
  stored.type = it->second.initial.type;
  values_[key] = stored;
}

void SysVars::SetComputed(const std::string& name, std::function<SysVarValue()> compute) {
  auto it = defs_.find(Upper(name));
  if (it != defs_.end()) it->second.compute = std::move(compute);
}

int SysVars::GetShort(const std::string& name, int fallback) const {
  SysVarValue v;
  if (Get(name, v) != RTNORM || (v.type != RTSHORT && v.type != RTLONG)) return fallback;
  return v.integer;
}

std::string SysVars::GetText(const std::string& name) const {
  SysVarValue v;
  if (Get(name, v) != RTNORM || v.type != RTSTR) return std::string();
  return v.text;
}

void ToResbuf(const SysVarValue& v, resbuf* rb) {
  rb->restype = static_cast<short>(v.type);
  switch (v.type) {
    case RTSHORT:
      rb->resval.rint = static_cast<short>(v.integer);
      break;
    case RTLONG:
      rb->resval.rlong = v.integer;
      break;
    case RTREAL:
      rb->resval.rreal = v.real;
      break;
    case RTSTR: {
      char* s = static_cast<char*>(std::malloc(v.text.size() + 1));
      std::memcpy(s, v.text.c_str(), v.text.size() + 1);
      rb->resval.rstring = s;
      break;
    }
    default:
      for (int i = 0; i < 3; ++i) rb->resval.rpoint[i] = v.point[i];
      break;
  }
}

SysVarValue FromResbuf(const resbuf* rb) {
  SysVarValue v;
  v.type = rb->restype;
  switch (rb->restype) {
    case RTSHORT:
      v.integer = rb->resval.rint;
      break;
    case RTLONG:
      v.integer = rb->resval.rlong;
      break;
    case RTREAL:
    case RTANG:
    case RTORINT:
      v.type = RTREAL;
      v.real = rb->resval.rreal;
      break;
    case RTSTR:
      v.text = rb->resval.rstring ? rb->resval.rstring : "";
      break;
    case RTPOINT:
    case RT3DPOINT:
      for (int i = 0; i < 3; ++i) v.point[i] = rb->resval.rpoint[i];
      break;
    default:
      v.type = RTVOID;
      break;
  }
  return v;
}

}  // namespace cadhost
