/*
 * Shows a list of script variables in an eight-column grid and carries the edits back into the
 * list. A fill runs from UpdateViewFromData through FillRow to FillButtons, and a read runs from
 * UpdateDataFromView through ReadRow. The menu commands share one cycle: read the whole grid into
 * m_arVariable, change that list, fill the grid again and restore a selection, so text that stands
 * only in cells is not lost. Cell edits arrive through OnGridNotify instead, which checks a name
 * at once and leaves the read-back to the event loop. Row 0 holds the headings, and hidden
 * variables have no row, so rows are turned into list indexes with CVarGridRules::IndexOfRow.
 */
#include "QuorFrame/CVarFileChooser.h"
#include "QuorFrame/ui/CViewVariable.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CParamGridCells.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/ui/CDlgScriptArVar.h"
#include "QuorFrame/ui/CDlgScriptDefVar.h"
#include "QuorFrame/ui/CDlgScriptParam.h"
#include "QuorGrid/grid/GridDefs.h"
#include "QuorGrid/grid/GridDoing.h"
#include "QuorGrid/grid/cells/CGridBtnCell.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorStd/CStringOpr.h"
#include "platform/Folders.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"

CViewVariableFrame::~CViewVariableFrame() = default;

namespace {

// In the order of the Column enum. The array is sized by kColumns, so a heading left out would
// compile and leave a null pointer here.
constexpr const char* kHeadings[CViewVariable::kColumns] = {"变量名", "显示名", "单位",   "类型",
                                                            "属性",   "显示",   "默认值", "..."};
const std::vector<std::string> kUnits = {"mm", "m", "cm", "°", "%"};
// Offered in the unit column instead of kUnits when the variable is a point; FillRow makes the
// choice.
const std::vector<std::string> kProjections = {"P0,0,1", "L0,0,1", "P0,1,0",
                                               "L0,1,0", "P1,0,0", "L1,0,0"};
// The unit column uses the editable style, so a unit outside the list can be typed. Type, status
// and display mode use the list style, because their texts are turned back into numbers on
// reading.
constexpr uint32_t kEditableDropDown = 2;
constexpr uint32_t kDropDownList = 3;

// The cell is fetched after SetCellType so that style and options go to the combo cell, and the
// text is set last, even when no cell is found.
void Combo(CGridCtrl* g, int row, int col, uint32_t style, const std::vector<std::string>& options,
           const std::string& text) {
  g->SetCellType(row, col, GRIDCELL_COMBO);
  if (CGridCellBase* cell = g->GetCell(row, col)) {
    cell->SetStyle(style);
    cell->SetOptions(options);
  }
  g->SetItemText(row, col, text);
}

// Returns false when the chooser yields no folder. Only the last path component is tested for
// being a link, and a failed lookup is not an error: the path then stays as it was picked.
bool ChooseResolvedFolder(const std::string& start, std::string& chosen) {
  if (!CVarFileChooser::ChooseFolder(start, chosen)) return false;
  // A folder reached through a link is stored as the folder itself.
  std::error_code ec;
  if (std::filesystem::is_symlink(chosen, ec)) {
    const auto target = std::filesystem::canonical(chosen, ec);
    if (!ec) chosen = target.string();
  }
  return true;
}

}  // namespace

CViewVariable::CViewVariable(QWidget* parent) : QWidget(parent) {
  m_pGrid = new CGridCtrl(1, kColumns, 1, 0, this);
  m_pGrid->setObjectName(QStringLiteral("ctl%1").arg(IDC_GRID));
  m_pGrid->SetEditable(true);
  m_pGrid->EnableDragAndDrop(true);
  m_pGrid->EnableTitleTips(false);
  m_pGrid->SetDefCellHeight(20);
  for (int c = 0; c < kColumns; ++c) m_pGrid->SetItemText(0, c, kHeadings[c]);
  // The two button stores are kept apart: m_btnData serves the last column, m_btnDataParam the
  // value cells, which are built and read by CDlgScriptParam.
  m_btnData.SetGrid(m_pGrid);
  m_btnDataParam.SetGrid(m_pGrid);
}

// The key is m_sKeyPrefix plus "ViewVariable". A prefix changed after a fill makes the sizes go to
// another key than the one they were loaded from.
CViewVariable::~CViewVariable() {
  if (m_pGrid) m_pGrid->SaveRowColumSize(SizeKey(), 1, 0);
}

