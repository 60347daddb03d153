/*
 * Fills a text style value from a style record, with the height coming from the caller or the
 * record; an id that cannot be opened leaves the remaining members at their initial values.
 */
#include "QuorCADStd/CAcTextStyle.h"

#include "QuorCADStd/CAcTextOpr.h"
#include "cadhost/AcDbSymbolTableRecords.h"

CAcTextStyle::CAcTextStyle(double height, AcDbObjectId id) : StyleId(id) {
  Height = height;
  AcDbTextStyleTableRecord* rec = nullptr;
  if (!id.isNull() && acdbOpenObject(rec, id, AcDb::kForRead) == Acad::eOk && rec) {
    WidthFactor = rec->xScale();
    rec->close();
  }
}

CAcTextStyle::CAcTextStyle(AcDbObjectId id) : StyleId(id) {
  CAcTextOpr::GetTextHeightAndFactor(id, Height, WidthFactor);
}

CAcTextStyle CAcTextStyle::GetTextStyle(const char* name, AcDbDatabase* db) {
  return CAcTextStyle(CAcTextOpr::GetTextStyleId(name, db));
}
