// Point triangulation with border and face solids.
#include "QuorView/CTriangle3.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "QuorView/CGeometry3D.h"
#include "QuorView/JFace3d.h"
#include "QuorView/JLine.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JSolid.h"
#include "QuorView/TerrainMesh.h"
#include "QuorView/ViewGlobeInfo.h"
#include "platform/NumText.h"

// Builds a triangulation over the plan positions of a point set and turns it into drawing
// entities. Calculate has to run first: it fills the triangle list and its count, and the drawing
// and border methods then walk triangles 1 to that count through Corner. The vertex list holds the
// input points followed by three frame vertices, and triangles refer to both by numbers that start
// at 1. The edge length limit applies when triangles are read out, not in Calculate, so changing
// it needs no new triangulation.
CTriangle3::CTriangle3() = default;

CTriangle3::CTriangle3(JPoint3dArray points) {
  m_nPoint = points.GetSize();
  auto& v = m_aVertex.Vector();
  v.reserve(static_cast<size_t>(m_nPoint) + 3);
  for (int i = 0; i < m_nPoint; ++i) v.push_back(dVertex{points[i].x, points[i].y, points[i].z});
  // Three blank vertices at the tail reserve the places where Calculate writes the plan positions
  // of the frame.
  for (int k = 0; k < 3; ++k) v.push_back(dVertex{});
  m_aTriangle.Vector().assign(3 * (static_cast<size_t>(m_nPoint) + 3), dTriangle{});
}

CTriangle3::~CTriangle3() = default;

JPoint3d CTriangle3::Corner(int t, int k) const {
  const dTriangle& r = m_aTriangle[t];
  const int v = k == 0 ? r.p1 : k == 1 ? r.p2 : r.p3;
  // Vertex numbers start at 1, so number 1 reads slot 0.
  const dVertex& d = m_aVertex[v - 1];
  return JPoint3d(d.x, d.y, d.z);
}

int CTriangle3::Calculate() {
  // The tail of three frame vertices is not input. With an empty vertex list the subtraction gives
  // -3, which the outer max turns into 0.
  const int n = std::max(0, std::min(m_nPoint, m_aVertex.GetSize() - 3));
  std::vector<double> xy(2 * static_cast<size_t>(n) + 6);
  for (int i = 0; i < n; ++i) {
    xy[2 * static_cast<size_t>(i)] = m_aVertex[i].x;
    xy[2 * static_cast<size_t>(i) + 1] = m_aVertex[i].y;
  }
  double frame[6];
  quor::terrain::FrameVertices(xy.data(), n, quor::terrain::kFrameFactor, frame);
  for (int k = 0; k < 3; ++k) {
    xy[2 * static_cast<size_t>(n) + 2 * k] = frame[2 * k];
    xy[2 * static_cast<size_t>(n) + 2 * k + 1] = frame[2 * k + 1];
    if (m_aVertex.GetSize() > n + k) {
      m_aVertex[n + k].x = frame[2 * k];
      m_aVertex[n + k].y = frame[2 * k + 1];
    }
  }
  CViewGlobeInfo* ui = ViewGlobeInfo();
  ui->ProgressRange(0, n, "正在计算三角网...", nullptr);
  // Progress is shown and cancelling is polled only on every s-th point: 25000 points give a step
  // of 250, and anything below 10100 points a step of 100.
  const int s = std::max(100, n / 100);
  std::vector<quor::terrain::Tri> faces;
  std::vector<std::pair<int, int>> outline;
  int count = 0;
  // A plan extent without area (no point, one position, one line) makes no triangle.
  bool finite = true;
  // One NaN or infinite coordinate, frame included, skips the triangulation, and the count stays
  // 0.
  for (double v : xy) finite = finite && std::isfinite(v);
  if (finite) {
    count = quor::terrain::Triangulate(xy.data(), n, faces, [&](int i) {
      if (i % s != 0) return true;
      ui->ProgressShow(i + 1, n, std::string());
      return ui->ProgressCancelled() == 0;
    }, &outline);
    // A set that cannot be triangulated exactly gives no triangles.
    count = std::max(0, count);
    count = quor::terrain::CompleteHull(xy.data(), faces, count, outline);
  }
  ui->ProgressKill();
  auto& tri = m_aTriangle.Vector();
  // Slot 0 stays unused, hence the extra element. The list only grows, so after a smaller result
  // old records can remain behind the count; m_nTriangle marks where the current ones end.
  if (tri.size() < static_cast<size_t>(count) + 1) tri.resize(static_cast<size_t>(count) + 1);
  for (int f = 1; f <= count; ++f) {
    const auto& t = faces[static_cast<size_t>(f)];
    tri[static_cast<size_t>(f)] = dTriangle{t.p1, t.p2, t.p3};
  }
  m_nTriangle = count;
  return count;
}

