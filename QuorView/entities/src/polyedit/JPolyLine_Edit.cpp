// Polyline editing that changes the path: breaking a polyline at points, dividing arcs
// into points, thinning straight runs, and moving the polyline sideways (merging is in
// JPolyLine_Merge.cpp).
//
// The geometry is worked out in the polyline's own plane (the curve normal turned onto
// +Z) on plain segment records, so that breaking and offsetting need no entity per
// segment and stay fast on long polylines; results are turned back into the plane.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QuorStd/CStringOpr.h"
#include "QuorView/CGeometry3D.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JLine.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JVector.h"
#include "QuorView/Tessellation.h"
#include "core/AngleConst.h"
#include "point/PointMath.h"
#include "polyedit/PolyEditCommon.h"

namespace {

using quorview::k2Pi;
using quorview::kPi;
constexpr double kEditTol = 1e-5;

using quorview::Dist2;

double Dist(const JPoint3d& a, const JPoint3d& b) { return std::sqrt(Dist2(a, b)); }

using quorview::FinitePoint;

// Turns between the polyline's plane and the XY plane. A normal that defines no plane
// counts as +Z, as the arcs of the polyline are then built in plan.
class PlaneFrame {
 public:
  explicit PlaneFrame(const JPoint3d& normal) {
    JVector n(normal.x, normal.y, normal.z, 0);
    if (!FinitePoint(normal) || !(n.length() >= 1e-10)) return;
    n.Normalize();
    if (std::fabs(n.x) < 1e-12 && std::fabs(n.y) < 1e-12 && n.z > 0) return;
    const JVector z(0, 0, 1, 0);
    toPlane_.Rotating(n, z);
    toWorld_.Rotating(z, n);
    identity_ = false;
  }
  JPoint3d In(JPoint3d p) const {
    if (!identity_) toPlane_.Transform(p);
    return p;
  }
  JPoint3d Out(JPoint3d p) const {
    if (!identity_) toWorld_.Transform(p);
    return p;
  }