// Sets the starting widths, 760 in total. A full fill loads the saved sizes afterwards, so this
// belongs before the first fill; later it would put the defaults over them.
void CViewVariable::OnInitialUpdate() {
  static const int widths[kColumns] = {80, 90, 60, 64, 84, 92, 190, 100};
  for (int c = 0; c < kColumns; ++c) m_pGrid->SetColumnWidth(c, widths[c]);
  m_pGrid->setGeometry(rect());
}

void CViewVariable::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  m_pGrid->setGeometry(0, 0, e->size().width(), e->size().height());
}

// ---------------------------------------------------------------- fill

void CViewVariable::FillButtons(int row, const JVariable& v) {
  CGridCtrl* g = m_pGrid;
  if (v.m_nType == 3) return;
  // A row is filled again after its type changes, so the cell first goes back to a blank, writable
  // text cell. This drops the buttons, text and read-only flag of the earlier type; type 5 then
  // stays blank and is made read-only.
  g->SetCellType(row, kButtons, GRIDCELL_TEXT);
  g->SetItemState(row, kButtons, g->GetItemState(row, kButtons) & ~GVS_READONLY);
  g->SetItemText(row, kButtons, "");
  if (v.m_nType == 5) {
    g->SetItemState(row, kButtons, g->GetItemState(row, kButtons) | GVS_READONLY);
    return;
  }
  if (!g->SetCellType(row, kButtons, GRIDCELL_BUTTON)) return;
  auto* cell = dynamic_cast<CGridBtnCellBase*>(g->GetCell(row, kButtons));
  if (!cell) return;
  cell->SetBtnDataBase(&m_btnData);
  cell->SetCoords(row, kButtons);
  using Align = CGridBtnCellBase::CTL_ALIGN;
  // The index i is the number ClickButton later compares with GetLastCtlClicked, so the order of
  // the buttons here and the branches there must change together.
  auto push = [cell](int i, Align align, int width, const char* text) {
    cell->SetupBtns(i, DFC_BUTTON, DFCS_BUTTONPUSH, align, width, 0, text);
  };
  // ClickButton branches on the same type, status and display mode. For example, type 4 gets two
  // file buttons in mode 1, one "..." button in modes 2 and 3, and an import and export pair in
  // the other modes.
  switch (v.m_nType) {
    case 0:
    case 1:
      push(0, CGridBtnCellBase::CTL_ALIGN_CENTER, 0, "默认值");
      break;
    case 2:
      push(0, CGridBtnCellBase::CTL_ALIGN_CENTER, 0, v.m_nStat == 2 ? "定义组" : "设置组");
      break;
    case 4:
      if (v.m_nCust == 1) {
        push(0, CGridBtnCellBase::CTL_ALIGN_LEFT, 0, "文件");
        push(1, CGridBtnCellBase::CTL_ALIGN_LEFT, 0, "打开");
      } else if (v.m_nCust == 2 || v.m_nCust == 3) {
        push(0, CGridBtnCellBase::CTL_ALIGN_RIGHT, 20, "...");
        // The folder also stands as text beside the button, where ReadRow picks it up if the value
        // cell gives nothing.
        g->SetItemText(row, kButtons, v.GetValue());
      } else {
        push(0, CGridBtnCellBase::CTL_ALIGN_LEFT, 0, "导入");
        push(1, CGridBtnCellBase::CTL_ALIGN_LEFT, 0, "导出");
      }
      break;
    case 6:
      push(0, CGridBtnCellBase::CTL_ALIGN_CENTER, 0, "选默认图");
      break;
    default:
      break;
  }
}

