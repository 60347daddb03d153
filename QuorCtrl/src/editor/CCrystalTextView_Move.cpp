// The script text view: caret, selection, keyboard and mouse navigation, scrolling,
// split panes and the status bar text.
#include <QCursor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

#include "EditorText.h"
#include "QuorCtrl/editor/CCrystalTextView.h"
#include "platform/NumText.h"

using editortext::Before;
using editortext::CellsOf;
using editortext::IsContinuation;
using editortext::IsSpaceByte;
using editortext::IsWordByte;

// ---- Caret and selection -----------------------------------------------------------

void CCrystalTextView::NoSelectChsMid(QPoint& pt, bool bLeft) {
  // Brings pt onto an existing line and a byte offset within it, then moves an offset that falls
  // inside a multi-byte UTF-8 character to that character's first byte (bLeft) or just past its
  // last one. With a three-byte character at bytes 4 to 6, offset 5 becomes 4 or 7.
  const int count = GetLineCount();
  // Needs a line count of at least 1, because std::clamp is undefined when the upper bound is
  // below the lower one.
  pt.setY(std::clamp(pt.y(), 0, count - 1));
  const int len = GetLineLength(pt.y());
  const char* chars = GetLineChars(pt.y());
  int x = std::clamp(pt.x(), 0, len);
  if (chars && x > 0 && x < len && IsContinuation(static_cast<unsigned char>(chars[x]))) {
    if (bLeft) {
      while (x > 0 && IsContinuation(static_cast<unsigned char>(chars[x]))) --x;
    } else {
      while (x < len && IsContinuation(static_cast<unsigned char>(chars[x]))) ++x;
    }
  }
  pt.setX(x);
}

void CCrystalTextView::UpdateCaret() {
  // The previous rectangle is kept so that just the old and new caret areas are repainted, and
  // nothing at all when the caret did not move.
  const QRect old = m_rcCaret;
  m_rcCaret = QRect();
  // Rounding works on a copy, so drawing the caret does not alter m_ptCursor.
  QPoint pt = m_ptCursor;
  if (m_bFocused && !m_bCaretHidden) {
    NoSelectChsMid(pt, false);
    // A caret scrolled off to the left keeps an invalid rectangle; TextToClient would otherwise
    // place it inside the margin.
    if (CalculateActualOffset(pt.y(), pt.x()) >= m_nLeftColumn)
      m_rcCaret = QRect(TextToClient(pt), QSize(2, GetLineHeight()));
  }
  // The tool tip follows the caret: losing focus, hiding the caret or scrolling it off to the left
  // hides the tip too.
  if (m_rcCaret.isValid()) ShowToolTip();
  else HideToolTip();
  if (old != m_rcCaret) {
    if (old.isValid()) viewport()->update(old);
    if (m_rcCaret.isValid()) viewport()->update(m_rcCaret);
    // Makes the input method ask again for the rectangle that inputMethodQuery returns, so its
    // window follows the caret.
    updateMicroFocus();
  }
}

void CCrystalTextView::ShowCursor() {
  // Clears the hidden flag alone; a view without focus still shows no caret.
  m_bCaretHidden = false;
  UpdateCaret();
}

void CCrystalTextView::HideCursor() {
  m_bCaretHidden = true;
  UpdateCaret();
}

void CCrystalTextView::SetCursorPos(const QPoint& pt) {
  // Moves the caret but leaves the anchor, the selection and the scroll position as they are. The
  // ideal column is reset, so the next MoveUp or MoveDown aims for the new place.
  m_ptCursor = pt;
  NoSelectChsMid(m_ptCursor, false);
  m_nIdealColumn = CalculateActualOffset(m_ptCursor.y(), m_ptCursor.x());
  UpdateCaret();
}

// The two ends may come in either order; code here passes the anchor first and the moving end
// second. Start is rounded left and end right, and the rounded positions are written back into the
// caller's variables.
void CCrystalTextView::SetSelection(QPoint& ptStart, QPoint& ptEnd) {
  NoSelectChsMid(ptStart, true);
  NoSelectChsMid(ptEnd, false);
  // An empty selection draws nothing: moving one (typing) repaints no line.
  const bool drawn = ptStart != ptEnd || m_ptSelStart != m_ptSelEnd;
  if (drawn && ptStart != m_ptSelStart) {
    InvalidateLines(ptStart.y(), ptEnd.y());
    InvalidateLines(m_ptSelStart.y(), m_ptSelEnd.y());
  } else if (drawn && ptEnd != m_ptSelEnd) {
    InvalidateLines(ptEnd.y(), m_ptSelEnd.y());
  }
  m_ptSelStart = ptStart;
  m_ptSelEnd = ptEnd;
  // The column shown is the byte offset plus one, not the screen column: after one three-byte
  // character at the start of a line it reads 4.
  WriteStatusText(plat::CFormat("行:%d,列:%d", ptEnd.y() + 1, ptEnd.x() + 1));
}

void CCrystalTextView::SetSelection(const QPoint& ptStart, const QPoint& ptEnd) {
  // Copies take the rounding that the other overload writes back, so the caller's points stay as
  // passed. Temporaries such as QPoint(0, 0) bind to this overload.
  QPoint s = ptStart, e = ptEnd;
  SetSelection(s, e);
}

// Climbs to the nearest QMainWindow and stops there, returning null if it has no status bar or no
// label of that name directly on the bar.
QLabel* CCrystalTextView::StatusPane(const char* name) const {
  for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
    auto* frame = dynamic_cast<QMainWindow*>(w);
    if (!frame) continue;
    auto* bar = frame->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
    return bar ? bar->findChild<QLabel*>(QString::fromUtf8(name), Qt::FindDirectChildrenOnly) : nullptr;
  }
  return nullptr;
}

void CCrystalTextView::WriteStatusText(const std::string& text) {
  // Stored before any pane is looked up, so the text is kept even when there is nowhere to show
  // it.
  m_sStatusText = text;
  // A frame that names its position pane gets it there.
  if (QLabel* pane = StatusPane("indicatorPosition")) {
    pane->setText(QString::fromStdString(text));
    return;
  }
  // The frame that owns the status bar may be several levels up (splitter panes, tab
  // pages); a view without one simply has nowhere to write.
  for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
    auto* frame = dynamic_cast<QMainWindow*>(w);
    if (!frame) continue;
    auto* bar = frame->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (!bar) return;
    const QList<QLabel*> panes = bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    // Without a named pane the fourth label on the bar takes the text; a bar with three labels or
    // fewer shows nothing.
    if (panes.size() > 3) {
      panes[3]->setFixedWidth(100);
      panes[3]->setText(QString::fromStdString(text));
    }
    return;
  }
}

