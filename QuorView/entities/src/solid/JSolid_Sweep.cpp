// Extrusion and revolution: a profile carried along a path in a frame that does not
// roll about the path, mitred at the corners and lofted into a closed body; a
// revolution turns the profile exactly about its axis.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "QuorStd/CStringOpr.h"
#include "QuorView/CGeometry3D.h"
#include "QuorView/JCircle.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JSolid.h"
#include "core/AngleConst.h"
#include "point/PointMath.h"
#include "solid/SolidTol.h"

namespace {

using quorsolid::kTol;
using quorview::k2Pi;

using quorview::FinitePoint;

bool AllFinite(const JPoint3dArray& pts) {
  for (int i = 0; i < pts.GetSize(); ++i)
    if (!FinitePoint(pts[i])) return false;
  return true;
}

JPoint3d AsPoint(const JVector& v) { return JPoint3d(v.x, v.y, v.z); }

struct V3 {
  double x = 0, y = 0, z = 0;
};
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(V3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 Cross(V3 a, V3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Len(V3 a) { return std::sqrt(Dot(a, a)); }
V3 Unit(V3 a) {
  const double l = Len(a);
  return l > 0 ? a * (1 / l) : V3{};
}
V3 Of(const JPoint3d& p) { return {p.x, p.y, p.z}; }
V3 Of(const JVector& v) { return {v.x, v.y, v.z}; }
JPoint3d Plus(const JPoint3d& base, V3 d) {
  return JPoint3d(base.x + d.x, base.y + d.y, base.z + d.z);
}

// A rotation by its three columns: the images of x, y and z.
struct Frame {
  V3 c[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  V3 operator()(V3 p) const { return c[0] * p.x + c[1] * p.y + c[2] * p.z; }
  Frame Then(const Frame& r) const {  // r after this
    Frame out;
    for (int k = 0; k < 3; ++k) out.c[k] = r(c[k]);
    return out;
  }
};

// The turn by angle a about the unit axis.
Frame AxisTurn(V3 axis, double a) {
  const double co = std::cos(a), si = std::sin(a);
  Frame f;
  const V3 e[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int k = 0; k < 3; ++k)
    f.c[k] = e[k] * co + Cross(axis, e[k]) * si + axis * (Dot(axis, e[k]) * (1 - co));
  return f;
}

// The smallest turn taking unit vector a to unit vector b; exactly none when they
// agree, so that a straight run carries its sections unchanged.
Frame MinimalTurn(V3 a, V3 b) {
  if (Len(a - b) < 1e-12) return Frame{};
  const V3 axis = Cross(a, b);
  const double s = Len(axis), c = Dot(a, b);
  if (s < 1e-12) {
    // Opposite: half a turn about any axis across a.
    const V3 t = std::fabs(a.x) < 0.9 ? V3{1, 0, 0} : V3{0, 1, 0};
    return AxisTurn(Unit(Cross(a, t)), M_PI);
  }
  return AxisTurn(axis * (1 / s), std::atan2(s, c));
}

// The unit direction of world up square to d; none when d is (nearly) vertical.
bool UpAcross(V3 d, V3& up) {
  const V3 z{0, 0, 1};
  const V3 u = z - d * Dot(z, d);
  if (Len(u) < 1e-9) return false;
  up = Unit(u);
  return true;
}

// The frame of the first path segment. A section drawn in plan reads as a cross
// section (x across to the right of the path, y up) on any path that is not steep; any
// other profile is tilted the least way onto the path and then rolled about it so
// that its own up stays up.
Frame StartFrame(V3 n, V3 t0) {
  V3 up;
  const bool plan = std::fabs(n.z) > 1 - 1e-9;
  if (plan && std::fabs(t0.z) <= std::sqrt(0.5) && UpAcross(t0, up)) {
    Frame f;
    f.c[0] = Cross(t0, up);
    f.c[1] = up;
    f.c[2] = t0 * -1;
    return f;
  }
  if (Dot(n, t0) < 0) n = n * -1;
  Frame f = MinimalTurn(n, t0);
  V3 ownUp;
  if (!plan && UpAcross(n, ownUp) && UpAcross(t0, up)) {
    const V3 now = f(ownUp);
    const double roll = std::atan2(Dot(Cross(now, up), t0), Dot(now, up));
    if (std::fabs(roll) > 1e-12) f = f.Then(AxisTurn(t0, roll));
  }
  return f;
}

// Normal of a ring from its area (Newell, about its first point so that far
// coordinates keep their digits); three points in a line at its start do not turn it.
V3 AreaNormal(const JPoint3dArray& pts) {
  V3 n;
  const int m = pts.GetSize();
  for (int j = 0; j < m; ++j) {
    const V3 p = Of(pts[j]) - Of(pts[0]);
    const V3 q = Of(pts[(j + 1) % m]) - Of(pts[0]);
    n.x += (p.y - q.y) * (p.z + q.z);
    n.y += (p.z - q.z) * (p.x + q.x);
    n.z += (p.x - q.x) * (p.y + q.y);
  }
  return n;
}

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
  return FinitePoint(out) ? 1 : 0;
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
  if (CGeometry3D::GetLength(prof[0], prof[prof.GetSize() - 1], 1) > kTol)
    prof.Add(JPoint3d(prof[0]));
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

  const int rawCount = path.GetSize();
  const bool closed = rawCount > 3 && CGeometry3D::GetLength(path[rawCount - 1], path[0], 1) < kTol;
  path.RemoveContinueSamePoint(0);
  const int count = path.GetSize();
  // A path that collapses to one point (a sweep of nothing) makes no body.
  if (count < 2) return 0;
  if (closed) path[count - 1] = path[0];

  // Unit direction of every segment, and the frame each carries: the first frame
  // handed on by the least turn at every corner, so the section never rolls about
  // the path.
  const int segs = count - 1;
  std::vector<V3> dir(static_cast<std::size_t>(segs));
  for (int j = 0; j < segs; ++j)
    dir[static_cast<std::size_t>(j)] = Unit(Of(path[j + 1]) - Of(path[j]));
  std::vector<Frame> frame(static_cast<std::size_t>(segs));
  frame[0] = StartFrame(Unit(AreaNormal(prof)), dir[0]);
  for (int j = 1; j < segs; ++j)
    frame[static_cast<std::size_t>(j)] = frame[static_cast<std::size_t>(j - 1)].Then(
        MinimalTurn(dir[static_cast<std::size_t>(j - 1)], dir[static_cast<std::size_t>(j)]));

  // The profile in the frame of segment j, relative to the path point.
  auto placed = [&](int j) {
    std::vector<V3> q(static_cast<std::size_t>(prof.GetSize()));
    for (int k = 0; k < prof.GetSize(); ++k)
      q[static_cast<std::size_t>(k)] = frame[static_cast<std::size_t>(j)](Of(prof[k]));
    return q;
  };
  // At a corner the section lies in the plane that halves it: each point slides along
  // the segment direction d onto that plane, which stretches the section by
  // 1/cos(half the turn) across the bisector and meets both legs' sections exactly.
  auto mitre = [](std::vector<V3>& q, V3 in, V3 out, V3 d) {
    const V3 b = Unit(in + out);
    const double cosHalf = Dot(d, b);
    if (Len(in + out) < 1e-9 || cosHalf < 1e-6) return;  // turns back on itself
    for (V3& p : q) p = p - d * (Dot(p, b) / cosHalf);
  };

  JImageArray sections;
  JPoint3dArray first;
  for (int i = 0; i < count; ++i) {
    JPoint3dArray section;
    if (closed && i == count - 1) {
      section = first;  // the ring ends on the very points it began with
    } else {
      std::vector<V3> q;
      if (i == 0) {
        q = placed(0);
        if (closed) mitre(q, dir[static_cast<std::size_t>(segs - 1)], dir[0], dir[0]);
      } else if (i == count - 1) {
        q = placed(segs - 1);
      } else {
        q = placed(i - 1);
        mitre(q, dir[static_cast<std::size_t>(i - 1)], dir[static_cast<std::size_t>(i)],
              dir[static_cast<std::size_t>(i - 1)]);
      }
      for (const V3& p : q) section.Add(Plus(path[i], p));
      if (i == 0) first = section;
    }
    sections.Add(Section(section));
  }
  if (!closed) return Lofted(sections, smooth, smoothLen, 0);
  // A closed ring has no ends, so no caps: only the walls between its sections.
  for (int k = 1; k < sections.GetSize(); ++k) {
    const JPoint3dArray a =
        static_cast<JPolyLine*>(sections[k - 1])->GetSmoothPoint(smooth, smoothLen);
    const JPoint3dArray b = static_cast<JPolyLine*>(sections[k])->GetSmoothPoint(smooth, smoothLen);
    JSolid wall;
    wall.LinkFace(a, b, 0, "wall", CStringOpr::TrimZero(k - 1, -1, 1));
    AddSolid(&wall);
  }
  return GetFaceCount() > 0 ? 1 : 0;
}

int JSolid::revolve(JPolyLine* profile, JPoint3d A, JVector D, double sweep, double smooth,
                    double smoothLen) {
  if (!profile) return 0;
  if (!std::isfinite(sweep) || !FinitePoint(A) || !std::isfinite(D.x) || !std::isfinite(D.y) ||
      !std::isfinite(D.z))
    return 0;
  JPoint3dArray pts = profile->GetSmoothPoint(smooth, smoothLen);
  m_nKind = 11;
  if (pts.GetSize() < 2 || !AllFinite(pts)) return 0;
  V3 axis = Of(D);
  if (Len(axis) == 0) return 0;
  axis = Unit(axis);
  // The outline as a ring of distinct points.
  pts.RemoveContinueSamePoint(0);
  while (pts.GetSize() > 1 && pts[0] == pts[pts.GetSize() - 1]) pts.RemoveAt(pts.GetSize() - 1);
  const int m = pts.GetSize();
  if (m < 3) return 0;

  // A sweep of no angle (or of whole turns that bring it back to nothing) is no body.
  if (std::fabs(sweep) < kTol) return 0;
  CGeometry3D::ValidAngle(sweep, 0);
  if (std::fabs(sweep) < kTol) sweep = k2Pi;
  const bool full = std::fabs(sweep - k2Pi) < kTol;
  if (full) sweep = k2Pi;

  // Offsets from the axis point; a point whose distance from the axis is lost in the
  // outline's size lies on the axis and stays one point in every section.
  const V3 a0 = Of(A);
  std::vector<V3> rel(static_cast<std::size_t>(m));
  double size = 0;
  for (int j = 0; j < m; ++j) {
    rel[static_cast<std::size_t>(j)] = Of(pts[j]) - a0;
    size = std::max(size, Len(Of(pts[j]) - Of(pts[0])));
  }
  std::vector<bool> onAxis(static_cast<std::size_t>(m));
  double far = 0;
  int farthest = 0;
  for (int j = 0; j < m; ++j) {
    const V3 q = rel[static_cast<std::size_t>(j)];
    const double d = Len(q - axis * Dot(q, axis));
    onAxis[static_cast<std::size_t>(j)] = d <= 1e-9 * size;
    if (d > far) {
      far = d;
      farthest = j;
    }
  }
  if (far <= 1e-9 * size) return 0;  // the outline lies along the axis

  // The outline's own turning sense against the way its farthest point travels: the
  // walls face out when the outline runs counter-clockwise seen along the travel.
  const V3 qf = rel[static_cast<std::size_t>(farthest)];
  const V3 travel = Unit(Cross(axis, qf - axis * Dot(qf, axis)));
  if (Dot(AreaNormal(pts), travel) < 0) {
    std::reverse(rel.begin(), rel.end());
    std::vector<bool> flipped(onAxis.rbegin(), onAxis.rend());
    onAxis = flipped;
    pts.reverse();
  }

  // Pieces as a ring through the outline's centre would have them.
  const V3 c = Of(pts.center()) - a0;
  const double R = Len(c - axis * Dot(c, axis));
  double step = 0;
  int count = JCircle::GetSmoothPreAng(step, R, 0, sweep, smooth, smoothLen);
  if (count <= 0) return 0;
  count = std::min(count, 100000);

  std::vector<JPoint3dArray> rings(static_cast<std::size_t>(count + 1));
  for (int k = 0; k <= count; ++k) {
    if (full && k == count) {
      rings[static_cast<std::size_t>(k)] = rings[0];  // the ring closes on its first section
      break;
    }
    const Frame turn = AxisTurn(axis, sweep * k / count);
    JPoint3dArray& ring = rings[static_cast<std::size_t>(k)];
    for (int j = 0; j < m; ++j)
      ring.Add(onAxis[static_cast<std::size_t>(j)] || k == 0
                   ? pts[j]
                   : Plus(A, turn(rel[static_cast<std::size_t>(j)])));
  }

  auto num = [](double v) { return CStringOpr::TrimZero(v, -1, 1); };
  JSolid walls;
  for (int k = 0; k < count; ++k) {
    const JPoint3dArray& s = rings[static_cast<std::size_t>(k)];
    const JPoint3dArray& t = rings[static_cast<std::size_t>(k + 1)];
    for (int j = 0; j < m; ++j) {
      const int jn = (j + 1) % m;
      const JPoint3d &a = s[j], &b = s[jn], &a1 = t[j], &b1 = t[jn];
      // A corner on the axis is one point: the cell there is a single triangle.
      if (!(b == b1)) {
        JFace3dArray f = AddFace(JPoint3dArray(a, b, b1), 0);
        for (int i = 0; i < f.GetSize(); ++i) {
          f[i].SetPos("wall", num(j), num(k), "0");
          walls.AddFace(f[i]);
        }
      }
      if (!(a == a1)) {
        JFace3dArray f = AddFace(JPoint3dArray(b1, a1, a), 0);
        for (int i = 0; i < f.GetSize(); ++i) {
          f[i].SetPos("wall", num(j), num(k), "1");
          walls.AddFace(f[i]);
        }
      }
    }
  }
  for (int j = 0; j < m; ++j) {
    if (onAxis[static_cast<std::size_t>(j)]) continue;
    JPoint3dArray rib;
    for (int k = 0; k <= count; ++k) rib.Add(rings[static_cast<std::size_t>(k)][j]);
    walls.AddEdge(rib);
  }

  JSolid caps[2];
  if (!full) {
    // Caps on the end sections, facing back along the travel at the start and on
    // along it at the end.
    const V3 out[2] = {travel * -1, AxisTurn(axis, sweep)(travel)};
    const char* name[2] = {"start", "end"};
    for (int e = 0; e < 2; ++e) {
      JPoint3dArray ring = rings[static_cast<std::size_t>(e == 0 ? 0 : count)];
      ring.Add(JPoint3d(ring[0]));
      std::unique_ptr<JPolyLine> outline(Section(ring));
      JSolid& cap = caps[e];
      if (!cap.CreatePlane(outline.get(), smooth, smoothLen)) return 0;
      double facing = 0;
      for (int f = 0; f < cap.m_Faces.GetSize(); ++f) {
        const JVertexArray& v = cap.m_Faces[f].m_aVertex;
        if (v.GetSize() >= 3)
          facing +=
              Dot(Cross(Of(v[1].m_ptPos) - Of(v[0].m_ptPos), Of(v[2].m_ptPos) - Of(v[0].m_ptPos)),
                  out[e]);
      }
      if (facing < 0) cap.m_Faces.reverseNormal();
      cap.m_Faces.SetPos(name[e], "", "", "");
    }
  }
  AddSolid(&caps[0]);
  AddSolid(&walls);
  AddSolid(&caps[1]);
  m_nKind = 10;
  return GetFaceCount() > 0 ? 1 : 0;
}