void CViewVariable::FillRow(int row, const JVariable& shown, bool writeName) {
  CGridCtrl* g = m_pGrid;
  // Works on a copy, because building the value cell records the grid position in the variable it
  // is given and the caller's variable is const.
  JVariable v = shown;
  // Without writeName the name cell keeps its text, which protects the placeholder or a name just
  // typed into the new row.
  if (writeName) g->SetItemText(row, kName, v.m_sName);
  g->SetItemText(row, kInfo, v.m_sInfo);
  const bool point = v.IsPointVar(1) || v.IsPointVar(0);
  Combo(g, row, kUnit, kEditableDropDown, point ? kProjections : kUnits, v.m_sUnit);
  std::vector<std::string> list;
  std::string text = JVariable::GetType(v.m_nType, &list);
  Combo(g, row, kType, kDropDownList, list, text);
  // The status and display choices depend on the type, so a changed type needs the whole row
  // filled again, not just its type cell.
  text = JVariable::GetStat(v.m_nType, v.m_nStat, &list);
  Combo(g, row, kStat, kDropDownList, list, text);
  text = JVariable::GetCust(v.m_nType, v.m_nCust, &list);
  Combo(g, row, kCust, kDropDownList, list, text);
  CDlgScriptParam::ScriptParamUpdateViewFromData(g, row, kValue, v, &m_btnDataParam);
  FillButtons(row, v);
}

// A single row outside 1 to the last row is ignored without a message. The full form also resizes
// the grid and loads the saved column sizes.
void CViewVariable::UpdateViewFromData(JVariableArray& list, int nRow, int bReset) {
  CGridCtrl* g = m_pGrid;
  const bool all = nRow == -1;
  if (!all && (nRow < 1 || nRow >= g->GetRowCount())) return;
  {
    GridDoing doing(g, all ? 1 : nRow, 1, all ? std::max(1, g->GetRowCount() - 1) : nRow,
                    kColumns - 1);
    // Three listed variables give five rows with bReset (headings, three variables, new row) and
    // four without it.
    if (all) {
      // One row per listed variable (unlisted ones would only leave blank rows), and with
      // bReset the new row: a last variable that shows no name, display name or unit
      // must not be taken for it.
      g->SetRowCount(CVarGridRules::ListedCount(list) + (bReset ? 2 : 1));
      g->SetColumnCount(kColumns);
      g->SetFixedColumnCount(0);
      g->SetFixedRowCount(1);
      for (int c = 0; c < kColumns; ++c) g->SetItemText(0, c, kHeadings[c]);
    }
    // Taken after the resize above, as the old row count would give the wrong end for a full fill.
    const int last = g->GetRowCount() - 1;
    const int first = all ? 1 : nRow;
    const int end = all ? last : nRow;
    for (int row = first; row <= end; ++row) {
      // A row with no variable behind it, such as the new row, gets a negative index and is filled
      // from an empty JVariable.
      const int index = CVarGridRules::IndexOfRow(list, row);
      const JVariable v = index >= 0 ? list[index] : JVariable();
      FillRow(row, v, bReset || row != last);
    }
    if (all && bReset) OnNew();
  }
  if (all) g->LoadRowColumSize(SizeKey(), 1, 0);
  g->Refresh();
  if (m_pDlgArVar) m_pDlgArVar->ReflashCombo(g->GetRowCount() - 2);
}

// ---------------------------------------------------------------- read

void CViewVariable::ReadRow(int row, JVariable& v, bool readName) {
  CGridCtrl* g = m_pGrid;
  CVarGridRules::RowText text;
  text.readName = readName;
  text.name = g->GetItemText(row, kName, 1);
  text.info = g->GetItemText(row, kInfo, 1);
  text.unit = g->GetItemText(row, kUnit, 1);
  text.type = g->GetItemText(row, kType, 1);
  text.stat = g->GetItemText(row, kStat, 1);
  text.cust = g->GetItemText(row, kCust, 1);
  // The placeholder is passed on uncleaned, so ApplyRow receives exactly kNewRow. Any other name
  // is cleaned, which can show a tip at the name cell.
  if (readName && text.name != kNewRow) text.name = CheckErrorName(row, kName, text.name);
  // The row's texts are applied before the value is read, since the folder test below depends on
  // the type and display mode.
  CVarGridRules::ApplyRow(v, text);
  CDlgScriptParam::ScriptParamUpdateDataFromView(g, row, kValue, v, &m_btnDataParam);
  // For the folder modes, a path in the last column counts only when the value cell left the value
  // empty. The cell is then blanked until the next fill writes the value back into it.
  if (v.m_nType == 4 && (v.m_nCust == 2 || v.m_nCust == 3) && v.m_sValue.empty()) {
    v.m_sValue = g->GetItemText(row, kButtons, 1);
    g->SetItemText(row, kButtons, "");
  }
}

