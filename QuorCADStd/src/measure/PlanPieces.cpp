/*
 * Reduces curves to plan lines and arcs, finds where two such paths meet, and tells whether a
 * point is inside, outside or on a path. FromCurve builds a path relative to a given origin, so
 * paths compared with each other, and points given to Locate, must share that origin. Every piece
 * gets its box as it is added, and both Meetings and Locate rely on it to skip distant pieces.
 * Meetings sweeps over the sorted boxes and passes close pairs to Pair, which chooses the line or
 * arc case; results are written through Emit.
 */
#include "measure/PlanPieces.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPolyline.h"

namespace planpieces {
namespace {

constexpr double kTwoPi = 6.283185307179586476925;

// Brings an angle into one turn: -90 degrees becomes 270. A tiny negative angle can round up to
// kTwoPi itself, which ArcFraction treats as just before the start if slack allows.
double Norm(double a) {
  a = std::fmod(a, kTwoPi);
  return a < 0 ? a + kTwoPi : a;
}

double Cross(const AcGeVector2d& u, const AcGeVector2d& v) { return u.x * v.y - u.y * v.x; }

bool FullCircle(const Piece& p) { return p.arc && std::fabs(p.sweep) >= kTwoPi - 1e-12; }

// The arc's side of its chord: a counter-clockwise arc runs right of its chord.
AcGeVector2d ArcSide(const Piece& p) {
  // For the quarter arc from (1, 0) to (0, 1) about the origin, d is (-1, 1) and the side is (1,
  // 1), pointing away from the centre.
  const AcGeVector2d d = p.b - p.a;
  return p.sweep > 0 ? AcGeVector2d(d.y, -d.x) : AcGeVector2d(-d.y, d.x);
}

// Boxes need not be tight, only hold the piece: an arc of up to a half turn lies
// within its chord swept out by its rise, a longer one within its circle's box.
void Box(Piece& p) {
  p.minX = std::min(p.a.x, p.b.x), p.maxX = std::max(p.a.x, p.b.x);
  p.minY = std::min(p.a.y, p.b.y), p.maxY = std::max(p.a.y, p.b.y);
  if (!p.arc) return;
  if (FullCircle(p) || std::fabs(p.sweep) > kTwoPi / 2) {
    p.minX = std::min(p.minX, p.c.x - p.r), p.maxX = std::max(p.maxX, p.c.x + p.r);
    p.minY = std::min(p.minY, p.c.y - p.r), p.maxY = std::max(p.maxY, p.c.y + p.r);
    return;
  }
  const AcGeVector2d side = ArcSide(p);
  const double len = side.length();
  if (len == 0) return;
  const double half = len / 2;
  // A quarter arc of radius 1 has half a chord of 0.7071 and so a rise of 0.2929. The max keeps
  // rounding from putting a negative number under the root at a half turn.
  const double rise = p.r - std::sqrt(std::max(p.r * p.r - half * half, 0.0));
  // Widened by a hair so that rounding cannot leave the top of the arc outside its box.
  const AcGeVector2d up = side * (rise * (1 + 1e-12) / len);
  for (const AcGePoint2d& q : {p.a + up, p.b + up})
    p.minX = std::min(p.minX, q.x), p.maxX = std::max(p.maxX, q.x), p.minY = std::min(p.minY, q.y),
    p.maxY = std::max(p.maxY, q.y);
}

void AddLine(Path& path, const AcGePoint2d& a, const AcGePoint2d& b) {
  // Lines of no length never enter a path, because LineLine and LineArc divide by the length.
  if (a.x == b.x && a.y == b.y) return;
  Piece p;
  p.a = a, p.b = b;
  Box(p);
  path.pieces.push_back(p);
}

// The arc from a to b of that signed sweep about c.
void AddArc(Path& path, const AcGePoint2d& c, double r, const AcGePoint2d& a, const AcGePoint2d& b,
            double sweep) {
  if (r <= 0 || sweep == 0) return;
  Piece p;
  p.arc = true;
  p.a = a, p.b = b, p.c = c, p.r = r, p.sweep = sweep;
  p.start = std::atan2(a.y - c.y, a.x - c.x);
  Box(p);
  path.pieces.push_back(p);
}

// The fraction of the arc at the direction of q, and whether q's direction lies within
// the sweep (with a slack angle).
bool ArcFraction(const Piece& p, const AcGePoint2d& q, double slack, double& t) {
  const double ang = std::atan2(q.y - p.c.y, q.x - p.c.x);
  const double span = std::fabs(p.sweep);
  // Measured in the direction of travel, so a clockwise arc counts down from its start. On a
  // quarter arc starting at 0 degrees, a point at 45 degrees gives t = 0.5.
  double rel = p.sweep > 0 ? Norm(ang - p.start) : Norm(p.start - ang);
  if (FullCircle(p)) {
    t = rel / span;
    return true;
  }
  if (rel > span && kTwoPi - rel <= slack) rel = 0;  // just before the start
  t = rel / span;
  // Within the slack past the end t comes out slightly above 1, so users of the fraction must
  // clamp it.
  return rel <= span + slack;
}

double LineFraction(const Piece& p, const AcGePoint2d& q) {
  const AcGeVector2d d = p.b - p.a;
  const double l2 = d.x * d.x + d.y * d.y;
  // The foot of q on the endless line, not clamped: below 0 lies before a and above 1 beyond b.
  return l2 > 0 ? ((q.x - p.a.x) * d.x + (q.y - p.a.y) * d.y) / l2 : 0;
}

// The fraction of q along the piece (q taken as lying on it).
double Fraction(const Piece& p, const AcGePoint2d& q) {
  double t = 0;
  if (p.arc)
    ArcFraction(p, q, 0, t);
  else
    t = LineFraction(p, q);
  return std::clamp(t, 0.0, 1.0);
}

void Emit(const Piece& x, int i, const Piece& y, int j, const AcGePoint2d& q,
          std::vector<Meeting>& out) {
  Meeting m;
  m.p = q, m.i = i, m.j = j, m.ti = Fraction(x, q), m.tj = Fraction(y, q);
  out.push_back(m);
}

void LineLine(const Piece& x, int i, const Piece& y, int j, double tol, std::vector<Meeting>& out) {
  const AcGeVector2d d = x.b - x.a, e = y.b - y.a, w = y.a - x.a;
  const double den = Cross(d, e);
  const double lx = d.length(), ly = e.length();
  // den is the product of the lengths and the sine of the angle between them, so dividing out the
  // lengths makes this a test of angle alone.
  if (std::fabs(den) > 1e-14 * lx * ly) {
    // Solves x.a + d * t = y.a + e * u. With d = (2, 0), e = (0, 2) and w = (1, -1), den is 4 and
    // both t and u are 0.5.
    const double t = Cross(w, e) / den, u = Cross(w, d) / den;
    // Turns the tolerance from a distance into a fraction of each line.
    const double st = tol / lx, su = tol / ly;
    if (t < -st || t > 1 + st || u < -su || u > 1 + su) return;
    Emit(x, i, y, j, x.a + d * std::clamp(t, 0.0, 1.0), out);
    return;
  }
  // Parallel: the ends of either that lie on the other (a shared stretch gives its ends).
  if (std::fabs(Cross(d, w)) > tol * lx) return;
  // Repeats are looked for only among this pair's own points; those from other pairs stay in the
  // list. Lines from 0 to 10 and from 4 to 15 on one axis give 4 and 10.
  const size_t before = out.size();
  auto onto = [&](const AcGePoint2d& q, const Piece& s) {
    const double f = LineFraction(s, q);
    return f >= -tol / (s.b - s.a).length() && f <= 1 + tol / (s.b - s.a).length();
  };
  for (const AcGePoint2d& q : {y.a, y.b})
    if (onto(q, x)) Emit(x, i, y, j, q, out);
  for (const AcGePoint2d& q : {x.a, x.b})
    if (onto(q, y)) {
      bool seen = false;
      for (size_t k = before; k < out.size(); ++k) seen = seen || out[k].p.distanceTo(q) <= tol;
      if (!seen) Emit(x, i, y, j, q, out);
    }
}

// Points of the full circle of arc p on the line piece s; true ones kept within both.
void LineArc(const Piece& s, int si, const Piece& p, int pi, bool lineFirst, double tol,
             std::vector<Meeting>& out) {
  const AcGeVector2d d = s.b - s.a;
  const double len = d.length();
  const AcGeVector2d u = d * (1 / len);
  const AcGeVector2d w = p.c - s.a;
  const double along = w.x * u.x + w.y * u.y;  // foot of the centre
  const double off = Cross(u, w);              // signed distance of the centre
  if (std::fabs(off) > p.r + tol) return;
  // For a line from (0, 0) to (10, 0) and a circle of radius 5 about (5, 3), along is 5, off is 3
  // and h2 is 16, so the points lie at 1 and 9.
  double h2 = p.r * p.r - off * off;
  std::vector<double> ts;
  // h2 is negative when the line misses the circle by less than tol. A half chord of up to half of
  // tol would give two points within tol of each other, so one stands for both.
  if (h2 <= 0 || std::sqrt(std::max(h2, 0.0)) <= tol * 0.5) {
    ts.push_back(along);  // touching
  } else {
    const double h = std::sqrt(h2);
    ts.push_back(along - h), ts.push_back(along + h);
  }
  // A distance of tol along the arc, seen as an angle from the centre.
  const double slack = tol / p.r;
  for (double t : ts) {
    if (t < -tol || t > len + tol) continue;
    AcGePoint2d q = s.a + u * std::clamp(t, 0.0, len);
    double f = 0;
    if (!ArcFraction(p, q, slack, f)) continue;
    // The piece of the first path must come first in the meeting, whichever of the two is the
    // line.
    if (lineFirst)
      Emit(s, si, p, pi, q, out);
    else
      Emit(p, pi, s, si, q, out);
  }
}

void ArcArc(const Piece& x, int i, const Piece& y, int j, double tol, std::vector<Meeting>& out) {
  const AcGeVector2d cc = y.c - x.c;
  const double d = cc.length();
  // The circles lie apart, or one lies wholly inside the other.
  if (d > x.r + y.r + tol || d < std::fabs(x.r - y.r) - tol) return;
  // Shared centres need their own branch, since the general case below divides by d.
  if (d <= tol) {
    // One circle: the ends of either arc that lie on the other.
    if (std::fabs(x.r - y.r) > tol) return;
    double f = 0;
    const size_t before = out.size();
    for (const AcGePoint2d& q : {y.a, y.b})
      if (ArcFraction(x, q, tol / x.r, f)) Emit(x, i, y, j, q, out);
    for (const AcGePoint2d& q : {x.a, x.b})
      if (ArcFraction(y, q, tol / y.r, f)) {
        bool seen = false;
        for (size_t k = before; k < out.size(); ++k) seen = seen || out[k].p.distanceTo(q) <= tol;
        if (!seen) Emit(x, i, y, j, q, out);
      }
    return;
  }
  // Distance from x.c along the line of centres to the common chord. Two circles of radius 5 with
  // centres 8 apart give a = 4 and h = 3.
  const double a = (d * d + x.r * x.r - y.r * y.r) / (2 * d);
  const double h2 = x.r * x.r - a * a;
  const AcGeVector2d u = cc * (1 / d);
  const AcGeVector2d n(-u.y, u.x);
  std::vector<AcGePoint2d> qs;
  const AcGePoint2d mid = x.c + u * a;
  if (h2 <= 0 || std::sqrt(std::max(h2, 0.0)) <= tol * 0.5) {
    qs.push_back(mid);
  } else {
    const double h = std::sqrt(h2);
    qs.push_back(mid + n * h), qs.push_back(mid - n * h);
  }
  double f = 0;
  for (const AcGePoint2d& q : qs)
    if (ArcFraction(x, q, tol / x.r, f) && ArcFraction(y, q, tol / y.r, f))
      Emit(x, i, y, j, q, out);
}

void Pair(const Piece& x, int i, const Piece& y, int j, double tol, std::vector<Meeting>& out) {
  if (!x.arc && !y.arc)
    LineLine(x, i, y, j, tol, out);
  else if (!x.arc)
    LineArc(x, i, y, j, true, tol, out);
  else if (!y.arc)
    LineArc(y, j, x, i, false, tol, out);
  else
    ArcArc(x, i, y, j, tol, out);
}

}  // namespace

AcGePoint2d Piece::at(double t) const {
  if (!arc) return a + (b - a) * t;
  const double ang = start + sweep * t;
  return AcGePoint2d(c.x + r * std::cos(ang), c.y + r * std::sin(ang));
}

double Piece::distanceTo(const AcGePoint2d& p) const {
  if (arc) {
    double t = 0;
    // Within the sweep the gap is measured along the radius; elsewhere the nearer end of the arc
    // decides.
    if (ArcFraction(*this, p, 0, t)) return std::fabs(p.distanceTo(c) - r);
    return std::min(p.distanceTo(a), p.distanceTo(b));
  }
  const double t = std::clamp(LineFraction(*this, p), 0.0, 1.0);
  return p.distanceTo(a + (b - a) * t);
}

bool OriginOf(const AcDbCurve* curve, AcGePoint2d& origin) {
  if (!curve) return false;
  AcGePoint3d s;
  if (curve->getStartPoint(s) != Acad::eOk) return false;
  origin = AcGePoint2d(s.x, s.y);
  return true;
}

bool FromCurve(const AcDbCurve* curve, const AcGePoint2d& o, Path& path) {
  path = Path();
  if (!curve) return false;
  AcGePoint3d start;
  if (curve->getStartPoint(start) == Acad::eOk) path.elevation = start.z;
  auto local = [&](const AcGePoint3d& p) { return AcGePoint2d(p.x - o.x, p.y - o.y); };
  // The normal must point straight up or down. A tilted arc or circle does not project to a
  // circular arc, so it goes to the sampling branch.
  auto flat = [](const AcGeVector3d& n) { return std::fabs(std::fabs(n.z) - 1) <= 1e-12; };

  if (auto* line = AcDbLine::cast(curve)) {
    AddLine(path, local(line->startPoint()), local(line->endPoint()));
    path.flat = line->startPoint().z == line->endPoint().z;
  } else if (auto* arc = AcDbArc::cast(curve); arc && flat(arc->normal())) {
    AcGePoint3d s, e;
    arc->getStartPoint(s), arc->getEndPoint(e);
    // Handles arcs that pass angle zero: from 350 to 10 degrees gives 20. Equal angles give 0,
    // which is read as a full turn.
    double span = Norm(arc->endAngle() - arc->startAngle());
    if (span == 0) span = kTwoPi;
    AddArc(path, local(arc->center()), arc->radius(), local(s), local(e),
           arc->normal().z > 0 ? span : -span);
    path.flat = true;
  } else if (auto* circle = AcDbCircle::cast(curve); circle && flat(circle->normal())) {
    const AcGePoint2d c = local(circle->center());
    const AcGePoint2d a(c.x + circle->radius(), c.y);
    AddArc(path, c, circle->radius(), a, a, kTwoPi);
    path.closed = path.flat = true;
  } else if (auto* pl = AcDbPolyline::cast(curve); pl && flat(pl->normal())) {
    const unsigned n = pl->numVerts();
    path.pieces.reserve(pl->numSegments());
    const bool mirrored = pl->normal().z < 0;
    for (unsigned i = 0; i < pl->numSegments(); ++i) {
      // Plane coordinates are the plan's when the polyline faces up, which spares the
      // host's plane transform per vertex.
      AcGePoint2d a, b;
      double bulge = 0;
      pl->getBulgeAt(i, bulge);
      if (mirrored) {
        AcGePoint3d p3, q3;
        // The modulo leads the closing segment of a closed polyline back to vertex 0.
        pl->getPointAt(i, p3), pl->getPointAt((i + 1) % n, q3);
        a = local(p3), b = local(q3);
      } else {
        AcGePoint2d p2, q2;
        pl->getPointAt(i, p2), pl->getPointAt((i + 1) % n, q2);
        a = AcGePoint2d(p2.x - o.x, p2.y - o.y), b = AcGePoint2d(q2.x - o.x, q2.y - o.y);
      }
      if (a.x == b.x && a.y == b.y) continue;
      // Seen from behind, a left turn becomes a right turn, so the sign of the bulge flips.
      if (mirrored) bulge = -bulge;
      // The centre formula divides by the bulge, so nearly straight segments are taken as lines.
      if (std::fabs(bulge) < 1e-12) {
        AddLine(path, a, b);
        continue;
      }
      const AcGeVector2d d = b - a;
      const AcGePoint2d mid = a + d * 0.5;
      const AcGeVector2d left(-d.y, d.x);
      // The bulge is the tangent of a quarter of the sweep. From (0, 0) to (2, 0) with bulge 0.5
      // the centre is (1, 0.75), the radius 1.25 and the sweep about 1.85 radians. A bulge above 1
      // moves the centre to the other side of the chord.
      const AcGePoint2d c = mid + left * ((1 - bulge * bulge) / (4 * bulge));
      AddArc(path, c, c.distanceTo(a), a, b, 4 * std::atan(bulge));
    }
    path.closed = pl->isClosed();
    path.flat = true;
  } else {
    AcGePoint3dArray pts;
    if (curve->getSamplePoints(256, pts) != Acad::eOk) return false;
    for (int i = 0; i + 1 < pts.length(); ++i) AddLine(path, local(pts[i]), local(pts[i + 1]));
    path.closed = curve->isClosed();
    // Chords only approximate the curve, and clearing this makes GetIntersectionPointsOf ask the
    // host before using the pieces.
    path.exact = false;
    path.flat = true;
    for (int i = 1; i < pts.length(); ++i) path.flat = path.flat && pts[i].z == pts[0].z;
    // Closes the chain if the samples stop short of the start; AddLine drops the chord when they
    // do not.
    if (path.closed && pts.length() > 2) AddLine(path, local(pts[pts.length() - 1]), local(pts[0]));
  }
  double minX = std::numeric_limits<double>::max(), minY = minX, maxX = -minX, maxY = -minX;
  for (const Piece& p : path.pieces)
    minX = std::min(minX, p.minX), minY = std::min(minY, p.minY), maxX = std::max(maxX, p.maxX),
    maxY = std::max(maxY, p.maxY);
  path.size = path.pieces.empty() ? 0 : std::hypot(maxX - minX, maxY - minY);
  // An open chain whose ends meet closes an area too.
  if (!path.closed && !path.pieces.empty() &&
      path.pieces.front().a.distanceTo(path.pieces.back().b) <= 1e-9 * std::max(path.size, 1e-3))
    path.closed = true;
  return true;
}

void Meetings(const Path& a, const Path& b, double tol, std::vector<Meeting>& out) {
  // Swept along the longer side of the whole, so that curves running across the sweep
  // do not keep every piece active at once.
  double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
  for (const Path* path : {&a, &b})
    for (const Piece& p : path->pieces)
      minX = std::min(minX, p.minX), maxX = std::max(maxX, p.maxX), minY = std::min(minY, p.minY),
      maxY = std::max(maxY, p.maxY);
  const bool alongY = maxY - minY > maxX - minX;
  auto lo = [alongY](const Piece& p) { return alongY ? p.minY : p.minX; };
  auto hi = [alongY](const Piece& p) { return alongY ? p.maxY : p.maxX; };
  auto lo2 = [alongY](const Piece& p) { return alongY ? p.minX : p.minY; };
  auto hi2 = [alongY](const Piece& p) { return alongY ? p.maxX : p.maxY; };
  struct Entry {
    double low;
    int side, index;
  };
  std::vector<Entry> entries;
  entries.reserve(a.pieces.size() + b.pieces.size());
  for (size_t i = 0; i < a.pieces.size(); ++i)
    entries.push_back({lo(a.pieces[i]), 0, static_cast<int>(i)});
  for (size_t i = 0; i < b.pieces.size(); ++i)
    entries.push_back({lo(b.pieces[i]), 1, static_cast<int>(i)});
  // The order by low edge is what lets the sweep discard pieces for good.
  std::sort(entries.begin(), entries.end(),
            [](const Entry& x, const Entry& y) { return x.low < y.low; });
  const std::vector<Piece>* lists[2] = {&a.pieces, &b.pieces};
  std::vector<int> active[2];
  for (const Entry& e : entries) {
    const Piece& p = (*lists[e.side])[e.index];
    std::vector<int>& other = active[1 - e.side];
    const std::vector<Piece>& others = *lists[1 - e.side];
    // Pieces that end before this one starts are done with.
    size_t keep = 0;
    for (size_t k = 0; k < other.size(); ++k) {
      const Piece& q = others[other[k]];
      // Later entries start no lower than this one, so a piece that ends before it cannot meet any
      // of them either.
      if (hi(q) + tol < e.low) continue;
      other[keep++] = other[k];
      if (hi2(q) + tol < lo2(p) || hi2(p) + tol < lo2(q)) continue;
      // Pair always receives the piece of path a first, so the indexes in a meeting keep their
      // sides.
      if (e.side == 0)
        Pair(p, e.index, q, other[k], tol, out);
      else
        Pair(q, other[k], p, e.index, tol, out);
    }
    other.resize(keep);
    // Added only after its own comparisons, so a pair is tested once, when the later of its two
    // pieces starts.
    active[e.side].push_back(e.index);
  }
}

// Returns 0 on the boundary, 1 inside and -1 outside. The boundary goes first because the even-odd
// count is unreliable within tol of a piece.
int Locate(const Path& path, const AcGePoint2d& p, double tol) {
  for (const Piece& s : path.pieces)
    if (p.x >= s.minX - tol && p.x <= s.maxX + tol && p.y >= s.minY - tol && p.y <= s.maxY + tol &&
        s.distanceTo(p) <= tol)
      return 0;
  // Even-odd over the chord polygon, each arc adding the area between it and its chord.
  bool inside = false;
  for (const Piece& s : path.pieces) {
    if (FullCircle(s)) {
      if (p.distanceTo(s.c) < s.r) inside = !inside;
      continue;
    }
    // One end counts as above and the other as not above, so a vertex level with p is not counted
    // twice, and level chords are skipped before the division.
    if ((s.a.y > p.y) != (s.b.y > p.y)) {
      const double x = s.a.x + (p.y - s.a.y) * (s.b.x - s.a.x) / (s.b.y - s.a.y);
      if (p.x < x) inside = !inside;
    }
    if (s.arc && p.distanceTo(s.c) < s.r) {
      // For the upper half of the unit circle from (1, 0) to (-1, 0), the point (0, 0.5) gives
      // side = 1, so it lies between arc and chord and the parity flips.
      const double side = ArcSide(s).dotProduct(p - s.a);
      if (side > 0) inside = !inside;
    }
  }
  return inside ? 1 : -1;
}

double BoundaryTol(const Path& path, const AcGePoint2d& origin) {
  const double eps = std::numeric_limits<double>::epsilon();
  // The first term follows the size of the path; the second covers digits lost in large
  // coordinates before the origin was subtracted. A size of 100 with an origin at 1e6 gives 1e-7
  // plus about 1.8e-9.
  return 1e-9 * std::max(path.size, 1e-3) +
         8 * eps * std::max(std::fabs(origin.x), std::fabs(origin.y));
}

}  // namespace planpieces
