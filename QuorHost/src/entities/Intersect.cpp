// Intersections of curves, exact in 3-D: two curves that cross in plan but pass at
// different heights do not meet. Every curve is taken as straight and circular pieces
// (a polyline's segments); tolerances are relative to the pieces' own size.
#include <algorithm>
#include <cmath>
#include <vector>
#include "GeCurves.h"
#include "Geom.h"
#include "cadhost/AcDb2dPolyline.h"
#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPolyline.h"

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
    p.arc = true, p.c = k->center(), p.n = k->normal(), p.r = k->radius(), p.u = cadgeom::planeX(k->normal());
    p.sweep = 2 * M_PI;
    out.push_back(p);
    return true;
  }
  if (auto* a = AcDbArc::cast(e)) {
    Piece p;
    p.arc = true, p.c = a->center(), p.n = a->normal(), p.r = a->radius();
    p.u = (cadgeom::circlePoint(a->center(), a->normal(), 1, a->startAngle()) - a->center()).normal();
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
  if (auto* p3 = AcDb3dPolyline::cast(e)) {
    double end = 0;
    if (p3->getEndParam(end) != Acad::eOk) return false;
    for (long i = 0; i < std::lround(end); ++i) {
      Piece p;
      p3->getPointAtParam(static_cast<double>(i), p.a);
      p3->getPointAtParam(static_cast<double>(i + 1), p.b);
      out.push_back(p);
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
  double rel = cadgeom::normalizeAngle(std::atan2(v.dotProduct(y), v.dotProduct(p.u)));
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

// Curves without straight and circular pieces (ellipses, splines) against any curve:
// crossings of fine chord polylines, each refined by Gauss-Newton on the two exact
// curves. A candidate counts when the curves come within a tolerance relative to their
// size.
double curveSize(const AcGeCurve3d& c, AcGePoint3dArray& pts, AcGeDoubleArray& params) {
  AcGeInterval r;
  c.getInterval(r);
  AcDbExtents box;
  AcGePoint3dArray coarse;
  c.getSamplePoints(33, coarse);
  for (const AcGePoint3d& p : coarse) box.addPoint(p);
  double size = box.minPoint().distanceTo(box.maxPoint());
  c.getSamplePoints(r.lowerBound(), r.upperBound(), 1e-3 * std::max(size, 1e-12), pts, params);
  return size;
}

// The nearest points of two segments, as fractions along each.
void segmentFractions(const AcGePoint3d& a0, const AcGePoint3d& a1, const AcGePoint3d& b0, const AcGePoint3d& b1,
                      double& s, double& t) {
  AcGeVector3d d1 = a1 - a0, d2 = b1 - b0, r = a0 - b0;
  double a = d1.dotProduct(d1), e = d2.dotProduct(d2), f = d2.dotProduct(r);
  double c = d1.dotProduct(r), b = d1.dotProduct(d2), den = a * e - b * b;
  s = den > 1e-300 ? std::clamp((b * f - c * e) / den, 0.0, 1.0) : 0.0;
  t = e > 0 ? (b * s + f) / e : 0.0;
  if (t < 0) t = 0, s = a > 0 ? std::clamp(-c / a, 0.0, 1.0) : 0.0;
  else if (t > 1) t = 1, s = a > 0 ? std::clamp((b - c) / a, 0.0, 1.0) : 0.0;
}

Acad::ErrorStatus sampledIntersect(const AcGeCurve3d& ca, const AcGeCurve3d& cb, AcGePoint3dArray& out) {
  AcGePoint3dArray pa, pb;
  AcGeDoubleArray ta, tb;
  double sa = curveSize(ca, pa, ta), sb = curveSize(cb, pb, tb);
  double size = std::max(sa, sb);
  if (pa.length() < 2 || pb.length() < 2 || size <= 0) return Acad::eOk;
  AcGeInterval ra, rb;
  ca.getInterval(ra);
  cb.getInterval(rb);
  double coord = std::max({std::fabs(pa[0].x), std::fabs(pa[0].y), std::fabs(pa[0].z)});
  double accept = 1e-9 * size + 1e-14 * coord;
  double near = 4e-3 * size;  // both chord deviations and a margin
  std::vector<std::pair<double, double>> found;
  for (int i = 0; i + 1 < pa.length(); ++i)
    for (int j = 0; j + 1 < pb.length(); ++j) {
      double fs, ft;
      segmentFractions(pa[i], pa[i + 1], pb[j], pb[j + 1], fs, ft);
      AcGePoint3d qa = pa[i] + (pa[i + 1] - pa[i]) * fs, qb = pb[j] + (pb[j + 1] - pb[j]) * ft;
      if (qa.distanceTo(qb) > near) continue;
      double s = ta[i] + (ta[i + 1] - ta[i]) * fs, t = tb[j] + (tb[j + 1] - tb[j]) * ft;
      for (int it = 0; it < 60; ++it) {
        AcGeVector3d f = ca.evalPoint(s) - cb.evalPoint(t);
        AcGeVector3d du = ca.firstDeriv(s), dv = -cb.firstDeriv(t);
        double a11 = du.dotProduct(du), a12 = du.dotProduct(dv), a22 = dv.dotProduct(dv);
        double g1 = -du.dotProduct(f), g2 = -dv.dotProduct(f);
        double det = a11 * a22 - a12 * a12;
        if (std::fabs(det) <= 1e-300) break;
        double ds = (g1 * a22 - g2 * a12) / det, dt = (a11 * g2 - a12 * g1) / det;
        s = std::clamp(s + ds, ra.lowerBound(), ra.upperBound());
        t = std::clamp(t + dt, rb.lowerBound(), rb.upperBound());
        if (std::fabs(ds) <= 1e-15 * std::max(1.0, ra.length()) && std::fabs(dt) <= 1e-15 * std::max(1.0, rb.length()))
          break;
      }
      AcGePoint3d p = ca.evalPoint(s), q = cb.evalPoint(t);
      if (p.distanceTo(q) > accept) continue;
      // One contact found from several chords: the curves stay together between the
      // two answers (a touch), where two crossings part between them.
      bool seen = false;
      for (const auto& [fs0, ft0] : found) {
        if (ca.evalPoint(fs0).distanceTo(p) > 1e-3 * size) continue;
        double ms = (s + fs0) / 2, mt = (t + ft0) / 2;
        if (ca.evalPoint(ms).distanceTo(cb.evalPoint(mt)) <= 10 * accept + 1e-9 * size) seen = true;
      }
      if (seen) continue;
      found.emplace_back(s, t);
      out.append(p + (q - p) * 0.5);
    }
  return Acad::eOk;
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
  if (!piecesOf(a, pa) || !piecesOf(b, pb)) {
    std::unique_ptr<AcGeCurve3d> ga = cadgeom::geCurveOf(a), gb = cadgeom::geCurveOf(b);
    if (!ga || !gb) return Acad::eNotImplementedYet;
    return sampledIntersect(*ga, *gb, points);
  }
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