 private:
  bool identity_ = true;
  JMatrix toPlane_, toWorld_;
};

// One segment in the plane frame. An arc runs from p1 over the signed sweep
// (positive counter-clockwise) about centre; heights go linearly along it.
struct Segment {
  int index = 0;
  JPoint3d p1, p2;
  double bulge = 0;
  bool arc = false;
  JPoint3d centre;
  double radius = 0;
  double a1 = 0;
  double sweep = 0;
};

Segment MakeSegment(int index, const JPoint3d& p1, const JPoint3d& p2, double bulge) {
  Segment s;
  s.index = index;
  s.p1 = p1;
  s.p2 = p2;
  s.bulge = std::isfinite(bulge) ? bulge : 0.0;
  const double dx = p2.x - p1.x, dy = p2.y - p1.y;
  const double chord = std::hypot(dx, dy);
  if (std::fabs(s.bulge) <= 1e-10 || !(chord > 1e-12) || !std::isfinite(chord)) return s;
  const double sweep = 4 * std::atan(s.bulge);
  // The centre lies to the left of the chord for a counter-clockwise arc under a half
  // turn, to the right beyond it; tan of the half sweep carries the sign.
  const double d = chord / 2 / std::tan(sweep / 2);
  s.centre = JPoint3d((p1.x + p2.x) / 2 - dy / chord * d, (p1.y + p2.y) / 2 + dx / chord * d,
                      (p1.z + p2.z) / 2);
  s.radius = chord / 2 / std::fabs(std::sin(sweep / 2));
  s.a1 = std::atan2(p1.y - s.centre.y, p1.x - s.centre.x);
  s.sweep = sweep;
  s.arc = true;
  return s;
}

JPoint3d PointAt(const Segment& s, double t) {
  const double z = s.p1.z + (s.p2.z - s.p1.z) * t;
  if (!s.arc)
    return JPoint3d(s.p1.x + (s.p2.x - s.p1.x) * t, s.p1.y + (s.p2.y - s.p1.y) * t, z);
  const double a = s.a1 + s.sweep * t;
  return JPoint3d(s.centre.x + s.radius * std::cos(a), s.centre.y + s.radius * std::sin(a), z);
}

// Angle into [0, 2pi).
double Norm2Pi(double a) {
  a = std::fmod(a, k2Pi);
  if (a < 0) a += k2Pi;
  return a;
}

// Closest point of a segment to q: the fraction along the segment and the point.
double ClosestOnSegment(const Segment& s, const JPoint3d& q, JPoint3d& at) {
  double t = 0;
  if (!s.arc) {
    const double dx = s.p2.x - s.p1.x, dy = s.p2.y - s.p1.y, dz = s.p2.z - s.p1.z;
    const double len2 = dx * dx + dy * dy + dz * dz;
    if (len2 > 0)
      t = std::clamp(((q.x - s.p1.x) * dx + (q.y - s.p1.y) * dy + (q.z - s.p1.z) * dz) / len2,
                     0.0, 1.0);
  } else {
    const double ang = std::atan2(q.y - s.centre.y, q.x - s.centre.x);
    const double along = s.sweep > 0 ? Norm2Pi(ang - s.a1) : Norm2Pi(s.a1 - ang);
    const double span = std::fabs(s.sweep);
    if (along <= span) {
      t = along / span;
    } else {
      // Off the arc: the nearer end (measured round the circle).
      t = (along - span) < (k2Pi - along) ? 1.0 : 0.0;
    }
  }
  at = PointAt(s, t);
  return t;
}

// Segments of the polyline in the plane frame, one per segment index, a closing one
// included when the ring is open at its end.
std::vector<Segment> BuildSegments(const JPolyLine& pl, const PlaneFrame& frame) {
  std::vector<Segment> segs;
  const int n = pl.m_Points.GetSize();
  if (n < 2) return segs;
  segs.reserve(static_cast<std::size_t>(n));
  JPoint3d prev = frame.In(pl.m_Points[0]);
  const JPoint3d first = prev;
  for (int i = 1; i < n; ++i) {
    const JPoint3d cur = frame.In(pl.m_Points[i]);
    segs.push_back(MakeSegment(i - 1, prev, cur, pl.getBulgeAt(i - 1)));
    prev = cur;
  }
  if ((pl.m_bClosed || pl.m_bFill) && !(pl.m_Points[n - 1] == pl.m_Points[0]))
    segs.push_back(MakeSegment(n - 1, prev, first, pl.getBulgeAt(n - 1)));
  return segs;
}

// A new entity's base properties come from src; identity, caches and the link to
// another platform's object do not.
void CopyBase(JImage& dst, const JImage& src) {
  dst.JImage::operator=(src);
  dst.m_sGUID = CStringOpr::GetGUID();
  dst.m_nId = -1;
  dst.m_Box.clear();
  dst.m_Rect.clear();
  dst.ResetPlatform();
}

using quorpolyedit::GeometryChanged;

// ---------------------------------------------------------------------------------
// Offset pieces

struct Piece {
  enum Kind { Line, Arc, Run };
  Kind kind = Line;
  int segment = 0;
  // Line: start and end; Run: its vertices; Arc: start and end, in travel order.
  std::vector<JPoint3d> pts;
  JPoint3d centre;
  double radius = 0;
  double sweep = 0;  // signed sweep of the arc before linking

