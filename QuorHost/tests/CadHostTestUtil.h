#pragma once
// Helpers that tests of several topics of the host share. Sources name what they use
// with a using-declaration: the sources of a unity batch share one unnamed namespace.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <string>
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcGePoint3d.h"

namespace cadhosttest {

#ifdef CADHOST_TEST_MODULE_DIR
// Where the build puts the plug-in modules the tests load.
inline const std::string kModules = CADHOST_TEST_MODULE_DIR;
#endif
#ifdef CADHOST_STAGED_MODULE_DIR
// The test modules that lie inside the staged install tree's module folder.
inline const std::string kStagedModules = CADHOST_STAGED_MODULE_DIR;
#endif

inline AcDbDatabase* Db() { return acdbHostApplicationServices()->workingDatabase(); }

// Site coordinates are large: the tolerance follows the size of the point wanted.
inline void ExpectPoint(const AcGePoint3d& got, const AcGePoint3d& want, const char* what) {
  const double tol = 1e-9 * std::max({1.0, std::abs(want.x), std::abs(want.y)});
  EXPECT_NEAR(got.x, want.x, tol) << what;
  EXPECT_NEAR(got.y, want.y, tol) << what;
  EXPECT_NEAR(got.z, want.z, tol) << what;
}

}  // namespace cadhosttest
