// Terrain model: faces exchanged with mesh solids, faces selected by outlines, borders.
#include "QuorView/CGeometry3D.h"
#include "QuorView/CTriangle.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JSolid.h"

// Converts solids to numbered terrain faces and back, selects faces by plan outlines, and measures
// points against stored borders. Faces and the points they name are numbered from 1, while the
// point array and the topology calls count from 0, so the conversions shift by one. SetAllFace
// merges corners into shared points, links each triangle to them and finally drops the cached face
// index. The selection methods all rest on one test of a single face against a single outline.
int CTriangle::SetAllFace(JSolid* solid) {
  if (!solid) return 0;
  // On an empty model this blank record takes slot 0, so the first real face gets number 1.
  m_aFace.Vector().emplace_back();
  m_sMaterial = solid->m_sMaterial;
  m_aPoint.SetTreeIs3D(0);
  for (int i = 0; i < solid->m_Faces.GetSize(); ++i) {
    const JFace3d& face = solid->m_Faces[i];
    const int nv = face.m_aVertex.GetSize();
    std::vector<int> idx(static_cast<size_t>(nv), -1);
    bool ok = true;
    for (int k = 0; k < nv; ++k) {
      const JVertex& v = face.m_aVertex[k];
      int at = -1;
      // A corner within the tolerance of a known point adds nothing, and at receives the index to
      // reuse. m_aVertex grows only with a new point, which keeps the two lists in step.
      if (m_aPoint.AddPoint(v.m_ptPos, at, 0.00001) >= 0) {
        m_aVertex.Add(v);
        at = m_aPoint.GetSize() - 1;
      }
      idx[static_cast<size_t>(k)] = at;
      if (at < 0) ok = false;
    }
    if (!ok) continue;
    for (int& v : idx) ++v;
    auto add = [&](int a, int b, int c) {
      m_aFace.Vector().emplace_back(a, b, c);
      const int f = m_aFace.GetSize() - 1;
      addTopology(a - 1, f);
      addTopology(b - 1, f);
      addTopology(c - 1, f);
    };
    if (nv == 3) {
      add(idx[0], idx[1], idx[2]);
    } else if (nv == 4) {
      // A quad is split along the diagonal from its first to its third corner: points 1,2,3,4
      // become 1,2,3 and 3,4,1.
      add(idx[0], idx[1], idx[2]);
      add(idx[2], idx[3], idx[0]);
    }
  }
  m_nFaceLast = m_aFace.GetSize() - 1;
  // Faces from a solid use every point: there is no frame to leave out.
  m_nPoint = m_aPoint.GetSize();
  m_nFrameAt = -1;
  // Elevation points already present are kept.
  if (m_elevPoint.GetCount() == 0) setElevationPoint();
  // FaceIdx compares sizes and buffer addresses, not contents, so changed faces need this explicit
  // reset.
  InvalidateFaceIndex();
  return m_nFaceLast;
}

JFace3dArray CTriangle::GetAllFace() {
  JFace3dArray out;
  const int last = std::min(m_nFaceLast, m_aFace.GetSize() - 1);
  const int n = m_aPoint.GetSize();
  for (int f = 1; f <= last; ++f) {
    const TagTriangle& t = m_aFace[f];
    // The bound is the whole point array, whereas the elevation look-up stops at RealPointCount().
    if (t.p1 < 1 || t.p2 < 1 || t.p3 < 1 || t.p1 > n || t.p2 > n || t.p3 > n) continue;
    out.Add(JFace3d(m_aPoint[t.p1 - 1], m_aPoint[t.p2 - 1], m_aPoint[t.p3 - 1]));
  }
  return out;
}

// All three tested corners must lie in the outline, compared in plan. A valid rectangle serves as
// a cheap rejection before the region test; an invalid one is ignored.
int CTriangle::FindFaceIn(JFace3d& face, JPoint3dArray& outline, JRect& rect) {
  JPoint3d p[3];
  for (int k = 0; k < 3; ++k) {
    // Faces of fewer than three corners hold no area: never inside.
    if (!face.getVertexAt(k, p[k], 0)) return 0;
    p[k] = p[k].get2d();
  }
  if (rect.isValid(0))
    for (const JPoint3d& q : p)
      if (!rect.PtInRect(q)) return 0;
  for (const JPoint3d& q : p)
    if (CGeometry3D::PtInRegion(outline, q, 0.1) <= 0) return 0;
  return 1;
}

// Outline i is paired with rectangle i. One outline must hold the face by itself; corners spread
// over two outlines do not count.
int CTriangle::FindFaceIn(JFace3d& face, JPoint3dTable& outlines, plat::CArray<JRect, JRect&>& rects) {
  for (int i = 0; i < outlines.GetSize(); ++i) {
    JRect none;
    JRect& r = i < rects.GetSize() ? rects[i] : none;
    if (FindFaceIn(face, outlines[i], r)) return 1;
  }
  return 0;
}

// Indices come out in descending order, so a caller can remove them one after another: taking out
// 7 does not move 4 or 1.
CIntArray CTriangle::FindFaceIn(JFace3dArray& faces, JPoint3dTable& outlines,
                                plat::CArray<JRect, JRect&>& rects) {
  CIntArray out;
  for (int i = faces.GetSize() - 1; i >= 0; --i)
    if (FindFaceIn(faces[i], outlines, rects)) out.push_back(i);
  return out;
}

CIntArray CTriangle::FindFaceIn(JFace3dArray& faces, JPoint3dArray& outline, JRect& rect) {
  CIntArray out;
  for (int i = faces.GetSize() - 1; i >= 0; --i)
    if (FindFaceIn(faces[i], outline, rect)) out.push_back(i);
  return out;
}

// Keeps the faces that lie in an outline and removes all others, so an empty outline table empties
// the list. Walking backwards keeps the indices still to be visited unchanged.
int CTriangle::RemoveFaceIn(JFace3dArray& faces, JPoint3dTable& outlines,
                            plat::CArray<JRect, JRect&>& rects) {
  int removed = 0;
  for (int i = faces.GetSize() - 1; i >= 0; --i) {
    if (!FindFaceIn(faces[i], outlines, rects)) {
      faces.RemoveAt(i, 1);
      ++removed;
    }
  }
  return removed;
}

// Searches the border itself and then its flattened points, and takes the second result if the
// first search failed or was farther away. Point, distance and return code always come from the
// same search.
int CTriangle::isPtOnBorder(JPolyLine* border, JPoint3d p, JPoint3d& nearest, double& dist, double) {
  if (!border) return -1;
  const int r = border->getClosestPointTo(p, nearest, dist, 0, 1);
  JPoint3d cand;
  double cdist = 0;
  const int r2 = JPolyLine::getClosestPointTo(border->m_Points.get2d(), p, cand, cdist, 1);
  if (r == -1 || dist > cdist) {
    nearest = cand;
    dist = cdist;
    return r2;
  }
  return r;
}

JPolyLine* CTriangle::GetBorder(int id) {
  JImage* e = m_dbBorder.OpenId(id);
  // An id of another entity type gives null, just like an unknown one.
  if (!e || e->IsA() != "POLYLINE") return nullptr;
  return dynamic_cast<JPolyLine*>(e);
}

JPoint3d CTriangle::GetBorderPt(int id, int i, int j) { return GetBorderPt(GetBorder(id), i, j); }

JPoint3d CTriangle::GetBorderPt(JPolyLine* border, int i, int j) {
  // A missing border yields the origin, which a caller cannot tell from a real vertex there.
  if (!border) return JPoint3d(0, 0, 0);
  return border->getPointAt(i + j);
}
