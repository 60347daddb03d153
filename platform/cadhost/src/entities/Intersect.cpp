// Intersections of curves, exact in 3-D: two curves that cross in plan but pass at
// different heights do not meet. Tolerances are relative to the curves' own size.
#include <algorithm>
#include <cmath>
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbLine.h"

namespace {
struct Seg {
  AcGePoint3d a, b;
};
struct Circ {
  AcGePoint3d c;
  AcGeVector3d n;
  double r;
};

bool asSeg(const AcDbEntity* e, Seg& s) {
  if (auto* l = AcDbLine::cast(e)) {
    s = {l->startPoint(), l->endPoint()};
    return true;
  }
  return false;
}
bool asCirc(const AcDbEntity* e, Circ& c) {
  if (auto* k = AcDbCircle::cast(e)) {
    c = {k->center(), k->normal(), k->radius()};
    return true;
  }
  return false;
}

bool within(double t, bool extend) { return extend || (t >= -1e-12 && t <= 1 + 1e-12); }

void addUnique(AcGePoint3dArray& pts, const AcGePoint3d& p) {
  for (const AcGePoint3d& q : pts)
    if (q.isEqualTo(p)) return;
  pts.append(p);
}

void lineLine(const Seg& s1, bool ext1, const Seg& s2, bool ext2, AcGePoint3dArray& out) {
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

void lineCircle(const Seg& s, bool extS, const Circ& c, AcGePoint3dArray& out) {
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

void circleCircle(const Circ& a, const Circ& b, AcGePoint3dArray& out) {
  double size = std::max(a.r, b.r);
  double tol = 1e-9 * size;
  if (!a.n.isParallelTo(b.n) || std::fabs((b.c - a.c).dotProduct(a.n)) > tol) {
    // Different planes: the points lie on both planes' line; test that line against each.
    AcGeVector3d dir = a.n.crossProduct(b.n);
    if (dir.isZeroLength()) return;
    // A point on both planes.
    double d1 = a.n.dotProduct(a.c.asVector()), d2 = b.n.dotProduct(b.c.asVector());
    AcGeVector3d p = (b.n.crossProduct(dir) * d1 + dir.crossProduct(a.n) * d2) / dir.lengthSqrd();
    AcGePoint3d o(p.x, p.y, p.z);
    Seg line{o, o + dir.normal() * size};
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

AcDbEntity* projected(const AcDbEntity* e, const AcGePlane& plane) {
  // Projection onto the plane along its normal.
  AcGeVector3d n = plane.normal();
  AcGeMatrix3d m;
  double d = plane.pointOnPlane().asVector().dotProduct(n);
  double nn[3] = {n.x, n.y, n.z};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) m.entry[r][c] = (r == c ? 1 : 0) - nn[r] * nn[c];
    m.entry[r][3] = d * nn[r];
  }
  AcDbEntity* copy = AcDbEntity::cast(e->clone());
  if (!copy) return nullptr;
  if (auto* l = AcDbLine::cast(copy)) {
    l->setStartPoint(m * l->startPoint());
    l->setEndPoint(m * l->endPoint());
  } else if (auto* c = AcDbCircle::cast(copy)) {
    // A circle seen along a normal other than its own would be an ellipse.
    if (!c->normal().isParallelTo(n)) {
      delete copy;
      return nullptr;
    }
    c->setCenter(m * c->center());
  }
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
  bool extA = type == AcDb::kExtendThis || type == AcDb::kExtendBoth;
  bool extB = type == AcDb::kExtendArg || type == AcDb::kExtendBoth;
  Seg sa, sb;
  Circ ca, cb;
  bool isSa = asSeg(a, sa), isSb = asSeg(b, sb), isCa = asCirc(a, ca), isCb = asCirc(b, cb);
  if (isSa && isSb) lineLine(sa, extA, sb, extB, points);
  else if (isSa && isCb) lineCircle(sa, extA, cb, points);
  else if (isCa && isSb) lineCircle(sb, extB, ca, points);
  else if (isCa && isCb) circleCircle(ca, cb, points);
  else return Acad::eNotImplementedYet;
  return Acad::eOk;
}
