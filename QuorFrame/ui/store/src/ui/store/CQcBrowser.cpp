/*
 * Draws the store's pages as HTML from the web catalogue and the local package list, and carries
 * out the actions behind their links. A click enters at HandleLink, which makes the address
 * absolute and passes it to Navigate. Navigate offers it to OnBeforeNavigate2, which may act and
 * navigate on, and otherwise draws it through ShowPage or shows it as a link. m_sUrl keeps the
 * current address, against which relative links are resolved and which is redrawn after an action.
 */
#include "QuorFrame/ui/CQcBrowser.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QTextDocument>
#include <QUrl>

#include "QuorFrame/CQcStorePage.h"
#include "QuorFrame/CQcStoreSite.h"
#include "QuorStd/BillRecord.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "platform/UiHooks.h"

namespace {

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// Values of the page's links are percent-encoded (file names may be Chinese).
std::string Decoded(const std::string& text) {
  // "a%20b" becomes "a b"; a plus sign stays a plus sign.
  return QUrl::fromPercentEncoding(QByteArray::fromStdString(text)).toStdString();
}

std::string Param(const BillRecord& r, const char* name) {
  std::string value;
  r.GetValueByName(name, value, 1);
  return Decoded(value);
}

}  // namespace

CQcBrowser::CQcBrowser(QWidget* parent) : QTextBrowser(parent) {
  // With link opening off, a click only emits anchorClicked, and the owner of the browser decides
  // what follows.
  setOpenLinks(false);
  setOpenExternalLinks(false);
  document()->setDocumentMargin(8);
}

CQcBrowser::~CQcBrowser() = default;

bool CQcBrowser::OnBeforeNavigate2(const std::string& url) {
  // Links anywhere else never act on the store, whatever they contain.
  if (url.empty() || !CQcStoreSite::IsStoreUrl(url)) return false;
  if (Contains(url, "qcdown.php")) {
    // A download link without "&file=" is still taken: nothing is downloaded and the page stays.
    if (!Contains(url, "&file=")) return true;
    BillRecord r;
    QcsArray::GetUrlParam(url, r);
    const std::string mode = Param(r, "mode");
    std::string next;
    QcsArray::DownQcStore(Param(r, "key"), Param(r, "file"), next, mode);
    if (!next.empty())
      Navigate(next);
    else if (!m_sUrl.empty() && CQcStoreSite::IsStoreUrl(m_sUrl))
      ShowPage(m_sUrl);  // what is installed now shows on the page
    return true;
  }
  if (Contains(url, "#myqc")) {
    QcsArray web, local;
    if (!QcsArray::GetWebQcsList(web)) {
      setHtml(QString::fromStdString(
          "<p>" + CQcStorePage::Escape("无法读取商店目录：" + CQcStoreSite::CatalogueUrl()) +
          "</p>"));
      return true;
    }
    QcsArray::GetLocalQcsList(local);
    m_web = web;
    m_bWebFresh = true;
    Navigate(CQcStorePage::MyQcUrl(url, web, local));
    return true;
  }
  if (Contains(url, "#mycfg")) {
    ChoosePackageFolder();
    return true;
  }
  return false;
}

void CQcBrowser::Navigate(const std::string& url) {
  if (OnBeforeNavigate2(url)) return;
  // The package list's page uses the catalogue just read for it (ShowPage takes it).
  if (CQcStoreSite::IsStoreUrl(url) && Contains(url, "/qcstore/index.php")) {
    ShowPage(url);
    return;
  }
  // The catalogue kept for the package list is given up here, so a later store page reads it anew.
  m_bWebFresh = false;
  m_sUrl = url;
  const QString shown = QString::fromStdString(url).toHtmlEscaped();
  setHtml(QString("<p><a href=\"%1\">%1</a></p>").arg(shown));
}

void CQcBrowser::ShowPage(const std::string& url) {
  QcsArray web, local;
  if (m_bWebFresh) {
    web = m_web;
    m_bWebFresh = false;
  } else if (!QcsArray::GetWebQcsList(web)) {
    // The address is kept even when the catalogue cannot be read, so a later redraw tries the same
    // page again.
    m_sUrl = url;
    setHtml(QString::fromStdString(
        "<p>" + CQcStorePage::Escape("无法读取商店目录：" + CQcStoreSite::CatalogueUrl()) +
        "</p>"));
    return;
  }
  QcsArray::GetLocalQcsList(local);
  m_sUrl = url;
  // setHtml goes back to the top, so the position is saved and restored; a value beyond a shorter
  // page is clamped by the scroll bar.
  const int scroll = verticalScrollBar() ? verticalScrollBar()->value() : 0;
  setHtml(
      QString::fromStdString(CQcStorePage::Html(url, web, local, STDGlobeInfo()->GetDownload())));
  if (verticalScrollBar()) verticalScrollBar()->setValue(scroll);
}

void CQcBrowser::ChoosePackageFolder() {
  plat::FileDialogRequest req;
  req.pickFolder = true;
  req.title = "选择默认下载目录";
  req.initialPath = STDGlobeInfo()->GetDownload();
  std::vector<std::string> chosen;
  if (!plat::Ui().FileDialog(req, chosen) || chosen.empty() || chosen[0].empty()) return;
  STDGlobeInfo()->SetDownload(chosen[0]);
  if (!m_sUrl.empty() && CQcStoreSite::IsStoreUrl(m_sUrl)) ShowPage(m_sUrl);
}

bool CQcBrowser::HandleLink(const QUrl& link) {
  // On "/qcstore/index.php" a link "qcdown.php" resolves to "/qcstore/qcdown.php". Without a
  // current address the link is tested as it stands.
  const QUrl base = m_sUrl.empty() ? QUrl() : QUrl(QString::fromStdString(m_sUrl));
  const QUrl target = base.isEmpty() ? link : base.resolved(link);
  const std::string url = target.toString(QUrl::FullyEncoded).toStdString();
  if (!CQcStoreSite::IsStoreUrl(url)) return false;
  Navigate(url);
  return true;
}

void CQcBrowser::keyPressEvent(QKeyEvent* e) {
  QTextBrowser::keyPressEvent(e);
  // Accepted after the base class has run, because it may leave the key ignored and Qt would then
  // pass it to the parent dialog.
  if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
    e->accept();
}
