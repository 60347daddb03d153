/*
 * Edits a list of variables in a grid: row 0 holds the headings, row r shows variable r - 1, and
 * the last row is a placeholder whose name cell holds kNewRow. UpdateViewFromData writes a list
 * into the grid, and UpdateDataFromView builds the list back from it. The value column is handled
 * by CDlgScriptParam together with m_btnData. OnGridNotify turns a filled placeholder into a
 * normal row, and it reads the grid back into m_arVar before a click on a value cell changes that
 * array.
 */
#include "QuorFrame/ui/CViewVariable.h"

#include <QResizeEvent>

#include "QuorFrame/ui/CDlgScriptArVar.h"
#include "QuorFrame/ui/CDlgScriptParam.h"
#include "QuorGrid/grid/GridDefs.h"
#include "QuorGrid/grid/cells/CGridBtnCell.h"
#include "QuorGrid/ui/CGridCtrl.h"

namespace {

constexpr const char* kHeadings[CViewVariable::kColumns] = {"",     "名称", "提示",
                                                            "单位", "类型", "值"};

}  // namespace

CViewVariable::CViewVariable(QWidget* parent) : QWidget(parent) {
  m_pGrid = new CGridCtrl(1, kColumns, 1, 1, this);
  m_pGrid->setObjectName(QStringLiteral("ctl%1").arg(IDC_GRID));
  m_pGrid->SetEditable(true);
  m_pGrid->EnableTitleTips(false);
  m_pGrid->m_bDrawText = false;
  m_pGrid->SetDefCellHeight(20);
  // m_btnData is later handed to CDlgScriptParam along with this grid, so the two are tied
  // together here.
  m_btnData.SetGrid(m_pGrid);
}

CViewVariable::~CViewVariable() = default;

void CViewVariable::OnInitialUpdate() {
  m_pGrid->SetColumnWidth(kNumber, 30);
  m_pGrid->SetColumnWidth(kName, 80);
  m_pGrid->SetColumnWidth(kInfo, 100);
  m_pGrid->SetColumnWidth(kUnit, 50);
  m_pGrid->SetColumnWidth(kType, 50);
  m_pGrid->SetColumnWidth(kValue, 140);
  // The grid is in no layout; its size is set here and in resizeEvent.
  m_pGrid->setGeometry(rect());
}

void CViewVariable::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  m_pGrid->setGeometry(rect());
}

void CViewVariable::UpdateViewFromData(JVariableArray& list, int, int) {
  CGridCtrl& g = *m_pGrid;
  g.SetColumnCount(kColumns);
  g.SetFixedColumnCount(1);
  // One row more for the headings; AppendNewRow adds the placeholder. Three variables give 4 rows
  // here and 5 in the end.
  g.SetRowCount(list.GetSize() + 1);
  g.SetFixedRowCount(1);
  for (int c = 0; c < kColumns; ++c) g.SetItemText(0, c, kHeadings[c]);
  for (int i = 0; i < list.GetSize(); ++i) {
    JVariable& v = list.ElementAt(i);
    const int r = i + 1;
    g.SetItemText(r, kNumber, std::to_string(r));
    g.SetItemText(r, kName, v.m_sName);
    g.SetItemText(r, kInfo, v.m_sInfo);
    g.SetItemText(r, kUnit, v.m_sUnit);
    g.SetItemText(r, kType, JVariable::GetType(v.m_nType, nullptr));
    CDlgScriptParam::ScriptParamUpdateViewFromData(m_pGrid, r, kValue, v, &m_btnData);
  }
  AppendNewRow();
  g.Refresh();
  // Leaves out the headings and the placeholder: 5 rows give 3, the number of variables.
  if (m_pDlgArVar) m_pDlgArVar->ReflashCombo(g.GetRowCount() - 2);
}

