#pragma once
// A text style value: the suite's font fields together with the drawing's text style
// record they stand for. Texts take the record, the height and the width factor.
#include "QuorCADStd/QuorCADStdExport.h"
#include "QuorStd/JFont.h"
#include "cadhost/AcDbObjectId.h"

class QUORCADSTD_EXPORT CAcTextStyle : public JFont {
 public:
  CAcTextStyle() = default;
  explicit CAcTextStyle(const JFont& font) : JFont(font) {}
  // The record's name, fonts and width factor (its xScale); the height given, or the
  // record's fixed height when none is given (0).
  CAcTextStyle(AcDbObjectId styleId, double height);
  CAcTextStyle(const CAcTextStyle&) = default;
  CAcTextStyle& operator=(const CAcTextStyle&) = default;
  ~CAcTextStyle() override;

  AcDbObjectId GetTextStyleId() const { return m_idTextStyle; }
  void SetTextStyleId(AcDbObjectId id) { m_idTextStyle = id; }
  double GetTextHeight() const { return Height; }
  double GetWidthFactor() const { return WidthFactor; }

  AcDbObjectId m_idTextStyle;
};
