#include "QuorView/JGLOpr.h"

#include <cstdint>

#include "QuorStd/ColorIndexTable.h"
#include "QuorView/JRenderer.h"

JGLColor JGLOpr::J2GL(unsigned long rgb, double alpha) {
  return JGLColor(static_cast<float>((rgb & 0xFF) / 255.0),
                  static_cast<float>(((rgb >> 8) & 0xFF) / 255.0),
                  static_cast<float>(((rgb >> 16) & 0xFF) / 255.0), static_cast<float>(alpha));
}

JGLColor JGLOpr::J2GL(int colourIndex, double alpha, int option) {
  return J2GL(static_cast<unsigned long>(static_cast<std::uint32_t>(GetRGBByIndex(colourIndex, option))),
              alpha);
}

void JGLOpr::DrawColor(int r, int g, int b, double alpha) {
  JRenderer* renderer = JRenderer::Current();
  if (renderer) renderer->Color(r / 255.0, g / 255.0, b / 255.0, alpha);
}

void JGLOpr::DrawColorIndex(int colourIndex, double alpha, int option) {
  const auto bgr = static_cast<std::uint32_t>(GetRGBByIndex(colourIndex, option));
  DrawColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
            static_cast<int>((bgr >> 16) & 0xFF), alpha);
}

void JGLOpr::DrawPoint(const JPoint3d& p) {
  JRenderer* r = JRenderer::Current();
  if (r) r->Vertex(p.x, p.y, p.z);
}

void JGLOpr::GL_Point(const JPoint3d& p, double scale) {
  if (scale < 1e-10) scale = 1000.0;
  JRenderer* r = JRenderer::Current();
  if (r) r->Vertex(p.x * scale, p.y * scale, p.z * scale);
}