void CViewVariable::UpdateDataFromView(JVariableArray& list, int, int) {
  // Ends an edit still open in a cell, so that its new text is read with the rest.
  m_pGrid->EndEditing();
  const CGridCtrl& g = *m_pGrid;
  // list itself stays as it was until the end, because the rows below look up their old variables
  // in it by index.
  JVariableArray out = list;
  out.RemoveAll();
  for (int r = 1; r < g.GetRowCount(); ++r) {
    if (IsPlaceholderRow(r)) continue;
    std::string name = g.GetItemText(r, kName, 0);
    // Text typed into another column of the placeholder leaves kNewRow as the name, and that must
    // not become a real name.
    if (name == kNewRow) name.clear();
    const std::string info = g.GetItemText(r, kInfo, 0);
    const std::string unit = g.GetItemText(r, kUnit, 0);
    const std::string type = g.GetItemText(r, kType, 0);
    const std::string value = g.GetItemText(r, kValue, 0);
    // Emptying all five cells of a row is thus a way to drop its variable.
    if (name.empty() && info.empty() && unit.empty() && type.empty() && value.empty()) continue;
    // A row that came from the list keeps what the grid does not show.
    JVariable v = r - 1 < list.GetSize() ? list.GetAt(r - 1) : JVariable();
    if (r - 1 >= list.GetSize()) {
      v.m_nType = 0;
      v.m_nStat = 0;
    }
    v.m_sName = name;
    v.m_sInfo = info;
    v.m_sUnit = unit;
    const int code = JVariable::GetType(type);
    // A type text that gives a negative code leaves the type as it was, which is 0 for a new row.
    if (code >= 0) v.m_nType = code;
    // A new row without a button cell holds plain text, stored as it stands; the others are read
    // by the counterpart of the helper that filled the cell.
    if (m_pGrid->GetCellType(r, kValue) == GRIDCELL_BUTTONCOMBO || r - 1 < list.GetSize())
      CDlgScriptParam::ScriptParamUpdateDataFromView(m_pGrid, r, kValue, v, &m_btnData);
    else
      v.SetValue(value);
    out.Add(v);
  }
  list = out;
}

void CViewVariable::AppendNewRow() {
  CGridCtrl& g = *m_pGrid;
  // The old row count is the index of the new row and also the number shown in it.
  const int r = g.GetRowCount();
  g.SetRowCount(r + 1);
  g.SetItemText(r, kNumber, std::to_string(r));
  for (int c = kName; c < kColumns; ++c) g.SetItemText(r, c, "");
  g.SetItemText(r, kName, kNewRow);
}

bool CViewVariable::IsPlaceholderRow(int row) const {
  if (m_pGrid->GetItemText(row, kName, 0) != kNewRow) return false;
  // The number column is not looked at, since AppendNewRow fills it.
  for (int c = kInfo; c < kColumns; ++c)
    if (!m_pGrid->GetItemText(row, c, 0).empty()) return false;
  return true;
}

// True means the click was dealt with, even when the dialog was left without accepting, so
// OnGridNotify goes no further.
bool CViewVariable::EditCustomGroup(int row) {
  const int index = row - 1;
  if (index < 0 || index >= m_arVar.GetSize()) return false;
  JVariable& v = m_arVar.ElementAt(index);
  if (v.m_nType != 2 || v.m_nStat != 2) return false;
  CDlgScriptArVar dlg(CDlgScriptArVar::IDD, window());
  dlg.m_arVar = v.GetVarArray();
  // The variable is written back and the grid redrawn only for a result of 1.
  if (dlg.DoModal() == 1) {
    v.SetVarArray(dlg.m_arVar);
    UpdateViewFromData(m_arVar, -1, 1);
  }
  return true;
}

LRESULT CViewVariable::OnGridNotify(GV_NOTIFY& n) {
  CGridCtrl& g = *m_pGrid;
  if (n.hdr.code == LVN_ENDLABELEDITW) {
    const int last = g.GetRowCount() - 1;
    // An edit that leaves the placeholder as it was adds no row.
    if (n.iRow == last && last >= 1 && !IsPlaceholderRow(last)) {
      // The row typed into becomes a variable; a new placeholder follows.
      if (g.GetItemText(last, kName, 0) == kNewRow) g.SetItemText(last, kName, "");
      AppendNewRow();
      g.Refresh();
    }
  } else if (n.hdr.code == NM_CLICK && n.iRow >= 1 && n.iColumn == kValue &&
             n.iRow - 1 < m_arVar.GetSize()) {
    // Clicks on the value cells change m_arVar: bring it up to the grid first.
    UpdateDataFromView(m_arVar, -1, 1);
    if (g.GetCellType(n.iRow, kValue) == GRIDCELL_BUTTONCOMBO && EditCustomGroup(n.iRow)) return 0;
    if (CDlgScriptParam::ScriptParamOnGridClick(m_pGrid, n.iRow, kValue, n.iRow - 1, m_arVar,
                                                &m_btnData, nullptr, nullptr))
      UpdateViewFromData(m_arVar, -1, 1);
  }
  return 0;
}
