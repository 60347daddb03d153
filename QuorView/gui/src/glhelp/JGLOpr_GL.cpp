// Materials, textures and glyph texts in the current OpenGL context.
#include <GL/gl.h>

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "QuorStd/ColorIndexTable.h"
#include "QuorView/JGLOpr.h"
#include "QuorView/JMaterial.h"
#include "QuorView/JRect.h"
#include "QuorView/JText.h"
#include "QuorView/ModelFiles.h"
#include "glhelp/GraphicsParts.h"

namespace quorgl {

void AddMaterial(const JMaterial& m) {
  if (!HaveContext()) return;
  const JGLColor a = m.GetAmbient(), d = m.GetDiffuse(), s = m.GetSpecular(), e = m.GetEmission();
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

int LoadTexture(const QImage& image) {
  if (image.isNull() || !HaveContext()) return 0;
  const bool alpha = image.hasAlphaChannel();
  // Tightly packed rows, so the unpack alignment of 1 matches whatever the width.
  const QImage px = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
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
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_TEXTURE_2D);
  return static_cast<int>(name);
}

int LoadTexture(const std::string& path) {
  // A DIB's rows run bottom-up, which is also the order OpenGL takes them in.
  return LoadTexture(LoadImageFile(path, 0));
}

int LoadTexture(JTexture& texture) {
  if (texture.m_bUploaded) return texture.m_nTexName;
  std::error_code ec;
  const std::string& path = texture.m_sFullPath;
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

void DrawText(const JPoint3d& p, const std::string& text, double angle, double height,
              double widthFactor, int hAlign, int vAlign, int colourIndex, JRect* rect,
              JPoint3d* insert) {
  const bool gl = HaveContext();
  if (gl) glRasterPos3d(p.x, p.y, p.z);
  // Fonts need the font system of a GUI application; without one nothing is measured.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  QFont font(QStringLiteral("Times New Roman"));
  const double pixels = std::trunc(height) * 96.0 / 72.0;
  if (pixels > 0.99999) {
    font.setPixelSize(static_cast<int>(pixels));
    font.setStretch(std::clamp(static_cast<int>(100 * widthFactor), 1, 4000));
  }
  font.setStyleStrategy(QFont::NoAntialias);
  // The decoded text is held in a string that grows with it: no fixed buffer to overrun.
  const QString decoded = QString::fromStdString(JText::DecodeText(text));
  const QFontMetricsF metrics(font);
  JGLOpr::TextBox(p, angle, metrics.horizontalAdvance(decoded), metrics.height(), hAlign, vAlign, rect,
          insert);
  if (!gl || decoded.isEmpty()) return;
  // The glyphs as one bitmap at the raster position, in the text colour.
  const QSize size(std::max(1, static_cast<int>(std::ceil(metrics.horizontalAdvance(decoded)))),
                   std::max(1, static_cast<int>(std::ceil(metrics.height()))));
  QImage glyphs(size, QImage::Format_RGBA8888);
  glyphs.fill(Qt::transparent);
  {
    QPainter painter(&glyphs);
    const auto rgb = static_cast<std::uint32_t>(GetRGBByIndex(colourIndex, 0));
    painter.setPen(QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF));
    painter.setFont(font);
    painter.drawText(QPointF(0, metrics.ascent()), decoded);
  }
  const QImage upright = glyphs.mirrored(false, true);
  glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_PIXEL_MODE_BIT);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glDrawPixels(upright.width(), upright.height(), GL_RGBA, GL_UNSIGNED_BYTE, upright.constBits());
  glPopAttrib();
}

}  // namespace quorgl
