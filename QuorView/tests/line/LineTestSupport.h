#pragma once
// Checks and fixtures the line, arc, circle and point-marker tests share.
#include <gtest/gtest.h>

#include "QuorView/JPoint3d.h"
#include "QuorView/JRect.h"
#include "QuorViewTestGeom.h"

namespace linetest {

using quortest::viewgeom::ExpectPoint;

// A selection rectangle as the mouse dragged it: the corners stay in the order given,
// where the four-number constructor would sort them (and so lose a crossing drag).
inline JRect Dragged(double left, double top, double right, double bottom) {
  JRect r;
  r.left = left;
  r.top = top;
  r.right = right;
  r.bottom = bottom;
  return r;
}

}  // namespace linetest