// Sorts the selection ends into m_ptOrderedStart and m_ptOrderedEnd, since a selection made
// backwards has its start after its end. SetSelection does not refresh this pair, so call this
// before reading it.
void CCrystalTextView::PrepareSelBounds() {
  if (Before(m_ptSelEnd, m_ptSelStart)) {
    m_ptOrderedStart = m_ptSelEnd;
    m_ptOrderedEnd = m_ptSelStart;
  } else {
    m_ptOrderedStart = m_ptSelStart;
    m_ptOrderedEnd = m_ptSelEnd;
  }
}

void CCrystalTextView::GetSelection(QPoint& ptStart, QPoint& ptEnd) {
  PrepareSelBounds();
  ptStart = m_ptOrderedStart;
  ptEnd = m_ptOrderedEnd;
}

std::string CCrystalTextView::GetSelection() {
  if (!m_pTextBuffer) return std::string();
  QPoint s, e;
  GetSelection(s, e);
  // An empty selection yields an empty string, the same result as having no buffer.
  if (s == e) return std::string();
  std::string text;
  GetText(s, e, text);
  return text;
}

bool CCrystalTextView::IsSelection() { return m_ptSelStart != m_ptSelEnd; }

bool CCrystalTextView::IsInsideSelBlock(QPoint pt) {
  if (pt.y() < m_ptOrderedStart.y() || pt.y() > m_ptOrderedEnd.y()) return false;
  if (pt.y() > m_ptOrderedStart.y() && pt.y() < m_ptOrderedEnd.y()) return true;
  if (m_ptOrderedStart.y() < m_ptOrderedEnd.y()) {
    if (pt.y() == m_ptOrderedStart.y()) return pt.x() >= m_ptOrderedStart.x();
    return pt.x() < m_ptOrderedEnd.x();
  }
  return pt.x() >= m_ptOrderedStart.x() && pt.x() < m_ptOrderedEnd.x();
}

bool CCrystalTextView::IsInsideSelection(const QPoint& ptTextPos) {
  PrepareSelBounds();
  return IsInsideSelBlock(ptTextPos);
}

void CCrystalTextView::SelectAll() {
  const int last = GetLineCount() - 1;
  // The caret goes to the end of the text, but the view is not scrolled there.
  m_ptCursor = QPoint(GetLineLength(last), last);
  SetSelection(QPoint(0, 0), m_ptCursor);
  UpdateCaret();
}

// Walks back over word bytes and stays on the line. In "foo bar", offset 5 gives 4, while
// WordToRight gives 7. A position with no word byte before it comes back unmoved.
QPoint CCrystalTextView::WordToLeft(QPoint pt) {
  const char* chars = GetLineChars(pt.y());
  if (!chars) return pt;
  int x = std::clamp(pt.x(), 0, GetLineLength(pt.y()));
  while (x > 0 && IsWordByte(static_cast<unsigned char>(chars[x - 1]))) --x;
  pt.setX(x);
  return pt;
}

QPoint CCrystalTextView::WordToRight(QPoint pt) {
  const char* chars = GetLineChars(pt.y());
  if (!chars) return pt;
  const int len = GetLineLength(pt.y());
  int x = std::clamp(pt.x(), 0, len);
  while (x < len && IsWordByte(static_cast<unsigned char>(chars[x]))) ++x;
  pt.setX(x);
  return pt;
}

// Returns the word around the caret (bCursor) or around the start of the selection, or an empty
// string if no word byte touches that place.
std::string CCrystalTextView::GetSelectionWord(bool bCursor, bool bSelect) {
  if (!m_pTextBuffer) return std::string();
  QPoint pt;
  if (bCursor) {
    pt = m_ptCursor;
  } else {
    PrepareSelBounds();
    pt = m_ptOrderedStart;
  }
  const QPoint left = WordToLeft(pt);
  const QPoint right = WordToRight(pt);
  std::string word;
  if (right.y() == left.y() && right.x() > left.x()) GetText(left, right, word);
  // The selection is replaced even when no word was found; left and right are then equal and it
  // collapses to that point. m_ptCursor stays where it was.
  if (bSelect) {
    SetSelection(left, right);
    setFocus();
  }
  return word;
}

QPoint CCrystalTextView::TextToClient(const QPoint& point) {
  // Nothing is clamped: a line above the top line gives a negative y, and a column left of
  // m_nLeftColumn gives an x short of the text area.
  const int y = (point.y() - m_nTopLine) * GetLineHeight();
  const int col = CalculateActualOffset(point.y(), point.x());
  return QPoint((col - m_nLeftColumn) * GetCharWidthW() + GetMarginWidth(), y);
}

// Accepts points outside the viewport and still returns a position that exists in the text, which
// lets a drag beyond the edges go on selecting.
QPoint CCrystalTextView::ClientToText(const QPoint& point) {
  const int lh = GetLineHeight();
  const int count = GetLineCount();
  // Integer division truncates towards zero, so negative rows are rounded away from it by hand.
  // With a line height of 16, y = -1 gives row -1 and y = -17 gives row -2, not 0 and -1.
  int row = point.y() >= 0 ? point.y() / lh : -((-point.y() + lh - 1) / lh);
  const int line = std::clamp(row + m_nTopLine, 0, count - 1);
  const int dx = point.x() - GetMarginWidth();
  // A point left of the text counts as one column before the first visible one: with m_nLeftColumn
  // at 5 it means column 4.
  int column = (dx >= 0 ? dx / GetCharWidthW() : -1) + m_nLeftColumn;
  if (column < 0) column = 0;
  const char* chars = GetLineChars(line);
  const int len = GetLineLength(line);
  // Stays at the line end when the wanted column lies beyond the last character.
  int x = len;
  if (chars) {
    const std::string_view s(chars, len);
    int col = 0;
    std::size_t i = 0;
    while (i < s.size()) {
      const std::size_t at = i;
      int cells;
      if (s[i] == '\t') {
        // A tab fills up to the next tab stop: with a tab size of 4, a tab at column 6 takes 2
        // cells. A hit on any of those cells lands before the tab.
        cells = m_nTabSize - col % m_nTabSize;
        ++i;
        if (column < col + cells) {
          x = static_cast<int>(at);
          break;
        }
      } else {
        // Decoding moves i past the character, so "at" is its first byte and i the first byte
        // after it. For a two-cell character at column 4, column 4 gives "at" and column 5 gives
        // i.
        cells = CellsOf(plat::DecodeUtf8(s, i));
        // The first cell of a character lies before it, a later cell of a wide one after.
        if (column == col) {
          x = static_cast<int>(at);
          break;
        }
        if (column < col + cells) {
          x = static_cast<int>(i);
          break;
        }
      }
      col += cells;
    }
  }
  QPoint pt(x, line);
  NoSelectChsMid(pt, false);
  return pt;
}

// Shifting by half a cell makes a click pick the nearer character boundary. With 8-pixel cells, 3
// pixels into a cell becomes 7 and stays before it, while 5 becomes 9 and falls into the next.
void CCrystalTextView::AdjustTextPoint(QPoint& point) { point.rx() += GetCharWidthW() / 2; }