void CViewVariable::UpdateDataFromView(JVariableArray& list, int nRow, int bReset) {
  CGridCtrl* g = m_pGrid;
  // An open cell editor is closed first, so its text is in the grid before any cell is read. The
  // row count is taken after that.
  g->EndEditing();
  const int last = g->GetRowCount() - 1;
  if (nRow == -1) {
    // In a grid of five rows last is 4: with bReset rows 1 to 3 are read, without it row 4 as
    // well. A grid with headings only gives -1, which is clamped to 0 below.
    const int rows = bReset ? last - 1 : last;
    list = CVarGridRules::ReadAll(list, std::max(0, rows), [&](int row, JVariable& v) {
      ReadRow(row, v, bReset || row != last);
    });
    const bool removed = CVarGridRules::RemoveBlank(list);
    g->SaveRowColumSize(SizeKey(), 1, 0);
    // With blank entries removed, the grid rows no longer match the list, so the grid is filled
    // again. Callers must therefore expect that a full read can shrink the grid and replace its
    // cells.
    if (removed) UpdateViewFromData(list, -1, 1);
    return;
  }
  if (nRow < 1 || nRow > last) return;
  const int index = CVarGridRules::IndexOfRow(list, nRow);
  // Edits a copy, so a row without a variable can be handled the same way: its data joins the list
  // only if it is not blank. With three listed variables, a display name typed in row 4 adds a
  // fourth one.
  JVariable v = index >= 0 ? list[index] : JVariable();
  ReadRow(nRow, v, bReset || nRow != last);
  if (index >= 0)
    list[index] = v;
  else if (!CVarGridRules::IsBlank(v))
    list.Add(v);
  g->SaveRowColumSize(SizeKey(), 1, 0);
}

// The caller picks the cell for the tip: ReadRow uses the name cell itself, OnEndEditName the one
// beside it.
std::string CViewVariable::CheckErrorName(int nRow, int nCol, const std::string& sName) {
  bool removed = false;
  std::string clean = CVarGridRules::CleanName(sName, &removed);
  if (removed) m_pGrid->ShowToolTipMessage(nRow, nCol, CVarGridRules::kBadCharTip);
  return clean;
}

// ---------------------------------------------------------------- rows

void CViewVariable::OnNew() {
  CGridCtrl* g = m_pGrid;
  int last = g->GetRowCount() - 1;
  if (last < 0) return;
  const std::string name = g->GetItemText(last, kName, 1);
  // The last row is taken when it is the heading row or holds a real name, a display name, a unit
  // or button text. Type, status and display mode do not count, because an empty variable shows
  // those too. Calling this again on an untouched new row just rewrites its label.
  const bool used =
      last == 0 || (!name.empty() && name != kNewRow) || !g->GetItemText(last, kInfo, 1).empty() ||
      !g->GetItemText(last, kUnit, 1).empty() || !g->GetItemText(last, kButtons, 1).empty();
  if (used) {
    // Grows the grid by one row: with last at 3 there are four rows, the count becomes 5 and the
    // new row is row 4.
    g->SetRowCount(last + 2);
    ++last;
    // Shown as an empty variable; there is nothing in it to read back.
    FillRow(last, JVariable(), false);
  }
  g->SetItemText(last, kName, kNewRow);
}

