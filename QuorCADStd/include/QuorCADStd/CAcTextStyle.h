#pragma once
// A text style as the drawing operations take it: the suite's text style record and the
// id of the drawing's text style record it stands for (null when unknown).
#include "QuorCADStd/QuorCADStdExport.h"
#include "QuorStd/JFont.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbObjectId.h"

class QUORCADSTD_EXPORT CAcTextStyle : public JFont {
 public:
  CAcTextStyle() = default;
  // The given height and width factor; the record is not opened.
  CAcTextStyle(double height, double widthFactor, AcDbObjectId id) : StyleId(id) {
    Height = height;
    WidthFactor = widthFactor;
  }
  // The given height; the width factor from the record when it opens.
  CAcTextStyle(double height, AcDbObjectId id);
  // Height and width factor from the record when it opens.
  explicit CAcTextStyle(AcDbObjectId id);
  CAcTextStyle(const CAcTextStyle&) = default;
  CAcTextStyle& operator=(const CAcTextStyle&) = default;
  ~CAcTextStyle() override = default;

  // The style of that name in the database (the working one when null).
  static CAcTextStyle GetTextStyle(const char* name, AcDbDatabase* db);

  AcDbObjectId StyleId;
};