void CCrystalTextView::EnsureVisible(QPoint pt) {
  const int screenLines = std::max(1, GetScreenLines());
  const int count = GetLineCount();
  int top = m_nTopLine;
  if (pt.y() >= top + screenLines) top = pt.y() - screenLines + 1;
  else if (pt.y() < top) top = pt.y();
  top = std::clamp(top, 0, count - 1);
  if (top != m_nTopLine) {
    ScrollToLine(top, false, true);
    UpdateSiblingScrollPos(true);
  }
  const int col = CalculateActualOffset(pt.y(), pt.x());
  const int screenChars = GetScreenChars();
  int left = m_nLeftColumn;
  // A caret exactly screenChars columns from the left edge does not scroll yet.
  if (col > left + screenChars) left = col - screenChars;
  else if (col < left) left = col;
  // The outer max comes last so that a text whose longest line is 0 gives column 0 rather than -1.
  left = std::max(0, std::min(left, GetMaxLineLength() - 1));
  if (left != m_nLeftColumn) {
    ScrollToChar(left, false, true);
    // ScrollToChar leaves the caret rectangle alone, unlike ScrollToLine, so it is refreshed here.
    UpdateCaret();
    UpdateSiblingScrollPos(false);
  }
}

// ---- Keyboard movements ------------------------------------------------------------

void CCrystalTextView::FinishMove(bool bSelect, bool bKeepIdeal) {
  // Vertical moves pass bKeepIdeal, so the column aimed for survives a pass through shorter lines;
  // other moves set it anew.
  if (!bKeepIdeal) m_nIdealColumn = CalculateActualOffset(m_ptCursor.y(), m_ptCursor.x());
  EnsureVisible(m_ptCursor);
  UpdateCaret();
  // Without bSelect the anchor joins the caret, and the SetSelection below then collapses the
  // selection.
  if (!bSelect) m_ptAnchor = m_ptCursor;
  // Both arguments are plain members, so this picks the overload taking references, and its
  // rounding can move m_ptAnchor and m_ptCursor themselves. That is why the caret is updated once
  // more afterwards.
  SetSelection(m_ptAnchor, m_ptCursor);
  UpdateCaret();
}

void CCrystalTextView::MoveLeft(bool bSelect) {
  PrepareSelBounds();
  // A plain move with text selected collapses to the left edge of the selection instead of
  // stepping one character further.
  if (m_ptSelStart != m_ptSelEnd && !bSelect) {
    m_ptCursor = m_ptOrderedStart;
  } else if (m_ptCursor.x() == 0) {
    // From the start of a line the caret goes to the end of the line above; at the very start of
    // the text it stays put.
    if (m_ptCursor.y() > 0) m_ptCursor = QPoint(GetLineLength(m_ptCursor.y() - 1), m_ptCursor.y() - 1);
  } else {
    m_ptCursor.rx() -= 1;
  }
  NoSelectChsMid(m_ptAnchor, true);
  // One byte back may land inside a character, and rounding left finishes the step: behind a
  // three-byte character at bytes 4 to 6 the caret goes 7, 6, then 4.
  NoSelectChsMid(m_ptCursor, true);
  FinishMove(bSelect, false);
}

void CCrystalTextView::MoveRight(bool bSelect) {
  PrepareSelBounds();
  if (m_ptSelStart != m_ptSelEnd && !bSelect) {
    m_ptCursor = m_ptOrderedEnd;
  } else if (m_ptCursor.x() >= GetLineLength(m_ptCursor.y())) {
    if (m_ptCursor.y() < GetLineCount() - 1) m_ptCursor = QPoint(0, m_ptCursor.y() + 1);
  } else {
    // Steps into the character; the rounding below then carries the caret past it, as from 4 to 5
    // to 7 for three bytes.
    m_ptCursor.rx() += 1;
  }
  // One press crosses a whole character.
  NoSelectChsMid(m_ptCursor, false);
  FinishMove(bSelect, false);
}

void CCrystalTextView::MoveWordLeft(bool bSelect) {
  PrepareSelBounds();
  // With text selected, a plain word move does just what MoveLeft does: it goes to the left edge
  // of the selection.
  if (m_ptSelStart != m_ptSelEnd && !bSelect) {
    MoveLeft(bSelect);
    return;
  }
  if (m_ptCursor.x() == 0) {
    // At the start of the text nothing changes, not even the anchor or the ideal column, since
    // FinishMove is skipped.
    if (m_ptCursor.y() == 0) return;
    m_ptCursor = QPoint(GetLineLength(m_ptCursor.y() - 1), m_ptCursor.y() - 1);
  } else {
    const char* chars = GetLineChars(m_ptCursor.y());
    int x = m_ptCursor.x();
    auto at = [&](int i) { return static_cast<unsigned char>(chars[i]); };
    while (x > 0 && IsSpaceByte(at(x - 1))) --x;
    // After any blanks, one run is crossed, either of word bytes or of other non-blank bytes. In
    // "a = foo;" the stops from the end are 8, 7, 4 and 2.
    if (x > 0) {
      --x;
      if (IsWordByte(at(x))) {
        while (x > 0 && IsWordByte(at(x - 1))) --x;
      } else {
        while (x > 0 && !IsWordByte(at(x - 1)) && !IsSpaceByte(at(x - 1))) --x;
      }
    }
    m_ptCursor.setX(x);
  }
  NoSelectChsMid(m_ptAnchor, true);
  NoSelectChsMid(m_ptCursor, true);
  FinishMove(bSelect, false);
}

void CCrystalTextView::MoveWordRight(bool bSelect) {
  PrepareSelBounds();
  if (m_ptSelStart != m_ptSelEnd && !bSelect) {
    MoveRight(bSelect);
    return;
  }
  const int len = GetLineLength(m_ptCursor.y());
  if (m_ptCursor.x() >= len) {
    // At the end of the text the method returns without FinishMove, leaving the anchor and
    // selection alone.
    if (m_ptCursor.y() >= GetLineCount() - 1) return;
    if (len == 0) {
      MoveRight(bSelect);
      return;
    }
    // From a line end the caret goes to offset 0 of the next line, even if that line begins with
    // blanks.
    m_ptCursor = QPoint(0, m_ptCursor.y() + 1);
  } else {
    const char* chars = GetLineChars(m_ptCursor.y());
    int x = m_ptCursor.x();
    auto at = [&](int i) { return static_cast<unsigned char>(chars[i]); };
    // Crosses the run under the caret and then the blanks after it, so the caret lands at the
    // start of the next run. In "a = foo;" the stops are 0, 2, 4, 7 and 8. On a blank neither run
    // loop advances and just the blanks are skipped.
    if (IsWordByte(at(x))) {
      while (x < len && IsWordByte(at(x))) ++x;
    } else {
      while (x < len && !IsWordByte(at(x)) && !IsSpaceByte(at(x))) ++x;
    }
    while (x < len && IsSpaceByte(at(x))) ++x;
    m_ptCursor.setX(x);
  }
  NoSelectChsMid(m_ptCursor, false);
  FinishMove(bSelect, false);
}

