#include <cmath>
#include <utility>

#include "QuorView/CGeometry3D.h"
#include "QuorView/JPoint3d.h"

namespace {

JPoint3d Weighted(const JPoint3d& p1, const JPoint3d& p2, double m, double n, double sum) {
  // No weights, no point between: p1 rather than infinities.
  if (sum == 0 || !std::isfinite(sum)) return JPoint3d(p1.x, p1.y, p1.z);
  return JPoint3d((m * p1.x + n * p2.x) / sum, (m * p1.y + n * p2.y) / sum,
                  (m * p1.z + n * p2.z) / sum);
}

}  // namespace

JPoint3d CGeometry3D::GetLinePartPoint(const JPoint3d& p1, const JPoint3d& p2, int m, int n) {
  const long long sum = static_cast<long long>(m) + n;
  return Weighted(p1, p2, m, n, static_cast<double>(sum));
}

JPoint3d CGeometry3D::GetLinePartPoint(const JPoint3d& p1, const JPoint3d& p2, double m, double n) {
  return Weighted(p1, p2, m, n, m + n);
}

void CGeometry3D::RotatePoint(JPoint3d center, JPoint3d& pt, double angle) {
  if (pt == center || !std::isfinite(angle)) return;
  // The plan offset turns; a height difference to the centre is no part of the radius.
  const double dx = pt.x - center.x;
  const double dy = pt.y - center.y;
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  pt.x = center.x + dx * c - dy * s;
  pt.y = center.y + dx * s + dy * c;
}

void CGeometry3D::SwapPoint(JPoint3d& a, JPoint3d& b) { std::swap(a, b); }

void CGeometry3D::Swap(int& a, int& b) { std::swap(a, b); }

void CGeometry3D::Swap(double& a, double& b) { std::swap(a, b); }

void CGeometry3D::Sort(int& a, int& b, int ascending) {
  if (ascending ? a > b : a < b) std::swap(a, b);
}

void CGeometry3D::Sort(double& a, double& b, int ascending) {
  // Unordered values (NaN) compare false both ways and stay where they are.
  if (ascending ? a > b : a < b) std::swap(a, b);
}

JPoint3d CGeometry3D::GetMidPoint(JPoint3d a, JPoint3d b) {
  return JPoint3d(a.x / 2 + b.x / 2, a.y / 2 + b.y / 2, a.z / 2 + b.z / 2);
}