  JPoint3d Start() const { return pts.front(); }
  JPoint3d End() const { return pts.back(); }
};

// The element a joint is worked out on: a line through a and b, or a circle.
struct Element {
  bool circle = false;
  JPoint3d a, b;
  JPoint3d centre;
  double radius = 0;
};

// The piece's circle, or the line through its points i and i + 1.
Element ElementAt(const Piece& p, std::size_t i) {
  Element e;
  if (p.kind == Piece::Arc) {
    e.circle = true;
    e.centre = p.centre;
    e.radius = p.radius;
  } else {
    e.a = p.pts[i];
    e.b = p.pts[i + 1];
  }
  return e;
}

Element EndElement(const Piece& p) {
  return ElementAt(p, p.kind == Piece::Arc ? 0 : p.pts.size() - 2);
}

Element StartElement(const Piece& p) { return ElementAt(p, 0); }

// Plan crossings of two elements, extensions included.
std::vector<JPoint3d> Crossings(const Element& u, const Element& v) {
  std::vector<JPoint3d> out;
  if (!u.circle && !v.circle) {
    const double rx = u.b.x - u.a.x, ry = u.b.y - u.a.y;
    const double sx = v.b.x - v.a.x, sy = v.b.y - v.a.y;
    const double den = rx * sy - ry * sx;
    const double scale = std::hypot(rx, ry) * std::hypot(sx, sy);
    if (!(std::fabs(den) > 1e-12 * scale) || !(scale > 0)) return out;
    const double t = ((v.a.x - u.a.x) * sy - (v.a.y - u.a.y) * sx) / den;
    out.emplace_back(u.a.x + rx * t, u.a.y + ry * t, 0);
    return out;
  }
  if (u.circle && v.circle) {
    const double dx = v.centre.x - u.centre.x, dy = v.centre.y - u.centre.y;
    const double d = std::hypot(dx, dy);
    if (!(d > 1e-12)) return out;
    const double a = (u.radius * u.radius - v.radius * v.radius + d * d) / (2 * d);
    double h2 = u.radius * u.radius - a * a;
    if (h2 < 0) {
      // Touching circles within rounding still meet once.
      if (h2 < -1e-9 * u.radius * u.radius) return out;
      h2 = 0;
    }
    const double h = std::sqrt(h2);
    const double mx = u.centre.x + a * dx / d, my = u.centre.y + a * dy / d;
    out.emplace_back(mx - h * dy / d, my + h * dx / d, 0);
    if (h > 0) out.emplace_back(mx + h * dy / d, my - h * dx / d, 0);
    return out;
  }
  const Element& line = u.circle ? v : u;
  const Element& circ = u.circle ? u : v;
  const double dx = line.b.x - line.a.x, dy = line.b.y - line.a.y;
  const double len = std::hypot(dx, dy);
  if (!(len > 0)) return out;
  const double ux = dx / len, uy = dy / len;
  const double fx = line.a.x - circ.centre.x, fy = line.a.y - circ.centre.y;
  const double proj = fx * ux + fy * uy;
  double disc = proj * proj - (fx * fx + fy * fy - circ.radius * circ.radius);
  if (disc < 0) {
    if (disc < -1e-9 * circ.radius * circ.radius) return out;
    disc = 0;
  }
  const double root = std::sqrt(disc);
  for (double t : {-proj - root, -proj + root}) {
    out.emplace_back(line.a.x + ux * t, line.a.y + uy * t, 0);
    if (root == 0) break;
  }
  return out;
}

// Trims or extends piece a's end and piece b's start to their crossing nearest both.
void LinkPieces(Piece& a, Piece& b) {
  const JPoint3d e = a.End(), s = b.Start();
  if (e == s) return;
  const std::vector<JPoint3d> xs = Crossings(EndElement(a), StartElement(b));
  int best = -1;
  double bestSum = 0;
  for (std::size_t k = 0; k < xs.size(); ++k) {
    JPoint3d x = xs[k];
    x.z = e.z;
    const double sum = Dist(x, e) + Dist(x, s);
    if (std::isfinite(sum) && (best < 0 || sum < bestSum)) {
      best = static_cast<int>(k);
      bestSum = sum;
    }
  }
  if (best < 0) return;
  JPoint3d x = xs[static_cast<std::size_t>(best)];
  x.z = (e.z + s.z) / 2;
  a.pts.back() = x;
  b.pts.front() = x;
}

// Bulge of a linked arc: its sweep from the new start to the new end, taken nearest
// the sweep it had, so a trim never turns it into the complementary arc.
double ArcBulge(const Piece& p) {
  const double as = std::atan2(p.Start().y - p.centre.y, p.Start().x - p.centre.x);
  const double ae = std::atan2(p.End().y - p.centre.y, p.End().x - p.centre.x);
  double sweep = ae - as;
  while (sweep - p.sweep > kPi) sweep -= k2Pi;
  while (sweep - p.sweep <= -kPi) sweep += k2Pi;
  return std::tan(sweep / 4);
}

JPoint3d ArcPoint(const JPoint3d& centre, double radius, double angle, double z) {
  return JPoint3d(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle), z);
}

}  // namespace

// ---------------------------------------------------------------------------------
// Breaking

