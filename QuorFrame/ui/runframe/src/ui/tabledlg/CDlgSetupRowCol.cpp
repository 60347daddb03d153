/*
 * Asks for one whole number in mm, a row height or a column width depending on m_nMode. UpdateData
 * moves the value between the edit field and m_nValue, and both the spin buttons and OK go through
 * it, so text that is no integer stops either. The members must be set before the dialog is first
 * shown, because that is when they reach the controls.
 */
#include "QuorFrame/ui/CDlgSetupRowCol.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "QuorCtrl/window/CResizingDialog.h"
#include "platform/UiHooks.h"
#include "ui/tabledlg/SpinButtons.h"

CDlgSetupRowCol::CDlgSetupRowCol(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8("设置行高"));
  auto* grid = new QGridLayout(this);
  m_label = new QLabel(QString::fromUtf8("输入行高:"), this);
  CResizingDialog::SetDlgCtrlID(m_label, IDC_LABEL);
  m_edit = new QLineEdit(this);
  CResizingDialog::SetDlgCtrlID(m_edit, IDC_VALUE);
  auto* spin = new tabledlg::SpinButtons(this);
  CResizingDialog::SetDlgCtrlID(spin, IDC_SPIN);
  spin->onDelta = [this](int delta) { OnSpin(delta); };
  grid->addWidget(m_label, 0, 0);
  grid->addWidget(m_edit, 0, 1);
  grid->addWidget(spin, 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("mm"), this), 0, 3);
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(QString::fromUtf8("确 定"), this);
  CResizingDialog::SetDlgCtrlID(ok, 1);
  ok->setDefault(true);
  auto* cancel = new QPushButton(QString::fromUtf8("取 消"), this);
  CResizingDialog::SetDlgCtrlID(cancel, 2);
  connect(ok, &QPushButton::clicked, this, [this] { accept(); });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  grid->addLayout(buttons, 1, 0, 1, 4);
}

CDlgSetupRowCol::~CDlgSetupRowCol() = default;

bool CDlgSetupRowCol::UpdateData(bool bSave) {
  if (!bSave) {
    m_edit->setText(QString::number(m_nValue));
    m_label->setText(QString::fromStdString(m_sLabel));
    return true;
  }
  bool ok = false;
  // Blanks around the number are accepted; on failure m_nValue keeps its old value and the field
  // gets the focus.
  const int v = m_edit->text().trimmed().toInt(&ok);
  if (!ok) {
    plat::Ui().MessageBox("请输入一个整数。", "Quorvid", plat::MB_OK | plat::MB_ICONWARNING);
    m_edit->setFocus();
    return false;
  }
  m_nValue = v;
  m_sLabel = m_label->text().toStdString();
  return true;
}

int CDlgSetupRowCol::OnSpin(int delta) {
  if (!UpdateData(true)) return 0;
  // A positive delta lowers the value: 5 with delta 1 becomes 4, and 1 stays 1. Reading the field
  // first makes the step start from what was typed.
  m_nValue = std::max(1, m_nValue - delta);
  UpdateData(false);
  return 0;
}

void CDlgSetupRowCol::showEvent(QShowEvent* e) {
  // Only the first showing fills the controls; showing the dialog again keeps what was typed.
  if (!m_bShown) {
    m_bShown = true;
    if (m_nMode == 0) setWindowTitle(QString::fromUtf8("设置行高"));
    if (m_nMode == 1) setWindowTitle(QString::fromUtf8("设置列宽"));
    UpdateData(false);
  }
  QDialog::showEvent(e);
}

void CDlgSetupRowCol::accept() {
  // Returning without the base call keeps the dialog open after a bad entry.
  if (!UpdateData(true)) return;
  UpdateData(false);
  QDialog::accept();
}
