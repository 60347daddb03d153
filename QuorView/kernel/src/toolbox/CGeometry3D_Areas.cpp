// Areas, volumes and the plane through three points.
#include <algorithm>
#include <cmath>

#include "QuorView/CGeometry3D.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/JVector.h"
#include "ToolboxConst.h"

using namespace toolbox;

double CGeometry3D::Area(const JPoint3dArray& pts) {
  const int n = pts.GetSize();
  if (n < 3) return 0;
  // Measured from the centre of the plan extent so that far-off coordinates keep
  // their precision in the products.
  double minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
  for (int i = 1; i < n; ++i) {
    minX = std::min(minX, pts[i].x);
    maxX = std::max(maxX, pts[i].x);
    minY = std::min(minY, pts[i].y);
    maxY = std::max(maxY, pts[i].y);
  }
  const double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    const JPoint3d& p = pts[i];
    const JPoint3d& q = pts[(i + 1) % n];
    sum += (p.x - cx) * (q.y - cy) - (p.y - cy) * (q.x - cx);
  }
  const double area = sum / 2;
  return std::isnan(area) ? 0 : area;
}

double CGeometry3D::GetAreaFromPt3(JPoint3d p1, JPoint3d p2, JPoint3d p3) {
  return Area(JPoint3dArray(p1, p2, p3));
}

double CGeometry3D::Area(JPoint3d p1, JPoint3d p2, JPoint3d p3) {
  const double a = GetLength(p1, p2, 1);
  const double b = GetLength(p1, p3, 1);
  const double c = GetLength(p2, p3, 1);
  if (a + b <= c || a + c <= b || b + c <= a) return 0;
  const double s = (a + b + c) / 2;
  const double h = s * (s - a) * (s - b) * (s - c);
  return h > 0 ? std::sqrt(h) : 0;
}

double CGeometry3D::Area(JVector v1, JVector v2) {
  return Area(JPoint3d(0, 0, 0), JPoint3d(v1.x, v1.y, v1.z), JPoint3d(v2.x, v2.y, v2.z));
}

namespace {

double Det(const JPoint3d& p, const JPoint3d& q, const JPoint3d& r) {
  return p.x * (q.y * r.z - q.z * r.y) - p.y * (q.x * r.z - q.z * r.x) +
         p.z * (q.x * r.y - q.y * r.x);
}

}  // namespace

double CGeometry3D::VolTet(JPoint3d a, JPoint3d b, JPoint3d c, JPoint3d d) {
  // The 4x4 determinant of the corners, taken as the 3x3 one of the edges from a:
  // the same value without the cancellation of products of survey-size coordinates.
  const double v = std::fabs(Det(b - a, c - a, d - a)) / 6;
  return std::isnan(v) ? 0 : v;
}

double CGeometry3D::VolPrism(JPoint3d a, JPoint3d b, JPoint3d c, double height) {
  const double la = GetLength(a, b, 1);
  const double lb = GetLength(b, c, 1);
  const double lc = GetLength(c, a, 1);
  const double half = (lc * lc + la * la - lb * lb) / 2;
  const double s = lc * lc * la * la - half * half;
  // Rounding makes S of a flat triangle slightly negative: its area is 0, not NaN.
  const double area = std::sqrt(std::max(0.0, s) / 4);
  const double v = area * height;
  return std::isnan(v) ? 0 : v;
}

void CGeometry3D::GetPlaneIJKValue(double& i, double& j, double& k, JPoint3d p1, JPoint3d p2,
                                   JPoint3d p3) {
  const double ux = p2.x - p1.x, uy = p2.y - p1.y, uz = p2.z - p1.z;
  const double vx = p3.x - p1.x, vy = p3.y - p1.y, vz = p3.z - p1.z;
  i = uy * vz - uz * vy;
  j = uz * vx - ux * vz;
  k = ux * vy - uy * vx;
}

void CGeometry3D::GetPlaneEquation(double& a, double& b, double& c, double& d, JPoint3d p1,
                                   JPoint3d p2, JPoint3d p3) {
  GetPlaneIJKValue(a, b, c, p1, p2, p3);
  d = -(a * p1.x + b * p1.y + c * p1.z);
}

double CGeometry3D::GetPlanePointZValueByXYPoint(JPoint3d& pt, JPoint3d p1, JPoint3d p2,
                                                 JPoint3d p3) {
  double a = 0, b = 0, c = 0;
  GetPlaneIJKValue(a, b, c, p1, p2, p3);
  double z;
  if (!(std::fabs(c) >= 1e-5))
    z = (p1.z + p2.z + p3.z) / 3;
  else  // relative to p1, the same plane without cancelling large products
    z = p1.z - (a * (pt.x - p1.x) + b * (pt.y - p1.y)) / c;
  // Heights that are not numbers leave the point as it was.
  if (std::isnan(z)) return pt.z;
  pt.z = z;
  return z;
}
