// Crossings of two curves of the run's output, and of lines, arcs and circles that the
// script gives as numbers.
#include <cmath>

#include "QuorFrame/CRunJImage.h"
#include "QuorView/CGeometry3D.h"
#include "QuorView/JCurve.h"
#include "qccurve/CurveArgs.h"

using namespace qccurve;
using G = CGeometry3D;

namespace {

// Line A-B against a full circle in plan, at the centre's height. No angle test: a
// full circle has no seam, so a crossing due east of the centre counts like any other,
// and a line within 1e-5 of touching gives its foot once. The first point lies
// counter-clockwise of the foot seen from the centre. extend 1 also keeps points on the
// line beyond the segment.
int LineCircle(JPoint3d& o1, JPoint3d& o2, const JPoint3d& a, const JPoint3d& b, const JPoint3d& c,
               double r, int extend) {
  if (!(r > 0) || !std::isfinite(r)) return 0;
  double ux = b.x - a.x, uy = b.y - a.y;
  const double len = std::hypot(ux, uy);
  if (!(len > 1e-10)) return 0;
  ux /= len;
  uy /= len;
  const double t = (c.x - a.x) * ux + (c.y - a.y) * uy;
  const double fx = a.x + t * ux, fy = a.y + t * uy;
  const double d = std::hypot(fx - c.x, fy - c.y);
  if (d > r + 1e-5) return 0;
  double pts[2][2];
  int cand = 0;
  if (r - d <= 1e-5) {
    pts[cand][0] = fx;
    pts[cand++][1] = fy;
  } else {
    const double s = std::sqrt(r * r - d * d);
    double vx, vy;
    if (d < 1e-5) {
      // Through the centre: the point towards the segment's middle first.
      const double mx = (a.x + b.x) / 2 - c.x, my = (a.y + b.y) / 2 - c.y;
      const double side = mx * ux + my * uy < 0 ? -1.0 : 1.0;
      vx = side * ux;
      vy = side * uy;
    } else {
      vx = -(fy - c.y) / d;
      vy = (fx - c.x) / d;
    }
    pts[0][0] = fx + s * vx;
    pts[0][1] = fy + s * vy;
    pts[1][0] = fx - s * vx;
    pts[1][1] = fy - s * vy;
    cand = 2;
  }
  int n = 0;
  for (int i = 0; i < cand; ++i) {
    const int on = G::PtInLine(a.get2d(), b.get2d(), JPoint3d(pts[i][0], pts[i][1], 0), 0.001);
    if (on == 1 || (on == 0 && extend == 1)) {
      JPoint3d p(pts[i][0], pts[i][1], c.z);
      (n == 0 ? o1 : o2) = p;
      ++n;
    }
  }
  return n;
}

void AnswerLine(int n, const JPoint3d& p1, const JPoint3d& p2) {
  Set(Num(n));
  Add(PtText(n >= 1 ? p1 : JPoint3d(0, 0, 0)));
  Add(PtText(n >= 2 ? p2 : JPoint3d(0, 0, 0)));
}

void AnswerList(const JPoint3dArray& pts) {
  Set(Num(pts.GetSize()));
  Add(PointsText(pts));
}

}  // namespace

void CRunJImage::CurveIntersect() {
  const int id1 = PInt(0), id2 = PInt(1);
  const int mode = PInt(2);
  JCurve* c1 = Curve(id1);
  JCurve* c2 = Curve(id2);
  if (!c1 || !c2) return;
  AnswerList(c1->Inter(c2, mode));
}

void CRunJImage::InterLineArc() {
  const JPoint3d a = PPoint(0), b = PPoint(1), c = PPoint(2);
  const double r = PNum(3), a1 = PNum(4), a2 = PNum(5);
  const int flag = PInt(6);
  JPoint3d p1(0, 0, 0), p2(0, 0, 0);
  const int n = G::IsLineArcIntersect(p1, p2, a, b, c, r, a1, a2, flag);
  AnswerLine(n, p1, p2);
}

void CRunJImage::InterLineCir() {
  const JPoint3d a = PPoint(0), b = PPoint(1), c = PPoint(2);
  const double r = PNum(3);
  const int flag = PInt(4);
  JPoint3d p1(0, 0, 0), p2(0, 0, 0);
  const int n = LineCircle(p1, p2, a, b, c, r, flag);
  AnswerLine(n, p1, p2);
}

void CRunJImage::InterCirCir() {
  AnswerList(G::InterCirCir(PPoint(0), PNum(1), PPoint(2), PNum(3)));
}

void CRunJImage::InterArcCir() {
  AnswerList(G::InterArcCir(PPoint(0), PNum(1), PNum(2), PNum(3), PPoint(4), PNum(5), 0, nullptr));
}

void CRunJImage::InterArcArc() {
  AnswerList(G::InterArcArc(PPoint(0), PNum(1), PNum(2), PNum(3), PPoint(4), PNum(5), PNum(6),
                            PNum(7), 0, nullptr));
}