int JPolyLine::BreakPline(JImageArray& out, JPoint3dArray& points) {
  const int n = m_Points.GetSize();
  const PlaneFrame frame(m_Normal);
  const std::vector<Segment> segs = BuildSegments(*this, frame);
  if (segs.empty()) return 1;
  const double endParam = static_cast<double>(segs.size());
  const bool ring = m_bClosed || m_bFill || m_Points[0] == m_Points[n - 1];

  auto vertexAt = [&](int j) -> JPoint3d { return m_Points[j < n ? j : 0]; };

  // Each break point's place along the polyline: a parameter (segment index plus the
  // fraction of that segment) and the point on the polyline.
  struct Cut {
    double param = 0;
    JPoint3d at;
    int source = 0;
  };
  std::vector<Cut> cuts;
  cuts.reserve(static_cast<std::size_t>(points.GetSize()));
  for (int k = 0; k < points.GetSize(); ++k) {
    Cut c;
    c.source = k;
    const JPoint3d q = frame.In(points[k]);
    double bestD2 = -1;
    for (const Segment& s : segs) {
      JPoint3d at;
      const double t = ClosestOnSegment(s, q, at);
      const double d2 = Dist2(at, q);
      if (bestD2 < 0 || d2 < bestD2) {
        bestD2 = d2;
        c.param = s.index + t;
        c.at = at;
      }
    }
    c.at = frame.Out(c.at);
    // A cut on a vertex is the vertex itself.
    const int j = static_cast<int>(std::floor(c.param));
    if (Dist(c.at, vertexAt(j)) < kEditTol) {
      c.param = j;
      c.at = vertexAt(j);
    } else if (Dist(c.at, vertexAt(j + 1)) < kEditTol) {
      c.param = j + 1;
      c.at = vertexAt(j + 1);
    }
    if (ring && c.param > endParam - kEditTol) c.param = 0;  // the end of a ring is its start
    cuts.push_back(c);
  }
  std::stable_sort(cuts.begin(), cuts.end(),
                   [](const Cut& a, const Cut& b) { return a.param < b.param; });
  {
    JPoint3dArray sorted;
    for (const Cut& c : cuts) sorted.Add(points[c.source]);
    points = sorted;
  }
  const int atStart = points.FindPoint(m_Points[0], kEditTol);
  if (atStart >= 0) points.RemoveAt(atStart);
  const bool wrap = ring && atStart < 0;

  struct Run {
    JPoint3dArray pts;
    CDoubleArray bulges;
  };
  std::vector<Run> runs;
  auto emitRun = [&](double u, const JPoint3d& uPt, double v, const JPoint3d& vPt) {
    std::vector<double> params{u};
    Run r;
    r.pts.Add(uPt);
    for (int j = static_cast<int>(std::floor(u)) + 1; j < v; ++j) {
      if (j - u < 1e-9 || v - j < 1e-9) continue;
      r.pts.Add(vertexAt(j));
      params.push_back(j);
    }
    if (r.pts.GetSize() == 1 || Dist(r.pts.last(), vPt) >= kEditTol) {
      r.pts.Add(vPt);
      params.push_back(v);
    } else {
      r.pts[r.pts.GetSize() - 1] = vPt;
      params.back() = v;
    }
    // Each sub-arc's bulge is tan of a quarter of its own sweep.
    for (std::size_t k = 0; k + 1 < params.size(); ++k) {
      const double ta = params[k], tb = params[k + 1];
      const std::size_t si =
          std::min(static_cast<std::size_t>(std::max(0.0, std::floor(ta + 1e-9))), segs.size() - 1);
      const Segment& s = segs[si];
      r.bulges.push_back(s.arc ? std::tan(std::atan(s.bulge) * (tb - ta)) : 0.0);
    }
    r.bulges.push_back(0.0);
    runs.push_back(std::move(r));
  };

  double prev = 0;
  JPoint3d prevPt = m_Points[0];
  for (const Cut& c : cuts) {
    if (c.param < kEditTol || std::fabs(c.param - prev) < kEditTol || c.param > endParam - kEditTol)
      continue;
    emitRun(prev, prevPt, c.param, c.at);
    prev = c.param;
    prevPt = c.at;
  }
  if (endParam - prev >= kEditTol)
    emitRun(prev, prevPt, endParam, vertexAt(static_cast<int>(endParam)));

  if (wrap && runs.size() > 1) {
    // The last piece runs on through the start into the first one.
    Run& last = runs.back();
    const Run& first = runs.front();
    last.pts.RemoveAt(last.pts.GetSize() - 1);
    last.bulges.pop_back();
    for (int k = 0; k < first.pts.GetSize(); ++k) {
      last.pts.Add(first.pts[k]);
      last.bulges.push_back(first.bulges[static_cast<std::size_t>(k)]);
    }
    runs.erase(runs.begin());
  }
  for (Run& r : runs) {
    auto* piece = new JPolyLine();
    CopyBase(*piece, *this);
    piece->m_Normal = m_Normal;
    piece->m_Points = r.pts;
    piece->m_Bulges = r.bulges;
    out.Add(piece);
  }
  return 1;
}

