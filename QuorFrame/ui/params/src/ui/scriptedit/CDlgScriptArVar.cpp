#include "QuorFrame/ui/CDlgScriptArVar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "QuorCtrl/window/CWndOpr.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/ui/CDlgScriptDefVar.h"
#include "QuorFrame/ui/CViewVariable.h"
#include "platform/UiHooks.h"

CDlgScriptArVar::CDlgScriptArVar(unsigned nIDTemplate, QWidget* parent)
    : CResizingDialog(nIDTemplate, parent) {
  setObjectName(QStringLiteral("dlg%1").arg(nIDTemplate));
  setWindowTitle(QStringLiteral("组设置"));
  QFont f(QStringLiteral("Tahoma"));
  f.setPointSize(9);
  setFont(f);
  resize(620, 330);
  m_bShowSizeGrip = 0;

  auto button = [this](int id, const char* text) {
    auto* b = new QPushButton(QString::fromUtf8(text), this);
    b->setObjectName(QStringLiteral("ctl%1").arg(id));
    b->setAutoDefault(false);
    SetDlgCtrlID(b, id);
    return b;
  };
  m_pView = new CViewVariable(this);
  m_pView->setObjectName(QStringLiteral("ctl%1").arg(IDC_VIEW));
  SetDlgCtrlID(m_pView, IDC_VIEW);

  m_pComboGroupName = new QComboBox(this);
  m_pComboGroupName->setObjectName(QStringLiteral("ctl%1").arg(IDC_GROUPNAME));
  m_pComboGroupName->setEditable(true);
  m_pComboGroupName->setInsertPolicy(QComboBox::NoInsert);
  m_pComboGroupName->setMinimumWidth(120);
  m_pComboColumn = new QComboBox(this);
  m_pComboColumn->setObjectName(QStringLiteral("ctl%1").arg(IDC_COLUMN));
  m_pComboColumn->addItem(QStringLiteral("新建"));
  m_pComboColumn->hide();
  m_pCheck2D = new QCheckBox(QStringLiteral("二维数组"), this);
  m_pCheck2D->setObjectName(QStringLiteral("ctl%1").arg(IDC_2D));
  m_pCheck2D->hide();
  auto* columnLabel = new QLabel(QStringLiteral("显示选择列"), this);
  columnLabel->setObjectName(QStringLiteral("ctl%1").arg(IDC_COLUMN_LABEL));
  columnLabel->hide();

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(button(IDC_DEFAULT, "默认值"));
  bottom->addWidget(button(IDC_GROUPNAME_SET, "定义组名"));
  bottom->addWidget(m_pComboGroupName);
  bottom->addWidget(button(IDC_IMPORT, "从文件导入"));
  bottom->addStretch(1);
  QPushButton* ok = button(1, "确定(&O)");
  ok->setDefault(true);
  bottom->addWidget(ok);
  bottom->addWidget(button(2, "取消(&C)"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_pView, 1);
  layout->addLayout(bottom);

  connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(static_cast<QPushButton*>(Control(2)), &QPushButton::clicked, this, [this] { reject(); });
  connect(static_cast<QPushButton*>(Control(IDC_DEFAULT)), &QPushButton::clicked, this,
          [this] { OnButtonDefault(); });
  connect(static_cast<QPushButton*>(Control(IDC_GROUPNAME_SET)), &QPushButton::clicked, this,
          [this] { OnButtonGroupname(); });
  connect(m_pComboGroupName, qOverload<int>(&QComboBox::activated), this,
          [this](int) { OnSelendokComboGroupname(); });
}

CDlgScriptArVar::~CDlgScriptArVar() = default;

QWidget* CDlgScriptArVar::Control(int id) const {
  return findChild<QWidget*>(QStringLiteral("ctl%1").arg(id));
}

int CDlgScriptArVar::DoModal() { return exec() == QDialog::Accepted ? plat::IDOK : plat::IDCANCEL; }

int CDlgScriptArVar::OnInitDialog() {
  m_sDlgName = "DlgScriptArVar";
  m_sSettFile = FrameGlobeInfo()->GetSettFile();
  CResizingDialog::OnInitDialog();
  m_pView->OnInitialUpdate();
  m_pView->SetReflashDlgScriptArVar(this);
  m_pView->m_arVariable = m_arVar;
  UpdateViewFromData();
  return 1;
}

void CDlgScriptArVar::OnSize(int nType, int cx, int cy) {
  CResizingDialog::OnSize(nType, std::max(cx, 100), std::max(cy, 50));
}

void CDlgScriptArVar::UpdateViewFromData() {
  m_pView->UpdateViewFromData(m_pView->m_arVariable, -1, 1);
  m_pCheck2D->setChecked(m_b2D != 0);
}

void CDlgScriptArVar::UpdateDataFromView() {
  m_pView->UpdateDataFromView(m_pView->m_arVariable, -1, 1);
  m_b2D = m_pCheck2D->isChecked() ? 1 : 0;
}

void CDlgScriptArVar::OnOK() {
  UpdateDataFromView();
  m_arVar = m_pView->m_arVariable;
  accept();
}

void CDlgScriptArVar::OnButtonDefault() {
  UpdateDataFromView();
  CDlgScriptDefVar dlg(this);
  dlg.m_var.m_nType = 2;
  dlg.m_var.m_nStat = 2;
  dlg.m_arrVar = m_pView->m_arVariable;
  dlg.m_nMode = 0;
  // Only the sets come back; the members stay as the grid has them.
  if (dlg.DoModal() == plat::IDOK) m_pView->m_arVariable.m_sets = dlg.m_arrVar.m_sets;
}

void CDlgScriptArVar::OnButtonGroupname() {
  CWndOpr::SetComboSelOKData(m_pComboGroupName);
  m_pView->m_sGroupName = m_pComboGroupName->currentText().toStdString();
}

void CDlgScriptArVar::OnSelendokComboGroupname() { CWndOpr::SetComboSelOKData(m_pComboGroupName); }
