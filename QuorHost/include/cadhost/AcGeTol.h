#pragma once
// Geometric tolerance of the host: points equal within equalPoint, vectors parallel
// within equalVector. Comparisons scale equalPoint by the size of the values compared,
// so points at survey coordinates compare as points near the origin do.
#include "cadhost/CadHostExport.h"

class CADHOST_EXPORT AcGeTol {
 public:
  AcGeTol() = default;
  double equalPoint() const { return m_point; }
  double equalVector() const { return m_vector; }
  void setEqualPoint(double v) { m_point = v; }
  void setEqualVector(double v) { m_vector = v; }

 private:
  double m_point = 1e-10;
  double m_vector = 1e-12;
};

// The tolerance used when none is given.
struct CADHOST_EXPORT AcGeContext {
  static AcGeTol gTol;
};
