// Mesh solids of the run's output built and edited face by face from scripts.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "QuorFrame/CRunJImage.h"
#include "QuorStd/CIntArray.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/CGeometry3D.h"
#include "QuorView/JBoundingBox.h"
#include "QuorView/JCurve.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/JPoint3dTable.h"
#include "QuorView/JRect.h"
#include "QuorView/JSolid.h"
#include "QuorView/JVector.h"
#include "QuorView/VertexBounds.h"
#include "platform/NumText.h"
#include "qcmodel/ModelArgs.h"
#include "qcmodel/ModelMeshUtil.h"

using qcmodel::Answer;
using qcmodel::Num;
using qcmodel::Param;
using qcmodel::ParamInt;

namespace {

constexpr const char* kRefused = "-1";

// Where a face or vertex index may reach past the current end: further would let one
// call of a script allocate without bound.
constexpr int kMaxIndexGrowth = 4096;

// A terrain's faces each keep their corners in a block of their own: a scan over
// millions of them asks for the corners of a face some way ahead, so that the loads
// overlap the work on the current one.
constexpr int kAhead = 8;
void PrefetchCorners(const JFace3dArray& faces, int f) {
  if (f >= faces.GetSize()) return;
  const JVertexArray& v = faces[f].m_aVertex;
  for (int k = 0; k < v.GetSize() && k < 3; ++k) __builtin_prefetch(&v.GetData()[k].m_ptPos);
}

inline VertexBounds BoundsOf(const JVertexArray& verts) { return BoundsOfVertices(verts.GetData(), verts.GetSize()); }
// The box test of two boxes, the face's first.
inline bool BoundsMeet(const VertexBounds& f, const JBoundingBox& box) {
  return std::min(f.hi[0], box.ptMax.x) >= std::max(f.lo[0], box.ptMin.x) &&
         std::min(f.hi[1], box.ptMax.y) >= std::max(f.lo[1], box.ptMin.y) &&
         std::min(f.hi[2], box.ptMax.z) >= std::max(f.lo[2], box.ptMin.z);
}

// Appends "x,y,z" as the point's own text form writes it ("%f" trimmed of trailing
// zeros, a zero keeping its sign), without the three texts a call of it makes: a
// terrain's face text holds millions of points.
void AppendPointText(std::string& out, const JPoint3d& p) {
  char buf[3][64];
  std::size_t len[3];
  const double v[3] = {p.x, p.y, p.z};
  for (int i = 0; i < 3; ++i) {
    const int n = std::isfinite(v[i]) ? plat::CFixed(buf[i], sizeof buf[i], v[i], 6) : -1;
    if (n <= 0 || n >= static_cast<int>(sizeof buf[i])) {
      out += p.GetDataToString(",", 0, std::string());  // the rare values it spells itself
      return;
    }
    std::size_t k = static_cast<std::size_t>(n);
    if (std::memchr(buf[i], '.', k)) {
      while (k > 0 && buf[i][k - 1] == '0') --k;
      if (k > 0 && buf[i][k - 1] == '.') --k;
    }
    if ((k == 1 && buf[i][0] == '0') || (k == 2 && buf[i][0] == '-' && buf[i][1] == '0')) {
      k = 0;
      if (std::signbit(v[i])) buf[i][k++] = '-';
      buf[i][k++] = '0';
    }
    len[i] = k;
  }
  for (int i = 0; i < 3; ++i) {
    if (i) out += ',';
    out.append(buf[i], len[i]);
  }
}

}  // namespace

