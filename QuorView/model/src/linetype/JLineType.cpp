/*
 * Turns line type definitions into dash patterns, works out the colour, line type and pattern
 * scale an entity takes from its layer and drawing, and strokes polylines with the result. Parsed
 * files go into one process-wide table guarded by a mutex, filled on the first lookup. A drawing's
 * own settings are put in force by a scope object and read through a per-thread pointer, so the
 * resolving functions need no drawing argument. A pattern is looked up in the drawing's table
 * first and in the shared one only when the drawing does not define the name. A null pattern means
 * a solid line throughout.
 */
#include "QuorView/JLineType.h"

#include <strings.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/JLayer.h"
#include "QuorStd/JLayerArray.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JImage.h"
#include "platform/DrawDevice.h"

namespace {

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string Trim(const std::string& s) {
  const auto a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

struct Table {
  std::mutex lock;
  std::map<std::string, JLinePattern> patterns;
  bool loaded = false;
};

Table& TheTable() {
  static Table t;
  return t;
}

// The caller must hold t.lock. A name already in the table is replaced; the result tells only
// whether the file could be opened, not whether it held a pattern.
int AddFile(Table& t, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return 0;
  std::stringstream ss;
  ss << in.rdbuf();
  std::vector<std::pair<std::string, JLinePattern>> read;
  JLineTypes::ParseLin(ss.str(), read);
  for (auto& [name, p] : read) t.patterns[name] = std::move(p);
  return 1;
}

}  // namespace

double JLinePattern::Length() const {
  double s = 0;
  for (double e : elements) s += std::fabs(e);
  return s;
}

// A header line sets the pending name and the next line starting with A supplies its elements:
// "*DASHED,__ __" then "A,12,-6" gives DASHED with {12, -6}. Returns how many patterns were
// appended to out.
int JLineTypes::ParseLin(const std::string& text,
                         std::vector<std::pair<std::string, JLinePattern>>& out) {
  std::istringstream in(text);
  std::string line, name;
  int n = 0;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '*') {
      const auto comma = line.find(',');
      // The count is comma - 1 because the copy starts after the asterisk: in "*DASHED,__" the
      // comma is at 7, so six characters are taken.
      name = Upper(Trim(line.substr(1, comma == std::string::npos ? std::string::npos : comma - 1)));
      continue;
    }
    if (name.empty() || (line[0] != 'A' && line[0] != 'a')) continue;
    JLinePattern p;
    std::istringstream fields(line.substr(1));
    std::string f;
    bool ok = true, inBracket = false;
    while (std::getline(fields, f, ',')) {
      f = Trim(f);
      // Complex elements (shapes, texts in brackets) are not drawn; the dashes and gaps
      // around them are.
      if (!inBracket && !f.empty() && f[0] == '[') inBracket = true;
      // Splitting at commas may spread one bracketed element over several fields, so they are
      // skipped until one ends in a bracket; "[X]" opens and closes within the same field.
      if (inBracket) {
        if (!f.empty() && f.back() == ']') inBracket = false;
        continue;
      }
      if (f.empty()) continue;
      char* end = nullptr;
      const double v = std::strtod(f.c_str(), &end);
      // One unreadable or infinite number rejects the whole pattern, since dropping a single
      // element would shift the dashes and gaps after it.
      if (end == f.c_str() || !std::isfinite(v)) {
        ok = false;
        break;
      }
      p.elements.push_back(v);
    }
    if (ok && !p.elements.empty()) {
      out.emplace_back(name, std::move(p));
      ++n;
    }
    // Cleared even after a rejected pattern, so a further A line without its own header is
    // ignored.
    name.clear();
  }
  return n;
}

int JLineTypes::LoadFile(const std::string& path) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> g(t.lock);
  return AddFile(t, path);
}

