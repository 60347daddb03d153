#pragma once
// The rich-text control with links: finds links in its text by a list of protocol
// prefixes and shows them as links, follows one on Ctrl+click through the desktop
// opener (or tells the owner, for protocols that ask for it), shows a tip over links,
// turns dropped files into file links and reports the link and point of a context menu.
// Nothing in the text is ever run as a command.
#include <QPoint>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "QuorCtrl/QuorCtrlExport.h"
#include "QuorCtrl/richedit/CRichEditBaseCtrl.h"

class QSyntaxHighlighter;

class QUORCTRL_EXPORT CUrlRichEditCtrl : public CRichEditBaseCtrl {
 public:
  struct URLITEM {
    int cpMin = 0;  // first character
    int cpMax = 0;  // one past the last
    std::string sUrl;
    int bWantNotify = 0;
  };
  struct PROTOCOL {
    std::string sProtocol;
    int bWantNotify = 0;
  };

  explicit CUrlRichEditCtrl(QWidget* parent = nullptr);
  ~CUrlRichEditCtrl() override;

  int Create(unsigned dwStyle, const QRect& rect, QWidget* pParentWnd, unsigned nID);
  int AddProtocol(const std::string& szProtocol, int bWantNotify);
  void ParseAndFormatText(int bForceFormat = 0);
  std::string GetUrl(int nURL, int bAsFile = 0) const;
  int GoToUrl(int nURL) const;
  int GoToUrl(const std::string& sUrl) const;
  void PathReplaceSel(const std::string& lpszPath, int bFile);
  int GetUrlCount() const { return static_cast<int>(m_aUrls.size()); }
  const URLITEM& GetUrlItem(int n) const { return m_aUrls[static_cast<std::size_t>(n)]; }
  int GetContextUrl() const { return m_nContextUrl; }
  QPoint GetContextMenuPos() const { return m_ptContextMenu; }
  void SetCtrlClickMsg(const std::string& s) { m_sCtrlClickMsg = s; }
  void SetGotoErrorMsg(const std::string& s) { m_sGotoErrorMsg = s; }
  std::string GetGotoErrorMsg() const { return m_sGotoErrorMsg; }
  // Replaces the text; the same text again is not set (0) and keeps the undo history, a
  // different one clears it (1).
  int SetWindowText(const std::string& text);
  void SetWindowFont(const QFont& font);

  // "file://" and the path with "/" for "\"; enclosed in "<" ">" when it holds a blank.
  static std::string CreateFileLink(const std::string& szFile);

  // A link whose protocol asks for it goes to the owner instead of the opener; the
  // answer is the owner's (0 without an owner).
  virtual long SendNotifyCustomUrl(const std::string& szUrl) const;
  std::function<long(int nID, const std::string& url)> onCustomUrl;

  // The tip over links; the text shown when a link could not be followed.
  static constexpr const char* kDefaultCtrlClickMsg = "Ctrl+Click to follow link";
  static constexpr const char* kDefaultGotoErrorMsg = "The link could not be opened.";

  bool QueryAcceptData(const QMimeData* data) override;
  Qt::DropAction GetDragDropEffect(bool fromHere, Qt::KeyboardModifiers keys, Qt::DropActions allowed,
                                   Qt::DropAction proposed) override;
  void GetContextMenu(const QPoint& screenPos) override;
  // The data format taken from a paste or drop, as a MIME type.
  virtual std::string GetAcceptableClipFormat(const QMimeData* data, const std::string& format);

 protected:
  int FindUrl(int cpMin, int cpMax) const;
  int FindUrl(const QPoint& pt) const;
  int FindUrlEx(const QPoint& pt) const;
  int CharFromPoint(const QPoint& pt) const;
  QPoint GetCaretPos() const;
  int GetLineHeight() const;
  void SetFirstVisibleLine(int nLine);
  void TrackDragCursor(const QPoint& pt);
  bool UrlsMatch(const std::vector<URLITEM>& urls) const;
  static int IsDelim(const std::u16string& text, std::size_t pos, std::size_t* len = nullptr);
  int MatchProtocol(const std::u16string& text, std::size_t pos) const;
  static void InsertInOrder(URLITEM& item, std::vector<URLITEM>& list);
  // Opens one target by the suite's rule for links (documents after a question, never
  // programs): 1 opened, 0 refused or failed, -1 declined by the person.
  int OpenTarget(const std::string& target) const;
  // Local files among the dropped data (empty when there are none).
  static std::vector<std::string> DroppedFiles(const QMimeData* data);
  void DropFiles(const std::vector<std::string>& files);
  void OnChangeText();

  void contextMenuEvent(QContextMenuEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool event(QEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  void insertFromMimeData(const QMimeData* source) override;
  void UpdateCursorShape(const QPoint& viewportPos, Qt::KeyboardModifiers keys);

  std::vector<URLITEM> m_aUrls;
  std::vector<PROTOCOL> m_aProtocols;
  QPoint m_ptContextMenu{0, 0};
  int m_nContextUrl = -1;
  std::string m_sGotoErrorMsg = kDefaultGotoErrorMsg;
  std::string m_sCtrlClickMsg = kDefaultCtrlClickMsg;
  int m_crDropMin = 0, m_crDropMax = 0;
  int m_nFileProtocol = -1;
  QTimer m_timer;
  QSyntaxHighlighter* m_pLinks = nullptr;
};
