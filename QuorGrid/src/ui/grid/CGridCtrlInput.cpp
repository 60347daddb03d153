// The window side of the mouse and the keyboard: presses select, drag dividers or
// start edits and drags; keys move the focus; the in-place editor and the title tips
// are child widgets.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimerEvent>

#include <algorithm>

#include "QuorCtrl/cad/CSetColorDlg.h"
#include "QuorGrid/grid/GridFont.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorGrid/ui/CInPlaceEdit.h"
#include "QuorGrid/ui/CTitleTip.h"

namespace {
constexpr int kCursorSizeWE = 32644, kCursorSizeNS = 32645, kCursorSizeAll = 32646, kCursorArrow = 32512;

// Kinds not listed give the arrow, so a cell may return a number unknown here without harm.
Qt::CursorShape CursorShape(int kind) {
  switch (kind) {
    case kCursorSizeWE: return Qt::SplitHCursor;
    case kCursorSizeNS: return Qt::SplitVCursor;
    case kCursorSizeAll: return Qt::SizeAllCursor;
    case 5001:
    case 5002: return Qt::CrossCursor;
    default: return Qt::ArrowCursor;
  }
}

// Returns 0 for a key the grid has no code for. Tab and Backtab give the same code, so
// keyPressEvent has to restore the shift state itself. Qt's letter keys have the values 'A' to 'Z'
// and pass unchanged.
unsigned VirtualKey(const QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return CGridModel::VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return CGridModel::VK_RETURN;
    case Qt::Key_Escape: return CGridModel::VK_ESCAPE;
    case Qt::Key_PageUp: return CGridModel::VK_PRIOR;
    case Qt::Key_PageDown: return CGridModel::VK_NEXT;
    case Qt::Key_End: return CGridModel::VK_END;
    case Qt::Key_Home: return CGridModel::VK_HOME;
    case Qt::Key_Left: return CGridModel::VK_LEFT;
    case Qt::Key_Up: return CGridModel::VK_UP;
    case Qt::Key_Right: return CGridModel::VK_RIGHT;
    case Qt::Key_Down: return CGridModel::VK_DOWN;
    case Qt::Key_Insert: return CGridModel::VK_INSERT;
    case Qt::Key_Delete: return CGridModel::VK_DELETE;
    case Qt::Key_F2: return CGridModel::VK_F2;
    default: break;
  }
  if (e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z) return static_cast<unsigned>(e->key());
  return 0;
}
}  // namespace

void CGridCtrl::SetCursorKind(int nKind) {
  m_nCursorKind = nKind;
  viewport()->setCursor(CursorShape(nKind));
}

void CGridCtrl::ShowTrackingLine(bool bVert, int nPos) {
  if (!m_pTrackLine) {
    m_pTrackLine = new QWidget(viewport());
    // The line lies under the pointer during a resize; without this attribute it would take mouse
    // events meant for the viewport.
    m_pTrackLine->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pTrackLine->setAutoFillBackground(true);
    QPalette pal = m_pTrackLine->palette();
    pal.setColor(QPalette::Window, Qt::black);
    m_pTrackLine->setPalette(pal);
  }
  const QRect client = GetClientRect();
  // The line is 2 pixels wide around the position: nPos 100 covers pixels 99 and 100.
  if (bVert)
    m_pTrackLine->setGeometry(nPos - 1, 0, 2, client.height());
  else
    m_pTrackLine->setGeometry(0, nPos - 1, client.width(), 2);
  m_pTrackLine->show();
  // Editors and tips are children of the viewport too, so the line is lifted above them.
  m_pTrackLine->raise();
}

void CGridCtrl::HideTrackingLine() {
  if (m_pTrackLine) m_pTrackLine->hide();
}

// ---- mouse ----

void CGridCtrl::mousePressEvent(QMouseEvent* event) {
  const QPoint pt = event->position().toPoint();
  if (event->button() == Qt::LeftButton)
    OnLButtonDown(event->modifiers() & Qt::ShiftModifier, event->modifiers() & Qt::ControlModifier, pt);
  else if (event->button() == Qt::RightButton)
    OnRButtonDown(pt);
  event->accept();
}

void CGridCtrl::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint pt = event->position().toPoint();
  if (event->button() == Qt::LeftButton)
    OnLButtonUp(pt);
  else if (event->button() == Qt::RightButton)
    OnRButtonUp(pt);
  event->accept();
}

void CGridCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) OnLButtonDblClk(event->position().toPoint());
  event->accept();
}

void CGridCtrl::mouseMoveEvent(QMouseEvent* event) {
  OnMouseMove(event->buttons() & Qt::LeftButton, event->position().toPoint());
  event->accept();
}

