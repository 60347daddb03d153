// Extrusion and revolution: a profile placed at every point of a path, mitred at the
// corners, and lofted into a closed body.
#include <cmath>

#include "QuorView/CGeometry3D.h"
#include "QuorView/JCircle.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JSolid.h"

namespace {

constexpr double kTol = 1e-5;
constexpr double kTwoPi = 6.283185307179586;

bool Finite(const JPoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

bool AllFinite(const JPoint3dArray& pts) {
  for (int i = 0; i < pts.GetSize(); ++i)
    if (!Finite(pts[i])) return false;
  return true;
}

JPoint3dArray Turned(const JPoint3dArray& pts, const JVector& from, const JVector& to) {
  JPoint3dArray out(pts);
  JMatrix m;
  m.Rotating(from, to);
  m.Transform(out);
  return out;
}

JPoint3d AsPoint(const JVector& v) { return JPoint3d(v.x, v.y, v.z); }

// A closed section for the loft: the polyline the points-and-flags constructor makes,
// without the plan rectangle it computes at once (which explodes the whole outline
// into segments; the loft never asks for it).
JPolyLine* Section(const JPoint3dArray& points) {
  auto* pl = new JPolyLine;
  pl->m_Points = points;
  pl->m_bClosed = 1;
  pl->m_sHatch = "Solid";
  pl->m_dWidth = -1;
  pl->m_dLineTypeScale = 1;
  return pl;
}

}  // namespace

int JSolid::LineInter(JPoint3d& out, const JPoint3d& p1, const JVector& d1, const JPoint3d& p2,
                      const JVector& d2) {
  out = JPoint3d();
  // Unit directions, so that the parallel test catches every parallel pair (a corner
  // that turns back on itself included) and the plane test does not scale with the
  // segment lengths.
  JVector u1(d1.x, d1.y, d1.z, 0), u2(d2.x, d2.y, d2.z, 0);
  if (!u1.Normalize() || !u2.Normalize()) return 0;
  if (std::fabs(std::fabs(u1.Dot(u2)) - 1) < static_cast<double>(0.000001f)) return 0;
  const JVector w(p1, p2);
  const JVector c = u1.Cross(u2);
  if (!(std::fabs(w.Dot(c)) < static_cast<double>(0.001f))) return 0;
  const double t = w.Cross(u2).Dot(c) / c.length2();
  out = p1 + AsPoint(u1 * t);
  return Finite(out) ? 1 : 0;
}

int JSolid::CreateExtrude(JPolyLine* profile, double h, double angle, double smooth,
                          double smoothLen) {
  if (!profile) return 0;
  // No height is no solid.
  if (!std::isfinite(h) || h == 0 || !std::isfinite(angle)) return 0;
  m_nKind = 10;
  const JPoint3dArray pts = profile->GetSmoothPoint(smooth, smoothLen);
  if (pts.GetSize() == 0) return 0;
  JVector n(pts);
  const double area = pts.Area();
  const JPoint3d c = pts.center();
  const JPoint3d end = area > 0 ? c + AsPoint(n * h) : c - AsPoint(n * h);
  JPoint3dArray line(c, end);
  CDoubleArray bulges;
  JPolyLine path(line, bulges, 0, -1, "", 1);
  // The path runs through the profile's centre, so the sections are the profile about
  // that centre: the body stands where the profile is drawn.
  JPolyLine centred(*profile);
  centred.m_Points -= c;
  return CreateExtrude(&centred, &path, angle, smooth, smoothLen);
}

int JSolid::CreateExtrude(JPolyLine* profile, JPoint3d from, JPoint3d to, double angle,
                          double smooth, double smoothLen) {
  if (!profile) return 0;
  JPoint3dArray line(from, to);
  JPolyLine path(line, 0, -1, "", 1);
  return CreateExtrude(profile, &path, angle, smooth, smoothLen);
}

int JSolid::CreateExtrude(JPolyLine* profile, JPolyLine* pathLine, double angle, double smooth,
                          double smoothLen) {
  if (!profile || !pathLine || !std::isfinite(angle)) return 0;
  JPoint3dArray path = pathLine->GetSmoothPoint(smooth, smoothLen);
  if (path.GetSize() < 2) return 0;
  JPoint3dArray prof = profile->GetSmoothPoint(smooth, smoothLen);
  m_nKind = 10;
  if (prof.GetSize() < 2) return 0;
  if (!AllFinite(path) || !AllFinite(prof)) return 0;
  if (CGeometry3D::GetLength(prof[0], prof[prof.GetSize() - 1], 1) > kTol) prof.Add(JPoint3d(prof[0]));
  // An outline of fewer than three distinct corners encloses nothing.
  {
    JPoint3dArray distinct(prof);
    distinct.RemoveSamePoint();
    if (distinct.GetSize() < 3) return 0;
  }
  const JPoint3d c = prof.center();
  const JVector N(prof);
  if (!N.isValid()) return 0;
  if (angle != 0) {
    JMatrix turn;
    turn.Rotating(c, angle, JVector(0, 0, 1, 0));
    turn.Transform(prof);
  }

  JVector Dp = N, Dn = N;
  JVector O(path[0]);
  JVector T(0, 0, 1, 0);
  bool closed = false;
  const int rawCount = path.GetSize();
  if (CGeometry3D::GetLength(path[rawCount - 1], path[0], 1) < kTol && rawCount > 3) {
    closed = true;
    T = (JVector(path[0], path[1]) + JVector(path[rawCount - 2], path[0])) / 2.0;
  }
  path.RemoveContinueSamePoint(0);
  const int count = path.GetSize();
  // A path that collapses to one point (a sweep of nothing) makes no body.
  if (count < 2) return 0;

  JImageArray sections;
  for (int i = 0; i < count; ++i) {
    const JPoint3d& cur = path[i];
    JVector S(0, 0, 1, 0);
    bool endSection = false;
    JPoint3d prevPt = cur, nextPt = cur;
    if (i == 0) {
      if (closed) {
        Dp = T;
        S = T;
        prevPt = path[count - 2];
      } else {
        S = JVector(path[0], path[1]);
        prevPt = path[0];
      }
      endSection = true;
    } else if (!(path[i] == path[i - 1])) {
      Dp = JVector(path[i - 1], path[i]);
      prevPt = path[i - 1];
    }
    if (i == count - 1) {
      if (closed) {
        Dn = T;
        S = T;
        nextPt = path[1];
      } else {
        S = JVector(path[i - 1], path[i]);
        nextPt = path[count - 1];
      }
      endSection = true;
    } else if (!(path[i + 1] == path[i])) {
      Dn = JVector(path[i], path[i + 1]);
      nextPt = path[i + 1];
    }
    if (!endSection) S = (Dn + Dp) / 2.0;

    JPoint3dArray section;
    if (endSection || Dp == Dn || !Dp.isValid() || !Dn.isValid() || !S.isValid()) {
      section = Turned(prof, N, S.isValid() ? S : N);
    } else {
      section = Turned(prof, N, S);
      const JPoint3dArray A = Turned(prof, N, Dp);
      const JPoint3dArray B = Turned(prof, N, Dn);
      const JVector inDir(prevPt, cur), outDir(nextPt, cur);
      for (int k = 0; k < section.GetSize(); ++k) {
        JPoint3d meet;
        if (LineInter(meet, A[k], inDir, B[k], outDir)) section[k] = meet;
      }
    }
    section += AsPoint(O);
    sections.Add(Section(section));
    O = O + Dn;
    // The next section sits on the next path point even where Dn was kept from an
    // earlier segment.
    if (i + 1 < count) O = JVector(path[i + 1]);
  }
  return Lofted(sections, smooth, smoothLen, 0);
}

int JSolid::revolve(JPolyLine* profile, JPoint3d A, JVector D, double sweep, double smooth,
                    double smoothLen) {
  if (!profile) return 0;
  if (!std::isfinite(sweep) || !Finite(A) || !std::isfinite(D.x) || !std::isfinite(D.y) ||
      !std::isfinite(D.z))
    return 0;
  const JPoint3dArray pts = profile->GetSmoothPoint(smooth, smoothLen);
  m_nKind = 11;
  if (pts.GetSize() < 2) return 0;
  JVector axis(D.x, D.y, D.z, 0);
  if (!axis.Normalize()) return 0;
  const JPoint3d c = pts.center();
  const JPoint3d F = CGeometry3D::GetUprightPoint(A, A + AsPoint(axis), c);
  const double R = CGeometry3D::GetLength(F, c, 1);
  JMatrix toZ;
  toZ.Rotating(axis, JVector(0, 0, 1, 0));
  JPoint3d Fz, cz;
  toZ.Transform(F, Fz);
  toZ.Transform(c, cz);
  const double a0 = CGeometry3D::GetAngle(Fz, cz, 1);

  // A sweep of no angle (or of whole turns that bring it back to nothing) is no body.
  if (std::fabs(sweep) < kTol) return 0;
  CGeometry3D::ValidAngle(sweep, 0);
  if (std::fabs(sweep) < kTol) sweep = kTwoPi;

  JPolyLine path;
  if (std::fabs(sweep - kTwoPi) < kTol) {
    double step = 0;
    const int count = JCircle::GetSmoothPreAng(step, R, 0, kTwoPi, smooth, smoothLen);
    if (count <= 0) return 0;
    const double bulge = std::tan(step / 4);
    for (int k = 0; k < count; ++k) {
      const double a = a0 + k * step;
      path.addVertexAt(JPoint3d(Fz.x + R * std::cos(a), Fz.y + R * std::sin(a), Fz.z), bulge);
    }
    // A closed ring: its smoothed points end on the first one again (an open ring
    // ending on its first point would lose that closing point as a repeat).
    path.m_bClosed = 1;
  } else {
    JPoint3d s, e;
    double bulge = 0;
    CGeometry3D::ArcToPoly(Fz, R, a0, a0 + sweep, sweep < 0 ? 1 : 0, s, e, bulge);
    path.addVertexAt(s, bulge);
    path.addVertexAt(e, 0);
  }
  JMatrix back;
  back.Rotating(JVector(0, 0, 1, 0), axis);
  path.transformBy(back);
  // The ring runs through the profile's centre: sweep the profile about that centre,
  // facing the way the ring starts (a profile facing backwards would be turned
  // half round and mirrored), so the body is the true revolution of the profile.
  JPoint3dArray local(pts);
  local -= c;
  const JPoint3dArray ring = path.GetSmoothPoint(smooth, smoothLen);
  if (ring.GetSize() >= 2 && JVector(pts).Dot(JVector(ring[0], ring[1])) < 0) local.reverse();
  JPolyLine centred(local, profile->m_bClosed, -1, "", 1);
  return CreateExtrude(&centred, &path, 0, smooth, smoothLen);
}
