// Terrain model: construction, settings, point-face lists and the triangulation.
#include "QuorView/CTriangle.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "QuorStd/CDataFile.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorView/CGeometry3D.h"
#include "QuorView/TerrainMesh.h"
#include "QuorView/ViewGlobeInfo.h"
#include "platform/NumText.h"
#include "TerrainFaceIndex.h"

namespace {
const char* const kSection = "CDlgSetting";
}

// The public constructor delegates here, so the settings are in place before init runs. The
// fallback values repeat the member initialisers in the header; keep the two in step.
CTriangle::CTriangle() {
  const CDataFile file(STDGlobeInfo()->GetSettFile());
  file.GetData(kSection, "m_sLayerFace", std::string("原始地形"), m_sLayerFace);
  file.GetData(kSection, "m_dFindRound", 50.0, m_dFindRound);
  file.GetData(kSection, "m_dCirSmooth", 48.0, m_dCirSmooth);
  file.GetData(kSection, "m_dCirMaxLen", 1.0, m_dCirMaxLen);
  file.GetData(kSection, "m_dHhMaxLen", 3.0, m_dHhMaxLen);
}

CTriangle::CTriangle(JPoint3dArray& points) : CTriangle() { init(points); }

// Does not read the settings file: the settings come from other, including values changed since it
// was built.
CTriangle::CTriangle(const CTriangle& other) { *this = other; }

// Written out by hand because the face index is held by a unique_ptr and cannot be copied. A new
// data member has to be added to this list, or copies silently keep its old value.
CTriangle& CTriangle::operator=(const CTriangle& other) {
  if (this == &other) return *this;
  m_aPoint = other.m_aPoint;
  m_aPoint.SetTreeIs3D(0);
  m_aVertex = other.m_aVertex;
  m_sMaterial = other.m_sMaterial;
  m_elevPoint = other.m_elevPoint;
  m_nPoint = other.m_nPoint;
  m_dMaxEdgeLen = other.m_dMaxEdgeLen;
  m_dbBorder = other.m_dbBorder;
  m_aCutFace = other.m_aCutFace;
  m_aCutGround = other.m_aCutGround;
  m_aFillFace = other.m_aFillFace;
  m_aFillGround = other.m_aFillGround;
  m_aSkipFace = other.m_aSkipFace;
  m_mapCutGround = other.m_mapCutGround;
  m_mapFillGround = other.m_mapFillGround;
  m_nFaceLast = other.m_nFaceLast;
  m_dbResult = other.m_dbResult;
  m_aFace = other.m_aFace;
  m_aTopology = other.m_aTopology;
  m_sLayerFace = other.m_sLayerFace;
  m_dFindRound = other.m_dFindRound;
  m_dCirSmooth = other.m_dCirSmooth;
  m_dCirMaxLen = other.m_dCirMaxLen;
  m_dHhMaxLen = other.m_dHhMaxLen;
  m_nFrameAt = other.m_nFrameAt;
  m_sLastError = other.m_sLastError;
  // The index describes the faces just replaced, so it is dropped, not carried over.
  m_pFaceIndex.reset();
  return *this;
}

CTriangle::~CTriangle() = default;

// Replaces the points and their mirror set only; faces and point-face lists stay as they were
// until Calculate runs.
int CTriangle::init(JPoint3dArray& points) {
  m_nPoint = points.GetSize();
  // Room for the frame that Calculate appends, so a large survey is not moved to add it.
  if (&points != &m_aPoint) {
    // Skipped when points is m_aPoint itself, since clearing would empty the source before it is
    // copied.
    m_aPoint.Vector().clear();
    m_aPoint.Vector().reserve(static_cast<size_t>(m_nPoint) + 3);
  }
  m_aPoint = points;
  m_aPoint.SetTreeIs3D(0);
  // The new list holds no frame. A position left from the old list would make Calculate cut three
  // real points out.
  m_nFrameAt = -1;
  setElevationPoint();
  InvalidateFaceIndex();
  return m_nPoint;
}

void CTriangle::setElevationPoint() {
  // The set keeps the first elevation given for a position, so without the reset old heights would
  // win over new ones.
  m_elevPoint.Reset();
  m_elevPoint.AddElevation(m_aPoint);
}

