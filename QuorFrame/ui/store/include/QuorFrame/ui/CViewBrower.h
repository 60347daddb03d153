#pragma once
// The web view of the frames and panes. It shows the page at its address: a local page
// (a path or a file:// address) inside the view; a page of the script store drawn from
// the store's catalogues, whose links act on the store; any other web address, which the
// view does not fetch itself, as a link that the desktop's opener follows when clicked.
// Without an address it offers the link to the store. Nothing runs scripts.
#include <QWidget>
#include <string>

#include "QuorFrame/ui/QuorFrameUiExport.h"

class CQcBrowser;
class QTextBrowser;
class QUrl;

class QUORFRAMEUI_EXPORT CViewBrower : public QWidget {
 public:
  explicit CViewBrower(QWidget* parent = nullptr);
  ~CViewBrower() override;

  // The address becomes the view's and the view goes there at once. No address is the
  // store's start page, fetched once the view is on the screen.
  void SetUrl(const std::string& url);
  const std::string& GetUrl() const { return m_sUrl; }
  // The page shown: the local file's address, or empty for a link page or no page.
  std::string CurrentSource() const;
  QTextBrowser* Browser() const;

  // The address; a view shows it when it first appears.
  std::string m_sUrl;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void Navigate();
  void OnAnchorClicked(const QUrl& url);
  CQcBrowser* m_pBrowser = nullptr;
  bool m_bShown = false;
  bool m_bStorePending = false;  // the store page waits for the view to be shown
  std::string m_sShown;  // the local page shown
};
