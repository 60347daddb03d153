// Terrain model: result slots, the surface solid, texture mapping, volumes, level ground
// and face splitting.
#include <cmath>
#include <utility>

#include "QuorView/CGeometry3D.h"
#include "QuorView/CTriangle.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JSolid.h"

JImage* CTriangle::GetResultImage(int slot, const std::string& typeName, JDatabase* db, int* created) {
  if (created) *created = 0;
  if (slot < 0) return nullptr;
  JDatabase& target = db ? *db : m_dbResult;
  CIntArray ids = target.m_ImageArray.findID(std::string(), typeName, 0);
  int made = 0;
  while (static_cast<int>(ids.size()) <= slot) {
    // An unregistered type makes no entity: answer null rather than a wrong one.
    JImage* e = JImage::CreateByA(typeName);
    if (!e) return nullptr;
    ids.push_back(target.AddImgToDb(e));
    made = 1;
  }
  if (created) *created = made;
  return target.OpenId(ids[static_cast<size_t>(slot)]);
}

int CTriangle::Draw2(JDatabase* db) {
  auto* solid = dynamic_cast<JSolid*>(GetResultImage(0, "SOLID", db, nullptr));
  if (!solid) return m_nFaceLast;
  solid->Reset();
  solid->m_sLayer = m_sLayerFace;
  solid->m_sName = "face";
  const int last = std::min(m_nFaceLast, m_aFace.GetSize() - 1);
  const int npts = m_aPoint.GetSize();
  solid->m_Faces.Reserve(last);
  for (int f = 1; f <= last; ++f) {
    PrefetchCorners(f + kAhead, last, npts);
    const TagTriangle& t = m_aFace[f];
    const int idx[3] = {t.p1 - 1, t.p2 - 1, t.p3 - 1};
    if (idx[0] < 0 || idx[1] < 0 || idx[2] < 0 || idx[0] >= npts || idx[1] >= npts || idx[2] >= npts)
      continue;
    const JPoint3d& a = m_aPoint[idx[0]];
    const JPoint3d& b = m_aPoint[idx[1]];
    const JPoint3d& c = m_aPoint[idx[2]];
    if (!isValid(a, b, c)) continue;
    JVertex v[3];
    const JPoint3d* p[3] = {&a, &b, &c};
    for (int k = 0; k < 3; ++k) {
      if (idx[k] < m_aVertex.GetSize()) v[k] = m_aVertex[idx[k]];
      v[k].m_ptPos = *p[k];
    }
    // The network runs clockwise in plan; the surface is seen from above, so its faces
    // run the other way and their normals point up.
    const double turn = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    JFace3d face;
    face.m_aVertex = turn < 0 ? JVertexArray(v[0], v[2], v[1], 1) : JVertexArray(v[0], v[1], v[2], 1);
    solid->m_Faces.Add(std::move(face));
  }
  solid->GetBox();
  return m_nFaceLast;
}

JImageArray CTriangle::Draw0Elev1(JFace3dArray&, double) { return JImageArray(); }

JVertex CTriangle::CalcTexture(JRect& s, JRect& d, JPoint3d p) {
  JVertex v(p);
  v.m_ptTexture.x = (p.x - s.left) / s.Width() * d.Width() + d.left;
  v.m_ptTexture.y = (s.Height() + p.y - s.top) / s.Height() * d.Height() + d.top;
  return v;
}

JVertex CTriangle::CalcTexture(JVertex a, JVertex b, JVertex c, JPoint3d p) {
  JRect s, d;
  s.add(a.m_ptPos);
  s.add(b.m_ptPos);
  s.add(c.m_ptPos);
  d.add(a.m_ptTexture);
  d.add(b.m_ptTexture);
  d.add(c.m_ptTexture);
  d.t2b(1);
  return CalcTexture(s, d, p);
}

double CTriangle::CalVol(JPoint3d a, JPoint3d b, JPoint3d c, double za, double zb, double zc) {
  const JPoint3d A(a.x, a.y, za), B(b.x, b.y, zb), C(c.x, c.y, zc);
  const double v = CGeometry3D::VolTet(a, b, c, A) + CGeometry3D::VolTet(A, B, C, c) +
                   CGeometry3D::VolTet(A, B, c, b);
  return a.z + b.z + c.z >= za + zb + zc ? v : -v;
}

