/*
 * Manages named sets of a script's variable values: an editable combo shows the set names, and
 * three buttons edit the variable table, delete a set and store one. The handlers leave the work
 * on the sets to StoreSet, DeleteSet, ApplySet and TableEdited, then bring the combo back in line.
 * The host methods reach the script window and fall back to null, 0 or a local flag when there is
 * none. m_sLastText remembers the name shown before a choice, so code that changes the combo text
 * has to update it as well.
 */
#include "QuorFrame/ui/CScWndSave.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "QuorCtrl/window/CWndOpr.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/JVariable.h"
#include "QuorFrame/ui/CDlgScriptDefVar.h"
#include "QuorFrame/ui/CDlgScriptWindow.h"
#include "QuorFrame/ui/ScriptPaneFactory.h"
#include "platform/UiHooks.h"
#include "ui/FrameUiShared.h"

namespace {

ScriptPaneRegistrar s_optionPane("option", [](CDlgScriptWindow* w) -> CDlgScriptWnd* {
  return new CScWndSave(w);
});

using frameui::Dlu;

}  // namespace

CScWndSave::CScWndSave(QWidget* pParent) : CDlgScriptWnd(pParent) {
  m_pHost = this;
  m_btnValueTable = new QPushButton(QString::fromUtf8("默"), this);
  m_btnValueDel = new QPushButton(QString::fromUtf8("删"), this);
  m_cmbValueName = new QComboBox(this);
  m_cmbValueName->setEditable(true);
  // Enter in the edit field adds no item; names get into the list through FillCombo.
  m_cmbValueName->setInsertPolicy(QComboBox::NoInsert);
  m_btnValueAdd = new QPushButton(QString::fromUtf8("存"), this);
  m_btnValueTable->setGeometry(Dlu(this, 0, 0, 17, 14));
  m_btnValueDel->setGeometry(Dlu(this, 20, 0, 17, 14));
  m_cmbValueName->setGeometry(Dlu(this, 40, 1, 185, 12));
  m_btnValueAdd->setGeometry(Dlu(this, 226, 0, 17, 14));
  SetDlgCtrlID(m_btnValueTable, IDC_TABLE);
  SetDlgCtrlID(m_btnValueDel, IDC_DEL);
  SetDlgCtrlID(m_cmbValueName, IDC_NAME);
  SetDlgCtrlID(m_btnValueAdd, IDC_ADD);
  connect(m_btnValueTable, &QPushButton::clicked, this, [this] { OnBnClickedBtnValuetable(); });
  connect(m_btnValueDel, &QPushButton::clicked, this, [this] { OnBnClickedBtnValuedel(); });
  connect(m_btnValueAdd, &QPushButton::clicked, this, [this] { OnBnClickedBtnValueadd(); });
  // Qt emits activated for a choice by the user, not for setCurrentIndex, so refilling the combo
  // from code applies no set.
  connect(m_cmbValueName, qOverload<int>(&QComboBox::activated), this,
          [this](int) { OnSelendokComboValuename(); });
  // The text before a choice: the edit field changes to the chosen item's text.
  connect(m_cmbValueName->lineEdit(), &QLineEdit::textEdited, this,
          [this](const QString& t) { m_sLastText = t.toStdString(); });
}

CScWndSave::~CScWndSave() = default;

int CScWndSave::OnInitDialog() {
  CDlgScriptWnd::OnInitDialog();
  SetControlInfo(IDC_NAME, kSizeX);
  SetControlInfo(IDC_ADD, kMoveX);
  return 1;
}

// ---------------------------------------------------------------- host

JScript* CScWndSave::SetsScript() { return m_pScriptWindow ? &m_pScriptWindow->m_Script : nullptr; }
void CScWndSave::CollectValues() {
  if (m_pScriptWindow) m_pScriptWindow->UpdateDataFromView();
}
void CScWndSave::ShowValues() {
  if (m_pScriptWindow) m_pScriptWindow->UpdateViewFromData();
}
int CScWndSave::SaveScript() { return m_pScriptWindow ? m_pScriptWindow->SaveScript(0) : 0; }
int CScWndSave::SavesToFile() const { return m_pScriptWindow ? m_pScriptWindow->m_bSaveFile : 0; }
// Returns a reference the caller can write to; without a window the write lands in
// m_nNoWindowFlag.
int& CScWndSave::SetsChanged() {
  return m_pScriptWindow ? m_pScriptWindow->m_bValueSetChanged : m_nNoWindowFlag;
}

