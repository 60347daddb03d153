// Shape interpretation and SHX text layout.
#include "ShxEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include "QuorView/CShpDraw.h"
#include "QuorView/CShpFile.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JLine.h"
#include "core/AngleConst.h"
#include "platform/Encoding.h"
#include "platform/UiHooks.h"

namespace shxdraw {

namespace {

using quorview::kPi;
// Positions a code-5 stack may hold; further pushes are ignored.
constexpr std::size_t kMaxStack = 256;

const double kDir[16][2] = {{1, 0},    {1, 0.5},   {1, 1},   {0.5, 1},  {0, 1},   {-0.5, 1},
                            {-1, 1},   {-1, 0.5},  {-1, 0},  {-1, -0.5}, {-1, -1}, {-0.5, -1},
                            {0, -1},   {0.5, -1},  {1, -1},  {1, -0.5}};

struct Point {
  double x, y;
};

// State shared by a shape and its subshapes.
struct Interp {
  Interp(const CShpFile& f, double sign, int k, std::vector<Seg>& o, Budget& b)
      : font(f), vertical((f.m_nModes & 1) != 0), ysign(sign), ordinal(k), out(o), budget(b) {}
  const CShpFile& font;
  bool vertical;
  double ysign;
  int ordinal;
  std::vector<Seg>& out;
  double x = 0, y = 0;
  int pen = 1;
  int exec = 1;
  double scale = 1;
  std::vector<Point> stack;
  Extents ext{};
  Budget& budget;
  bool stop = false;

  // Takes one step of the budget; false (and the drawing stops) once it is spent.
  bool Step() {
    if (budget.steps <= 0) {
      budget.cut = true;
      stop = true;
      return false;
    }
    --budget.steps;
    return true;
  }

  void Take(double px, double py) {
    ext.minX = std::min(ext.minX, px);
    ext.maxX = std::max(ext.maxX, px);
    ext.minY = std::min(ext.minY, py);
    ext.maxY = std::max(ext.maxY, py);
  }

  // Moves to a point given in shape axes (y up) relative to the position.
  void StepTo(double dx, double dy) {
    const double nx = x + dx, ny = y + ysign * dy;
    if (!std::isfinite(nx) || !std::isfinite(ny)) {
      stop = true;  // a damaged font drove the scale out of range
      return;
    }
    if (pen) {
      if (budget.lines <= 0) {
        budget.cut = true;
        stop = true;
        return;
      }
      --budget.lines;
      out.push_back(Seg{x, y, nx, ny, ordinal});
    }
    x = nx;
    y = ny;
    Take(x, y);
  }

  void Move(double dxUnits, double dyUnits) { StepTo(dxUnits * scale, dyUnits * scale); }

  // An arc from the position around a centre r·scale away in the direction a0 + π,
  // turning by sweep, drawn as a run of lines ending exactly on the circle.
  void Arc(double r, double a0, double sweep) {
    const double rd = r * scale;
    if (rd == 0 || sweep == 0) return;
    const double cx = -rd * std::cos(a0), cy = -rd * std::sin(a0);  // centre, relative to start
    const int n = std::clamp(static_cast<int>(std::ceil(std::fabs(sweep) / (kPi / 16))), 1,
                             CShpDraw::kMaxArcSegments);
    double prevX = 0, prevY = 0;  // relative to the start, shape axes
    // The first segment is paid for by the command; each further one is a step.
    for (int k = 1; k <= n && !stop; ++k) {
      if (k > 1 && !Step()) return;
      const double a = a0 + sweep * k / n;
      const double px = cx + rd * std::cos(a), py = cy + rd * std::sin(a);
      StepTo(px - prevX, py - prevY);
      prevX = px;
      prevY = py;
    }
  }

  // Octant arcs: sign bit clockwise, bits 4-6 the first octant, bits 0-2 the count.
  static void Octants(int spec, bool& cw, int& first, int& count) {
    cw = (spec & 0x80) != 0;
    first = (spec >> 4) & 7;
    count = spec & 7;
  }

  void OctantArc(int radius, int spec) {
    bool cw;
    int first, count;
    Octants(spec, cw, first, count);
    if (count == 0) count = 8;
    Arc(radius, first * kPi / 4, (cw ? -1 : 1) * count * kPi / 4);
  }

