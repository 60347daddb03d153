#pragma once
// Three vectors taken together: the source or target points of a three-point warp.
#include "QuorView/JPoint3d.h"
#include "QuorView/JVector.h"
#include "QuorView/QuorViewExport.h"

struct QUORVIEW_EXPORT JVectorTriple {
  JVector vectors[3];

  // Three (0, 0, 1, 0).
  JVectorTriple() = default;
  JVectorTriple(const JVector& a, const JVector& b, const JVector& c);
  // Homogeneous plan points (p.x, p.y, 1, 0); the z values are not used.
  JVectorTriple(const JPoint3d& a, const JPoint3d& b, const JPoint3d& c);
  JVectorTriple(const JVectorTriple&) = default;
  JVectorTriple& operator=(const JVectorTriple&) = default;

  // Add or subtract v to or from each of the three (all four components).
  JVectorTriple& operator+=(const JVector& v);
  JVectorTriple& operator-=(const JVector& v);
};
