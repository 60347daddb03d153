// The edit commands and the drag and drop of grid cells. The window runs the drag
// itself (DoDragDrop) and hands drag events to the members here.
#include "QuorGrid/grid/CGridModel.h"
#include "grid/GridSelectUtil.h"
#include "platform/UiHooks.h"

namespace {

// Holds copies of the carried cell's content, so later changes to that cell do not alter what a
// drop writes. The other fields count only while filled is true, and grid is only compared with
// this, never followed.
struct DragSourceRecord {
  bool filled = false;
  const CGridModel* grid = nullptr;  // identity: two grids may share a control id
  std::string text;
  int type = 0;
  CellParam formula;
  ImageSetup image;
};
// One drag at a time in a process: the cell a cell-swap drag carries.
DragSourceRecord& DragSource() {
  // Shared by the grids of the process, which is how a drop in one grid can read a cell taken from
  // another.
  static DragSourceRecord rec;
  return rec;
}

bool HasText(const CGridModel::ClipFormats& data) { return data.count(plat::kClipText) != 0; }

}  // namespace

bool CGridModel::SetClipboardFormats(const ClipFormats& data) { return plat::Ui().SetClipboard(data); }

// The result tells only whether plain text is there. The grid's own format is fetched as an extra,
// and alone it gives false.
bool CGridModel::GetClipboardFormats(ClipFormats& data) const {
  data.clear();
  std::string value;
  if (plat::Ui().GetClipboard(plat::kClipText, value)) data[plat::kClipText] = value;
  if (plat::Ui().GetClipboard(GridMimeType(), value)) data[GridMimeType()] = value;
  return data.count(plat::kClipText) != 0;
}

void CGridModel::OnEditCopy() {
  const ClipFormats data = CopyTextFromGrid();
  if (!data.empty()) SetClipboardFormats(data);
}

// The selected text is removed only after the clipboard took the copy, so a failed copy loses no
// data.
void CGridModel::OnEditCut() {
  if (!IsEditable()) return;
  const ClipFormats data = CopyTextFromGrid();
  if (data.empty() || !SetClipboardFormats(data)) return;
  CutSelectedText();
}

void CGridModel::OnEditPaste() {
  if (!IsEditable()) return;
  DoingScope scope(this);
  // The paste starts at the selection's top left cell, then falls back to the focus cell, then to
  // the first non-fixed cell. With none of them valid nothing is pasted.
  CCellID target = GetSelectedCellRange().GetTopLeft();
  if (!IsValid(target)) target = m_Selection.Focus();
  if (!IsValid(target)) target = GetTopleftNonFixedCell();
  if (!IsValid(target)) return;
  // A cell being edited takes the text into its editor (the window does that).
  if (PasteIntoEditor(target)) return;
  ClipFormats data;
  if (GetClipboardFormats(data)) PasteTextToGrid(target, data, true);
}

bool CGridModel::CanEditPaste() const {
  if (!IsValid(m_Selection.Focus()) || !IsCellEditable(m_Selection.Focus())) return false;
  ClipFormats data;
  return GetClipboardFormats(data);
}

// Reports no effect, so OnBeginDrag keeps the source cells when nothing runs a drag.
int CGridModel::DoDragDrop(const ClipFormats&, int) { return DROPEFFECT_NONE; }

void CGridModel::OnBeginDrag() {
  if (!m_bAllowDragAndDrop || m_nDragSubMode == -1) return;
  const ClipFormats data = CopyTextFromGrid();
  if (data.empty()) return;
  const CCellID topLeft = GetSelectedCellRange().GetTopLeft();
  SendMessageToParent(topLeft.row, topLeft.col, LVN_BEGINDRAG);
  m_nMouseMode = 12;
  // Copied before the drag, because a drop in this same grid replaces the selection while
  // DoDragDrop is still running.
  const std::vector<CCellID> sources = m_Selection.Cells();
  // Emptied first, so that the range read after the drag can only come from this drop. A range
  // left by an earlier paste would spare source cells that should go.
  m_Clipboard.SetLastPaste(CCellRange());
  const int effect = DoDragDrop(data, DROPEFFECT_COPY | DROPEFFECT_MOVE);
  // Also needed when the drag was cancelled: a record left filled would make the next swap drag
  // carry the old cell.
  DragSource().filled = false;
  // A swap has already exchanged the contents in OnDrop, so cutting the sources afterwards would
  // destroy the result.
  if (!m_bCellSwapDrag && effect == DROPEFFECT_MOVE) {
    // The drop changed the selection: the source cells the drop did not write go.
    const CCellRange written = m_Clipboard.LastPaste();
    ResetSelectedRange();
    // Example: moving rows 1 to 3 of a column down by one writes rows 2 to 4. Rows 2 and 3 lie in
    // the written range and stay, so only row 1 is selected and cut.
    for (const CCellID& id : sources)
      if (!written.InRange(id) && IsValid(id)) SetItemState(id.row, id.col, GetItemState(id.row, id.col) | GVS_SELECTED);
    CutSelectedText();
    ResetSelectedRange();
    if (written.IsValid()) gridselect::SelectRange(*this, written);
  }
  m_nMouseMode = 0;
}

