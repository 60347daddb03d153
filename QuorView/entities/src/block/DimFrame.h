#pragma once
// Working values of one dimension explode: copies of the style and the scale with
// factors that are safe to divide by, the paper-to-drawing factor, the plane of the
// dimension and the rotations into and out of it.
#include <string>

#include "QuorView/CGeometry3D.h"
#include "QuorView/JDimLinear.h"
#include "QuorView/JMatrix.h"

struct JDimLinear::Frame {
  JDimStyle style;
  JDimScale scale;
  double k = 1.0;  // the scale's second value: paper sizes times k
  double X = 0.0;  // dimension-line extension beyond the arrowheads
  double s = 0.0;  // arrow size
  JPoint3d N{0, 0, 1};
  JMatrix M1, M2;   // normal onto +Z, and back
  std::string blk;  // arrow block name, upper case
};

namespace quorblock {

// Distance in space.
inline double Dist3(const JPoint3d& a, const JPoint3d& b) {
  return CGeometry3D::GetLength(a, b, 1);
}

}  // namespace quorblock