double CTriangle::CalVol(JSolid* solid, double level) {
  if (!solid) return 0;
  JPoint3d p[3];
  int k = 0;
  for (int f = 0; f < solid->m_Faces.GetSize() && k < 3; ++f)
    for (int i = 0; i < solid->m_Faces[f].m_aVertex.GetSize() && k < 3; ++i)
      p[k++] = solid->m_Faces[f].m_aVertex[i].m_ptPos;
  if (k < 3) return 0;
  const JPoint3d q0 = p[0].get2d(), q1 = p[1].get2d(), q2 = p[2].get2d();
  return CGeometry3D::VolTet(p[0], p[1], p[2], q0) + CGeometry3D::VolTet(q0, q1, q2, p[2]) +
         CGeometry3D::VolTet(q0, q1, p[2], p[1]) - CGeometry3D::VolPrism(q0, q1, q2, level);
}

int CTriangle::GetLevelGroundH(JPoint3d& p1, JPoint3d& p2, JPoint3d& p3, int face, int fill) {
  const std::map<int, int>& map = fill ? m_mapFillGround : m_mapCutGround;
  const CDoubleArray2D& rows = fill ? m_aFillGround : m_aCutGround;
  auto it = map.find(face);
  if (it == map.end()) return 0;
  if (it->second < 0 || it->second >= static_cast<int>(rows.size())) return 0;
  const CDoubleArray& r = rows[static_cast<size_t>(it->second)];
  if (r.size() < 6) return 0;
  p1.x = r[0], p1.z = r[1], p2.x = r[2], p2.z = r[3], p3.x = r[4], p3.z = r[5];
  return 1;
}

namespace {

// The case of a face against the level h; -1 when the face does not cross it. A face
// that only touches h (no corner strictly on each side) is not split, so no edge with
// equal end heights is ever interpolated.
int SplitCase(double z0, double z1, double z2, double h) {
  const bool above = z0 > h || z1 > h || z2 > h;
  const bool below = z0 < h || z1 < h || z2 < h;
  if (!above || !below) return -1;
  if (z0 >= h && z1 >= h && z2 <= h) return 1;
  if (z2 >= h && z1 >= h && z0 <= h) return 2;
  if (z0 >= h && z2 >= h && z1 <= h) return 3;
  if (z0 >= h && z1 <= h && z2 <= h) return 4;
  if (z2 >= h && z1 <= h && z0 <= h) return 5;
  if (z1 >= h && z2 <= h && z0 <= h) return 6;
  return -1;
}

JPoint3d At(const JPoint3d& x, const JPoint3d& y, double h) {
  return x + (y - x) * ((h - x.z) / (y.z - x.z));
}

struct FaceSplit {
  int apex;      // corner index of the apex
  int a0, a1;    // A on edge a0 -> a1
  int b0, b1;    // B on edge b0 -> b1
  int ta, tb;    // corners of the test segments A-ta and B-tb
  int f1, f2;    // faces (A, B, f1), (A, f1, f2), (A, B, apex)
};

const FaceSplit kSplits[7] = {{},
                              {2, 2, 0, 2, 1, 0, 1, 1, 0},
                              {0, 0, 2, 0, 1, 2, 1, 1, 2},
                              {1, 1, 2, 1, 0, 0, 2, 2, 0},
                              {0, 2, 0, 1, 0, 2, 1, 1, 2},
                              {2, 0, 2, 1, 2, 0, 1, 1, 0},
                              {1, 0, 1, 2, 1, 0, 2, 2, 0}};

}  // namespace

int CTriangle::SplitFace1(JFace3dArray& out, JFace3d& face, double h) {
  JPoint3d p[3];
  for (int k = 0; k < 3; ++k) face.getVertexAt(k, p[k], 0);
  const int c = SplitCase(p[0].z, p[1].z, p[2].z, h);
  if (c < 0) return 0;
  const FaceSplit& s = kSplits[c];
  JPoint3d A = At(p[s.a0], p[s.a1], h), B = At(p[s.b0], p[s.b1], h);
  JPoint3d x;
  if (CGeometry3D::GetLineIntersect(A.get2d(), p[s.ta].get2d(), B.get2d(), p[s.tb].get2d(), x) == 1)
    std::swap(A, B);
  out.Add(JFace3d(A, B, p[s.f1]));
  out.Add(JFace3d(A, p[s.f1], p[s.f2]));
  out.Add(JFace3d(A, B, p[s.apex]));
  return 1;
}

JPolyLine* CTriangle::SplitFace2(JFace3d& face, double h) {
  JPoint3d p[3];
  for (int k = 0; k < 3; ++k) face.getVertexAt(k, p[k], 0);
  const int c = SplitCase(p[0].z, p[1].z, p[2].z, h);
  if (c < 0) return nullptr;
  const FaceSplit& s = kSplits[c];
  const JPoint3d A = At(p[s.a0], p[s.a1], h), B = At(p[s.b0], p[s.b1], h);
  auto* pl = new JPolyLine();
  pl->m_Points.Add(JPoint3d(A.x, A.y, h));
  pl->m_Points.Add(JPoint3d(B.x, B.y, h));
  return pl;
}