// A press on the focus cell edits it only while that cell (its merged block) is all the
// selection shows: a focus cell set without a selection, or one inside a larger range
// (a merge undone, a shift-click), is chosen first, so typing then replaces its text.
bool CGridCtrl::SelectionIsFocusBlock() const {
  const CCellID focus = GetFocusCell();
  if (!IsCellSelected(focus)) return false;
  // A merged range holding the focus replaces this single cell. With the focus at (2, 3) in a
  // block of rows 2 to 3 and columns 3 to 4, a selection of just that block passes, and one
  // reaching row 5 does not.
  CCellRange block(focus.row, focus.col, focus.row, focus.col);
  for (const CCellRange& r : GetMergedRanges())
    if (r.InRange(focus)) block = r;
  const CCellRange sel = GetSelectedCellRange();
  // A list selects whole rows: there the focus cell's row is the cell chosen.
  if (m_bListMode) return sel.GetMinRow() >= block.GetMinRow() && sel.GetMaxRow() <= block.GetMaxRow();
  // Both ranges are rectangles, so testing two opposite corners is enough.
  return block.InRange(sel.GetMinRow(), sel.GetMinCol()) && block.InRange(sel.GetMaxRow(), sel.GetMaxCol());
}

namespace {

// A null editor falls through, since qobject_cast of null is null. A combo box has a line edit
// only when it is editable.
void SelectEditorText(QWidget* editor) {
  if (auto* line = qobject_cast<QLineEdit*>(editor))
    line->selectAll();
  else if (auto* plain = qobject_cast<QPlainTextEdit*>(editor))
    plain->selectAll();
  else if (auto* rich = qobject_cast<QTextEdit*>(editor))
    rich->selectAll();
  else if (auto* combo = qobject_cast<QComboBox*>(editor); combo && combo->lineEdit())
    combo->lineEdit()->selectAll();
}

}  // namespace

