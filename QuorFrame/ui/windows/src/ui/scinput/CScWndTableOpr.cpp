/*
 * Deletes, inserts and appends rows or columns of a table that a CScWndInput pane of the same
 * script window shows. GetGridCtrl finds that pane by variable name and keeps it in m_pInputWnd,
 * which Table and AfterChange depend on, so it has to run first. The handlers then pull the grid's
 * content into the data, change the CTableParam and let AfterChange redraw the grid and run the
 * click script. m_nRowOrCol picks columns when nonzero and rows when zero; m_nCount is the number
 * in the edit field.
 */
#include "QuorFrame/ui/CScWndTableOpr.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <algorithm>

#include "QuorFrame/JVariable.h"
#include "QuorFrame/JVariableArray.h"
#include "QuorFrame/ui/CDlgScriptWindow.h"
#include "QuorFrame/ui/CScWndInput.h"
#include "QuorFrame/ui/ScriptPaneFactory.h"
#include "QuorGrid/CTableParam.h"
#include "QuorGrid/grid/GridDoing.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "platform/UiHooks.h"
#include "ui/tabledlg/SpinButtons.h"
#include "ui/FrameUiShared.h"

namespace {

ScriptPaneRegistrar s_tableOpPane("table_op", [](CDlgScriptWindow* w) -> CDlgScriptWnd* {
  return new CScWndTableOpr(w);
});

using frameui::Dlu;

}  // namespace

CScWndTableOpr::CScWndTableOpr(QWidget* pParent) : CDlgScriptWnd(pParent) {
  m_btnDelete = new QPushButton(QString::fromUtf8("删除(&E)"), this);
  m_label = new QLabel(QString::fromUtf8("表格行"), this);
  m_editCount = new QLineEdit(this);
  // Created after the edit field and so stacked above it: the field spans x 58 to 88 and the spin
  // buttons 79 to 90, over its right end.
  auto* spin = new tabledlg::SpinButtons(this);
  m_btnInsert = new QPushButton(QString::fromUtf8("插入(&I)"), this);
  m_btnAdd = new QPushButton(QString::fromUtf8("添加(&A)"), this);
  struct Place {
    QWidget* w;
    int id, x, y, cx, cy;
  } places[] = {{m_btnDelete, IDC_DELETE, 1, 0, 31, 14},  {m_label, IDC_LABEL, 34, 3, 24, 9},
                {m_editCount, IDC_COUNT, 58, 1, 30, 13},  {spin, IDC_SPIN, 79, 0, 11, 11},
                {m_btnInsert, IDC_INSERT, 89, 0, 31, 14}, {m_btnAdd, IDC_ADD, 122, 0, 31, 14}};
  for (const Place& p : places) {
    p.w->setGeometry(Dlu(this, p.x, p.y, p.cx, p.cy));
    SetDlgCtrlID(p.w, p.id);
  }
  spin->onDelta = [this](int delta) { OnDeltaposSpinVarcount(delta); };
  connect(m_btnDelete, &QPushButton::clicked, this, [this] { OnBnClickedBtnDelrow(); });
  connect(m_btnInsert, &QPushButton::clicked, this, [this] { OnBnClickedBtnVarcount(); });
  connect(m_btnAdd, &QPushButton::clicked, this, [this] { OnBnClickedBtnVarcountadd(); });
}

CScWndTableOpr::~CScWndTableOpr() = default;

int CScWndTableOpr::OnInitDialog() {
  CDlgScriptWnd::OnInitDialog();
  UpdateData(false);
  return 1;
}

void CScWndTableOpr::SetVariable() { m_sTableVar = m_sVariable; }

void CScWndTableOpr::SetOption() {
  // Only the parts that the option text contains are applied; without a name or click entry the
  // label or handler stays as it was.
  const OptionEffects fx = ApplyOptions(m_sOption);
  if (fx.hasName) m_label->setText(QString::fromStdString(fx.name));
  if (fx.hasClick) SetWndMsgMap(GetWndMsgMap(kEventClick), fx.click);
}

// With false the count goes to the field, with true the field is read back. Spaces around the
// number are accepted, but an empty field or "3.5" brings the warning, puts the focus back and
// leaves m_nCount unchanged.
bool CScWndTableOpr::UpdateData(bool bSave) {
  if (!bSave) {
    m_editCount->setText(QString::number(m_nCount));
    return true;
  }
  bool ok = false;
  const int n = m_editCount->text().trimmed().toInt(&ok);
  if (!ok) {
    plat::Ui().MessageBox("请输入一个整数。", std::string(), plat::MB_OK | plat::MB_ICONWARNING);
    m_editCount->setFocus();
    return false;
  }
  m_nCount = n;
  return true;
}

