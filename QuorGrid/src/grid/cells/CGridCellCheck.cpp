/*
 * Gives the grid three kinds of cell: a check box, a digits-only text field and a date or time.
 * The check box is painted inside the cell and toggled by OnClick, which relies on the rectangle
 * the last Draw stored in m_Rect. The other two open an editor through CCellEditorFactory: Edit
 * sets m_bEditing and keeps the returned pointer, EndEdit asks that editor to finish, and
 * OnEndEdit clears pointer and flag. OnEndEdit therefore has to run once an editor is gone, or the
 * cell would go on using a stale pointer.
 */
#include "QuorGrid/grid/cells/CGridCellCheck.h"

#include <QPainter>

#include "QuorGrid/grid/CGridModel.h"
#include "QuorGrid/grid/GridText.h"
#include "QuorGrid/grid/cells/CGridBtnCell.h"
#include "QuorGrid/grid/cells/CellEditorFactory.h"
#include "grid/cells/CellAlign.h"

PLAT_IMPLEMENT_SERIAL(CGridCellCheck, CGridCell, 0xFFFF)
PLAT_IMPLEMENT_SERIAL(CGridCellNumeric, CGridCell, 0xFFFF)
PLAT_IMPLEMENT_SERIAL(CGridCellDateTime, CGridCell, 0xFFFF)

namespace {
int BoxSide(const CGridCellBase* cell) {
  const CGridModel* grid = cell->GetGrid();
  return grid ? grid->GetScrollBarHeight() : 17;
}
using gridcells::EditAlign;
}  // namespace

// ---- check ----

CGridCellCheck::CGridCellCheck() { CGridCellCheck::Reset(); }
CGridCellCheck::~CGridCellCheck() = default;

void CGridCellCheck::Reset() {
  CGridCell::Reset();
  m_nLastState = 0;
  m_nMode = 0;
  m_bChecked = 0;
  m_Rect = QRect();
}

CGridCellBase& CGridCellCheck::operator=(const CGridCellBase& cell) {
  if (this == &cell) return *this;
  CGridCell::operator=(cell);
  if (const auto* c = dynamic_cast<const CGridCellCheck*>(&cell)) {
    m_nLastState = c->m_nLastState;
    m_nMode = c->m_nMode;
    m_bChecked = c->m_bChecked;
    m_Rect = c->m_Rect;
  }
  return *this;
}

// With m_Rect at (100, 40) and a side of 17 the box covers x 103 to 119 and y 41 to 57. Draw and
// OnClick both use this, so the painted box and the clickable one agree.
QRect CGridCellCheck::GetCheckPlacement() const {
  const int side = BoxSide(this);
  return QRect(m_Rect.left() + 3, m_Rect.top() + 1, side, side);
}

bool CGridCellCheck::Draw(QPainter* pDC, int nRow, int nCol, QRect rect, bool bEraseBkgnd) {
  const bool done = CGridCell::Draw(pDC, nRow, nCol, rect, bEraseBkgnd);
  // Must precede GetCheckPlacement, which works from m_Rect.
  m_Rect = rect;
  if (pDC && IsShow())
    DrawFrameControl(pDC, GetCheckPlacement(), DFC_BUTTON, DFCS_BUTTONCHECK | (m_bChecked ? DFCS_CHECKED : 0));
  return done;
}

bool CGridCellCheck::GetTextRect(QRect* pRect) {
  const bool ok = CGridCell::GetTextRect(pRect);
  if (ok && pRect) {
    const int shift = BoxSide(this) + 2 * static_cast<int>(GetMargin());
    // The clamp keeps a narrow cell from getting a left edge beyond its right one: side 17 and
    // margin 3 shift by 23, so a rectangle from 10 to 20 ends with left at 20.
    pRect->setLeft(std::min(pRect->left() + shift, pRect->right()));
  }
  return ok;
}

QSize CGridCellCheck::GetCellExtent(QPainter* pDC) const {
  const int add = BoxSide(this) + 2 * static_cast<int>(GetMargin());
  return CGridCell::GetCellExtent(pDC) + QSize(add, add);
}

// Returns the previous state and, unlike OnClick, sends the parent no message. Before the first
// Draw m_Rect is empty and nothing is invalidated.
int CGridCellCheck::SetCheckState(int bChecked) {
  const int old = m_bChecked;
  m_bChecked = bChecked;
  m_nLastState = bChecked;
  if (!m_Rect.isEmpty() && GetGrid()) GetGrid()->InvalidateRect(m_Rect);
  return old;
}

// Folds any value other than 0 or 1 to 1 and stores it back, although the method is const;
// m_nLastState keeps the raw value.
int CGridCellCheck::GetCheck() const {
  if (m_bChecked != 0 && m_bChecked != 1) m_bChecked = 1;
  return m_bChecked;
}