// Turns a press into a mouse mode that OnMouseMove and OnLButtonUp then act on. The checks go from
// the most specific to the general: editing the focus cell, Ctrl on a selected cell, dragging,
// resizing, and at last selecting. Each early return leaves the mode, the pressed cell and the
// press point for the later events.
void CGridCtrl::OnLButtonDown(bool bShift, bool bCtrl, QPoint point) {
  HideTitleTip();
  Refresh();
  setFocus(Qt::MouseFocusReason);

  // These are stored even when the press hits no cell: OnMouseMove sees the invalid cell and then
  // just tracks the pointer.
  m_LeftClickDownPoint = point;
  m_bLMouseButtonDown = true;
  m_LeftClickDownCell = GetCellFromPt(point, true);
  if (!IsValid(m_LeftClickDownCell)) return;

  // A press without Shift starts a new range at the cell. With Shift the old anchor stays, so the
  // range extends from there; the focus cell steps in when there is no anchor yet.
  if (!bShift)
    m_Selection.SetAnchor(m_LeftClickDownCell);
  else if (!IsValid(m_Selection.Anchor()))
    m_Selection.SetAnchor(m_Selection.Focus());

  EndEditing(true);
  CGridCellBase* cell = GetCell(m_LeftClickDownCell);
  if (cell) cell->OnClickDown(GetPointClicked(m_LeftClickDownCell.row, m_LeftClickDownCell.col, point));

  bool hitText = false;
  QRect rect;
  // The rectangle starts as the whole cell and GetTextRect changes it to the text area, so a press
  // beside the text does not count as a hit.
  if (cell && GetCellRect(m_LeftClickDownCell, &rect) && cell->GetTextRect(&rect)) hitText = rect.contains(point);

  // Ctrl is excluded because it changes the selection, and sub mode -1 means that the pointer is
  // on neither the fill handle nor the drag border.
  if (m_LeftClickDownCell == GetFocusCell() && !bCtrl && hitText && IsCellEditable(GetFocusCell()) &&
      m_nDragSubMode == -1 && SelectionIsFocusBlock()) {
    // The release opens the editor; a move first turns this into a drag attempt.
    m_nMouseMode = MOUSE_PREPARE_EDIT;
    return;
  }

  if (!IsCellSelected(m_LeftClickDownCell)) {
    // Over a divider the press is going to resize, so the focus stays where it is.
    if (m_nMouseMode != MOUSE_OVER_COL_DIVIDE && m_nMouseMode != MOUSE_OVER_ROW_DIVIDE) {
      if (!IsCellFixed(m_LeftClickDownCell.row, m_LeftClickDownCell.col))
        SetFocusCell(m_LeftClickDownCell);
      else
        SetFocusCell(-1, -1);
    }
  } else {
    // Ctrl on a cell already selected is finished here, without a mouse grab or auto-scroll.
    if (bCtrl) {
      SetFocusCell(m_LeftClickDownCell);
      if (m_bListMode)
        SelectRows(m_LeftClickDownCell, true, false);
      else
        SelectCells(m_LeftClickDownCell, true, false);
      return;
    }
    if (m_bAllowDragAndDrop) {
      m_nDragSubMode = -1;
      // The copy area is tested first and so wins where it overlaps the drag area. Sub mode 1
      // means filling and 0 an ordinary drag; without a fill handle the copy area drags as well.
      if (MouseOverCopyArea(point)) {
        m_idFillSource = m_LeftClickDownCell;
        m_nMouseMode = MOUSE_PREPARE_DRAG;
        m_nDragSubMode = m_bFillHandle ? 1 : 0;
      } else if (MouseOverDragArea(point)) {
        m_nMouseMode = MOUSE_PREPARE_DRAG;
        m_nDragSubMode = 0;
      }
    }
  }

  // The viewport takes the grab: the scroll area drops mouse events sent to itself, so
  // a grab on it would never see the release that ends it.
  viewport()->grabMouse();
  // Hovering normally sets the divider mode beforehand. A press that arrives with no mode set
  // looks for a divider here.
  if (m_nMouseMode == MOUSE_NOTHING) {
    if (m_bAllowColumnResize && MouseOverColumnResizeArea(point)) {
      m_nMouseMode = MOUSE_OVER_COL_DIVIDE;
      SetCursorKind(kCursorSizeWE);
    } else if (m_bAllowRowResize && MouseOverRowResizeArea(point)) {
      m_nMouseMode = MOUSE_OVER_ROW_DIVIDE;
      SetCursorKind(kCursorSizeNS);
    }
  }

  const int capture = m_nResizeCaptureRange;
  if (m_nMouseMode == MOUSE_OVER_COL_DIVIDE) {
    m_nMouseMode = MOUSE_SIZING_COL;
    const int lastCol = m_nCols - 1;
    CCellRange visible;
    QRect visRect;
    visible = GetVisibleNonFixedCellRange(&visRect);
    // A last column narrower than the capture range is hard to hit, so a press close to the right
    // edge of the visible cells chooses it.
    if (lastCol >= 0 && GetColumnWidth(lastCol) < capture && std::abs(point.x() - visRect.right()) < capture)
      m_LeftClickDownCell.col = lastCol;
    QPoint origin;
    if (!GetCellOrigin(0, m_LeftClickDownCell.col, &origin)) return;
    // A divider resizes the column to its left. With a capture range of 3 and column 2 starting at
    // x 160, a press at 161 lies in the left band and means column 1; a press at 158 is already in
    // column 1.
    const bool leftBand = point.x() - origin.x() < capture;
    // When hidden columns must stay hidden, the search walks left past those of zero width. For a
    // press in the left band of column 3 with column 2 hidden, the cell steps to 2 here and to 1
    // below, so column 1 is resized.
    if (!m_bHiddenColUnhide && (leftBand || m_LeftClickDownCell.col != lastCol)) {
      const int d = leftBand ? 1 : 0;
      while (m_LeftClickDownCell.col - d >= 0 && GetColumnWidth(m_LeftClickDownCell.col - d) < 1)
        --m_LeftClickDownCell.col;
      if (m_LeftClickDownCell.col - d < 0) return;
    }
    ShowTrackingLine(true, point.x());
    // A last column narrower than the capture range keeps the press for itself; otherwise its left
    // band would cover it entirely and it could not be widened.
    if (leftBand && (m_LeftClickDownCell.col != lastCol || GetColumnWidth(lastCol) >= capture)) {
      --m_LeftClickDownCell.col;
      if (!GetCellOrigin(0, m_LeftClickDownCell.col, &origin)) return;
    }
    m_LastMousePoint = point;
    Refresh();
    return;
  }
  // The same steps as for columns: a divider resizes the row above it, hidden rows are passed over
  // unless they may be shown again, and a very low last row keeps the press.
  if (m_nMouseMode == MOUSE_OVER_ROW_DIVIDE) {
    m_nMouseMode = MOUSE_SIZING_ROW;
    const int lastRow = m_nRows - 1;
    QRect visRect;
    GetVisibleNonFixedCellRange(&visRect);
    if (lastRow >= 0 && GetRowHeight(lastRow) < capture && std::abs(point.y() - visRect.bottom()) < capture)
      m_LeftClickDownCell.row = lastRow;
    QPoint origin;
    if (!GetCellOrigin(m_LeftClickDownCell.row, m_LeftClickDownCell.col, &origin)) return;
    const bool topBand = point.y() - origin.y() < capture;
    if (!m_bHiddenRowUnhide && (topBand || m_LeftClickDownCell.row != lastRow)) {
      const int d = topBand ? 1 : 0;
      while (m_LeftClickDownCell.row - d >= 0 && GetRowHeight(m_LeftClickDownCell.row - d) < 1)
        --m_LeftClickDownCell.row;
      if (m_LeftClickDownCell.row - d < 0) return;
    }
    ShowTrackingLine(false, point.y());
    if (topBand && (m_LeftClickDownCell.row != lastRow || GetRowHeight(lastRow) >= capture)) {
      --m_LeftClickDownCell.row;
      if (!GetCellOrigin(m_LeftClickDownCell.row, m_LeftClickDownCell.col, &origin)) return;
    }
    m_LastMousePoint = point;
    Refresh();
    return;
  }
  // The selection must survive, as it is what gets dragged. If no move follows, OnLButtonUp treats
  // the press as a click.
  if (m_nMouseMode == MOUSE_PREPARE_DRAG) {
    m_LastMousePoint = point;
    Refresh();
    return;
  }

  // A press that selects.
  SendMessageToParent(m_LeftClickDownCell.row, m_LeftClickDownCell.col, LVN_ITEMCHANGING);
  // The earlier selection is dropped unless Ctrl, or Shift on a check box cell, asks to keep it
  // beside the new one.
  m_Selection.ClearPrevious();
  if (bCtrl || (bShift && GetCellType(m_LeftClickDownCell.row, m_LeftClickDownCell.col) == GRIDCELL_CHECK))
    m_Selection.KeepAsPrevious();
  // Rows are tested first, so a cell in the corner that is fixed both ways counts as part of the
  // fixed rows.
  if (m_LeftClickDownCell.row < m_nFixedRows) {
    OnFixedRowClick(m_LeftClickDownCell);
  } else if (m_LeftClickDownCell.col < m_nFixedCols) {
    OnFixedColumnClick(m_LeftClickDownCell);
  } else {
    m_nMouseMode = m_bListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
    OnSelecting(m_LeftClickDownCell);
    // A list selects the whole row and its focus would be the row's last cell: the cell
    // clicked is the current one, so that the next click on it edits it.
    if (m_bListMode && IsCellSelected(m_LeftClickDownCell)) SetFocusCell(m_LeftClickDownCell);
    // From here OnTimer scrolls and extends the selection until the release stops the timer.
    m_AutoScroll.start(m_nTimerInterval, this);
  }
  m_LastMousePoint = point;
  Refresh();
}

