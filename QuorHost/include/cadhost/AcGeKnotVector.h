#pragma once
// The knots of a spline, non-decreasing; knots closer than the tolerance count as one.
#include <vector>
#include "cadhost/AcArray.h"
#include "cadhost/CadHostExport.h"

class CADHOST_EXPORT AcGeKnotVector {
 public:
  AcGeKnotVector() = default;
  AcGeKnotVector(int size, const double knots[], double tol = globalKnotTolerance);
  explicit AcGeKnotVector(const AcGeDoubleArray& knots, double tol = globalKnotTolerance);
  static double globalKnotTolerance;
  int length() const { return static_cast<int>(m_knots.size()); }
  double operator[](int i) const { return m_knots[i]; }
  double& operator[](int i) { return m_knots[i]; }
  double startParam() const { return m_knots.empty() ? 0 : m_knots.front(); }
  double endParam() const { return m_knots.empty() ? 0 : m_knots.back(); }
  double tolerance() const { return m_tol; }
  AcGeKnotVector& setTolerance(double tol) { m_tol = tol; return *this; }
  AcGeKnotVector& append(double knot) { m_knots.push_back(knot); return *this; }
  // How many knots equal the one at index (within the tolerance).
  int multiplicityAt(int index) const;
  bool isEqualTo(const AcGeKnotVector& other) const;
  void getDistinctKnots(AcGeDoubleArray& knots) const;
  const std::vector<double>& values() const { return m_knots; }
  AcGeDoubleArray asArray() const;

 private:
  std::vector<double> m_knots;
  double m_tol = globalKnotTolerance;
};
