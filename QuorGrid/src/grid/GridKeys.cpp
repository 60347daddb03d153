// Keys and typed characters: moving the focus, stretching the selection, the editing
// shortcuts; embedded cell buttons.
#include <algorithm>

#include "QuorGrid/grid/CGridModel.h"
#include "QuorStd/CSTDGlobeInfo.h"

void CGridModel::KeyScroll(bool bVert, int nSBCode) {
  if (bVert)
    OnVScroll(nSBCode);
  else
    OnHScroll(nSBCode);
}

bool CGridModel::OnKeyDown(unsigned nChar, bool bShift, bool bCtrl) {
  if (bCtrl) {
    switch (nChar) {
      case VK_INSERT:
      case 'C': OnEditCopy(); return true;
      case 'X': OnEditCut(); return true;
      case 'V': OnEditPaste(); return true;
      case 'A': OnEditSelectAll(); return true;
      case 'Z': OnEditUndo(); return true;
      case 'Y': OnEditRedo(); return true;
      default: break;
    }
  }
  if (bShift && nChar == VK_INSERT) {
    OnEditPaste();
    return true;
  }

  const int r = m_Selection.Focus().row, c = m_Selection.Focus().col;
  const int firstRow = m_nFixedRows, firstCol = m_nFixedCols;
  const int lastRow = m_nRows - 1, lastCol = m_nCols - 1;
  auto rowShown = [&](int n) { return GetRowHeight(n) > 0; };
  auto colShown = [&](int n) { return GetColumnWidth(n) > 0; };
  // The first shown column from `from` in direction `step`, within [firstCol, lastCol].
  auto findCol = [&](int from, int step) {
    for (int n = from; n >= firstCol && n <= lastCol; n += step)
      if (colShown(n)) return n;
    return -1;
  };
  auto findRow = [&](int from, int step) {
    for (int n = from; n >= firstRow && n <= lastRow; n += step)
      if (rowShown(n)) return n;
    return -1;
  };

  CCellID target(r, c);
  bool wrapped = false;
  bool vScrolled = false, hScrolled = false;
  const bool tab = nChar == VK_TAB;
  switch (nChar) {
    case VK_DELETE:
      CutSelectedText();
      break;
    case VK_DOWN:
      if (const int n = findRow(std::max(r + 1, firstRow), 1); n >= 0 && n > r) target.row = n;
      break;
    case VK_UP:
      if (r > firstRow)
        if (const int n = findRow(r - 1, -1); n >= 0) target.row = n;
      break;
    case VK_RIGHT:
    case VK_LEFT:
    case VK_TAB: {
      const bool right = nChar == VK_RIGHT || (tab && !bShift);
      if (right) {
        const int n = findCol(std::max(c + 1, firstCol), 1);
        if (n >= 0 && n > c) {
          target.col = n;
        } else if (tab && r < lastRow) {
          // Tab at the last column goes on at the start of the next shown row.
          wrapped = true;
          target.row = findRow(std::max(r + 1, firstRow), 1);
          if (target.row < 0) target.row = m_nRows;  // past the last row: nothing moves
          const int first = findCol(firstCol, 1);
          target.col = first >= 0 ? first : firstCol;
        }
      } else {
        const int n = c - 1 >= firstCol ? findCol(c - 1, -1) : -1;
        if (n >= 0) {
          target.col = n;
        } else if (tab && c <= firstCol && r > firstRow) {
          wrapped = true;
          const int prevRow = findRow(r - 1, -1);
          target.row = prevRow >= 0 ? prevRow : firstRow;
          const int last = findCol(lastCol, -1);
          target.col = last >= 0 ? last : lastCol;
        }
      }
      break;
    }
    case VK_NEXT:
    case VK_PRIOR: {
      const bool down = nChar == VK_NEXT;
      const CCellID before = GetTopleftNonFixedCell(true);
      KeyScroll(true, down ? SB_PAGEDOWN : SB_PAGEUP);
      vScrolled = true;
      const CCellID after = GetTopleftNonFixedCell(true);
      const int d = after.row - before.row;
      if (d == 0)
        target.row = down ? lastRow : firstRow;
      else
        target.row = down ? std::min(r + d, lastRow) : std::max(r + d, firstRow);
      break;
    }
    case VK_HOME: {
      if (bCtrl) {
        KeyScroll(true, SB_TOP);
        vScrolled = true;
        target.row = firstRow;
      }
      KeyScroll(false, SB_LEFT);
      hScrolled = true;
      target.col = firstCol;
      while (target.col < lastCol && !colShown(target.col)) ++target.col;
      while (target.row >= 0 && target.row < lastRow && !rowShown(target.row)) ++target.row;
      break;
    }
    case VK_END: {
      if (bCtrl) {
        KeyScroll(true, SB_BOTTOM);
        vScrolled = true;
        target.row = lastRow;
      }
      KeyScroll(false, SB_RIGHT);
      hScrolled = true;
      target.col = lastCol;
      while (target.col > firstCol + 1 && !colShown(target.col)) --target.col;
      while (target.row > firstRow + 1 && !rowShown(target.row)) --target.row;
      break;
    }
    case VK_F2:
      OnEditCell(r, c, QPoint(-1, -1), VK_LBUTTON);
      break;
    default:
      return false;
  }

  // While the pointer rests on a drag border or fill handle the key moves to the cell
  // a drag last hovered.
  if (m_nDragSubMode != -1) target = m_idDropHover;
  if (target == m_Selection.Focus() || !IsValid(target)) {
    InvalidateGrid();
    return true;
  }

  if (m_nMouseMode == MOUSE_NOTHING) {
    m_Selection.ClearPrevious();
    m_nMouseMode = m_bListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
    if (!bShift || tab) m_Selection.SetAnchor(target);
    SendMessageToParent(target.row, target.col, LVN_ITEMCHANGING);
    OnSelecting(target);
    SendMessageToParent(target.row, target.col, LVN_ITEMCHANGED);
    m_nMouseMode = MOUSE_NOTHING;
  }
  SetFocusCell(target);

  if (!IsCellVisible(target) && wrapped) {
    // A wrapped Tab starts the new row scrolled to its side.
    SetScrollPos32(SB_HORZ, bShift ? GetScrollLimit32(SB_HORZ) : 0);
    hScrolled = true;
  }
  (void)vScrolled;
  (void)hScrolled;
  EnsureVisible(target);
  InvalidateGrid();
  return true;
}

