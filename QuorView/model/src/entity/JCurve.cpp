// The curve base: neutral answers every curve type can refine.
#include "QuorView/JCurve.h"

#include <cmath>

#include <algorithm>
#include <utility>
#include <vector>

PLAT_IMPLEMENT_SERIAL(JCurve, JImage, 1)

JCurve::~JCurve() = default;

JImage* JCurve::clone() const { return new JCurve(*this); }

std::string JCurve::IsA() const { return desc(); }
std::string JCurve::IsB() const { return desc(); }
std::string JCurve::IsC() const { return desc(); }

int JCurve::getPointStart(JPoint3d&) const { return 0; }
int JCurve::getPointEnd(JPoint3d&) const { return 0; }
int JCurve::setPointStart(JPoint3d) { return 0; }
int JCurve::setPointEnd(JPoint3d) { return 0; }

// The fraction of the length at which the point lies, added to param.
int JCurve::getParamAtPoint(const JPoint3d& p, double& param) const {
  double dist = 0;
  if (!getDistAtPoint(p, dist, 1)) return 0;
  double length = 0;
  if (!getEndDist(length, 1)) return 0;
  if (std::fabs(length) < 1e-5) return 0;
  param += dist / length;
  return 1;
}

// A curve measured by length (line, arc) runs its parameter 0..1; one that has no
// length (circle, bare curve) has no parameter to end at.
int JCurve::getEndParam(double& param) const {
  double length = 0;
  if (!getEndDist(length, 1)) return 0;
  param = 1;
  return 1;
}

// The parameter is the fraction of the length; beyond 1 counts as the end.
int JCurve::getPointAtParam(double param, JPoint3d& p) const {
  double length = 0;
  if (!getEndDist(length, 1)) return 0;
  if (param > 1) param = 1;
  return getPointAtDist(param * length, p, 1);
}

int JCurve::getDistAtPoint(const JPoint3d&, double&, int) const { return 0; }
int JCurve::getEndDist(double&, int) const { return 0; }
int JCurve::getPointAtDist(double, JPoint3d&, int) const { return 0; }
int JCurve::getClosestPoint(const JPoint3d&, JPoint3d&, int) const { return 0; }

double JCurve::getEndDist(int option) const {
  double length = 0;
  getEndDist(length, option);
  return length;
}

int JCurve::SortPointByDist(JPoint3dArray& points, JPoint3dArray& measured) {
  const double total = getEndDist(1);
  const bool closed = isClosed() != 0;
  const int n = measured.GetSize();
  std::vector<double> dist(static_cast<std::size_t>(n), 0.0);
  for (int i = 0; i < n; ++i) {
    double d = 0;
    getDistAtPoint(measured[i], d, 1);
    // A point at the end of a closed curve counts as its start.
    if (d > total - 1e-5) d = closed ? 0 : total;
    dist[static_cast<std::size_t>(i)] = d;
  }
  const int count = std::min(n, points.GetSize());
  for (int i = 0; i < count; ++i) {
    int best = i;
    for (int j = i + 1; j < count; ++j)
      if (dist[static_cast<std::size_t>(j)] <= dist[static_cast<std::size_t>(best)]) best = j;
    if (best != i) {
      std::swap(dist[static_cast<std::size_t>(i)], dist[static_cast<std::size_t>(best)]);
      std::swap(points[i], points[best]);
    }
  }
  return 1;
}

int JCurve::SortPointByDist(JPoint3dArray& points) { return SortPointByDist(points, points); }

int JCurve::isClosed() {
  JPoint3d a, b;
  getPointStart(a);
  getPointEnd(b);
  return a == b ? 1 : 0;
}

JPoint3dArray JCurve::GetSmoothPoint(double, double) { return JPoint3dArray(); }

JPoint3dArray JCurve::Inter(JImage*, int) { return JPoint3dArray(); }