// The result is ascending and free of duplicates, which OnDel relies on when it takes the front as
// the first deleted row. In a grid of five rows a selection of 4, 2, 0, 2 gives just 2.
std::vector<int> CViewVariable::SelectedDataRows() const {
  std::vector<int> rows;
  m_pGrid->GetSelectRows(rows);
  const int last = m_pGrid->GetRowCount() - 1;
  rows.erase(std::remove_if(rows.begin(), rows.end(), [last](int r) { return r < 1 || r >= last; }),
             rows.end());
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

// A first row outside the data area leaves the selection alone, while a last row past the end is
// clamped to the final row.
void CViewVariable::SelectRows(int first, int last) {
  if (first < 1 || first >= m_pGrid->GetRowCount()) return;
  last = std::min(last, m_pGrid->GetRowCount() - 1);
  m_pGrid->SetSelectedRange(first, 0, last, kColumns - 1, true, true);
}

void CViewVariable::OnDel() {
  const std::vector<int> rows = SelectedDataRows();
  if (rows.empty()) return;
  if (plat::Ui().Question(CVarGridRules::kDeleteQuestion, CVarGridRules::kCaption,
                          plat::MB_YESNO | plat::MB_ICONQUESTION, plat::IDNO) != plat::IDYES)
    return;
  {
    GridDoing doing(m_pGrid);
    // Reads before deleting, as the fill below would otherwise wipe unsaved text in the rows that
    // stay.
    UpdateDataFromView(m_arVariable, -1, 1);
    CVarGridRules::DeleteRows(m_arVariable, rows);
    UpdateViewFromData(m_arVariable, -1, 1);
  }
  // Selects what moved into the first deleted place. After rows 2 and 3 of four variables are
  // deleted, row 2 holds the former fourth; after the last variable is deleted, the new row is
  // selected.
  if (rows.front() < m_pGrid->GetRowCount()) SelectRows(rows.front(), rows.front());
}

void CViewVariable::OnScriptVarNew() {
  // The range is taken before the read, since a read that drops blank rows fills the grid again.
  // Without a selected data row, 0 and 0 are passed on.
  const CCellRange range = m_pGrid->GetSelectedCellRange();
  const bool any = range.IsValid() && range.GetMinRow() >= 1;
  UpdateDataFromView(m_arVariable, -1, 1);
  const CVarGridRules::RowSpan span = CVarGridRules::NewRows(
      m_arVariable, any ? range.GetMinRow() : 0, any ? range.GetMaxRow() : 0);
  UpdateViewFromData(m_arVariable, -1, 1);
  SelectRows(span.first, span.last);
}

// Takes the same steps as OnScriptVarNew; only the rule that places the new rows differs.
void CViewVariable::OnScriptVarInsert() {
  const CCellRange range = m_pGrid->GetSelectedCellRange();
  const bool any = range.IsValid() && range.GetMinRow() >= 1;
  UpdateDataFromView(m_arVariable, -1, 1);
  const CVarGridRules::RowSpan span = CVarGridRules::InsertRows(
      m_arVariable, any ? range.GetMinRow() : 0, any ? range.GetMaxRow() : 0);
  UpdateViewFromData(m_arVariable, -1, 1);
  SelectRows(span.first, span.last);
}

void CViewVariable::OnScriptVarMoveup() { MoveSelectedRows(true); }

void CViewVariable::OnScriptVarMovedown() { MoveSelectedRows(false); }

void CViewVariable::MoveSelectedRows(bool up) {
  // Tests the list as last read, before this command reads the grid, and returns without a
  // message. A missing selection, in contrast, is reported.
  if (m_arVariable.GetSize() == 0) return;
  const CCellRange range = m_pGrid->GetSelectedCellRange();
  if (!range.IsValid()) {
    plat::Ui().MessageBox(CVarGridRules::kSelectRow, CVarGridRules::kCaption, plat::MB_OK);
    return;
  }
  UpdateDataFromView(m_arVariable, -1, 1);
  const auto span = up ? CVarGridRules::MoveUp(m_arVariable, range.GetMinRow(), range.GetMaxRow())
                       : CVarGridRules::MoveDown(m_arVariable, range.GetMinRow(), range.GetMaxRow());
  // If no row changed place, the grid still matches the list just read and the selection stands,
  // so both are left alone.
  if (!span.Changed()) return;
  UpdateViewFromData(m_arVariable, -1, 1);
  // Keeps the selected columns as well, unlike SelectRows, which selects the full width.
  m_pGrid->SetSelectedRange(span.first, range.GetMinCol(), span.last, range.GetMaxCol(), true,
                            true);
}

int CViewVariable::SelectData(JVariableArray& arOut) {
  std::vector<int> rows;
  m_pGrid->GetSelectRows(rows);
  rows.erase(std::remove_if(rows.begin(), rows.end(), [](int r) { return r < 1; }), rows.end());
  if (rows.empty()) {
    plat::Ui().MessageBox(CVarGridRules::kSelectRow, CVarGridRules::kCaption, plat::MB_OK);
    return 0;
  }
  // Reads into a copy so that a request for the selection leaves m_arVariable unchanged.
  JVariableArray copy = m_arVariable;
  UpdateDataFromView(copy, -1, 1);
  arOut.Reset();
  for (int row : rows) {
    // The row's own variable, hidden ones in the list notwithstanding.
    const int index = CVarGridRules::IndexOfRow(copy, row);
    // The new row has no variable and is skipped here, so the method can return 1 with arOut empty
    // when only that row was selected.
    if (index >= 0) arOut.Add(copy[index]);
  }
  return 1;
}

// ---------------------------------------------------------------- options-page protocol

int CViewVariable::OnApply() {
  OnOK();
  return 1;
}

// Goes back to the last read, not to the list the owner first set: cell edits that AfterEndEdit
// has already stored remain.
void CViewVariable::OnReset() { UpdateViewFromData(m_arVariable, -1, 1); }

void CViewVariable::OnOK() { UpdateDataFromView(m_arVariable, -1, 1); }

int CViewVariable::OnSetActive() {
  m_pGrid->setEnabled(true);
  // The scratch list starts empty, so the refill shows only what the cells themselves yield, and
  // m_arVariable is not changed.
  JVariableArray temp;
  UpdateDataFromView(temp, -1, 1);
  UpdateViewFromData(temp, -1, 1);
  return 1;
}

// Both strings are ignored and no file is written: like OnOK, this only brings m_arVariable up to
// date with the grid.
void CViewVariable::SaveFile(const std::string&, const std::string&) {
  UpdateDataFromView(m_arVariable, -1, 1);
}

void CViewVariable::LoadFile(const std::string&, const std::string&) {
  UpdateViewFromData(m_arVariable, -1, 1);
}

// ---------------------------------------------------------------- menu

QMenu* CViewVariable::CreateContextMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  menu->setObjectName(QStringLiteral("VAR_OPER"));
  auto add = [this, menu](const char* text, int id) {
    QAction* a = menu->addAction(QString::fromUtf8(text));
    a->setData(id);
    // The view is the context object of the connection, so a menu that outlives the view no longer
    // calls into it.
    connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
  };
  add("新增(&C)", ID_SCRIPT_VAR_NEW);
  add("插入(&I)", ID_SCRIPT_VAR_INSERT);
  menu->addSeparator();
  add("上移(&P)", ID_SCRIPT_VAR_MOVEUP);
  add("下移(&N)", ID_SCRIPT_VAR_MOVEDOWN);
  menu->addSeparator();
  add("删除(&D)", ID_SCRIPT_VAR_DEL);
  return menu;
}

