/*
 * Keeps a list of the links in an edit control's text, draws them as links and opens them on
 * Ctrl+click. A text change passes through OnChangeText, which starts a one-second timer; its
 * timeout runs ParseAndFormatText, which rebuilds m_aUrls and has the highlighter redraw. Hit
 * tests, tips, cursor shape and clicks look links up in that list, so they see the text as last
 * parsed. The list stays sorted and free of overlaps, in UTF-16 positions, and the highlighter's
 * binary search depends on that. Dropped and pasted files become file links through CreateFileLink
 * and PathReplaceSel, which parses at once.
 */
#include "QuorCtrl/richedit/CUrlRichEditCtrl.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QHelpEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolTip>
#include <QUrl>

#include "QuorCtrl/richedit/CRichEditHelper.h"
#include "QuorCtrl/window/CResizingDialog.h"
#include "platform/Encoding.h"
#include "platform/Opener.h"
#include "platform/UiHooks.h"

namespace {

// Shows the links as links without touching the document's formats, so finding links
// never adds undo steps nor changes what is saved.
class LinkHighlighter : public QSyntaxHighlighter {
 public:
  // The document becomes the QObject parent and deletes the highlighter, which stays bound to the
  // document the control has at this moment.
  LinkHighlighter(CUrlRichEditCtrl* owner) : QSyntaxHighlighter(owner->document()), m_owner(owner) {
    m_format.setForeground(QColor(0, 0, 255));
    m_format.setFontUnderline(true);
  }

 protected:
  void highlightBlock(const QString& text) override {
    const int from = currentBlock().position();
    const int to = from + static_cast<int>(text.size());
    // The links are sorted and apart: start at the first that ends after this block.
    int lo = 0, hi = m_owner->GetUrlCount();
    while (lo < hi) {
      const int mid = (lo + hi) / 2;
      if (m_owner->GetUrlItem(mid).cpMax <= from)
        lo = mid + 1;
      else
        hi = mid;
    }
    for (int i = lo; i < m_owner->GetUrlCount() && m_owner->GetUrlItem(i).cpMin < to; ++i) {
      const auto& u = m_owner->GetUrlItem(i);
      // Clips the link to this block, as a file link in angle brackets can run over a paragraph
      // end. For a block at 100 to 120 and a link at 95 to 105, the block's first 5 characters are
      // coloured.
      const int s = std::max(u.cpMin, from), e = std::min(u.cpMax, to);
      if (s < e) setFormat(s - from, e - s, m_format);
    }
  }

