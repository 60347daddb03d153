// Terrain model: profile points of a curve over the surface, from the curve's crossings
// with the face edges and the surface elevation at its vertices.
#include <algorithm>
#include <cmath>
#include <memory>

#include "QuorView/CGeometry3D.h"
#include "QuorView/CTriangle.h"
#include "QuorView/JArc.h"
#include "QuorView/JLine.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/ViewGlobeInfo.h"

namespace {

constexpr double kSamePlan = 0.00001;
constexpr double kNearEnd = 0.01;
// A terrain vertex this near the curve, as a share of its edge's length, lies on it.
constexpr double kOnLine = 1e-7;
const char* const kProgressText = "正在计算块场与地面交点...";

JPoint3d Flat(const JPoint3d& p) { return JPoint3d(p.x, p.y, 0); }

// About a hundred progress reports per loop of n steps.
int Every(int n) { return std::max(1, n / 100); }

}  // namespace

double CTriangle::GetEdgeZ(JPoint3d p, JPoint3d a, JPoint3d b) {
  const double da = CGeometry3D::GetLength(p, Flat(a), 1);
  const double db = CGeometry3D::GetLength(p, Flat(b), 1);
  // At the edge's start the ratio of the two distances is undefined: its own height.
  if (!(da + db > 0)) return a.z;
  return a.z + (b.z - a.z) * (da / (da + db));
}

int CTriangle::GetMiddlePt(JPoint3dArray& out, JLine* line, JPoint3d p, JPoint3d q, int extend) {
  if (!line) return 0;
  const JPoint3d P = Flat(p), Q = Flat(q);
  JLine edge(P, Q, "");
  if (!edge.GetRect().IsIntersect(line->GetRect())) return 0;
  const JPoint3d s = Flat(line->m_StartPoint), e = Flat(line->m_EndPoint);
  // Offsets from the line's start keep survey coordinates precise.
  const double dx = e.x - s.x, dy = e.y - s.y;
  const double len2 = dx * dx + dy * dy;
  const double ex = Q.x - P.x, ey = Q.y - P.y;
  const double edgeLen = std::sqrt(ex * ex + ey * ey);
  if (!(len2 > 0) || !(edgeLen > 0) || !std::isfinite(len2) || !std::isfinite(edgeLen)) return 0;
  const double len = std::sqrt(len2);
  // Signed distances of the edge's ends from the line.
  const double sp = (dx * (P.y - s.y) - dy * (P.x - s.x)) / len;
  const double sq = (dx * (Q.y - s.y) - dy * (Q.x - s.x)) / len;
  const double tol = kOnLine * edgeLen;
  auto along = [&](double x, double y) { return (dx * (x - s.x) + dy * (y - s.y)) / len2; };
  // Within the line (or anywhere along it when extended), and not at its own ends:
  // those are the line's vertex points.
  auto take = [&](double x, double y, double z) {
    const double u = along(x, y);
    if (!extend && (u < -kOnLine || u > 1 + kOnLine)) return 0;
    const JPoint3d at(x, y, 0);
    if (CGeometry3D::GetLength(at, s, 0) < kNearEnd || CGeometry3D::GetLength(at, e, 0) < kNearEnd)
      return 0;
    out.AddPoint(JPoint3d(x, y, z), kSamePlan);
    return 1;
  };
  const bool onP = std::fabs(sp) <= tol, onQ = std::fabs(sq) <= tol;
  // A terrain vertex on the line is a profile point at its own height; an edge along
  // the line gives both its ends.
  if (onP || onQ) {
    int added = 0;
    if (onP) added |= take(P.x, P.y, p.z);
    if (onQ) added |= take(Q.x, Q.y, q.z);
    return added;
  }
  if ((sp > 0) == (sq > 0)) return 0;
  const double t = sp / (sp - sq);
  const double x = P.x + ex * t, y = P.y + ey * t;
  return take(x, y, p.z + (q.z - p.z) * t);
}

int CTriangle::GetMiddlePt(JPoint3dArray& out, JArc* arc, JPoint3d p, JPoint3d q, int extend) {
  if (!arc) return 0;
  const JPoint3d P = Flat(p), Q = Flat(q);
  JLine edge(P, Q, "");
  if (!edge.GetRect().IsIntersect(arc->GetRect())) return 0;
  double a0 = 0, a1 = 0;
  arc->GetClockwiseAngle(a0, a1);
  JPoint3d x1, x2;
  const JPoint3d centre = Flat(arc->m_ptCenter);
  const int n = extend ? CGeometry3D::IsLineCircleIntersect(x1, x2, P, Q, centre, arc->m_dRadius)
                       : CGeometry3D::IsLineArcIntersect(x1, x2, P, Q, centre, arc->m_dRadius, a0, a1, 0);
  if (n < 1) return 0;
  out.AddPoint(JPoint3d(x1.x, x1.y, GetEdgeZ(Flat(x1), p, q)), kSamePlan);
  if (n >= 2) out.AddPoint(JPoint3d(x2.x, x2.y, GetEdgeZ(Flat(x2), p, q)), kSamePlan);
  return 1;
}