void CViewVariable::OnCommand(int id) {
  switch (id) {
    case ID_SCRIPT_VAR_NEW:
      OnScriptVarNew();
      break;
    case ID_SCRIPT_VAR_INSERT:
      OnScriptVarInsert();
      break;
    case ID_SCRIPT_VAR_MOVEUP:
      OnScriptVarMoveup();
      break;
    case ID_SCRIPT_VAR_MOVEDOWN:
      OnScriptVarMovedown();
      break;
    case ID_SCRIPT_VAR_DEL:
      OnScriptVarDel();
      break;
    default:
      break;
  }
}

void CViewVariable::contextMenuEvent(QContextMenuEvent* e) {
  // The chosen command runs through its triggered signal while exec is still open, so the action
  // exec returns is not needed and the menu can be freed afterwards.
  std::unique_ptr<QMenu> menu(CreateContextMenu(this));
  menu->exec(e->globalPos());
}

// ---------------------------------------------------------------- notifications

LRESULT CViewVariable::OnGridNotify(GV_NOTIFY& n) {
  // For a finished edit, 0 accepts the text and -1 refuses it. Only the name column is checked
  // here; edits in other columns are accepted.
  switch (n.hdr.code) {
    case LVN_ENDLABELEDITW:
      if (n.iRow < 1) return 0;
      if (n.iColumn == kName && !OnEndEditName(n.iRow)) return -1;
      {
        // The grid takes the text after this answer: the rest runs once it has.
        QPointer<CViewVariable> self(this);
        QTimer::singleShot(0, this, [self] {
          if (self) self->AfterEndEdit();
        });
      }
      return 0;
    case LVN_ITEMCHANGED:
      OnGridEndSelChange(n.iRow);
      return 0;
    case NM_CLICK:
      OnGridClick(n.iRow, n.iColumn);
      return 0;
    default:
      return 0;
  }
}

