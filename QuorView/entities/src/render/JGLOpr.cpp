/*
 * Sends colours and vertices to the current JRenderer, works out where text sits and how far it
 * reaches, and passes drawn text, materials and textures on to ViewGraphics. The colour and vertex
 * calls look up the renderer each time and do nothing while there is none. Packed colours,
 * including those GetRGBByIndex returns, are read with red in the lowest byte.
 */
#include "QuorView/JGLOpr.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "QuorStd/ColorIndexTable.h"
#include "QuorView/JRect.h"
#include "QuorView/JRenderer.h"
#include "QuorView/ViewGraphics.h"

namespace {

void Move(JPoint3d& p, double n, double angle) {
  p.x += n * std::cos(angle);
  p.y += n * std::sin(angle);
}

}  // namespace

JGLColor JGLOpr::J2GL(unsigned long rgb, double alpha) {
  // For 0xFF8000 this gives red 0, green 128/255 (about 0.5) and blue 1.
  return JGLColor(static_cast<float>((rgb & 0xFF) / 255.0),
                  static_cast<float>(((rgb >> 8) & 0xFF) / 255.0),
                  static_cast<float>(((rgb >> 16) & 0xFF) / 255.0), static_cast<float>(alpha));
}

JGLColor JGLOpr::J2GL(int colourIndex, double alpha, int option) {
  // Passing through 32 unsigned bits keeps a negative value from sign-extending into a 64-bit
  // unsigned long.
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
  // Zero and negative scales also become 1000: (1, 2, 3) with scale 0 is sent as (1000, 2000,
  // 3000).
  if (scale < 1e-10) scale = 1000.0;
  JRenderer* r = JRenderer::Current();
  if (r) r->Vertex(p.x * scale, p.y * scale, p.z * scale);
}

void JGLOpr::TextBox(const JPoint3d& p, double angle, double cx, double cy, int hAlign, int vAlign,
                     JRect* rect, JPoint3d* insert) {
  // With cy = 10, h is 8 (8.3 truncated) and d is 1.7.
  const double h = std::trunc(0.83 * cy), d = 0.17 * cy, w = cx;
  const double up = angle + M_PI / 2, down = angle + 3 * M_PI / 2, back = angle + M_PI,
               forward = angle;
  // For cy = 10 the point moves 6.3 down for vAlign 0, 4 down for 1 and 1.7 up for 2, with down
  // and up turned by angle.
  if (insert) {
    JPoint3d q(p.x, p.y, 0);
    if (vAlign == 0) Move(q, h - d, down);
    else if (vAlign == 1) Move(q, h / 2, down);
    else if (vAlign == 2) Move(q, d, up);
    if (hAlign == 1) Move(q, w / 2, back);
    else if (hAlign == 2) Move(q, w, back);
    *insert = q;
  }
  // A rectangle that already passes isValid(0) is left as it is. A and B end up as the left
  // corners, C and D as the right ones, with A and C above, all relative to the text direction.
  if (rect && !rect->isValid(0)) {
    JPoint3d A(p.x, p.y, 0);
    Move(A, d / 2, up);
    JPoint3d B = A, C = A, D = A;
    if (vAlign == 0) {
      Move(B, h - d / 2, down), Move(D, h - d / 2, down);
    } else if (vAlign == 1) {
      Move(A, h / 2 - d, up), Move(C, h / 2 - d, up);
      Move(B, h / 2 + d, down), Move(D, h / 2 + d, down);
    } else {
      Move(A, h - d / 2, up), Move(C, h - d / 2, up);
    }
    if (hAlign == 1) {
      Move(A, w / 2, back), Move(B, w / 2, back);
      Move(C, w / 2, forward), Move(D, w / 2, forward);
    } else if (hAlign == 2) {
      Move(A, w, back), Move(B, w, back);
    } else {
      Move(C, w, forward), Move(D, w, forward);
    }
    // Turned text gets the upright bounds of its four corners, with the larger y as top.
    JRect r(std::min({A.x, B.x, C.x, D.x}), std::max({A.y, B.y, C.y, D.y}),
            std::max({A.x, B.x, C.x, D.x}), std::min({A.y, B.y, C.y, D.y}));
    if (!r.isValid(0)) r = JRect(A.x, A.y + 1, A.x + 1, A.y);
    *rect = r;
  }
}

// What needs OpenGL or Qt's pictures and fonts is done by the graphics library.
void JGLOpr::DrawTextW(const JPoint3d& p, const std::string& text, double angle, double height,
                       double widthFactor, int hAlign, int vAlign, int colourIndex, JRect* rect,
                       JPoint3d* insert) {
  ViewGraphics::Get().DrawText(p, text, angle, height, widthFactor, hAlign, vAlign, colourIndex,
                               rect, insert);
}

void JGLOpr::AddMaterial(const JMaterial& material) { ViewGraphics::Get().AddMaterial(material); }

int JGLOpr::LoadTexture(const std::string& path) { return ViewGraphics::Get().LoadTexture(path); }

int JGLOpr::LoadTexture(const QImage& image) { return ViewGraphics::Get().LoadTexture(image); }

int JGLOpr::LoadTexture(JTexture& texture) { return ViewGraphics::Get().LoadTexture(texture); }