  void FractionArc(int startOff, int endOff, int radius, int spec) {
    bool cw;
    int first, count;
    Octants(spec, cw, first, count);
    if (count == 0) count = 8;
    const double unit = kPi / 4 / 256;
    const double a0 = first * kPi / 4 + startOff * unit;
    const int lastOctant = cw ? first - count + 1 : first + count - 1;
    const double a1 = lastOctant * kPi / 4 + endOff * unit;
    double sweep = cw ? -(std::fmod(a0 - a1 + 4 * kPi, 2 * kPi)) : std::fmod(a1 - a0 + 4 * kPi, 2 * kPi);
    if (sweep == 0) sweep = cw ? -2 * kPi : 2 * kPi;
    Arc(radius, a0, sweep);
  }

  // Chord (dx, dy) with a bulge of -127..127 (127: a half circle, positive
  // counter-clockwise); 0 is a straight move.
  void BulgeArc(int dx, int dy, int bulge) {
    if (bulge == 0 || (dx == 0 && dy == 0)) {
      Move(dx, dy);
      return;
    }
    const double t = bulge / 127.0;
    const double len = std::hypot(dx, dy);
    const double h = len / 2 * (1 - t * t) / (2 * t);  // midpoint to centre, along the left normal
    const double cx = dx / 2.0 - dy / len * h, cy = dy / 2.0 + dx / len * h;
    const double r = std::hypot(cx, cy);
    Arc(r, std::atan2(-cy, -cx), 4 * std::atan(t));
  }

