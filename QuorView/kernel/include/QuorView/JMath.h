#pragma once
// Small numeric helpers shared by the mesh and solid code.
#include "QuorView/QuorViewExport.h"

class QUORVIEW_EXPORT JMath {
 public:
  // The square root of a non-negative value; 0 for a negative one (rounding noise
  // below zero must not become NaN). NaN stays NaN.
  static double sqrt(double x);
};
