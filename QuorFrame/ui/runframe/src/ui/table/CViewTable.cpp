/*
 * Edits one table in a grid: it fills the grid from a CTableParam, turns menu and toolbar commands
 * into changes on the selected cells, and reads the grid back to save, export or compare. While
 * editing, the grid holds the current contents; m_Table is the table last loaded into it and
 * m_SavedTable the reference for unsaved changes. OnCommand leads to the handlers, and those that
 * edit cells in place do so inside a GridDoing scope, then mark the grid modified and redraw. The
 * toolbars are reached through the surrounding CFrameTable, if there is one, and SyncToolBars
 * makes them follow the focus cell.
 */
#include "QuorFrame/ui/CViewTable.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "QuorCtrl/frame/CMainToolBar.h"
#include "QuorCtrl/window/CWndOpr.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/ui/CDlgSetupRowCol.h"
#include "QuorFrame/ui/CFrameTable.h"
#include "QuorGrid/CTableCompose.h"
#include "QuorGrid/CTableOffice.h"
#include "QuorGrid/grid/CGridCellBase.h"
#include "QuorGrid/grid/GridDoing.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "platform/Opener.h"
#include "platform/Profile.h"
#include "platform/UiHooks.h"

namespace {

const char* const kTextSizes[] = {"2",   "2.5", "3",   "3.5", "4",   "4.5", "5",   "5.5", "6",
                                  "6.5", "7",   "7.5", "8",   "8.5", "9",   "9.5", "10"};
// Offered in place of the text heights when the focus cell is a picture; the numbers are
// percentages that end up as m_dScale, so "25%" becomes 0.25.
const char* const kImageScales[] = {"100%", "90%", "80%", "70%", "60%", "50%",
                                    "40%",  "30%", "25%", "20%", "15%", "10%"};

// Leading number of a box's text; a "%" ends it, anything unreadable is 0.
double ReadNumber(const QString& text) { return std::atof(text.toUtf8().constData()); }

// The selected entry of a box, or its text when none is chosen.
QString BoxValue(const QComboBox* box) {
  if (!box) return QString();
  if (box->currentIndex() >= 0 && box->currentText() == box->itemText(box->currentIndex()))
    return box->itemText(box->currentIndex());
  return box->currentText();
}

std::string ZoomText(double zoom) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d%%", static_cast<int>(zoom * 100));
  return buf;
}

bool HasSelection(const CGridCtrl* grid) { return grid->GetSelectedCellRange().IsValid(); }

// A file chosen in the table-file dialog; false when cancelled.
bool ChooseFile(bool open, std::string& path) {
  plat::FileDialogRequest req;
  req.open = open;
  req.defaultExt = "qsf";
  req.filter = CViewTable::kFilter;
  req.initialPath = "*.qsf";
  std::vector<std::string> chosen;
  // path is written only on success, so a caller's value survives a cancel.
  if (!plat::Ui().FileDialog(req, chosen) || chosen.empty() || chosen[0].empty()) return false;
  path = chosen[0];
  return true;
}

}  // namespace

