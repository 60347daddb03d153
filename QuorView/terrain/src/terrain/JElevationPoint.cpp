// Elevation point set.
#include "QuorView/JElevationPoint.h"

#include <cmath>

#include "QuorView/CGeometry3D.h"
#include "platform/UiHooks.h"

const char* const JElevationPoint::kTooFewText = "高程点太少或者在当前图形上没有找到高程点数据";

namespace {
constexpr double kSameTol = 0.00001;
}

JElevationPoint::JElevationPoint() = default;

JElevationPoint::JElevationPoint(JPoint3dArray& points) { AddElevation(points); }

JElevationPoint::JElevationPoint(const JElevationPoint& other) { *this = other; }

// Heights pair with positions by index, so both lists must keep the same length and order.
JElevationPoint& JElevationPoint::operator=(const JElevationPoint& other) {
  if (this == &other) return *this;
  // The point list copies no index: rebuild it over the copied positions.
  const JPoint3dArray src(other.m_aPosition);
  m_aPosition.Reset();
  for (int i = 0; i < src.GetSize(); ++i) {
    int idx = -1;
    // A position that AddPoint turns down is added regardless, or later heights would shift to the
    // wrong points.
    if (m_aPosition.AddPoint(src[i], idx, kSameTol) < 0) m_aPosition.Add(src[i]);
  }
  m_aElevation = other.m_aElevation;
  return *this;
}

JElevationPoint::~JElevationPoint() = default;

void JElevationPoint::Reset() {
  m_aPosition.Reset();
  m_aElevation.Reset();
}

// A height is stored only if its position was accepted, so at one plan position the first height
// wins: 5 stays when 9 follows. Returns the total number of points held, not how many were added.
int JElevationPoint::AddElevation(JPoint3dArray& points) {
  for (int i = 0; i < points.GetSize(); ++i) {
    const JPoint3d& p = points[i];
    // A point without a usable position or height is no ground: kept, it would hold its
    // plan position against a later good point and answer nothing near it.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) continue;
    int idx = -1;
    if (m_aPosition.AddPoint(JPoint3d(p.x, p.y, 0), idx, kSameTol) >= 0)
      m_aElevation.push_back(p.z);
  }
  return m_aPosition.GetSize();
}

void JElevationPoint::GetElevation(JPoint3dArray& out) {
  out.Reset();
  for (int i = 0; i < m_aPosition.GetSize(); ++i) {
    const double z = i < static_cast<int>(m_aElevation.size()) ? m_aElevation[i] : 0.0;
    out.AddPoint(JPoint3d(m_aPosition[i].x, m_aPosition[i].y, z), kSameTol);
  }
}

int JElevationPoint::IsValid() {
  if (m_aPosition.GetSize() >= 3) return 1;
  plat::Ui().Diagnostic(kTooFewText);
  return 0;
}

std::string JElevationPoint::Save() {
  JPoint3dArray pts;
  GetElevation(pts);
  return pts.GetDataToString(":", std::string());
}

// Adds to the points already held; call Reset first to replace them.
void JElevationPoint::Load(const std::string& text) {
  JPoint3dArray pts;
  pts.SetDataByString(text, ":");
  AddElevation(pts);
}

// Averages the heights of three points within radius, each weighted by one over its plan distance.
// Heights 10, 20, 30 at distances 1, 2, 2 give 35 / 2 = 17.5. The failing exits return 0 with z at
// 0, and a set of three points or fewer fails.
int JElevationPoint::FindNearElevation(double& z, JPoint3d point, double radius) {
  z = 0;
  if (m_aPosition.GetSize() != static_cast<int>(m_aElevation.size())) return 0;
  if (m_aPosition.GetSize() <= 3) return 0;
  const JPoint3d q(point.x, point.y, 0);
  const CIntArray cand = m_aPosition.FindNearPoint8(q, radius, 50);
  JPoint3dArray near;
  for (int k : cand) {
    if (k < 0 || k >= m_aPosition.GetSize()) continue;
    const JPoint3d& p = m_aPosition[k];
    // The search only proposes candidates; the measured plan distance decides.
    if (CGeometry3D::GetLength(p, q, 0) < radius) {
      const double e = k < static_cast<int>(m_aElevation.size()) ? m_aElevation[k] : 0.0;
      near.Add(JPoint3d(p.x, p.y, e));
    }
  }
  if (near.GetSize() < 3) return 0;
  if (near.GetSize() > 3) {
    near.SortPtInLine(q, 0);
    while (near.GetSize() > 3) near.RemoveAt(near.GetSize() - 1, 1);
  }
  double sum = 0, wsum = 0;
  for (int i = 0; i < near.GetSize(); ++i) {
    const double d = CGeometry3D::GetLength(near[i], q, 0);
    // This close to a point its own height is the answer, which also keeps the divisions below
    // away from zero.
    if (d < 0.01) {
      z = near[i].z;
      return 1;
    }
    sum += near[i].z / d;
    wsum += 1.0 / d;
  }
  z = sum / wsum;
  return 1;
}