int CGridModel::OnDragEnter(const ClipFormats& data, bool bCtrl, QPoint point) {
  CGridClipboard::Drag& drag = m_Clipboard.DragState();
  if (!m_bAllowDragAndDrop || !HasText(data)) return DROPEFFECT_NONE;
  // Stored before the checks below, so a refused enter also changes the cell that OnDragOver,
  // OnDragLeave and OnDrop work from.
  drag.lastOver = GetCellFromPt(point, false);
  if (!IsValid(drag.lastOver) || (!IsCellEditable(drag.lastOver) && !m_bCellSwapDrag))
    return DROPEFFECT_NONE;
  DragSourceRecord& rec = DragSource();
  // Only the first enter of a swap drag fills the record. Entering again, or entering another
  // grid, finds it filled and keeps the source cell.
  if (m_bCellSwapDrag && !rec.filled) {
    drag.origin = drag.lastOver;
    if (CGridCellBase* cell = GetCell(drag.lastOver)) {
      rec.grid = this;
      rec.text = cell->GetText();
      rec.type = cell->GetType();
      rec.formula = cell->GetFormula();
      rec.image = cell->GetPreImage();
      rec.filled = true;
    }
  }
  if (!m_bCellSwapDrag) {
    SetItemState(drag.lastOver.row, drag.lastOver.col,
                 GetItemState(drag.lastOver.row, drag.lastOver.col) | GVS_DROPHILITED);
    RedrawCell(drag.lastOver);
  }
  return bCtrl ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

int CGridModel::OnDragOver(const ClipFormats& data, bool bCtrl, QPoint point) {
  CGridClipboard::Drag& drag = m_Clipboard.DragState();
  if (!m_bCellSwapDrag && (!m_bAllowDragAndDrop || !IsEditable() || !HasText(data))) return DROPEFFECT_NONE;
  const CCellID cell = GetCellFromPt(point, false);
  if (!IsValid(cell)) {
    // Must run before lastOver is reset, since OnDragLeave finds the highlighted cell through it.
    OnDragLeave();
    drag.lastOver = CCellID(-1, -1);
    return DROPEFFECT_NONE;
  }
  if (!IsCellEditable(cell) && !m_bCellSwapDrag) return DROPEFFECT_NONE;
  // Repeated events over the same cell change nothing; only a step to another cell moves the
  // highlight and lastOver.
  if (cell != drag.lastOver) {
    if (!m_bCellSwapDrag) {
      if (IsValid(drag.lastOver)) {
        SetItemState(drag.lastOver.row, drag.lastOver.col,
                     GetItemState(drag.lastOver.row, drag.lastOver.col) & ~GVS_DROPHILITED);
        RedrawCell(drag.lastOver);
      }
      SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | GVS_DROPHILITED);
      RedrawCell(cell);
    }
    drag.lastOver = cell;
  }
  if (m_nDragSubMode == 1) return DROPEFFECT_COPY;
  return bCtrl ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

// Clears the highlight but leaves lastOver as it is, so the cell last pointed at remains known.
void CGridModel::OnDragLeave() {
  CGridClipboard::Drag& drag = m_Clipboard.DragState();
  if (!IsValid(drag.lastOver)) return;
  SetItemState(drag.lastOver.row, drag.lastOver.col,
               GetItemState(drag.lastOver.row, drag.lastOver.col) & ~GVS_DROPHILITED);
  RedrawCell(drag.lastOver);
}

// The drop point and effect are ignored: the target is lastOver, the cell the last enter or over
// event recorded. Submode 1 is a fill, a swap drag exchanges contents, and submode 0 otherwise
// pastes text.
bool CGridModel::OnDrop(const ClipFormats& data, int, QPoint) {
  CGridClipboard::Drag& drag = m_Clipboard.DragState();
  m_nMouseMode = 0;
  if (m_nDragSubMode == 1) {
    OnDragLeave();
    // The fill's result is dropped, so the drop counts as handled even when no fill could be
    // worked out.
    OnFillDrop();
    return true;
  }
  if (m_bCellSwapDrag && (m_nDragSubMode == 0 || m_nDragSubMode == -1)) {
    const CCellID drop = drag.lastOver;
    DragSourceRecord& rec = DragSource();
    CGridCellBase* cell = IsValid(drop) ? GetCell(drop) : nullptr;
    if (cell && rec.filled) {
      // The target's content is saved before it is overwritten, because the origin cell receives
      // it below.
      const std::string text = cell->GetText();
      const int type = cell->GetType();
      const CellParam formula = cell->GetFormula();
      const ImageSetup image = cell->GetPreImage();
      cell->SetText(rec.text);
      cell->SetType(rec.type);
      // Only the formula text travels. The lists of using and used cells in the source's record
      // are not handed to the new cell.
      cell->SetFormula(CellParam(rec.formula.m_sFormula), 1);
      cell->SetPreImage(rec.image);
      OnDragLeave();
      // Contents are exchanged only within one grid. A cell from another grid overwrites the
      // target, its source is not written here, and the parent gets GVN_DROPPED instead of
      // GVN_CELLSWAPPED.
      if (rec.grid == this && IsValid(drag.origin)) {
        if (CGridCellBase* origin = GetCell(drag.origin)) {
          origin->SetText(text);
          origin->SetType(type);
          origin->SetFormula(CellParam(formula.m_sFormula), 1);
          origin->SetPreImage(image);
        }
        SendMessageToParent(drag.origin.row, drag.origin.col, GVN_CELLSWAPPED);
      } else {
        SendMessageToParent(drop.row, drop.col, GVN_DROPPED);
      }
    } else {
      OnDragLeave();
    }
    rec.filled = false;
    drag.origin = CCellID(-1, -1);
    if (IsValid(drop)) gridselect::SelectRange(*this, CCellRange(drop.row, drop.col, drop.row, drop.col));
    Refresh();
    return true;
  }
  if (m_nDragSubMode != 0) return true;  // a drag that did not start in this grid
  const CCellID drop = drag.lastOver;
  if (!m_bAllowDragAndDrop || !IsValid(drop) || !IsCellEditable(drop)) return false;
  // The highlight goes before the target is selected and the text is pasted.
  OnDragLeave();
  gridselect::SelectRange(*this, CCellRange(drop.row, drop.col, drop.row, drop.col));
  return PasteTextToGrid(drop, data, false);
}
