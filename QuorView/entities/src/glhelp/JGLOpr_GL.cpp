// Materials, textures and glyph texts in the current OpenGL context.
#include <GL/gl.h>

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "GlxBits.h"
#include "QuorStd/ColorIndexTable.h"
#include "QuorView/JGLOpr.h"
#include "QuorView/JRect.h"
#include "QuorView/JText.h"
#include "QuorView/ModelFiles.h"

namespace {

// A context made by Qt (GLX or EGL) or directly through GLX.
bool HaveContext() {
  return QOpenGLContext::currentContext() != nullptr || quor::glx::HaveCurrentContext();
}

// Shifts in plan by n along angle (radians); z is untouched.
void Move(JPoint3d& p, double n, double angle) {
  p.x += n * std::cos(angle);
  p.y += n * std::sin(angle);
}

}  // namespace

void JGLOpr::AddMaterial(const JMaterial& m) {
  if (!HaveContext()) return;
  const JGLColor a = m.GetAmbient(), d = m.GetDiffuse(), s = m.GetSpecular(), e = m.GetEmission();
  // The coefficients go into the alpha slot and do not scale the colour. With OpenGL lighting on,
  // the alpha of a lit vertex is the diffuse one, so GetDiffuseCoeff decides how opaque the
  // surface is when blended.
  const GLfloat ambient[4] = {a.GetRed(), a.GetGreen(), a.GetBlue(), m.GetAmbientCoeff()};
  const GLfloat diffuse[4] = {d.GetRed(), d.GetGreen(), d.GetBlue(), m.GetDiffuseCoeff()};
  const GLfloat specular[4] = {s.GetRed(), s.GetGreen(), s.GetBlue(), m.GetSpecularCoeff()};
  const GLfloat emission[4] = {e.GetRed(), e.GetGreen(), e.GetBlue(), e.GetAlpha()};
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, m.GetShininessCoeff());
}

int JGLOpr::LoadTexture(const QImage& image) {
  // Zero means no texture: OpenGL never generates the name 0. A null picture and a missing context
  // both end here, before any GL call.
  if (image.isNull() || !HaveContext()) return 0;
  const bool alpha = image.hasAlphaChannel();
  // Tightly packed rows, so the unpack alignment of 1 matches whatever the width.
  const QImage px = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
  // QImage pads each scan line to a multiple of 4 bytes. An RGB row 5 pixels wide has 15 bytes of
  // colour but occupies 16, so only width * bpp bytes are copied from each.
  std::vector<std::uint8_t> rows;
  const int bpp = alpha ? 4 : 3;
  rows.reserve(static_cast<std::size_t>(px.width()) * px.height() * bpp);
  for (int y = 0; y < px.height(); ++y) {
    const std::uint8_t* line = px.constScanLine(y);
    rows.insert(rows.end(), line, line + static_cast<std::size_t>(px.width()) * bpp);
  }
  GLuint name = 0;
  glGenTextures(1, &name);
  if (!name) return 0;
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_RGBA : GL_RGB, px.width(), px.height(), 0,
               alpha ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, rows.data());
  // Afterwards no 2D texture is bound and texturing is off, whatever was set before; drawing code
  // has to enable and bind for itself. The unpack alignment stays at 1.
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_TEXTURE_2D);
  return static_cast<int>(name);
}

int JGLOpr::LoadTexture(const std::string& path) {
  // A DIB's rows run bottom-up, which is also the order OpenGL takes them in.
  return LoadTexture(LoadImageFile(path, 0));
}

int JGLOpr::LoadTexture(JTexture& texture) {
  // One upload per texture. The flag is also set when decoding gave 0, so a bad picture is not
  // decoded again on each call. With neither a file nor bytes it stays clear, and a later call can
  // still load.
  if (texture.m_bUploaded) return texture.m_nTexName;
  std::error_code ec;
  const std::string& path = texture.m_sFullPath;
  // The error_code form returns false instead of throwing on an unreadable path, which lets the
  // embedded bytes take over.
  if (!path.empty() && std::filesystem::is_regular_file(path, ec)) {
    texture.m_nTexName = LoadTexture(path);
  } else if (!texture.m_aData.empty()) {
    // The bytes come from drawing files: decoded in memory, never written under a name
    // the file chose.
    texture.m_nTexName = LoadTexture(LoadImageFile(texture.m_aData, 0));
  } else {
    return texture.m_nTexName;
  }
  texture.m_bUploaded = 1;
  return texture.m_nTexName;
}