// ---------------------------------------------------------------------------------
// Smoothing

JPoint3dArray JPolyLine::GetSmoothPoint(double count, double length) const {
  if (m_Points.GetSize() < 2) return m_Points;
  JPoint3dArray pts = m_Points;
  if ((m_bClosed || m_bFill) && CGeometry3D::GetLength(pts.last(), pts.first(), 1) > kEditTol)
    pts.Add(pts[0]);
  const PlaneFrame frame(m_Normal);
  JPoint3dArray out;
  const int m = pts.GetSize();
  for (int i = 1; i < m; ++i) {
    JPoint3d p1 = pts[i - 1], p2 = pts[i];
    const std::string id = std::to_string(i - 1);
    p1.SetID(id);
    p2.SetID(std::to_string(i));
    const double b = getBulgeAt(i - 1);
    const Segment s =
        std::fabs(b) < kEditTol ? Segment() : MakeSegment(i - 1, frame.In(p1), frame.In(p2), b);
    if (!s.arc) {
      out.Add(p1);
      if (i == m - 1) out.Add(p2);
      continue;
    }
    // Divided as an arc entity divides itself: counter-clockwise from its first angle,
    // the last piece taking what is left, then put in travel order.
    const double span = std::fabs(s.sweep);
    const double ccwStart = s.sweep > 0 ? s.a1 : s.a1 + s.sweep;
    double step = 0;
    const int pieces = quorview::CurveSegmentCount(step, s.radius, 0, span, count, length);
    for (int k = 0; k <= pieces; ++k) {
      const int ccwIndex = s.sweep > 0 ? k : pieces - k;
      JPoint3d p;
      if (k == 0) {
        p = p1;
      } else if (k == pieces) {
        p = p2;
      } else {
        const double a = ccwStart + ccwIndex * step;
        const double t = s.sweep > 0 ? (a - s.a1) / s.sweep : (s.a1 - a) / span;
        p = frame.Out(ArcPoint(s.centre, s.radius, a, s.p1.z + (s.p2.z - s.p1.z) * t));
      }
      p.SetID(id);
      out.Add(p);
    }
  }
  out.RemoveContinueSamePoint(m_bClosed ? 0 : 1);
  return out;
}

JPoint3dArray JPolyLine::GetSmoothPoint(double count, double length) {
  return static_cast<const JPolyLine&>(*this).GetSmoothPoint(count, length);
}

void JPolyLine::Smooth(double count, double length) {
  m_Points = static_cast<const JPolyLine&>(*this).GetSmoothPoint(count, length);
  m_Bulges.clear();
  GeometryChanged(*this);
}

void JPolyLine::MergeSmoothPoint(double maxLength) {
  const int n = m_Points.GetSize();
  if (n < 3) return;
  JPoint3dArray pts;
  CDoubleArray bulges;
  double acc = 0;
  for (int i = 0; i < n; ++i) {
    const double b = getBulgeAt(i);
    if (i > 0) acc += Dist(m_Points[i - 1], m_Points[i]);
    const double next = i + 1 < n ? Dist(m_Points[i], m_Points[i + 1]) : 0.0;
    const double bNext = i + 1 < n ? getBulgeAt(i + 1) : 0.0;
    // The end of an arc is kept too: dropping it would stretch the arc's bulge over
    // the following straight run.
    const double bPrev = i > 0 ? getBulgeAt(i - 1) : 0.0;
    const bool keep = acc > maxLength || next > maxLength || std::fabs(b) > kEditTol ||
                      std::fabs(bNext) > kEditTol || std::fabs(bPrev) > kEditTol || i == 0 ||
                      i == n - 1;
    if (!keep) continue;
    pts.Add(m_Points[i]);
    bulges.push_back(b);
    acc = 0;
  }
  m_Points = pts;
  m_Bulges = bulges;
  GeometryChanged(*this);
}