  void Run(const CShape& shape, int depth);
};

int S8(unsigned char b) { return static_cast<signed char>(b); }

void Interp::Run(const CShape& shape, int depth) {
  const unsigned char* b = shape.m_pBytes.data();
  const std::size_t n = std::min<std::size_t>(shape.m_pBytes.size(),
                                              static_cast<std::size_t>(std::max(shape.m_nByteCount, 0)));
  std::size_t i = 0;
  auto need = [&](std::size_t k) { return i + k <= n; };
  while (i < n && !stop) {
    if (!Step()) return;
    const int c = b[i++];
    if (c == 0) return;
    if (c == 14) {
      exec = 0;
      continue;
    }
    if (c == 15) continue;
    bool skip = false;
    if (exec == 0) {
      exec = 1;
      skip = !vertical;
    }
    switch (c) {
      case 1:
        if (!skip) pen = 1;
        break;
      case 2:
        if (!skip) pen = 0;
        break;
      case 3:
      case 4: {
        if (!need(1)) return;
        const int v = b[i++];
        if (skip) break;
        // A divisor of 0 would give infinite coordinates: it counts as 1.
        if (c == 3 && v != 0) scale /= v;
        if (c == 4) scale *= v;
        break;
      }
      case 5:
        if (!skip && stack.size() < kMaxStack) stack.push_back({x, y});
        break;
      case 6:
        if (!skip && !stack.empty()) {
          x = stack.back().x;
          y = stack.back().y;
          stack.pop_back();
        }
        break;
      case 7: {
        int number;
        if (font.m_nEncoding == 0) {
          if (!need(2)) return;
          number = b[i] * 256 + b[i + 1];
          i += 2;
        } else {
          if (!need(1)) return;
          number = b[i++];
        }
        if (skip) break;
        // Subshapes that lead back to themselves end at the depth limit.
        const CShape* sub = depth < CShpDraw::kMaxSubshapeDepth ? font.FindShape(number) : nullptr;
        if (sub) {
          Run(*sub, depth + 1);
          Take(x, y);
        }
        break;
      }
      case 8:
        if (!need(2)) return;
        if (!skip) Move(S8(b[i]), S8(b[i + 1]));
        i += 2;
        break;
      case 9:
        for (;;) {
          if (!need(2)) return;
          const int dx = S8(b[i]), dy = S8(b[i + 1]);
          i += 2;
          if (dx == 0 && dy == 0) break;
          if (!skip) Move(dx, dy);
          if (stop) return;
        }
        break;
      case 10:
        if (!need(2)) return;
        if (!skip) OctantArc(b[i], b[i + 1]);
        i += 2;
        break;
      case 11:
        if (!need(5)) return;
        if (!skip) FractionArc(b[i], b[i + 1], b[i + 2] * 256 + b[i + 3], b[i + 4]);
        i += 5;
        break;
      case 12:
        if (!need(3)) return;
        if (!skip) BulgeArc(S8(b[i]), S8(b[i + 1]), S8(b[i + 2]));
        i += 3;
        break;
      case 13:
        for (;;) {
          if (!need(2)) return;
          const int dx = S8(b[i]), dy = S8(b[i + 1]);
          if (dx == 0 && dy == 0) {
            i += 2;
            break;
          }
          if (!need(3)) return;
          if (!skip) BulgeArc(dx, dy, S8(b[i + 2]));
          i += 3;
          if (stop) return;
        }
        break;
      default:  // a vector: length in the high four bits, direction in the low four
        if (!skip) Move((c >> 4) * kDir[c & 15][0], (c >> 4) * kDir[c & 15][1]);
        break;
    }
  }
}

// The code-page-936 form of a code point: 1 or 2 bytes, 0 when it has none.
int Gbk(char32_t cp, unsigned& code) {
  static std::mutex mutex;
  static std::unordered_map<char32_t, int> known;  // code, or -1 for none
  {
    std::lock_guard<std::mutex> lock(mutex);
    auto it = known.find(cp);
    if (it != known.end()) {
      if (it->second < 0) return 0;
      code = static_cast<unsigned>(it->second);
      return code > 0xFF ? 2 : 1;
    }
  }
  bool ok = false;
  const std::string bytes = plat::Utf8ToGbk(plat::EncodeUtf8(cp), &ok);
  int value = -1;
  if (ok && bytes.size() == 1) value = static_cast<unsigned char>(bytes[0]);
  if (ok && bytes.size() == 2)
    value = static_cast<unsigned char>(bytes[0]) * 256 + static_cast<unsigned char>(bytes[1]);
  std::lock_guard<std::mutex> lock(mutex);
  if (known.size() < 65536) known.emplace(cp, value);
  if (value < 0) return 0;
  code = static_cast<unsigned>(value);
  return code > 0xFF ? 2 : 1;
}

// Drawing units per shape unit: a font without a height above the base line counts as
// one unit high rather than dividing by zero.
double ScaleFor(const CShpFile* font, double height) {
  const int above = font ? font->m_nAbove : 1;
  return height / (above > 0 ? above : 1);
}

}  // namespace

Budget Budget::ForCharacters(std::size_t characters) {
  const std::size_t n = std::max<std::size_t>(characters, 1);
  auto pooled = [n](long each, long ceiling) {
    return n >= static_cast<std::size_t>(ceiling / each) ? ceiling : static_cast<long>(n) * each;
  };
  return Budget{pooled(CShpDraw::kLinesPerCharacter, CShpDraw::kMaxTextLines),
                pooled(CShpDraw::kStepsPerCharacter, CShpDraw::kMaxTextSteps)};
}

void ReportCut(const CShpFile* font, const std::string& what) {
  const std::string name = font && !font->m_sFontName.empty() ? " " + font->m_sFontName : "";
  plat::Ui().Diagnostic("The shape font" + name + " asks for more than one text may draw (" +
                        std::to_string(CShpDraw::kMaxTextLines) + " lines, " +
                        std::to_string(CShpDraw::kLinesPerCharacter) +
                        " a character); the drawing of " + what + " stopped there.");
}

Extents DrawShape(const CShpFile& font, const CShape* shape, double x, double y, double scale, int yUp,
                  int ordinal, std::vector<Seg>& out, Budget& budget, double* endX, double* endY) {
  Interp in(font, yUp ? 1.0 : -1.0, ordinal, out, budget);
  in.x = x;
  in.y = y;
  in.scale = scale;
  in.ext = Extents{x, y, x, y};
  if (shape) in.Run(*shape, 0);
  if (endX) *endX = in.x;
  if (endY) *endY = in.y;
  return in.ext;
}

void TransformLine(std::vector<Seg>& segs, double baseX, double baseY, double widthFactor, double angle,
                   int horzAlign, int vertAlign, int yUp) {
  if (segs.empty()) return;
  double minX = segs[0].x0, maxX = minX, minY = segs[0].y0, maxY = minY;
  for (const Seg& s : segs) {
    minX = std::min({minX, s.x0, s.x1});
    maxX = std::max({maxX, s.x0, s.x1});
    minY = std::min({minY, s.y0, s.y1});
    maxY = std::max({maxY, s.y0, s.y1});
  }
  const double cx = (minX + maxX) / 2 - baseX, cy = (minY + maxY) / 2 - baseY;
  double dx = 0, dy = 0;
  if (vertAlign == 0) dy = -2 * cy;
  if (vertAlign == 1) dy = -cy;
  if (horzAlign == 1) dx = -cx;
  if (horzAlign == 2) dx = -2 * cx;
  const double a = yUp ? angle : -angle;
  const double ca = std::cos(a), sa = std::sin(a);
  auto map = [&](double& px, double& py) {
    const double u = (px + dx - baseX) * widthFactor, v = py + dy - baseY;
    px = baseX + u * ca - v * sa;
    py = baseY + u * sa + v * ca;
  };
  for (Seg& s : segs) {
    map(s.x0, s.y0);
    map(s.x1, s.y1);
  }
}

void LayoutText(const CShpFile* normal, const CShpFile* big, const std::string& text, double insX,
                double insY, double height, double widthFactor, double angle, int horzAlign, int vertAlign,
                int yUp, std::vector<Seg>& out) {
  const std::u32string cps = plat::Utf8ToUtf32(text);
  const std::size_t n = cps.size();
  const double s1 = ScaleFor(normal, height), s2 = ScaleFor(big, height);
  double px = insX, py = insY, bx = insX, by = insY;
  std::vector<Seg> line;
  int k = 0;
  Budget budget = Budget::ForCharacters(n);
  const CShpFile* spent = nullptr;  // the font that spent the budget
  auto drawNormal = [&](const CShape* shape) {
    double ex = 0, ey = 0;
    const Extents e = DrawShape(*normal, shape, px, py, s1, yUp, k, line, budget, &ex, &ey);
    if (budget.cut && !spent) spent = normal;
    ++k;
    px += e.maxX - e.minX;
  };
  auto flush = [&]() {
    TransformLine(line, bx, by, widthFactor, angle, horzAlign, vertAlign, yUp);
    out.insert(out.end(), line.begin(), line.end());
    line.clear();
  };
  for (std::size_t i = 0; i < n && !budget.cut; ++i) {
    char32_t c = cps[i];
    // "%%" and a letter: the control sequences of texts. Degree and plus-minus go on as
    // characters (the big font holds them under their code-page-936 codes), the
    // diameter sign is the normal font's shape 216, the overline and underline switches
    // draw nothing. Read as "%%nnn" they would draw "?" and swallow what follows.
    if (c == '%' && i + 2 < n && cps[i + 1] == '%' && !(cps[i + 2] >= '0' && cps[i + 2] <= '9')) {
      const char32_t letter = cps[i + 2];
      i += 2;
      if (letter == 'o' || letter == 'O' || letter == 'u' || letter == 'U') continue;
      if (letter == 'c' || letter == 'C') {
        if (const CShape* shape = normal ? normal->FindShape(216) : nullptr) drawNormal(shape);
        continue;
      }
      c = (letter == 'd' || letter == 'D') ? char32_t(0xB0)
          : (letter == 'p' || letter == 'P') ? char32_t(0xB1)
                                             : letter;
    }
    if (c == '%' && i + 4 < n && cps[i + 1] == '%') {
      // "%%nnn": the normal font's shape nnn, or its "?" (63).
      std::string digits;
      for (std::size_t j = i + 2; j <= i + 4; ++j) digits += cps[j] < 0x80 ? static_cast<char>(cps[j]) : 'x';
      const long number = std::strtol(digits.c_str(), nullptr, 10);
      const CShape* shape = nullptr;
      if (normal) {
        shape = normal->FindShape(static_cast<int>(number));
        if (!shape) shape = normal->FindShape(63);
      }
      if (shape) {
        drawNormal(shape);
        i += 4;
        continue;
      }
    }
    if (c == '\n') {
      flush();
      ++k;
      px = insX;
      double spacing = height * 5 / 3;
      if (const CShape* feed = normal ? normal->FindShape(10) : nullptr) {
        const Extents e = DrawShape(*normal, feed, px, py, s1, yUp, k, line, budget);
        if (budget.cut && !spent) spent = normal;
        ++k;
        spacing = e.maxY - e.minY;
      }
      py += yUp ? -spacing : spacing;
      bx = px;
      by = py;
      continue;
    }
    unsigned code = static_cast<unsigned>(c);
    int width = c < 0x80 ? 1 : Gbk(c, code);
    if (width == 2) {
      if (const CShape* shape = big ? big->FindShape(static_cast<int>(code)) : nullptr) {
        DrawShape(*big, shape, px, py, s2, yUp, k, line, budget);
        if (budget.cut && !spent) spent = big;
        ++k;
        px += height;
      }
      continue;
    }
    if (width == 1 && normal) {
      if (const CShape* shape = normal->FindShape(static_cast<int>(code))) drawNormal(shape);
    }
  }
  flush();
  if (budget.cut) {
    // Enough of the text to recognise it in the message, cut on a character boundary.
    constexpr std::size_t kShown = 32;
    std::string shown = n > kShown ? plat::Utf32ToUtf8(cps.substr(0, kShown)) + "..." : text;
    ReportCut(spent, "the text \"" + shown + "\"");
  }
}

void AppendLines(const std::vector<Seg>& segs, double z, JImageArray& out) {
  for (const Seg& s : segs) {
    JLine* line = new JLine(JPoint3d(s.x0, s.y0, z), JPoint3d(s.x1, s.y1, z), std::string());
    if (s.ordinal >= 0) line->m_sXData = std::to_string(s.ordinal);
    out.Add(line);
  }
}

}  // namespace shxdraw
