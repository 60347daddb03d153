/*
 * Reads worksheet cells into m_TableParam and m_LinkExcelInfo from one of two sources. A path in
 * the file field goes through LoadSheets and CPickCADTable::ImportRange; an empty field falls back
 * to the running spreadsheet through ImportRunning. On both paths Import issues the host command
 * only after the read returned 1 and a document is current. InitDialog prefills and places the
 * constructed window, and DestroyWindow stores the placement and ends it.
 */
#include "Quorsheet/ui/CDlgExcelImport.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "QuorCADStd/CAcOpr.h"
#include "QuorCtrl/window/CWndOpr.h"
#include "QuorGrid/CTableGlobeInfo.h"
#include "Quorsheet/CPickCADTable.h"
#include "Quorsheet/CQSGlobeInfo.h"
#include "SpreadsheetWindow.h"
#include "cadhost/AcApDocManager.h"
#include "platform/UiHooks.h"

// Only builds widgets and connections; fields are filled in InitDialog. Staying on top keeps the
// window visible when the spreadsheet is brought forward.
CDlgExcelImport::CDlgExcelImport(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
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
  m_pRunning = new QLabel(this);
  m_pRunning->setObjectName("running");
  form->addRow(m_pRunning);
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
    // setText does not emit editingFinished, so the list has to be refreshed here.
    LoadSheets();
  });
  connect(m_pFile, &QLineEdit::editingFinished, this, [this] { LoadSheets(); });
  connect(m_pImportRange, &QPushButton::clicked, this, [this] { Import(false); });
  connect(m_pImportSheet, &QPushButton::clicked, this, [this] { Import(true); });
  connect(cancel, &QPushButton::clicked, this, [this] { DestroyWindow(); });
}

CDlgExcelImport::~CDlgExcelImport() = default;

void CDlgExcelImport::InitDialog() {
  // A workbook another part of the suite asked for is the one to read.
  CTableGlobeInfo::ExcelLink& pending = TableGlobeInfo()->m_LinkExcel;
  // LoadSheets must run before the sheet is chosen, because it rebuilds the list. m_nSheet counts
  // from 1: with three sheets, 3 selects index 2, while 0 or 4 leaves the first sheet current. The
  // request is then reset so the next opening does not repeat it.
  if (!pending.m_sFilePath.empty()) {
    m_pFile->setText(QString::fromStdString(pending.m_sFilePath));
    LoadSheets();
    if (pending.m_nSheet >= 1 && pending.m_nSheet <= m_pSheet->count())
      m_pSheet->setCurrentIndex(pending.m_nSheet - 1);
    pending.Reset();
  }
  const std::string book = sheetwin::RunningBookName();
  m_pRunning->setText(book.empty() ? QString()
                                   : QString::fromUtf8("工作簿留空时读取正在运行的电子表格：%1")
                                         .arg(QString::fromStdString(book)));
  // The move below uses width() and height(), so the size must be settled first.
  adjustSize();
  // Beside the spreadsheet's window when it shows, else at the right of the screen's
  // free area; 30 pixels in from that right edge, half way down.
  const sheetwin::Found shown = sheetwin::FindWindowShowing(book);
  m_nSpreadsheetWnd = shown.id;
  QRect area = shown.id ? shown.frame : QRect();
  if (!shown.id) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    area = screen ? screen->availableVirtualGeometry() : QRect(0, 0, 1024, 768);
  }
  const int right = area.x() + area.width(), bottom = area.y() + area.height();
  // With the 1024 x 768 fallback area, a 300 x 200 window lands at x = 694, y = 284.
  move(right - width() - 30, (bottom - height()) / 2);
  CWndOpr::LoadWindowPlace(this, CQSGlobeInfo::kImportWindow, CQSGlobeInfo::GetSettFile(), 1);
  // The spreadsheet comes forward once this window stands, so the person selects there.
  if (shown.id) {
    // The window is looked up again by book name when the timer fires, since it may have changed
    // in those 100 ms. Being a child of this dialog, the timer dies with it.
    auto* timer = new QTimer(this);
    timer->setObjectName("forward");
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this,
            [this, book] { sheetwin::BringForward(sheetwin::FindWindowShowing(book).id); });
    timer->start(100);
  }
}

// HasWindow turns false at once, but the object lives until the event loop deletes it, as the
// cancel button's own click handler may still be running. The flag makes repeated calls harmless.
void CDlgExcelImport::DestroyWindow() {
  if (m_bGone) return;
  m_bGone = true;
  CWndOpr::SaveWindowPlace(this, CQSGlobeInfo::kImportWindow, CQSGlobeInfo::GetSettFile());
  hide();
  deleteLater();
}

void CDlgExcelImport::ShowNormal() {
  showNormal();
  raise();
}

// An empty path leaves the list empty and its current index at -1, which Import tests.
void CDlgExcelImport::LoadSheets() {
  m_pSheet->clear();
  const std::string file = m_pFile->text().toStdString();
  if (file.empty()) return;
  for (const std::string& n : CPickCADTable::SheetNames(file))
    m_pSheet->addItem(QString::fromStdString(n));
}

void CDlgExcelImport::Import(bool wholeSheet) {
  const std::string file = m_pFile->text().toStdString();
  // No workbook named: the running spreadsheet's selection or sheet, when one runs.
  if (file.empty() && !sheetwin::RunningBookName().empty()) {
    if (CPickCADTable::ImportRunning(wholeSheet ? 1 : 0, m_TableParam, m_LinkExcelInfo) == 1 &&
        acDocManager && acDocManager->curDocument())
      CAcOpr::ExecuteCommand("QS_EXCEL_IMPORTING");
    // Leaves even when the read failed, as there is no file to fall back on.
    return;
  }
  if (m_pSheet->count() == 0) LoadSheets();
  // A blank range field gives the same empty string as a whole-sheet import.
  const std::string range = wholeSheet ? std::string() : m_pRange->text().trimmed().toStdString();
  if (file.empty() || m_pSheet->currentIndex() < 0) return;
  // Only a table that was read goes to the editor.
  if (CPickCADTable::ImportRange(file, m_pSheet->currentIndex() + 1, range, m_TableParam,
                                 m_LinkExcelInfo) != 1)
    return;
  if (acDocManager && acDocManager->curDocument())
    CAcOpr::ExecuteCommand("QS_EXCEL_IMPORTING");
}