bool CViewVariable::OnEndEditName(int row) {
  const std::string typed = m_pGrid->GetItemText(row, kName, 1);
  // Clearing the name or leaving the placeholder is accepted as it is, without cleaning or a tip.
  if (typed.empty() || typed == kNewRow) return true;
  // The tip goes beside the cell, where the editor does not cover it.
  const std::string clean = CheckErrorName(row, kInfo, typed);
  // A name made up entirely of forbidden characters is empty after cleaning. It skips this test
  // and is stored as an empty name.
  if (!clean.empty() && !CVarGridRules::IsUsableName(clean)) {
    // The name becomes a Lua assignment: anything else would be lost from the code.
    m_pGrid->ShowToolTipMessage(row, kInfo, CVarGridRules::kNotLuaNameTip);
    return false;
  }
  if (clean != typed) m_pGrid->SetItemText(row, kName, clean);
  return true;
}

// Works on m_nSelRow, the row of the last selection change, since the deferred call carries no
// row. The row is read first and then filled again, so that a new type brings its own choices and
// buttons.
void CViewVariable::AfterEndEdit() {
  if (m_nSelRow > 0 && m_nSelRow < m_pGrid->GetRowCount()) {
    UpdateDataFromView(m_arVariable, m_nSelRow, 0);
    UpdateViewFromData(m_arVariable, m_nSelRow, 0);
  }
  // A name typed into the new row was not read above, because bReset is 0. It stays in its cell;
  // OnNew sees it and adds a row below, so the typed row is no longer the last and the next full
  // read takes its name.
  if (m_pGrid->GetRowCount() > 0) OnNew();
  m_pGrid->Refresh();
}

void CViewVariable::OnGridEndSelChange(int row) {
  // Headings and rows outside the grid are ignored, so the last valid row stays remembered.
  if (row > 0 && row < m_pGrid->GetRowCount() && row != m_nSelRow) m_nSelRow = row;
}

// ---------------------------------------------------------------- cell editors

void CViewVariable::OnGridClick(int row, int col) {
  if (row < m_pGrid->GetFixedRowCount() || row >= m_pGrid->GetRowCount()) return;
  if (col == kValue) {
    // Takes in the whole grid before the picker runs, so the picker works with what the cells now
    // show.
    UpdateDataFromView(m_arVariable, -1, 1);
    if (m_pFrameScript) m_arVariable.m_sDefaultFile = m_pFrameScript->GetFilePath();
    // The variable of the row, not the row-th of the list: hidden ones are skipped.
    const int index = CVarGridRules::IndexOfRow(m_arVariable, row);
    if (index < 0) return;
    // The script handed over is a local copy made from the frame's panes; without a frame the
    // pointer stays null, which the picker accepts.
    JScript script;
    JScript* pScript = nullptr;
    if (m_pFrameScript) {
      m_pFrameScript->UpdateDataFromView(script, 1);
      pScript = &script;
    }
    CDlgScriptParam::ScriptParamOnGridClick(m_pGrid, row, kValue, index, m_arVariable,
                                            &m_btnDataParam, nullptr, pScript);
    // The row is filled again whether or not the picker wrote anything. Its number is checked
    // first, as the read above may have shortened the grid.
    if (row < m_pGrid->GetRowCount()) UpdateViewFromData(m_arVariable, row, 0);
  } else if (col == kButtons) {
    ClickButton(row);
  }
}