void CCrystalTextView::MoveUp(bool bSelect) {
  PrepareSelBounds();
  // A plain move up starts from the top edge of the selection; MoveDown starts from its bottom
  // edge.
  if (m_ptSelStart != m_ptSelEnd && !bSelect) m_ptCursor = m_ptOrderedStart;
  if (m_ptCursor.y() > 0) {
    // -1 marks an ideal column that has not been set yet.
    if (m_nIdealColumn == -1) m_nIdealColumn = CalculateActualOffset(m_ptCursor.y(), m_ptCursor.x());
    const int line = m_ptCursor.y() - 1;
    // The ideal column is a screen column, so it is turned back into a byte offset for the new
    // line and limited to that line's length. Going from column 20 through a 5-byte line, the
    // caret sits at 5 and returns to column 20 on the next long line.
    m_ptCursor = QPoint(std::min(ApproxActualOffset(line, m_nIdealColumn), GetLineLength(line)), line);
  }
  // Runs on the first line too, so a plain move there still drops the selection.
  FinishMove(bSelect, true);
}

void CCrystalTextView::MoveDown(bool bSelect) {
  PrepareSelBounds();
  if (m_ptSelStart != m_ptSelEnd && !bSelect) m_ptCursor = m_ptOrderedEnd;
  if (m_ptCursor.y() < GetLineCount() - 1) {
    if (m_nIdealColumn == -1) m_nIdealColumn = CalculateActualOffset(m_ptCursor.y(), m_ptCursor.x());
    const int line = m_ptCursor.y() + 1;
    m_ptCursor = QPoint(std::min(ApproxActualOffset(line, m_nIdealColumn), GetLineLength(line)), line);
  }
  FinishMove(bSelect, true);
}

void CCrystalTextView::MovePgUp(bool bSelect) {
  const int screen = std::max(1, GetScreenLines());
  const int top = std::max(0, m_nTopLine - screen + 1);
  if (top != m_nTopLine) {
    ScrollToLine(top, false, true);
    UpdateSiblingScrollPos(true);
  }
  const int line = std::max(0, m_ptCursor.y() - screen + 1);
  // Keeps the byte offset rather than the ideal column. That offset may fall inside a character of
  // the new line, hence the rounding that follows.
  m_ptCursor = QPoint(std::min(m_ptCursor.x(), GetLineLength(line)), line);
  NoSelectChsMid(m_ptCursor, true);
  FinishMove(bSelect, false);
}

void CCrystalTextView::MovePgDn(bool bSelect) {
  const int screen = std::max(1, GetScreenLines());
  const int last = GetLineCount() - 1;
  const int top = std::min(last, m_nTopLine + screen - 1);
  if (top != m_nTopLine) {
    ScrollToLine(top, false, true);
    UpdateSiblingScrollPos(true);
  }
  const int line = std::min(last, m_ptCursor.y() + screen - 1);
  m_ptCursor = QPoint(std::min(m_ptCursor.x(), GetLineLength(line)), line);
  NoSelectChsMid(m_ptCursor, true);
  FinishMove(bSelect, false);
}

void CCrystalTextView::MoveHome(bool bSelect) {
  const int len = GetLineLength(m_ptCursor.y());
  const char* chars = GetLineChars(m_ptCursor.y());
  int home = 0;
  while (chars && home < len && IsSpaceByte(static_cast<unsigned char>(chars[home]))) ++home;
  // Goes to the first non-blank byte, or to offset 0 if the caret is already there, so repeated
  // presses alternate between the two. A line holding nothing but blanks goes to 0.
  if (home < len && m_ptCursor.x() != home) m_ptCursor.setX(home);
  else m_ptCursor.setX(0);
  FinishMove(bSelect, false);
}

void CCrystalTextView::MoveEnd(bool bSelect) {
  m_ptCursor.setX(GetLineLength(m_ptCursor.y()));
  FinishMove(bSelect, false);
}

void CCrystalTextView::MoveCtrlHome(bool bSelect) {
  m_ptCursor = QPoint(0, 0);
  FinishMove(bSelect, false);
}

void CCrystalTextView::MoveCtrlEnd(bool bSelect) {
  const int last = GetLineCount() - 1;
  m_ptCursor = QPoint(GetLineLength(last), last);
  FinishMove(bSelect, false);
}

// ---- Scrolling ---------------------------------------------------------------------

void CCrystalTextView::ScrollToLine(int nNewTopLine, bool bNoSmoothScroll, bool bTrackScrollBar) {
  // The line is taken as it is, so the caller must pass one that exists.
  if (nNewTopLine == m_nTopLine) return;
  auto track = [&] {
    if (!bTrackScrollBar) return;
    // setValue calls scrollContentsBy at once; the flag makes that call return instead of treating
    // the change as the user's scrolling.
    m_bSettingScrollBars = true;
    verticalScrollBar()->setValue(m_nTopLine);
    m_bSettingScrollBars = false;
  };
  if (m_bSmoothScroll && !bNoSmoothScroll) {
    // A step just over a sixth of the distance brings any jump home in at most six paints: 30
    // lines take 5 steps of 6, and 2 lines take 2 steps of 1.
    const int step = std::abs(nNewTopLine - m_nTopLine) / 6 + 1;
    while (m_nTopLine != nNewTopLine) {
      if (m_nTopLine < nNewTopLine) m_nTopLine = std::min(nNewTopLine, m_nTopLine + step);
      else m_nTopLine = std::max(nNewTopLine, m_nTopLine - step);
      UpdateCaret();
      // repaint() draws immediately. update() would merge the steps into one paint after the loop,
      // and no motion would be seen.
      viewport()->repaint();
      track();
    }
  } else {
    m_nTopLine = nNewTopLine;
    UpdateCaret();
    viewport()->update();
    track();
  }
}

void CCrystalTextView::ScrollToChar(int nNewOffsetChar, bool /*bNoSmoothScroll*/, bool bTrackScrollBar) {
  // Does not refresh the caret rectangle, so a caller has to follow a change of column with
  // UpdateCaret.
  if (nNewOffsetChar == m_nLeftColumn) return;
  m_nLeftColumn = nNewOffsetChar;
  viewport()->update();
  if (bTrackScrollBar) {
    m_bSettingScrollBars = true;
    horizontalScrollBar()->setValue(m_nLeftColumn);
    m_bSettingScrollBars = false;
  }
}

void CCrystalTextView::ScrollUp() {
  // Scrolls the view alone; the caret keeps its text position and may leave the screen.
  if (m_nTopLine > 0) {
    ScrollToLine(m_nTopLine - 1, false, true);
    UpdateSiblingScrollPos(true);
  }
}

void CCrystalTextView::ScrollDown() {
  if (m_nTopLine < GetLineCount() - 1) {
    ScrollToLine(m_nTopLine + 1, false, true);
    UpdateSiblingScrollPos(true);
  }
}

