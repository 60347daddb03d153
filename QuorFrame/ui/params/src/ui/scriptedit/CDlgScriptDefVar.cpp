#include "QuorFrame/ui/CDlgScriptDefVar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CLuaScript.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningTempScript.h"
#include "QuorFrame/ui/CDlgImage3D.h"
#include "QuorFrame/ui/CDlgScriptParam.h"
#include "QuorGrid/grid/GridDoing.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorStd/CDataFile.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorView/ui/CGLView.h"
#include "platform/UiHooks.h"
#include "ui/FrameUiShared.h"

namespace {

using frameui::Q;

// Restores the cursor however the preview run ends.
struct WaitCursor {
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

CDlgScriptDefVar::CDlgScriptDefVar(QWidget* parent)
    : CResizingDialog(IDD, parent),
      m_var(m_edit.m_var),
      m_arrVar(m_edit.m_arrVar),
      m_pVar(m_edit.m_pVar),
      m_script(m_edit.m_script),
      m_nVarIndex(m_edit.m_nVarIndex),
      m_nMode(m_edit.m_nMode),
      m_edit(nullptr) {
  setObjectName(QStringLiteral("dlg%1").arg(IDD));
  resize(640, 420);

  m_pGrid = new CGridCtrl(0, 0, 0, 0, this);
  SetDlgCtrlID(m_pGrid, IDC_GRID);
  m_pGrid->setObjectName(QStringLiteral("ctl%1").arg(IDC_GRID));
  m_edit.SetGrid(m_pGrid);

  auto button = [this](int id, const char* text) {
    auto* b = new QPushButton(QString::fromUtf8(text), this);
    b->setObjectName(QStringLiteral("ctl%1").arg(id));
    b->setAutoDefault(false);
    SetDlgCtrlID(b, id);
    return b;
  };
  auto spin = [this](int id) {
    auto* s = new QSpinBox(this);
    s->setObjectName(QStringLiteral("ctl%1").arg(id));
    s->setRange(0, 1000000);
    SetDlgCtrlID(s, id);
    return s;
  };

  // File row: import, the bound / import / save file, save, bound-file switch.
  auto* fileRow = new QHBoxLayout;
  QPushButton* import = button(IDC_IMPORT, "从文件导入");
  m_pFile = new QLineEdit(this);
  m_pFile->setObjectName(QStringLiteral("ctl%1").arg(IDC_FILE));
  auto* browse = new QToolButton(this);
  browse->setText(QStringLiteral("..."));
  browse->setToolTip(QStringLiteral("点击选择文件!"));
  QPushButton* save = button(IDC_SAVE, "保存文件");
  m_pBind = new QCheckBox(QStringLiteral("绑定文件"), this);
  m_pBind->setObjectName(QStringLiteral("ctl%1").arg(IDC_BIND));
  fileRow->addWidget(import);
  fileRow->addWidget(m_pFile, 1);
  fileRow->addWidget(browse);
  fileRow->addWidget(save);
  fileRow->addWidget(m_pBind);

  auto* rowsRow = new QHBoxLayout;
  rowsRow->addWidget(button(IDC_DELETE, "删除(&E)"));
  rowsRow->addWidget(button(IDC_INSERT, "插入(&I)"));
  rowsRow->addWidget(new QLabel(QStringLiteral("行"), this));
  rowsRow->addWidget(m_pVarCount = spin(IDC_VARCOUNT));
  rowsRow->addWidget(button(IDC_ADD, "添加(&A)"));
  rowsRow->addWidget(button(IDC_SELECTBOX, "选框(&S)"));
  auto* rowLabel = new QLabel(QStringLiteral("行"), this);
  rowLabel->setObjectName(QStringLiteral("ctl2046"));
  rowsRow->addWidget(rowLabel);
  rowsRow->addWidget(m_pRowCount = spin(IDC_ROWCOUNT));
  rowsRow->addWidget(button(IDC_SETROW, "设行(&R)"));
  auto* colLabel = new QLabel(QStringLiteral("列"), this);
  colLabel->setObjectName(QStringLiteral("ctl2045"));
  rowsRow->addWidget(colLabel);
  rowsRow->addWidget(m_pColCount = spin(IDC_COLCOUNT));
  rowsRow->addWidget(button(IDC_SETCOL, "设列(&C)"));
  rowsRow->addStretch(1);

  auto* okRow = new QHBoxLayout;
  okRow->addStretch(1);
  m_pAutoPreview = new QCheckBox(QStringLiteral("自动预览"), this);
  m_pAutoPreview->setObjectName(QStringLiteral("ctl%1").arg(IDC_AUTOPREVIEW));
  okRow->addWidget(m_pAutoPreview);
  m_pAction = new QComboBox(this);
  m_pAction->setObjectName(QStringLiteral("ctl%1").arg(IDC_ACTION));
  okRow->addWidget(m_pAction);
  okRow->addWidget(button(IDC_PREVIEW, "预览(&F5)"));
  okRow->addWidget(button(IDC_APPLY, "应用(&P)"));
  QPushButton* ok = button(1, "确定(&O)");
  ok->setDefault(true);
  okRow->addWidget(ok);
  okRow->addWidget(button(2, "取消(&C)"));

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fileRow);
  layout->addWidget(m_pGrid, 1);
  layout->addLayout(rowsRow);
  layout->addLayout(okRow);

