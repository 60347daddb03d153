#pragma once
// The borderless text editor laid over a cell while it is edited. It grows to the
// right as the text gets longer, and when it ends it hands its text and the key that
// ended it to the grid, which stores the text and may open the next cell's editor.
#include <QPlainTextEdit>
#include <string>

#include "QuorGrid/grid/CCellEditor.h"
#include "QuorGrid/ui/QuorGridUiExport.h"

class CGridModel;

// Set on every in-place editor of a cell: a grid that goes deletes its editors first, so
// none of them ends back into it.
inline constexpr char kCellEditorProperty[] = "quorCellEditor";

class QUORGRIDUI_EXPORT CInPlaceEdit : public QPlainTextEdit, public CCellEditor {
 public:
  // nStyle: 0 left, 1 centred, 2 right-aligned. nFirstChar: the key that started the
  // edit (the grid's VK_LBUTTON for a mouse start or F2).
  CInPlaceEdit(QWidget* pParent, CGridModel* pGrid, const QRect& rect, int nStyle, unsigned nID, int nRow,
               int nColumn, const std::string& sInitText, unsigned nFirstChar);
  ~CInPlaceEdit() override;

  // Reports the text to the grid once and closes the editor.
  void EndEdit();
  void End() override { EndEdit(); }
  // Widens the editor to its text (never narrower than the cell, never past the
  // parent's right edge).
  void ResizeCtrl();
  std::string GetText() const;
  int GetRow() const { return m_nRow; }
  int GetColumn() const { return m_nColumn; }
  unsigned GetLastKey() const { return m_nLastKey; }
  bool IsEnding() const { return m_bEnding; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void EndWithKey(unsigned nKey, bool bShift);

  CGridModel* m_pGrid;
  int m_nRow;
  int m_nColumn;
  unsigned m_nID;
  std::string m_sInitText;
  unsigned m_nLastKey = 0;
  bool m_bShift = false;
  bool m_bExitOnArrows;
  bool m_bEnding = false;
  QRect m_Rect;
};