void CGridCellCheck::OnClick(const QPoint& pt) {
  // The point arrives relative to the cell's corner, while the box is placed in the coordinates of
  // m_Rect.
  const QPoint abs = pt + m_Rect.topLeft();
  if (!gridtext::RectHolds(GetCheckPlacement(), abs)) return;
  CGridModel* grid = GetGrid();
  m_bChecked = m_bChecked ? 0 : 1;
  if (grid) grid->InvalidateRect(m_Rect);
  if (grid) {
    const CCellID focus = grid->GetFocusCell();
    // Mode 1 carries the new state down the selected rows of the focus column, mode 2 across the
    // selected columns of the focus row. Cells of other types are skipped.
    if (m_nMode == 1 && focus.col >= 0) {
      for (int row : grid->GetSelectRows())
        if (auto* c = dynamic_cast<CGridCellCheck*>(grid->GetCell(row, focus.col))) c->SetCheckState(m_bChecked);
    } else if (m_nMode == 2 && focus.row >= 0) {
      for (int col : grid->GetSelectCols())
        if (auto* c = dynamic_cast<CGridCellCheck*>(grid->GetCell(focus.row, col))) c->SetCheckState(m_bChecked);
    }
    // Sent after the selection is updated, so a parent that reads the cells now finds their new
    // states.
    SendMessageToParent(focus.row, focus.col, LVN_ENDLABELEDITW);
  }
  m_nLastState = m_bChecked;
}

// ---- numeric ----

CGridCellNumeric::CGridCellNumeric() = default;
CGridCellNumeric::~CGridCellNumeric() { CGridCellNumeric::EndEdit(); }

bool CGridCellNumeric::Edit(int nRow, int nCol, const QRect& rect, const QPoint&, uint32_t nID, uint32_t nChar) {
  m_bEditing = true;
  if (CCellEditorFactory* f = CCellEditorFactory::Get(); f && GetGrid())
    m_pEditWnd = f->OpenText(GetGrid(), nRow, nCol, rect, nID, GetText(), nChar, true, EditAlign(GetFormat()));
  return true;
}

void CGridCellNumeric::EndEdit() {
  if (m_pEditWnd)
    m_pEditWnd->End();
}

void CGridCellNumeric::OnEndEdit() {
  m_bEditing = false;
  m_pEditWnd = nullptr;
}

// Empty text passes; "12" passes, while "-1" and "1.5" do not.
bool CGridCellNumeric::ValidateEdit(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// ---- date and time ----

CGridCellDateTime::CGridCellDateTime() {
  m_cTime = gridtext::SecondsNow();
  m_dwStyle = 0;
}

CGridCellDateTime::CGridCellDateTime(uint32_t dwStyle) { Init(dwStyle); }
CGridCellDateTime::~CGridCellDateTime() { CGridCellDateTime::EndEdit(); }

void CGridCellDateTime::Init(uint32_t dwStyle) {
  m_dwStyle = dwStyle;
  // The style has to be stored first, because SetTime chooses between date and time text by it.
  SetTime(gridtext::SecondsNow());
  SetFormat(DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

std::string CGridCellDateTime::FormatTime(int64_t t, uint32_t dwStyle) {
  if (dwStyle == DTS_TIMEFORMAT) return gridtext::LocalTimeText(t, gridtext::TimeText::Time);
  if (dwStyle == 0) return gridtext::LocalTimeText(t, gridtext::TimeText::Date);
  return std::string();
}

void CGridCellDateTime::SetTime(int64_t t) {
  m_cTime = t;
  // For other styles FormatTime gives an empty string, so the guard leaves the present text alone.
  if (m_dwStyle == DTS_TIMEFORMAT || m_dwStyle == 0) m_strText = FormatTime(t, m_dwStyle);
}

CGridCellBase& CGridCellDateTime::operator=(const CGridCellBase& cell) {
  if (this == &cell) return *this;
  CGridCell::operator=(cell);
  if (const auto* c = dynamic_cast<const CGridCellDateTime*>(&cell)) {
    m_cTime = c->m_cTime;
    m_dwStyle = c->m_dwStyle;
  }
  return *this;
}

bool CGridCellDateTime::Edit(int nRow, int nCol, const QRect& rect, const QPoint&, uint32_t nID, uint32_t nChar) {
  m_bEditing = true;
  if (CCellEditorFactory* f = CCellEditorFactory::Get(); f && GetGrid())
    m_pEditWnd = f->OpenDateTime(GetGrid(), nRow, nCol, rect, nID, m_dwStyle, &m_cTime, GetTextClr(), GetBackClr(), nChar);
  return true;
}

void CGridCellDateTime::EndEdit() {
  if (m_pEditWnd)
    m_pEditWnd->End();
}

void CGridCellDateTime::OnEndEdit() {
  m_bEditing = false;
  m_pEditWnd = nullptr;
}