  auto on = [this](int id, void (CDlgScriptDefVar::*fn)()) {
    if (auto* b = findChild<QPushButton*>(QStringLiteral("ctl%1").arg(id)))
      connect(b, &QPushButton::clicked, this, [this, fn] { (this->*fn)(); });
  };
  on(IDC_IMPORT, &CDlgScriptDefVar::OnButtonImport);
  on(IDC_SAVE, &CDlgScriptDefVar::OnButtonSave);
  on(IDC_DELETE, &CDlgScriptDefVar::OnButtonDelete);
  on(IDC_INSERT, &CDlgScriptDefVar::OnButtonInsert);
  on(IDC_ADD, &CDlgScriptDefVar::OnButtonAdd);
  on(IDC_SELECTBOX, &CDlgScriptDefVar::OnButtonSelectBox);
  on(IDC_SETROW, &CDlgScriptDefVar::OnButtonSetRow);
  on(IDC_SETCOL, &CDlgScriptDefVar::OnButtonSetCol);
  on(IDC_PREVIEW, &CDlgScriptDefVar::OnButtonPreview);
  on(IDC_APPLY, &CDlgScriptDefVar::OnButtonApply);
  on(1, &CDlgScriptDefVar::OnOK);
  on(2, &CDlgScriptDefVar::OnCancel);
  connect(browse, &QToolButton::clicked, this, [this] {
    plat::FileDialogRequest req;
    req.open = true;
    req.title = "请您选择文件";
    req.filter = "Text File(*.txt)|*.txt||";
    req.initialPath = m_pFile->text().toStdString();
    std::vector<std::string> chosen;
    if (plat::Ui().FileDialog(req, chosen) && !chosen.empty()) m_pFile->setText(Q(chosen.front()));
  });
}

CDlgScriptDefVar::~CDlgScriptDefVar() = default;

QWidget* CDlgScriptDefVar::Control(int id) const {
  return findChild<QWidget*>(QStringLiteral("ctl%1").arg(id));
}

int CDlgScriptDefVar::DoModal() {
  return exec() == QDialog::Accepted ? plat::IDOK : plat::IDCANCEL;
}

void CDlgScriptDefVar::UpdateData(bool save) {
  if (save) {
    m_edit.m_nVarCount = m_pVarCount->value();
    m_edit.m_nRowCount = m_pRowCount->value();
    m_edit.m_nColCount = m_pColCount->value();
    m_edit.m_bBindFile = m_pBind->isChecked() ? 1 : 0;
    m_edit.m_sBindFile = m_pFile->text().toStdString();
    m_bAutoPreview = m_pAutoPreview->isChecked() ? 1 : 0;
    return;
  }
  m_pVarCount->setValue(std::max(0, m_edit.m_nVarCount));
  m_pRowCount->setValue(std::max(0, m_edit.m_nRowCount));
  m_pColCount->setValue(std::max(0, m_edit.m_nColCount));
  m_pBind->setChecked(m_edit.m_bBindFile != 0);
  m_pFile->setText(Q(m_edit.m_sBindFile));
  m_pAutoPreview->setChecked(m_bAutoPreview != 0);
}

int CDlgScriptDefVar::OnInitDialog() {
  const std::string title = m_edit.GetTitle();
  setWindowTitle(Q(title));
  m_sDlgName = m_edit.GetSection();
  m_sSettFile = FrameGlobeInfo()->GetSettFile();
  CResizingDialog::OnInitDialog();

  const bool groups = m_nMode == 1;
  for (int id : std::initializer_list<int>{2045, IDC_COLCOUNT, 2046, IDC_ROWCOUNT, IDC_SELECTBOX,
                                           IDC_SETROW, IDC_SETCOL, IDC_APPLY})
    if (QWidget* w = Control(id)) w->setVisible(groups);
  const bool script = m_nVarIndex >= 0;
  m_pAction->clear();
  if (script) {
    for (const JAction& a : m_script.m_actions) m_pAction->addItem(Q(a.m_sName));
    if (m_script.m_nCurAction >= 0) m_pAction->setCurrentIndex(m_script.m_nCurAction);
  }
  m_pAction->setVisible(script && groups);
  Control(IDC_PREVIEW)->setVisible(script && groups);

  m_pGrid->DeleteAllItems();
  m_btnData.SetGrid(m_pGrid);
  char key[32];
  std::snprintf(key, sizeof key, "%d%d", m_var.m_nType, m_var.m_nStat);
  m_sSizeKey = title + "DlgScriptDefVar" + key;

  m_pAutoPreview->setVisible(m_bShowAutoPreview == 1);
  if (m_bShowAutoPreview == 1) m_bAutoPreview = m_bAutoPreviewResult;

  CDataFile file(FrameGlobeInfo()->GetSettFile());
  m_edit.m_nVarCount = file.GetData(m_edit.GetSection(), "m_nVarCount", m_edit.m_nVarCount);
  m_edit.m_nColCount = file.GetData(m_edit.GetSection(), "m_nColCount", m_edit.m_nColCount);
  m_edit.Start();
  UpdateData(false);
  return 1;
}

void CDlgScriptDefVar::OnDestroy() {
  UpdateData(true);
  CDataFile file(FrameGlobeInfo()->GetSettFile());
  file.SetData(m_edit.GetSection(), "m_nVarCount", m_edit.m_nVarCount);
  file.SetData(m_edit.GetSection(), "m_nColCount", m_edit.m_nColCount);
  {
    GridNoDoing noDo(m_pGrid);
    m_pGrid->SaveRowColumSize(m_sSizeKey, 1, 1);
  }
  CResizingDialog::OnDestroy();
}

void CDlgScriptDefVar::UpdateViewFromData() {
  m_edit.FillGrid(m_arrVar, -1, m_edit.GetKind() == CDefVarEdit::kValueTable ? 0 : 1);
  UpdateData(false);
}

void CDlgScriptDefVar::UpdateDataFromView() {
  // A value still in the cell editor belongs to the grid before it is read.
  m_pGrid->EndEditing();
  UpdateData(true);
  m_bAutoPreviewResult = m_bAutoPreview;
  m_edit.ReadGrid(m_arrVar);
}

LRESULT CDlgScriptDefVar::OnGridNotify(GV_NOTIFY& n) {
  if (n.hdr.code == LVN_ENDLABELEDITW) {
    m_edit.OnEndEdit();
  } else if (n.hdr.code == NM_CLICK && n.iRow >= m_pGrid->GetFixedRowCount() && n.iColumn >= 0) {
    // The grids of the suite answer clicks on a value's buttons in one place.
    if (CDlgScriptParam::ScriptParamOnGridClick(m_pGrid, n.iRow, n.iColumn, n.iRow, m_arrVar,
                                                &m_btnData, nullptr, &m_script))
      m_edit.FillGrid(m_arrVar, n.iRow, 0);
  }
  return 0;
}

void CDlgScriptDefVar::OnButtonImport() {
  UpdateData(true);
  m_edit.ImportFile(m_pFile->text().toStdString());
  m_pGrid->Refresh();
}

void CDlgScriptDefVar::OnButtonSave() {
  m_pGrid->EndEditing();
  UpdateData(true);
  m_edit.SaveFile(m_pFile->text().toStdString());
}

void CDlgScriptDefVar::OnButtonDelete() {
  m_pGrid->EndEditing();
  const std::string question = m_edit.GetDeleteQuestion();
  if (question.empty()) return;
  if (plat::Ui().Question(question, CDefVarEdit::kCaption, plat::MB_YESNO | plat::MB_ICONQUESTION,
                          plat::IDNO) != plat::IDYES)
    return;
  m_edit.DeleteSelectedRows();
}

void CDlgScriptDefVar::OnButtonInsert() {
  m_pGrid->EndEditing();
  UpdateData(true);
  m_edit.InsertRows(0);
  UpdateData(false);
  m_pGrid->setFocus();
}

void CDlgScriptDefVar::OnButtonAdd() {
  m_pGrid->EndEditing();
  UpdateData(true);
  m_edit.InsertRows(1);
  UpdateData(false);
  m_pGrid->setFocus();
}

void CDlgScriptDefVar::OnButtonSelectBox() {
  m_edit.SelectBox();
  UpdateData(false);
}

void CDlgScriptDefVar::OnButtonSetRow() {
  m_pGrid->EndEditing();
  UpdateData(true);
  m_edit.ApplyRowCount();
  UpdateData(false);
}

void CDlgScriptDefVar::OnButtonSetCol() {
  m_pGrid->EndEditing();
  UpdateData(true);
  m_edit.ApplyColCount();
  UpdateData(false);
}

void CDlgScriptDefVar::OnButtonApply() {
  if (!m_pVar) return;
  m_pGrid->EndEditing();
  UpdateData(true);
  m_edit.Apply();
}

void CDlgScriptDefVar::OnButtonPreview() {
  if (m_nVarIndex < 0 || m_nVarIndex >= m_script.m_variables.GetSize()) return;
  m_pGrid->EndEditing();
  UpdateData(true);
  if (!m_edit.PreparePreview(m_pAction->currentIndex())) return;
  CRunJScriptOut out(m_script);
  out.m_sScriptFile = m_script.m_sFilePath;
  out.m_nOutMode = 0;
  int ok = 0;
  {
    CRunningTempScript temp("");
    WaitCursor wait;
    ok = CLuaScript::ExecuteScript(m_script, out, nullptr, nullptr, nullptr);
  }
  if (ok) {
    m_edit.TakePreviewResult();
    if (m_edit.PreviewShowsWindow()) ShowPreview(out);
  }
  setEnabled(true);
  activateWindow();
}

void CDlgScriptDefVar::ShowPreview(CRunJScriptOut& out) {
  int bNew = 0;
  CDlgImage3D* dlg = CDlgImage3D::OpenDlgDoNoModal(this, 1, m_sPreviewTitle, &bNew);
  m_pPreview = dlg;
  if (!dlg || !dlg->m_3DCtrl.m_pGLView) return;
  CGLView* view = dlg->m_3DCtrl.m_pGLView;
  JDatabase& db = view->m_database;
  db.clone(out.m_db, 0);
  JImageArray& list = db.m_ImageArray;
  for (JImage* e : out.m_db.m_ImageArray) {
    if (!e || e->m_bErase) continue;
    if (JImage* copy = e->clone()) {
      copy->SetDatabase(&db);
      list.Add(copy);
    }
  }
  // Inside the CAD host its entities become entities of the model; elsewhere nothing answers.
  STDGlobeInfo()->RunFunction("ACADENTITY_TO_JIMAGE", std::vector<std::string>{}, &db, 1);
  db.ViewForDatabase(list, 0);
  list.GetBox();
  dlg->SetWindowTitle(m_sPreviewTitle);
  if (bNew) {
    // A new window looks from the default direction, fitted to what was drawn.
    view->SetCamera(JCamera());
    view->FitAll();
  } else {
    dlg->m_3DCtrl.update();
  }
}

void CDlgScriptDefVar::OnOK() {
  UpdateDataFromView();
  accept();
}

void CDlgScriptDefVar::OnCancel() { reject(); }

void CDlgScriptDefVar::reject() {
  if (m_bClosing) return;
  m_pGrid->EndEditing();
  UpdateData(true);
  if (m_edit.IsChanged()) {
    const int answer =
        plat::Ui().Question(CDefVarEdit::kChangedQuestion, CDefVarEdit::kCaption,
                            plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION, plat::IDCANCEL);
    if (answer == plat::IDCANCEL) return;
    if (answer == plat::IDYES) {
      m_bAutoPreviewResult = m_bAutoPreview;
      accept();
      return;
    }
  }
  m_bClosing = true;
  CResizingDialog::reject();
  m_bClosing = false;
}

void CDlgScriptDefVar::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F5) {
    OnButtonPreview();
    return;
  }
  CResizingDialog::keyPressEvent(e);
}