// Without mouse tracking Qt reports moves only while a button is held, and event() would miss the
// first plain move over the view.
CViewTable::CViewTable(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

CViewTable::~CViewTable() {
  // The cheap tests come first; IsModified reads the whole grid back and compares, so a change
  // that was undone raises no question. MarkSaved switches m_bAskOnDestroy on, and without a file
  // path there is nothing to ask about.
  if (m_pGrid && m_bAskOnDestroy && !m_sFilePath.empty() && m_pGrid->GetModified(-1, -1) &&
      IsModified()) {
    if (plat::Ui().Question(kModifiedQuestion, "Quorvid软件",
                            plat::MB_YESNO | plat::MB_ICONQUESTION, plat::IDYES) == plat::IDYES) {
      CTableParam table;
      UpdateDataFromView(table);
      table.SaveFile(m_sFilePath);
    }
  }
  delete m_pGrid;
  m_pGrid = nullptr;
}

// Null when the top-level window is not a CFrameTable. The toolbar getters pass that null on, so
// their results need a check before use.
CFrameTable* CViewTable::Frame() const { return dynamic_cast<CFrameTable*>(window()); }

CMainToolBar* CViewTable::GetToolBarFile() const {
  CFrameTable* f = Frame();
  return f ? f->m_wndToolBarFile : nullptr;
}
CMainToolBar* CViewTable::GetToolBarEdit() const {
  CFrameTable* f = Frame();
  return f ? f->m_wndToolBarEdit : nullptr;
}
CMainToolBar* CViewTable::GetToolBarRich() const {
  CFrameTable* f = Frame();
  return f ? f->m_wndToolBarRich : nullptr;
}
CMainToolBar* CViewTable::GetToolBarFunc() const {
  CFrameTable* f = Frame();
  return f ? f->m_wndToolBarFunc : nullptr;
}

void CViewTable::UpdateViewFromData(CTableParam& table) {
  // The grid is made on the first fill, so the other methods must allow for a null m_pGrid until
  // then. The event filter installed here is what brings Ctrl+Z and Ctrl+Y to eventFilter.
  if (!m_pGrid) {
    m_pGrid = new CGridCtrl(0, 0, 0, 0, this);
    m_pGrid->SetDlgCtrlID(kGridId);
    m_pGrid->m_bNumberedHeader = true;
    m_pGrid->SetUndoEnabled(true);
    m_pGrid->SetEditable(true);
    m_pGrid->EnableDragAndDrop(true);
    m_pGrid->EnableTitleTips(false);
    m_pGrid->setGeometry(rect());
    m_pGrid->installEventFilter(this);
    m_pGrid->show();
  } else {
    m_pGrid->DeleteAllItems();
  }
  // A table larger than one table may hold is cut to its first rows and columns, and
  // the person is told so.
  const int rows = std::max(table.m_nRow, table.GetSize());
  // The wanted size is noted before ReviseParam, which may lower m_nRow and m_nCol in the caller's
  // table; the comparison after it tells whether anything was cut.
  const int cols = std::max(table.m_nCol, table.GetMaxCol());
  table.ReviseParam();
  if (table.m_nRow < rows || table.m_nCol < cols) {
    char text[256];
    std::snprintf(text, sizeof text, kTooLargeFormat, rows, cols, CTableParam::kMaxRecordCells,
                  table.m_nRow, table.m_nCol);
    plat::Ui().MessageBox(text, "Quorvid软件", plat::MB_OK | plat::MB_ICONWARNING);
  }
  {
    // Showing a table is no edit: it records no step. The scroll ranges are worked out
    // once at the end, not after each of its rows.
    GridNoDoing quiet(m_pGrid);
    m_pGrid->SetRedraw(false);
    m_pGrid->UpdateViewFromData(table);
    m_pGrid->SetRedraw(true, true);
  }
  if (&table != &m_Table) m_Table = table;
  m_pGrid->Refresh();
}

void CViewTable::UpdateDataFromView(CTableParam& table) {
  if (m_pGrid) m_pGrid->UpdateDataFromView(table);
}

void CViewTable::UpdateDataFromSelectView(CTableParam& table) {
  if (m_pGrid) m_pGrid->UpdateDataFromSelectView(table);
}

bool CViewTable::IsModified() const {
  if (!m_pGrid) return false;
  // Once a state was saved, an untouched grid needs no read-back (a large table would
  // be copied for nothing); a table never saved is compared with its empty reference.
  if (m_bHasSavedState && !m_pGrid->GetModified(-1, -1)) return false;
  CTableParam now;
  m_pGrid->UpdateDataFromView(now);
  return now != m_SavedTable;
}

void CViewTable::MarkSaved() {
  if (!m_pGrid) return;
  m_SavedTable.ResetParam(1);
  m_pGrid->UpdateDataFromView(m_SavedTable);
  MarkSaved(std::move(m_SavedTable));
}

void CViewTable::MarkSaved(CTableParam&& saved) {
  if (!m_pGrid) return;
  // MarkSaved() passes m_SavedTable itself, and moving an object onto itself could empty it. The
  // other callers pass the table they have just written, which saves a second read of the grid.
  if (&saved != &m_SavedTable) m_SavedTable = std::move(saved);
  // Clearing the flag and keeping the reference belong together: with m_bHasSavedState set,
  // IsModified takes a clear flag as proof that nothing changed.
  m_pGrid->SetModified(false, -1, -1);
  m_bHasSavedState = true;
  m_bAskOnDestroy = true;
}

// Sets the height of the selected rows, or the width of the selected columns, to one value typed
// by the user. With no selection the focus cell's line is used.
void CViewTable::AskLineSize(bool bRows) {
  if (!m_pGrid) return;
  CCellRange sel = m_pGrid->GetSelectedCellRange();
  if (!sel.IsValid()) {
    const CCellID focus = m_pGrid->GetFocusCell();
    if (!m_pGrid->IsValid(focus)) {
      plat::Ui().MessageBox(bRows ? "请先选择要设置行高的行。" : "请先选择要设置列宽的列。", "Quorvid",
                            plat::MB_OK | plat::MB_ICONINFORMATION);
      return;
    }
    sel = CCellRange(focus.row, focus.col, focus.row, focus.col);
  }
  const int first = bRows ? sel.GetMinRow() : sel.GetMinCol();
  const int last = bRows ? sel.GetMaxRow() : sel.GetMaxCol();
  CDlgSetupRowCol dlg(this);
  dlg.m_nMode = bRows ? 0 : 1;
  dlg.m_sLabel = bRows ? "输入行高:" : "输入列宽:";
  // The size shown now, in millimetres at the table's scale.
  const double perHundred = std::max(1, m_pGrid->DrawingToPixels(100.0)) / 100.0;
  const int shown = bRows ? m_pGrid->GetRowHeight(first) : m_pGrid->GetColumnWidth(first);
  // At 500 pixels per 100 mm, perHundred is 5, and a row of 42 pixels is offered as 8 (8.4
  // rounded). The lower limit of 1 pixel above keeps the division from hitting zero.
  dlg.m_nValue = std::max(1, static_cast<int>(std::lround(shown / perHundred)));
  if (dlg.exec() != QDialog::Accepted) return;
  const int px = m_pGrid->DrawingToPixels(std::max(1, dlg.m_nValue));
  {
    // The scope makes all the lines one undo step, which ends before the grid is marked modified.
    GridDoing step(m_pGrid, sel);
    for (int i = first; i <= last; ++i) {
      if (bRows)
        m_pGrid->SetRowHeight(i, px);
      else
        m_pGrid->SetColumnWidth(i, px);
    }
  }
  m_pGrid->SetModified(true, -1, -1);
  m_pGrid->ResetScrollBars();
  m_pGrid->Refresh();
}

void CViewTable::UpdateCellPreviewImage(ImageSetup& item) {
  if (!m_pGrid || !HasSelection(m_pGrid)) return;
  const CCellRange sel = m_pGrid->GetSelectedCellRange();
  {
    GridDoing step(m_pGrid, sel);
    for (int r = sel.GetMinRow(); r <= sel.GetMaxRow(); ++r)
      for (int c = sel.GetMinCol(); c <= sel.GetMaxCol(); ++c)
        if (CGridCellBase* cell = m_pGrid->GetCell(r, c)) {
          m_pGrid->SetCellType(r, c, 0);
          // SetCellType may put another cell object at this place, so the pointer is fetched again
          // before use.
          cell = m_pGrid->GetCell(r, c);
          cell->SetType(1);
          cell->SetPreImage(item);
        }
  }
  m_pGrid->SetModified(true, -1, -1);
  m_pGrid->Refresh();
  if (CMainToolBar* bar = GetToolBarFile())
    for (int id : {ID_KIND_TEXT, ID_KIND_RICH, ID_KIND_IMAGE, ID_KIND_FORMULA})
      bar->CheckButton(id, id == ID_KIND_IMAGE);
}

void CViewTable::OnInitialUpdate() {
  std::string stored;
  if (plat::ReadProfileString(FrameGlobeInfo()->GetSettFile(), kZoomSection, kZoomKey, stored))
    m_dZoom = std::atof(stored.c_str());
  // An unreadable stored value comes out of atof as 0 and is raised to 0.05 here, so the view does
  // not start at zoom zero.
  m_dZoom = std::clamp(m_dZoom, 0.05, 64.0);
  ShowZoom();
  UpdateViewFromData(m_Table);
  if (m_pGrid) m_pGrid->ResetDo();
}

void CViewTable::ShowZoom() {
  CMainToolBar* bar = GetToolBarFile();
  if (bar && bar->m_wndCombo)
    bar->m_wndCombo->setEditText(QString::fromStdString(ZoomText(m_dZoom)));
}

void CViewTable::OnDestroy() {
  char buf[64];
  // 15 digits bring a zoom such as 0.35 back unchanged at the next OnInitialUpdate, which reads
  // the same section and key.
  std::snprintf(buf, sizeof buf, "%.15g", m_dZoom);
  plat::WriteProfileStrings(FrameGlobeInfo()->GetSettFile(), kZoomSection, {{kZoomKey, buf}});
}

void CViewTable::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (m_pGrid) m_pGrid->setGeometry(0, 0, width(), height());
}

