#include "QuorFrame/ui/CViewBrower.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "QuorFrame/CQcStoreSite.h"
#include "QuorFrame/ui/CQcBrowser.h"
#include "QuorFrame/ui/CScWndPreview.h"
#include "platform/Opener.h"

namespace {

bool IsWebAddress(const QString& text) {
  return text.startsWith("http://", Qt::CaseInsensitive) ||
         text.startsWith("https://", Qt::CaseInsensitive);
}

// The local file an address names, or empty.
QString LocalFile(const QString& text) {
  if (text.startsWith("file:", Qt::CaseInsensitive)) return QUrl(text).toLocalFile();
  if (text.contains("://")) return QString();
  QString path = text;
  path.replace('\\', '/');
  return QFileInfo(path).isFile() ? QFileInfo(path).absoluteFilePath() : QString();
}

}  // namespace

// The script windows' preview panes show web items in this view; they sit below the
// store's windows and are handed its maker when the library loads.
namespace {
const bool kWebViewForPanes = [] {
  CScWndPreview::WebViewHooks hooks;
  hooks.create = [](QWidget* parent) -> QWidget* { return new CViewBrower(parent); };
  hooks.setUrl = [](QWidget* view, const std::string& url) {
    static_cast<CViewBrower*>(view)->SetUrl(url);
  };
  CScWndPreview::SetWebViewHooks(hooks);
  return true;
}();
}  // namespace

CViewBrower::CViewBrower(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_pBrowser = new CQcBrowser(this);
  layout->addWidget(m_pBrowser);
  connect(m_pBrowser, &QTextBrowser::anchorClicked, this,
          [this](const QUrl& url) { OnAnchorClicked(url); });
}

CViewBrower::~CViewBrower() = default;

QTextBrowser* CViewBrower::Browser() const { return m_pBrowser; }

void CViewBrower::SetUrl(const std::string& url) {
  m_sUrl = url;
  Navigate();
}

std::string CViewBrower::CurrentSource() const { return m_sShown; }

void CViewBrower::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (!m_bShown || m_bStorePending) {
    m_bShown = true;
    Navigate();
  }
}

void CViewBrower::Navigate() {
  m_bStorePending = false;
  const QString address = QString::fromStdString(m_sUrl).trimmed();
  const QString file = LocalFile(address);
  if (!file.isEmpty()) {
    const QUrl url = QUrl::fromLocalFile(file);
    // The same address again reloads: the page may have changed on disk.
    if (m_pBrowser->source() == url)
      m_pBrowser->reload();
    else
      m_pBrowser->setSource(url);
    m_sShown = url.toString().toStdString();
    return;
  }
  m_sShown.clear();
  // No address is the store's start page. Store pages are drawn from the store's
  // catalogues, and their links act on the store.
  if (address.isEmpty()) {
    // A view that is not on the screen (a tab behind others) does not block its window
    // on the store's server.
    m_bStorePending = !isVisible();
    if (!m_bStorePending) m_pBrowser->Navigate(CQcStoreSite::StorePage());
    return;
  }
  if (CQcStoreSite::IsStoreUrl(address.toStdString())) {
    m_pBrowser->Navigate(address.toStdString());
    return;
  }
  if (IsWebAddress(address)) {
    const QString shown = address.toHtmlEscaped();
    m_pBrowser->setHtml(QString("<p><a href=\"%1\">%1</a></p>").arg(shown));
  } else {
    // Not a page this view can reach: say where it was asked to go, as plain text.
    m_pBrowser->setPlainText(address);
  }
}

void CViewBrower::OnAnchorClicked(const QUrl& url) {
  const QUrl base = m_sShown.empty() ? QUrl() : QUrl(QString::fromStdString(m_sShown));
  const QUrl target = base.isEmpty() ? url : base.resolved(url);
  if (m_pBrowser->HandleLink(target)) return;
  if (target.isLocalFile()) {
    const QString suffix = QFileInfo(target.toLocalFile()).suffix().toLower();
    if (suffix == "html" || suffix == "htm" || suffix == "txt" || suffix == "md") {
      m_sUrl = target.toLocalFile().toStdString();
      Navigate();
      return;
    }
  }
  plat::OpenLink(target.toString().toStdString());
}
