#include "Quorsheet/ui/CDlgExcelImport.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "Quorsheet/CPickCADTable.h"
#include "Quorsheet/CQSGlobeInfo.h"
#include "cadhost/AcApDocManager.h"
#include "platform/UiHooks.h"

CDlgExcelImport::CDlgExcelImport(QWidget* parent) : QDialog(parent) {
  setObjectName("DlgExcelImport");
  setWindowTitle("Excel 导入");
  setModal(false);
  auto* form = new QFormLayout(this);
  auto* fileRow = new QHBoxLayout;
  m_pFile = new QLineEdit(this);
  m_pFile->setObjectName("file");
  auto* browse = new QPushButton("浏览...", this);
  fileRow->addWidget(m_pFile, 1);
  fileRow->addWidget(browse);
  form->addRow("工作簿", fileRow);
  m_pSheet = new QComboBox(this);
  m_pSheet->setObjectName("sheet");
  form->addRow("工作表", m_pSheet);
  m_pRange = new QLineEdit(this);
  m_pRange->setObjectName("range");
  m_pRange->setPlaceholderText("B2:D5");
  form->addRow("区域", m_pRange);
  auto* buttons = new QHBoxLayout;
  m_pImportRange = new QPushButton("导入选择区", this);
  m_pImportSheet = new QPushButton("导入当前表", this);
  auto* cancel = new QPushButton("取消导入", this);
  buttons->addWidget(m_pImportRange);
  buttons->addWidget(m_pImportSheet);
  buttons->addWidget(cancel);
  form->addRow(buttons);
  connect(browse, &QPushButton::clicked, this, [this] {
    plat::FileDialogRequest req;
    req.open = true;
    req.defaultExt = "xlsx";
    req.filter = "EXCEL 文件(*.xls,*.xlsx)|*.xls;*.xlsx||";
    std::vector<std::string> chosen;
    if (!plat::Ui().FileDialog(req, chosen) || chosen.empty()) return;
    m_pFile->setText(QString::fromStdString(chosen.front()));
    LoadSheets();
  });
  connect(m_pFile, &QLineEdit::editingFinished, this, [this] { LoadSheets(); });
  connect(m_pImportRange, &QPushButton::clicked, this, [this] { Import(false); });
  connect(m_pImportSheet, &QPushButton::clicked, this, [this] { Import(true); });
  connect(cancel, &QPushButton::clicked, this, [this] { DestroyWindow(); });
}

CDlgExcelImport::~CDlgExcelImport() = default;

void CDlgExcelImport::DestroyWindow() {
  if (m_bGone) return;
  m_bGone = true;
  hide();
  deleteLater();
}

void CDlgExcelImport::ShowNormal() {
  showNormal();
  raise();
}

void CDlgExcelImport::LoadSheets() {
  m_pSheet->clear();
  const std::string file = m_pFile->text().toStdString();
  if (file.empty()) return;
  for (const std::string& n : CPickCADTable::SheetNames(file)) m_pSheet->addItem(QString::fromStdString(n));
}

void CDlgExcelImport::Import(bool wholeSheet) {
  if (m_pSheet->count() == 0) LoadSheets();
  const std::string file = m_pFile->text().toStdString();
  const std::string range = wholeSheet ? std::string() : m_pRange->text().trimmed().toStdString();
  if (file.empty() || m_pSheet->currentIndex() < 0) return;
  // Only a table that was read goes to the editor.
  if (CPickCADTable::ImportRange(file, m_pSheet->currentIndex() + 1, range, m_TableParam, m_LinkExcelInfo) != 1)
    return;
  if (acDocManager && acDocManager->curDocument())
    acDocManager->sendStringToExecute(acDocManager->curDocument(), "QS_EXCEL_IMPORTING\n");
}