void CGridCtrl::OnMouseMove(bool bLeftDown, QPoint point) {
  const QRect client = GetClientRect();
  // Positions outside the window are left to OnTimer, which asks for the cursor position itself.
  if (m_nMouseMode != MOUSE_DRAGGING && !client.contains(point)) return;

  if (m_bLMouseButtonDown && bLeftDown && m_nMouseMode != MOUSE_NOTHING) {
    if (!IsValid(m_LeftClickDownCell)) {
      m_LastMousePoint = point;
      return;
    }
    switch (m_nMouseMode) {
      case MOUSE_SELECT_COL:
      case MOUSE_SELECT_ROW:
      case MOUSE_SELECT_CELLS: {
        const CCellID cell = GetCellFromPt(point, true);
        if (!IsValid(cell)) return;
        // Moves inside the current focus cell change nothing, so the selection is worked out only
        // when the pointer reaches another cell.
        if (cell != GetFocusCell()) {
          OnSelecting(cell);
          // A fixed cell can take the focus only while whole rows or columns are being selected.
          if (!IsCellFixed(cell.row, cell.col) || m_nMouseMode == MOUSE_SELECT_COL ||
              m_nMouseMode == MOUSE_SELECT_ROW)
            SetFocusCell(cell);
        }
        break;
      }
      case MOUSE_SIZING_ROW: ShowTrackingLine(false, point.y()); break;
      case MOUSE_SIZING_COL: ShowTrackingLine(true, point.x()); break;
      // A press on the text of the focus cell that then moves was meant as a drag, so the pending
      // edit is given up.
      case MOUSE_PREPARE_EDIT:
      case MOUSE_PREPARE_DRAG:
        m_nMouseMode = MOUSE_PREPARE_DRAG;
        OnBeginDrag();
        break;
      default: break;
    }
    m_LastMousePoint = point;
    Refresh();
    return;
  }

  // Hovering.
  if (m_bAllowColumnResize && MouseOverColumnResizeArea(point)) {
    // The cursor is set only on entering the divider, not at each move along it.
    if (m_nMouseMode != MOUSE_OVER_COL_DIVIDE) {
      SetCursorKind(kCursorSizeWE);
      m_nMouseMode = MOUSE_OVER_COL_DIVIDE;
    }
  } else if (m_bAllowRowResize && MouseOverRowResizeArea(point)) {
    if (m_nMouseMode != MOUSE_OVER_ROW_DIVIDE) {
      SetCursorKind(kCursorSizeNS);
      m_nMouseMode = MOUSE_OVER_ROW_DIVIDE;
    }
  } else if (m_nMouseMode != MOUSE_NOTHING) {
    SetCursorKind(5001);
    m_nMouseMode = MOUSE_NOTHING;
  }
  // m_nDragSubMode tells the next press what lies under the pointer: 1 the fill handle, 0 the area
  // for dragging, -1 neither.
  if (m_bAllowDragAndDrop) {
    if (MouseOverCopyArea(point)) {
      if (m_nDragSubMode != 1) {
        SetCursorKind(m_bFillHandle ? 5002 : kCursorSizeAll);
        m_nDragSubMode = m_bFillHandle ? 1 : 0;
      }
    } else if (MouseOverDragArea(point)) {
      if (m_nDragSubMode != 0) {
        if (m_bFillHandle) SetCursorKind(kCursorSizeAll);
        m_nDragSubMode = 0;
      }
    } else {
      m_nDragSubMode = -1;
    }
  }
  if (m_nMouseMode == MOUSE_NOTHING) {
    const CCellID cell = GetCellFromPt(point, true);
    if (IsValid(cell)) {
      if (!(m_bVirtualMode && !m_Editing.TitleTips()))
        if (CGridCellBase* obj = GetCell(cell)) obj->OnMouseOver();
      if (m_Editing.TitleTips()) UpdateTitleTip(cell);
      // A cell chooses its own cursor only away from the drag areas, so it cannot replace theirs;
      // 0 from the cell means the plain arrow.
      if (m_nDragSubMode == -1) {
        if (const CGridCellBase* obj = GetCell(cell)) {
          const int kind = obj->OnSetCursor();
          SetCursorKind(kind ? kind : kCursorArrow);
        }
      }
    }
  }
  m_LastMousePoint = point;
}

