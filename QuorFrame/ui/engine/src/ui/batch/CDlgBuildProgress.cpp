/*
 * Builds the batch log window and manages its life from registration to deferred deletion.
 * GetBuildProgressDlg looks the window up in the STDGlobeInfo registry or makes it, and a caller
 * then feeds log text and bar positions while calling PumpMessages so that clicks and keys get
 * handled. A stop request sets both the window's own flag and the one in CRedirect. DestroyWindow
 * takes the window out of the registry before the object goes, so a later lookup does not meet a
 * dead pointer.
 */
#include "QuorFrame/ui/CDlgBuildProgress.h"

#include <cstdio>

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorStd/CRedirect.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorCtrl/window/SuiteIcon.h"
#include "platform/Profile.h"
#include "ui/FrameUiShared.h"

const char* const CDlgBuildProgress::kReportTitle = "报告";
const char* const CDlgBuildProgress::kFindTitle = "查找";

namespace {

const char* const kPlaceSection = "WindowPlacement";

using frameui::Q;

QPushButton* MakeButton(QWidget* parent, const char* text, int id) {
  auto* b = new QPushButton(QString::fromUtf8(text), parent);
  b->setObjectName(QStringLiteral("ctl%1").arg(id));
  // QDialog makes its push buttons auto-default, so Enter could press one of them; this turns that
  // off.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

CDlgBuildProgress::CDlgBuildProgress(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlg%1").arg(IDD));
  setWindowTitle(QStringLiteral("批处理"));
  setMinimumSize(100, 100);
  setWindowIcon(SuiteIcon());
  m_sPlaceKey = kDefaultName;

  m_pLog = new QTextEdit(this);
  m_pLog->setObjectName(QStringLiteral("ctl%1").arg(IDC_LOG));
  m_pLog->setReadOnly(true);
  m_pBar = new QProgressBar(this);
  m_pBar->setObjectName(QStringLiteral("ctl%1").arg(IDC_PROGRESS));
  m_pBar->setRange(0, 100);
  m_pBar->setValue(0);

  m_pCancelRun = MakeButton(this, "停止", IDC_CANCEL_RUN);
  m_pReport = MakeButton(this, "报告", IDC_REPORT);
  m_pFind = MakeButton(this, "查找", IDC_FIND);
  m_pOk = MakeButton(this, "确定", 1);
  m_pCancel = MakeButton(this, "取消", 2);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_pCancelRun);
  buttons->addWidget(m_pReport);
  buttons->addWidget(m_pFind);
  buttons->addStretch(1);
  buttons->addWidget(m_pOk);
  buttons->addWidget(m_pCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_pLog, 1);
  layout->addWidget(m_pBar);
  layout->addLayout(buttons);

  connect(m_pCancelRun, &QPushButton::clicked, this, [this] { OnCancelRun(); });
  connect(m_pReport, &QPushButton::clicked, this, [this] { ShowReport(); });
  connect(m_pFind, &QPushButton::clicked, this, [this] { ShowFind(); });
  connect(m_pOk, &QPushButton::clicked, this, [this] {
    CRedirect::SetCancel(1);
    m_pTimer->stop();
    hide();
    DestroyWindow();
  });
  // Only hides: the window stays registered and no cancel flag is set, so GetBuildProgressDlg can
  // show it again with its log.
  connect(m_pCancel, &QPushButton::clicked, this, [this] { hide(); });

  m_pTimer = new QTimer(this);
  m_pTimer->setInterval(100);
  connect(m_pTimer, &QTimer::timeout, this, [this] { OnTimer(); });
  m_pTimer->start();
  m_pLog->setFocus();
}

CDlgBuildProgress::~CDlgBuildProgress() {
  // Covers deletion without DestroyWindow, for example by a Qt parent. The comparison with this
  // keeps the entry when another window now holds the key.
  if (!m_bDestroyed && !m_sRegKey.empty() && STDGlobeInfo()->WndLookUp(m_sRegKey, std::string()) == this)
    STDGlobeInfo()->WndRemoveKey(m_sRegKey, std::string());
}

// The start-up tick: the buttons come alive with a clear cancel flag. The working
// directory stays as it is: other threads resolve relative paths against it.
void CDlgBuildProgress::OnTimer() {
  // Stopping here makes the repeating timer fire once; a further tick would clear a cancel made in
  // the meantime.
  m_pTimer->stop();
  m_pOk->setEnabled(false);
  m_pCancel->setEnabled(false);
  m_bCancel = 0;
  m_pLog->setFocus();
  m_pOk->setEnabled(true);
  m_pCancel->setEnabled(true);
}

// The flag makes a second call do nothing. Deletion is deferred because the OK button, a child of
// this dialog, calls this from its own click handler.
void CDlgBuildProgress::DestroyWindow() {
  if (m_bDestroyed) return;
  SavePlacement();
  m_bDestroyed = true;
  if (!m_sRegKey.empty() && STDGlobeInfo()->WndLookUp(m_sRegKey, std::string()) == this)
    STDGlobeInfo()->WndRemoveKey(m_sRegKey, std::string());
  hide();
  deleteLater();
}

void CDlgBuildProgress::AppendLog(const std::string& text) {
  // A separate cursor inserts at the end wherever the user's caret or selection is. No line break
  // is added, so callers supply their own.
  QTextCursor cursor(m_pLog->document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(Q(text));
  m_pLog->moveCursor(QTextCursor::End);
}

void CDlgBuildProgress::ClearLog() { m_pLog->clear(); }

std::string CDlgBuildProgress::GetLogText() const { return m_pLog->toPlainText().toStdString(); }

// Qt resets the bar when its value falls outside the new range: at 80, SetRange(0, 50) makes
// GetPos return -1 until the next SetPos.
void CDlgBuildProgress::SetRange(int lo, int hi) { m_pBar->setRange(lo, hi); }
void CDlgBuildProgress::SetPos(int pos) { m_pBar->setValue(pos); }
int CDlgBuildProgress::GetPos() const { return m_pBar->value(); }

void CDlgBuildProgress::OnCancelRun() {
  m_bCancel = 1;
  CRedirect::SetCancel(1);
  // If the start-up tick is still pending, it would set m_bCancel back to 0 and lose this cancel.
  m_pTimer->stop();
}

void CDlgBuildProgress::closeEvent(QCloseEvent* event) {
  OnCancelRun();
  QDialog::closeEvent(event);
}

bool CDlgBuildProgress::eventFilter(QObject* obj, QEvent* event) {
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    OnCancelRun();
    // Consuming the key keeps Esc from also reaching the dialog, where QDialog would close it.
    return true;
  }
  return QDialog::eventFilter(obj, event);
}

void CDlgBuildProgress::PumpMessages(int escCancels) {
  if (m_bCancel) return;
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  // The filter sits on the application, so Esc counts whichever of its windows has the focus, but
  // only while this call is pumping.
  if (escCancels) app->installEventFilter(this);
  QCoreApplication::processEvents();
  if (escCancels) app->removeEventFilter(this);
}

std::string CDlgBuildProgress::BuildReportHtml() const {
  std::string html = "<center><h2>批处理报告</h2></center><br><hr><br>";
  for (std::string line : m_asReport) {
    // Each pass searches from the start again, so pairs formed by an erase go too. "a\r\nb"
    // becomes "ab"; a lone "\n" stays.
    for (size_t at; (at = line.find("\r\n")) != std::string::npos;) line.erase(at, 2);
    html += line;
    html += "<br>";
  }
  return html;
}

void CDlgBuildProgress::ShowReport() {
  QMessageBox box(this);
  box.setObjectName(QStringLiteral("BatchReport"));
  box.setWindowTitle(Q(kReportTitle));
  // Forces HTML rendering instead of leaving Qt to guess the format from the text.
  box.setTextFormat(Qt::RichText);
  box.setText(Q(BuildReportHtml()));
  box.setInformativeText(QStringLiteral("批处理 - Quorvid software"));
  box.setWindowIcon(windowIcon());
  box.exec();
}

// A match becomes the selection, so repeating the call moves on to the next one. AppendLog leaves
// the caret at the end, so a search right after it normally succeeds through the wrap. When
// nothing matches, the caret stays at the top.
bool CDlgBuildProgress::FindText(const std::string& text) {
  if (text.empty()) return false;
  if (m_pLog->find(Q(text))) return true;
  // Wrap around once from the top.
  m_pLog->moveCursor(QTextCursor::Start);
  return m_pLog->find(Q(text));
}

void CDlgBuildProgress::ShowFind() {
  bool ok = false;
  const QString what = QInputDialog::getText(this, Q(kFindTitle), QStringLiteral("查找内容:"),
                                             QLineEdit::Normal, QString(), &ok);
  if (ok) FindText(what.toStdString());
}

void CDlgBuildProgress::SavePlacement() const {
  // geometry() leaves out the window frame, as setGeometry() does in LoadPlacement, so the
  // position does not drift between sessions.
  const QRect r = geometry();
  char value[96];
  std::snprintf(value, sizeof value, "%d,%d,%d,%d", r.x(), r.y(), r.width(), r.height());
  plat::WritePrivateProfileString(kPlaceSection, m_sPlaceKey.c_str(), value,
                                  FrameGlobeInfo()->GetSettFile().c_str());
}

void CDlgBuildProgress::LoadPlacement() {
  std::string value;
  if (!plat::ReadProfileString(FrameGlobeInfo()->GetSettFile(), kPlaceSection, m_sPlaceKey, value)) return;
  int x = 0, y = 0, w = 0, h = 0;
  if (std::sscanf(value.c_str(), "%d,%d,%d,%d", &x, &y, &w, &h) != 4) return;
  // The lower bound matches the minimum size set in the constructor: "50,60,80,300" gives a window
  // of 100 by 300 at 50,60.
  setGeometry(x, y, w < 100 ? 100 : w, h < 100 ? 100 : h);
}

CDlgBuildProgress* GetBuildProgressDlg(CRegWnd* parent, int create, const std::string& name,
                                       const std::string& key2, int* pCreated) {
  if (pCreated) *pCreated = 0;
  // Widgets need a QApplication; a console run with a plain QCoreApplication, or none, gets null
  // here.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  const std::string first = name.empty() ? CDlgBuildProgress::kDefaultName : name;
  auto* dlg = dynamic_cast<CDlgBuildProgress*>(STDGlobeInfo()->WndLookUp(first, key2));
  // After DestroyWindow the object lives on until Qt deletes it; such a window counts as absent,
  // so a new one can be made.
  if (dlg && !dlg->HasWindow()) dlg = nullptr;
  if (dlg) {
    dlg->showNormal();
  } else if (create) {
    dlg = new CDlgBuildProgress(dynamic_cast<QWidget*>(parent));
    dlg->show();
    const std::string key = STDGlobeInfo()->WndGetKey(first, key2, 1);
    STDGlobeInfo()->WndSetAt(key, dlg);
    dlg->SetRegistryKey(key);
    dlg->LoadPlacement();
    if (pCreated) *pCreated = 1;
  }
  if (dlg) {
    dlg->raise();
    dlg->activateWindow();
  }
  return dlg;
}

void CDlgBuildProgress::RestoreWindow() {
  showNormal();
  raise();
  activateWindow();
}