 private:
  CUrlRichEditCtrl* m_owner;
  QTextCharFormat m_format;
};

const std::u16string kTrailing = u".,;:(){}[]<>&*~?\\\"'";

std::u16string U16(const std::string& s) { return QString::fromStdString(s).toStdU16String(); }
std::string U8(const std::u16string& s) { return QString::fromStdU16String(s).toStdString(); }

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool StartsNoCase(const std::u16string& text, std::size_t pos, const std::u16string& prefix) {
  // An empty prefix matches nothing; otherwise an empty protocol would turn every word into a
  // link.
  if (prefix.empty() || pos + prefix.size() > text.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (Lower(text[pos + i]) != Lower(prefix[i])) return false;
  return true;
}

}  // namespace

CUrlRichEditCtrl::CUrlRichEditCtrl(QWidget* parent) : CRichEditBaseCtrl(parent) {
  for (const char* p : {"www.", "http://", "https://", "ftp://", "outlook:", "mailto:", "Notes://",
                        "evernote://", "onenote:///", "file://"})
    m_aProtocols.push_back({p, 0});
  // The file protocol has to stay last in the list above, as its index is taken from the size.
  // AddProtocol only appends, so the index holds.
  m_nFileProtocol = static_cast<int>(m_aProtocols.size()) - 1;
  setMouseTracking(true);
  viewport()->setMouseTracking(true);
  setAcceptDrops(true);
  m_pLinks = new LinkHighlighter(this);
  m_timer.setSingleShot(true);
  // Each text change restarts the second, so a run of typing is parsed once, when it pauses.
  m_timer.setInterval(1000);
  QObject::connect(&m_timer, &QTimer::timeout, this, [this] { ParseAndFormatText(0); });
  QObject::connect(document(), &QTextDocument::contentsChanged, this, [this] { OnChangeText(); });
}

CUrlRichEditCtrl::~CUrlRichEditCtrl() { m_timer.stop(); }

int CUrlRichEditCtrl::Create(unsigned dwStyle, const QRect& rect, QWidget* pParentWnd, unsigned nID) {
  return CRichEditHelper::CreateRichEdit20(*this, dwStyle, rect, pParentWnd, nID);
}

void CUrlRichEditCtrl::OnChangeText() {
  // Only changes of the text count; format changes are no EN_CHANGE.
  static const char* kLastText = "quorLastText";
  const QString now = document()->toPlainText();
  // Validity is tested as well because an unset property also reads as an empty string; a first
  // change that leaves the text empty would otherwise be dropped.
  if (property(kLastText).toString() == now && property(kLastText).isValid()) return;
  // Stored before Notify, so that if a handler changes the text again, the new text is compared
  // with this one.
  setProperty(kLastText, now);
  m_timer.start();
  Notify(EN_CHANGE);
}

int CUrlRichEditCtrl::IsDelim(const std::u16string& text, std::size_t pos, std::size_t* len) {
  if (len) *len = 1;
  if (pos >= text.size()) return 1;
  const char16_t c = text[pos];
  if (c == u' ' || c == u'\n' || c == u'\t' || c == u'<' || c == u'{' || c == u'}') return 1;
  // ", " and ". " end a word only as the pair.
  if ((c == u',' || c == u'.') && pos + 1 < text.size() && text[pos + 1] == u' ') {
    if (len) *len = 2;
    return 1;
  }
  return 0;
}

int CUrlRichEditCtrl::MatchProtocol(const std::u16string& text, std::size_t pos) const {
  for (int i = static_cast<int>(m_aProtocols.size()) - 1; i >= 0; --i)
    if (StartsNoCase(text, pos, U16(m_aProtocols[static_cast<std::size_t>(i)].sProtocol))) return i;
  return -1;
}

int CUrlRichEditCtrl::AddProtocol(const std::string& szProtocol, int bWantNotify) {
  // A name that begins with a known protocol is not added: "mailto:x" returns 5, the index of
  // "mailto:" in the starting list, whose bWantNotify stays as it was.
  const int found = MatchProtocol(U16(szProtocol), 0);
  if (found >= 0) return found;
  m_aProtocols.push_back({szProtocol, bWantNotify});
  return static_cast<int>(m_aProtocols.size()) - 1;
}

void CUrlRichEditCtrl::InsertInOrder(URLITEM& item, std::vector<URLITEM>& list) {
  auto it = list.end();
  while (it != list.begin() && (it - 1)->cpMin >= item.cpMin) --it;
  list.insert(it, item);
}

// Compares the ranges and not the link text: a letter exchanged within a link needs no redraw, and
// ParseAndFormatText takes over the new sUrl regardless.
bool CUrlRichEditCtrl::UrlsMatch(const std::vector<URLITEM>& urls) const {
  if (urls.size() != m_aUrls.size()) return false;
  for (std::size_t i = 0; i < urls.size(); ++i)
    if (urls[i].cpMin != m_aUrls[i].cpMin || urls[i].cpMax != m_aUrls[i].cpMax) return false;
  return true;
}

void CUrlRichEditCtrl::ParseAndFormatText(int bForceFormat) {
  // The document's plain text counts one character per paragraph end, as positions do.
  const std::u16string text = document()->toPlainText().toStdU16String();
  std::vector<URLITEM> urls;
  std::size_t pos = 0;
  bool prevDelim = true;
  while (pos < text.size()) {
    // A protocol counts only at the start of a word, so the rest of a word is skipped up to its
    // delimiter; "xwww.y" is no link.
    if (!prevDelim) {
      prevDelim = IsDelim(text, pos) != 0;
      ++pos;
      continue;
    }
    if (IsDelim(text, pos)) {
      ++pos;
      continue;
    }
    const int proto = MatchProtocol(text, pos);
    if (proto < 0) {
      prevDelim = false;
      ++pos;
      continue;
    }
    std::size_t end = pos;
    // CreateFileLink puts angle brackets around a path with blanks; such a link runs to the '>'
    // and not to the first blank. Without a '>' it takes in the rest of the text.
    if (proto == m_nFileProtocol && pos > 0 && text[pos - 1] == u'<') {
      end = text.find(u'>', pos);
      if (end == std::u16string::npos) end = text.size();
    } else {
      while (end < text.size() && !IsDelim(text, end)) ++end;
    }
    // Scanning resumes behind the untrimmed run. That is always past pos, because the character at
    // pos was no delimiter, so the loop advances even when trimming leaves nothing.
    const std::size_t runEnd = end;
    while (end > pos && kTrailing.find(text[end - 1]) != std::u16string::npos) --end;
    if (end > pos) {
      URLITEM item;
      item.cpMin = static_cast<int>(pos);
      item.cpMax = static_cast<int>(end);
      item.sUrl = U8(text.substr(pos, end - pos));
      item.bWantNotify = m_aProtocols[static_cast<std::size_t>(proto)].bWantNotify;
      InsertInOrder(item, urls);
    }
    pos = runEnd;
    prevDelim = true;
  }
  // The comparison and hadLinks need the old list, so both come before the move. The highlighter
  // reads m_aUrls, so rehighlight has to come after it.
  const bool format = !text.empty() && (bForceFormat || !UrlsMatch(urls));
  const bool hadLinks = !m_aUrls.empty();
  m_aUrls = std::move(urls);
  // The list is renewed even when nothing is redrawn. An emptied text is redrawn only if it had
  // links before.
  if (!format && !(text.empty() && hadLinks)) return;
  // Keeps the view where it was while the links are drawn anew.
  const int v = verticalScrollBar()->value(), h = horizontalScrollBar()->value();
  m_pLinks->rehighlight();
  verticalScrollBar()->setValue(v);
  horizontalScrollBar()->setValue(h);
  viewport()->update();
}

std::string CUrlRichEditCtrl::GetUrl(int nURL, int bAsFile) const {
  if (nURL < 0 || nURL >= GetUrlCount()) return std::string();
  std::string url = m_aUrls[static_cast<std::size_t>(nURL)].sUrl;
  if (bAsFile) {
    const std::string lower = plat::AsciiLower(url);
    const std::size_t at = lower.find("file://");
    if (at != std::string::npos && url.find('#') == std::string::npos) {
      std::string path;
      for (std::size_t i = at + 7; i < url.size(); ++i) {
        if (url.compare(i, 3, "%20") == 0) {
          path += ' ';
          i += 2;
        } else {
          path += url[i];
        }
      }
      url = path;
    }
  }
  return url;
}

std::string CUrlRichEditCtrl::CreateFileLink(const std::string& szFile) {
  std::string link = "file://" + szFile;
  for (char& c : link)
    if (c == '\\') c = '/';
  if (link.find(' ') != std::string::npos) link = "<" + link + ">";
  return link;
}

long CUrlRichEditCtrl::SendNotifyCustomUrl(const std::string& szUrl) const {
  return onCustomUrl ? onCustomUrl(CResizingDialog::GetDlgCtrlID(this), szUrl) : 0;
}

int CUrlRichEditCtrl::OpenTarget(const std::string& in) const {
  std::string target = in;
  if (plat::AsciiLower(target).rfind("www.", 0) == 0) target = "http://" + target;
  return plat::OpenLink(target);
}

int CUrlRichEditCtrl::GoToUrl(int nURL) const {
  if (nURL < 0 || nURL >= GetUrlCount()) return 0;
  const URLITEM& u = m_aUrls[static_cast<std::size_t>(nURL)];
  // Such a link is left to the onCustomUrl handler and counts as followed whatever the handler
  // returns.
  if (u.bWantNotify) {
    SendNotifyCustomUrl(u.sUrl);
    return 1;
  }
  const int opened = OpenTarget(GetUrl(nURL, 1));
  // A positive result means opened and a negative one declined; only 0 goes on to the error
  // message.
  if (opened != 0) return opened > 0;  // a person who declined needs no error
  if (!m_sGotoErrorMsg.empty())
    plat::Ui().MessageBox(m_sGotoErrorMsg, "", plat::MB_OK | plat::MB_ICONWARNING);
  return 0;
}

int CUrlRichEditCtrl::GoToUrl(const std::string& sUrl) const {
  // A known link with this text comes first, so that its bWantNotify is respected; failing that,
  // the string must name an existing file.
  for (int i = GetUrlCount() - 1; i >= 0; --i)
    if (plat::EqualsNoCase(m_aUrls[static_cast<std::size_t>(i)].sUrl, sUrl)) return GoToUrl(i);
  if (!sUrl.empty() && QFileInfo::exists(QString::fromStdString(sUrl))) {
    const int opened = OpenTarget(sUrl);
    if (opened != 0) return opened > 0;
    if (!m_sGotoErrorMsg.empty())
      plat::Ui().MessageBox(m_sGotoErrorMsg, "", plat::MB_OK | plat::MB_ICONWARNING);
  }
  return 0;
}

void CUrlRichEditCtrl::PathReplaceSel(const std::string& lpszPath, int bFile) {
  std::string insert = lpszPath;
  // DropFiles passes links that CreateFileLink has already made, with bFile 0. Their backslashes
  // are gone, so neither test matches and they are not wrapped twice.
  if (bFile || lpszPath.find(":\\") != std::string::npos || lpszPath.find("\\\\") != std::string::npos)
    insert = CreateFileLink(lpszPath);
  QTextCursor c = textCursor();
  const int s = c.selectionStart(), e = c.selectionEnd();
  const QString all = document()->toPlainText();
  // Blanks keep the inserted text apart from the words on either side.
  if (s > 0 && !all.at(s - 1).isSpace() && !insert.empty() && insert.front() != ' ') insert = " " + insert;
  if (e < all.size() && !all.at(e).isSpace() && !insert.empty() && insert.back() != ' ') insert += " ";
  const QString q = QString::fromStdString(insert);
  c.beginEditBlock();
  c.insertText(q);
  c.endEditBlock();
  // Parsed now and not when the timer runs out, so the new link is known and drawn at once.
  ParseAndFormatText(0);
  QTextCursor sel(document());
  sel.setPosition(s);
  // The length comes from the QString, in UTF-16 units like the positions; insert.size() would
  // count UTF-8 bytes. Blanks added above are part of the selection.
  sel.setPosition(s + static_cast<int>(q.size()), QTextCursor::KeepAnchor);
  setTextCursor(sel);
  setFocus();
}

int CUrlRichEditCtrl::SetWindowText(const std::string& text) {
  const QString q = QString::fromStdString(text);
  if (document()->toPlainText() == q) return 0;
  CRichEditHelper::ClearUndo(this);
  setPlainText(q);
  ParseAndFormatText(1);
  return 1;
}

void CUrlRichEditCtrl::SetWindowFont(const QFont& font) {
  setFont(font);
  document()->setDefaultFont(font);
  // A new font changes no link range, so without the force flag no redraw would follow.
  ParseAndFormatText(1);
}

// ---- looking up links ------------------------------------------------------------

int CUrlRichEditCtrl::FindUrl(int cpMin, int cpMax) const {
  for (int i = GetUrlCount() - 1; i >= 0; --i)
    if (m_aUrls[static_cast<std::size_t>(i)].cpMin == cpMin && m_aUrls[static_cast<std::size_t>(i)].cpMax == cpMax)
      return i;
  return -1;
}

int CUrlRichEditCtrl::CharFromPoint(const QPoint& pt) const {
  const QTextCursor c = cursorForPosition(pt);
  // If a character spans x 50 to 60 and the point is at 58, the nearest boundary is the one behind
  // it at 60; since 58 < 60, p steps back to the character itself.
  int p = c.position();
  // The nearest boundary may lie after the character the point is on.
  if (p > 0 && pt.x() < cursorRect(c).x()) --p;
  return p;
}

int CUrlRichEditCtrl::FindUrl(const QPoint& pt) const {
  const int ch = CharFromPoint(pt);
  for (int i = GetUrlCount() - 1; i >= 0; --i) {
    const URLITEM& u = m_aUrls[static_cast<std::size_t>(i)];
    if (u.cpMin <= ch && ch < u.cpMax) return i;
  }
  return -1;
}

int CUrlRichEditCtrl::FindUrlEx(const QPoint& pt) const {
  for (int i = GetUrlCount() - 1; i >= 0; --i) {
    const URLITEM& u = m_aUrls[static_cast<std::size_t>(i)];
    QTextCursor a(document()), b(document());
    a.setPosition(u.cpMin);
    b.setPosition(u.cpMax);
    const QRect ra = cursorRect(a), rb = cursorRect(b);
    // A link on one line is tested by the area it is drawn in, whereas FindUrl goes by the nearest
    // character.
    if (ra.top() == rb.top()) {
      if (QRect(QPoint(ra.left(), ra.top()), QPoint(rb.left(), ra.top() + GetLineHeight())).contains(pt)) return i;
    } else if (FindUrl(pt) == i) {
      return i;  // a link broken over lines: the character under the point decides
    }
  }
  return -1;
}

QPoint CUrlRichEditCtrl::GetCaretPos() const {
  if (!hasFocus()) return QPoint(0, 0);
  return cursorRect().topLeft();
}

int CUrlRichEditCtrl::GetLineHeight() const { return QFontMetrics(document()->defaultFont()).height() + 2; }

void CUrlRichEditCtrl::SetFirstVisibleLine(int nLine) {
  const QTextBlock b = document()->findBlockByNumber(nLine);
  if (!b.isValid()) return;
  QTextCursor c(b);
  // cursorRect is relative to the viewport: a top of -30 at scroll value 100 means position 70 in
  // the document. nLine counts paragraphs, not wrapped lines.
  const int y = cursorRect(c).top() + verticalScrollBar()->value();
  verticalScrollBar()->setValue(y);
}

void CUrlRichEditCtrl::TrackDragCursor(const QPoint& pt) {
  const int p = cursorForPosition(pt).position();
  m_crDropMin = m_crDropMax = p;
  setFocus();
  QTextCursor c(document());
  c.setPosition(p);
  setTextCursor(c);
  ensureCursorVisible();
}

// ---- mouse, keys, tips -----------------------------------------------------------

void CUrlRichEditCtrl::UpdateCursorShape(const QPoint& pt, Qt::KeyboardModifiers keys) {
  if (FindUrlEx(pt) >= 0 && (keys & Qt::ControlModifier)) {
    viewport()->setCursor(Qt::PointingHandCursor);
    return;
  }
  const int ch = CharFromPoint(pt);
  const QTextCursor c = textCursor();
  const bool inSel = c.hasSelection() && ch >= c.selectionStart() && ch < c.selectionEnd();
  viewport()->setCursor(inSel ? Qt::ArrowCursor : Qt::IBeamCursor);
}

void CUrlRichEditCtrl::mouseMoveEvent(QMouseEvent* e) {
  UpdateCursorShape(e->position().toPoint(), e->modifiers());
  CRichEditBaseCtrl::mouseMoveEvent(e);
}

void CUrlRichEditCtrl::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::RightButton) {
    m_nContextUrl = -1;
    const int ch = CharFromPoint(e->position().toPoint());
    const QTextCursor c = textCursor();
    // A right click inside the selection keeps it for the menu; anywhere else it moves the caret
    // to the click.
    if (ch < c.selectionStart() || ch >= c.selectionEnd() || !c.hasSelection()) {
      QTextCursor at(document());
      at.setPosition(cursorForPosition(e->position().toPoint()).position());
      setTextCursor(at);
    }
    e->accept();
    return;
  }
  if (e->button() == Qt::LeftButton && (e->modifiers() & Qt::ControlModifier) &&
      FindUrl(e->position().toPoint()) >= 0) {
    e->accept();  // the release follows the link; no selection starts
    return;
  }
  CRichEditBaseCtrl::mousePressEvent(e);
}