int CTriangle3::isValid(JPoint3d a, JPoint3d b, JPoint3d c) {
  // A side exactly at the limit passes: with a limit of 50, sides 30, 40 and 50 are accepted,
  // while a side of 50.1 rejects the whole triangle.
  return CGeometry3D::GetLength(a, b, 1) <= m_dMaxEdgeLen &&
                 CGeometry3D::GetLength(b, c, 1) <= m_dMaxEdgeLen &&
                 CGeometry3D::GetLength(c, a, 1) <= m_dMaxEdgeLen
             ? 1
             : 0;
}

JImageArray CTriangle3::Draw3dPolyline(const std::string& layer) {
  JImageArray out;
  for (int t = 1; t <= m_nTriangle; ++t) {
    const JPoint3d a = Corner(t, 0), b = Corner(t, 1), c = Corner(t, 2);
    if (!isValid(a, b, c)) continue;
    JPoint3dArray pts(a, b, c);
    auto* pl = new JPolyLine(pts, 0, -1.0, std::string(), 1.0);
    pl->setClosed(1);
    pl->m_bFill = 0;
    pl->m_sLayer = layer;
    out.Add(pl);
  }
  return out;
}

// Recognises an edge by its midpoint, which is the same in either direction: (0,0)-(10,0) and its
// reverse both give (5,0). The first sighting adds a line and returns -1; a later one raises that
// line's counter and returns its index.
int CTriangle3::AddBorderEdge(JImageArray& lines, JPoint3dArray& midpoints, JPoint3d a, JPoint3d b,
                              const std::string& layer) {
  const JPoint3d m((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
  const int k = midpoints.FindPoint(m, 0.1);
  if (k < 0) {
    // The line is added only if the midpoint was, because the index found in midpoints is used
    // directly in lines.
    if (midpoints.AddPoint(m, 0.1) >= 0) {
      auto* line = new JLine(a, b, layer);
      line->m_nWork1 = 0;
      lines.Add(line);
    }
    return -1;
  }
  if (k < lines.GetSize() && lines[k]) ++lines[k]->m_nWork1;
  return k;
}

JImageArray CTriangle3::GetBorder(const std::string& layer) {
  JImageArray lines;
  JPoint3dArray mids;
  for (int t = 1; t <= m_nTriangle; ++t) {
    const JPoint3d a = Corner(t, 0), b = Corner(t, 1), c = Corner(t, 2);
    // Skipped triangles count no edges, so an edge shared with an over-long triangle becomes
    // border.
    if (!isValid(a, b, c)) continue;
    AddBorderEdge(lines, mids, a, b, layer);
    AddBorderEdge(lines, mids, b, c, layer);
    AddBorderEdge(lines, mids, c, a, layer);
  }
  // Lines seen again are inner edges. Triangles ABC and ACD give five lines; AC has counter 1 and
  // goes, leaving four. Slots are nulled after the delete and compacted before merging, so
  // MergePline meets no freed line.
  for (int i = lines.GetSize() - 1; i >= 0; --i) {
    if (lines[i] && lines[i]->m_nWork1 > 0) {
      delete lines[i];
      lines[i] = nullptr;
    }
  }
  lines.RemoveNULL();
  JPolyLine::MergePline(lines, 0.00001, 0);
  return lines;
}

CIntArray CTriangle3::DrawFace(const std::string& layer, JDatabase& db) {
  CIntArray ids;
  for (int t = 1; t <= m_nTriangle; ++t) {
    const JPoint3d a = Corner(t, 0), b = Corner(t, 1), c = Corner(t, 2);
    if (!isValid(a, b, c)) continue;
    JPoint3dArray pts(a, b, c);
    // Sorting before both uses gives the outline and the solid the same corner order.
    pts.SortByVector(JPoint3d(0, 0, 1));
    auto* outline = new JPolyLine();
    for (int i = 0; i < pts.GetSize(); ++i) outline->addVertexAt(pts[i], 0.0);
    outline->m_bErase = 1;
    // The outline has to be stored first, because the region text below refers to it by its
    // database id.
    const int lineId = db.AddImgToDb(outline);
    auto* solid = new JSolid();
    solid->m_Faces.Add(JFace3d(JVertexArray(pts)));
    solid->m_sLayer = layer;
    solid->m_nMaterial = 14;
    const std::string region = plat::CFormat("AcDbRegion%s%s%s%s%s%d%s%f%s%f", "=|=",
                                             JImage::EntID2String(CIntArray{lineId}).c_str(), "=|=",
                                             layer.c_str(), "=|=", 256, "=|=", 24.0, "=|=", 1.0);
    // If the platform entity cannot be set from the text, the solid keeps the text itself. Only
    // the ids of solids are returned, not those of the outlines.
    if (!solid->SetEnt("SETDXF", region)) solid->m_sPlatformText = region;
    ids.push_back(db.AddImgToDb(solid));
  }
  return ids;
}