void CGridModel::OnChar(unsigned nChar, bool bCtrl) {
  if (bCtrl || m_nMouseMode != MOUSE_NOTHING || nChar == VK_ESCAPE) return;
  if (nChar == VK_TAB && m_bHandleTabKey) return;
  OnEditCell(m_Selection.Focus().row, m_Selection.Focus().col, QPoint(-1, -1), nChar);
}

namespace {
CGridModel::ButtonCommandReader g_pButtonReader = nullptr;
}  // namespace

void CGridModel::SetButtonCommandReader(ButtonCommandReader pReader) { g_pButtonReader = pReader; }

CGridModel::ButtonCommandReader CGridModel::GetButtonCommandReader() { return g_pButtonReader; }

bool CGridModel::RunButtonCommand(const std::string& strCommand) {
  // A table carries its button commands; with no function of the owner to check them
  // they would name any registered function, so nothing runs.
  if (m_strBtnFunction.empty()) return false;
  // The command is the one parameter as it stands: a ">" inside it splits nothing.
  STDGlobeInfo()->RunFunction(m_strBtnFunction, std::vector<std::string>{strCommand}, m_pBtnFunctionObject);
  return true;
}

void CGridModel::OnEditUndo() {
  Undo();
  InvalidateGrid();
}

void CGridModel::OnEditRedo() {
  Redo();
  InvalidateGrid();
}
