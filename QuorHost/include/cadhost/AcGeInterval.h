#pragma once
// A closed range of curve parameters.
#include "cadhost/CadHostExport.h"

class CADHOST_EXPORT AcGeInterval {
 public:
  AcGeInterval() = default;
  AcGeInterval(double lower, double upper) : m_lo(lower), m_hi(upper) {}
  double lowerBound() const { return m_lo; }
  double upperBound() const { return m_hi; }
  double length() const { return m_hi - m_lo; }
  void getBounds(double& lower, double& upper) const { lower = m_lo, upper = m_hi; }
  AcGeInterval& set(double lower, double upper) { m_lo = lower, m_hi = upper; return *this; }
  bool contains(double t, double tol = 1e-12) const { return t >= m_lo - tol && t <= m_hi + tol; }

 private:
  double m_lo = 0, m_hi = 0;
};