bool CViewTable::event(QEvent* e) {
  if (e->type() == QEvent::MouseMove && !m_bMouseActivated) {
    activateWindow();
    m_bMouseActivated = 1;
  }
  return QWidget::event(e);
}

// Ctrl+Z and Ctrl+Y in the grid are the view's Undo and Redo, so that the headings
// follow a line that comes back or goes.
bool CViewTable::eventFilter(QObject* watched, QEvent* e) {
  if (watched == m_pGrid && e->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(e);
    // The modifiers must be Control alone, so Ctrl+Shift+Z goes on to the grid. Returning true
    // keeps the grid from handling the key as well and undoing a second step.
    if (key->modifiers() == Qt::ControlModifier && key->key() == Qt::Key_Z) {
      OnTableUndo();
      return true;
    }
    if (key->modifiers() == Qt::ControlModifier && key->key() == Qt::Key_Y) {
      OnTableRedo();
      return true;
    }
  }
  return QWidget::eventFilter(watched, e);
}

LRESULT CViewTable::OnGridNotify(GV_NOTIFY& notify) {
  if (notify.hdr.code == LVN_ITEMCHANGED) SyncToolBars(notify.iRow, notify.iColumn);
  return 0;
}

void CViewTable::SyncAlignButtons(int h, int v) {
  CMainToolBar* bar = GetToolBarEdit();
  if (!bar) return;
  // 0 is left or top, 2 is right or bottom, and other values count as centre, so one button of
  // each group ends up checked.
  const int hId = h == 0 ? ID_H_LEFT : h == 2 ? ID_H_RIGHT : ID_H_CENTER;
  const int vId = v == 0 ? ID_V_TOP : v == 2 ? ID_V_BOTTOM : ID_V_CENTER;
  for (int id : {ID_H_LEFT, ID_H_CENTER, ID_H_RIGHT, ID_V_TOP, ID_V_CENTER, ID_V_BOTTOM}) {
    if (QAction* a = bar->GetButton(id)) a->setCheckable(true);
    bar->CheckButton(id, id == hId || id == vId);
  }
}

