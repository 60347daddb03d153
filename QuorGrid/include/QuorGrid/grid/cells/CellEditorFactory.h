#pragma once
// The core's cells open their in-place editors through this factory, which the window
// library installs when it loads: the core never links widgets, so it sees an editor
// only as an opaque window pointer.
#include <cstdint>
#include <string>
#include <vector>

#include <QRect>

#include "QuorGrid/QuorGridExport.h"
#include "QuorGrid/grid/GridDefs.h"

class CGridModel;
class QWidget;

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
  virtual QWidget* OpenList(CGridModel* grid, const CListEditorArgs& args) = 0;
  virtual QWidget* OpenCheckList(CGridModel* grid, const CListEditorArgs& args) = 0;
  // Digits only when bDigitsOnly; alignment 0 left, 1 centre, 2 right.
  virtual QWidget* OpenText(CGridModel* grid, int nRow, int nCol, const QRect& rect, uint32_t nID,
                            const std::string& text, uint32_t nFirstChar, bool bDigitsOnly, int nAlign) = 0;
  // pTime is the cell's time, written when the edit ends; style 9 shows a time.
  virtual QWidget* OpenDateTime(CGridModel* grid, int nRow, int nCol, const QRect& rect, uint32_t nID,
                                uint32_t dwStyle, int64_t* pTime, COLORREF crFore, COLORREF crBack,
                                uint32_t nFirstChar) = 0;
  virtual QWidget* OpenRich(CGridModel* grid, int nRow, int nCol, const QRect& rect, uint32_t nID,
                            const std::string& rtf, uint32_t nFirstChar, int nAlign) = 0;
  // Ends the editor as focus loss would (its text goes to the grid).
  virtual void End(QWidget* editor) = 0;
  // Switches a character effect on for the rich editor's selection: 1 bold, 2 italic, 4 underline.
  virtual void SetRichEffect(QWidget* editor, int nEffect) = 0;

  static void Install(CCellEditorFactory* factory);
  // Null in a run without windows: cells then open no editor.
  static CCellEditorFactory* Get();
};
