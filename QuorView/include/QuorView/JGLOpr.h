#pragma once
// Colour and vertex helpers of 3-D rendering; they go to the current renderer
// (JRenderer::Current()) and do nothing when there is none.
#include "QuorView/JPoint3d.h"
#include "QuorView/QuorViewExport.h"

class QUORVIEW_EXPORT JGLOpr {
 public:
  // The colour of a colour index (GetRGBByIndex(index, option)) with the opacity alpha.
  static void DrawColorIndex(int colourIndex, double alpha, int option);
  // One vertex at p × 1000: the 3-D view works in thousandths of a drawing unit.
  // factor is accepted for the callers that pass one and does not change the vertex.
  static void GL_Point(const JPoint3d& p, double factor = 1.0);
};