// Showing the focus cell's settings in the bars is no edit: nothing here marks the grid
// modified.
void CViewTable::SyncToolBars(int row, int col) {
  CMainToolBar* edit = GetToolBarEdit();
  if (!m_pGrid || !edit) return;
  CCellID focus = m_pGrid->GetFocusCell();
  if (!m_pGrid->IsValid(focus)) focus = CCellID(row, col);
  CGridCellBase* cell = m_pGrid->GetCell(focus);
  if (!cell) return;
  int h = 1, v = 1;
  CWndOpr::TurnDlgAlignToCad(static_cast<int>(cell->GetFormat()), h, v);
  SyncAlignButtons(h, v);
  QComboBox* box = edit->m_wndCombo;
  const int type = cell->GetType();
  if (box) {
    // Clearing and refilling the box would send change signals that could be taken for a choice by
    // the user and alter cells.
    const QSignalBlocker block(box);
    box->clear();
    if (type == 1) {
      for (const char* s : kImageScales) box->addItem(QString::fromUtf8(s));
      // Records what the box's number now means; OnSelectFontSize goes by this flag and not by
      // each cell's own type.
      m_bScaleCombo = 1;
      const double scale = std::clamp(cell->GetPreImage().m_dScale, 0.05, 1.0);
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.0f%%", scale * 100);
      box->setEditText(QString::fromUtf8(buf));
    } else {
      for (const char* s : kTextSizes) box->addItem(QString::fromUtf8(s));
      m_bScaleCombo = 0;
      box->setEditText(QString::fromStdString(CStringOpr::TrimZero(cell->GetTextHeight(), 6, 1)));
    }
  }
  if (CMainToolBar* file = GetToolBarFile()) {
    // Rich text is told by the cell class (7) and is tested first; formula (6) and picture (1) are
    // types kept within a cell. SetKind writes the same numbers.
    const int kind = m_pGrid->GetCellType(focus.row, focus.col) == 7 ? ID_KIND_RICH
                     : type == 6                                     ? ID_KIND_FORMULA
                     : type == 1                                     ? ID_KIND_IMAGE
                                                                     : ID_KIND_TEXT;
    for (int id : {ID_KIND_TEXT, ID_KIND_RICH, ID_KIND_IMAGE, ID_KIND_FORMULA}) {
      if (QAction* a = file->GetButton(id)) a->setCheckable(true);
      file->CheckButton(id, id == kind);
    }
  }
  m_pGrid->Refresh();
}