namespace qcmodel {

SolidTarget FindTarget(const std::string& idText) {
  SolidTarget t;
  t.db = OutDb();
  if (!t.db) {
    t.refused = true;
    return t;
  }
  // An empty or non-numeric id means a new solid; reading it as 0 would silently edit
  // whatever entity 0 is.
  if (!LeadingInt(idText, t.id)) {
    t.id = -1;
    return t;
  }
  JImage* e = t.db->OpenId(t.id);
  if (!e) return t;
  if (e->IsA() != "SOLID") {
    t.refused = true;
    return t;
  }
  t.solid = static_cast<JSolid*>(e);
  return t;
}

bool MakeTarget(SolidTarget& t) {
  if (t.refused || !t.db) return false;
  if (!t.solid) {
    t.solid = new JSolid();
    t.id = t.db->AddImgToDb(t.solid);
  }
  return true;
}

void AddTriangle(JFace3dArray& faces, const JPoint3d& a, const JPoint3d& b, const JPoint3d& c) {
  const JPoint3d normal = JVector(a, b, c);
  std::vector<JVertex>& v = faces.Vector().emplace_back().m_aVertex.Vector();
  v.reserve(3);
  v.emplace_back(a, normal);
  v.emplace_back(b, normal);
  v.emplace_back(c, normal);
}

void PlanarTexture(JFace3dArray& faces, int from) {
  double left = 0, right = 0, bottom = 0, top = 0;
  bool any = false;
  for (int f = from; f < faces.GetSize(); ++f) {
    for (const JVertex& v : faces[f].m_aVertex) {
      const JPoint3d& p = v.m_ptPos;
      if (!any) {
        left = right = p.x;
        bottom = top = p.y;
        any = true;
      }
      left = std::min(left, p.x), right = std::max(right, p.x);
      bottom = std::min(bottom, p.y), top = std::max(top, p.y);
    }
  }
  const double width = right - left, height = top - bottom;
  // Faces standing in one vertical plane have no plan extent on an axis: that
  // coordinate is 0 rather than a division by zero.
  const bool hasW = width > 1e-12, hasH = height > 1e-12;
  for (int f = from; f < faces.GetSize(); ++f) {
    for (JVertex& v : faces[f].m_aVertex) {
      v.m_ptTexture.x = hasW ? (v.m_ptPos.x - left) / width : 0.0;
      v.m_ptTexture.y = hasH ? (height + v.m_ptPos.y - top) / height : 0.0;
    }
  }
}

}  // namespace qcmodel

void CRunJImage::AddMesh() {
  JPoint3dTable grid;
  qcmodel::ReadPointTable(grid, 1, 0, Param(2));
  Answer(kRefused);
  const int rows = grid.GetSize();
  if (rows < 2 || grid[0].GetSize() < 2) return;
  // A ragged grid has cells without corners: refused before anything changes.
  const int cols = grid[0].GetSize();
  for (int i = 1; i < rows; ++i)
    if (grid[i].GetSize() != cols) return;
  qcmodel::SolidTarget t = qcmodel::FindTarget(Param(0));
  if (!qcmodel::MakeTarget(t)) return;

  // Faces are made in place: copying a face copies all its vertices.
  JFace3dArray& faces = t.solid->m_Faces;
  const int first = faces.GetSize();
  faces.Reserve(first + 8 * (rows - 1) * (cols - 1));
  for (int i = 1; i < rows; ++i) {
    for (int j = 1; j < cols; ++j) {
      const JPoint3d p1 = grid[i - 1][j - 1], p2 = grid[i][j - 1], p3 = grid[i][j],
                     p4 = grid[i - 1][j];
      const JPoint3d c = (p1 + p2 + p3 + p4) * 0.25;
      const JPoint3d m12 = (p1 + p2) * 0.5, m23 = (p2 + p3) * 0.5, m34 = (p3 + p4) * 0.5,
                     m41 = (p4 + p1) * 0.5;
      const JPoint3d* tri[8][3] = {{&p1, &c, &m12}, {&m12, &c, &p2}, {&p2, &c, &m23},
                                   {&m23, &c, &p3}, {&p3, &c, &m34}, {&m34, &c, &p4},
                                   {&p4, &c, &m41}, {&m41, &c, &p1}};
      for (const auto& k : tri) qcmodel::AddTriangle(faces, *k[0], *k[1], *k[2]);
    }
  }
  qcmodel::PlanarTexture(faces, first);
  t.solid->GetBox();
  Answer(Num(t.id));
}