int CTriangle::GetMiddlePt(JPoint3dArray& out, JPolyLine* pline, JPoint3d p, JPoint3d q, int) {
  if (!pline) return 0;
  const JPoint3d P = Flat(p), Q = Flat(q);
  JLine edge(P, Q, "");
  if (!edge.GetRect().IsIntersect(pline->GetRect())) return 0;
  const JPoint3dArray xs = pline->Inter(&edge, 0);
  for (int i = 0; i < xs.GetSize(); ++i)
    out.AddPoint(JPoint3d(xs[i].x, xs[i].y, GetEdgeZ(Flat(xs[i]), p, q)), kSamePlan);
  return xs.GetSize() > 0 ? 1 : 0;
}

int CTriangle::GetMiddlePt(JPoint3dArray& out, JCurve* curve, int sort, int extend, int nested) {
  JFace3dArray faces = GetAllFace();
  return GetMiddlePt(out, faces, curve, sort, extend, nested);
}

int CTriangle::GetMiddlePt(JPoint3dArray& out, JFace3dArray& faces, JCurve* curve, int sort,
                           int extend, int nested) {
  if (!curve) return 0;
  JPoint3dArray work;
  work.SetTreeIs3D(0);
  const JRect rect = curve->GetRect();
  JFace3dArray nearFaces;
  for (int i = 0; i < faces.GetSize(); ++i)
    if (faces[i].GetBox().GetRect().IsIntersect(rect)) nearFaces.Add(faces[i]);

  // The curve's vertex points: a polyline's smoothed chords, else its two ends. They
  // also make the path the points are sorted along, with extend too.
  std::unique_ptr<JPolyLine> smooth;
  JCurve* c = curve;
  JPoint3dArray vertices;
  if (!nested) {
    if (curve->IsA() == JPolyLine::desc()) {
      smooth.reset(static_cast<JPolyLine*>(curve->clone()));
      if (!extend) {
        smooth->MergeSmoothPoint(m_dHhMaxLen);
        const JPoint3dArray pts = static_cast<const JPolyLine&>(*smooth).GetSmoothPoint(m_dCirSmooth, m_dCirMaxLen);
        smooth->m_Points = pts;
        smooth->m_Bulges.assign(static_cast<size_t>(pts.GetSize()), 0.0);
        c = smooth.get();
      }
      vertices = smooth->m_Points;
    } else {
      JPoint3d s, e;
      curve->getPointStart(s);
      curve->getPointEnd(e);
      vertices.Add(s);
      vertices.Add(e);
    }
    if (!extend) {
      for (int i = 0; i < vertices.GetSize(); ++i) {
        double z = 0;
        if (CalculateZ(nearFaces, z, vertices[i]))
          work.AddPoint(JPoint3d(vertices[i].x, vertices[i].y, z), kSamePlan);
      }
    }
  }

  CViewGlobeInfo* ui = ViewGlobeInfo();
  const std::string type = c->IsA();
  if (type == JPolyLine::desc()) {
    JImageArray pieces = static_cast<JPolyLine*>(c)->explode(1);
    const int n = pieces.GetSize();
    if (!nested) ui->ProgressRange(0, n, kProgressText, nullptr);
    for (int i = 0; i < n; ++i) {
      if (!nested && i % Every(n) == 0) {
        ui->ProgressShow(i + 1, std::string());
        if (ui->ProgressCancelled()) break;
      }
      auto* piece = dynamic_cast<JCurve*>(pieces[i]);
      if (piece && piece->IsC() == JCurve::desc()) GetMiddlePt(work, faces, piece, 0, 0, 1);
    }
    if (!nested) ui->ProgressKill();
  } else {
    JLine* line = type == JLine::desc() ? dynamic_cast<JLine*>(c) : nullptr;
    JArc* arc = type == JArc::desc() ? dynamic_cast<JArc*>(c) : nullptr;
    const int n = nearFaces.GetSize();
    if (!nested) ui->ProgressRange(0, n, kProgressText, nullptr);
    for (int j = 0; j < n; ++j) {
      if (!nested && j % Every(n) == 0) {
        ui->ProgressShow(j + 1, std::string());
        if (ui->ProgressCancelled()) break;
      }
      if (!line && !arc) break;
      JPoint3d v[3];
      for (int k = 0; k < 3; ++k) nearFaces[j].getVertexAt(k, v[k], 0);
      for (int k = 0; k < 3; ++k) {
        if (line)
          GetMiddlePt(work, line, v[k], v[(k + 1) % 3], extend);
        else
          GetMiddlePt(work, arc, v[k], v[(k + 1) % 3], extend);
      }
    }
    if (!nested) ui->ProgressKill();
  }

  if (!nested && sort && vertices.GetSize() >= 2) {
    JPoint3dArray plan = vertices.get2d();
    JPolyLine path(plan, 0, -1.0, "", 1.0);
    JPoint3dArray measure = work.get2d();
    path.SortPointByDist(work, measure);
  }
  // A piece of a polyline hands its points to the whole curve's list: a terrain vertex
  // at a joint of two pieces is one profile point.
  for (int i = 0; i < work.GetSize(); ++i) {
    if (nested)
      out.AddPoint(work[i], kSamePlan);
    else
      out.Add(work[i]);
  }
  return 1;
}