void CViewVariable::ClickButton(int row) {
  auto* clicked = dynamic_cast<CGridBtnCellBase*>(m_pGrid->GetCell(row, kButtons));
  if (!clicked) return;
  // The button number is fetched before the full read, which may fill the grid again and leave the
  // clicked cell pointer stale. For the same reason the row and its cell are checked anew below.
  const int button = clicked->GetLastCtlClicked();
  UpdateDataFromView(m_arVariable, -1, 1);
  const int index = CVarGridRules::IndexOfRow(m_arVariable, row);
  if (index < 0 || row >= m_pGrid->GetRowCount() ||
      m_pGrid->GetCellType(row, kButtons) != GRIDCELL_BUTTON || !m_pGrid->GetCell(row, kButtons))
    return;
  JVariable& v = m_arVariable[index];
  const std::string& base = m_arVariable.m_sDefaultFile;
  // File paths are stored relative to the list's default file, so the choosers are given the
  // resolved form and the picked file is converted back.
  const std::string absolute = CParamGridCells::AbsolutePath(v.GetValue(), base);
  std::string chosen;
  switch (v.m_nType) {
    case 2:
      // Status 2 edits the group's member list in the group dialog, which uses this same view
      // inside. Any other status edits the group's value sets.
      if (v.m_nStat == 2) {
        if (!parentWidget()) return;
        CDlgScriptArVar dlg(CDlgScriptArVar::IDD, parentWidget());
        dlg.m_arVar = v.GetVarArray();
        if (dlg.DoModal() != plat::IDOK) return;
        m_arVariable[index].SetVarArray(dlg.m_arVar);
      } else {
        CDlgScriptDefVar dlg(this);
        dlg.m_var = v;
        dlg.m_pVar = &v;
        dlg.m_nMode = 1;
        dlg.m_arrVar = v.GetVarArray();
        if (m_pFrameScript) {
          JScript script;
          m_pFrameScript->UpdateDataFromView(script, 1);
          // m_nVarIndex is an index into m_arVariable, so the script copy must carry that very
          // list for the index to point at the same variable.
          script.m_variables = m_arVariable;
          dlg.m_script = script;
          dlg.m_nVarIndex = index;
        }
        if (dlg.DoModal() != plat::IDOK) return;
        // Looked up again by index once the dialog has closed.
        JVariable& target = m_arVariable[index];
        target.SetVarArray(dlg.m_arrVar);
        if (target.m_pVarArray) {
          const CTableParam& sets = target.m_pVarArray->m_sets;
          // The value becomes a size summary: three sets with at most two columns read "3行2列".
          target.m_sValue = plat::CFormat("%d行%d列", sets.GetSize(), sets.GetMaxCol());
        }
      }
      break;
    case 3:
      return;
    case 4:
      if (v.m_nCust == 1) {
        if (button == 0) {
          if (!CVarFileChooser::ChooseFile(true, absolute, chosen)) return;
          v.m_sValue = CParamGridCells::RelativePath(chosen, base);
        } else if (button == 1) {
          // Opens the file only if it exists. The variable is not changed, so the branch returns
          // without filling the row.
          if (!absolute.empty() && CStringOpr::FindFile(absolute))
            CFrameGlobeInfo::OpenXFile(absolute, 1, 1);
          return;
        }
      } else if (v.m_nCust == 2 || v.m_nCust == 3) {
        // Folders start from the stored value and are stored as picked, with no conversion to a
        // relative path.
        if (button != 0 || !ChooseResolvedFolder(v.GetValue(), chosen)) return;
        v.m_sValue = chosen;
      } else if (button == 0) {
        if (!CVarFileChooser::ChooseFile(true, absolute, chosen)) return;
        v.m_sValue = CParamGridCells::RelativePath(chosen, base);
        v.SaveDataFile(chosen);
      } else if (button == 1) {
        // Exporting writes the variable's bytes to the picked file but does not store that path in
        // the variable.
        if (!CVarFileChooser::ChooseFile(false, absolute, chosen)) return;
        // Written whole or not at all: an existing file is never left half written.
        if (!plat::WriteFileAtomic(chosen, std::string(v.m_aData.begin(), v.m_aData.end()))) {
          plat::Ui().MessageBox("无法写入文件：" + chosen, CVarGridRules::kCaption,
                                plat::MB_OK | plat::MB_ICONERROR);
          return;
        }
      }
      break;
    // Types 0, 1 and 6 come here from their single button. The editor gets no script in this
    // branch, and cancelling leaves the variable as it was.
    default: {
      CDlgScriptDefVar dlg(this);
      dlg.m_var = v;
      dlg.m_nMode = 0;
      dlg.m_arrVar = v.GetVarArray();
      if (dlg.DoModal() == plat::IDOK) m_arVariable[index].SetVarArray(dlg.m_arrVar);
      return;
    }
  }
  // Reached only by branches that did not return early; cancelled dialogs have left by then.
  if (row < m_pGrid->GetRowCount()) UpdateViewFromData(m_arVariable, row, 0);
}