void JGLOpr::TextBox(const JPoint3d& p, double angle, double cx, double cy, int hAlign, int vAlign,
                     JRect* rect, JPoint3d* insert) {
  // h is the truncated upper share of the cell and d the share below it. A cy of 20 gives h = 16
  // and d = 3.4.
  const double h = std::trunc(0.83 * cy), d = 0.17 * cy, w = cx;
  const double up = angle + M_PI / 2, down = angle + 3 * M_PI / 2, back = angle + M_PI,
               forward = angle;
  if (insert) {
    // With those numbers the insertion point moves down 12.6 for vAlign 0, down 8 for 1 and up 3.4
    // for any 2, all along the text's turned axes. It then goes back half the width for hAlign 1,
    // or all of it for 2.
    JPoint3d q(p.x, p.y, 0);
    if (vAlign == 0) Move(q, h - d, down);
    else if (vAlign == 1) Move(q, h / 2, down);
    else if (vAlign == 2) Move(q, d, up);
    if (hAlign == 1) Move(q, w / 2, back);
    else if (hAlign == 2) Move(q, w, back);
    *insert = q;
  }
  // A rectangle that already passes isValid(0) is left as it is, so the caller must hand in an
  // invalid one to have it measured.
  if (rect && !rect->isValid(0)) {
    JPoint3d A(p.x, p.y, 0);
    Move(A, d / 2, up);
    // A and B become the left corners, C and D the right ones; A and C are upper, B and D lower.
    // For h = 16, d = 3.4 and vAlign 1 they run from 6.3 above p to 9.7 below it.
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
    // The turned corners are enclosed in an upright rectangle, given as left, top, right, bottom
    // with top as the larger y.
    JRect r(std::min({A.x, B.x, C.x, D.x}), std::max({A.y, B.y, C.y, D.y}),
            std::max({A.x, B.x, C.x, D.x}), std::min({A.y, B.y, C.y, D.y}));
    // A degenerate box, as for text of no width, is replaced by a one-by-one rectangle at A.
    if (!r.isValid(0)) r = JRect(A.x, A.y + 1, A.x + 1, A.y);
    *rect = r;
  }
}

void JGLOpr::DrawTextW(const JPoint3d& p, const std::string& text, double angle, double height,
                       double widthFactor, int hAlign, int vAlign, int colourIndex, JRect* rect,
                       JPoint3d* insert) {
  const bool gl = HaveContext();
  if (gl) glRasterPos3d(p.x, p.y, p.z);
  // Fonts need the font system of a GUI application; without one nothing is measured.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  QFont font(QStringLiteral("Times New Roman"));
  // Points become pixels at 96 per inch after dropping the fraction: 12.7 gives 12, then 16
  // pixels. A height below 1 gives 0, which Qt does not accept as a pixel size, so the font's
  // default size stays.
  const double pixels = std::trunc(height) * 96.0 / 72.0;
  if (pixels > 0.99999) {
    font.setPixelSize(static_cast<int>(pixels));
    font.setStretch(std::clamp(static_cast<int>(100 * widthFactor), 1, 4000));
  }
  font.setStyleStrategy(QFont::NoAntialias);
  // The decoded text is held in a string that grows with it: no fixed buffer to overrun.
  const QString decoded = QString::fromStdString(JText::DecodeText(text));
  const QFontMetricsF metrics(font);
  // Measuring needs no OpenGL context, so rect and insert are filled even when nothing can be
  // drawn.
  TextBox(p, angle, metrics.horizontalAdvance(decoded), metrics.height(), hAlign, vAlign, rect,
          insert);
  if (!gl || decoded.isEmpty()) return;
  // The glyphs as one bitmap at the raster position, in the text colour.
  const QSize size(std::max(1, static_cast<int>(std::ceil(metrics.horizontalAdvance(decoded)))),
                   std::max(1, static_cast<int>(std::ceil(metrics.height()))));
  QImage glyphs(size, QImage::Format_RGBA8888);
  glyphs.fill(Qt::transparent);
  {
    QPainter painter(&glyphs);
    // Red sits in the lowest byte: 0x0000FF is pure red.
    const auto rgb = static_cast<std::uint32_t>(GetRGBByIndex(colourIndex, 0));
    painter.setPen(QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF));
    painter.setFont(font);
    // drawText places the baseline, so the text starts one ascent below the top edge.
    painter.drawText(QPointF(0, metrics.ascent()), decoded);
  }
  // glDrawPixels takes the bottom row first, while QImage stores the top row first.
  const QImage upright = glyphs.mirrored(false, true);
  glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_PIXEL_MODE_BIT);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Pixel storage is client state that glPushAttrib does not save, so it is set here rather than
  // inherited from LoadTexture.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glDrawPixels(upright.width(), upright.height(), GL_RGBA, GL_UNSIGNED_BYTE, upright.constBits());
  glPopAttrib();
}
