/*
 * Runs the find and replace commands of the rich-text control against its QTextDocument. The
 * dialog's buttons end in OnFindNext, OnReplaceSel and OnReplaceAll, which store the search
 * settings in members and then search through FindTextSimple. A search sequence starts at the
 * selection when m_bFirstSearch is set, runs to the end, wraps once and stops where it began;
 * m_lInitialSearchPos carries that state from call to call. TextNotFound ends a sequence, so the
 * next search begins a new one from the current selection.
 */
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>

#include "CRichFindDialog.h"
#include "QuorCtrl/richedit/CRichEditBaseCtrl.h"
#include "platform/Encoding.h"

namespace {

// A wait cursor for the life of the object.
class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

int TextLength(const QTextDocument* doc) { return doc->characterCount() - 1; }

}  // namespace

QDialog* CRichEditBaseCtrl::FindDialog() const { return m_pFindReplaceDlg.data(); }

void CRichEditBaseCtrl::DoEditFind(const std::string& strTitle) { DoEditFindReplace(1, strTitle); }

void CRichEditBaseCtrl::DoEditReplace(const std::string& strTitle) { DoEditFindReplace(0, strTitle); }

void CRichEditBaseCtrl::DoEditFindReplace(int bFindOnly, const std::string& strTitle) {
  // Set even when an open dialog is only raised, so asking for the dialog again restarts the
  // search sequence.
  m_bFirstSearch = 1;
  if (m_pFindReplaceDlg) {
    if ((m_bFindOnly != 0) == (bFindOnly != 0)) {
      m_pFindReplaceDlg->show();
      m_pFindReplaceDlg->raise();
      m_pFindReplaceDlg->activateWindow();
      return;
    }
    CRichFindDialog* old = m_pFindReplaceDlg.data();
    m_pFindReplaceDlg = nullptr;
    old->close();
  }
  // Only the first line of the selection is proposed.
  std::string find = GetSelText();
  const std::size_t cut = find.find_first_of("\r\n");
  if (cut != std::string::npos) find.erase(cut);
  // An empty selection, or one that begins with a line break, falls back to the last text searched
  // for.
  if (find.empty()) find = m_strFind;
  auto* dlg = new CRichFindDialog(this, bFindOnly != 0, find, m_strReplace, m_bCase != 0, m_bWord != 0);
  dlg->setWindowFlag(Qt::Window);
  dlg->setWindowTitle(QString::fromStdString(strTitle));
  m_pFindReplaceDlg = dlg;
  m_bFindOnly = bFindOnly;
  dlg->show();
  dlg->raise();
  dlg->activateWindow();
}

// Selects the first match if it ends no later than to. Position 0 is a valid match, so callers
// test for >= 0 and not for truth. A match that crosses the upper bound counts as none and leaves
// the selection alone.
int CRichEditBaseCtrl::FindAndSelect(int from, int to, int bCase, int bWord, const std::string& text) {
  if (text.empty() || from > to) return -1;
  QTextDocument::FindFlags flags;
  if (bCase) flags |= QTextDocument::FindCaseSensitively;
  if (bWord) flags |= QTextDocument::FindWholeWords;
  const QTextCursor found = document()->find(QString::fromStdString(text), from, flags);
  if (found.isNull() || found.selectionEnd() > to) return -1;
  setTextCursor(found);
  return found.selectionStart();
}

int CRichEditBaseCtrl::FindTextSimple(const std::string& lpszFind, int bCase, int bWord) {
  const QTextCursor c = textCursor();
  if (m_bFirstSearch) {
    m_lInitialSearchPos = c.selectionStart();
    m_bFirstSearch = 0;
  }
  const int len = TextLength(document());
  // Stepping one past the start of a selected match keeps it from being found again, yet
  // overlapping matches are still met: in "aaa" a search for "aa" selects position 0 and then 1.
  const int start = c.selectionStart() + (c.hasSelection() ? 1 : 0);
  const int end = m_lInitialSearchPos >= 0 ? len : len + m_lInitialSearchPos;
  if (FindAndSelect(start, end, bCase, bWord, lpszFind) >= 0) return 1;
  if (m_lInitialSearchPos > 0) {
    // Wrap once: from the start up to where the sequence began.
    const int stop = m_lInitialSearchPos;
    // A negative value marks the wrapped part and holds the stop as a distance from the end. With
    // length 100 and a start at 30 it becomes -70, and a later call searches up to 100 - 70 = 30.
    // If replacements lengthen the text by 5, the stop moves along to 35.
    m_lInitialSearchPos -= len;
    return FindAndSelect(0, stop, bCase, bWord, lpszFind) >= 0;
  }
  return 0;
}

