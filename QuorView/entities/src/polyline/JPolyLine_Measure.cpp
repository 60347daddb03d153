// Polyline measurement: lengths, distances, parameters and closest points, each asked
// of the lines and arcs the polyline explodes into.
//
// A parameter is a segment index plus the fraction of that segment, whatever pieces
// exist: a degenerate segment (no piece) still takes its index, so the parameters of
// every operation agree, and the end parameter is the segment count (n-1 open, n with
// a closing segment). Distances beyond the length and parameters at or past the end
// give the end of the path, which is the first vertex when a closing segment exists.
#include <cmath>
#include <vector>

#include "QuorView/JPolyLine.h"

namespace {

JCurve* AsCurve(JImage* e) {
  return (e && e->IsC() == "CURVE") ? static_cast<JCurve*>(e) : nullptr;
}

// Length of a piece; false when it is not a curve or does not answer.
bool PieceLength(JImage* e, double& length) {
  length = 0.0;
  JCurve* c = AsCurve(e);
  return c && c->getEndDist(length, 1);
}

struct Nearest {
  int piece = -1;   // index into the piece list
  int vertex = -1;  // index into the vertex list
  JPoint3d onPiece, atVertex;
  double pieceDist = 0.0, vertexDist = 0.0;
  // The vertex wins when no piece was found or it is nearer by more than 1e-5.
  bool VertexWins() const { return vertex >= 0 && (piece < 0 || vertexDist + 1e-5 < pieceDist); }
};

// Where the path ends: the first vertex when a closing segment leads back to it.
JPoint3d PathEnd(const JPolyLine& pl) {
  const int n = pl.m_Points.GetSize();
  if (n == 0) return JPoint3d(0, 0, 0);
  const bool closing = (pl.m_bClosed || pl.m_bFill) && pl.m_Points[0] != pl.m_Points[n - 1];
  return closing ? pl.m_Points[0] : pl.m_Points[n - 1];
}

Nearest FindNearest(const JPolyLine& pl, JImageArray& pieces, const JPoint3d& p) {
  Nearest n;
  n.piece = JPolyLine::getClosestPointTo(pieces, p, n.onPiece, n.pieceDist, 1);
  n.vertex = JPolyLine::getClosestPointTo(pl.m_Points, p, n.atVertex, n.vertexDist, 1);
  return n;
}

}  // namespace

int JPolyLine::getEndParam(double& param) const {
  param = segmentCount();
  return m_Points.GetSize() > 0 ? 1 : 0;
}

int JPolyLine::getEndDist(double& length, int) const {
  length = 0.0;
  JImageArray pieces = explode(1);
  for (int i = 0; i < pieces.GetSize(); ++i) {
    double l = 0.0;
    if (PieceLength(pieces[i], l)) length += l;
  }
  return length > 0 ? 1 : 0;
}

int JPolyLine::getDistAtPoint(const JPoint3d& p, double& dist, int option) const {
  JPoint3d closest;
  double param = 0.0;
  return getDistAtPoint(p, closest, dist, param, option);
}

int JPolyLine::getDistAtPoint(const JPoint3d& p, JPoint3d& closest, double& dist, double& param,
                              int) const {
  std::vector<int> seg;
  JImageArray pieces = explodeSegments(1, &seg);
  const Nearest n = FindNearest(*this, pieces, p);
  if (n.VertexWins()) {
    closest = n.atVertex;
    for (int k = 0; k < pieces.GetSize() && seg[static_cast<size_t>(k)] < n.vertex; ++k) {
      double l = 0.0;
      if (PieceLength(pieces[k], l)) dist += l;
    }
    param = n.vertex;
    return 0;
  }
  if (n.piece < 0) return 0;
  closest = n.onPiece;
  param = seg[static_cast<size_t>(n.piece)];
  for (int k = 0; k < n.piece; ++k) {
    double l = 0.0;
    if (PieceLength(pieces[k], l)) dist += l;
  }
  JCurve* c = AsCurve(pieces[n.piece]);
  double d = 0.0;
  if (!c->getDistAtPoint(closest, d, 1)) d = 0.0;
  dist += d;
  double l = 0.0;
  if (PieceLength(c, l) && std::fabs(l) > 1e-5) param += d / l;
  return 1;
}