void CRunJImage::AddFace() {
  JPoint3dArray pos, normals, textures;
  qcmodel::ReadPointList(pos, 1, 0);
  qcmodel::ReadPointList(normals, 2, 1);
  qcmodel::ReadPointList(textures, 3, 2);
  Answer(kRefused);
  if (pos.GetSize() < 2) return;
  qcmodel::SolidTarget t = qcmodel::FindTarget(Param(0));
  if (!qcmodel::MakeTarget(t)) return;

  JFace3dArray one;
  if (!textures.IsEmpty() && !normals.IsEmpty()) {
    one.Add(JFace3d(JVertexArray(pos, normals, textures)));
  } else if (!textures.IsEmpty()) {
    JVertexArray v(pos);
    for (int k = 0; k < v.GetSize() && k < textures.GetSize(); ++k) v[k].m_ptTexture = textures[k];
    one.Add(JFace3d(v));
  } else {
    one.Add(JFace3d(normals.IsEmpty() ? JVertexArray(pos) : JVertexArray(pos, normals)));
    qcmodel::PlanarTexture(one, 0);
  }
  t.solid->AddFace(one[0]);
  Answer(Num(t.id));
}

void CRunJImage::setSolid() {
  const std::string text = Param(1);
  int face = ParamInt(2);
  const int vertex = ParamInt(3), kind = ParamInt(4), axis = ParamInt(5);
  Answer(kRefused);
  qcmodel::SolidTarget t = qcmodel::FindTarget(Param(0));
  if (t.refused) return;
  const int faceCount = t.solid ? t.solid->m_Faces.GetSize() : 0;
  if (face < 0) face = faceCount;
  if (face > faceCount + kMaxIndexGrowth) return;
  if (vertex >= 0) {
    const int vertexCount = face < faceCount ? t.solid->m_Faces[face].m_aVertex.GetSize() : 0;
    if (vertex > vertexCount + kMaxIndexGrowth) return;
  }
  if (!qcmodel::MakeTarget(t)) return;

  JFace3dArray& faces = t.solid->m_Faces;
  while (face >= faces.GetSize()) faces.Add(JFace3d());
  JVertexArray& verts = faces[face].m_aVertex;
  if (vertex < 0) {
    if (axis == -1 && kind == 0) {
      JPoint3dArray pts;
      pts.SetDataByString(text, ":");
      verts = JVertexArray(pts);
    } else {
      std::vector<std::string> items;
      CStringOpr::SpliteStrToAry(text, ":", items);
      JVertex work;
      for (const std::string& item : items) {
        work.SetPoint(item, kind, axis);
        verts.Add(work);
      }
    }
  } else {
    while (vertex >= verts.GetSize()) verts.Add(JVertex());
    verts[vertex].SetPoint(text, kind, axis);
  }
  Answer(Num(t.id));
}

void CRunJImage::getSolid() {
  const int face = ParamInt(1), vertex = ParamInt(2), kind = ParamInt(3), axis = ParamInt(4);
  Answer(std::string());
  const qcmodel::SolidTarget t = qcmodel::FindTarget(Param(0));
  if (!t.solid) return;
  const JFace3dArray& faces = t.solid->m_Faces;
  if (face < 0 || face >= faces.GetSize()) return;
  const JVertexArray& verts = faces[face].m_aVertex;
  if (vertex < 0 || vertex >= verts.GetSize()) return;
  const JPoint3d p = verts[vertex].GetPoint(kind);
  Answer(axis >= 0 && axis <= 2 ? Num(p.getAxis(axis)) : p.GetDataToString(",", 0, std::string()));
}