int CRichEditBaseCtrl::FindTextSimple() { return FindTextSimple(m_strFind, m_bCase, m_bWord); }

int CRichEditBaseCtrl::FindTextW(const std::string& lpszFind, int bCase, int bWord) {
  WaitCursor wait;
  return FindTextSimple(lpszFind, bCase, bWord);
}

int CRichEditBaseCtrl::FindTextW() { return FindTextW(m_strFind, m_bCase, m_bWord); }

int CRichEditBaseCtrl::SameAsSelected(const std::string& lpszCompare, int bCase, int) const {
  const std::string sel = GetSelText();
  if (sel.size() != lpszCompare.size()) return 0;
  if (bCase) return sel == lpszCompare;
  return QString::fromStdString(sel).compare(QString::fromStdString(lpszCompare), Qt::CaseInsensitive) == 0;
}

void CRichEditBaseCtrl::AdjustDialogPosition(QDialog* pDlg) {
  if (pDlg) {
    QTextCursor c = textCursor();
    c.setPosition(c.selectionStart());
    const QPoint pt = viewport()->mapToGlobal(cursorRect(c).topLeft());
    const QRect r = pDlg->frameGeometry();
    if (r.contains(pt)) {
      const QScreen* screen = QGuiApplication::primaryScreen();
      const int screenHeight = screen ? screen->geometry().height() : 0;
      // The dialog goes above the match if there is room: with a height of 200 and the match at y
      // 500 its top lands at 280, leaving 20 pixels free. Otherwise it goes below if it fits on
      // the screen, or else stays put.
      if (pt.y() > r.height())
        pDlg->move(r.left(), pt.y() - r.height() - 20);
      else if (pt.y() + r.height() < screenHeight)
        pDlg->move(r.left(), pt.y() + 40);
      pDlg->update();
    }
  }
  setFocus();
}

void CRichEditBaseCtrl::TextNotFound(const std::string& lpszFind) {
  m_bFirstSearch = 1;
  OnTextNotFound(lpszFind);
}

void CRichEditBaseCtrl::OnTextNotFound(const std::string&) { QApplication::beep(); }

void CRichEditBaseCtrl::OnFindNext(const std::string& lpszFind, int bNext, int bCase, int bWord) {
  m_strFind = lpszFind;
  m_bNext = bNext;
  m_bCase = bCase;
  m_bWord = bWord;
  if (FindTextW())
    AdjustDialogPosition(m_pFindReplaceDlg.data());
  else
    TextNotFound(m_strFind);
}

void CRichEditBaseCtrl::OnReplaceSel(const std::string& lpszFind, int bNext, int bCase, int bWord,
                                     const std::string& lpszReplace) {
  m_strFind = lpszFind;
  m_strReplace = lpszReplace;
  m_bNext = bNext;
  m_bCase = bCase;
  m_bWord = bWord;
  // Only a selection that already equals the search text is replaced; otherwise the call just
  // selects the next match, and a second call replaces it. After the insertion the cursor stands
  // behind the new text with no selection, so the search goes on from there.
  if (SameAsSelected(m_strFind, bCase, bWord)) {
    // One undo step, unlike the rich edit's unrecorded replace.
    QTextCursor c = textCursor();
    c.insertText(QString::fromStdString(m_strReplace));
    setTextCursor(c);
  }
  if (FindTextW())
    AdjustDialogPosition(m_pFindReplaceDlg.data());
  else
    TextNotFound(m_strFind);
}

void CRichEditBaseCtrl::OnReplaceAll(const std::string& lpszFind, const std::string& lpszReplace,
                                     int bCase, int bWord) {
  m_strFind = lpszFind;
  m_strReplace = lpszReplace;
  m_bCase = bCase;
  m_bWord = bWord;
  m_bNext = 1;
  // A pass of its own: a sequence left by earlier searches would wrap over text already
  // replaced.
  m_bFirstSearch = 1;
  WaitCursor wait;
  if (!SameAsSelected(m_strFind, bCase, bWord) && !FindTextSimple()) {
    TextNotFound(m_strFind);
    return;
  }
  // All replacements make one undo step.
  QTextCursor group(document());
  // The edit block belongs to the document, so edits made through the other cursors in the loop
  // join it. It opens after the early return, which therefore leaves no block unclosed.
  group.beginEditBlock();
  const QString with = QString::fromStdString(m_strReplace);
  // A replacement that contains the text found can only grow the text so far.
  long budget = static_cast<long>(TextLength(document())) + 1;
  do {
    QTextCursor c = textCursor();
    c.insertText(with);
    setTextCursor(c);
  } while (--budget > 0 && FindTextSimple());
  group.endEditBlock();
  TextNotFound(m_strFind);
}
