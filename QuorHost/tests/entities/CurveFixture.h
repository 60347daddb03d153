#pragma once
// The site and tolerance the curve tests measure at. The tests that use them are
// written inside the namespace: a using-directive would reach the next source of a
// unity batch.
#include <gtest/gtest.h>
#include "cadhost/AcGePoint3d.h"

namespace curvetest {

inline const AcGePoint3d kSite(512000.0, 4012000.0, 95.0);
inline const double kTol = 1e-9 * 4.1e6;  // relative to the coordinates' size

inline void expectNear(const AcGePoint3d& a, const AcGePoint3d& b, double tol = kTol) {
  EXPECT_LE(a.distanceTo(b), tol) << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                  << ", " << b.z << ")";
}

}  // namespace curvetest