void CGridCtrl::OnLButtonUp(QPoint point) {
  // Kept because the flag is cleared at once, while the default branch below must still know
  // whether a press came before this release.
  const bool wasDown = m_bLMouseButtonDown;
  m_bLMouseButtonDown = false;
  // Some presses return before the grab, so the grabber is checked first.
  if (QWidget::mouseGrabber() == viewport()) viewport()->releaseMouse();
  m_AutoScroll.stop();

  const QPoint pt = GetPointClicked(GetFocusCell().row, GetFocusCell().col, point);
  const CCellID focus = GetFocusCell();
  auto pictureType = [&](const CCellID& id) {
    const CGridCellBase* c = GetCell(id);
    return c && (c->GetType() == 1 || c->GetType() == 5);
  };

  switch (m_nMouseMode) {
    case MOUSE_PREPARE_EDIT:
      // The editor opens at the release, since until then the press could still have become a
      // drag.
      OnEditCell(focus.row, focus.col, pt, VK_LBUTTON);
      // A click on the current cell opens it with its text chosen, so that typing
      // replaces it as typing after the first click does; a click in the editor then
      // places the caret for a change inside the text.
      SelectEditorText(GetInPlaceEditor());
      if (pictureType(focus)) SendMessageToParent(focus.row, focus.col, NM_CLICK);
      break;
    case MOUSE_PREPARE_DRAG:
      // The press never moved, so it was a click inside the selection: the cell and the owner hear
      // of it, and the selection is dropped between the changing and changed messages. A click on
      // the fill handle leaves the selection alone.
      if (m_nDragSubMode == 0) {
        if (CGridCellBase* c = GetCell(focus)) c->OnClick(pt);
        SendMessageToParent(m_LeftClickDownCell.row, m_LeftClickDownCell.col, NM_CLICK);
        SendMessageToParent(m_LeftClickDownCell.row, m_LeftClickDownCell.col, LVN_ITEMCHANGING);
        ResetSelectedRange();
        SendMessageToParent(GetFocusCell().row, GetFocusCell().col, LVN_ITEMCHANGED);
      } else if (pictureType(focus)) {
        SendMessageToParent(focus.row, focus.col, NM_CLICK);
      }
      break;
    case MOUSE_SIZING_COL: {
      HideTrackingLine();
      // A release at the press point is a plain click on the divider and must not change the
      // width.
      if (point != m_LeftClickDownPoint && point != QPoint(0, 0)) {
        const CCellID head = GetMergeCellID(m_LeftClickDownCell);
        QPoint origin;
        if (!GetCellOrigin(head, &origin)) break;
        const int minWidth = m_bAllowColHide ? 0 : 1;
        const int width = std::max(point.x() - origin.x(), minWidth);
        // The whole block follows the pointer: its last column takes the difference.
        const int blockRest = GetMergeCellWidth(head) - GetColumnWidth(m_LeftClickDownCell.col);
        // Take a merged block of columns 2 and 3, each 50 wide, starting at x 100, with column 3
        // being sized. A release at 230 asks for 130, the rest of the block is 50, and column 3
        // becomes 80. A release at 120 would give -30 and is raised to the minimum, which is 0
        // only where hiding is allowed.
        SetColumnWidth(m_LeftClickDownCell.col, std::max(width - blockRest, minWidth));
        // The scroll range depends on the total width, so it is renewed before the repaint.
        ResetScrollBars();
        InvalidateGrid();
      }
      break;
    }
    case MOUSE_SIZING_ROW: {
      HideTrackingLine();
      if (point != m_LeftClickDownPoint && point != QPoint(0, 0)) {
        const CCellID head = GetMergeCellID(m_LeftClickDownCell);
        QPoint origin;
        if (!GetCellOrigin(head, &origin)) break;
        const int minHeight = m_bAllowRowHide ? 0 : 1;
        // As with columns, the height is measured from the top of the merged block, and the row
        // being sized takes up the difference.
        const int height = std::max(point.y() - origin.y(), minHeight);
        const int blockRest = GetMergeCellHeight(head) - GetRowHeight(m_LeftClickDownCell.row);
        SetRowHeight(m_LeftClickDownCell.row, std::max(height - blockRest, minHeight));
        ResetScrollBars();
        InvalidateGrid();
      }
      break;
    }
    default:
      if (GetCell(m_LeftClickDownCell) && wasDown) {
        SendMessageToParent(focus.row, focus.col, NM_CLICK);
        // The cell is looked up after the notification, because the owner's handler may have
        // changed the grid.
        if (CGridCellBase* c = GetCell(focus)) {
          // The release reaches the cell first: it lets a pressed cell button up, toggles
          // a check box, opens a link or drops a list.
          c->OnClick(pt);
          std::string command;
          const ButtonCommandReader reader = GetButtonCommandReader();
          // OnClick can also lead to changes, so the pointer is compared with the grid's present
          // cell before the reader uses it.
          if (reader && GetCell(focus) == c && reader(c, &command)) {
            // Only ever through the owner's button function.
            RunButtonCommand(command);
          } else if (GetCellType(focus.row, focus.col) != GRIDCELL_CHECK) {
            SendMessageToParent(focus.row, focus.col, LVN_ITEMCHANGED);
          }
        }
      }
      break;
  }

  // Resetting the mode here, whichever branch ran, keeps a finished action from affecting the next
  // move.
  m_nMouseMode = MOUSE_NOTHING;
  SetCursorKind(5001);
  if (IsValid(m_LeftClickDownCell)) Refresh();
}