void CViewTable::OnMenuitemCut() {
  if (!m_pGrid) return;
  m_pGrid->OnEditCut();
  m_pGrid->SetModified(true, -1, -1);
}
void CViewTable::OnMenuitemCopy() {
  if (m_pGrid) m_pGrid->OnEditCopy();
}
void CViewTable::OnMenuitemPaste() {
  if (!m_pGrid) return;
  m_pGrid->OnEditPaste();
  m_pGrid->SetModified(true, -1, -1);
}
void CViewTable::OnMenuitemMerge() {
  if (!m_pGrid) return;
  m_pGrid->MergeSelectedCells();
  m_pGrid->SetModified(true, -1, -1);
}
void CViewTable::OnMenuitemUnmerge() {
  if (!m_pGrid) return;
  m_pGrid->UnMergeSelectedCells();
  m_pGrid->SetModified(true, -1, -1);
}

// -1 leaves that direction as it is in each cell: SetAlignment(0, -1) turns a right-bottom cell
// (2, 2) into left-bottom (0, 2).
void CViewTable::SetAlignment(int h, int v) {
  if (!m_pGrid || !HasSelection(m_pGrid)) return;
  const CCellRange sel = m_pGrid->GetSelectedCellRange();
  int lastH = 1, lastV = 1;
  {
    GridDoing step(m_pGrid, sel);
    for (int r = sel.GetMinRow(); r <= sel.GetMaxRow(); ++r)
      for (int c = sel.GetMinCol(); c <= sel.GetMaxCol(); ++c)
        if (CGridCellBase* cell = m_pGrid->GetCell(r, c)) {
          int ch = 1, cv = 1;
          CWndOpr::TurnDlgAlignToCad(static_cast<int>(cell->GetFormat()), ch, cv);
          if (h >= 0) ch = h;
          if (v >= 0) cv = v;
          cell->SetFormat(static_cast<uint32_t>(CWndOpr::TurnCadAlignToDlg(ch, cv)));
          lastH = ch;
          lastV = cv;
        }
  }
  m_pGrid->SetModified(true, -1, -1);
  m_pGrid->Refresh();
  // The buttons show the result of the last cell visited, normally the bottom right one of the
  // selection.
  SyncAlignButtons(lastH, lastV);
}

void CViewTable::OnSelectFontSize() {
  CMainToolBar* edit = GetToolBarEdit();
  if (!m_pGrid || !edit || !edit->m_wndCombo || !HasSelection(m_pGrid)) return;
  const double value = ReadNumber(BoxValue(edit->m_wndCombo));
  const CCellRange sel = m_pGrid->GetSelectedCellRange();
  {
    GridDoing step(m_pGrid, sel);
    for (int r = sel.GetMinRow(); r <= sel.GetMaxRow(); ++r)
      for (int c = sel.GetMinCol(); c <= sel.GetMaxCol(); ++c) {
        CGridCellBase* cell = m_pGrid->GetCell(r, c);
        if (!cell) continue;
        if (m_bScaleCombo) {
          ImageSetup item = cell->GetPreImage();
          // The scale is held between 0.05 and 1: 50 gives 0.5, 150 gives 1, and unreadable text,
          // read as 0, gives 0.05.
          item.m_dScale = std::clamp(value / 100.0, 0.05, 1.0);
          cell->SetPreImage(item);
        } else {
          const LOGFONTW* cur = cell->GetFont();
          LOGFONTW lf = cur ? *cur : LOGFONTW();
          // The font height follows the zoom while SetTextHeight gets the plain value: at zoom 2 a
          // height of 3.5 gives a font of 35 and a text height of 3.5.
          lf.lfHeight = static_cast<int>(5.0 * m_dZoom * value);
          cell->SetFont(&lf);
          cell->SetTextHeight(value);
        }
      }
  }
  m_pGrid->SetModified(true, -1, -1);
  m_pGrid->Refresh();
}