int JPolyLine::getPointAtDist(double dist, JPoint3d& p, int) const {
  if (dist < 1e-5) {
    p = m_Points.first();
    return 1;
  }
  JImageArray pieces = explode(1);
  double rest = dist;
  for (int i = 0; i < pieces.GetSize(); ++i) {
    JCurve* c = AsCurve(pieces[i]);
    double l = 0.0;
    if (!c || !c->getEndDist(l, 1)) continue;
    if (l > rest) return c->getPointAtDist(rest, p, 1);
    rest -= l;
    if (rest < 1e-5) {
      c->getPointEnd(p);
      return 1;
    }
  }
  p = PathEnd(*this);
  return 1;
}

int JPolyLine::getParamAtPoint(const JPoint3d& p, double& param) const {
  JPoint3d closest;
  return getParamAtPoint(p, closest, param);
}

int JPolyLine::getParamAtPoint(const JPoint3d& p, JPoint3d& closest, double& param) const {
  param = 0.0;
  std::vector<int> seg;
  JImageArray pieces = explodeSegments(1, &seg);
  const Nearest n = FindNearest(*this, pieces, p);
  if (n.VertexWins()) {
    closest = n.atVertex;
    param = n.vertex;
    return 0;
  }
  if (n.piece < 0) return 0;
  closest = n.onPiece;
  param = seg[static_cast<size_t>(n.piece)];
  JCurve* c = AsCurve(pieces[n.piece]);
  double d = 0.0, l = 0.0;
  if (!c->getDistAtPoint(p, d, 1)) return 0;
  if (!PieceLength(c, l) || std::fabs(l) < 1e-5) return 0;
  param += d / l;
  return 1;
}

int JPolyLine::getPointAtParam(double param, JPoint3d& p) const {
  if (param < 1e-5) {
    p = m_Points.first();
    return 1;
  }
  const double whole = std::trunc(param);
  if (!(whole < segmentCount())) {  // also NaN and huge values
    p = PathEnd(*this);
    return 1;
  }
  const int k = static_cast<int>(whole);
  std::vector<int> seg;
  JImageArray pieces = explodeSegments(1, &seg);
  int s = -1;
  for (size_t i = 0; i < seg.size(); ++i)
    if (seg[i] == k) s = static_cast<int>(i);
  if (s < 0) {
    // A segment too short to make a piece: its start stands for all of it.
    p = m_Points[k];
    return 1;
  }
  JCurve* c = AsCurve(pieces[s]);
  double l = 0.0;
  if (!c || !c->getEndDist(l, 1)) return 0;
  const double d = (param - k) * l;
  if (l <= d) return 0;
  return c->getPointAtDist(d, p, 1);
}

int JPolyLine::getClosestPoint(const JPoint3d& p, JPoint3d& closest, int) const {
  JImageArray pieces = explode(1);
  const Nearest n = FindNearest(*this, pieces, p);
  if (n.VertexWins()) {
    closest = n.atVertex;
    return 0;
  }
  if (n.piece < 0) return 0;
  closest = n.onPiece;
  return 1;
}

int JPolyLine::getClosestPointTo(const JPoint3d& p, JPoint3d& closest, double& dist,
                                 int useVertices, int) const {
  std::vector<int> seg;
  JImageArray pieces = explodeSegments(1, &seg);
  const int s = getClosestPointTo(pieces, p, closest, dist, 1);
  if (s >= 0) return seg[static_cast<size_t>(s)];
  if (useVertices) return getClosestPointTo(m_Points, p, closest, dist, 1);
  return -1;
}

int JPolyLine::getClosestPointTo(JImageArray& pieces, const JPoint3d& p, JPoint3d& closest,
                                 double& dist, int) {
  int best = -1;
  dist = 0.0;
  for (int i = 0; i < pieces.GetSize(); ++i) {
    JCurve* c = AsCurve(pieces[i]);
    if (!c) continue;
    JPoint3d q;
    if (!c->getClosestPoint(p, q, 1)) continue;
    const double e = (q - p).length();
    if (best < 0 || e < dist) {
      best = i;
      dist = e;
      closest = q;
      if (e < 1e-5) break;
    }
  }
  return best;
}

int JPolyLine::getClosestPointTo(const JPoint3dArray& points, const JPoint3d& p, JPoint3d& closest,
                                 double& dist, int) {
  int best = -1;
  dist = 0.0;
  for (int i = 0; i < points.GetSize(); ++i) {
    const double e = (points[i] - p).length();
    if (best < 0 || e < dist) {
      best = i;
      dist = e;
      closest = points[i];
      if (e < 1e-5) break;
    }
  }
  return best;
}
