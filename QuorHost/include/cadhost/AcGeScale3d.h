/*
 * Holds one scale factor per axis, all 1 by default; indexing gives sz for anything but 0 or 1.
 */
#pragma once
#include "cadhost/CadHostExport.h"

class CADHOST_EXPORT AcGeScale3d {
 public:
  AcGeScale3d() = default;
  explicit AcGeScale3d(double s) : sx(s), sy(s), sz(s) {}
  AcGeScale3d(double x, double y, double z) : sx(x), sy(y), sz(z) {}
  double operator[](int i) const { return i == 0 ? sx : (i == 1 ? sy : sz); }
  double sx = 1, sy = 1, sz = 1;
};