void CUrlRichEditCtrl::mouseReleaseEvent(QMouseEvent* e) {
  const int n = FindUrl(e->position().toPoint());
  if (e->button() == Qt::LeftButton && (e->modifiers() & Qt::ControlModifier) && n >= 0) {
    // If the link was not followed, the event goes on as an ordinary release.
    if (GoToUrl(n)) {
      e->accept();
      return;
    }
  }
  if (e->button() == Qt::LeftButton || e->button() == Qt::RightButton) m_nContextUrl = n;
  if (e->button() == Qt::RightButton) m_ptContextMenu = e->globalPosition().toPoint();
  CRichEditBaseCtrl::mouseReleaseEvent(e);
}

void CUrlRichEditCtrl::keyPressEvent(QKeyEvent* e) {
  // The mouse may rest while the key goes down, so no move event would refresh the shape. The
  // modifier is passed outright, since the event of a modifier key need not report it yet.
  if (e->key() == Qt::Key_Control) UpdateCursorShape(viewport()->mapFromGlobal(QCursor::pos()), Qt::ControlModifier);
  CRichEditBaseCtrl::keyPressEvent(e);
}

void CUrlRichEditCtrl::keyReleaseEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Control) UpdateCursorShape(viewport()->mapFromGlobal(QCursor::pos()), Qt::NoModifier);
  CRichEditBaseCtrl::keyReleaseEvent(e);
}