const JLinePattern* JLineTypes::Find(const std::string& name) {
  const std::string key = Upper(Trim(name));
  if (key.empty() || key == "CONTINUOUS" || key == "BYLAYER" || key == "BYBLOCK") return nullptr;
  Table& t = TheTable();
  std::lock_guard<std::mutex> g(t.lock);
  if (!t.loaded) {
    // Set before reading, so a file that cannot be opened is not tried again at each lookup; Clear
    // allows a new attempt.
    t.loaded = true;
    AddFile(t, STDGlobeInfo()->GetSuppPath() + "acadiso.lin");
  }
  const auto it = t.patterns.find(key);
  if (it == t.patterns.end()) return nullptr;
  // Without a negative element the pen would never lift, so such a pattern is reported as solid.
  bool gap = false;
  for (double e : it->second.elements) gap = gap || e < 0;
  return gap && it->second.Length() > 0 ? &it->second : nullptr;
}

void JLineTypes::Clear() {
  Table& t = TheTable();
  std::lock_guard<std::mutex> g(t.lock);
  t.patterns.clear();
  t.loaded = false;
}

// Returns 1 when the pattern was stroked, 0 when a solid line or nothing was drawn. Positive
// elements are dashes, negative ones gaps and zeros dots.
int StrokePattern(plat::CDC* dc, const std::vector<std::pair<double, double>>& pts,
                  const JLinePattern* pattern, double unit, double minDash) {
  if (!dc || pts.size() < 2) return 0;
  double total = 0;
  for (std::size_t i = 1; i < pts.size(); ++i)
    total += std::hypot(pts[i].first - pts[i - 1].first, pts[i].second - pts[i - 1].second);
  // One repeat in the units of pts: {12, -6} at unit 0.5 gives 9. With minDash 2 the two elements
  // need at least 4, so it is patterned; at unit 0.1 the period is 1.8 and the line is solid.
  const double period = pattern ? pattern->Length() * std::fabs(unit) : 0;
  // A pattern finer than the pen, or one that would cost more strokes than a screen has
  // pixels, reads as a solid line anyway.
  const bool solid = !pattern || !(period >= minDash * pattern->elements.size()) ||
                     !std::isfinite(total) || total / period > 1e5;
  if (solid) {
    dc->MoveTo(pts[0].first, pts[0].second);
    for (std::size_t i = 1; i < pts.size(); ++i) dc->LineTo(pts[i].first, pts[i].second);
    return 0;
  }
  const auto& el = pattern->elements;
  // k, left and penDown live outside the segment loop so that the pattern runs on round corners.
  // With {12, -6} at unit 1 and two segments of 10, the first dash covers the first segment and 2
  // of the second, then come a gap of 6 and a dash of 2.
  std::size_t k = 0;
  double left = std::fabs(el[0]) * std::fabs(unit);  // what remains of element k
  bool penDown = false;
  for (std::size_t i = 1; i < pts.size(); ++i) {
    double x = pts[i - 1].first, y = pts[i - 1].second;
    const double dx = pts[i].first - x, dy = pts[i].second - y;
    double seg = std::hypot(dx, dy);
    // Repeated points have no direction; dividing by their zero length must be avoided.
    if (!(seg > 0)) continue;
    const double ux = dx / seg, uy = dy / seg;
    while (seg > 0) {
      const double e = el[k];
      if (e == 0) {
        // A dot is a point of the pen on the device: a stroke of some drawing length
        // would vanish or grow with the zoom.
        dc->Dot(x, y);
        penDown = false;
      } else {
        const double step = std::min(left, seg);
        const double nx = x + ux * step, ny = y + uy * step;
        if (e > 0) {
          if (!penDown) dc->MoveTo(x, y);
          dc->LineTo(nx, ny);
          penDown = true;
        } else {
          penDown = false;
        }
        x = nx;
        y = ny;
        seg -= step;
        left -= step;
        // More than a rounding remainder left means the segment ended first, and the element
        // continues on the next one. A smaller remainder counts as finished, which avoids sliver
        // strokes.
        if (left > 1e-9 * period) break;
      }
      k = (k + 1) % el.size();
      left = std::fabs(el[k]) * std::fabs(unit);
      if (el[k] <= 0) penDown = false;
    }
  }
  return 1;
}

void JLineTypeTable::Set(const std::string& name, const JLinePattern& pattern) {
  const std::string key = Upper(Trim(name));
  if (!key.empty()) patterns_[key] = pattern;
}

