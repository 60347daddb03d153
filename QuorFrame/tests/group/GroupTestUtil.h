#pragma once
// Shared pieces of the group tests: the group types registered as the frame library's
// start-up registers them, lines placed about a site origin, and box checks whose
// tolerance follows the size of the box, never its distance from the origin.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "EntityRecordBytes.h"
#include "QuorFrame/JGroup.h"
#include "QuorFrame/JLod.h"
#include "QuorFrame/JQcGroup.h"
#include "QuorView/JBoundingBox.h"
#include "QuorView/JLine.h"

namespace grouptest {

inline void RegisterGroupTypes() {
  JGroup::RxInit();
  JQcGroup::RxInit();
  JLod::RxInit();
}

// The origin, a site in eastings and northings, and a zone-prefixed site.
struct Site {
  const char* name;
  JPoint3d origin;
};
inline const Site kSites[] = {
    {"origin", JPoint3d(0, 0, 0)},
    {"survey", JPoint3d(500000, 4000000, 120)},
    {"zone", JPoint3d(39500000, 4000000, 120)},
};

inline JLine* LineAt(const JPoint3d& o, JPoint3d a, JPoint3d b) {
  return new JLine(o + a, o + b, "0");
}

// Both corners within a millionth of the box's own size (and never looser than a
// tenth of a micrometre on a box of a few metres).
inline void ExpectBox(const JBoundingBox& box, const JPoint3d& lo, const JPoint3d& hi) {
  ASSERT_TRUE(box.isValid(0.0));
  const double size = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
  const double tol = 1e-8 * size;
  EXPECT_NEAR(box.XMin(), lo.x, tol);
  EXPECT_NEAR(box.YMin(), lo.y, tol);
  EXPECT_NEAR(box.ZMin(), lo.z, tol);
  EXPECT_NEAR(box.XMax(), hi.x, tol);
  EXPECT_NEAR(box.YMax(), hi.y, tol);
  EXPECT_NEAR(box.ZMax(), hi.z, tol);
}

// The record of an empty bill (version 0, empty name, no items), a quaternion and a
// matrix, spelled out.
inline std::string EmptyBillRecord() {
  return quortest::Le32(0) + quortest::Narrow("") + quortest::Le32(0);
}
inline std::string QuatRecord(double x, double y, double z, double w) {
  using quortest::F64;
  return quortest::Le32(0) + F64(x) + F64(y) + F64(z) + F64(w);
}
inline std::string MatrixRecord(const double (&m)[16]) {
  std::string s = quortest::Le32(0);
  for (double v : m) s += quortest::F64(v);
  return s;
}
inline const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

}  // namespace grouptest