// ---------------------------------------------------------------------------------
// Offset

namespace {

// The sideways move of every segment of pl; false (pl unchanged) when nothing is left.
bool OffsetSegments(JPolyLine& pl, const std::function<void(int, double&, double&)>& distances,
                    bool dropTurnBack) {
  const int n = pl.m_Points.GetSize();
  if (n < 2) return false;
  const PlaneFrame frame(pl.m_Normal);
  const std::vector<Segment> segs = BuildSegments(pl, frame);
  const bool ring = pl.m_bClosed || pl.m_bFill || pl.m_Points[0] == pl.m_Points[n - 1];

  std::vector<Piece> pieces;
  pieces.reserve(segs.size());
  bool haveRef = false;
  JPoint3d ref;
  for (const Segment& s : segs) {
    double ds = 0, de = 0;
    distances(s.index, ds, de);
    if (!s.arc) {
      const double dx = s.p2.x - s.p1.x, dy = s.p2.y - s.p1.y;
      const double len = std::hypot(dx, dy);
      if (!(len > 1e-10)) continue;  // a point has no direction to move across
      Piece p;
      p.segment = s.index;
      const double lx = -dy / len, ly = dx / len;  // left of the direction of travel
      JPoint3d a = s.p1, b = s.p2;
      if (std::fabs(ds) >= 1e-10 || std::fabs(de) >= 1e-10) {
        a.x += lx * ds;
        a.y += ly * ds;
        b.x += lx * de;
        b.y += ly * de;
        if (dropTurnBack && haveRef && Dist2(b, ref) < Dist2(a, ref)) continue;
      }
      p.pts = {a, b};
      ref = b;
      haveRef = true;
      pieces.push_back(std::move(p));
      continue;
    }
    // Left of travel is towards the centre on a counter-clockwise arc.
    const double side = s.sweep > 0 ? -1.0 : 1.0;
    Piece p;
    p.segment = s.index;
    p.centre = s.centre;
    p.sweep = s.sweep;
    if (std::fabs(ds - de) < kEditTol) {
      const double r = s.radius + side * ds;
      // An arc offset onto or past its centre is gone.
      if (!(r > 1e-9 * std::max(1.0, s.radius))) continue;
      p.kind = Piece::Arc;
      p.radius = r;
      const JPoint3d a = ArcPoint(s.centre, r, s.a1, s.p1.z);
      const JPoint3d b = ArcPoint(s.centre, r, s.a1 + s.sweep, s.p2.z);
      if (dropTurnBack && haveRef && (std::fabs(ds) >= 1e-10) && Dist2(b, ref) < Dist2(a, ref))
        continue;
      p.pts = {a, b};
      ref = b;
      haveRef = true;
      pieces.push_back(std::move(p));
      continue;
    }
    // Tapered: a run of points whose distance from the arc goes linearly from ds to de.
    p.kind = Piece::Run;
    const double span = std::fabs(s.sweep);
    double step = 0;
    const int count = quorview::CurveSegmentCount(step, s.radius, 0, span, 24.0, 1.0);
    p.pts.reserve(static_cast<std::size_t>(count) + 1);
    for (int k = 0; k <= count; ++k) {
      const double t = k == count ? 1.0 : std::min(1.0, k * std::fabs(step) / span);
      const double r = s.radius + side * (ds + (de - ds) * t);
      if (!(r > 0)) continue;
      const JPoint3d q = ArcPoint(s.centre, r, s.a1 + s.sweep * t, s.p1.z + (s.p2.z - s.p1.z) * t);
      const std::size_t have = p.pts.size();
      if (haveRef && have >= 2 && Dist2(q, p.pts[have - 1]) > Dist2(q, p.pts[have - 2])) continue;
      p.pts.push_back(q);
      ref = q;
      haveRef = true;
    }
    if (p.pts.size() >= 2) pieces.push_back(std::move(p));
  }
  if (pieces.empty()) return false;

  const std::size_t count = pieces.size();
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t next = i + 1;
    if (next == count) {
      if (!ring || count < 2) break;
      next = 0;
    }
    LinkPieces(pieces[i], pieces[next]);
  }

