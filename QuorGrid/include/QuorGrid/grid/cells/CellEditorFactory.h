#pragma once
// The core's cells open their in-place editors through this factory, which the window
// library installs when it loads: the core never links widgets, so it sees an editor
// only through the editor interface.
#include <cstdint>
#include <string>
#include <vector>

#include <QRect>

#include "QuorGrid/QuorGridExport.h"
#include "QuorGrid/grid/CCellEditor.h"
#include "QuorGrid/grid/GridDefs.h"

class CGridModel;

// What a list editor is opened with (combo, colour and font lists, combo buttons).
struct QUORGRID_EXPORT CListEditorArgs {
  int nRow = -1, nCol = -1;
  QRect rect;
  uint32_t dwStyle = 2;  // 2 drop-down with edit field, 3 drop-down list
  uint32_t nID = 0;
  COLORREF crFore = 0, crBack = 0xFFFFFF;
  std::vector<std::string> items;
  std::string initText;
  uint32_t nFirstChar = 0;
  bool bDropDownNow = true;
  int nListMode = 0;  // 1: colour list
  bool bFontList = false;
  int nFontKind = 0;
  std::vector<std::string> shxFonts;
  bool bLampColor = false;
};

class QUORGRID_EXPORT CCellEditorFactory {
 public:
  virtual ~CCellEditorFactory();
  virtual CCellEditor* OpenList(CGridModel* grid, const CListEditorArgs& args) = 0;
  virtual CCellEditor* OpenCheckList(CGridModel* grid, const CListEditorArgs& args) = 0;
  // Digits only when bDigitsOnly; alignment 0 left, 1 centre, 2 right.
  virtual CCellEditor* OpenText(CGridModel* grid, int nRow, int nCol, const QRect& rect, uint32_t nID,
                            const std::string& text, uint32_t nFirstChar, bool bDigitsOnly, int nAlign) = 0;
  // pTime is the cell's time, written when the edit ends; style 9 shows a time.
  virtual CCellEditor* OpenDateTime(CGridModel* grid, int nRow, int nCol, const QRect& rect, uint32_t nID,
                                uint32_t dwStyle, int64_t* pTime, COLORREF crFore, COLORREF crBack,
                                uint32_t nFirstChar) = 0;
  virtual CCellEditor* OpenRich(CGridModel* grid, int nRow, int nCol, const QRect& rect, uint32_t nID,
                            const std::string& rtf, uint32_t nFirstChar, int nAlign) = 0;

  static void Install(CCellEditorFactory* factory);
  // Null in a run without windows: cells then open no editor.
  static CCellEditorFactory* Get();
};