// ---------------------------------------------------------------- combo

void CScWndSave::FillCombo(const std::vector<std::string>& names) {
  // Sorting compares bytes, so "B" comes before "a". Clearing the combo also empties its edit
  // text, so a caller that wants to keep the text must read it first.
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  m_cmbValueName->clear();
  for (const std::string& n : sorted) m_cmbValueName->addItem(QString::fromStdString(n));
}

int CScWndSave::UpdateViewFromData() {
  InitDefaultCombo();
  return 1;
}

void CScWndSave::InitDefaultCombo() {
  const std::string text = m_cmbValueName->currentText().toStdString();
  FillCombo(SetNames());
  if (text != kOrigSet) {
    CWndOpr::SetComboString(m_cmbValueName, text);
  } else {
    // Filling an empty combo makes its first item current. For kOrigSet both index and text are
    // cleared, or the first set would look chosen.
    m_cmbValueName->setCurrentIndex(-1);
    m_cmbValueName->setEditText(QString());
  }
  m_sLastText = m_cmbValueName->currentText().toStdString();
}

void CScWndSave::OnBnClickedBtnValueadd() {
  // Taken before StoreSet, so that a new name can be told from an overwritten one. With sets A and
  // C, storing B refills the list as A, B, C, while storing A leaves the list as it is.
  const std::vector<std::string> before = SetNames();
  std::string name;
  if (!StoreSet(m_cmbValueName->currentText().toStdString(), &name)) return;
  if (std::find(before.begin(), before.end(), name) == before.end()) {
    std::vector<std::string> names = before;
    names.push_back(name);
    FillCombo(names);
  }
  CWndOpr::SetComboString(m_cmbValueName, name);
  m_cmbValueName->setEditText(QString::fromStdString(name));
  m_sLastText = name;
}

void CScWndSave::OnBnClickedBtnValuedel() {
  const std::string name = m_cmbValueName->currentText().toStdString();
  std::string applied;
  if (!DeleteSet(name, &applied)) return;
  FillCombo(SetNames());
  // The first name in sorted order is shown next: deleting B from A, B, C shows A.
  if (m_cmbValueName->count() > 0) m_cmbValueName->setCurrentIndex(0);
  m_sLastText = m_cmbValueName->currentText().toStdString();
}

void CScWndSave::OnBnClickedBtnValuetable() {
  JScript* script = SetsScript();
  if (!script) return;
  // Values still being typed in the panes must reach the script before its variables go to the
  // dialog.
  CollectValues();
  CDlgScriptDefVar dlg(this);
  JVariable layout;  // a group with a choice table: the value-set layout
  layout.m_nType = 2;
  layout.m_nStat = 2;
  dlg.m_var = layout;
  dlg.m_nMode = 0;
  dlg.m_bShowAutoPreview = 1;
  dlg.m_arrVar = script->m_variables;
  dlg.m_bAutoPreviewResult = script->m_nOption == 1 ? 1 : 0;
  const bool ok = dlg.DoModal() == plat::IDOK;
  // Called after a cancel too: the table is then null, but the preview flag is still passed.
  TableEdited(ok, ok ? &dlg.m_arrVar : nullptr, dlg.m_bAutoPreviewResult);
  InitDefaultCombo();
}

void CScWndSave::OnSelendokComboValuename() {
  // The old name must be read before m_sLastText is overwritten, as ApplySet needs both. With A
  // shown and B chosen it gets A and B, and the next choice starts from B.
  const std::string before = m_sLastText;
  CWndOpr::SetComboSelOKData(m_cmbValueName);
  const std::string name = m_cmbValueName->currentText().toStdString();
  m_sLastText = name;
  ApplySet(before, name);
}
