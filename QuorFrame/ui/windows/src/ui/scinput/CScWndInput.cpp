/*
 * Shows a script's variables in a grid and carries edits back to them. The variables appear either
 * as caption and value pairs laid out by a plan, or as one group variable filling the whole table;
 * JustGridType decides which. The fill stores the plan, and the read-back and the event handlers
 * use it to map cells to variables. Clicks and finished edits do not run script handlers directly:
 * they record the cell and start a single-shot timer, whose callback looks up the handler.
 */
#include "QuorFrame/ui/CScWndInput.h"

#include <QEvent>
#include <QKeyEvent>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/JVariable.h"
#include "QuorFrame/JVariableArray.h"
#include "QuorFrame/ui/CDlgScriptParam.h"
#include "QuorFrame/ui/CDlgScriptWindow.h"
#include "QuorFrame/ui/ScriptPaneFactory.h"
#include "QuorGrid/CTableParam.h"
#include "QuorGrid/grid/GridDoing.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/JRect.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"
#include "core/FrameText.h"

namespace {

// Constructed during static initialisation, which ties the name "input" to this pane.
ScriptPaneRegistrar s_inputPane("input", [](CDlgScriptWindow* w) -> CDlgScriptWnd* {
  return new CScWndInput(w);
});

// "top,left,bottom,right"; a missing or empty number is -1.
CCellRange RangeOf(const std::string& text) {
  std::vector<std::string> parts;
  if (!text.empty()) CStringOpr::SpliteStrToAry(text, ",", parts);
  int n[4] = {-1, -1, -1, -1};
  for (std::size_t i = 0; i < parts.size() && i < 4; ++i)
    if (!parts[i].empty()) n[i] = std::atoi(parts[i].c_str());
  // The order is top, left, bottom, right: "3,1" gives (3, 1, -1, -1). Parts after the fourth are
  // ignored.
  return CCellRange(n[0], n[1], n[2], n[3]);
}

// Writes the order that RangeOf reads, so a range got through GetStyle can be passed back to
// SetStyle.
std::string RangeText(const CCellRange& r) {
  return std::to_string(r.GetMinRow()) + "," + std::to_string(r.GetMinCol()) + "," +
         std::to_string(r.GetMaxRow()) + "," + std::to_string(r.GetMaxCol());
}

// The script's name: the file name of its path.
std::string ScriptName(const JScript& script) {
  const std::string& path = script.m_sFilePath;
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Clears the flag on every way out of a click.
struct ClickGuard {
  ClickGuard() { CScWndInput::s_bInGridClick = 1; }
  ~ClickGuard() { CScWndInput::s_bInGridClick = 0; }
};

}  // namespace

// Static, so a click being handled in one pane also blocks click and end-edit handling in the
// others.
int CScWndInput::s_bInGridClick = 0;

CScWndInput::CScWndInput(QWidget* pParent) : CDlgScriptWnd(pParent) {
  m_window = m_pScriptWindow;
  m_grid = new CGridCtrl(0, 0, 0, 0, this);
  SetDlgCtrlID(m_grid, kGridId);
  m_grid->SetOwner(this);
  // Sizes in percent follow the grid's client area, which settles after the pane's.
  m_grid->viewport()->installEventFilter(this);
  // This order fixes the slots 0, 1 and 2 that StartTimer, IsTimerPending and OnTimer work out
  // from the id; change them together.
  const int ids[3] = {kTimerEndEdit, kTimerBtnClick, kTimerCellClick};
  for (int i = 0; i < 3; ++i) {
    // Child timers die with the pane: a callback never reaches a deleted pane.
    m_timers[i] = new QTimer(this);
    m_timers[i]->setSingleShot(true);
    m_timers[i]->setInterval(kCallbackDelayMs);
    const int id = ids[i];
    connect(m_timers[i], &QTimer::timeout, this, [this, id] { OnTimer(id); });
  }
}

CScWndInput::~CScWndInput() {
  for (QTimer* t : m_timers) t->stop();
}

// Key under which row and column sizes are stored: script "/a/b.js" with save name "T" gives
// "b.jsT".
std::string CScWndInput::SizeName() const {
  return (m_pScriptWindow ? ScriptName(m_pScriptWindow->m_Script) : std::string()) + m_sSaveName;
}

// Points into the window's own script, so writes through it change the script directly. It is null
// for a pane without a script window, and callers must check.
JVariableArray* CScWndInput::Variables() const {
  return m_pScriptWindow ? &m_pScriptWindow->m_Script.m_variables : nullptr;
}

int CScWndInput::JustGridType() const {
  const JVariableArray* vars = Variables();
  return vars ? CScInputCore::JustGridType(m_aVarIndex, *vars) : ParamGrid;
}

int CScWndInput::OnInitDialog() {
  CDlgScriptWnd::OnInitDialog();
  SetControlInfo(kGridId, kSizeX | kSizeY);
  m_grid->setGeometry(rect());
  m_grid->SetRowCount(10);
  m_grid->SetColumnCount(10);
  m_btnData.SetGrid(m_grid);
  m_grid->m_pBtnFunctionObject = m_pScriptWindow;
  m_grid->m_strBtnFunction = "SC_WIN_GRIDCTRL_BUTTON_FUN";
  m_grid->EnableTitleTips(false);
  m_grid->EnableDragAndDrop(true);
  // Needs m_aVarIndex from SetVariable. Variables() cannot be null here, since JustGridType
  // answers ParamGrid without variables.
  if (JustGridType() == GroupTable) {
    m_nSaveMode = 1;
    m_sSaveName = (*Variables())[m_aVarIndex[0]].m_sName;
  }
  m_grid->show();
  return 1;
}

bool CScWndInput::eventFilter(QObject* watched, QEvent* e) {
  if (m_grid && watched == m_grid->viewport() && e->type() == QEvent::Resize) CalcGridColWidth();
  return CDlgScriptWnd::eventFilter(watched, e);
}

void CScWndInput::OnSize(int nType, int cx, int cy) {
  CDlgScriptWnd::OnSize(nType, cx, cy);
  CalcGridColWidth();
}

// ---------------------------------------------------------------- texts

void CScWndInput::SetVariable() {
  const JVariableArray* vars = Variables();
  if (!vars) return;
  m_aVarIndex = ShownVariables(m_sVariable, *vars);
}

void CScWndInput::SetOption() {
  const OptionEffects fx = ApplyOptions(m_sOption);
  // A negative tip means the option says nothing about tips, so the present setting stays.
  if (fx.tip >= 0) m_grid->EnableTitleTips(fx.tip != 0);
  if (fx.clear && IsCreated() && m_pScriptWindow) {
    const std::string name = SizeName();
    m_grid->ClearSaveRowColumSize(name, m_nSaveMode == 1 || m_nSaveMode == 3,
                                  m_nSaveMode == 2 || m_nSaveMode == 3);
  }
  // The event's mapped text plus the selector forms the key. The click and timer code starts from
  // the same mapped text when it looks for a handler.
  for (const Binding& b : fx.bindings) SetWndMsgMap(GetWndMsgMap(b.event) + b.selector, b.handler);
}

// ---------------------------------------------------------------- styles

bool CScWndInput::GridCellOf(const std::string& name, CCellID& cell) const {
  int row = 0, col = 0;
  ParseCellName(name, row, col);
  cell = m_grid->UpdateViewFromData(CCellID(row, col));
  return m_grid->IsValid(cell);
}

void CScWndInput::SetCellStyle(const BillItem& item) {
  CCellID cell;
  if (!GridCellOf(item.m_sName, cell)) return;
  const std::string key = plat::AsciiLower(item.m_sValue);
  const std::string& setting = item.m_sInfo;
  sCellText text;
  // The whole cell is read first and written back at the end, so a key that changes one property
  // keeps the others.
  m_grid->UpdateDataFromView(cell, text);
  if (key == "cell") {
    text.m_nType = 0;
    text.m_sText = setting;
  } else if (key == "cellalign") {
    CIntArray align(setting, ",");
    // One number sets only the horizontal alignment; "1,2" sets both.
    if (!align.empty()) text.HAlign() = align[0];
    if (align.size() > 1) text.VAlign() = align[1];
  } else if (key == "celltxth") {
    text.m_dTextHeight = std::strtod(setting.c_str(), nullptr);
  } else if (key == "cellpic" || key == "celljif") {
    std::vector<uint8_t> bytes;
    JVariable* var =
        m_pScriptWindow ? m_pScriptWindow->m_Script.m_variables.AnalysisByName(setting) : nullptr;
    // A variable of that name wins over a file of that path. If neither yields data the bytes stay
    // empty, which also empties the cell's former picture or file.
    if (var) {
      bytes = var->m_aData;
    } else {
      std::string data;
      if (plat::ReadWholeFile(RunningScript()->GetAbsolutePath(setting), data))
        bytes.assign(data.begin(), data.end());
    }
    text.m_nType = key == "cellpic" ? 5 : 1;
    // A picture is drawn from the cell's image bytes; a drawing file is carried.
    (key == "cellpic" ? text.m_arImage : text.m_arFile) = std::move(bytes);
    text.Database().Reset();
  } else if (key == "cellimg") {
    text.m_nType = 1;
    text.m_arImage.clear();
    text.m_arFile.clear();
    text.Database().Reset();
    JImageArray images;
    LoadImageArray(setting, images);
    // Images named by the setting come first; if none load, the cell takes the image database of
    // the running script's output.
    if (images.GetSize() > 0) {
      text.Database().AddImgToDb(images);
    } else if (CRunJScriptOut* out = RunningScript()->m_pOut) {
      text.Database() = out->m_db;
    }
  }
  m_grid->UpdateViewFromData(cell, text, 1);
}

void CScWndInput::SetStyle(BillItem& item) {
  const std::string key = plat::AsciiLower(item.m_sValue);
  // Keys of the pane's own are applied, not stored: a script that sets cells in a loop
  // would otherwise grow the style bill without end.
  if (!IsOwnSetKey(key)) {
    CDlgScriptWnd::SetStyle(item);
    return;
  }
  const std::string& setting = item.m_sInfo;
  if (key == "row") {
    if (auto n = ParseCount(setting, kMaxRows)) m_grid->SetRowCount(*n);
  } else if (key == "col") {
    if (auto n = ParseCount(setting, kMaxCols)) m_grid->SetColumnCount(*n);
  } else if (key == "fix") {
    const FixCounts fix = ParseFix(setting);
    // Rows and columns are set independently and capped at the present size: 12 fixed rows in a
    // 10-row grid become 10.
    if (fix.rows) m_grid->SetFixedRowCount(std::min(*fix.rows, m_grid->GetRowCount()));
    if (fix.cols) m_grid->SetFixedColumnCount(std::min(*fix.cols, m_grid->GetColumnCount()));
  } else if (key == "sel" || key == "merge" || key == "unmerge") {
    // Merging and unmerging work on the selection, so both keys also leave the given range
    // selected.
    m_grid->SetSelectedRange(RangeOf(setting), false, true);
    if (key == "merge") m_grid->MergeSelectedCells();
    if (key == "unmerge") m_grid->UnMergeSelectedCells();
  } else if (key == "autosize") {
    CTableParam table;
    m_grid->UpdateDataFromView(table);
    const QRect client = m_grid->viewport()->rect();
    double l = client.left(), t = client.top(), r = client.right(), b = client.bottom();
    // With the numbered header on, column 0 and row 0 belong to it and are left out of the area to
    // fill.
    if (m_grid->m_bNumberedHeader) {
      l += m_grid->GetColumnWidth(0);
      t += m_grid->GetRowHeight(0);
    }
    // Pixels to drawing units about the centre, then one unit in on every side.
    const double cx = (l + r) / 2, cy = (t + b) / 2;
    // For a client area from 0 to 400 the centre is 200, so the sides become 200 - 40 + 1 = 161
    // and 200 + 40 - 1 = 239.
    JRect fit(cx + (l - cx) * 0.2 + 1, cy + (t - cy) * 0.2 + 1, cx + (r - cx) * 0.2 - 1,
              cy + (b - cy) * 0.2 - 1);
    table.AutoSize(fit);
    m_grid->UpdateViewFromData(table);
  } else if (key == "fixexcel") {
    CTableParam table;
    m_grid->UpdateDataFromView(table);
    // The table is read under the old header setting and written back under the new one, so the
    // flag has to change between the two calls.
    m_grid->m_bNumberedHeader = std::atoi(setting.c_str()) > 0;
    m_grid->UpdateViewFromData(table);
  } else {
    SetCellStyle(item);
  }
  m_grid->Refresh();
}

void CScWndInput::GetStyle(BillItem& item) {
  const std::string key = plat::AsciiLower(item.m_sValue);
  if (!IsOwnGetKey(key)) {
    CDlgScriptWnd::GetStyle(item);
    return;
  }
  if (key == "row") {
    item.m_sInfo = std::to_string(m_grid->GetRowCount());
  } else if (key == "col") {
    item.m_sInfo = std::to_string(m_grid->GetColumnCount());
  } else if (key == "sel") {
    item.m_sInfo = RangeText(m_grid->GetSelectedCellRange());
  } else if (key == "selcell") {
    std::vector<CCellID> cells;
    m_grid->GetSelectCells(cells);
    CellIDArray list;
    for (const CCellID& c : cells) list.Add(c);
    item.m_sInfo = list.Get(";");
  } else if (key == "merge") {
    const std::size_t comma = item.m_sName.find(',');
    // The range follows the first comma of the name: "x,2,1,4,3" asks about "2,1,4,3". Without a
    // comma all four numbers are -1.
    CCellRange range =
        RangeOf(comma == std::string::npos ? std::string() : item.m_sName.substr(comma + 1));
    m_grid->GetMergeCellBySelect(range);
    item.m_sInfo = RangeText(range);
  } else if (key == "excel") {
    item.m_sInfo = m_grid->m_bNumberedHeader ? "1" : "0";
  } else if (key == "cell" || key == "cellimg" || key == "celljif" || key == "cellpic") {
    CCellID cell;
    // The picture and drawing keys also answer with the cell's text, not its bytes. For a cell
    // outside the grid m_sInfo stays as it came.
    if (GridCellOf(item.m_sName, cell)) item.m_sInfo = m_grid->GetItemText(cell.row, cell.col);
  }
}

// ---------------------------------------------------------------- transfers

int CScWndInput::UpdateViewFromData() {
  JVariableArray* vars = Variables();
  if (!vars) return 1;
  GridDoing doing(m_grid);
  if (JustGridType() == GroupTable) {
    JVariableArray list = (*vars)[m_aVarIndex[0]].GetVarArray();
    UpdateTableFromGroup(list);
  } else {
    UpdateTableFromParam(-1);
  }
  CalcGridColWidth();
  m_grid->SetUndoEnabled(m_bUndo != 0);
  return 1;
}

int CScWndInput::UpdateDataFromView() {
  JVariableArray* vars = Variables();
  if (!vars) return 1;
  m_grid->EndEditing(false);
  if (JustGridType() == GroupTable) {
    JVariable& var = (*vars)[m_aVarIndex[0]];
    JVariableArray list = var.GetVarArray();
    UpdateGroupFromTable(list);
    // The table was read into a local list, so the variable has to be given it back.
    var.SetVarArray(list);
  } else {
    UpdateParamFromTable();
  }
  return 1;
}

// The argument is a position in m_aVarIndex, not a variable's index; a negative one refills
// everything. A single refill still plans the grid anew, but leaves other variables' cells, old
// merges, row heights and fillers alone.
void CScWndInput::UpdateTableFromParam(int only) {
  JVariableArray* vars = Variables();
  if (!vars) return;
  using Core = CScriptParamCore;
  CGridCtrl& g = *m_grid;
  m_plan = PlanGrid(*vars, m_aVarIndex, m_nColPairs);
  const bool full = only < 0;
  // Merges from the former layout go first, since a group row may now be a row of pairs.
  if (full)
    for (const CCellRange& r : g.GetMergedRanges()) g.UnMergeCells(r);
  g.SetRowCount(m_plan.rows);
  g.SetColumnCount(m_plan.cols);
  // Hidden variables set their row's height to 0 below; without this reset a row would stay closed
  // after its variable is shown again.
  if (full)
    for (int r = 0; r < m_plan.rows; ++r) g.SetRowHeight(r, g.GetDefCellHeight());
  for (std::size_t k = 0; k < m_aVarIndex.size(); ++k) {
    if (!full && static_cast<int>(k) != only) continue;
    const Core::VarPlace& p = m_plan.vars[k];
    JVariable& v = (*vars)[m_aVarIndex[k]];
    if (p.kind == Core::kGroupRow) {
      // The heading is unmerged while its cells are rewritten, then merged across the row again.
      g.UnMergeCells(p.row, 0, p.row, m_plan.cols - 1);
      for (int c = 1; c < m_plan.cols; ++c) g.SetCellType(p.row, c, GRIDCELL_TEXT);
      CDlgScriptParam::ScriptParamUpdateViewFromData(m_grid, p.row, 0, v, &m_btnData);
      if (m_plan.cols > 1) g.MergeCells(p.row, 0, p.row, m_plan.cols - 1);
      g.SetItemFormat(p.row, 0, DT_VCENTER | DT_SINGLELINE);
      g.SetItemBkColour(p.row, 0, Core::kGroupColour);
      g.SetItemState(p.row, 0, g.GetItemState(p.row, 0) | GVS_READONLY);
      continue;
    }
    if (p.kind != Core::kPair) continue;
    // The caption sits directly left of its value: a value in column 3 has its caption in column
    // 2.
    const int cap = p.col - 1;
    if (cap == 0) {
      // A single refill skips the general unmerging, so this row may still be merged as a group
      // heading.
      CGridCellBase* head = g.GetCell(p.row, 0);
      if (head && head->IsMerged()) g.UnMergeCells(p.row, 0, p.row, m_plan.cols - 1);
    }
    g.SetCellType(p.row, cap, GRIDCELL_TEXT);
    g.SetItemText(p.row, cap, v.GetViewInfo());
    g.SetItemFormat(p.row, cap, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    g.SetItemState(p.row, cap, GVS_READONLY);
    g.SetItemBkColour(p.row, cap, Core::CaptionColour(p));
    CDlgScriptParam::ScriptParamUpdateViewFromData(m_grid, p.row, p.col, v, &m_btnData);
    g.SetItemBkColour(p.row, p.col, Core::ValueColour(p));
    const uint32_t state = g.GetItemState(p.row, p.col);
    // Only the read-only bit changes here; the value cell keeps its other state bits.
    g.SetItemState(p.row, p.col, p.enabled ? (state & ~GVS_READONLY) : (state | GVS_READONLY));
    // A hidden pair keeps its cells and its place in the plan, so it is still read back.
    if (p.hidden) g.SetRowHeight(p.row, 0);
  }
  if (full) {
    for (const Core::Filler& f : m_plan.fillers) {
      for (int c = f.firstCol; c < m_plan.cols; ++c) {
        g.SetCellType(f.row, c, GRIDCELL_TEXT);
        g.SetItemText(f.row, c, std::string());
        g.SetItemState(f.row, c, GVS_READONLY);
        g.SetItemBkColour(f.row, c, Core::kGreyColour);
      }
    }
  }
  g.Refresh();
  CalcGridColWidth();
}

// Relies on the plan of the last fill. Both lengths are checked because SetVariable can replace
// m_aVarIndex without renewing the plan.
int CScWndInput::UpdateParamFromTable(int) {
  JVariableArray* vars = Variables();
  if (!vars) return 0;
  using Core = CScriptParamCore;
  // During a click the flag is set, so the call from OnGridClick leaves an open editor alone.
  if (!s_bInGridClick) m_grid->EndEditing(false);
  for (std::size_t k = 0; k < m_aVarIndex.size() && k < m_plan.vars.size(); ++k) {
    const Core::VarPlace& p = m_plan.vars[k];
    if (p.kind != Core::kPair && p.kind != Core::kGroupRow) continue;
    const int index = m_aVarIndex[k];
    if (!vars->ValidPos(index)) continue;
    if (!m_grid->IsValid(p.row, p.col)) continue;
    // Selecting either the caption or the value marks the variable, by its index, in m_aRunInts.
    if (p.kind == Core::kPair &&
        (m_grid->IsCellSelected(p.row, p.col) || m_grid->IsCellSelected(p.row, p.col - 1)))
      vars->m_aRunInts.push_back(index);
    CDlgScriptParam::ScriptParamUpdateDataFromView(m_grid, p.row, p.col, (*vars)[index],
                                                   &m_btnData);
  }
  return 1;
}

void CScWndInput::UpdateTableFromGroup(JVariableArray& list, int, int) {
  const JVariableArray* vars = Variables();
  if (!vars || m_aVarIndex.empty() || !vars->ValidPos(m_aVarIndex[0])) return;
  const JVariable& var = (*vars)[m_aVarIndex[0]];
  // Table contents move only for a variable of type 2 whose state is not 2; UpdateGroupFromTable
  // applies the same test.
  if (var.m_nType != 2 || var.m_nStat == 2) return;
  m_grid->m_TableTitle = list.m_sets.m_Title;
  m_grid->UpdateViewFromData(list.m_sets);
  GridNoDoing quiet(m_grid);
  // Stored sizes go on after the contents, so that they override the sizes the table brings. Mode
  // 1 sets the first flag, 2 the second, 3 both, and 0 skips loading.
  if (m_nSaveMode != 0 && m_pScriptWindow)
    m_grid->LoadRowColumSize(SizeName(), m_nSaveMode == 1 || m_nSaveMode == 3,
                             m_nSaveMode == 2 || m_nSaveMode == 3);
  m_grid->Refresh();
}

void CScWndInput::UpdateGroupFromTable(JVariableArray& list, int, int) {
  const JVariableArray* vars = Variables();
  if (!vars || m_aVarIndex.empty() || !vars->ValidPos(m_aVarIndex[0])) return;
  const JVariable& var = (*vars)[m_aVarIndex[0]];
  if (var.m_nType != 2 || var.m_nStat == 2) return;
  m_grid->UpdateDataFromView(list.m_sets);
  GridNoDoing quiet(m_grid);
  // Each read-back stores the present sizes under the name and mode flags that the next fill loads
  // them with.
  if (m_nSaveMode != 0 && m_pScriptWindow)
    m_grid->SaveRowColumSize(SizeName(), m_nSaveMode == 1 || m_nSaveMode == 3,
                             m_nSaveMode == 2 || m_nSaveMode == 3);
}

void CScWndInput::CalcGridColWidth() {
  // New sizes may show or hide a scroll bar, which resizes the client area they were
  // taken from: the resize it sends is not followed, the sizes are taken again here.
  if (!IsCreated() || m_bSizing) return;
  m_bSizing = true;
  // If a scroll bar narrows the client area from 400 to 383, the next pass computes from 383.
  // Three passes are the limit, as a bar that keeps appearing and vanishing would never settle.
  for (int pass = 0; pass < 3; ++pass) {
    const QSize client = m_grid->viewport()->size();
    const std::vector<int> widths =
        ColumnWidths(m_billColWidth, client.width(), m_grid->GetColumnCount(), JustGridType());
    for (std::size_t c = 0; c < widths.size(); ++c)
      m_grid->SetColumnWidth(static_cast<int>(c), widths[c]);
    const std::vector<int> heights =
        RowHeights(m_billRowHeight, client.height(), m_grid->GetRowCount());
    for (std::size_t r = 0; r < heights.size(); ++r)
      m_grid->SetRowHeight(static_cast<int>(r), heights[r]);
    m_grid->Refresh();
    if (m_grid->viewport()->size() == client) break;
  }
  m_bSizing = false;
}

// ---------------------------------------------------------------- grid events

int CScWndInput::ShownAt(int row, int col) const {
  for (std::size_t k = 0; k < m_plan.vars.size(); ++k)
    if (m_plan.vars[k].kind != CScriptParamCore::kSkipped && m_plan.vars[k].row == row &&
        m_plan.vars[k].col == col)
      return static_cast<int>(k);
  return -1;
}

LRESULT CScWndInput::OnGridNotify(GV_NOTIFY& notify) {
  switch (notify.hdr.code) {
    case NM_CLICK:
      OnGridClick(notify.iRow, notify.iColumn);
      return 0;
    case LVN_ENDLABELEDITW:
      // The answer goes back to the grid: -1 refuses the edit, 0 lets it through.
      return OnGridEndEdit(notify.iRow, notify.iColumn);
    default:
      return 0;
  }
}

void CScWndInput::OnGridClick(int row, int col) {
  if (s_bInGridClick) return;
  ClickGuard guard;
  JVariableArray* vars = Variables();
  if (!vars || row < m_grid->GetFixedRowCount() || row >= m_grid->GetRowCount()) return;
  const int k = ShownAt(row, col);
  if (k < 0 || !vars->ValidPos(m_aVarIndex[k])) return;
  const int index = m_aVarIndex[k];
  JVariable& var = (*vars)[index];
  if (var.m_nType == 5) return;
  auto* btnCell = m_grid->GetCellType(row, col) == GRIDCELL_BUTTONCOMBO
                      ? dynamic_cast<CGridBtnCellBase*>(m_grid->GetCell(row, col))
                      : nullptr;
  // Stays -1 for cells that are not button combos, and these also skip the button handlers below.
  const int button = btnCell ? btnCell->GetLastCtlClicked() : -1;
  // Brings the variables up to date with the grid before the button's action works on them.
  if (var.m_nType == 2 && var.m_pVarArray && btnCell && button == 0 && var.m_nStat != 2)
    UpdateParamFromTable();

  bool started = false;
  if (m_pScriptWindow && btnCell) {
    // The first key with a handler wins and replaces the built-in click action. The timer runs it
    // later, outside this click.
    for (const BtnKey& key : ButtonClickKeys(GetWndMsgMap(kEventBtnClick), row, col, button)) {
      if (!HasRunScript(key.key)) continue;
      m_cellLast = CCellID(row, col);
      m_nLastBtn = key.button;
      StartTimer(kTimerBtnClick);
      started = true;
      break;
    }
  }
  if (!started) {
    int setsChanged = 0;
    JScript* script = m_pScriptWindow ? &m_pScriptWindow->m_Script : nullptr;
    // Without a button handler the built-in action runs; if it reports a change, the new value is
    // shown and the end-edit handler follows as after typing.
    if (CDlgScriptParam::ScriptParamOnGridClick(m_grid, row, col, index, *vars, &m_btnData,
                                                &setsChanged, script)) {
      m_grid->SetItemText(row, col, (*vars)[index].GetValue());
      m_cellLast = CCellID(row, col);
      StartTimer(kTimerEndEdit);
    }
  }
  if (m_pScriptWindow) {
    // Checked whatever happened above, so one click can start this timer as well as one of the
    // others.
    for (const std::string& key : CellClickKeys(GetWndMsgMap(kEventCellClick), row, col)) {
      if (!HasRunScript(key)) continue;
      m_cellLast = CCellID(row, col);
      StartTimer(kTimerCellClick);
      break;
    }
  }
}

LRESULT CScWndInput::OnGridEndEdit(int row, int col) {
  // A read-back inside a click ends an edit itself; that end is not the user's.
  if (s_bInGridClick) return 0;
  JVariableArray* vars = Variables();
  if (!vars || row < 0 || row >= m_grid->GetRowCount()) return 0;
  const int k = ShownAt(row, col);
  if (k >= 0 && vars->ValidPos(m_aVarIndex[k])) {
    const JVariable& v = (*vars)[m_aVarIndex[k]];
    // Text that is no value of the variable is refused and stays in the editor.
    if (v.m_nType != 5 && !CDlgScriptParam::ScriptParamCheckEdit(m_grid, row, col, v)) return -1;
  }
  // The grid takes the text after this answer: the rest runs once it has.
  QTimer::singleShot(0, this, [this, row, col] {
    JVariableArray* list = Variables();
    // Checked again because the window may have closed, or the variables changed, since the event
    // was queued.
    if (!list || !WindowOpen()) return;
    const int at = ShownAt(row, col);
    if (at >= 0 && list->ValidPos(m_aVarIndex[at])) {
      JVariable& v = (*list)[m_aVarIndex[at]];
      if (v.m_nType == 5 && v.m_nStat != 0) {
        // A switch heading shows or enables its group at once.
        UpdateDataFromView();
        // The read-back above has stored the switch, and this refill plans the layout from it; in
        // the reverse order the old state would overwrite the new one.
        UpdateViewFromData();
      } else if (v.m_nType == 2 && v.m_nStat == 2 && v.m_pVarArray) {
        // For a variable of type 2 in state 2 the cell's text names the entry that becomes the
        // default of its array.
        v.m_pVarArray->SetDefaultValueByName(m_grid->GetItemText(row, col));
      }
    }
    m_cellLast = CCellID(row, col);
    StartTimer(kTimerEndEdit);
  });
  return 0;
}

// Starting a running timer restarts its delay, so quick repeats end in one callback, for the last
// recorded cell.
void CScWndInput::StartTimer(int id) {
  const int slot = id == kTimerEndEdit ? 0 : id == kTimerBtnClick ? 1 : 2;
  m_timers[slot]->start();
}

bool CScWndInput::IsTimerPending(int id) const {
  const int slot = id == kTimerEndEdit ? 0 : id == kTimerBtnClick ? 1 : 2;
  return m_timers[slot]->isActive();
}

bool CScWndInput::WindowOpen() const {
  if (!m_pScriptWindow) return true;  // a pane on its own runs no script anyway
  // Ended (hidden) or on its way out: its script gets no more callbacks.
  return m_window && m_pScriptWindow->HasWindow() && m_window->isVisible();
}

void CScWndInput::OnTimer(int id) {
  const int slot = id == kTimerEndEdit ? 0 : id == kTimerBtnClick ? 1 : 2;
  m_timers[slot]->stop();
  // A window closed while the callback waited runs nothing of its script any more.
  if (!m_pScriptWindow || !WindowOpen() || !m_cellLast.IsValid()) return;
  const char* event = id == kTimerEndEdit    ? kEventEndEdit
                      : id == kTimerBtnClick ? kEventBtnClick
                                             : kEventCellClick;
  // Only the button event carries a button number; the others look up their keys with -1.
  const int button = id == kTimerBtnClick ? m_nLastBtn : -1;
  GridNoDoing quiet(m_grid);
  for (const std::string& key :
       TimerKeys(GetWndMsgMap(event), m_cellLast.row, m_cellLast.col, button))
    if (OnRunScript(key)) break;
}

bool CScWndInput::PreTranslateMessage(QKeyEvent* pMsg) {
  if (!pMsg || (pMsg->key() != Qt::Key_Escape && pMsg->key() != Qt::Key_Return &&
                pMsg->key() != Qt::Key_Enter))
    return CDlgScriptWnd::PreTranslateMessage(pMsg);
  // Enter and Esc end or cancel the cell's edit and never reach the dialog handling of
  // the pane or its window, which would take them as dialog commands. Sent to the
  // editor, the key goes its way; sent to the grid while its editor is open, the
  // editor gets it straight, past the application's key look-ups.
  if (IsCellEditorKey(pMsg)) return false;
  QWidget* editor = m_grid->GetInPlaceEditor();
  if (!editor) return false;
  QKeyEvent copy(pMsg->type(), pMsg->key(), pMsg->modifiers(), pMsg->text());
  // QWidget::event is protected, while QObject::event is public and virtual; the cast allows the
  // call and still reaches the editor's own override.
  static_cast<QObject*>(editor)->event(&copy);
  return true;
}
