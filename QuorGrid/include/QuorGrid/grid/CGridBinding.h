#pragma once
// The binding side of a grid: the switches that say how a table is shown (texts turned
// between drawing and dialog form, growing the grid, fonts from text heights, button
// cells, numbered headings), the table's title block, the sizes a bind gave and the
// rules that turn a table cell's settings into a grid cell's. The grid writes the
// cells and reads them back; this part keeps what the binding needs between the two.
#include <string>
#include <unordered_map>

#include "QuorGrid/CTableTitle.h"
#include "QuorGrid/QuorGridExport.h"

class CGridModel;

class QUORGRID_EXPORT CGridBinding {
 public:
  // Pixels of a size in drawing units at a scale: trunc(scale x 5 x value + 0.5),
  // never below 0 nor past 10^9; and back.
  static int DrawingToPixels(double dScale, double dValue);
  static double PixelsToDrawing(double dScale, int nPixels) { return nPixels / (dScale * 5.0); }

  // A size a bind gave to row (bRows) or column n, kept as the table's double with
  // the pixels it gave and the line count then.
  void NoteSize(bool bRows, int n, double dValue, int nPixels, int nCount) {
    Sizes(bRows)[n] = BoundSize{dValue, nPixels, nCount};
  }
  // The size to read back: the bound double while the pixels still are what it gave
  // and the count has not changed (the user did not change it), else the pixels in
  // drawing units.
  double ReadSize(bool bRows, int n, int nPixels, int nCount, double dScale) const;

  // Header offsets: 1 with numbered headers or a column (row) label text, else 0.
  int HeaderRowOffset() const { return m_bNumberedHeader || m_title.hasTitleCol() ? 1 : 0; }
  int HeaderColOffset() const { return m_bNumberedHeader || m_title.hasTitleRow() ? 1 : 0; }

  // The binding never runs inside itself.
  bool IsUpdating() const { return m_bUpdating; }
  void SetUpdating(bool b) { m_bUpdating = b; }
  double DefTextHeight() const { return m_dDefTextHeight; }

  // ---- table settings into cell settings ----
  // A drawing alignment (h 0..2, v 0..2) as the cell's text format.
  static int CadAlignToFormat(int h, int v);
  // The picture state of a preview from its colour and black-and-white switches.
  static int ViewStateByColor(int bColor, int bBlack);
  // A colour text that sets a colour (not empty, not black-as-none).
  static bool HasColour(const std::string& s) { return !s.empty() && s != "0,0,0"; }
  // A text whose integer value a cell's check state takes ("" counts as 0).
  static bool IsCheckText(const std::string& s) { return s.empty() || s == "0" || s == "1"; }

 private:
  // The grid keeps its old member names as references to these.
  friend class CGridModel;
  struct BoundSize {
    double dValue = 0.0;
    int nPixels = -1;
    int nCount = -1;
  };
  std::unordered_map<int, BoundSize>& Sizes(bool bRows) { return bRows ? m_rowSizes : m_colSizes; }
  const std::unordered_map<int, BoundSize>& Sizes(bool bRows) const { return bRows ? m_rowSizes : m_colSizes; }

  CTableTitle m_title;
  bool m_bDrawText = true;
  bool m_bGrowRows = true;
  bool m_bGrowCols = false;
  bool m_bTextHeightFont = false;
  double m_dDefTextHeight = 3.0;
  bool m_bButtonCell = false;
  bool m_bNumberedHeader = false;
  bool m_bUpdating = false;
  std::unordered_map<int, BoundSize> m_rowSizes;
  std::unordered_map<int, BoundSize> m_colSizes;
};
