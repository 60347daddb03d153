// The script text view's clipboard, drag source, bookmarks, find and printing.
#include <QDrag>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMarginsF>
#include <QMimeData>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "EditorText.h"
#include "QuorCtrl/editor/CCrystalTextView.h"
#include "QuorCtrl/editor/CEditorProfile.h"
#include "QuorCtrl/editor/CFindTextDlg.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"

using editortext::Before;
using editortext::IsWordByte;

namespace {

// OnEditFind reads these keys only until this view has run its first find, but writes them after
// every dialog.
constexpr const char* kFindSection = "CrystalEdit\\Find";
// OnFilePageSetup writes the margins here and RecalcPageLayouts reads them back, so the two must
// agree on key names and on the unit, hundredths of a millimetre.
constexpr const char* kPageSection = "CrystalEdit\\PageSetup";

// Case folding keeps byte offsets: ASCII letters only, other bytes compare as they are.
void FoldAscii(std::string& s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

// Occurrences of the pattern in bytes; whole-word hits must not touch word bytes.
struct LineMatcher {
  // Must already be folded to upper case when matchCase is false, because Prepare folds only the
  // line. It must not be empty either; FindTextInBlock ensures both.
  std::string pattern;
  bool matchCase = false;
  bool wholeWord = false;
  std::string folded;  // reused line buffer

  // The returned view points either at the caller's characters or at folded, so it is good only
  // until the next Prepare call or a change to the line.
  std::string_view Prepare(const char* chars, int len) {
    if (matchCase) return std::string_view(chars, len);
    folded.assign(chars, len);
    FoldAscii(folded);
    return folded;
  }
  // Looks at the one byte on each side of the hit; a line start or line end counts as a boundary.
  // With CAT in "CAT CATS", the hit at 0 is followed by a space and passes, while the hit at 4 is
  // followed by S and fails.
  bool Accept(std::string_view line, std::size_t at) const {
    if (!wholeWord) return true;
    if (at > 0 && IsWordByte(static_cast<unsigned char>(line[at - 1]))) return false;
    const std::size_t end = at + pattern.size();
    if (end < line.size() && IsWordByte(static_cast<unsigned char>(line[end]))) return false;
    return true;
  }
  // First hit at or after from whose end does not pass limit; npos when none.
  std::size_t First(std::string_view line, std::size_t from, std::size_t limit) const {
    while (from <= line.size()) {
      const std::size_t at = line.find(pattern, from);
      // Hits come in rising order and have equal length, so once one ends past limit no later one
      // can fit and the scan may stop.
      if (at == std::string_view::npos || at + pattern.size() > limit) return std::string_view::npos;
      if (Accept(line, at)) return at;
      // Advances one byte rather than a pattern length, so overlapping hits are tried too: AA
      // occurs in AAA at 0 and at 1.
      from = at + 1;
    }
    return std::string_view::npos;
  }
  // Last hit that begins before `before`; npos when none.
  std::size_t Last(std::string_view line, std::size_t before) const {
    // Scans forward and remembers the latest accepted hit, so a rejected whole-word candidate does
    // not hide an earlier good one. Only the start of a hit is tested against before; its end may
    // lie beyond it.
    std::size_t best = std::string_view::npos;
    std::size_t from = 0;
    while (true) {
      const std::size_t at = line.find(pattern, from);
      if (at == std::string_view::npos || at >= before) break;
      if (Accept(line, at)) best = at;
      from = at + 1;
    }
    return best;
  }
};

}  // namespace

// ---- Clipboard ---------------------------------------------------------------------

void CCrystalTextView::Copy() {
  if (m_ptSelStart == m_ptSelEnd) return;
  // Puts the two selection ends in text order, whichever way the selection was made; GetText reads
  // the ordered pair, so this call has to come first.
  PrepareSelBounds();
  std::string text;
  GetText(m_ptOrderedStart, m_ptOrderedEnd, text);
  PutToClipboard(text);
}

bool CCrystalTextView::OnUpdateEditCopy() { return IsSelection(); }

bool CCrystalTextView::PutToClipboard(const std::string& sText) {
  // An empty string leaves the present clipboard content in place instead of wiping it.
  if (sText.empty()) return false;
  return plat::Ui().SetClipboard({{plat::kClipText, sText}});
}

bool CCrystalTextView::GetFromClipboard(std::string& sText) {
  // Reads into a local first, so sText keeps its old value when the clipboard holds no text.
  std::string data;
  if (!plat::Ui().GetClipboard(plat::kClipText, data)) return false;
  sText = std::move(data);
  return true;
}

bool CCrystalTextView::TextInClipboard() {
  std::string data;
  return plat::Ui().GetClipboard(plat::kClipText, data);
}

// ---- Drag source -------------------------------------------------------------------

QMimeData* CCrystalTextView::PrepareDragData() {
  PrepareSelBounds();
  if (m_ptOrderedStart == m_ptOrderedEnd) return nullptr;
  std::string text;
  GetText(m_ptOrderedStart, m_ptOrderedEnd, text);
  auto* data = new QMimeData;
  // Carries the raw UTF-8 bytes beside the QString form set next, so a receiver that knows this
  // format can skip the conversion.
  data->setData(QStringLiteral("text/plain;charset=utf-8"), QByteArray(text.data(), static_cast<int>(text.size())));
  data->setText(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
  // Remembers the range being dragged separately from the selection, which may change while the
  // drag is running.
  m_ptDragBegin = m_ptOrderedStart;
  m_ptDragEnd = m_ptOrderedEnd;
  return data;
}

Qt::DropActions CCrystalTextView::GetDropEffect() { return Qt::CopyAction; }

void CCrystalTextView::OnDropSource(Qt::DropAction) {}

void CCrystalTextView::StartTextDrag() {
  QMimeData* data = PrepareDragData();
  // Leaving before the undo group is opened keeps BeginUndoGroup and FlushUndoGroup paired.
  if (!data) return;
  if (m_pTextBuffer) m_pTextBuffer->BeginUndoGroup(false);
  auto* drag = new QDrag(this);
  // QDrag takes ownership of the mime data here, so it must not be deleted in this function.
  drag->setMimeData(data);
  m_bDraggingText = true;
  const Qt::DropActions allowed = GetDropEffect();
  // exec returns only when the drag has ended, so the dragging flag and the undo group span the
  // whole gesture, including a drop back into this view. Move is proposed only if GetDropEffect
  // allows it; with copy alone, copy is the default.
  const Qt::DropAction result = drag->exec(allowed, (allowed & Qt::MoveAction) ? Qt::MoveAction : Qt::CopyAction);
  // IgnoreAction means that no target took the data, so the source has nothing to follow up.
  if (result != Qt::IgnoreAction) OnDropSource(result);
  m_bDraggingText = false;
  if (m_pTextBuffer) m_pTextBuffer->FlushUndoGroup(this);
}

// ---- Bookmarks ---------------------------------------------------------------------

void CCrystalTextView::OnToggleBookmark(int nCmdID) {
  const int n = nCmdID - ID_EDIT_TOGGLE_BOOKMARK0;
  if (!m_pTextBuffer || n < 0 || n > 9) return;
  // Each numbered bookmark has its own flag bit: command ID_EDIT_TOGGLE_BOOKMARK0 + 3 gives n = 3
  // and bit 8. OnGoBookmark and OnClearBookmarks use the same mapping.
  const uint32_t bit = 1u << n;
  const bool set = !(m_pTextBuffer->GetLineFlags(m_ptCursor.y()) & bit);
  m_pTextBuffer->SetLineFlag(m_ptCursor.y(), bit, set, true);
}

void CCrystalTextView::OnGoBookmark(int nCmdID) {
  const int n = nCmdID - ID_EDIT_GO_BOOKMARK0;
  if (!m_pTextBuffer || n < 0 || n > 9) return;
  const int line = m_pTextBuffer->GetLineWithFlag(1u << n);
  // A negative line means that no line carries this number; the cursor and selection then stay as
  // they are.
  if (line < 0) return;
  const QPoint pt(0, line);
  SetCursorPos(pt);
  // Passing the same point twice collapses the selection, and the anchor moves along with it so
  // that a later extension starts from the bookmark.
  SetSelection(pt, pt);
  SetAnchor(pt);
  EnsureVisible(pt);
}

void CCrystalTextView::OnClearBookmarks() {
  if (!m_pTextBuffer) return;
  // Walks the ten numbered bits and clears the line found for each; unset numbers are skipped.
  for (int n = 0; n <= 9; ++n) {
    const int line = m_pTextBuffer->GetLineWithFlag(1u << n);
    if (line >= 0) m_pTextBuffer->SetLineFlag(line, 1u << n, false, false);
  }
}

void CCrystalTextView::RecalcBookmarkFlag() {
  // Caches whether any line has an unnumbered bookmark; a view without a buffer gets false.
  m_bHasBookmark = m_pTextBuffer && m_pTextBuffer->GetLineWithFlag(CCrystalTextBuffer::LF_BOOKMARKS) >= 0;
}

void CCrystalTextView::OnToggleBookmark() {
  if (!m_pTextBuffer) return;
  const bool set = !(m_pTextBuffer->GetLineFlags(m_ptCursor.y()) & CCrystalTextBuffer::LF_BOOKMARKS);
  m_pTextBuffer->SetLineFlag(m_ptCursor.y(), CCrystalTextBuffer::LF_BOOKMARKS, set, false);
  // Removing one bookmark may leave others behind, so the cached flag is worked out again from the
  // buffer instead of being copied from set.
  RecalcBookmarkFlag();
}

void CCrystalTextView::OnNextBookmark() {
  if (!m_pTextBuffer) return;
  const int line = m_pTextBuffer->FindNextBookmarkLine(m_ptCursor.y());
  if (line < 0) return;
  const QPoint pt(0, line);
  SetCursorPos(pt);
  SetSelection(pt, pt);
  SetAnchor(pt);
  EnsureVisible(pt);
}

void CCrystalTextView::OnPrevBookmark() {
  if (!m_pTextBuffer) return;
  const int line = m_pTextBuffer->FindPrevBookmarkLine(m_ptCursor.y());
  if (line < 0) return;
  const QPoint pt(0, line);
  SetCursorPos(pt);
  SetSelection(pt, pt);
  SetAnchor(pt);
  EnsureVisible(pt);
}

void CCrystalTextView::OnClearAllBookmarks() {
  if (!m_pTextBuffer) return;
  const int count = m_pTextBuffer->GetLineCount();
  // Many lines can carry this flag at once, so every line is checked, unlike the numbered
  // bookmarks, which are looked up bit by bit.
  for (int i = 0; i < count; ++i)
    if (m_pTextBuffer->GetLineFlags(i) & CCrystalTextBuffer::LF_BOOKMARKS)
      m_pTextBuffer->SetLineFlag(i, CCrystalTextBuffer::LF_BOOKMARKS, false, false);
  // No line has the flag after the loop, so there is no need to search again.
  m_bHasBookmark = false;
}

// ---- Find --------------------------------------------------------------------------

int CCrystalTextView::RunFindDialog(CFindTextDlg& dlg) { return dlg.DoModal(); }

void CCrystalTextView::OnEditFind() {
  CFindTextDlg dlg(this, this);
  // The first find in a view starts from the stored profile and searches downward; later ones
  // continue from this view's own last search. The direction is not written to the profile.
  if (!m_bHaveLastFind) {
    dlg.m_bMatchCase = CEditorProfile::GetProfileInt(kFindSection, "MatchCase", 0) != 0;
    dlg.m_bWholeWord = CEditorProfile::GetProfileInt(kFindSection, "WholeWord", 0) != 0;
    dlg.m_nSearchDirection = 1;
    dlg.m_sFindWhat = CEditorProfile::GetProfileString(kFindSection, "FindWhat");
  } else {
    dlg.m_bMatchCase = (m_dwLastFindFlags & FIND_MATCH_CASE) != 0;
    dlg.m_bWholeWord = (m_dwLastFindFlags & FIND_WHOLE_WORD) != 0;
    // The dialog codes the direction as 0 for up and 1 for down, and the same coding is read back
    // after it closes.
    dlg.m_nSearchDirection = (m_dwLastFindFlags & FIND_DIRECTION_UP) ? 0 : 1;
    dlg.m_sFindWhat = m_sLastFindText;
  }
  if (IsSelection()) {
    QPoint s, e;
    GetSelection(s, e);
    // Only a selection within one line becomes the search text, since matching works line by line
    // and a pattern spanning lines could not be found. A selection from column 4 to column 9 gives
    // 5 bytes.
    if (s.y() == e.y()) {
      const char* chars = GetLineChars(s.y());
      if (chars) dlg.m_sFindWhat.assign(chars + s.x(), e.x() - s.x());
    }
  }
  dlg.m_ptSearchFrom = m_ptCursor;
  // Lets the selection stay visible while the dialog has the focus; the flag is dropped once the
  // dialog returns, and the viewport is repainted to match.
  m_bShowInactiveSel = true;
  RunFindDialog(dlg);
  m_bShowInactiveSel = false;
  viewport()->update();

  // The dialog's return value is not consulted, so its text and options become the last search
  // however it was closed.
  m_bHaveLastFind = true;
  m_sLastFindText = dlg.m_sFindWhat;
  m_dwLastFindFlags = 0;
  if (dlg.m_bMatchCase) m_dwLastFindFlags |= FIND_MATCH_CASE;
  if (dlg.m_bWholeWord) m_dwLastFindFlags |= FIND_WHOLE_WORD;
  if (dlg.m_nSearchDirection == 0) m_dwLastFindFlags |= FIND_DIRECTION_UP;
  CEditorProfile::WriteProfileInt(kFindSection, "MatchCase", dlg.m_bMatchCase ? 1 : 0);
  CEditorProfile::WriteProfileInt(kFindSection, "WholeWord", dlg.m_bWholeWord ? 1 : 0);
  CEditorProfile::WriteProfileString(kFindSection, "FindWhat", dlg.m_sFindWhat);
}

void CCrystalTextView::OnEditRepeat() {
  if (!m_bHaveLastFind || m_sLastFindText.empty()) return;
  // An upward search starts before the occurrence shown now, so that repeating it
  // walks back through the text instead of finding the same one.
  QPoint from = m_ptCursor;
  if ((m_dwLastFindFlags & FIND_DIRECTION_UP) && IsSelection()) {
    QPoint s, e;
    GetSelection(s, e);
    from = s;
  }
  QPoint found;
  // Cleared before the search, so afterwards it tells whether this very repeat found something.
  m_bRepeatFound = false;
  if (FindTextW(m_sLastFindText.c_str(), from, m_dwLastFindFlags, true, &found)) {
    // Leaves the cursor behind the hit, which is where the next downward repeat starts.
    HighlightText(found, static_cast<int>(m_sLastFindText.size()));
    m_bRepeatFound = true;
  }
}

void CCrystalTextView::OnEditFindPrevious() {
  const uint32_t saved = m_dwLastFindFlags;
  // Flips the direction relative to the last find: after a downward find this goes up, after an
  // upward one it goes down. The flags are restored afterwards so that OnEditRepeat keeps its own
  // direction.
  m_dwLastFindFlags ^= FIND_DIRECTION_UP;
  OnEditRepeat();
  m_dwLastFindFlags = saved;
}

bool CCrystalTextView::FindTextW(const char* pszText, const QPoint& ptStartPos, uint32_t dwFlags, bool bWrapSearch,
                                 QPoint* pptFoundPos) {
  const int last = GetLineCount() - 1;
  return FindTextInBlock(pszText, ptStartPos, QPoint(0, 0), QPoint(GetLineLength(last), last), dwFlags,
                         bWrapSearch, pptFoundPos);
}

bool CCrystalTextView::FindTextInBlock(const char* pszText, const QPoint& ptStartPos, const QPoint& ptBlockBegin,
                                       const QPoint& ptBlockEnd, uint32_t dwFlags, bool bWrapSearch,
                                       QPoint* pptFoundPos) {
  // An empty pattern would match at every position, and an empty block has no room for a hit.
  if (!pszText || !*pszText || ptBlockBegin == ptBlockEnd) return false;
  LineMatcher m;
  m.pattern = pszText;
  m.matchCase = (dwFlags & FIND_MATCH_CASE) != 0;
  m.wholeWord = (dwFlags & FIND_WHOLE_WORD) != 0;
  // Done once here, as the pattern stays the same while Prepare folds each line in turn.
  if (!m.matchCase) FoldAscii(m.pattern);
  const int count = GetLineCount();
  QPoint begin = ptBlockBegin, end = ptBlockEnd;
  if (Before(end, begin)) std::swap(begin, end);
  begin.setY(std::clamp(begin.y(), 0, count - 1));
  end.setY(std::clamp(end.y(), 0, count - 1));
  QPoint cur = ptStartPos;
  // A start outside the block is pulled to its nearer end, so both search directions can rely on
  // cur lying inside it.
  if (Before(cur, begin)) cur = begin;
  if (Before(end, cur)) cur = end;
  // Every view made here may share the matcher's single buffer, so only one line's view can be in
  // use at a time. A line without characters is an empty view, in which nothing matches.
  auto lineView = [&](int line) {
    const char* chars = GetLineChars(line);
    return chars ? m.Prepare(chars, GetLineLength(line)) : std::string_view();
  };

  if (!(dwFlags & FIND_DIRECTION_UP)) {
    for (int pass = 0; pass < 2; ++pass) {
      for (int line = cur.y(); line <= end.y(); ++line) {
        const std::string_view text = lineView(line);
        // Only the starting line begins at the cursor column; the lines below begin at 0. The
        // clamp covers a column beyond the end of the line.
        const std::size_t from = line == cur.y() ? std::min<std::size_t>(cur.x(), text.size()) : 0;
        // On the block's last line a hit must end by end.x; on other lines it may run to the end
        // of the line.
        const std::size_t limit = line == end.y() ? std::min<std::size_t>(end.x(), text.size()) : text.size();
        const std::size_t at = m.First(text, from, limit);
        if (at != std::string_view::npos) {
          if (pptFoundPos) *pptFoundPos = QPoint(static_cast<int>(at), line);
          return true;
        }
      }
      // A search that began at the block's start has already covered all of it, so wrapping would
      // only repeat the work.
      if (!bWrapSearch || cur == begin) break;
      // The rest of the block: hits that begin before where this search began.
      end = QPoint(cur.x() + static_cast<int>(m.pattern.size()) - 1, cur.y());
      cur = begin;
      bWrapSearch = false;
    }
    return false;
  }

  // Upward: the last hit that begins before the start, then the lines above it.
  for (int pass = 0; pass < 2; ++pass) {
    for (int line = cur.y(); line >= begin.y(); --line) {
      const std::string_view text = lineView(line);
      // On the starting line only hits beginning left of the cursor count; on lines above, the
      // value is beyond any possible start, so the last hit of the line wins.
      std::size_t before = line == cur.y() ? std::min<std::size_t>(cur.x(), text.size()) : text.size() + 1;
      std::size_t at = m.Last(text, before);
      // Last does not test where a hit ends, so on the block's last line this steps back from hit
      // to hit until one fits within end.x.
      while (at != std::string_view::npos && line == end.y() && at + m.pattern.size() > static_cast<std::size_t>(end.x()))
        at = at == 0 ? std::string_view::npos : m.Last(text, at);
      // Last returned the rightmost candidate, so if that one begins left of the block, no other
      // hit on this line can be inside it.
      if (at != std::string_view::npos && line == begin.y() && at < static_cast<std::size_t>(begin.x()))
        at = std::string_view::npos;
      if (at != std::string_view::npos) {
        if (pptFoundPos) *pptFoundPos = QPoint(static_cast<int>(at), line);
        return true;
      }
    }
    if (!bWrapSearch) break;
    // The second pass starts at the block's end and goes back to its beginning. Anything it finds
    // lies at or after the original start, because the first pass found nothing before it.
    cur = end;
    cur.setX(cur.x() + 1);  // hits ending at the block end still count
    bWrapSearch = false;
  }
  return false;
}

// Selects nLength bytes from the hit and puts the cursor at their end. The length is added to the
// column alone, so the text must lie within one line.
bool CCrystalTextView::HighlightText(const QPoint& ptStartPos, int nLength) {
  m_ptCursor = QPoint(ptStartPos.x() + nLength, ptStartPos.y());
  m_ptAnchor = m_ptCursor;
  QPoint start = ptStartPos;
  SetSelection(start, m_ptCursor);
  m_ptAnchor = m_ptCursor;
  m_nIdealColumn = CalculateActualOffset(m_ptCursor.y(), m_ptCursor.x());
  UpdateCaret();
  EnsureVisible(m_ptCursor);
  return true;
}

// ---- Commands ----------------------------------------------------------------------

bool CCrystalTextView::OnViewCommand(int nID) {
  if (nID >= ID_EDIT_TOGGLE_BOOKMARK0 && nID <= ID_EDIT_TOGGLE_BOOKMARK0 + 9) {
    OnToggleBookmark(nID);
    return true;
  }
  if (nID >= ID_EDIT_GO_BOOKMARK0 && nID <= ID_EDIT_GO_BOOKMARK0 + 9) {
    OnGoBookmark(nID);
    return true;
  }
  switch (nID) {
    case ID_EDIT_CLEAR_BOOKMARKS: OnClearBookmarks(); return true;
    case ID_EDIT_TOGGLE_BOOKMARK: OnToggleBookmark(); return true;
    case ID_EDIT_GOTO_NEXT_BOOKMARK: OnNextBookmark(); return true;
    case ID_EDIT_GOTO_PREV_BOOKMARK: OnPrevBookmark(); return true;
    case ID_EDIT_CLEAR_ALL_BOOKMARKS: OnClearAllBookmarks(); return true;
    case ID_EDIT_COPY: Copy(); return true;
    case ID_EDIT_FIND: OnEditFind(); return true;
    case ID_EDIT_REPEAT: OnEditRepeat(); return true;
    case ID_EDIT_FIND_PREVIOUS: OnEditFindPrevious(); return true;
    default: return false;
  }
}

// ---- Printing ----------------------------------------------------------------------

void CCrystalTextView::OnFilePageSetup() {
  QPrinter printer;
  // Margins are stored as whole hundredths of a millimetre, so the default of 1000 means 10 mm.
  const QMarginsF margins(CEditorProfile::GetProfileInt(kPageSection, "LeftMargin", 1000) / 100.0,
                          CEditorProfile::GetProfileInt(kPageSection, "TopMargin", 1000) / 100.0,
                          CEditorProfile::GetProfileInt(kPageSection, "RightMargin", 1000) / 100.0,
                          CEditorProfile::GetProfileInt(kPageSection, "BottomMargin", 1000) / 100.0);
  printer.setPageMargins(margins, QPageLayout::Millimeter);
  QPageSetupDialog dlg(&printer, this);
  // Cancelling leaves the stored margins untouched. The printer object here is temporary; printing
  // picks up new margins only through the profile.
  if (dlg.exec() != QDialog::Accepted) return;
  const QMarginsF m = printer.pageLayout().margins(QPageLayout::Millimeter);
  // Adding 0.5 rounds instead of truncating, so 12.7 mm is stored as 1270 even if the product
  // comes out slightly below it.
  CEditorProfile::WriteProfileInt(kPageSection, "LeftMargin", static_cast<int>(m.left() * 100 + 0.5));
  CEditorProfile::WriteProfileInt(kPageSection, "RightMargin", static_cast<int>(m.right() * 100 + 0.5));
  CEditorProfile::WriteProfileInt(kPageSection, "TopMargin", static_cast<int>(m.top() * 100 + 0.5));
  CEditorProfile::WriteProfileInt(kPageSection, "BottomMargin", static_cast<int>(m.bottom() * 100 + 0.5));
}

void CCrystalTextView::OnFilePrint() {
  QPrinter printer;
  QPrintDialog dlg(&printer, this);
  if (dlg.exec() != QDialog::Accepted) return;
  PrintDocument(&printer);
}

bool CCrystalTextView::PrintDocument(QPrinter* printer) {
  if (!printer) return false;
  // Puts the painter's origin at the corner of the paper, which RecalcPageLayouts relies on when
  // it applies the margins itself.
  printer->setFullPage(true);
  QPainter painter;
  if (!painter.begin(printer)) return false;
  // Must run before the layout, which measures every line with the font this call sets on the
  // painter.
  OnBeginPrinting(&painter, printer);
  RecalcPageLayouts(&painter, printer);
  // Qt reports 0 for both ends when no range was chosen, which here means all pages. A range of 2
  // to 9 in a five-page document prints 2 to 5.
  const int first = std::max(1, printer->fromPage());
  const int last = printer->toPage() > 0 ? std::min(printer->toPage(), m_nPrintPages) : m_nPrintPages;
  for (int page = first; page <= last; ++page) {
    // The printer already starts on a blank page, so a break is needed only between pages.
    if (page > first) printer->newPage();
    OnPrint(&painter, printer, page);
  }
  painter.end();
  // Clears the page table, so it has to come after the last OnPrint.
  OnEndPrinting();
  return true;
}

void CCrystalTextView::OnBeginPrinting(QPainter* pdc, QPrinter* printer) {
  // The screen font at half its size on paper, as the editor has always printed.
  QFont font = GetFont(false, false);
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Falls back to 96 dpi when there is no screen to ask.
  const double screenDpiY = screen ? screen->logicalDotsPerInchY() : 96.0;
  if (font.pixelSize() > 0) {
    // A pixel size must be scaled to the printer's resolution: 16 pixels on a 96 dpi screen become
    // 16 * 600 / 192 = 50 at 600 dpi. A point size does not depend on the device, so the other
    // branch just halves it.
    font.setPixelSize(std::max(1, static_cast<int>(font.pixelSize() * printer->logicalDpiY() / (screenDpiY * 2))));
  } else if (font.pointSizeF() > 0) {
    font.setPointSizeF(font.pointSizeF() / 2);
  }
  // Binds the font to the printer, so that its metrics are those of the paper and not of the
  // screen.
  m_pPrintFont = QFont(font, printer);
  pdc->setFont(m_pPrintFont);
}

// Works out the printable area and then the first line of each page. The area and the basic line
// height must be set before the paging loop, because PrintLineHeight uses both.
void CCrystalTextView::RecalcPageLayouts(QPainter* pdc, QPrinter* printer) {
  m_rcPage = printer->pageLayout().fullRectPixels(printer->resolution()).normalized();
  m_rcPage.moveTo(0, 0);
  m_nPrintLineHeight = std::max(1, QFontMetrics(pdc->font(), printer).boundingRect(QStringLiteral("X")).height());
  // There are 2540 hundredths of a millimetre in an inch, so a margin of 1000 at 600 dpi is 236
  // dots.
  auto toDots = [&](int hundredthsMm) { return static_cast<int>(hundredthsMm / 2540.0 * printer->resolution()); };
  m_rcPrintArea = m_rcPage.adjusted(toDots(CEditorProfile::GetProfileInt(kPageSection, "LeftMargin", 1000)),
                                    toDots(CEditorProfile::GetProfileInt(kPageSection, "TopMargin", 1000)),
                                    -toDots(CEditorProfile::GetProfileInt(kPageSection, "RightMargin", 1000)),
                                    -toDots(CEditorProfile::GetProfileInt(kPageSection, "BottomMargin", 1000)));
  // Header and footer each take one and a half line heights out of the area; PrintHeader and
  // PrintFooter compute the same band and must stay in step.
  const int band = m_nPrintLineHeight + m_nPrintLineHeight / 2;
  if (m_bPrintHeader) m_rcPrintArea.setTop(m_rcPrintArea.top() + band);
  if (m_bPrintFooter) m_rcPrintArea.setBottom(m_rcPrintArea.bottom() - band);
  m_pnPageFirstLine.clear();
  m_pnPageFirstLine.reserve(32);
  m_pnPageFirstLine.push_back(0);
  const int count = GetLineCount();
  int y = m_rcPrintArea.top() + PrintLineHeight(pdc, 0);
  for (int line = 1; line < count; ++line) {
    const int h = PrintLineHeight(pdc, line);
    y += h;
    if (y > m_rcPrintArea.bottom()) {
      m_pnPageFirstLine.push_back(line);
      y = m_rcPrintArea.top() + h;
    }
  }
  m_nPrintPages = static_cast<int>(m_pnPageFirstLine.size());
}

int CCrystalTextView::PrintLineHeight(QPainter* pdc, int nLine) {
  const int len = GetLineLength(nLine);
  if (len == 0) return m_nPrintLineHeight;
  const std::string text = ExpandChars(GetLineChars(nLine), 0, len);
  // Measures with the same width, wrap flags and expanded text as OnPrint, so that page breaks
  // match what is drawn. The very tall rectangle leaves room for a long line to wrap many times.
  const QRect bound = pdc->boundingRect(QRect(0, 0, std::max(1, m_rcPrintArea.width()), 1 << 20),
                                        Qt::TextWordWrap | Qt::TextWrapAnywhere,
                                        QString::fromUtf8(text.data(), static_cast<int>(text.size())));
  return std::max(m_nPrintLineHeight, bound.height());
}

void CCrystalTextView::OnPrint(QPainter* pdc, QPrinter*, int nPage) {
  // The page table exists only between RecalcPageLayouts and OnEndPrinting; outside that span
  // nothing is drawn.
  if (m_pnPageFirstLine.empty() || nPage < 1 || nPage > m_nPrintPages) return;
  const int first = m_pnPageFirstLine[nPage - 1];
  // A page runs up to the first line of the next one; the last page has no successor and runs to
  // the end of the text.
  const int end = nPage < m_nPrintPages ? m_pnPageFirstLine[nPage] : GetLineCount();
  if (m_bPrintHeader) PrintHeader(pdc, nPage);
  if (m_bPrintFooter) PrintFooter(pdc, nPage);
  pdc->setPen(Qt::black);
  int y = m_rcPrintArea.top();
  for (int line = first; line < end; ++line) {
    const int len = GetLineLength(line);
    if (len == 0) {
      y += m_nPrintLineHeight;
      continue;
    }
    const std::string text = ExpandChars(GetLineChars(line), 0, len);
    QRect drawn;
    pdc->drawText(QRect(m_rcPrintArea.left(), y, m_rcPrintArea.width(), m_rcPrintArea.bottom() - y),
                  Qt::TextWordWrap | Qt::TextWrapAnywhere, QString::fromUtf8(text.data(), static_cast<int>(text.size())),
                  &drawn);
    // Advances by the height actually drawn but at least one line, the same rule PrintLineHeight
    // used for paging.
    y += std::max(m_nPrintLineHeight, drawn.height());
  }
}

void CCrystalTextView::OnEndPrinting() {
  m_pPrintFont = QFont();
  m_pnPageFirstLine.clear();
  m_nPrintLineHeight = 0;
  m_nPrintPages = 0;
}

void CCrystalTextView::PrintHeader(QPainter* pdc, int nPageNum) {
  const int band = m_nPrintLineHeight + m_nPrintLineHeight / 2;
  // RecalcPageLayouts moved the area's top down by one band, so this rectangle fills the space
  // freed above the text.
  const QRect rc(m_rcPrintArea.left(), m_rcPrintArea.top() - band, m_rcPrintArea.width(), band);
  std::string text;
  GetPrintHeaderText(nPageNum, text);
  if (!text.empty()) pdc->drawText(rc, Qt::AlignHCenter | Qt::TextSingleLine, QString::fromStdString(text));
}

void CCrystalTextView::PrintFooter(QPainter* pdc, int nPageNum) {
  const int band = m_nPrintLineHeight + m_nPrintLineHeight / 2;
  const QRect rc(m_rcPrintArea.left(), m_rcPrintArea.bottom(), m_rcPrintArea.width(), band);
  std::string text;
  GetPrintFooterText(nPageNum, text);
  if (!text.empty())
    pdc->drawText(rc, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine, QString::fromStdString(text));
}

// An empty text makes PrintHeader draw nothing, though the band stays reserved while
// m_bPrintHeader is set.
void CCrystalTextView::GetPrintHeaderText(int, std::string& sText) { sText.clear(); }

void CCrystalTextView::GetPrintFooterText(int nPageNum, std::string& sText) {
  // The total is that of the whole document, even when only a range of pages is printed.
  sText = plat::CFormat("Page %d/%d", nPageNum, m_nPrintPages);
}