void CGridCtrl::OnLButtonDblClk(QPoint point) {
  HideTitleTip();
  Refresh();
  // Qt delivers the second press before the double click: undo what that press
  // started, so the double click sees the state the first click left.
  m_AutoScroll.stop();
  HideTrackingLine();
  // Sizing goes back to hovering over the divider, which selects the auto-size branches below. The
  // drag modes are kept and make the method return before it opens an editor.
  if (m_nMouseMode == MOUSE_SIZING_COL)
    m_nMouseMode = MOUSE_OVER_COL_DIVIDE;
  else if (m_nMouseMode == MOUSE_SIZING_ROW)
    m_nMouseMode = MOUSE_OVER_ROW_DIVIDE;
  else if (m_nMouseMode != MOUSE_PREPARE_DRAG && m_nMouseMode != MOUSE_DRAGGING)
    m_nMouseMode = MOUSE_NOTHING;
  const CCellID cell = GetCellFromPt(point, true);
  if (!IsValid(cell)) return;
  const int capture = m_nResizeCaptureRange;
  if (m_nMouseMode == MOUSE_OVER_COL_DIVIDE) {
    QPoint origin;
    if (!GetCellOrigin(0, cell.col, &origin)) return;
    // A double click in the left band fits the column before it. In the band of column 3 this
    // starts at column 2, and if that one is hidden the loop goes on to column 1.
    int col = point.x() - origin.x() < capture ? cell.col - 1 : cell.col;
    while (col >= 0 && GetColumnWidth(col) < 1) --col;
    if (col < 0) return;
    AutoSizeColumn(col, static_cast<uint32_t>(m_nAutoSizeColumnStyle), true);
    InvalidateGrid();
    return;
  }
  // Rows work alike: the band at the top of a row fits the nearest visible row above.
  if (m_nMouseMode == MOUSE_OVER_ROW_DIVIDE) {
    QPoint origin;
    if (!GetCellOrigin(cell.row, 0, &origin)) return;
    int row = point.y() - origin.y() < capture ? cell.row - 1 : cell.row;
    while (row >= 0 && GetRowHeight(row) < 1) --row;
    if (row < 0) return;
    AutoSizeRow(row, true);
    InvalidateGrid();
    return;
  }
  if (m_nMouseMode != MOUSE_NOTHING) return;
  const QPoint pt = GetPointClicked(cell.row, cell.col, point);
  CGridCellBase* obj = GetCell(cell);
  bool hitText = false;
  QRect rect;
  if (obj && GetCellRect(cell, &rect) && obj->GetTextRect(&rect)) hitText = rect.contains(point);
  // Fixed cells and clicks beside the text open no editor, but the cell still gets its double
  // click below.
  if (!IsCellFixed(cell.row, cell.col) && hitText && (IsValid(m_LeftClickDownCell) || m_bListMode))
    OnEditCell(cell.row, cell.col, pt, VK_LBUTTON);
  // The cell is looked up again because opening the editor ran other code in between.
  if ((obj = GetCell(cell))) obj->OnDblClick(pt);
  SetSelectedRange(cell.row, cell.col, cell.row, cell.col, false, true);
  // The owner is told only if the double click ended in the cell where the last press began.
  if (cell == m_LeftClickDownCell) SendMessageToParent(cell.row, cell.col, NM_DBLCLK);
}

void CGridCtrl::OnRButtonDown(QPoint) {
  // While this flag is set, UpdateTitleTip shows no tip.
  m_bRMouseButtonDown = true;
  HideTitleTip();
  Refresh();
}

void CGridCtrl::OnRButtonUp(QPoint point) {
  m_bRMouseButtonDown = false;
  const CCellID cell = GetCellFromPt(point, true);
  EndEditing(false);
  // A click past the cells is still reported, with -1 for row and column.
  if (!IsValid(cell)) {
    SendMessageToParent(-1, -1, NM_RCLICK);
    return;
  }
  SetFocusCell(-1, -1);
  // The focus is kept out of the fixed area: with one fixed row and column, a right click on
  // header (0, 4) focuses (1, 4). The cell and the owner still receive the header cell itself.
  SetFocusCell(std::max(cell.row, m_nFixedRows), std::max(cell.col, m_nFixedCols));
  if (CGridCellBase* obj = GetCell(cell)) obj->OnRClick(GetPointClicked(cell.row, cell.col, point));
  SendMessageToParent(cell.row, cell.col, NM_RCLICK);
}