void CViewTable::OnSelectViewZooming() {
  CMainToolBar* file = GetToolBarFile();
  if (!m_pGrid || !file || !file->m_wndCombo) return;
  GridNoDoing quiet(m_pGrid);
  CTableParam table;
  // The contents are read before the scale changes and then laid out anew at the new scale. No
  // step is recorded, since zooming is no edit.
  m_pGrid->UpdateDataFromView(table);
  m_dZoom = std::clamp(ReadNumber(BoxValue(file->m_wndCombo)) / 100.0, 0.05, 64.0);
  m_pGrid->m_dScale = m_dZoom;
  UpdateViewFromData(table);
}

// Zooms, then writes the value in force back to the box: a typed "1%" is raised to 0.05 and shows
// as "5%".
void CViewTable::OnSelectViewZoomed() {
  OnSelectViewZooming();
  ShowZoom();
}

void CViewTable::InsertLines(bool bRows, bool bAfter) {
  if (!m_pGrid || !HasSelection(m_pGrid)) return;
  const CCellRange sel = m_pGrid->GetSelectedCellRange();
  // Row and column 0 are the headings.
  const int first = std::max(1, bRows ? sel.GetMinRow() : sel.GetMinCol());
  const int last = bRows ? sel.GetMaxRow() : sel.GetMaxCol();
  // With only the heading selected, first is 1 and last is 0, so nothing is inserted.
  if (last < first) return;
  const int n = last - first + 1;
  std::vector<int> sizes;
  for (int i = first; i <= last; ++i)
    sizes.push_back(bRows ? m_pGrid->GetRowHeight(i, true) : m_pGrid->GetColumnWidth(i, true));
  // Each inserted line is a step of the grid's own (a snapshot of the cells could not
  // take a line out again); its size is part of it.
  for (int k = 0; k < n; ++k) {
    // For rows 3 to 4, n is 2: the new rows go in at 3 and 4, or at 5 and 6 with bAfter, each
    // taking the size of its counterpart.
    const int at = (bAfter ? first + n : first) + k;
    if (bRows) {
      if (m_pGrid->InsertRow("", at) >= 0) m_pGrid->SetRowHeightRaw(at, sizes[k]);
    } else if (m_pGrid->InsertColumn("", DT_CENTER | DT_VCENTER | DT_SINGLELINE, at) >= 0) {
      m_pGrid->SetColumnWidthRaw(at, sizes[k]);
    }
  }
  m_pGrid->SetModified(true, -1, -1);
  RedrawHeadings();
}

void CViewTable::DeleteLines(bool bRows) {
  if (!m_pGrid || !HasSelection(m_pGrid)) return;
  const CCellRange sel = m_pGrid->GetSelectedCellRange();
  const int first = std::max(1, bRows ? sel.GetMinRow() : sel.GetMinCol());
  const int last = bRows ? sel.GetMaxRow() : sel.GetMaxCol();
  for (int i = last; i >= first; --i) bRows ? m_pGrid->DeleteRow(i) : m_pGrid->DeleteColumn(i);
  m_pGrid->SetModified(true, -1, -1);
  RedrawHeadings();
}

// The headings are no edit of the table: redrawing them records no step, so that Undo
// goes straight to the line that came or went.
void CViewTable::RedrawHeadings() {
  GridNoDoing quiet(m_pGrid);
  m_pGrid->ResetScrollBars();
  m_pGrid->DrawTableTitle();
  m_pGrid->Refresh();
}

