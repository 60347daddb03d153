/*
 * Builds polylines from literal point and bulge lists, copies a point array into a standard vector
 * so that it can be compared as a whole, and matches points within a tolerance.
 */
#pragma once
// Small builders shared by the polyline tests.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "QuorView/JPolyLine.h"
#include "QuorViewTestGeom.h"

namespace polytest {

using quortest::viewgeom::P;

inline JPolyLine Make(std::initializer_list<JPoint3d> pts,
                      std::initializer_list<double> bulges = {}, int closed = 0) {
  JPolyLine pl;
  for (const auto& p : pts) pl.m_Points.Add(p);
  pl.m_Bulges = CDoubleArray(bulges);
  pl.m_bClosed = closed;
  return pl;
}

inline std::vector<JPoint3d> Points(const JPoint3dArray& a) {
  return std::vector<JPoint3d>(a.begin(), a.end());
}

// The tolerance is inclusive and applies to each axis alone, so with tol 1 a point off by 1 in x,
// y and z still matches.
MATCHER_P2(Near3, expected, tol, "") {
  return std::fabs(arg.x - expected.x) <= tol && std::fabs(arg.y - expected.y) <= tol &&
         std::fabs(arg.z - expected.z) <= tol;
}

}  // namespace polytest