void CCrystalTextView::ScrollLeft() {
  if (m_nLeftColumn > 0) {
    ScrollToChar(m_nLeftColumn - 1, false, true);
    UpdateCaret();
  }
}

void CCrystalTextView::ScrollRight() {
  if (m_nLeftColumn < GetMaxLineLength() - 1) {
    ScrollToChar(m_nLeftColumn + 1, false, true);
    UpdateCaret();
  }
}

void CCrystalTextView::RecalcVertScrollBar(bool bPositionOnly) {
  QScrollBar* bar = verticalScrollBar();
  // Changing the range or value can call scrollContentsBy, so the guard covers the whole update
  // and m_nTopLine is not overwritten from a half-set bar.
  m_bSettingScrollBars = true;
  if (!bPositionOnly) {
    const int screen = GetScreenLines();
    const int count = GetLineCount();
    // Once the whole text fits on the screen, a leftover scroll offset is dropped.
    if (screen >= count && m_nTopLine > 0) {
      m_nTopLine = 0;
      viewport()->update();
      UpdateCaret();
    }
    // The range runs to the last line, not to the last full page, matching how far ScrollDown and
    // MovePgDn go. It must be set before the value, which Qt limits to the current range.
    bar->setRange(0, std::max(0, count - 1));
    bar->setPageStep(std::max(1, screen - 1));
    bar->setSingleStep(3);
    bar->setEnabled(count > screen);
  }
  bar->setValue(m_nTopLine);
  m_bSettingScrollBars = false;
}

void CCrystalTextView::RecalcHorzScrollBar(bool bPositionOnly) {
  QScrollBar* bar = horizontalScrollBar();
  m_bSettingScrollBars = true;
  if (!bPositionOnly) {
    const int screen = GetScreenChars();
    const int longest = GetMaxLineLength();
    // The same reset for columns: when the longest line fits, the view returns to column 0.
    if (screen >= longest && m_nLeftColumn > 0) {
      m_nLeftColumn = 0;
      viewport()->update();
      UpdateCaret();
    }
    bar->setRange(0, std::max(0, longest - 1));
    bar->setPageStep(std::max(1, screen - 1));
    bar->setSingleStep(1);
    bar->setEnabled(longest > screen);
  }
  bar->setValue(m_nLeftColumn);
  m_bSettingScrollBars = false;
}

void CCrystalTextView::scrollContentsBy(int, int) {
  // Past this guard the change came from the bar itself. The deltas are ignored and the bars'
  // values read instead, and the base class is not called, so the viewport is repainted rather
  // than shifted.
  if (m_bSettingScrollBars) return;
  const int v = verticalScrollBar()->value();
  if (v != m_nTopLine) {
    // No smoothing, so the text keeps up with the dragged slider, and no tracking, since the bar
    // already holds the value.
    ScrollToLine(std::clamp(v, 0, GetLineCount() - 1), true, false);
    UpdateSiblingScrollPos(true);
  }
  const int h = horizontalScrollBar()->value();
  if (h != m_nLeftColumn) {
    ScrollToChar(std::max(0, h), true, false);
    UpdateCaret();
    UpdateSiblingScrollPos(false);
  }
}

void CCrystalTextView::wheelEvent(QWheelEvent* e) {
  setFocus(Qt::MouseFocusReason);
  const int delta = e->angleDelta().y();
  if (delta != 0) {
    // Each event moves three lines whatever the size of its delta; just the sign counts.
    const int top = std::clamp(m_nTopLine + (delta > 0 ? -3 : 3), 0, GetLineCount() - 1);
    ScrollToLine(top, true, true);
    UpdateSiblingScrollPos(true);
  }
  e->accept();
}

// ---- Split panes -------------------------------------------------------------------

bool CCrystalTextView::SplitterPane(int& nRow, int& nCol) const {
  // Panes form a grid made of one splitter or two crossed ones. The index in the direct parent
  // gives the row if that splitter is vertical, otherwise the column, and the outer one gives the
  // other. The second view of a vertical splitter that comes first in a horizontal one is row 1,
  // column 0.
  auto* split = dynamic_cast<QSplitter*>(parentWidget());
  if (!split) return false;
  const int idx = split->indexOf(const_cast<CCrystalTextView*>(this));
  auto* outer = dynamic_cast<QSplitter*>(split->parentWidget());
  // An outer splitter running the same way adds no second dimension, so that index is 0.
  const int outerIdx = outer && outer->orientation() != split->orientation() ? outer->indexOf(split) : 0;
  if (split->orientation() == Qt::Vertical) {
    nRow = idx;
    nCol = outerIdx;
  } else {
    nCol = idx;
    nRow = outerIdx;
  }
  return true;
}

CCrystalTextView* CCrystalTextView::GetSiblingView(int nRow, int nCol) {
  // The reverse of SplitterPane: finds the view at a grid position, or null where there is no pane
  // or the widget there is not such a view.
  auto* split = dynamic_cast<QSplitter*>(parentWidget());
  if (!split || nRow < 0 || nCol < 0) return nullptr;
  auto* outer = dynamic_cast<QSplitter*>(split->parentWidget());
  if (!outer || outer->orientation() == split->orientation()) {
    const bool vertical = split->orientation() == Qt::Vertical;
    const int idx = vertical ? nRow : nCol;
    // A single splitter is one row or one column, so the index across it has to be 0.
    if ((vertical ? nCol : nRow) != 0 || idx >= split->count()) return nullptr;
    return dynamic_cast<CCrystalTextView*>(split->widget(idx));
  }
  const bool outerVertical = outer->orientation() == Qt::Vertical;
  const int outerIdx = outerVertical ? nRow : nCol;
  const int innerIdx = outerVertical ? nCol : nRow;
  if (outerIdx >= outer->count()) return nullptr;
  QWidget* w = outer->widget(outerIdx);
  // A slot of the outer splitter may hold a further splitter or a view directly; a direct view
  // answers to inner index 0 alone.
  if (auto* inner = dynamic_cast<QSplitter*>(w))
    return innerIdx < inner->count() ? dynamic_cast<CCrystalTextView*>(inner->widget(innerIdx)) : nullptr;
  return innerIdx == 0 ? dynamic_cast<CCrystalTextView*>(w) : nullptr;
}

void CCrystalTextView::UpdateSiblingScrollPos(bool bVertical) {
  int row = 0, col = 0;
  // A view outside a splitter has no panes to keep in step.
  if (!SplitterPane(row, col)) return;
  // Panes of one row share the vertical position, panes of one column the horizontal.
  for (int i = 0; i < 16; ++i) {
    // Probes positions 0 to 15; those beyond the real panes come back null and are skipped.
    CCrystalTextView* v = bVertical ? GetSiblingView(row, i) : GetSiblingView(i, col);
    if (v && v != this) v->OnUpdateSibling(this, bVertical);
  }
}