void CViewTable::Flip(bool bHorizontal) {
  if (!m_pGrid) return;
  m_pGrid->EndEditing(false);
  CCellRange range = m_pGrid->GetSelectedCellRange();
  const bool single = !range.IsValid() || (range.GetMinRow() == range.GetMaxRow() &&
                                           range.GetMinCol() == range.GetMaxCol());
  // No selection or a single cell means the whole table without its headings; a table of headings
  // only leaves an empty range and stops below.
  if (single)
    range = CCellRange(m_pGrid->GetHeaderRowOffset(), m_pGrid->GetHeaderColOffset(),
                       m_pGrid->GetRowCount() - 1, m_pGrid->GetColumnCount() - 1);
  if (range.GetMaxRow() < range.GetMinRow() || range.GetMaxCol() < range.GetMinCol()) return;
  {
    GridDoing step(m_pGrid, range);
    CTableParam table;
    // The order matters: the range is read while its merges still exist, then unmerged, and the
    // mirrored table is written back over plain cells. UnMergeSelectedCells works on the
    // selection, so the range is selected first, and again at the end.
    m_pGrid->UpdateDataFromView(range, table);
    m_pGrid->SetSelectedRange(range, true);
    m_pGrid->UnMergeSelectedCells();
    if (bHorizontal)
      CTableCompose::TurnHorData(table);
    else
      CTableCompose::TurnVerData(table);
    table.ReviseParam();
    m_pGrid->UpdateViewFromData(range, table, 1);
    m_pGrid->SetSelectedRange(range, true);
  }
  m_pGrid->SetModified(true, -1, -1);
  m_pGrid->Refresh();
}

void CViewTable::SetKind(int id) {
  if (!m_pGrid || !HasSelection(m_pGrid)) return;
  const CCellRange sel = m_pGrid->GetSelectedCellRange();
  {
    GridDoing step(m_pGrid, sel);
    for (int r = sel.GetMinRow(); r <= sel.GetMaxRow(); ++r)
      for (int c = sel.GetMinCol(); c <= sel.GetMaxCol(); ++c) {
        if (!m_pGrid->GetCell(r, c)) continue;
        if (id == ID_KIND_RICH) {
          m_pGrid->SetCellType(r, c, 7);
          continue;
        }
        // The other kinds start from cell class 0, and the type is set afterwards on a freshly
        // fetched cell, since changing the class may replace the cell object.
        m_pGrid->SetCellType(r, c, 0);
        m_pGrid->GetCell(r, c)->SetType(id == ID_KIND_IMAGE ? 1 : id == ID_KIND_FORMULA ? 6 : 0);
      }
  }
  m_pGrid->SetModified(true, -1, -1);
  m_pGrid->Refresh();
  SyncToolBars(sel.GetMinRow(), sel.GetMinCol());
}

void CViewTable::OnMenuitemImexcel() {
  CFrameTable* frame = Frame();
  if (!frame) return;
  // The import is a function called by name and told which frame it is for; without a CFrameTable
  // there is no name to give, and IsCommandEnabled disables the command.
  STDGlobeInfo()->RunFunction("QR_TABLE_EXCEL_IMPORT", frame->m_sName, "", "", "", "", "");
}

void CViewTable::OnMenuitemExexcel() {
  if (!m_pGrid) return;
  CTableParam table;
  m_pGrid->UpdateDataFromView(table);
  table.ReviseParam();
  CTableOffice::WriteExcelFile(table);
}

int CViewTable::OnMenuitemOpen() {
  std::string path;
  if (!ChooseFile(true, path)) return 0;
  CTableParam table;
  // An unreadable file leaves the view as it was (the reader has said why).
  if (!table.LoadFile(path)) return 0;
  m_Table = table;
  UpdateViewFromData(m_Table);
  m_nTableSource = 1;
  m_sFilePath = path;
  // The old table's steps must not be undone into the new one. MarkSaved comes last because it
  // reads its reference from the filled grid.
  if (m_pGrid) m_pGrid->ResetDo();
  MarkSaved();
  return 1;
}

int CViewTable::OnMenuitemSaveas() {
  if (!m_pGrid) return 0;
  std::string path;
  if (!ChooseFile(false, path)) return 0;
  CTableParam table;
  m_pGrid->UpdateDataFromView(table);
  if (!table.SaveFile(path)) return 0;
  // The path changes only after the file was written, so a failed save keeps the former file as
  // the target of the next Save.
  m_sFilePath = path;
  MarkSaved(std::move(table));
  return 1;
}