// The reverse of setElevationPoint: the points come back with one per plan position, so their
// numbering can change. Existing faces then no longer match, and Calculate has to follow to renew
// them and m_nPoint.
void CTriangle::getElevationPoint() {
  m_aPoint.Reset();
  m_aPoint.SetTreeIs3D(0);
  m_elevPoint.GetElevation(m_aPoint);
  m_aPoint.SetTreeIs3D(0);
  m_nFrameAt = -1;
  InvalidateFaceIndex();
}

void CTriangle::clearFace() {
  m_aPoint.Reset();
  m_aPoint.SetTreeIs3D(0);
  m_aVertex.Reset();
  m_nPoint = 0;
  m_nFaceLast = 0;
  m_nFrameAt = -1;
  m_dbResult.Reset();
  m_aTopology.Reset();
  // Takes slot 0 away too, so the size is 0 until faces are stored again.
  m_aFace.RemoveAll();
  m_aCutFace.Reset();
  m_aCutGround.Reset();
  m_aFillFace.Reset();
  m_aFillGround.Reset();
  m_mapCutGround.clear();
  m_mapFillGround.clear();
  InvalidateFaceIndex();
}

bool CTriangle::InCircle(double xp, double yp, double x1, double y1, double x2, double y2,
                         double x3, double y3, double& xc, double& yc, double& r) {
  return quor::terrain::InCircle(xp, yp, x1, y1, x2, y2, x3, y3, xc, yc, r);
}

int CTriangle::isValid(JPoint3d a, JPoint3d b, JPoint3d c) {
  return CGeometry3D::GetLength(a, b, 1) <= m_dMaxEdgeLen &&
                 CGeometry3D::GetLength(b, c, 1) <= m_dMaxEdgeLen &&
                 CGeometry3D::GetLength(c, a, 1) <= m_dMaxEdgeLen
             ? 1
             : 0;
}

// Here point counts from 0, while face records count from 1: corner p belongs in list p - 1.
// Missing lists are created on the way, so point 4 with two lists present makes the size 5.
// Repeated faces are not filtered.
void CTriangle::addTopology(int point, int face) {
  if (point < 0) return;
  while (point >= static_cast<int>(m_aTopology.size())) m_aTopology.emplace_back();
  m_aTopology[static_cast<size_t>(point)].push_back(face);
}

// Rebuilds all lists in two passes, counting first and filling second. Faces (1,2,3) and (1,3,4)
// give the counts 2, 1, 2, 1, and list 0 then holds faces 1 and 2, in ascending order.
void CTriangle::addTopology() {
  m_aTopology.Reset();
  // m_nFaceLast can be -1 after a run without points, and an emptied m_aFace gives -1 here; both
  // end at the next test.
  const int last = std::min(m_nFaceLast, m_aFace.GetSize() - 1);
  if (last < 1) return;
  const TagTriangle* const faces = m_aFace.Vector().data();
  // Sized once: each list gets its final length reserved, so a million points do not
  // grow a million lists step by step.
  std::vector<int> uses(static_cast<size_t>(m_aPoint.GetSize()), 0);
  size_t top = 0;
  for (int f = 1; f <= last; ++f) {
    const TagTriangle& t = faces[f];
    for (int p : {t.p1, t.p2, t.p3}) {
      if (p < 1) continue;
      const size_t at = static_cast<size_t>(p);
      if (at > uses.size()) uses.resize(at, 0);
      // Only points up to the highest number used get a list, so m_aTopology can be shorter than
      // m_aPoint.
      if (at > top) top = at;
      ++uses[at - 1];
    }
  }
  m_aTopology.resize(top);
  CIntArray* const lists = m_aTopology.data();
  for (size_t i = 0; i < top; ++i) lists[i].reserve(static_cast<size_t>(uses[i]));
  for (int f = 1; f <= last; ++f) {
    const TagTriangle& t = faces[f];
    for (int p : {t.p1, t.p2, t.p3})
      if (p >= 1) lists[p - 1].push_back(f);
  }
}

int CTriangle::RealPointCount() const {
  const int size = m_aPoint.GetSize();
  if (m_nPoint > 0 && m_nPoint <= size) return m_nPoint;
  return size;
}