void CUrlRichEditCtrl::contextMenuEvent(QContextMenuEvent* e) {
  QPoint screen = e->globalPos();
  // From the keyboard there is no mouse point to use. Going 4 pixels right and half a line down
  // from the caret's top gives a point on the caret's line, so a link there is found.
  if (e->reason() == QContextMenuEvent::Keyboard)
    screen = viewport()->mapToGlobal(GetCaretPos() + QPoint(4, GetLineHeight() / 2));
  GetContextMenu(screen);
  // No menu is shown here; the ignored event goes on to the parent widget, with the position and
  // the link already stored.
  e->ignore();
}

void CUrlRichEditCtrl::GetContextMenu(const QPoint& screenPos) {
  m_ptContextMenu = screenPos;
  m_nContextUrl = FindUrl(viewport()->mapFromGlobal(screenPos));
}

bool CUrlRichEditCtrl::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(e);
    if (FindUrlEx(help->pos()) >= 0)
      QToolTip::showText(help->globalPos(),
                         QString::fromStdString(plat::Utf8Substr(m_sCtrlClickMsg, 0, 79)), this);
    else
      QToolTip::hideText();
    return true;
  }
  return CRichEditBaseCtrl::event(e);
}

// ---- paste and drop --------------------------------------------------------------

bool CUrlRichEditCtrl::QueryAcceptData(const QMimeData*) { return !isReadOnly() && isEnabled(); }

