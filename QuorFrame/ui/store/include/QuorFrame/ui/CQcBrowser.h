#pragma once
// The store's browser: shows the store's pages, drawn natively from the catalogues, and
// turns the store's links into store actions (package actions, the user's package list,
// the choice of the package folder). Only links to the configured store server are
// taken; every other address is left to the caller.
#include <QTextBrowser>
#include <string>

#include "QuorFrame/QcsArray.h"
#include "QuorFrame/ui/QuorFrameUiExport.h"

class QUORFRAMEUI_EXPORT CQcBrowser : public QTextBrowser {
 public:
  explicit CQcBrowser(QWidget* parent = nullptr);
  ~CQcBrowser() override;

  // True when the store took the address (the navigation is cancelled).
  bool OnBeforeNavigate2(const std::string& url);
  // Goes to an address: store rules first, then a store page drawn from the catalogues;
  // any other address is shown as a link the desktop's opener follows.
  void Navigate(const std::string& url);
  // A clicked link; false when it is not the store's (the caller decides then).
  bool HandleLink(const QUrl& url);
  // The page shown (a store page), or the address last asked for.
  const std::string& GetLocationUrl() const { return m_sUrl; }

 protected:
  // Enter and Esc stay in the page: they must not close the window around it.
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void ShowPage(const std::string& url);
  void ChoosePackageFolder();
  std::string m_sUrl;
  QcsArray m_web;  // catalogue read for the package list, used once by the next page
  bool m_bWebFresh = false;
};
