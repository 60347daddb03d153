#include "QuorFrame/ui/CDlgTableExcelImport.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include "QuorCtrl/window/CResizingDialog.h"
#include "QuorCtrl/window/CWndOpr.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorGrid/CTableGlobeInfo.h"
#include "QuorGrid/CTableOffice.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "platform/UiHooks.h"

namespace {

QPushButton* ShadedButton(QWidget* parent, const char* text, int id) {
  auto* b = new QPushButton(QString::fromUtf8(text), parent);
  CResizingDialog::SetDlgCtrlID(b, id);
  // The shaded look: white text on the blue (55, 55, 255) of the suite's import buttons.
  b->setStyleSheet(
      QStringLiteral("QPushButton{color:white;background:rgb(55,55,255);padding:4px 8px;}"
                     "QPushButton:hover{background:rgb(85,85,255);}"));
  return b;
}

}  // namespace

CDlgTableExcelImport::CDlgTableExcelImport(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setWindowTitle(QString::fromUtf8("Excel导入"));
  auto* box = new QHBoxLayout(this);
  m_btnSelection = ShadedButton(this, "导入选择区", IDC_IMPORT_SELECTION);
  m_btnSheet = ShadedButton(this, "导入当前表", IDC_IMPORT_SHEET);
  m_btnCancel = ShadedButton(this, "取消导入", IDC_CANCEL);
  for (QPushButton* b : {m_btnSelection, m_btnSheet, m_btnCancel}) {
    b->setAutoDefault(false);
    box->addWidget(b);
  }
  connect(m_btnSelection, &QPushButton::clicked, this, [this] { Import(0); });
  connect(m_btnSheet, &QPushButton::clicked, this, [this] { Import(1); });
  connect(m_btnCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
  setAttribute(Qt::WA_DeleteOnClose);
}

CDlgTableExcelImport::~CDlgTableExcelImport() { OnDestroy(); }

int CDlgTableExcelImport::OnInitDialog() {
  adjustSize();
  // At the right edge of the screen's free area (above a task bar), 30 pixels in,
  // half way down: no window of Excel itself exists here to stand beside.
  QScreen* screen = QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableVirtualGeometry() : QRect(0, 0, 1024, 768);
  const int right = area.x() + area.width(), bottom = area.y() + area.height();
  move(right - width() - 30, (bottom - height()) / 2);
  show();

  // Attach the suite's Excel, with the workbook the CAD side asked for when it named one.
  hide();
  plat::office::Application app;
  int created = 0, opened = 0;  // opened: the workbook was not open before
  CTableGlobeInfo::ExcelLink& pending = TableGlobeInfo()->m_LinkExcel;
  int ok = 0;
  if (pending.m_sFilePath.empty()) {
    ok = CTableOffice::OpenExcelApp(app, &created);
  } else {
    CLinkExcelInfo link;
    link.m_sPath = pending.m_sFilePath;
    link.m_nSheet = pending.m_nSheet;
    ok = CTableOffice::OpenExcelApp(app, link, &created, &opened);
    pending.Reset();
  }
  show();
  // One this window started is handed to the user, so that the import finds it running.
  if (ok) CTableOffice::ShowExcelApp(app, 1, created);
  CWndOpr::LoadWindowPlace(this, kPlaceKey, FrameGlobeInfo()->GetSettFile(), 1);
  return 1;
}

void CDlgTableExcelImport::Import(int bWholeSheet) {
  hide();
  plat::office::Application app;
  bool read = false;
  if (CTableOffice::OpenExcelApp(app)) {
    // Nothing open in the suite's Excel: the person names the workbook.
    if (!app.ActiveWorkbook().IsAttached()) {
      plat::FileDialogRequest req;
      req.open = true;
      req.title = "导入Excel";
      req.defaultExt = "xlsx";
      req.filter = kWorkbookFilter;
      std::vector<std::string> chosen;
      if (plat::Ui().FileDialog(req, chosen) && !chosen.empty())
        CTableOffice::OpenExcelFile(app, chosen.front());
    }
    if (app.ActiveWorkbook().IsAttached()) {
      CLinkExcelInfo link;
      CTableParam table;
      if (CTableOffice::GetExcelSelect(app, link, bWholeSheet) &&
          CTableOffice::ReadExcelFile(app, link, table)) {
        m_LinkExcel = link;
        m_Table = table;
        read = true;
      }
    } else {
      plat::Ui().MessageBox(kNoWorkbook, "Quorvid", plat::MB_OK | plat::MB_ICONWARNING);
    }
  }
  show();
  // Only a block that was read moves on; a failed attempt leaves the table frame alone.
  if (read) STDGlobeInfo()->RunFunction(kHandOver, "", "", "", "", "", "");
}

void CDlgTableExcelImport::OnCancel() { reject(); }

void CDlgTableExcelImport::reject() {
  QWidget* owner = parentWidget();
  // Closing deletes the window (and so takes it out of the registry).
  QDialog::reject();
  CWndOpr::EnableWindow(owner);
}

void CDlgTableExcelImport::DestroyWindow() { close(); }

void CDlgTableExcelImport::mousePressEvent(QMouseEvent* e) {
  QDialog::mousePressEvent(e);
  // Dragged anywhere as by its caption.
  if (e->button() == Qt::LeftButton && windowHandle()) windowHandle()->startSystemMove();
}

void CDlgTableExcelImport::closeEvent(QCloseEvent* e) {
  QDialog::closeEvent(e);
  if (e->isAccepted()) OnDestroy();
}

void CDlgTableExcelImport::OnDestroy() {
  if (m_bDestroyed) return;
  m_bDestroyed = true;
  m_bHasWindow = false;
  CWndOpr::SaveWindowPlace(this, kPlaceKey, FrameGlobeInfo()->GetSettFile());
  if (STDGlobeInfo()->WndLookUp("", kRegKey) == this) STDGlobeInfo()->WndRemoveKey("", kRegKey, 0);
}