void CCrystalTextView::OnUpdateSibling(CCrystalTextView* pUpdateSource, bool bVertical) {
  // Takes over the source's position without calling UpdateSiblingScrollPos, so panes do not
  // notify each other in circles.
  if (!pUpdateSource || pUpdateSource == this) return;
  if (bVertical) {
    if (pUpdateSource->m_nTopLine != m_nTopLine) ScrollToLine(pUpdateSource->m_nTopLine, true, false);
  } else if (pUpdateSource->m_nLeftColumn != m_nLeftColumn) {
    ScrollToChar(pUpdateSource->m_nLeftColumn, true, false);
  }
  UpdateCaret();
}

// ---- Keys --------------------------------------------------------------------------

int CCrystalTextView::CommandForKey(int key, Qt::KeyboardModifiers mods) {
  // Dropping the keypad flag makes keypad keys give the same commands as the main ones.
  mods &= ~Qt::KeypadModifier;
  const bool ctrl = mods & Qt::ControlModifier;
  const bool shift = mods & Qt::ShiftModifier;
  const bool alt = mods & Qt::AltModifier;
  // Relies on each selecting command having the number right after its plain one:
  // ID_EDIT_CHAR_LEFT + 1 must be ID_EDIT_EXT_CHAR_LEFT, and likewise for every ID that ext is
  // added to.
  const int ext = shift ? 1 : 0;
  if (alt) {
    // The ten bookmark commands must be numbered in sequence, as Alt+3 gives ID_EDIT_GO_BOOKMARK0
    // + 3.
    if (key >= Qt::Key_0 && key <= Qt::Key_9 && !ctrl && !shift) return ID_EDIT_GO_BOOKMARK0 + (key - Qt::Key_0);
    if (key == Qt::Key_Backspace && !ctrl && !shift) return ID_EDIT_UNDO;
    // Other Alt combinations, Ctrl+Alt among them, belong to no command here, and keyPressEvent
    // ignores them.
    return 0;
  }
  if (ctrl) {
    switch (key) {
      case Qt::Key_Left: return ID_EDIT_WORD_LEFT + ext;
      case Qt::Key_Right: return ID_EDIT_WORD_RIGHT + ext;
      case Qt::Key_Up: return shift ? 0 : ID_EDIT_SCROLL_UP;
      case Qt::Key_Down: return shift ? 0 : ID_EDIT_SCROLL_DOWN;
      case Qt::Key_Home: return ID_EDIT_TEXT_BEGIN + ext;
      case Qt::Key_End: return ID_EDIT_TEXT_END + ext;
      case Qt::Key_F2: return shift ? ID_EDIT_CLEAR_ALL_BOOKMARKS : ID_EDIT_TOGGLE_BOOKMARK;
      case Qt::Key_Backspace: return shift ? 0 : ID_EDIT_DELETE_WORD_BACK;
      default: break;
    }
    // Ctrl+Shift is settled by the switch above; stopping here keeps Ctrl+Shift+C, for one, from
    // copying.
    if (shift) return 0;
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return ID_EDIT_TOGGLE_BOOKMARK0 + (key - Qt::Key_0);
    switch (key) {
      case Qt::Key_A: return ID_EDIT_SELECT_ALL;
      case Qt::Key_C:
      case Qt::Key_Insert: return ID_EDIT_COPY;
      case Qt::Key_F: return ID_EDIT_FIND;
      case Qt::Key_H: return ID_EDIT_REPLACE;
      case Qt::Key_V: return ID_EDIT_PASTE;
      case Qt::Key_X: return ID_EDIT_CUT;
      case Qt::Key_Z: return ID_EDIT_UNDO;
      case Qt::Key_Y: return ID_EDIT_REDO;
      default: return 0;
    }
  }
  switch (key) {
    case Qt::Key_Left: return ID_EDIT_CHAR_LEFT + ext;
    case Qt::Key_Right: return ID_EDIT_CHAR_RIGHT + ext;
    case Qt::Key_Up: return ID_EDIT_LINE_UP + ext;
    case Qt::Key_Down: return ID_EDIT_LINE_DOWN + ext;
    case Qt::Key_PageUp: return ID_EDIT_PAGE_UP + ext;
    case Qt::Key_PageDown: return ID_EDIT_PAGE_DOWN + ext;
    case Qt::Key_End: return ID_EDIT_LINE_END + ext;
    case Qt::Key_Home: return ID_EDIT_HOME + ext;
    case Qt::Key_F3: return shift ? ID_EDIT_FIND_PREVIOUS : ID_EDIT_REPEAT;
    case Qt::Key_F2: return shift ? ID_EDIT_GOTO_PREV_BOOKMARK : ID_EDIT_GOTO_NEXT_BOOKMARK;
    case Qt::Key_Insert: return shift ? ID_EDIT_PASTE : ID_EDIT_SWITCH_OVRMODE;
    case Qt::Key_Delete: return shift ? ID_EDIT_CUT : ID_EDIT_DELETE;
    case Qt::Key_Backspace: return shift ? 0 : ID_EDIT_DELETE_BACK;
    case Qt::Key_Tab: return shift ? ID_EDIT_UNTAB : ID_EDIT_TAB;
    case Qt::Key_Backtab: return ID_EDIT_UNTAB;
    default: return 0;
  }
}

bool CCrystalTextView::OnCommand(int nID) {
  switch (nID) {
    case ID_EDIT_CHAR_LEFT: MoveLeft(false); return true;
    case ID_EDIT_EXT_CHAR_LEFT: MoveLeft(true); return true;
    case ID_EDIT_CHAR_RIGHT: MoveRight(false); return true;
    case ID_EDIT_EXT_CHAR_RIGHT: MoveRight(true); return true;
    case ID_EDIT_WORD_LEFT: MoveWordLeft(false); return true;
    case ID_EDIT_EXT_WORD_LEFT: MoveWordLeft(true); return true;
    case ID_EDIT_WORD_RIGHT: MoveWordRight(false); return true;
    case ID_EDIT_EXT_WORD_RIGHT: MoveWordRight(true); return true;
    case ID_EDIT_LINE_UP: MoveUp(false); return true;
    case ID_EDIT_EXT_LINE_UP: MoveUp(true); return true;
    case ID_EDIT_LINE_DOWN: MoveDown(false); return true;
    case ID_EDIT_EXT_LINE_DOWN: MoveDown(true); return true;
    case ID_EDIT_SCROLL_UP: ScrollUp(); return true;
    case ID_EDIT_SCROLL_DOWN: ScrollDown(); return true;
    case ID_EDIT_PAGE_UP: MovePgUp(false); return true;
    case ID_EDIT_EXT_PAGE_UP: MovePgUp(true); return true;
    case ID_EDIT_PAGE_DOWN: MovePgDn(false); return true;
    case ID_EDIT_EXT_PAGE_DOWN: MovePgDn(true); return true;
    case ID_EDIT_LINE_END: MoveEnd(false); return true;
    case ID_EDIT_EXT_LINE_END: MoveEnd(true); return true;
    case ID_EDIT_HOME: MoveHome(false); return true;
    case ID_EDIT_EXT_HOME: MoveHome(true); return true;
    case ID_EDIT_TEXT_BEGIN: MoveCtrlHome(false); return true;
    case ID_EDIT_EXT_TEXT_BEGIN: MoveCtrlHome(true); return true;
    case ID_EDIT_TEXT_END: MoveCtrlEnd(false); return true;
    case ID_EDIT_EXT_TEXT_END: MoveCtrlEnd(true); return true;
    case ID_EDIT_SELECT_ALL: SelectAll(); return true;
    // What is not movement, scrolling or select all goes to OnViewCommand, whose result decides
    // whether the key counts as handled.
    default: return OnViewCommand(nID);
  }
}

