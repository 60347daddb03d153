// The editable script view: typing, indent, delete, clipboard, undo and redo, replace,
// drops and the file commands.
#include "QuorCtrl/editor/CCrystalEditView.h"

#include <QLabel>

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>

#include <algorithm>

#include "EditorText.h"
#include "QuorCtrl/editor/CEditReplaceDlg.h"
#include "QuorCtrl/editor/CEditorProfile.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"

using editortext::IsContinuation;
using editortext::IsSpaceByte;

namespace {

constexpr const char* kReplaceSection = "CrystalEdit\\Replace";
constexpr const char* kFileFilter = "QuorvidQuorcode文件 (*.qcf)|*.qcf||";

// Gives one to four bytes depending on the size of the code point. U+4E2D takes the three-byte
// form and becomes E4 B8 AD. A value above 0x10FFFF gives an empty string.
std::string EncodeUtf8(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp <= 0x10FFFF) {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

}  // namespace

CCrystalEditView::CCrystalEditView(QWidget* parent) : CCrystalTextView(parent) {
  // A scroll area receives its drag events through the viewport, so the viewport has to accept
  // drops too.
  viewport()->setAcceptDrops(true);
  setAcceptDrops(true);
  m_bDropTarget = true;
}

CCrystalEditView::~CCrystalEditView() = default;

// False without a buffer as well, so a handler that has passed this test may use m_pTextBuffer
// directly.
bool CCrystalEditView::QueryEditable() { return m_pTextBuffer && !m_pTextBuffer->GetReadOnly(); }

void CCrystalEditView::ResetView() {
  m_bAutoIndent = true;
  m_bOverwriteMode = false;
  CCrystalTextView::ResetView();
}

// Collapses the selection to one point and brings it into view. The deleting methods call it
// before DeleteText, so that neither cursor nor selection is left pointing into text that is about
// to go.
void CCrystalEditView::MoveCursorTo(QPoint pt) {
  SetSelection(pt, pt);
  SetAnchor(pt);
  SetCursorPos(pt);
  EnsureVisible(pt);
}

// ---- Typing ------------------------------------------------------------------------

void CCrystalEditView::OnChar(char32_t nChar) {
  // Typing is ignored while a mouse button is down, so the text does not change during a selection
  // or drag in progress.
  if (QGuiApplication::mouseButtons() & (Qt::LeftButton | Qt::RightButton)) return;
  if (nChar == 13) {
    // In overwrite mode Enter only goes to the start of the next line. On the last line there is
    // none, so a line break is inserted as usual.
    if (m_bOverwriteMode && m_ptCursor.y() < GetLineCount() - 1) {
      MoveCursorTo(QPoint(0, m_ptCursor.y() + 1));
      return;
    }
    if (!QueryEditable()) return;
    m_pTextBuffer->BeginUndoGroup(false);
    DeleteCurrentSelection();
    QPoint pos = GetCursorPos();
    int endLine = 0, endChar = 0;
    m_pTextBuffer->InsertText(this, pos.y(), pos.x(), "\r\n", endLine, endChar, CCrystalTextBuffer::ACTION_TYPING);
    // OnEditOperation takes the new line from the cursor and copies the indent of the line above
    // it, so the cursor has to move there first.
    MoveCursorTo(QPoint(endChar, endLine));
    m_pTextBuffer->FlushUndoGroup(this);
    return;
  }
  // Control characters insert nothing here; a tab is put in by OnEditTab.
  if (nChar <= 31 || !QueryEditable()) return;
  // A space asks for an undo group of its own, and other characters ask to join the previous one.
  // Typing "ab cd" therefore splits into "ab" and " cd".
  m_pTextBuffer->BeginUndoGroup(nChar != ' ');
  QPoint selStart, selEnd;
  GetSelection(selStart, selEnd);
  if (selStart != selEnd) {
    MoveCursorTo(selStart);
    m_pTextBuffer->DeleteText(this, selStart.y(), selStart.x(), selEnd.y(), selEnd.x(),
                              CCrystalTextBuffer::ACTION_DELETE_SELECTION);
  } else if (m_bOverwriteMode) {
    const QPoint pos = GetCursorPos();
    const int len = GetLineLength(pos.y());
    if (pos.x() < len) {
      const char* chars = GetLineChars(pos.y());
      // Overwriting removes a whole character and not just one byte. For a three-byte character at
      // offset 3, the end moves on to 6. At the end of the line nothing is removed and the text
      // grows.
      int end = pos.x() + 1;
      while (end < len && IsContinuation(static_cast<unsigned char>(chars[end]))) ++end;
      m_pTextBuffer->DeleteText(this, pos.y(), pos.x(), pos.y(), end, CCrystalTextBuffer::ACTION_TYPING);
    }
  }
  const std::string text = EncodeUtf8(nChar);
  const QPoint pos = GetCursorPos();
  int endLine = 0, endChar = 0;
  m_pTextBuffer->InsertText(this, pos.y(), pos.x(), text.c_str(), endLine, endChar, CCrystalTextBuffer::ACTION_TYPING);
  // Columns are byte offsets, so the new position comes from InsertText and not from adding one.
  MoveCursorTo(QPoint(endChar, endLine));
  m_pTextBuffer->FlushUndoGroup(this);
}

// Adds auto-indent after a typed line break. It reacts only to the exact text "\r\n" with the
// typing action, which is what OnChar inserts for Enter, so pasted line breaks get no extra
// indent.
void CCrystalEditView::OnEditOperation(int nAction, const char* pszText) {
  if (!m_bAutoIndent || nAction != CCrystalTextBuffer::ACTION_TYPING || !pszText ||
      std::string_view(pszText) != "\r\n" || m_bOverwriteMode || !m_pTextBuffer)
    return;
  const QPoint pos = GetCursorPos();
  if (pos.y() <= 0) return;
  const int len = GetLineLength(pos.y() - 1);
  const char* chars = GetLineChars(pos.y() - 1);
  if (len <= 0 || !chars) return;
  // Copies the leading white space of the previous line as it stands: a tab and two spaces give a
  // tab and two spaces again.
  int n = 0;
  while (n < len && IsSpaceByte(static_cast<unsigned char>(chars[n]))) ++n;
  if (n == 0) return;
  const std::string indent(chars, n);
  int endLine = 0, endChar = 0;
  // The separate action code fails the test at the top of this method, so an inserted indent
  // cannot set off another one.
  m_pTextBuffer->InsertText(nullptr, pos.y(), pos.x(), indent.c_str(), endLine, endChar,
                            CCrystalTextBuffer::ACTION_AUTO_INDENT);
  MoveCursorTo(QPoint(endChar, endLine));
}

// ---- Tab and Shift+Tab -------------------------------------------------------------

bool CCrystalEditView::BlockIndent(bool bUnindent) {
  // Handles selections that span several lines and returns false for others, which tells the Tab
  // and Shift+Tab handlers to do their single-line work. The callers have checked that the text is
  // editable.
  QPoint selStart, selEnd;
  GetSelection(selStart, selEnd);
  if (selStart == selEnd || selStart.y() == selEnd.y()) return false;
  m_pTextBuffer->BeginUndoGroup(false);
  const int startLine = selStart.y();
  const int endLine = selEnd.x() == 0 ? selEnd.y() - 1 : selEnd.y();
  QPoint start(0, startLine);
  QPoint end = selEnd;
  if (end.x() > 0) {
    // Widens the selection to whole lines by ending it at the start of the next line. The last
    // line has no next one, so there it ends at the line's length.
    end = end.y() >= GetLineCount() - 1 ? QPoint(GetLineLength(end.y()), end.y()) : QPoint(0, end.y() + 1);
  }
  SetSelection(start, end);
  SetCursorPos(end);
  EnsureVisible(end);
  // Keeps the horizontal scroll bar locked during the loop; it is recalculated once after the last
  // line.
  m_bHScrollLocked = true;
  const int tab = GetTabSize();
  for (int line = startLine; line <= endLine; ++line) {
    if (!bUnindent) {
      int el = 0, ec = 0;
      m_pTextBuffer->InsertText(this, line, 0, "\t", el, ec, CCrystalTextBuffer::ACTION_INDENT);
      continue;
    }
    const int len = GetLineLength(line);
    const char* chars = GetLineChars(line);
    if (len <= 0 || !chars) continue;
    // Takes off at most one level: up to a tab width of spaces, or fewer spaces and the tab after
    // them. With width 4, six spaces lose four, and two spaces with a tab lose all three
    // characters.
    int n = 0;
    while (n < len && n < tab && chars[n] == ' ') ++n;
    if (n < len && n < tab && chars[n] == '\t') ++n;
    if (n > 0) m_pTextBuffer->DeleteText(this, line, 0, line, n, CCrystalTextBuffer::ACTION_INDENT);
  }
  m_bHScrollLocked = false;
  RecalcHorzScrollBar();
  m_pTextBuffer->FlushUndoGroup(this);
  return true;
}

// Indents a block of lines if several are selected. Otherwise it steps over existing text in
// overwrite mode, or replaces the selection with a tab character.
void CCrystalEditView::OnEditTab() {
  if (!QueryEditable()) return;
  if (BlockIndent(false)) return;
  const QPoint pos = GetCursorPos();
  if (m_bOverwriteMode && pos.x() < GetLineLength(pos.y())) {
    const int tab = GetTabSize();
    const int col = CalculateActualOffset(pos.y(), pos.x());
    // The distance to the next tab stop: with width 4, column 5 needs 3 steps to reach column 8,
    // and column 8 needs 4.
    int steps = tab - col % tab;
    const char* chars = GetLineChars(pos.y());
    const int len = GetLineLength(pos.y());
    int x = pos.x();
    while (steps-- > 0 && x < len) {
      const bool wasTab = chars[x] == '\t';
      ++x;
      while (x < len && IsContinuation(static_cast<unsigned char>(chars[x]))) ++x;
      // A tab character already reaches to a stop, so the move ends behind it whatever steps
      // remain.
      if (wasTab) break;
    }
    MoveCursorTo(QPoint(x, pos.y()));
    return;
  }
  m_pTextBuffer->BeginUndoGroup(false);
  // Shares the undo group with the insert below, so one undo brings the replaced selection back.
  DeleteCurrentSelection();
  const QPoint at = GetCursorPos();
  int el = 0, ec = 0;
  m_pTextBuffer->InsertText(this, at.y(), at.x(), "\t", el, ec, CCrystalTextBuffer::ACTION_TYPING);
  MoveCursorTo(QPoint(ec, el));
  m_pTextBuffer->FlushUndoGroup(this);
}

// Without a block of lines this only moves the cursor back to the previous tab stop; no text is
// removed.
void CCrystalEditView::OnEditUntab() {
  if (!QueryEditable()) return;
  if (BlockIndent(true)) return;
  const QPoint pos = GetCursorPos();
  if (pos.x() == 0) return;
  const int tab = GetTabSize();
  const int col = CalculateActualOffset(pos.y(), pos.x());
  // On a stop the target is the one before it, otherwise the start of the current tab width. With
  // width 4, column 8 goes to 4, and so does column 6.
  const int target = col % tab == 0 ? col - tab : col - col % tab;
  const char* chars = GetLineChars(pos.y());
  const int len = GetLineLength(pos.y());
  int x = 0, c = 0;
  while (x < len && c < target) {
    // A tab jumps to the next stop: from column 2 with width 4 it leads to column 4.
    c = chars[x] == '\t' ? (c / tab + 1) * tab : c + 1;
    ++x;
  }
  MoveCursorTo(QPoint(x, pos.y()));
}

// ---- Delete and Backspace ----------------------------------------------------------

bool CCrystalEditView::DeleteCurrentSelection() {
  // Opens no undo group of its own. The callers do that, so the deletion and the text that follows
  // it are undone together.
  if (!IsSelection()) return false;
  QPoint selStart, selEnd;
  GetSelection(selStart, selEnd);
  MoveCursorTo(selStart);
  m_pTextBuffer->DeleteText(this, selStart.y(), selStart.x(), selEnd.y(), selEnd.x(),
                            CCrystalTextBuffer::ACTION_DELETE_SELECTION);
  return true;
}

// Removes the selection or, without one, the character after the cursor.
void CCrystalEditView::OnEditDelete() {
  if (!QueryEditable()) return;
  QPoint selStart, selEnd;
  GetSelection(selStart, selEnd);
  if (selStart == selEnd) {
    const int len = GetLineLength(selEnd.y());
    if (selEnd.x() == len) {
      if (selEnd.y() == GetLineCount() - 1) return;
      // At the end of a line, the range up to the start of the next one covers the line break, so
      // the two lines are joined. At the end of the last line there is nothing to remove.
      selEnd = QPoint(0, selEnd.y() + 1);
    } else {
      // One step is one byte and can end inside a multi-byte character, so the point goes through
      // NoSelectChsMid before it is used as the end of the deletion.
      selEnd.rx() += 1;
      NoSelectChsMid(selEnd, false);
    }
  }
  MoveCursorTo(selStart);
  m_pTextBuffer->DeleteText(this, selStart.y(), selStart.x(), selEnd.y(), selEnd.x(), CCrystalTextBuffer::ACTION_DELETE);
}

// Leaves a selection to OnEditDelete and otherwise removes what stands before the cursor.
void CCrystalEditView::OnEditDeleteBack() {
  if (IsSelection()) {
    OnEditDelete();
    return;
  }
  if (!QueryEditable()) return;
  // A copy is needed, since MoveCursorTo changes the cursor before the deletion uses the old
  // position as its end.
  const QPoint cur = GetCursorPos();
  QPoint start = cur;
  if (cur.x() > 0) {
    start.rx() -= 1;
  } else if (cur.y() > 0 && !m_bNoBackspaceAtLineStart) {
    // At column 0 the range starts at the end of the previous line, which joins the two lines.
    // m_bNoBackspaceAtLineStart turns this off, and in the first line there is nothing to join.
    start = QPoint(GetLineLength(cur.y() - 1), cur.y() - 1);
  } else {
    return;
  }
  NoSelectChsMid(start, true);
  MoveCursorTo(start);
  m_pTextBuffer->DeleteText(this, start.y(), start.x(), cur.y(), cur.x(), CCrystalTextBuffer::ACTION_BACKSPACE);
}

// ---- Clipboard ---------------------------------------------------------------------

void CCrystalEditView::Cut() {
  if (!QueryEditable() || !IsSelection()) return;
  QPoint selStart, selEnd;
  GetSelection(selStart, selEnd);
  std::string text;
  // The text has to be read and put on the clipboard before the deletion takes it out of the
  // buffer.
  GetText(selStart, selEnd, text);
  PutToClipboard(text);
  MoveCursorTo(selStart);
  m_pTextBuffer->DeleteText(this, selStart.y(), selStart.x(), selEnd.y(), selEnd.x(), CCrystalTextBuffer::ACTION_CUT);
}

void CCrystalEditView::Paste() {
  if (!QueryEditable()) return;
  // One group covers the deletion and the insert, so a single undo reverses the paste.
  m_pTextBuffer->BeginUndoGroup(false);
  DeleteCurrentSelection();
  std::string text;
  if (GetFromClipboard(text) && !text.empty()) {
    // The buffer breaks lines at LF, CR LF and lone CR alike, so text from any desktop
    // keeps its lines.
    const QPoint pos = GetCursorPos();
    int el = 0, ec = 0;
    m_pTextBuffer->InsertText(this, pos.y(), pos.x(), text.c_str(), el, ec, CCrystalTextBuffer::ACTION_PASTE);
    MoveCursorTo(QPoint(ec, el));
  }
  m_pTextBuffer->FlushUndoGroup(this);
}

bool CCrystalEditView::OnUpdateEditCut() { return IsSelection(); }

bool CCrystalEditView::OnUpdateEditPaste() { return TextInClipboard(); }

// ---- Undo and redo -----------------------------------------------------------------

void CCrystalEditView::OnEditUndo() {
  if (!m_pTextBuffer || !m_pTextBuffer->CanUndo()) return;
  QPoint pt;
  // The buffer reports through pt where the change took place; the cursor stays where it is if the
  // undo fails.
  if (m_pTextBuffer->Undo(pt)) MoveCursorTo(pt);
}

void CCrystalEditView::OnEditRedo() {
  if (!m_pTextBuffer || !m_pTextBuffer->CanRedo()) return;
  QPoint pt;
  if (m_pTextBuffer->Redo(pt)) MoveCursorTo(pt);
}

// Answers whether undo is possible and, if a string is passed, builds the menu text too. The part
// after the tab is displayed by Qt as the shortcut. A null pointer asks for the answer alone.
bool CCrystalEditView::OnUpdateEditUndo(std::string* pMenuText) {
  const bool can = m_pTextBuffer && m_pTextBuffer->CanUndo();
  if (pMenuText) {
    std::string desc;
    if (can) m_pTextBuffer->GetUndoDescription(desc);
    *pMenuText = can && !desc.empty() ? plat::CFormat("&Undo %s\tCtrl+Z", desc.c_str()) : "&Undo\tCtrl+Z";
  }
  return can;
}

bool CCrystalEditView::OnUpdateEditRedo(std::string* pMenuText) {
  const bool can = m_pTextBuffer && m_pTextBuffer->CanRedo();
  if (pMenuText) {
    std::string desc;
    if (can) m_pTextBuffer->GetRedoDescription(desc);
    // Redo is Ctrl+Y, with or without a description.
    *pMenuText = can && !desc.empty() ? plat::CFormat("&Redo %s\tCtrl+Y", desc.c_str()) : "&Redo\tCtrl+Y";
  }
  return can;
}

bool CCrystalEditView::OnUpdateIndicatorRead() { return m_pTextBuffer && m_pTextBuffer->GetReadOnly(); }

// Brings one menu or toolbar action in line with the view's state. Commands without a case here
// keep the state they have.
void CCrystalEditView::UpdateAction(int nID, QAction* pAction) {
  if (!pAction) return;
  std::string text;
  switch (nID) {
    case ID_EDIT_UNDO:
      pAction->setEnabled(OnUpdateEditUndo(&text));
      pAction->setText(QString::fromStdString(text));
      break;
    case ID_EDIT_REDO:
      pAction->setEnabled(OnUpdateEditRedo(&text));
      pAction->setText(QString::fromStdString(text));
      break;
    case ID_EDIT_CUT: pAction->setEnabled(OnUpdateEditCut()); break;
    case ID_EDIT_COPY: pAction->setEnabled(OnUpdateEditCopy()); break;
    case ID_EDIT_PASTE: pAction->setEnabled(OnUpdateEditPaste()); break;
    case ID_EDIT_SWITCH_OVRMODE:
      pAction->setCheckable(true);
      pAction->setChecked(m_bOverwriteMode);
      break;
    case ID_EDIT_REPEAT:
    case ID_EDIT_FIND_PREVIOUS: pAction->setEnabled(m_bHaveLastFind); break;
    case ID_EDIT_GOTO_NEXT_BOOKMARK:
    case ID_EDIT_GOTO_PREV_BOOKMARK:
    case ID_EDIT_CLEAR_ALL_BOOKMARKS: pAction->setEnabled(m_bHasBookmark); break;
    default: break;
  }
}

// ---- Replace -----------------------------------------------------------------------

bool CCrystalEditView::ReplaceSelection(const char* pszNewText, bool bMergeWithPrevious, bool bOneGroup) {
  // Replaces the selected text and leaves the new text selected with the cursor at its end.
  // Without a selection it returns false and changes nothing.
  if (!IsSelection() || !m_pTextBuffer) return false;
  QPoint selStart, selEnd;
  GetSelection(selStart, selEnd);
  m_pTextBuffer->BeginUndoGroup(bMergeWithPrevious);
  MoveCursorTo(selStart);
  m_pTextBuffer->DeleteText(this, selStart.y(), selStart.x(), selEnd.y(), selEnd.x(), CCrystalTextBuffer::ACTION_REPLACE);
  m_pTextBuffer->FlushUndoGroup(this);
  // Deletion and insertion are two undo groups, and the flags decide whether they join. With both
  // flags false they are undone one by one; bOneGroup ties the insertion to the deletion;
  // bMergeWithPrevious ties both to the step before.
  m_pTextBuffer->BeginUndoGroup(bMergeWithPrevious || bOneGroup);
  // Starting from the selection's beginning gives a correct end point when the new text is empty
  // and nothing is inserted.
  int el = selStart.y(), ec = selStart.x();
  if (pszNewText && *pszNewText)
    m_pTextBuffer->InsertText(this, selStart.y(), selStart.x(), pszNewText, el, ec, CCrystalTextBuffer::ACTION_REPLACE);
  m_pTextBuffer->FlushUndoGroup(this);
  const QPoint end(ec, el);
  QPoint s = selStart, e = end;
  SetSelection(s, e);
  SetAnchor(end);
  SetCursorPos(end);
  EnsureVisible(end);
  return true;
}

int CCrystalEditView::RunReplaceDialog(CEditReplaceDlg& dlg) { return dlg.DoModal(); }

// Fills the dialog from the saved settings, runs it and saves the settings again. A selected block
// becomes the allowed search scope and is selected again afterwards, adjusted for the replacements
// made in it.
void CCrystalEditView::OnEditReplace() {
  if (!QueryEditable()) return;
  CEditReplaceDlg dlg(this);
  dlg.m_bMatchCase = CEditorProfile::GetProfileInt(kReplaceSection, "MatchCase", 0) != 0;
  dlg.m_bWholeWord = CEditorProfile::GetProfileInt(kReplaceSection, "WholeWord", 0) != 0;
  dlg.m_sFindWhat = CEditorProfile::GetProfileString(kReplaceSection, "FindWhat");
  dlg.m_sReplaceWith = CEditorProfile::GetProfileString(kReplaceSection, "ReplaceWith");
  if (IsSelection()) {
    GetSelection(m_ptKeptSelStart, m_ptKeptSelEnd);
    // From here on UpdateView moves the kept points along with edits to the text, until the flag
    // is cleared after the dialog.
    m_bSelectionKept = true;
    dlg.m_ptSearchFrom = m_ptKeptSelStart;
    dlg.m_ptScopeStart = m_ptKeptSelStart;
    dlg.m_ptScopeEnd = m_ptKeptSelEnd;
    dlg.m_bSelectionScopeAllowed = true;
    std::string text;
    m_pTextBuffer->GetText(m_ptKeptSelStart.y(), m_ptKeptSelStart.x(), m_ptKeptSelEnd.y(), m_ptKeptSelEnd.x(), text);
    // Selected text takes precedence over the saved search text, and so does the word from
    // GetSelectionWord when nothing is selected.
    if (!text.empty()) dlg.m_sFindWhat = text;
  } else {
    dlg.m_ptSearchFrom = GetCursorPos();
    dlg.m_bSelectionScopeAllowed = false;
    const std::string word = GetSelectionWord(true, false);
    if (!word.empty()) dlg.m_sFindWhat = word;
  }
  dlg.m_nReplaceScope = 1;
  // Keeps the selection visible while the dialog has the focus.
  m_bShowInactiveSel = true;
  RunReplaceDialog(dlg);
  m_bShowInactiveSel = false;
  if (m_bSelectionKept) {
    // The dialog moved the block with every replacement on its lines; that also holds
    // when a replacement ends exactly at the block's end, where a point alone cannot
    // tell whether the new text belongs inside.
    m_ptKeptSelStart = dlg.m_ptScopeStart;
    m_ptKeptSelEnd = dlg.m_ptScopeEnd;
    SetSelection(m_ptKeptSelStart, m_ptKeptSelEnd);
    m_bSelectionKept = false;
  }
  viewport()->update();
  // Saved however the dialog was closed, since its result is not looked at.
  CEditorProfile::WriteProfileInt(kReplaceSection, "MatchCase", dlg.m_bMatchCase ? 1 : 0);
  CEditorProfile::WriteProfileInt(kReplaceSection, "WholeWord", dlg.m_bWholeWord ? 1 : 0);
  CEditorProfile::WriteProfileString(kReplaceSection, "FindWhat", dlg.m_sFindWhat);
  CEditorProfile::WriteProfileString(kReplaceSection, "ReplaceWith", dlg.m_sReplaceWith);
}

void CCrystalEditView::UpdateView(CCrystalTextView* pSource, CCrystalTextBuffer::CUpdateContext* pContext,
                                  uint32_t dwFlags, int nLineIndex) {
  CCrystalTextView::UpdateView(pSource, pContext, dwFlags, nLineIndex);
  // An update without a context carries no edit to adjust for, and outside the replace dialog
  // there are no kept points.
  if (m_bSelectionKept && pContext) {
    pContext->AdjustPoint(m_ptKeptSelStart);
    pContext->AdjustPoint(m_ptKeptSelEnd);
  }
}

// ---- Drag and drop -----------------------------------------------------------------

Qt::DropActions CCrystalEditView::GetDropEffect() { return Qt::CopyAction | Qt::MoveAction; }

// Finishes a move by removing the dragged text from its old place. A copy, or a drag that did not
// start in this view, removes nothing.
void CCrystalEditView::OnDropSource(Qt::DropAction effect) {
  if (!m_bDraggingText || effect != Qt::MoveAction || !m_pTextBuffer) return;
  m_pTextBuffer->DeleteText(this, m_ptDragBegin.y(), m_ptDragBegin.x(), m_ptDragEnd.y(), m_ptDragEnd.x(),
                            CCrystalTextBuffer::ACTION_DRAG_AND_DROP);
}

bool CCrystalEditView::DoDropText(const QMimeData* data, const QPoint& ptClient) {
  if (!data || !data->hasText()) return false;
  const QPoint dropPoint = ClientToText(ptClient);
  // Text dropped back onto its own selection just sets the cursor. The false result makes
  // dropEvent ignore the drop, so no move is reported for which the source text would be deleted.
  if (m_bDraggingText && IsInsideSelection(dropPoint)) {
    MoveCursorTo(dropPoint);
    return false;
  }
  if (!m_pTextBuffer) return false;
  const std::string text = data->text().toStdString();
  int el = 0, ec = 0;
  m_pTextBuffer->InsertText(this, dropPoint.y(), dropPoint.x(), text.c_str(), el, ec,
                            CCrystalTextBuffer::ACTION_DRAG_AND_DROP);
  const QPoint end(ec, el);
  QPoint s = dropPoint, e = end;
  // The dropped text ends up selected, with the cursor behind it.
  SetSelection(s, e);
  SetAnchor(end);
  SetCursorPos(end);
  EnsureVisible(end);
  return true;
}

// Scrolls when the pointer comes within about 5 pixels of an edge. The tests form one chain, so a
// call scrolls in one direction and a corner counts as top or bottom. The left zone starts after
// the margin: with a margin of 20, it reaches to x = 24.
void CCrystalEditView::DoDragScroll(const QPoint& point) {
  const QRect rc = viewport()->rect();
  bool scrolled = false;
  if (point.y() < rc.top() + 5) {
    HideDropIndicator();
    ScrollUp();
    scrolled = true;
  } else if (point.y() >= rc.bottom() - 5) {
    HideDropIndicator();
    ScrollDown();
    scrolled = true;
  } else if (point.x() < rc.left() + GetMarginWidth() + 5) {
    HideDropIndicator();
    ScrollLeft();
    scrolled = true;
  } else if (point.x() >= rc.right() - 5) {
    HideDropIndicator();
    ScrollRight();
    scrolled = true;
  }
  // Placed anew, because after scrolling another text position lies under the pointer.
  if (scrolled) ShowDropIndicator(point);
}

void CCrystalEditView::ShowDropIndicator(const QPoint& point) {
  // The first call of a drag hides the normal cursor and remembers its position; later calls only
  // move the drop mark.
  if (!m_bDropCaretShown) {
    HideCursor();
    m_ptCaretBeforeDrop = GetCursorPos();
    m_bDropCaretShown = true;
  }
  m_ptDropPoint = ClientToText(point);
  // A drop point scrolled out to the left gets an empty rectangle instead of one drawn over the
  // margin.
  if (CalculateActualOffset(m_ptDropPoint.y(), m_ptDropPoint.x()) >= m_nLeftColumn) {
    m_rcCaret = QRect(TextToClient(m_ptDropPoint), QSize(2, GetLineHeight()));
  } else {
    m_rcCaret = QRect();
  }
  viewport()->update();
}

void CCrystalEditView::HideDropIndicator() {
  // Makes repeated calls harmless, so the drag handlers can call this without knowing whether the
  // mark is shown.
  if (!m_bDropCaretShown) return;
  m_bDropCaretShown = false;
  SetCursorPos(m_ptCaretBeforeDrop);
  ShowCursor();
}

void CCrystalEditView::dragEnterEvent(QDragEnterEvent* e) {
  if (!e->mimeData()->hasText()) {
    HideDropIndicator();
    e->ignore();
    return;
  }
  ShowDropIndicator(e->position().toPoint());
  e->setDropAction((e->modifiers() & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction);
  e->accept();
}

void CCrystalEditView::dragMoveEvent(QDragMoveEvent* e) {
  if (!e->mimeData()->hasText() || !QueryEditable() || GetDisableDragAndDrop()) {
    HideDropIndicator();
    e->ignore();
    return;
  }
  DoDragScroll(e->position().toPoint());
  // Comes after the scrolling, so the mark matches the text now under the pointer.
  ShowDropIndicator(e->position().toPoint());
  e->setDropAction((e->modifiers() & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction);
  e->accept();
}

void CCrystalEditView::dragLeaveEvent(QDragLeaveEvent* e) {
  HideDropIndicator();
  e->accept();
}

void CCrystalEditView::dropEvent(QDropEvent* e) {
  // Has to come before the text is inserted: it puts the cursor back to where it was before the
  // drag and would otherwise undo the position set by DoDropText.
  HideDropIndicator();
  if (!QueryEditable() || GetDisableDragAndDrop() || !e->mimeData()->hasText()) {
    e->ignore();
    return;
  }
  const Qt::DropAction action = (e->modifiers() & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction;
  if (DoDropText(e->mimeData(), e->position().toPoint())) {
    // The action is announced only after the text went in, because the source acts on it and
    // removes the original for a move.
    e->setDropAction(action);
    e->accept();
  } else {
    e->ignore();
  }
}

// ---- File commands -----------------------------------------------------------------

void CCrystalEditView::OnMenuitemOpen() {
  if (!m_pTextBuffer) return;
  if (m_pTextBuffer->IsModified()) {
    // Opening another file replaces the text: ask first, and keep it unless told not to.
    const int answer = plat::Ui().Question("脚本已修改，放弃所做的修改并打开其他文件吗？", "Quorvid",
                                           plat::MB_YESNO | plat::MB_ICONQUESTION | plat::MB_DEFBUTTON2, plat::IDNO);
    if (answer != plat::IDYES) return;
  }
  plat::FileDialogRequest req;
  req.open = true;
  req.defaultExt = "*";
  req.filter = kFileFilter;
  std::vector<std::string> chosen;
  if (!plat::Ui().FileDialog(req, chosen) || chosen.empty()) return;
  // The buffer reads the whole file before it replaces its text, so a failed load
  // leaves the text being edited as it was.
  if (!m_pTextBuffer->LoadFromFile(chosen.front(), CCrystalTextBuffer::CRLF_AUTO)) {
    plat::Ui().MessageBox(plat::CFormat("无法打开文件 %s。", chosen.front().c_str()), "Quorvid",
                          plat::MB_OK | plat::MB_ICONERROR);
  }
}

void CCrystalEditView::OnMenuitemSaveas() {
  if (!m_pTextBuffer) return;
  plat::FileDialogRequest req;
  req.open = false;
  req.defaultExt = "*";
  req.filter = kFileFilter;
  std::vector<std::string> chosen;
  if (!plat::Ui().FileDialog(req, chosen) || chosen.empty()) return;
  if (!m_pTextBuffer->SaveToFile(chosen.front(), CCrystalTextBuffer::CRLF_AUTO, true)) {
    plat::Ui().MessageBox(plat::CFormat("无法保存文件 %s。", chosen.front().c_str()), "Quorvid",
                          plat::MB_OK | plat::MB_ICONERROR);
  }
}

// ---- Commands and keys -------------------------------------------------------------

bool CCrystalEditView::OnCommand(int nID) {
  switch (nID) {
    case ID_EDIT_CUT: OnEditCut(); return true;
    case ID_EDIT_PASTE: OnEditPaste(); return true;
    case ID_EDIT_REPLACE: OnEditReplace(); return true;
    case ID_EDIT_UNDO: OnEditUndo(); return true;
    case ID_EDIT_REDO: OnEditRedo(); return true;
    case ID_EDIT_DELETE: OnEditDelete(); return true;
    case ID_EDIT_DELETE_BACK: OnEditDeleteBack(); return true;
    case ID_EDIT_TAB: OnEditTab(); return true;
    case ID_EDIT_UNTAB: OnEditUntab(); return true;
    case ID_EDIT_SWITCH_OVRMODE: OnEditSwitchOvrmode(); return true;
    case ID_FILE_NEW: OnMenuitemNew(); return true;
    case ID_FILE_OPEN: OnMenuitemOpen(); return true;
    case ID_FILE_SAVE_AS: OnMenuitemSaveas(); return true;
    default: return CCrystalTextView::OnCommand(nID);
  }
}

void CCrystalEditView::keyPressEvent(QKeyEvent* e) {
  // Commands come first, so a key bound to one is not typed as well. Enter follows, then plain
  // text, and what is left goes to the base class.
  const int id = CommandForKey(e->key(), e->modifiers());
  if (id && OnCommand(id)) {
    e->accept();
    return;
  }
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    OnChar(13);
    e->accept();
    return;
  }
  const QString text = e->text();
  // With Ctrl or Alt held, the key counts as a shortcut and its text is not inserted.
  if (!text.isEmpty() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    // The conversion joins surrogate pairs, so a character outside the basic plane arrives in
    // OnChar as one code point.
    for (const char32_t cp : text.toUcs4()) OnChar(cp);
    e->accept();
    return;
  }
  CCrystalTextView::keyPressEvent(e);
}

void CCrystalEditView::inputMethodEvent(QInputMethodEvent* e) {
  // Committed text takes the same path as typed keys, with the same overwrite and undo behaviour.
  for (const char32_t cp : e->commitString().toUcs4()) OnChar(cp);
  e->accept();
}

void CCrystalEditView::ShowStatusPanes() {
  // A missing pane is simply skipped; in insert mode the pane is emptied.
  if (QLabel* pane = StatusPane("indicatorOVR"))
    pane->setText(m_bOverwriteMode ? QStringLiteral("OVR") : QString());
}