// defined is separate from the result: a name defined here without gaps yields null with defined
// true, which keeps PatternOf from taking a same-named pattern from the shared table.
const JLinePattern* JLineTypeTable::Find(const std::string& name, bool& defined) const {
  const auto it = patterns_.find(Upper(Trim(name)));
  defined = it != patterns_.end();
  if (!defined) return nullptr;
  bool gap = false;
  for (double e : it->second.elements) gap = gap || e < 0;
  return gap && it->second.Length() > 0 ? &it->second : nullptr;
}

// On equal names the definition from other wins.
void JLineTypeTable::AddValue(const JLineTypeTable& other) {
  for (const auto& [name, p] : other.patterns_) patterns_[name] = p;
}

namespace {

const JDrawingStyles kNoStyles{};
// Starts at the empty styles rather than null, so readers can dereference it outside any scope.
thread_local const JDrawingStyles* g_styles = &kNoStyles;

bool Is(const std::string& s, const char* word) { return strcasecmp(Trim(s).c_str(), word) == 0; }

const JLayer* LayerOf(const JImage& e) {
  const JLayerArray* layers = g_styles->layers;
  if (!layers) return nullptr;
  for (const JLayer& l : *layers)
    if (strcasecmp(l.LayerTag.c_str(), e.m_sLayer.c_str()) == 0) return &l;
  return nullptr;
}

}  // namespace

// Keeps pointers into db, which must outlive the styles and any scope using them.
JDrawingStyles JDrawingStyles::Of(const JDatabase& db) {
  JDrawingStyles s;
  s.layers = &db.m_LayerArray;
  s.lineTypes = &db.m_LineTypes;
  s.lineTypeScale = db.m_dLineTypeScale;
  return s;
}

const JDrawingStyles& JDrawingStyles::Current() { return *g_styles; }

int JDrawingStyles::ColourOf(const JImage& e) {
  // 256 stands for the layer's colour; it is returned unchanged when no layer matches.
  if (e.m_nColor != 256) return e.m_nColor;
  const JLayer* l = LayerOf(e);
  return l ? l->Color : e.m_nColor;
}

// An empty or by-layer name is replaced by the layer's: an entity with BYLAYER on a DASHED layer
// gives DASHED, while one with BYBLOCK gives CONTINUOUS without asking the layer.
std::string JDrawingStyles::LineTypeOf(const JImage& e) {
  std::string name = e.m_sLineType;
  if (Trim(name).empty() || Is(name, "BYLAYER")) {
    const JLayer* l = LayerOf(e);
    name = l ? l->LineType : std::string();
  }
  // A layer names no by-layer or by-block type; by block outside a block is solid.
  if (Trim(name).empty() || Is(name, "BYLAYER") || Is(name, "BYBLOCK")) return "CONTINUOUS";
  return name;
}

const JLinePattern* JDrawingStyles::PatternOf(const JImage& e) {
  const std::string name = LineTypeOf(e);
  if (Is(name, "CONTINUOUS")) return nullptr;
  if (const JLineTypeTable* own = g_styles->lineTypes) {
    bool defined = false;
    const JLinePattern* p = own->Find(name, defined);
    if (defined) return p;
  }
  return JLineTypes::Find(name);
}

// Entity scale times drawing scale; a factor that is zero, negative or not finite counts as 1, so
// 0 and 2 give 2.
double JDrawingStyles::PatternScaleOf(const JImage& e) {
  const double lts = e.m_dLineTypeScale > 0 && std::isfinite(e.m_dLineTypeScale) ? e.m_dLineTypeScale : 1.0;
  const double drawing = g_styles->lineTypeScale;
  return lts * (drawing > 0 && std::isfinite(drawing) ? drawing : 1.0);
}

// Scopes nest by remembering the previous pointer, so they must end in reverse order and on the
// thread that opened them.
JDrawingStylesScope::JDrawingStylesScope(const JDrawingStyles& styles)
    : styles_(styles), prev_(g_styles) {
  g_styles = &styles_;
}

JDrawingStylesScope::~JDrawingStylesScope() { g_styles = prev_; }