void CCrystalTextView::keyPressEvent(QKeyEvent* e) {
  const int id = CommandForKey(e->key(), e->modifiers());
  if (id && OnCommand(id)) {
    e->accept();
    return;
  }
  // An ignored key event is passed on by Qt to the parent widget.
  e->ignore();
}

bool CCrystalTextView::event(QEvent* e) {
  if (e->type() == QEvent::ShortcutOverride) {
    auto* k = static_cast<QKeyEvent*>(e);
    // Accepting ShortcutOverride makes Qt deliver the key here as a normal press instead of firing
    // a window shortcut on the same keys, such as Ctrl+C.
    if (CommandForKey(k->key(), k->modifiers())) {
      e->accept();
      return true;
    }
  } else if (e->type() == QEvent::KeyPress) {
    // Tab and Shift+Tab are editing keys here, not focus moves, when a view takes them.
    auto* k = static_cast<QKeyEvent*>(e);
    // The base class would turn these keys into a focus change before keyPressEvent saw them. If
    // no command takes them, they fall through and do move the focus.
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
      const int id = CommandForKey(k->key(), k->modifiers());
      if (id && OnCommand(id)) return true;
    }
  }
  return QAbstractScrollArea::event(e);
}

QVariant CCrystalTextView::inputMethodQuery(Qt::InputMethodQuery query) const {
  // The caret rectangle is relative to the viewport while Qt expects widget coordinates, hence the
  // shift by the viewport's position.
  if (query == Qt::ImCursorRectangle) return QRect(m_rcCaret).translated(viewport()->pos());
  return QAbstractScrollArea::inputMethodQuery(query);
}

// ---- Mouse -------------------------------------------------------------------------

void CCrystalTextView::SetMouseCursorAt(const QPoint& client) {
  if (client.x() < GetMarginWidth()) {
    viewport()->setCursor(Qt::ArrowCursor);
    return;
  }
  if (IsInsideSelection(ClientToText(client))) {
    // The arrow marks a selection that can be dragged. With dragging off, the pointer shape is
    // left as it was.
    if (!m_bNoDragDrop) viewport()->setCursor(Qt::ArrowCursor);
    return;
  }
  viewport()->setCursor(Qt::IBeamCursor);
}

void CCrystalTextView::mousePressEvent(QMouseEvent* e) {
  const QPoint point = e->position().toPoint();
  if (e->button() == Qt::RightButton) {
    QPoint pt = point;
    AdjustTextPoint(pt);
    pt = ClientToText(pt);
    // A right click inside the selection keeps it; one outside moves the caret there and drops it.
    if (!IsInsideSelection(pt)) {
      m_ptAnchor = m_ptCursor = pt;
      SetSelection(m_ptCursor, m_ptCursor);
      EnsureVisible(m_ptCursor);
      UpdateCaret();
    }
    QAbstractScrollArea::mousePressEvent(e);
    return;
  }
  if (e->button() != Qt::LeftButton) return;
  setFocus(Qt::MouseFocusReason);
  const bool shift = e->modifiers() & Qt::ShiftModifier;
  const bool ctrl = e->modifiers() & Qt::ControlModifier;
  const int count = GetLineCount();
  if (point.x() >= GetMarginWidth()) {
    // The unshifted point is tested, so the hit is on the cell really under the pointer. Caret and
    // selection stay untouched for now: a move turns the press into a drag, a release places the
    // caret.
    if (IsInsideSelection(ClientToText(point)) && !m_bNoDragDrop) {
      m_bPreparingDrag = true;
      return;
    }
    QPoint pt = point;
    AdjustTextPoint(pt);
    m_ptCursor = ClientToText(pt);
    // With Shift the old anchor stays, so the click extends the selection from it.
    if (!shift) m_ptAnchor = m_ptCursor;
    QPoint start, end;
    if (ctrl) {
      // The two points are put in text order first, so that the earlier one widens to the left and
      // the later one to the right, each to a whole word.
      const bool anchorFirst = !Before(m_ptCursor, m_ptAnchor);
      start = WordToLeft(anchorFirst ? m_ptAnchor : m_ptCursor);
      end = WordToRight(anchorFirst ? m_ptCursor : m_ptAnchor);
      m_ptCursor = end;
    } else {
      start = m_ptAnchor;
      end = m_ptCursor;
    }
    UpdateCaret();
    EnsureVisible(m_ptCursor);
    SetSelection(start, end);
    m_bWordSelect = ctrl;
  } else {
    // Ctrl+click in the margin selects everything and returns before mouse selection starts, so
    // moving on does not change it.
    if (ctrl) {
      SelectAll();
      return;
    }
    m_ptCursor = QPoint(0, ClientToText(point).y());
    if (!shift) m_ptAnchor = m_ptCursor;
    QPoint start = m_ptAnchor.y() + 1 < count ? QPoint(0, m_ptAnchor.y() + 1)
                                              : QPoint(GetLineLength(m_ptAnchor.y()), m_ptAnchor.y());
    QPoint end = m_ptCursor;
    UpdateCaret();
    EnsureVisible(m_ptCursor);
    SetSelection(start, end);
    m_bWordSelect = false;
  }
  // The timer scrolls while the pointer is held outside the view.
  m_pSelectTimer->start();
  m_bLineSelect = point.x() < GetMarginWidth();
  m_bMouseSelecting = true;
}