std::string CUrlRichEditCtrl::GetAcceptableClipFormat(const QMimeData* data, const std::string& format) {
  for (const char* c : {plat::kClipUriList, "text/plain"})
    if ((!format.empty() && format == c) || (data && data->hasFormat(c))) return c;
  return "text/plain";
}

Qt::DropAction CUrlRichEditCtrl::GetDragDropEffect(bool fromHere, Qt::KeyboardModifiers keys,
                                                   Qt::DropActions allowed, Qt::DropAction proposed) {
  if (fromHere) return proposed;
  if (isReadOnly() || !isEnabled()) return Qt::IgnoreAction;
  Qt::DropAction effect = Qt::MoveAction;
  if (!(allowed & Qt::LinkAction) && (keys & Qt::ControlModifier)) effect = Qt::CopyAction;
  return (allowed & effect) ? effect : proposed;
}

std::vector<std::string> CUrlRichEditCtrl::DroppedFiles(const QMimeData* data) {
  std::vector<std::string> files;
  if (!data || !data->hasUrls()) return files;
  for (const QUrl& u : data->urls())
    if (u.isLocalFile()) files.push_back(u.toLocalFile().toStdString());
  return files;
}

void CUrlRichEditCtrl::DropFiles(const std::vector<std::string>& files) {
  if (isReadOnly() || !isEnabled() || files.empty()) return;
  std::string text;
  for (const std::string& f : files) text += CreateFileLink(f) + " ";
  QTextCursor c(document());
  // The stored drop position may lie beyond the end if the text has shrunk since; the character
  // count minus 1 is the last valid position.
  c.setPosition(std::min(m_crDropMin, document()->characterCount() - 1));
  setTextCursor(c);
  PathReplaceSel(text, 0);
}

