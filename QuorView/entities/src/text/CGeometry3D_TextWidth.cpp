// Text width by drawing: a text entity is drawn once into a throw-away metafile
// device that measures with the face's own advances, and its cached rectangle, which
// the drawing settles, is measured.
#include "QuorStd/JFont.h"
#include "QuorView/CGeometry3D.h"
#include "QuorView/JText.h"
#include "textdraw/FaceMeasureDC.h"

namespace {

double MeasureDrawn(JText& t, double scale) {
  textdraw::CFaceMeasureDC dc(96, true);
  t.Draw(&dc, JPoint3d(0, 0, 0), scale, 0);
  // The rectangle the drawing left, not GetRect(): that would rebuild it from the
  // glyph outlines instead of the drawn cell.
  return t.m_Rect.Width();
}

}  // namespace

double CGeometry3D::GetTextWidth(const std::string& text, const std::string& styleName,
                                 double height, double widthFactor, double scale) {
  JText t;
  t.m_sText = text;
  t.m_nHorzAlign = 1;
  t.m_nVertAlign = 1;
  t.m_sStyle = styleName;
  t.m_dHeight = height;
  t.m_dWidthFactor = widthFactor;
  return MeasureDrawn(t, scale);
}

double CGeometry3D::GetTextWidth(const std::string& text, const JFont& style, double scale) {
  JText t;
  t.m_sText = text;
  t.m_nHorzAlign = 1;
  t.m_nVertAlign = 1;
  t.m_sStyle = style.StyleName;
  t.m_dHeight = style.Height;
  t.m_dWidthFactor = style.WidthFactor;
  t.m_Font = style;
  return MeasureDrawn(t, scale);
}