void CGridCtrl::timerEvent(QTimerEvent* event) {
  if (event->timerId() == m_AutoScroll.timerId())
    OnTimer();
  else
    QAbstractScrollArea::timerEvent(event);
}

// Runs from the timer because a pointer held still outside the window sends no moves. The
// unclamped position decides whether to scroll, and the clamped one picks the cell to extend to.
// In a window 300 high, a cursor at y 340 moves the focus down and selects up to the cell at the
// bottom edge.
void CGridCtrl::OnTimer() {
  const QRect client = GetClientRect();
  QPoint pt = viewport()->mapFromGlobal(QCursor::pos());
  // During a drag over the grid, scrolling starts 10 pixels inside the edge, so the pointer can
  // stay over the window.
  const int margin = m_bDragOver ? 10 : 0;
  pt.setX(std::clamp(pt.x(), 0, std::max(0, client.width() - 1)));
  pt.setY(std::clamp(pt.y(), 0, std::max(0, client.height() - 1)));
  const QPoint raw = viewport()->mapFromGlobal(QCursor::pos());
  if (raw.y() > client.bottom() - margin) {
    if (IsValid(GetFocusCell())) OnKeyDown(VK_DOWN, false, false);
    // In the drag and fill sub modes the selection must not grow with the scrolling.
    if (m_nDragSubMode == -1) OnSelecting(GetCellFromPt(QPoint(pt.x(), client.bottom()), true));
  } else if (raw.y() < GetFixedRowHeight() + margin) {
    if (IsValid(GetFocusCell())) OnKeyDown(VK_UP, false, false);
    if (m_nDragSubMode == -1) OnSelecting(GetCellFromPt(QPoint(pt.x(), GetFixedRowHeight() + 1), true));
  }
  // Tested apart from the vertical direction, so a pointer past a corner scrolls both ways.
  if (raw.x() > client.right() - margin) {
    if (IsValid(GetFocusCell())) OnKeyDown(VK_RIGHT, false, false);
    if (m_nDragSubMode == -1) OnSelecting(GetCellFromPt(QPoint(client.right(), pt.y()), true));
  } else if (raw.x() < GetFixedColumnWidth() + margin) {
    if (IsValid(GetFocusCell())) OnKeyDown(VK_LEFT, false, false);
    if (m_nDragSubMode == -1) OnSelecting(GetCellFromPt(QPoint(GetFixedColumnWidth() + 1, pt.y()), true));
  }
}

// ---- keyboard ----

bool CGridCtrl::focusNextPrevChild(bool next) {
  // Tab moves between cells while the grid handles it.
  if (m_bHandleTabKey) return false;
  return QAbstractScrollArea::focusNextPrevChild(next);
}

void CGridCtrl::keyPressEvent(QKeyEvent* event) {
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  bool shift = event->modifiers() & Qt::ShiftModifier;
  // Alt combinations go to the base class and neither move the focus nor start an edit.
  if (event->modifiers() & Qt::AltModifier) {
    HideTitleTip();
    Refresh();
    QAbstractScrollArea::keyPressEvent(event);
    return;
  }
  const unsigned vk = VirtualKey(event);
  // Shift+Tab arrives as Backtab and VirtualKey has folded it into Tab, so the direction is
  // restored here.
  if (event->key() == Qt::Key_Backtab) shift = true;
  if (vk == VK_TAB && !m_bHandleTabKey) {
    QAbstractScrollArea::keyPressEvent(event);
    return;
  }
  if (vk == VK_TAB) {
    // Tab walks the cells; past the last (Shift+Tab before the first), from a grid with
    // no focus cell, or with Ctrl it goes on to the window's next control, so a grid
    // never keeps the keyboard from the buttons after it.
    const CCellID before = GetFocusCell();
    if (!ctrl && IsValid(before)) OnKeyDown(vk, shift, false);
    // An unchanged focus cell shows that the walk has reached its end. The base version is called
    // by name because the grid's own override returns false while it handles Tab.
    if (ctrl || !IsValid(before) || GetFocusCell() == before) QAbstractScrollArea::focusNextPrevChild(!shift);
    event->accept();
    return;
  }
  bool handled = false;
  // Plain letters are text for the editor; only with Ctrl are they commands for OnKeyDown.
  const bool isLetter = vk >= 'A' && vk <= 'Z';
  if (vk != 0 && (!isLetter || ctrl)) handled = OnKeyDown(vk, shift, ctrl);
  if (!handled) {
    // Typed characters open the focus cell's editor with them.
    const QString text = event->text();
    if (!text.isEmpty() && !ctrl) {
      // Decoding to UCS-4 keeps a character outside the basic plane whole, where a single QChar
      // would hold half of it.
      const char32_t ch = text.toUcs4().value(0);
      // Control characters are dropped, except Backspace and Return, which also reach OnChar.
      if (ch >= 0x20 || ch == VK_BACK || ch == VK_RETURN) OnChar(ch, ctrl);
    } else if (vk == VK_RETURN) {
      OnChar(VK_RETURN, ctrl);
    }
  }
  event->accept();
}