  std::size_t total = count + 1;
  for (const Piece& p : pieces) total += p.pts.size();
  // Sized once: growing a list of points one by one copies every point many times.
  JPoint3dArray pts;
  pts.SetSize(static_cast<int>(total));
  int used = 0;
  CDoubleArray bulges;
  bulges.reserve(total);
  auto add = [&](const JPoint3d& p, double b) {
    pts[used++] = frame.Out(p);
    bulges.push_back(b);
  };
  for (std::size_t i = 0; i < count; ++i) {
    const Piece& p = pieces[i];
    if (p.kind == Piece::Arc) {
      add(p.Start(), ArcBulge(p));
    } else {
      for (std::size_t k = 0; k + 1 < p.pts.size(); ++k) add(p.pts[k], 0.0);
    }
    const bool last = i + 1 == count;
    if (last) {
      // An open end, or a gap before the closing segment, or a ring closed by its
      // coinciding ends (its last vertex is its first again).
      const bool closedByFlag = pl.m_bClosed || pl.m_bFill;
      if (!closedByFlag || !(p.End() == pieces[0].Start())) add(p.End(), 0.0);
    } else if (!(p.End() == pieces[i + 1].Start())) {
      add(p.End(), 0.0);  // a gap that could not be closed: joined straight
    }
  }
  pts.SetSize(used);
  pl.m_Points = pts;
  pl.m_Bulges = bulges;
  GeometryChanged(pl);
  return true;
}

}  // namespace

int JPolyLine::Offset(double distance) {
  if (!std::isfinite(distance)) return 0;
  return OffsetSegments(
             *this,
             [distance](int, double& ds, double& de) {
               ds = distance;
               de = distance;
             },
             false)
             ? 1
             : 0;
}

int JPolyLine::Offset(CDoubleArray& startDistances, CDoubleArray& endDistances, double factor,
                      double width) {
  // Widths belong to segments, so they are looked up by segment index, never by the
  // position of a piece among the non-degenerate ones.
  auto distances = [&](int segment, double& ds, double& de) {
    const std::size_t i = static_cast<std::size_t>(segment);
    ds = factor * (i < startDistances.size() ? startDistances[i] : width);
    de = factor * (i < endDistances.size() ? endDistances[i] : width);
    if (!std::isfinite(ds)) ds = 0;
    if (!std::isfinite(de)) de = 0;
  };
  return OffsetSegments(*this, distances, true) ? 1 : 0;
}

int JPolyLine::LinkCurve(JImageArray& pieces, CDoubleArray& startValues,
                         CDoubleArray& endValues) {
  const bool wrap = m_bClosed || m_bFill;
  for (int i = 0; i < pieces.GetSize(); ++i) {
    int next = i + 1;
    if (next >= pieces.GetSize()) {
      if (!wrap) break;
      next = 0;
    }
    if (next == i) break;
    auto* a = dynamic_cast<JCurve*>(pieces[i]);
    auto* b = dynamic_cast<JCurve*>(pieces[next]);
    if (!a || !b || a->IsC() != JCurve::desc() || b->IsC() != JCurve::desc()) continue;
    JPoint3d e, s;
    if (!a->getPointEnd(e) || !b->getPointStart(s)) continue;
    if (e == s) continue;
    const std::size_t iu = static_cast<std::size_t>(i), nu = static_cast<std::size_t>(next);
    const double endValue = iu < endValues.size() ? endValues[iu] : 0.0;
    const double startValue = nu < startValues.size() ? startValues[nu] : 0.0;
    if (std::fabs(endValue - startValue) <= kEditTol) {
      const JPoint3dArray xs = a->Inter(b, 1);
      int best = -1;
      double bestSum = 0;
      for (int k = 0; k < xs.GetSize(); ++k) {
        const double sum = Dist(xs[k], e) + Dist(xs[k], s);
        if (best < 0 || sum < bestSum) {
          best = k;
          bestSum = sum;
        }
      }
      if (best >= 0) {
        a->setPointEnd(xs[best]);
        b->setPointStart(xs[best]);
      }
    } else {
      auto* link = new JLine(e, s, std::string());
      link->m_nColor = a->m_nColor;
      link->m_sLayer = a->m_sLayer;
      pieces.InsertAt(i + 1, link);
      ++i;  // the new line is not linked itself
    }
  }
  return 1;
}