void CCrystalTextView::mouseMoveEvent(QMouseEvent* e) {
  const QPoint point = e->position().toPoint();
  if (m_bPreparingDrag && (e->buttons() & Qt::LeftButton)) {
    // Cleared before the drag begins, so a later release is not taken for a plain click that
    // places the caret.
    m_bPreparingDrag = false;
    StartTextDrag();
    return;
  }
  if (!m_bMouseSelecting) {
    // A drag of the selection belongs to the drag source; until it starts, the pointer
    // shape follows what lies under it.
    SetMouseCursorAt(point);
    return;
  }
  QPoint pt = point;
  AdjustTextPoint(pt);
  pt = ClientToText(pt);
  const int count = GetLineCount();
  // Ending at the start of the next line takes in the line break as well; for the last line its
  // own end has to do.
  auto lineAfter = [&](int line) {
    return line + 1 < count ? QPoint(0, line + 1) : QPoint(GetLineLength(line), line);
  };
  if (m_bLineSelect) {
    if (point.x() < GetMarginWidth()) {
      QPoint start, end;
      if (!Before(pt, m_ptAnchor)) {
        start = QPoint(0, m_ptAnchor.y());
        end = lineAfter(pt.y());
      } else {
        start = QPoint(0, pt.y());
        end = lineAfter(m_ptAnchor.y());
      }
      m_ptCursor = QPoint(0, pt.y());
      UpdateCaret();
      SetSelection(start, end);
      return;
    }
    // Leaving the margin turns the rest of the drag into selection by character; going back into
    // the margin does not restore whole lines.
    m_bLineSelect = m_bWordSelect = false;
    viewport()->setCursor(Qt::IBeamCursor);
  }
  QPoint start, end;
  if (m_bWordSelect) {
    // The word at the anchor stays fully selected on either side of it, and the caret sits at the
    // end that moves.
    if (Before(pt, m_ptAnchor)) {
      start = WordToLeft(pt);
      end = WordToRight(m_ptAnchor);
      m_ptCursor = start;
    } else {
      start = WordToLeft(m_ptAnchor);
      end = WordToRight(pt);
      m_ptCursor = end;
    }
  } else {
    start = m_ptAnchor;
    end = pt;
    m_ptCursor = pt;
  }
  UpdateCaret();
  SetSelection(start, end);
}

void CCrystalTextView::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const QPoint point = e->position().toPoint();
  if (m_bPreparingDrag) {
    // A press inside the selection that did not become a drag places the caret.
    m_bPreparingDrag = false;
    QPoint pt = point;
    AdjustTextPoint(pt);
    m_ptAnchor = m_ptCursor = ClientToText(pt);
    SetSelection(m_ptCursor, m_ptCursor);
    UpdateCaret();
    return;
  }
  if (!m_bMouseSelecting) return;
  QPoint pt = point;
  AdjustTextPoint(pt);
  pt = ClientToText(pt);
  const int count = GetLineCount();
  auto lineAfter = [&](int line) {
    return line + 1 < count ? QPoint(0, line + 1) : QPoint(GetLineLength(line), line);
  };
  QPoint start, end;
  // Works the range out again from the release point. Unlike during the move, the caret goes to
  // the moving end of the lines and is then scrolled into view.
  if (m_bLineSelect) {
    if (!Before(pt, m_ptAnchor)) {
      start = QPoint(0, m_ptAnchor.y());
      end = lineAfter(pt.y());
      m_ptCursor = end;
    } else {
      start = QPoint(0, pt.y());
      end = lineAfter(m_ptAnchor.y());
      m_ptCursor = start;
    }
  } else if (m_bWordSelect) {
    if (Before(pt, m_ptAnchor)) {
      start = WordToLeft(pt);
      end = WordToRight(m_ptAnchor);
      m_ptCursor = start;
    } else {
      start = WordToLeft(m_ptAnchor);
      end = WordToRight(pt);
      m_ptCursor = end;
    }
  } else {
    start = m_ptAnchor;
    end = pt;
    m_ptCursor = pt;
  }
  EnsureVisible(m_ptCursor);
  UpdateCaret();
  SetSelection(start, end);
  m_pSelectTimer->stop();
  m_bMouseSelecting = false;
}

void CCrystalTextView::mouseDoubleClickEvent(QMouseEvent* e) {
  // A double click is ignored while a selection is still under way.
  if (e->button() != Qt::LeftButton || m_bMouseSelecting) return;
  QPoint pt = e->position().toPoint();
  AdjustTextPoint(pt);
  pt = ClientToText(pt);
  // The anchor stays at the clicked spot inside the word, so a drag that follows can grow by whole
  // words in either direction from it.
  m_ptCursor = m_ptAnchor = pt;
  QPoint start = WordToLeft(pt), end = WordToRight(pt);
  m_ptCursor = end;
  UpdateCaret();
  EnsureVisible(m_ptCursor);
  SetSelection(start, end);
  m_pSelectTimer->start();
  m_bWordSelect = true;
  m_bLineSelect = false;
  // Treats the double click as the start of a drag; the release event ends it.
  m_bMouseSelecting = true;
}

void CCrystalTextView::OnSelectTimer() {
  if (!m_bMouseSelecting) {
    m_pSelectTimer->stop();
    return;
  }
  // The position is polled because a pointer resting outside the view sends no move events.
  const QPoint pt = viewport()->mapFromGlobal(QCursor::pos());
  const QRect client = viewport()->rect();
  const int lh = GetLineHeight();
  bool changed = false;
  int top = m_nTopLine;
  // Scrolls three lines per tick once the pointer is more than a line height outside, otherwise
  // one: at 16 pixels per line, 10 pixels out gives 1 and 40 gives 3.
  if (pt.y() < client.top()) top -= (client.top() - pt.y() > lh) ? 3 : 1;
  else if (pt.y() > client.bottom()) top += (pt.y() - client.bottom() > lh) ? 3 : 1;
  top = std::clamp(top, 0, GetLineCount() - 1);
  if (top != m_nTopLine) {
    ScrollToLine(top, false, true);
    UpdateSiblingScrollPos(true);
    changed = true;
  }
  int left = m_nLeftColumn;
  if (pt.x() < client.left()) --left;
  else if (pt.x() > client.right()) ++left;
  left = std::max(0, std::min(left, GetMaxLineLength() - 1));
  if (left != m_nLeftColumn) {
    ScrollToChar(left, false, true);
    UpdateCaret();
    UpdateSiblingScrollPos(false);
    changed = true;
  }
  // If nothing scrolled, the text under the pointer is the same and mouseMoveEvent has already
  // dealt with it.
  if (!changed) return;
  QPoint p = pt;
  AdjustTextPoint(p);
  p = ClientToText(p);
  if (p != m_ptCursor) {
    m_ptCursor = p;
    UpdateCaret();
  }
  SetSelection(m_ptAnchor, m_ptCursor);
}

// ---- Focus -------------------------------------------------------------------------

void CCrystalTextView::focusInEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusInEvent(e);
  // Has to be set before UpdateCaret, which shows no caret in an unfocused view.
  m_bFocused = true;
  // The selected lines are repainted on gaining and losing focus, so their look can depend on it.
  if (m_ptSelStart != m_ptSelEnd) InvalidateLines(m_ptSelStart.y(), m_ptSelEnd.y());
  UpdateCaret();
  ShowStatusPanes();
}

void CCrystalTextView::focusOutEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusOutEvent(e);
  m_bFocused = false;
  UpdateCaret();
  if (m_ptSelStart != m_ptSelEnd) InvalidateLines(m_ptSelStart.y(), m_ptSelEnd.y());
  // The button may be released over another window, so losing focus ends the mouse selection and
  // its timer here. What was selected so far stays.
  if (m_bMouseSelecting) {
    m_pSelectTimer->stop();
    m_bMouseSelecting = false;
  }
}