void CRunJImage::getFace() {
  const std::string a = Param(1), b = Param(2);
  const int kind = ParamInt(3);
  Answer(std::string());
  STDGlobeInfo()->AddResult(std::string());
  const qcmodel::SolidTarget t = qcmodel::FindTarget(Param(0));
  if (!t.solid) return;
  const JFace3dArray& faces = t.solid->m_Faces;
  const int n = faces.GetSize();
  std::vector<char> selected(static_cast<std::size_t>(n), 0);

  const bool bPoint = b.find(',') != std::string::npos;
  const bool aPoint = a.find(',') != std::string::npos;
  if (bPoint) {
    const JPoint3d p1(a), p2(b);
    const JPoint3d d = p1 - p2;
    if (d.x * d.x + d.y * d.y + d.z * d.z < 1e-8) {
      selected.assign(selected.size(), 1);
    } else if (std::fabs(p1.z - p2.z) > 1e-5) {
      const JBoundingBox box(p1, p2);
      for (int f = 0; f < n; ++f) {
        PrefetchCorners(faces, f + kAhead);
        selected[f] = BoundsMeet(BoundsOf(faces[f].m_aVertex), box) ? 1 : 0;
      }
    } else {
      const JRect rect(p1, p2);
      for (int f = 0; f < n; ++f) {
        PrefetchCorners(faces, f + kAhead);
        const VertexBounds fb = BoundsOf(faces[f].m_aVertex);
        const JRect faceRect(JPoint3d(fb.lo[0], fb.lo[1], fb.lo[2]), JPoint3d(fb.hi[0], fb.hi[1], fb.hi[2]), 1);
        selected[f] = faceRect.IsIntersect(rect) ? 1 : 0;
      }
    }
  } else if (!aPoint) {
    const CIntArray ids(a, ":");
    const double dist = plat::CAtof(b.c_str());
    struct Near {
      const JCurve* curve;
      JRect rect;
    };
    std::vector<Near> curves;
    for (int id : ids) {
      JImage* e = t.db->OpenId(id);
      if (!e || e->IsC() != "CURVE") continue;
      const auto* curve = dynamic_cast<const JCurve*>(e);
      if (!curve) continue;
      JRect r = e->GetBox().GetRect();
      r += dist;
      curves.push_back({curve, r});
    }
    for (int f = 0; f < n && !curves.empty(); ++f) {
      const JRect faceRect = faces[f].GetBox().GetRect();
      for (const Near& c : curves) {
        if (selected[f]) break;
        if (!c.rect.IsIntersect(faceRect)) continue;
        for (const JVertex& v : faces[f].m_aVertex) {
          JPoint3d closest;
          c.curve->getClosestPoint(v.m_ptPos, closest, 0);
          if (CGeometry3D::GetLength(v.m_ptPos, closest, 0) <= dist) {
            selected[f] = 1;
            break;
          }
        }
      }
    }
  }

  // The text is written straight from the faces: a terrain has millions of them. Its
  // room is sized from the first face, so that it does not grow by doubling to twice
  // the hundreds of megabytes it needs.
  std::string rows;
  CIntArray picked;
  const std::size_t count = static_cast<std::size_t>(std::count(selected.begin(), selected.end(), 1));
  picked.reserve(count);
  for (int f = 0; f < n; ++f) {
    if (!selected[f]) continue;
    if (!picked.empty()) rows += ';';
    const JVertexArray& verts = faces[f].m_aVertex;
    for (int k = 0; k < verts.GetSize(); ++k) {
      if (k) rows += ':';
      AppendPointText(rows, verts[k].GetPoint(kind));
    }
    if (picked.empty()) rows.reserve((rows.size() + 1) * count + count / 8);
    picked.push_back(f);
  }
  if (picked.empty()) return;
  Answer(rows);
  STDGlobeInfo()->AddResult(JImage::EntID2String(picked));
}

void CRunJImage::setFace() {
  const std::string text = Param(1);
  const int kind = ParamInt(2);
  Answer(kRefused);
  qcmodel::SolidTarget t = qcmodel::FindTarget(Param(0));
  if (!qcmodel::MakeTarget(t)) return;
  JPoint3dTable rows;
  rows.SetDataByString(text, ";");
  JFace3dArray& faces = t.solid->m_Faces;
  faces.SetSize(rows.GetSize());
  for (int i = 0; i < rows.GetSize(); ++i) faces[i].m_aVertex.SetPoint(kind, rows[i]);
  t.solid->GetBox();
  Answer(Num(t.id));
}
