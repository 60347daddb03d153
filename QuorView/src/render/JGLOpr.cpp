/*
 * Sends indexed colours and scaled vertices to the calling thread's current renderer, and does
 * nothing when none is set.
 */
#include "QuorView/JGLOpr.h"

#include <cstdint>

#include "QuorStd/ColorIndexTable.h"
#include "QuorView/JRenderer.h"

void JGLOpr::DrawColorIndex(int colourIndex, double alpha, int option) {
  JRenderer* r = JRenderer::Current();
  if (!r) return;
  const auto bgr = static_cast<std::uint32_t>(GetRGBByIndex(colourIndex, option));
  // Red is the lowest byte, so 0x0000FF becomes (1, 0, 0).
  r->Color((bgr & 0xFF) / 255.0, ((bgr >> 8) & 0xFF) / 255.0, ((bgr >> 16) & 0xFF) / 255.0, alpha);
}

void JGLOpr::GL_Point(const JPoint3d& p, double) {
  JRenderer* r = JRenderer::Current();
  if (r) r->Vertex(p.x * 1000.0, p.y * 1000.0, p.z * 1000.0);
}