// ---- editors and tips ----

CCellEditor* CGridCtrl::CreateInPlaceEdit(const QRect& rect, int nStyle, unsigned nID, int nRow, int nCol,
                                      const std::string& strInit, unsigned nFirstChar, const LOGFONTW* pFont) {
  // The editor is a child of the viewport: GetInPlaceEditor searches there, and the grid's
  // destructor removes a leftover one from there.
  auto* edit = new CInPlaceEdit(viewport(), this, rect, nStyle, nID, nRow, nCol, strInit, nFirstChar);
  if (pFont) {
    edit->setFont(GridFont::ToQFont(*pFont));
    // The size was worked out with the earlier font, so it is renewed for the new one.
    edit->ResizeCtrl();
  }
  return edit;
}

QWidget* CGridCtrl::GetInPlaceEditor() const {
  // An editor that is ending can still be among the children, so it is passed over.
  for (QObject* child : viewport()->children())
    if (auto* edit = dynamic_cast<CInPlaceEdit*>(child); edit && !edit->IsEnding()) return edit;
  return nullptr;
}

bool CGridCtrl::RunColorIndexDialog(int& nIndex, int nByLayer, bool bLamp) {
  CSetColorDlg dlg(this);
  dlg.m_nColorIndex = nIndex;
  dlg.m_bShowByLayerBlock = nByLayer;
  dlg.m_bLampMode = bLamp ? 1 : 0;
  // nIndex is changed only when the dialog returns 1; otherwise the caller keeps its value.
  if (dlg.OpenDlgDoModal() != 1) return false;
  nIndex = dlg.m_nColorIndex;
  return true;
}

void CGridCtrl::HideTitleTip() {
  if (m_pTitleTip) m_pTitleTip->Hide();
  // The remembered text must go along with the tip, or UpdateTitleTip would take the same text as
  // still shown and return early.
  m_strTitleTipShown.clear();
}

void CGridCtrl::UpdateTitleTip(const CCellID& cell) {
  const std::string text = GetTitleTipText(cell.row, cell.col);
  // Also true when both are empty. The tip is not moved between neighbouring cells with equal
  // text.
  if (text == m_strTitleTipShown) return;
  HideTitleTip();
  // The old tip is already hidden here, so a cell without tip text, a held right button or an open
  // editor leaves no tip on screen.
  if (text.empty() || m_bRMouseButtonDown || IsItemEditing(cell.row, cell.col)) return;
  CGridCellBase* obj = GetCell(cell);
  QRect rect, tipRect;
  if (!obj || !GetCellRect(cell, &rect)) return;
  tipRect = rect;
  if (!obj->GetTipTextRect(&tipRect)) return;
  // For a cell at left 100, top 60 and width 80 the tip starts at (120, 39); being 18 high, it
  // ends 3 pixels above the cell.
  QRect band(rect.left() + static_cast<int>(rect.width() * 0.25), rect.top() - 21, 0, 18);
  if (!m_pTitleTip) m_pTitleTip = new CTitleTip(viewport());
  const QFontMetrics fm(m_pTitleTip->font());
  // The width comes from the text as the tip will show it, not from the raw cell text.
  band.setWidth(fm.size(0, CTitleTip::ShownText(text)).width() + 2);
  // Kept inside the window.
  if (band.top() < 0) band.moveTop(0);
  // A tip too wide for the window starts at 0, since the shift never goes below that.
  if (band.right() > viewport()->width()) band.moveLeft(std::max(0, viewport()->width() - band.width()));
  // CLR_DEFAULT is passed on as an invalid QColor, meaning that no colour was set.
  const COLORREF tipBack = m_Painting.TipBackColor(), tipText = m_Painting.TipTextColor();
  const QColor back =
      tipBack == CLR_DEFAULT ? QColor() : QColor(tipBack & 0xFF, (tipBack >> 8) & 0xFF, (tipBack >> 16) & 0xFF);
  const QColor fore =
      tipText == CLR_DEFAULT ? QColor() : QColor(tipText & 0xFF, (tipText >> 8) & 0xFF, (tipText >> 16) & 0xFF);
  m_pTitleTip->Show(band, text, 0, &band, nullptr, fore, back);
  m_strTitleTipShown = text;
  Refresh();
}

CTitleTip* CGridCtrl::GetMessageTip(int nRow) const {
  // Uses find, because the index operator would add a null entry for a row that has no tip.
  const auto it = m_MessageTips.find(nRow);
  return it == m_MessageTips.end() ? nullptr : it->second;
}

void CGridCtrl::ShowToolTipMessage(int nRow, int nCol, const std::string& str) {
  QRect rect;
  if (!GetTextRect(nRow, nCol, &rect)) return;
  // Each row has one message tip. The reference points into the map, so a tip created below is
  // stored at once and reused by later messages for the row, whatever their column.
  CTitleTip*& tip = m_MessageTips[nRow];
  if (!tip) tip = new CTitleTip(viewport());
  tip->Show(rect, str);
}
