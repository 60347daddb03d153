#pragma once
// A text style as the drawing operations take it: the suite's text style record and the
// id of the drawing's text style record it stands for (null when unknown).
#include "QuorStd/JFont.h"
#include "cadhost/AcDbObjectId.h"

class CAcTextStyle : public JFont {
 public:
  CAcTextStyle() = default;
  // The given height and width factor; the record is not opened.
  CAcTextStyle(double height, double widthFactor, AcDbObjectId id) : StyleId(id) {
    Height = height;
    WidthFactor = widthFactor;
  }
  CAcTextStyle(const CAcTextStyle&) = default;
  CAcTextStyle& operator=(const CAcTextStyle&) = default;
  ~CAcTextStyle() override = default;

  AcDbObjectId StyleId;
};
