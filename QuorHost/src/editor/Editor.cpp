#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cadhost/AcDbDatabase.h"
#include "cadhost/CadHost.h"
#include "cadhost/DragGraphics.h"
#include "cadhost/acedads.h"
#include "editor/EditorState.h"
#include "editor/EditorUtil.h"

using cadhost::Host;
using cadhost::InputQueue;

namespace {

constexpr double kPi = 3.14159265358979323846;

// The answer of the last RTKWORD return, for acedGetInput.
std::string g_lastKeyword;

bool IEquals(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

bool IPrefix(const std::string& prefix, const std::string& word) {
  return prefix.size() <= word.size() && IEquals(prefix, word.substr(0, prefix.size()));
}

std::vector<std::string> Split(const std::string& s) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == ' ' || c == '\t' || c == ',') {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

// A keyword answers when it is typed whole, as its capital letters, or as a leading part
// at least as long as its leading capitals.
bool KeywordMatches(const std::string& typed, const std::string& kw) {
  if (typed.empty()) return false;
  if (IEquals(typed, kw)) return true;
  std::string caps;
  std::size_t lead = 0;
  bool leading = true;
  for (char c : kw) {
    const bool upper = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (upper) caps += c;
    if (leading && upper)
      ++lead;
    else
      leading = false;
  }
  if (!caps.empty() && IEquals(typed, caps)) return true;
  return lead > 0 && typed.size() >= lead && IPrefix(typed, kw);
}

// Matches an answer against "Local1 Local2 _ Global1 Global2"; the result is the global
// name when globals are given. Empty when nothing matches.
std::string MatchKeyword(const std::string& typed, const std::string& list) {
  std::vector<std::string> words = Split(list);
  std::vector<std::string> local, global;
  bool inGlobal = false;
  for (const auto& w : words) {
    if (w == "_") {
      inGlobal = true;
      continue;
    }
    (inGlobal ? global : local).push_back(w);
  }
  if (typed.size() > 1 && typed[0] == '_') {
    const std::string t = typed.substr(1);
    const auto& names = global.empty() ? local : global;
    for (const auto& g : names)
      if (KeywordMatches(t, g)) return g;
    return std::string();
  }
  for (std::size_t i = 0; i < local.size(); ++i)
    if (KeywordMatches(typed, local[i])) return i < global.size() ? global[i] : local[i];
  return std::string();
}

// Numbers are read in the "C" form whatever the locale, and must fill the whole text.
bool ParseNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (!end || *end != '\0' || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool ParseInteger(const std::string& s, long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (!end || *end != '\0') return false;
  out = v;
  return true;
}

double AngleFromInput(double degrees) {
  Host& h = Host::Current();
  const double a = degrees * kPi / 180.0;
  return h.Vars().GetShort("ANGDIR") == 1 ? -a : a;
}

// Points: "x,y[,z]", "@dx,dy[,dz]" from the last point, "d<a" and "@d<a" in polar form.
bool ParsePoint(const std::string& s, const double last[3], double out[3]) {
  if (s.empty()) return false;
  std::string t = s;
  bool relative = false;
  if (t[0] == '@') {
    relative = true;
    t = t.substr(1);
    if (t.empty()) {
      for (int i = 0; i < 3; ++i) out[i] = last[i];
      return true;
    }
  }
  double base[3] = {0, 0, 0};
  if (relative)
    for (int i = 0; i < 3; ++i) base[i] = last[i];
  const std::size_t lt = t.find('<');
  if (lt != std::string::npos) {
    double d = 0, a = 0;
    if (!ParseNumber(t.substr(0, lt), d) || !ParseNumber(t.substr(lt + 1), a)) return false;
    cadhost::SysVarValue angbase;
    Host::Current().Vars().Get("ANGBASE", angbase);
    const double ang = AngleFromInput(a) + angbase.real;
    out[0] = base[0] + d * std::cos(ang);
    out[1] = base[1] + d * std::sin(ang);
    out[2] = base[2];
    return true;
  }
  std::vector<std::string> parts;
  std::string cur;
  for (char c : t) {
    if (c == ',') {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  parts.push_back(cur);
  if (parts.size() < 2 || parts.size() > 3) return false;
  double v[3] = {0, 0, 0};
  for (std::size_t i = 0; i < parts.size(); ++i)
    if (!ParseNumber(parts[i], v[i])) return false;
  for (int i = 0; i < 3; ++i) out[i] = base[i] + v[i];
  return true;
}

void LastPoint(double p[3]) {
  cadhost::SysVarValue v;
  Host::Current().Vars().Get("LASTPOINT", v);
  for (int i = 0; i < 3; ++i) p[i] = v.point[i];
}

void SetLastPoint(const double p[3]) {
  Host::Current().Vars().SetInternal("LASTPOINT", cadhost::SysVarValue::Point3(p[0], p[1], p[2]));
}

// The pending acedInitGet settings, taken by the input call that uses them.
struct InitGet {
  int flags = 0;
  std::string keywords;
};

InitGet TakeInitGet() {
  Host& h = Host::Current();
  InitGet g{h.initFlags, h.initKeywords};
  h.initFlags = 0;
  h.initKeywords.clear();
  return g;
}

enum class Got { Value, Keyword, None, Cancel, Invalid };

// Reads one answer and sorts it into Enter, Esc, a keyword or something to parse.
Got ReadSorted(const InitGet& g, bool spaces, InputQueue::Item& item) {
  item = Host::Current().ReadAnswer(spaces);
  if (item.kind == InputQueue::Kind::Cancel) return Got::Cancel;
  if (item.kind == InputQueue::Kind::Token) {
    if (item.text.empty()) return (g.flags & RSG_NONULL) ? Got::Invalid : Got::None;
    const std::string kw = MatchKeyword(item.text, g.keywords);
    if (!kw.empty()) {
      g_lastKeyword = kw;
      return Got::Keyword;
    }
  }
  return Got::Value;
}

int Reprompt(const char* message, const char* prompt) {
  Host& h = Host::Current();
  h.Print(std::string("\n") + message);
  h.Prompt(prompt ? prompt : "");
  return 0;
}

bool Other(const InitGet& g, const InputQueue::Item& item) {
  if ((g.flags & RSG_OTHER) && item.kind == InputQueue::Kind::Token) {
    g_lastKeyword = item.text;
    return true;
  }
  return false;
}

int CopyOut(const std::string& s, ACHAR* result, std::size_t bufLen) {
  if (!result || bufLen == 0) return RTERROR;
  if (s.size() < bufLen) {
    std::memcpy(result, s.c_str(), s.size() + 1);
    return RTNORM;
  }
  std::size_t n = bufLen - 1;
  // Never cut a UTF-8 sequence in two.
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  std::memcpy(result, s.data(), n);
  result[n] = '\0';
  return RTINPUTTRUNCATED;
}

// The point input shared by acedGetPoint and the second point of distances and angles.
// With a base point the views show a rubber band from it to the pointer: a line, or
// the rectangle of a window's opposite corner.
void ShowBandFrom(cadhost::DragScope& shown, const ads_point base,
                  cadhost::DragGraphics::Band band = cadhost::DragGraphics::Band::Line) {
  if (!base) return;
  ads_point w;
  cadhost::UcsToWorld(base, w);
  shown.ShowBand(band, AcGePoint3d(w[0], w[1], w[2]));
}

int GetPointWith(const InitGet& g, const ads_point base, const ACHAR* prompt, ads_point result,
                 cadhost::DragGraphics::Band band = cadhost::DragGraphics::Band::Line) {
  cadhost::DragScope shown;
  ShowBandFrom(shown, base, band);
  Host::Current().Prompt(prompt ? prompt : "");
  for (;;) {
    InputQueue::Item item;
    const Got got = ReadSorted(g, false, item);
    if (got == Got::Cancel) return RTCAN;
    if (got == Got::None) return RTNONE;
    if (got == Got::Keyword) return RTKWORD;
    if (got == Got::Invalid) {
      Reprompt("Point or option keyword required.", prompt);
      continue;
    }
    double p[3];
    if (item.kind == InputQueue::Kind::Pick) {
      cadhost::WorldToUcs(item.point, p);
    } else if (item.kind == InputQueue::Kind::Token) {
      double last[3];
      LastPoint(last);
      if (!ParsePoint(item.text, last, p)) {
        if (Other(g, item)) return RTKWORD;
        Reprompt("Point or option keyword required.", prompt);
        continue;
      }
    } else {
      continue;  // pointer moves mean nothing to a plain point request
    }
    if (g.flags & RSG_2D) p[2] = base ? base[2] : 0;
    for (int i = 0; i < 3; ++i) result[i] = p[i];
    SetLastPoint(p);
    return RTNORM;
  }
}

double Dist(const double a[3], const double b[3], bool flat) {
  const double dx = b[0] - a[0], dy = b[1] - a[1], dz = flat ? 0 : b[2] - a[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

int GetAngleImpl(const ads_point base, const ACHAR* prompt, ads_real* result, bool fromBase) {
  const InitGet g = TakeInitGet();
  Host& h = Host::Current();
  cadhost::DragScope shown;
  ShowBandFrom(shown, base);
  h.Prompt(prompt ? prompt : "");
  const double angbase = [&] {
    cadhost::SysVarValue v;
    h.Vars().Get("ANGBASE", v);
    return v.real;
  }();
  for (;;) {
    InputQueue::Item item;
    const Got got = ReadSorted(g, false, item);
    if (got == Got::Cancel) return RTCAN;
    if (got == Got::None) return RTNONE;
    if (got == Got::Keyword) return RTKWORD;
    if (got == Got::Invalid) {
      Reprompt("Requires valid numeric angle or second point.", prompt);
      continue;
    }
    if (item.kind == InputQueue::Kind::Move) continue;
    double a = 0;
    double p[3];
    double last[3];
    LastPoint(last);
    if (item.kind == InputQueue::Kind::Token && ParseNumber(item.text, a)) {
      // A typed angle is read in the user's angle frame, which starts at ANGBASE.
      a = AngleFromInput(a) + angbase;
    } else if ((item.kind == InputQueue::Kind::Pick ||
                (item.kind == InputQueue::Kind::Token && ParsePoint(item.text, last, p)))) {
      if (item.kind == InputQueue::Kind::Pick) cadhost::WorldToUcs(item.point, p);
      double from[3];
      if (base) {
        for (int i = 0; i < 3; ++i) from[i] = base[i];
      } else {
        SetLastPoint(p);
        for (int i = 0; i < 3; ++i) from[i] = p[i];
        const int r = GetPointWith(InitGet{}, from, "\nSpecify second point: ", p);
        if (r != RTNORM) return r;
      }
      a = std::atan2(p[1] - from[1], p[0] - from[0]);
    } else {
      if (Other(g, item)) return RTKWORD;
      Reprompt("Requires valid numeric angle or second point.", prompt);
      continue;
    }
    if (fromBase) a -= angbase;
    a = std::fmod(a, 2 * kPi);
    if (a < 0) a += 2 * kPi;
    *result = a;
    return RTNORM;
  }
}

// Arbitrary axis: the x axis of the object system whose z axis is n.
void ArbitraryAxes(const double nIn[3], double x[3], double y[3], double z[3]) {
  double n[3] = {nIn[0], nIn[1], nIn[2]};
  const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (len == 0) {
    n[0] = 0;
    n[1] = 0;
    n[2] = 1;
  } else {
    for (double& c : n) c /= len;
  }
  const bool nearZ = std::fabs(n[0]) < 1.0 / 64 && std::fabs(n[1]) < 1.0 / 64;
  const double w[3] = {0.0, nearZ ? 1.0 : 0.0, nearZ ? 0.0 : 1.0};
  x[0] = w[1] * n[2] - w[2] * n[1];
  x[1] = w[2] * n[0] - w[0] * n[2];
  x[2] = w[0] * n[1] - w[1] * n[0];
  const double lx = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
  for (int i = 0; i < 3; ++i) x[i] /= lx;
  y[0] = n[1] * x[2] - n[2] * x[1];
  y[1] = n[2] * x[0] - n[0] * x[2];
  y[2] = n[0] * x[1] - n[1] * x[0];
  for (int i = 0; i < 3; ++i) z[i] = n[i];
}

struct Frame {
  double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
};

bool FrameOf(const resbuf* rb, Frame& f) {
  if (!rb) return false;
  Host& h = Host::Current();
  if (rb->restype == RTSHORT) {
    switch (rb->resval.rint) {
      case 0:
        return true;
      case 1: {
        h.GetUcs(f.o, f.x, f.y);
        f.z[0] = f.x[1] * f.y[2] - f.x[2] * f.y[1];
        f.z[1] = f.x[2] * f.y[0] - f.x[0] * f.y[2];
        f.z[2] = f.x[0] * f.y[1] - f.x[1] * f.y[0];
        return true;
      }
      case 2:
      case 3: {
        double dir[3], target[3], twist = 0;
        h.GetView(dir, target, twist);
        double x[3], y[3];
        ArbitraryAxes(dir, x, y, f.z);
        // The twist turns the view about its axis: the display x axis turns against it.
        const double c = std::cos(-twist), s = std::sin(-twist);
        for (int i = 0; i < 3; ++i) {
          f.x[i] = c * x[i] + s * y[i];
          f.y[i] = -s * x[i] + c * y[i];
          f.o[i] = target[i];
        }
        return true;
      }
      default:
        return false;
    }
  }
  if (rb->restype == RT3DPOINT || rb->restype == RTPOINT) {
    ArbitraryAxes(rb->resval.rpoint, f.x, f.y, f.z);
    return true;
  }
  return false;
}

}  // namespace

int acedGetVar(const ACHAR* name, resbuf* result) {
  if (!name || !result) return RTERROR;
  cadhost::SysVarValue v;
  const int r = Host::Current().Vars().Get(name, v);
  if (r != RTNORM) return r;
  cadhost::ToResbuf(v, result);
  return RTNORM;
}

int acedSetVar(const ACHAR* name, const resbuf* value) {
  if (!name || !value) return RTERROR;
  return Host::Current().Vars().Set(name, cadhost::FromResbuf(value));
}

int acedInitGet(int flags, const ACHAR* keywords) {
  Host& h = Host::Current();
  h.initFlags = flags;
  h.initKeywords = keywords ? keywords : "";
  return RTNORM;
}

int acedGetInput(ACHAR* result, std::size_t bufLen) { return CopyOut(g_lastKeyword, result, bufLen); }

int acedGetKword(const ACHAR* prompt, ACHAR* result, std::size_t bufLen) {
  const InitGet g = TakeInitGet();
  Host::Current().Prompt(prompt ? prompt : "");
  for (;;) {
    InputQueue::Item item;
    const Got got = ReadSorted(g, false, item);
    if (got == Got::Cancel) return RTCAN;
    if (got == Got::None) return RTNONE;
    if (got == Got::Keyword) {
      const int r = CopyOut(g_lastKeyword, result, bufLen);
      return r == RTINPUTTRUNCATED ? r : RTNORM;
    }
    if (item.kind == InputQueue::Kind::Move) continue;
    if (got == Got::Value && Other(g, item)) {
      CopyOut(g_lastKeyword, result, bufLen);
      return RTKWORD;
    }
    Reprompt("Invalid option keyword.", prompt);
  }
}

int acedGetPoint(const ads_point base, const ACHAR* prompt, ads_point result) {
  if (!result) return RTERROR;
  return GetPointWith(TakeInitGet(), base, prompt, result);
}

int acedGetCorner(const ads_point base, const ACHAR* prompt, ads_point result) {
  if (!base || !result) return RTERROR;
  return GetPointWith(TakeInitGet(), base, prompt, result, cadhost::DragGraphics::Band::Rectangle);
}

int acedGetDist(const ads_point base, const ACHAR* prompt, ads_real* result) {
  if (!result) return RTERROR;
  const InitGet g = TakeInitGet();
  cadhost::DragScope shown;
  ShowBandFrom(shown, base);
  Host::Current().Prompt(prompt ? prompt : "");
  const bool flat = (g.flags & RSG_2D) != 0;
  for (;;) {
    InputQueue::Item item;
    const Got got = ReadSorted(g, false, item);
    if (got == Got::Cancel) return RTCAN;
    if (got == Got::None) return RTNONE;
    if (got == Got::Keyword) return RTKWORD;
    if (item.kind == InputQueue::Kind::Move) continue;
    double d = 0;
    double p[3], last[3];
    LastPoint(last);
    if (got == Got::Value && item.kind == InputQueue::Kind::Token && ParseNumber(item.text, d)) {
      // a typed distance
    } else if (got == Got::Value && (item.kind == InputQueue::Kind::Pick ||
                                     (item.kind == InputQueue::Kind::Token && ParsePoint(item.text, last, p)))) {
      if (item.kind == InputQueue::Kind::Pick) cadhost::WorldToUcs(item.point, p);
      if (base) {
        d = Dist(base, p, flat);
      } else {
        SetLastPoint(p);
        double q[3];
        const int r = GetPointWith(InitGet{}, p, "\nSpecify second point: ", q);
        if (r != RTNORM) return r;
        d = Dist(p, q, flat);
      }
    } else {
      if (got == Got::Value && Other(g, item)) return RTKWORD;
      Reprompt("Requires numeric distance or two points.", prompt);
      continue;
    }
    if (((g.flags & RSG_NOZERO) && d == 0) || ((g.flags & RSG_NONEG) && d < 0)) {
      Reprompt(d == 0 ? "Value must be nonzero." : "Value must be positive.", prompt);
      continue;
    }
    *result = d;
    return RTNORM;
  }
}

int acedGetAngle(const ads_point base, const ACHAR* prompt, ads_real* result) {
  if (!result) return RTERROR;
  return GetAngleImpl(base, prompt, result, true);
}

int acedGetOrient(const ads_point base, const ACHAR* prompt, ads_real* result) {
  if (!result) return RTERROR;
  return GetAngleImpl(base, prompt, result, false);
}

namespace {

template <class Parse>
int GetNumber(const ACHAR* prompt, const char* invalid, Parse parse) {
  const InitGet g = TakeInitGet();
  Host::Current().Prompt(prompt ? prompt : "");
  for (;;) {
    InputQueue::Item item;
    const Got got = ReadSorted(g, false, item);
    if (got == Got::Cancel) return RTCAN;
    if (got == Got::None) return RTNONE;
    if (got == Got::Keyword) return RTKWORD;
    if (item.kind != InputQueue::Kind::Token) continue;
    double v = 0;
    const int r = parse(item.text, v);
    if (r == 0) {
      if (Other(g, item)) return RTKWORD;
      Reprompt(invalid, prompt);
      continue;
    }
    if ((g.flags & RSG_NOZERO) && v == 0) {
      Reprompt("Value must be nonzero.", prompt);
      continue;
    }
    if ((g.flags & RSG_NONEG) && v < 0) {
      Reprompt("Value must be positive.", prompt);
      continue;
    }
    return RTNORM;
  }
}

}  // namespace

int acedGetReal(const ACHAR* prompt, ads_real* result) {
  if (!result) return RTERROR;
  return GetNumber(prompt, "Requires numeric value.", [&](const std::string& s, double& v) {
    if (!ParseNumber(s, v)) return 0;
    *result = v;
    return 1;
  });
}

int acedGetInt(const ACHAR* prompt, int* result) {
  if (!result) return RTERROR;
  return GetNumber(prompt, "Requires an integer value.", [&](const std::string& s, double& v) {
    long n = 0;
    if (!ParseInteger(s, n) || n < -32768 || n > 32767) return 0;
    v = static_cast<double>(n);
    *result = static_cast<int>(n);
    return 1;
  });
}

int acedGetShort(const ACHAR* prompt, short* result) {
  if (!result) return RTERROR;
  int v = 0;
  const int r = acedGetInt(prompt, &v);
  if (r == RTNORM) *result = static_cast<short>(v);
  return r;
}

int acedGetString(int cronly, const ACHAR* prompt, ACHAR* result, std::size_t bufLen) {
  if (!result || bufLen == 0) return RTERROR;
  TakeInitGet();
  Host::Current().Prompt(prompt ? prompt : "");
  for (;;) {
    InputQueue::Item item = Host::Current().ReadAnswer(cronly != 0);
    if (item.kind == InputQueue::Kind::Cancel) return RTCAN;
    if (item.kind != InputQueue::Kind::Token) continue;
    return CopyOut(item.text, result, bufLen);
  }
}

int acedTrans(const ads_point pt, const resbuf* from, const resbuf* to, int disp, ads_point result) {
  if (!pt || !result) return RTERROR;
  Frame a, b;
  if (!FrameOf(from, a) || !FrameOf(to, b)) return RTERROR;
  double w[3];
  for (int i = 0; i < 3; ++i) w[i] = a.x[i] * pt[0] + a.y[i] * pt[1] + a.z[i] * pt[2] + (disp ? 0 : a.o[i]);
  double d[3];
  for (int i = 0; i < 3; ++i) d[i] = w[i] - (disp ? 0 : b.o[i]);
  result[0] = b.x[0] * d[0] + b.x[1] * d[1] + b.x[2] * d[2];
  result[1] = b.y[0] * d[0] + b.y[1] * d[1] + b.y[2] * d[2];
  result[2] = b.z[0] * d[0] + b.z[1] * d[1] + b.z[2] * d[2];
  return RTNORM;
}

namespace {

std::string NumberText(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

std::vector<InputQueue::Item> ItemsOf(const resbuf* rb) {
  std::vector<InputQueue::Item> items;
  for (; rb; rb = rb->rbnext) {
    InputQueue::Item it;
    it.kind = InputQueue::Kind::Token;
    switch (rb->restype) {
      case RTSTR:
        it.text = rb->resval.rstring ? rb->resval.rstring : "";
        break;
      case RTREAL:
      case RTANG:
      case RTORINT:
        it.text = NumberText(rb->resval.rreal);
        break;
      case RTSHORT:
        it.text = std::to_string(rb->resval.rint);
        break;
      case RTLONG:
        it.text = std::to_string(rb->resval.rlong);
        break;
      case RTPOINT:
        it.text = NumberText(rb->resval.rpoint[0]) + "," + NumberText(rb->resval.rpoint[1]);
        break;
      case RT3DPOINT:
        it.text = NumberText(rb->resval.rpoint[0]) + "," + NumberText(rb->resval.rpoint[1]) + "," +
                  NumberText(rb->resval.rpoint[2]);
        break;
      case RTENAME:
      case RTPICKS:
        it.kind = InputQueue::Kind::Name;
        it.name[0] = rb->resval.rlname[0];
        it.name[1] = rb->resval.rlname[1];
        break;
      default:
        continue;
    }
    items.push_back(it);
  }
  return items;
}

}  // namespace

int acedCmdS(const resbuf* list) { return Host::Current().RunCommandList(ItemsOf(list)); }

int acedCommandS(int rtype, ...) {
  va_list ap;
  va_start(ap, rtype);
  std::vector<InputQueue::Item> items;
  for (int t = rtype; t != 0 && t != RTNONE; t = va_arg(ap, int)) {
    InputQueue::Item it;
    it.kind = InputQueue::Kind::Token;
    switch (t) {
      case RTSTR: {
        const char* s = va_arg(ap, const char*);
        it.text = s ? s : "";
        break;
      }
      case RTREAL:
      case RTANG:
      case RTORINT:
        it.text = NumberText(va_arg(ap, double));
        break;
      case RTSHORT:
      case RTLONG:
        it.text = std::to_string(va_arg(ap, int));
        break;
      case RTPOINT:
      case RT3DPOINT: {
        const double* p = va_arg(ap, const double*);
        if (!p) {
          va_end(ap);
          return RTERROR;
        }
        it.text = NumberText(p[0]) + "," + NumberText(p[1]) + (t == RT3DPOINT ? "," + NumberText(p[2]) : "");
        break;
      }
      case RTENAME:
      case RTPICKS: {
        const int64_t* n = va_arg(ap, const int64_t*);
        if (!n) {
          va_end(ap);
          return RTERROR;
        }
        it.kind = InputQueue::Kind::Name;
        it.name[0] = n[0];
        it.name[1] = n[1];
        break;
      }
      default:
        va_end(ap);
        return RTERROR;
    }
    items.push_back(it);
  }
  va_end(ap);
  return Host::Current().RunCommandList(std::move(items));
}

// A stop asked of the host (a signal in a batch run) is the break a long loop looks for.
int acedUsrBrk() { return cadhost::Host::Current().StopRequested() ? 1 : 0; }

void acutPolar(const ads_point pt, ads_real angle, ads_real dist, ads_point result) {
  result[0] = pt[0] + dist * std::cos(angle);
  result[1] = pt[1] + dist * std::sin(angle);
  result[2] = pt[2];
}

ads_real acutDistance(const ads_point a, const ads_point b) { return Dist(a, b, false); }

ads_real acutAngle(const ads_point a, const ads_point b) {
  double r = std::atan2(b[1] - a[1], b[0] - a[0]);
  if (r < 0) r += 2 * kPi;
  return r;
}

namespace cadhost {

namespace {

void Convert(int from, int to, const ads_point in, ads_point out) {
  resbuf a{}, b{};
  a.restype = b.restype = RTSHORT;
  a.resval.rint = static_cast<short>(from);
  b.resval.rint = static_cast<short>(to);
  acedTrans(in, &a, &b, 0, out);
}

}  // namespace

void UcsToWorld(const ads_point in, ads_point out) { Convert(1, 0, in, out); }
void WorldToUcs(const ads_point in, ads_point out) { Convert(0, 1, in, out); }
void WorldToDisplay(const ads_point in, ads_point out) { Convert(0, 2, in, out); }
bool ParsePointText(const std::string& text, const double last[3], double out[3]) {
  return ParsePoint(text, last, out);
}
void LastPointUcs(double p[3]) { LastPoint(p); }

namespace {
bool PaperSpaceInUse(const AcDbDatabase* db) { return !db->tilemode() && db->cadhostPaperSpaceActive(); }
}  // namespace

bool DrawingUcs(double o[3], double x[3], double y[3]) {
  const AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!db) return false;
  const bool paper = PaperSpaceInUse(db);
  const AcGePoint3d org = paper ? db->pucsorg() : db->ucsorg();
  AcGeVector3d xd = paper ? db->pucsxdir() : db->ucsxdir();
  AcGeVector3d yd = paper ? db->pucsydir() : db->ucsydir();
  // The drawing's axes are set one at a time: between the calls they need not be square
  // to each other, and the conversions want them so.
  xd.normalize();
  yd = yd - xd * xd.dotProduct(yd);
  if (yd.length() < 1e-12) {
    yd = AcGeVector3d::kZAxis.crossProduct(xd);
    if (yd.length() < 1e-12) yd = xd.crossProduct(AcGeVector3d::kXAxis);
  }
  yd.normalize();
  for (int i = 0; i < 3; ++i) {
    o[i] = org[i];
    x[i] = xd[i];
    y[i] = yd[i];
  }
  return true;
}

bool SetDrawingUcs(const double o[3], const double x[3], const double y[3]) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!db) return false;
  const AcGePoint3d org(o[0], o[1], o[2]);
  const AcGeVector3d xd(x[0], x[1], x[2]), yd(y[0], y[1], y[2]);
  if (PaperSpaceInUse(db)) {
    db->setPucsorg(org);
    db->setPucsxdir(xd);
    db->setPucsydir(yd);
  } else {
    db->setUcs(org, xd, yd);
  }
  return true;
}

}  // namespace cadhost
