#include "cadhost/TextMetrics.h"

#include <algorithm>

#include "QuorStd/JFont.h"
#include "QuorView/JRect.h"
#include "QuorView/JText.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/AcDbText.h"

namespace cadhost {

namespace {

// The suite's alignment codes: left end of the baseline.
constexpr int kLeft = 0, kBaseline = 3;

std::string WithShx(std::string file) {
  if (file.empty()) return file;
  const std::size_t dot = file.find_last_of('.');
  const std::size_t slash = file.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) file += ".shx";
  return file;
}

}  // namespace

bool MeasureTextLine(const std::string& text, const std::string& typeface, const std::string& shapeFont,
                     const std::string& bigFont, double height, double widthFactor, TextBox& box) {
  if (text.empty() || !(height > 0)) return false;
  const double factor = widthFactor > 0 ? widthFactor : 1.0;
  // Laid out at unit height and scaled: extents stay exact at any size and position.
  JFont font("HOST", "HOST", typeface.empty() ? WithShx(shapeFont) : typeface,
             typeface.empty() ? WithShx(bigFont) : std::string(), 1.0, factor);
  if (font.IsShx()) font.ValidShxFileExist();
  // Made, the text has measured itself; it only marks its outlines stale for whoever
  // draws it, and asking for its extents again would measure the same glyphs twice.
  JText t(JPoint3d(0, 0, 0), text, 0.0, font, kLeft, kBaseline);
  const JRect r = t.m_Rect.isValid(0) ? t.m_Rect : t.getGeomExtents();
  if (!r.isValid(0)) return false;
  const JPoint3d lo = r.minPoint(), hi = r.maxPoint();
  box.left = std::min(lo.x, hi.x) * height;
  box.right = std::max(lo.x, hi.x) * height;
  box.bottom = std::min(lo.y, hi.y) * height;
  box.top = std::max(lo.y, hi.y) * height;
  return box.right > box.left;
}

void TextFonts(const AcDbText* text, std::string& typeface, std::string& file, std::string& big) {
  typeface.clear(), file.clear(), big.clear();
  AcDbTextStyleTableRecord* style = nullptr;
  if (text && acdbOpenObject(style, text->textStyle(), AcDb::kForRead) == Acad::eOk) {
    bool bold = false, italic = false;
    int charset = 0, pitch = 0;
    style->font(typeface, bold, italic, charset, pitch);
    const ACHAR* f = nullptr;
    style->fileName(f);
    file = f ? f : "";
    style->bigFontFileName(f);
    big = f ? f : "";
    style->close();
  } else {
    file = "txt";
  }
}

bool MeasureText(const AcDbText* text, TextBox& box) {
  if (!text) return false;
  std::string typeface, file, big;
  TextFonts(text, typeface, file, big);
  return MeasureTextLine(text->textStringConst(), typeface, file, big, text->height(), text->widthFactor(), box);
}

}  // namespace cadhost