CGridCtrl* CScWndTableOpr::GetGridCtrl() {
  if (!m_pScriptWindow) return nullptr;
  // Once a pane has been found, later calls skip the search.
  if (m_pInputWnd) return m_pInputWnd->m_grid;
  const JVariableArray& vars = m_pScriptWindow->m_Script.m_variables;
  for (CDlgScriptWnd* pane : m_pScriptWindow->m_arWnd) {
    auto* input = dynamic_cast<CScWndInput*>(pane);
    // A match is a pane of the GroupTable kind whose first variable has the name stored by
    // SetVariable; the first such pane in window order wins.
    if (!input || input->JustGridType() != CScInputCore::GroupTable) continue;
    if (vars[input->m_aVarIndex[0]].m_sName != m_sTableVar) continue;
    m_pInputWnd = input;
    return input->m_grid;
  }
  return nullptr;
}

CTableParam* CScWndTableOpr::Table() {
  if (!m_pInputWnd || !m_pScriptWindow) return nullptr;
  JVariableArray& vars = m_pScriptWindow->m_Script.m_variables;
  // The index is looked up on each call, and -1 stands for a pane without variables, so ValidPos
  // decides before the array is touched.
  const int index = m_pInputWnd->m_aVarIndex.empty() ? -1 : m_pInputWnd->m_aVarIndex[0];
  if (!vars.ValidPos(index)) return nullptr;
  return &vars[index].GetVarArrayPtr()->m_sets;
}

void CScWndTableOpr::AfterChange() {
  // The grid is redrawn before the script runs, so the handler meets the changed table on screen.
  m_pInputWnd->UpdateViewFromData();
  // Turns null if the script run destroys this pane; it is tested first below, before a member is
  // read.
  QPointer<CScWndTableOpr> self(this);
  OnRunScript(GetWndMsgMap(kEventClick));
  // The script's handler may have ended the window.
  if (self && m_pScriptWindow && m_pScriptWindow->HasWindow()) m_pInputWnd->m_grid->setFocus();
}

void CScWndTableOpr::OnBnClickedBtnDelrow() {
  CGridCtrl* grid = GetGridCtrl();
  if (!grid) return;
  GridDoing doing(grid);
  // Edits in the grid must be in the data before lines are removed, because the redraw in
  // AfterChange fills the grid from the data.
  m_pInputWnd->UpdateDataFromView();
  CTableParam* table = Table();
  if (!table) return;
  const std::vector<int> lines = m_nRowOrCol ? grid->GetSelectCols() : grid->GetSelectRows();
  const int offset = m_nRowOrCol ? grid->GetHeaderColOffset() : grid->GetHeaderRowOffset();
  // When nothing was deleted, neither the redraw nor the click script runs.
  if (!DeleteLines(*table, lines, offset)) return;
  AfterChange();
}

void CScWndTableOpr::Insert(bool add) {
  CGridCtrl* grid = GetGridCtrl();
  if (!grid) return;
  // A field that does not parse stops here, before the table is touched. ValidCount may adjust the
  // number, so it is written back for the user to see what is used.
  if (!UpdateData(true)) return;
  ValidCount();
  UpdateData(false);
  GridDoing doing(grid);
  m_pInputWnd->UpdateDataFromView();
  CTableParam* table = Table();
  if (!table) return;
  const std::vector<int> lines = m_nRowOrCol ? grid->GetSelectCols() : grid->GetSelectRows();
  const int offset = m_nRowOrCol ? grid->GetHeaderColOffset() : grid->GetHeaderRowOffset();
  InsertLines(*table, lines, offset, add);
  AfterChange();
}

void CScWndTableOpr::OnBnClickedBtnVarcount() { Insert(false); }
void CScWndTableOpr::OnBnClickedBtnVarcountadd() { Insert(true); }

int CScWndTableOpr::OnDeltaposSpinVarcount(int delta) {
  if (!UpdateData(true)) return 0;
  // The delta is subtracted and the result kept at 1 or more: from 3, a delta of -1 gives 4 and 1
  // gives 2; from 1, a delta of 1 stays at 1.
  m_nCount = std::max(1, m_nCount - delta);
  UpdateData(false);
  return 0;
}