int CViewTable::OnTableSave() {
  if (!m_pGrid) return 0;
  if (m_sFilePath.empty()) return OnMenuitemSaveas();
  CTableParam table;
  m_pGrid->UpdateDataFromView(table);
  if (!table.SaveFile(m_sFilePath)) return 0;
  MarkSaved(std::move(table));
  return 1;
}

void CViewTable::OnTableUndo() {
  if (!m_pGrid) return;
  m_pGrid->Undo();
  // Set even if Undo leads back to the saved contents; IsModified then compares and finds no
  // difference.
  m_pGrid->SetModified(true, -1, -1);
  // A line that came back or went moves the headings.
  RedrawHeadings();
}
void CViewTable::OnTableRedo() {
  if (!m_pGrid) return;
  m_pGrid->Redo();
  m_pGrid->SetModified(true, -1, -1);
  // A line that came back or went moves the headings.
  RedrawHeadings();
}

void CViewTable::OnMenuitemContent() {
  STDGlobeInfo()->ShowHelpFile(1);
}

// Only undo, redo and import can be disabled. Other commands stay enabled, and their handlers
// return early when the grid or selection they test for is absent.
bool CViewTable::IsCommandEnabled(int id) const {
  switch (id) {
    case ID_UNDO:
      return m_pGrid && m_pGrid->EnableUndo();
    case ID_REDO:
      return m_pGrid && m_pGrid->EnableRedo();
    case ID_IMPORT_EXCEL:
      return Frame() != nullptr;
    default:
      return true;
  }
}

// The result tells whether the id is known here, not whether the action succeeded: a cancelled
// save still returns true. Unknown ids return false, which leaves them to the caller.
bool CViewTable::OnCommand(int id) {
  switch (id) {
    case ID_CUT:
      OnMenuitemCut();
      return true;
    case ID_COPY:
      OnMenuitemCopy();
      return true;
    case ID_PASTE:
      OnMenuitemPaste();
      return true;
    case ID_MERGE:
      OnMenuitemMerge();
      return true;
    case ID_UNMERGE:
      OnMenuitemUnmerge();
      return true;
    case ID_H_LEFT:
      SetAlignment(0, -1);
      return true;
    case ID_H_CENTER:
      SetAlignment(1, -1);
      return true;
    case ID_H_RIGHT:
      SetAlignment(2, -1);
      return true;
    case ID_V_TOP:
      SetAlignment(-1, 0);
      return true;
    case ID_V_CENTER:
      SetAlignment(-1, 1);
      return true;
    case ID_V_BOTTOM:
      SetAlignment(-1, 2);
      return true;
    case ID_ROW_HEIGHT:
      AskLineSize(true);
      return true;
    case ID_COL_WIDTH:
      AskLineSize(false);
      return true;
    case ID_INSERT_ROW_ABOVE:
      InsertLines(true, false);
      return true;
    case ID_INSERT_ROW_BELOW:
      InsertLines(true, true);
      return true;
    case ID_INSERT_COL_LEFT:
      InsertLines(false, false);
      return true;
    case ID_INSERT_COL_RIGHT:
      InsertLines(false, true);
      return true;
    case ID_DELETE_ROW:
      DeleteLines(true);
      return true;
    case ID_DELETE_COL:
      DeleteLines(false);
      return true;
    case ID_FLIP_H:
      Flip(true);
      return true;
    case ID_FLIP_V:
      Flip(false);
      return true;
    case ID_KIND_TEXT:
    case ID_KIND_RICH:
    case ID_KIND_IMAGE:
    case ID_KIND_FORMULA:
      SetKind(id);
      return true;
    case ID_IMPORT_EXCEL:
      OnMenuitemImexcel();
      return true;
    case ID_EXPORT_EXCEL:
      OnMenuitemExexcel();
      return true;
    case ID_SAVE:
      OnTableSave();
      return true;
    case ID_UNDO:
      OnTableUndo();
      return true;
    case ID_REDO:
      OnTableRedo();
      return true;
    case ID_HELP:
      OnMenuitemContent();
      return true;
    case ID_OPEN:
      OnMenuitemOpen();
      return true;
    case ID_SAVE_AS:
      OnMenuitemSaveas();
      return true;
    default:
      return false;
  }
}
