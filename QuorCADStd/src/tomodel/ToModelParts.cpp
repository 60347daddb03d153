#include "ToModelParts.h"

#include <algorithm>
#include <cmath>

#include "QuorCADStd/CAcTextOpr.h"
#include "QuorStd/JFont.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JText.h"
#include "cadhost/AcDbHandle.h"

namespace tomodel {

namespace {
constexpr double kPartsPi = 3.14159265358979323846;
AcGeVector3d PlanLinear(const AcGeMatrix3d& m, AcGeVector3d v) { return v.transformBy(m); }
}  // namespace

std::string HandleText(const AcDbEntity* e) {
  char buf[33] = {0};
  if (!e || !e->handle().getIntoAsciiBuffer(buf, sizeof buf)) return std::string();
  return buf;
}

JPoint3dArray SampleCurve(const AcDbCurve* curve, const AcGeMatrix3d& m) {
  JPoint3dArray pts;
  double s = 0, e = 0;
  if (curve->getStartParam(s) != Acad::eOk || curve->getEndParam(e) != Acad::eOk) return pts;
  const double d = (e - s) * 0.015625;
  // Counted steps: adding d again and again drifts and may drop or double the last point.
  const int steps = d > 1e-5 ? 64 : 0;
  for (int i = 0; i <= steps; ++i) {
    AcGePoint3d p;
    if (curve->getPointAtParam(i == steps ? e : s + d * i, p) != Acad::eOk) continue;
    pts.Add(ToJ(m * p));
  }
  if (curve->isClosed() && pts.GetSize() > 0) pts.Add(pts[0]);
  return pts;
}

void AppendBulgeSegment(JPoint3dArray& out, const AcGePoint3d& a, const AcGePoint3d& b, double bulge) {
  const double chord = std::hypot(b.x - a.x, b.y - a.y);
  if (std::abs(bulge) < 1e-12 || chord < 1e-12) {
    out.Add(ToJ(b));
    return;
  }
  const double sweep = 4 * std::atan(bulge);  // signed, counter-clockwise positive
  const double r = chord / (2 * std::sin(std::abs(sweep) / 2));
  // Centre: off the chord's midpoint along its left normal by chord/2 · (1 − b²)/(2b).
  const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
  const double nx = -(b.y - a.y) / chord, ny = (b.x - a.x) / chord;
  const double off = chord / 2 * (1 - bulge * bulge) / (2 * bulge);
  const double cx = mx + nx * off, cy = my + ny * off;
  const double a0 = std::atan2(a.y - cy, a.x - cx);
  const int n = std::max(2, static_cast<int>(std::ceil(std::abs(sweep) / (kPartsPi / 8))));
  for (int i = 1; i < n; ++i) {
    const double t = a0 + sweep * i / n;
    const double z = a.z + (b.z - a.z) * i / n;
    out.Add(JPoint3d(cx + r * std::cos(t), cy + r * std::sin(t), z));
  }
  out.Add(ToJ(b));
}

JPolyLine* PolylineOf(JPoint3dArray pts, int closed) {
  auto* pl = new JPolyLine(pts, 0, -1.0, "", 1.0);
  pl->setClosed(closed);
  return pl;
}

PlanMap::PlanMap(const AcGeMatrix3d& m) {
  u = PlanLinear(m, AcGeVector3d(1, 0, 0));
  v = PlanLinear(m, AcGeVector3d(0, 1, 0));
  const double lu = std::hypot(u.x, u.y), lv = std::hypot(v.x, v.y);
  scale = lu;
  const double size = std::max({lu, lv, 1e-300});
  conformal = std::abs(lu - lv) <= 1e-9 * size && std::abs(u.x * v.x + u.y * v.y) <= 1e-9 * size * size;
  mirror = u.x * v.y - u.y * v.x < 0;
}

double PlanMap::Angle(double a) const {
  const double x = u.x * std::cos(a) + v.x * std::sin(a);
  const double y = u.y * std::cos(a) + v.y * std::sin(a);
  double r = std::atan2(y, x);
  if (r < 0) r += 2 * kPartsPi;
  return r;
}

JText* TextOf(const AcDbText* t, const AcGeMatrix3d& m) {
  int h = t->horizontalMode();
  int v = t->verticalMode();
  AcGePoint3d at = t->position();
  if (!t->isDefaultAlignment() && h != AcDb::kTextAlign && h != AcDb::kTextFit) at = t->alignmentPoint();
  if (h == AcDb::kTextMid) {
    at = t->alignmentPoint();
    h = AcDb::kTextCenter;
    v = AcDb::kTextVertMid;
  }
  // The text's own x and y directions carried through the map give its new rotation,
  // height and the stretch of its width.
  const double r = t->rotation();
  const AcGeVector3d dx = PlanLinear(m, AcGeVector3d(std::cos(r), std::sin(r), 0));
  const AcGeVector3d dy = PlanLinear(m, AcGeVector3d(-std::sin(r), std::cos(r), 0));
  const double lx = dx.length();
  // Height is measured across the baseline, as the glyphs stand.
  double ly = lx > 0 ? std::abs(dx.x * dy.y - dx.y * dy.x) / lx : dy.length();
  if (ly <= 0) ly = dy.length();
  auto* out = new JText(ToJ(m * at), t->textStringConst(), h, 3 - v, "", t->height() * ly,
                        t->widthFactor() * (ly > 0 ? lx / ly : 1.0));
  double rot = std::atan2(dx.y, dx.x);
  if (rot < 0) rot += 2 * kPartsPi;
  out->m_dAngle = rot;
  return out;
}

void TakeTextStyle(JText* out, const AcDbText* t, AcDbDatabase* db) {
  if (t->textStyle().isNull()) return;
  JFont f;
  CAcTextOpr::GetTextStyle(f, t->textStyle(), db ? db : t->database());
  out->m_Font = f;
  out->m_sStyle = f.StyleName;
}

}  // namespace tomodel
