// Intersections of curves, exact in 3-D: two curves that cross in plan but pass at
// different heights do not meet. Every curve is taken as straight and circular pieces
// (a polyline's segments); tolerances are relative to the pieces' own size.
#include <algorithm>
#include <cmath>
#include <vector>
#include "Geom.h"
#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPolyline.h"

using namespace cadgeom;

namespace {
struct Piece {
  bool arc = false;
  AcGePoint3d a, b;  // a straight piece
  AcGePoint3d c;     // a circular piece: counter-clockwise about n from u by sweep
  AcGeVector3d n, u;
  double r = 0, sweep = 0;
};

double pieceSize(const Piece& p) { return p.arc ? p.r : p.a.distanceTo(p.b); }

bool piecesOf(const AcDbEntity* e, std::vector<Piece>& out) {
  if (auto* l = AcDbLine::cast(e)) {
    Piece p;
    p.a = l->startPoint(), p.b = l->endPoint();
    out.push_back(p);
    return true;
  }
  if (auto* k = AcDbCircle::cast(e)) {
    Piece p;
    p.arc = true, p.c = k->center(), p.n = k->normal(), p.r = k->radius(), p.u = planeX(k->normal());
    p.sweep = 2 * M_PI;
    out.push_back(p);
    return true;
  }
  if (auto* a = AcDbArc::cast(e)) {
    Piece p;
    p.arc = true, p.c = a->center(), p.n = a->normal(), p.r = a->radius();
    p.u = (circlePoint(a->center(), a->normal(), 1, a->startAngle()) - a->center()).normal();
    p.sweep = a->sweep();
    out.push_back(p);
    return true;
  }
  if (auto* pl = AcDbPolyline::cast(e)) {
    for (unsigned int i = 0; i < pl->numSegments(); ++i) {
      Piece p;
      if (pl->segType(i) == AcDbPolyline::kLine) {
        AcGeLineSeg3d s;
        pl->getLineSegAt(i, s);
        p.a = s.startPoint(), p.b = s.endPoint();
        out.push_back(p);
      } else if (pl->segType(i) == AcDbPolyline::kArc) {
        AcGeCircArc3d s;
        pl->getArcSegAt(i, s);
        p.arc = true, p.c = s.center(), p.n = s.normal(), p.u = s.refVec(), p.r = s.radius(), p.sweep = s.endAng();
        out.push_back(p);
      }
    }
    return true;
  }
  return false;
}

bool within(double t, bool extend) { return extend || (t >= -1e-12 && t <= 1 + 1e-12); }

// On the circular piece's angular range (any angle when extended to its circle).
bool onArc(const Piece& p, const AcGePoint3d& q, bool extend) {
  if (extend || p.sweep >= 2 * M_PI - 1e-12) return true;
  AcGeVector3d v = q - p.c, y = p.n.crossProduct(p.u);
  double rel = normalizeAngle(std::atan2(v.dotProduct(y), v.dotProduct(p.u)));
  double tol = 1e-9;
  return rel <= p.sweep + tol || rel >= 2 * M_PI - tol;
}

void addUnique(AcGePoint3dArray& pts, const AcGePoint3d& p) {
  for (const AcGePoint3d& q : pts)
    if (q.isEqualTo(p)) return;
  pts.append(p);
}

void lineLine(const Piece& s1, bool ext1, const Piece& s2, bool ext2, AcGePoint3dArray& out) {
  AcGeVector3d d1 = s1.b - s1.a, d2 = s2.b - s2.a, w = s1.a - s2.a;
  double size = std::max(d1.length(), d2.length());
  AcGeVector3d n = d1.crossProduct(d2);
  double nn = n.lengthSqrd();
  if (nn <= 1e-24 * d1.lengthSqrd() * d2.lengthSqrd()) return;  // parallel: no single point
  // Skew lines: they meet only when the gap between them is within the tolerance.
  double gap = std::fabs(w.dotProduct(n)) / std::sqrt(nn);
  if (gap > 1e-9 * size) return;
  double t1 = d2.crossProduct(w).dotProduct(n) / nn;
  double t2 = d1.crossProduct(w).dotProduct(n) / nn;
  if (within(t1, ext1) && within(t2, ext2)) addUnique(out, s1.a + d1 * t1);
}

// Points of the straight piece on the circle of the circular piece.
void lineCircle(const Piece& s, bool extS, const Piece& c, AcGePoint3dArray& out) {
  AcGeVector3d d = s.b - s.a;
  double len = d.length();
  if (len <= 0) return;
  double dn = d.dotProduct(c.n);
  double tol = 1e-9 * std::max(len, c.r);
  auto tryPoint = [&](double t) {
    if (!within(t, extS)) return;
    AcGePoint3d p = s.a + d * t;
    AcGeVector3d v = p - c.c;
    if (std::fabs(v.dotProduct(c.n)) <= tol && std::fabs(v.length() - c.r) <= tol) addUnique(out, p);
  };
  if (std::fabs(dn) > 1e-12 * len) {
    // Crosses the circle's plane at one point.
    tryPoint((c.c - s.a).dotProduct(c.n) / dn);
    return;
  }
  if (std::fabs((s.a - c.c).dotProduct(c.n)) > tol) return;
  // In the plane: |a + t d - c| = r.
  AcGeVector3d f = s.a - c.c;
  double A = d.dotProduct(d), B = 2 * f.dotProduct(d), C = f.dotProduct(f) - c.r * c.r;
  double disc = B * B - 4 * A * C;
  if (disc < -1e-12 * B * B) return;
  disc = std::max(0.0, disc);
  tryPoint((-B - std::sqrt(disc)) / (2 * A));
  tryPoint((-B + std::sqrt(disc)) / (2 * A));
}

// Points on both circles.
void circleCircle(const Piece& a, const Piece& b, AcGePoint3dArray& out) {
  double size = std::max(a.r, b.r);
  double tol = 1e-9 * size;
  if (!a.n.isParallelTo(b.n) || std::fabs((b.c - a.c).dotProduct(a.n)) > tol) {
    // Different planes: the points lie on both planes' line; test that line against each.
    AcGeVector3d dir = a.n.crossProduct(b.n);
    if (dir.isZeroLength()) return;
    double d1 = a.n.dotProduct(a.c.asVector()), d2 = b.n.dotProduct(b.c.asVector());
    AcGeVector3d p = (b.n.crossProduct(dir) * d1 + dir.crossProduct(a.n) * d2) / dir.lengthSqrd();
    AcGePoint3d o(p.x, p.y, p.z);
    Piece line;
    line.a = o, line.b = o + dir.normal() * size;
    AcGePoint3dArray onA;
    lineCircle(line, true, a, onA);
    for (const AcGePoint3d& q : onA) {
      AcGeVector3d v = q - b.c;
      if (std::fabs(v.length() - b.r) <= tol) addUnique(out, q);
    }
    return;
  }
  AcGeVector3d d = b.c - a.c;
  double dist = d.length();
  if (dist <= tol || dist > a.r + b.r + tol || dist < std::fabs(a.r - b.r) - tol) return;
  double x = (dist * dist + a.r * a.r - b.r * b.r) / (2 * dist);
  double h2 = a.r * a.r - x * x;
  double h = h2 > 0 ? std::sqrt(h2) : 0;
  AcGeVector3d u = d / dist, v = a.n.crossProduct(u).normal();
  addUnique(out, a.c + u * x + v * h);
  addUnique(out, a.c + u * x - v * h);
}

void meet(const Piece& p, bool extP, const Piece& q, bool extQ, AcGePoint3dArray& out) {
  AcGePoint3dArray cand;
  if (!p.arc && !q.arc) {
    lineLine(p, extP, q, extQ, out);
    return;
  }
  if (!p.arc) lineCircle(p, extP, q, cand);
  else if (!q.arc) lineCircle(q, extQ, p, cand);
  else circleCircle(p, q, cand);
  for (const AcGePoint3d& c : cand)
    if ((!p.arc || onArc(p, c, extP)) && (!q.arc || onArc(q, c, extQ))) addUnique(out, c);
}

// The curve projected along the plane's normal onto it: lines always; planar curves
// only when they lie parallel to the plane (others would become ellipses).
AcDbEntity* projected(const AcDbEntity* e, const AcGePlane& plane) {
  AcGeVector3d n = plane.normal();
  AcGePoint3d o = plane.pointOnPlane();
  auto drop = [&](const AcGePoint3d& p) { return p - n * (p - o).dotProduct(n); };
  AcDbEntity* copy = AcDbEntity::cast(e->clone());
  if (!copy) return nullptr;
  AcGeVector3d normal;
  AcGePoint3d any;
  if (auto* l = AcDbLine::cast(copy)) {
    l->setStartPoint(drop(l->startPoint()));
    l->setEndPoint(drop(l->endPoint()));
    return copy;
  } else if (auto* c = AcDbCircle::cast(copy)) {
    normal = c->normal(), any = c->center();
  } else if (auto* a = AcDbArc::cast(copy)) {
    normal = a->normal(), any = a->center();
  } else if (auto* p = AcDbPolyline::cast(copy)) {
    normal = p->normal();
    if (p->getPointAt(0, any) != Acad::eOk) normal = AcGeVector3d();
  }
  if (normal.isZeroLength() || !normal.isParallelTo(n)) {
    delete copy;
    return nullptr;
  }
  copy->transformBy(AcGeMatrix3d::translation(drop(any) - any));
  return copy;
}
}  // namespace

Acad::ErrorStatus cadhostIntersect(const AcDbEntity* a, const AcDbEntity* b, AcDb::Intersect type,
                                   const AcGePlane* plane, AcGePoint3dArray& points) {
  if (plane) {
    AcDbEntity* pa = projected(a, *plane);
    AcDbEntity* pb = projected(b, *plane);
    Acad::ErrorStatus es = Acad::eNotApplicable;
    if (pa && pb) es = cadhostIntersect(pa, pb, type, nullptr, points);
    delete pa;
    delete pb;
    return es;
  }
  std::vector<Piece> pa, pb;
  if (!piecesOf(a, pa) || !piecesOf(b, pb)) return Acad::eNotImplementedYet;
  // Extending applies to single-piece curves (lines to their lines, arcs to circles).
  bool extA = (type == AcDb::kExtendThis || type == AcDb::kExtendBoth) && pa.size() == 1;
  bool extB = (type == AcDb::kExtendArg || type == AcDb::kExtendBoth) && pb.size() == 1;
  for (const Piece& p : pa)
    for (const Piece& q : pb) {
      if (pieceSize(p) <= 0 || pieceSize(q) <= 0) continue;
      meet(p, extA, q, extB, points);
    }
  return Acad::eOk;
}