int CTriangle::Calculate() {
  m_sLastError.clear();
  InvalidateFaceIndex();
  // The frame of an earlier run is no terrain: take it out, keep points added since.
  if (m_nFrameAt >= 0 && m_nFrameAt + 3 <= m_aPoint.GetSize()) {
    JPoint3dArray kept;
    kept.Vector().reserve(static_cast<size_t>(m_aPoint.GetSize()));
    // With the frame at 100 in a list of 105, points 0 to 99 stay and 103 and 104 move down to 100
    // and 101.
    for (int i = 0; i < m_aPoint.GetSize(); ++i)
      if (i < m_nFrameAt || i >= m_nFrameAt + 3) kept.Add(m_aPoint[i]);
    if (m_aVertex.GetSize() > m_nFrameAt) {
      const int cut = std::min(3, m_aVertex.GetSize() - m_nFrameAt);
      m_aVertex.RemoveAt(m_nFrameAt, cut);
    }
    m_aPoint.Reset();
    m_aPoint.Vector() = std::move(kept.Vector());
    m_aPoint.SetTreeIs3D(0);
  }
  m_nFrameAt = -1;
  const int n = m_aPoint.GetSize();
  if (n == 0) {
    m_nFaceLast = -1;
    m_sLastError = "没有高程点，无法生成三角网";
    return -1;
  }
  std::vector<double> xy(2 * static_cast<size_t>(n) + 6);
  // Elevation plays no part in a plan triangulation, so a bad z is only reported at the end and
  // the mesh is still built.
  bool nanZ = false;
  for (int i = 0; i < n; ++i) {
    const JPoint3d& p = m_aPoint[i];
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
      // A point without a plan position cannot be placed: refuse the whole set.
      m_nPoint = n;
      m_aFace.RemoveAll();
      m_aFace.Vector().emplace_back();
      m_nFaceLast = 0;
      m_aTopology.Reset();
      m_sLastError = plat::CFormat("第%d个高程点的坐标无效，无法生成三角网", i + 1);
      return 0;
    }
    if (!std::isfinite(p.z)) nanZ = true;
    xy[2 * static_cast<size_t>(i)] = p.x;
    xy[2 * static_cast<size_t>(i) + 1] = p.y;
  }
  m_nPoint = n;
  double frame[6];
  quor::terrain::FrameVertices(xy.data(), n, quor::terrain::kFrameFactor, frame);
  for (int k = 0; k < 6; ++k) xy[2 * static_cast<size_t>(n) + k] = frame[k];
  m_nFrameAt = n;
  // Appended in the same order as in xy, so the engine's point number p is m_aPoint[p - 1] for
  // frame vertices as well.
  for (int k = 0; k < 3; ++k) m_aPoint.Add(JPoint3d(frame[2 * k], frame[2 * k + 1], 0));

  CViewGlobeInfo* ui = ViewGlobeInfo();
  ui->ProgressRange(0, n, "正在计算三角网...", nullptr);
  std::vector<quor::terrain::Tri> faces;
  std::vector<std::pair<int, int>> outline;
  // About a hundred reports: 250 points give a step of 2, and fewer than 200 give a step of 1.
  const int every = std::max(1, n / 100);
  int count = quor::terrain::Triangulate(xy.data(), n, faces, [&](int i) {
    if (i % every != 0) return true;
    ui->ProgressShow(i + 1, n, std::string());
    return ui->ProgressCancelled() == 0;
  }, &outline);
  ui->ProgressKill();
  const bool failed = count < 0;
  if (failed) count = 0;
  count = quor::terrain::CompleteHull(xy.data(), faces, count, outline);

  m_aFace.RemoveAll();
  auto& vec = m_aFace.Vector();
  vec.reserve(faces.size());
  for (const auto& t : faces) vec.emplace_back(t.p1, t.p2, t.p3);
  if (vec.empty()) vec.emplace_back();
  // m_aFace may hold left-over records past count, so loops over faces must stop at m_nFaceLast,
  // not at the array size.
  m_nFaceLast = count;
  // The engine's lists are done with: their memory goes back before a million
  // point-face lists are made.
  std::vector<quor::terrain::Tri>().swap(faces);
  std::vector<std::pair<int, int>>().swap(outline);
  std::vector<double>().swap(xy);
  // Has to come after m_aFace and m_nFaceLast are set, as it reads both.
  addTopology();
  // Tested first because a failed run also has count 0 and would otherwise be reported as
  // collinear or too few points.
  if (failed)
    m_sLastError = "高程点坐标超出可精确计算的范围，无法生成三角网";
  else if (count < 1)
    m_sLastError = n < 3 ? "高程点少于3个，无法生成三角网" : "高程点共线或重合，无法生成三角网";
  else if (nanZ)
    m_sLastError = "部分高程点的高程无效";
  return count;
}