void CUrlRichEditCtrl::dragEnterEvent(QDragEnterEvent* e) {
  // Files entering are taken as files moving over.
  if (!DroppedFiles(e->mimeData()).empty()) return CUrlRichEditCtrl::dragMoveEvent(e);
  CRichEditBaseCtrl::dragEnterEvent(e);
}

void CUrlRichEditCtrl::dragMoveEvent(QDragMoveEvent* e) {
  if (!DroppedFiles(e->mimeData()).empty()) {
    if (isReadOnly() || !isEnabled()) {
      e->ignore();
      return;
    }
    TrackDragCursor(e->position().toPoint());
    // The accept call below keeps the action set here; acceptProposedAction would put the proposed
    // one back.
    e->setDropAction(GetDragDropEffect(e->source() == this, e->modifiers(), e->possibleActions(),
                                       e->proposedAction()));
    e->accept();
    return;
  }
  CRichEditBaseCtrl::dragMoveEvent(e);
}

void CUrlRichEditCtrl::dropEvent(QDropEvent* e) {
  const std::vector<std::string> files = DroppedFiles(e->mimeData());
  if (!files.empty()) {
    if (isReadOnly() || !isEnabled()) {
      e->ignore();
      return;
    }
    TrackDragCursor(e->position().toPoint());
    DropFiles(files);
    e->acceptProposedAction();
    return;
  }
  CRichEditBaseCtrl::dropEvent(e);
}

void CUrlRichEditCtrl::insertFromMimeData(const QMimeData* source) {
  if (!QueryAcceptData(source)) return;
  const std::vector<std::string> files = DroppedFiles(source);
  if (GetAcceptableClipFormat(source, std::string()) == plat::kClipUriList && !files.empty()) {
    std::string text;
    for (const std::string& f : files) text += CreateFileLink(f) + " ";
    PathReplaceSel(text, 0);
    return;
  }
  // Whatever else is offered, only the plain text goes in, so pasted formatting is dropped.
  if (source) insertPlainText(source->text());
}
