/*
 * Hosts the store browser in a resizable window, opened either as one shared window or as a
 * separate modal one. The shared window is found through the global registry: OpenDlgNoModal
 * enters it, and OnDestroy or the destructor takes it out. The first page is requested from a
 * zero-delay timer, so it loads only once the event loop runs.
 */
#include "QuorFrame/ui/CDlgScriptStore.h"

#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "QuorCtrl/window/CWndOpr.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CQcStoreSite.h"
#include "QuorFrame/ui/CQcBrowser.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "platform/Opener.h"

CDlgScriptStore::CDlgScriptStore(QWidget* parent) : CResizingDialog(IDD, parent) {
  setWindowTitle(QString::fromUtf8(kCaption));
  setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_browser = new CQcBrowser(this);
  SetDlgCtrlID(m_browser, IDC_BROWSER);
  layout->addWidget(m_browser);
  connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
    // Links to other places open in the desktop's browser, never here.
    if (!m_browser->HandleLink(url)) plat::OpenLink(url.toString().toStdString());
  });
  resize(680, 560);
  m_sSettFile = FrameGlobeInfo()->GetSettFile();
  m_sDlgName = kRegKey1;
}

// A modal store is never entered in the registry, so the keys may belong to another window; the
// entry is removed only when it is this one.
CDlgScriptStore::~CDlgScriptStore() {
  // Deleted without closing (by its owner): the registry must not keep it.
  if (!m_bLeft && STDGlobeInfo()->WndLookUp(kRegKey1, kRegKey2) == this)
    STDGlobeInfo()->WndRemoveKey(kRegKey1, kRegKey2, 0);
}

int CDlgScriptStore::OpenDlgNoModal(QWidget* parent) {
  CSTDGlobeInfo* g = STDGlobeInfo();
  if (CRegWnd* shown = g->WndLookUp(kRegKey1, kRegKey2); shown && shown->HasWindow()) {
    if (auto* dlg = dynamic_cast<CDlgScriptStore*>(shown)) CWndOpr::ShowDialog(dlg);
  } else {
    auto* dlg = new CDlgScriptStore(parent);
    // The window deletes itself on closing, so the pointer must not be used after that.
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->show();
    g->WndSetAt(kRegKey1, kRegKey2, dlg);
  }
  if (parent) parent->activateWindow();
  return 1;
}

int CDlgScriptStore::OpenDlgDoModal() {
  // Lives on the stack, so it must not get WA_DeleteOnClose.
  CDlgScriptStore dlg(nullptr);
  return dlg.exec();
}

int CDlgScriptStore::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  // The page is fetched once the window is on the screen, so it shows while it waits.
  QTimer::singleShot(0, this, [this] { OnTimer(200); });
  return 1;
}

void CDlgScriptStore::OnTimer(int id) {
  if (id == 200 || id == 201) m_browser->Navigate(CQcStoreSite::StorePage());
}

void CDlgScriptStore::OnDestroy() {
  CResizingDialog::OnDestroy();
  if (m_bLeft) return;
  // Set before the registry is touched, so a repeated call or the destructor does not remove the
  // entry again.
  m_bLeft = true;
  m_bHasWindow = false;
  if (STDGlobeInfo()->WndLookUp(kRegKey1, kRegKey2) == this)
    STDGlobeInfo()->WndRemoveKey(kRegKey1, kRegKey2, 0);
}
