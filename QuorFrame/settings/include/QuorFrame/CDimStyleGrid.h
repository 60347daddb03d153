#pragma once
// The dimension-style page's property grid without the window: the twenty-one style
// fields as rows of a two-column grid and back, the arrow names of the arrow row, the
// unit list and the scale steps of the spin buttons.
#include <string>
#include <vector>

#include "QuorFrame/QuorFrameExport.h"

class CGridModel;
class JDimStyle;

class QUORFRAME_EXPORT CDimStyleGrid {
 public:
  static constexpr int kRows = 22;
  // The titles of rows 1..21 (index 0 is row 1).
  static const std::vector<std::string>& Titles();
  // The arrow names offered by the arrow row, in their order.
  static std::vector<std::string> ArrowNames();

  // Columns "名称" and "值", one fixed row and column, widths 160 and 95.
  static void Setup(CGridModel& grid);
  // 22 rows: titles in column 0, the style's values in column 1.
  static void Fill(CGridModel& grid, const JDimStyle& style);
  // Rows 1..21 of column 1 into the style; 0 (nothing read) while the grid has 4 rows
  // or fewer.
  static int Read(const CGridModel& grid, JDimStyle& style);

  // The unit list: millimetres, centimetres, metres, then the stored scales.
  static std::vector<std::string> UnitList(double cadScale, double unitScale);
  // One spin step d (-1 the upper arrow, +1 the lower) from value v: 1, 5, 10 ... 100,
  // 150 ... 1000, 1500 ...
  static double SpinStep(double v, int d);
};
