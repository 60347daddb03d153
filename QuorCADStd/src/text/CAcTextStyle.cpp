/*
 * Reads a text style record of the drawing into a plain style description; what the record cannot
 * supply keeps its initial value.
 */
#include "QuorCADStd/CAcTextStyle.h"

#include "cadhost/AcDbObject.h"
#include "cadhost/AcDbSymbolTableRecords.h"

CAcTextStyle::~CAcTextStyle() = default;

CAcTextStyle::CAcTextStyle(AcDbObjectId styleId, double height) : m_idTextStyle(styleId) {
  Height = height;
  AcDbTextStyleTableRecord* rec = nullptr;
  if (acdbOpenObject(rec, styleId, AcDb::kForRead) != Acad::eOk || !rec) return;
  const ACHAR* name = nullptr;
  if (rec->getName(name) == Acad::eOk && name) StyleName = name;
  std::string face;
  bool bold = false, italic = false;
  int charset = 0, pitch = 0;
  const ACHAR* file = nullptr;
  // The font file name counts only when the record yields no typeface name.
  if (rec->font(face, bold, italic, charset, pitch) == Acad::eOk && !face.empty())
    FontName = face;
  else if (rec->fileName(file) == Acad::eOk && file)
    FontName = file;
  const ACHAR* big = nullptr;
  if (rec->bigFontFileName(big) == Acad::eOk && big) BigFontName = big;
  WidthFactor = rec->xScale();
  // A positive height from the caller wins; with 0 passed and a record size of 2.5, Height becomes
  // 2.5. The negated test also catches NaN.
  if (!(Height > 0) && rec->textSize() > 0) Height = rec->textSize();
  rec->close();
}
