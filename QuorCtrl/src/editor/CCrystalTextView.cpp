// The script text view: buffer access, column layout, fonts, colours, the colouring
// hook and painting.
#include "QuorCtrl/editor/CCrystalTextView.h"

#include <QImage>

#include <QApplication>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QRawFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "EditorText.h"
#include "QuorCtrl/editor/CScriptKeyWord.h"
#include "platform/Encoding.h"
#include "platform/NumText.h"

using editortext::CellsOf;
using editortext::IsContinuation;

namespace {

// Marks a line whose end state has not been parsed yet. A ParseLine result equal to this value
// would never count as cached, and the line would be parsed again at each request.
constexpr uint32_t kUnknownCookie = 0xFFFFFFFFu;

// Red sits in the lowest byte, the reverse of the usual RRGGBB notation: 0xC08000 gives red 0,
// green 128, blue 192.
QColor FromColorRef(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace

CCrystalTextView::CCrystalTextView(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  viewport()->setMouseTracking(true);
  viewport()->setCursor(Qt::IBeamCursor);
  // paintEvent covers the whole viewport from its own image, so a background fill by Qt beforehand
  // would be wasted.
  viewport()->setAutoFillBackground(false);
  // The bars are disabled rather than hidden when everything fits.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_lfBaseFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  m_lfBaseFont.setStyleHint(QFont::Monospace);
  m_lfBaseFont.setFixedPitch(true);
  m_pSelectTimer = new QTimer(this);
  m_pSelectTimer->setInterval(100);
  QObject::connect(m_pSelectTimer, &QTimer::timeout, [this] { OnSelectTimer(); });
  // Runs last because it stops the timer and sets the starting values that the lazy getters rely
  // on.
  ResetView();
}

// Detaching first takes this view off the buffer's list, so the buffer does not keep a pointer to
// a destroyed view.
CCrystalTextView::~CCrystalTextView() {
  DetachFromBuffer();
  // Already null if a buffer was attached, since detaching resets the view; without a buffer the
  // icons are still there to be freed.
  delete m_pMarginIcons;
  delete m_pKeyWords;
}

// ---- Buffer access -----------------------------------------------------------------

int CCrystalTextView::GetLineCount() {
  // No buffer, or one without lines, still counts as one line, so count - 1 is a valid upper bound
  // for the clamping done elsewhere.
  if (!m_pTextBuffer) return 1;
  return std::max(1, m_pTextBuffer->GetLineCount());
}

int CCrystalTextView::GetLineLength(int nLine) { return m_pTextBuffer ? m_pTextBuffer->GetLineLength(nLine) : 0; }

const char* CCrystalTextView::GetLineChars(int nLine) {
  return m_pTextBuffer ? m_pTextBuffer->GetLineChars(nLine) : nullptr;
}

uint32_t CCrystalTextView::GetLineFlags(int nLine) { return m_pTextBuffer ? m_pTextBuffer->GetLineFlags(nLine) : 0; }

// Points carry the line in y and the byte offset within the line in x, hence the swapped order in
// the buffer call.
void CCrystalTextView::GetText(const QPoint& ptStart, const QPoint& ptEnd, std::string& sText) {
  sText.clear();
  if (m_pTextBuffer)
    m_pTextBuffer->GetText(ptStart.y(), ptStart.x(), ptEnd.y(), ptEnd.x(), sText, m_pTextBuffer->GetCRLFText());
}

// Asked by AttachToBuffer when it is given null. This version supplies none, so the view then
// stays without a buffer.
CCrystalTextBuffer* CCrystalTextView::LocateTextBuffer() { return nullptr; }

int CCrystalTextView::GetLineActualLength(int nLine) {
  const int count = GetLineCount();
  if (nLine < 0 || nLine >= count) return 0;
  // A size that differs from the line count means the cache no longer matches the text, so every
  // entry is set to -1, not measured. Lengths are then filled in one by one as they are asked for.
  if (static_cast<int>(m_pnActualLength.size()) != count) m_pnActualLength.assign(count, -1);
  int& cached = m_pnActualLength[nLine];
  if (cached < 0) cached = CalculateActualOffset(nLine, GetLineLength(nLine));
  return cached;
}

// The old buffer is left before the new one is joined, and the reset comes before the scroll bars
// are computed, so that no cached length or parse state of the old text enters their ranges.
void CCrystalTextView::AttachToBuffer(CCrystalTextBuffer* pBuf) {
  if (m_pTextBuffer) m_pTextBuffer->RemoveView(this);
  if (!pBuf) pBuf = LocateTextBuffer();
  m_pTextBuffer = pBuf;
  if (m_pTextBuffer) m_pTextBuffer->AddView(this);
  ResetView();
  RecalcVertScrollBar();
  RecalcHorzScrollBar();
  viewport()->update();
}

void CCrystalTextView::DetachFromBuffer() {
  if (!m_pTextBuffer) return;
  m_pTextBuffer->RemoveView(this);
  m_pTextBuffer = nullptr;
  ResetView();
}

void CCrystalTextView::OnEditOperation(int, const char*) {}

// Returns the view to the top of the text and drops what was derived from the old one; -1 in a
// metric means that its getter measures again on demand. The base font survives, but the tab size
// goes back to 4, so a size given to SetTabSize lasts only until the next reset.
void CCrystalTextView::ResetView() {
  m_nTopLine = 0;
  m_nLeftColumn = 0;
  m_nLineHeight = m_nCharWidth = -1;
  m_nMaxLineLength = -1;
  m_nScreenLines = m_nScreenChars = -1;
  m_nIdealColumn = -1;
  m_nTabSize = 4;
  m_ptAnchor = m_ptCursor = m_ptSelStart = m_ptSelEnd = QPoint(0, 0);
  m_ptOrderedStart = m_ptOrderedEnd = QPoint(0, 0);
  delete m_pMarginIcons;
  m_pMarginIcons = nullptr;
  std::fill(std::begin(m_abFontMade), std::end(m_abFontMade), false);
  m_pdwCookies.clear();
  m_pnActualLength.clear();
  m_bMouseSelecting = m_bWordSelect = m_bLineSelect = false;
  if (m_pSelectTimer) m_pSelectTimer->stop();
  m_bVScrollLocked = m_bHScrollLocked = false;
  m_bHaveLastFind = false;
  m_bShowInactiveSel = false;
  m_bHasBookmark = false;
  m_bRepeatFound = false;
  m_bPrintHeader = false;
  m_bPrintFooter = true;
  UpdateCaret();
}

// Brings the caches and positions in line with a change in the buffer. A one-line edit tries to
// keep the colours below and the known maximum length; any other change forgets everything from
// nLineIndex on. A negative index means from the first line.
void CCrystalTextView::UpdateView(CCrystalTextView* /*pSource*/, CCrystalTextBuffer::CUpdateContext* pContext,
                                  uint32_t dwFlags, int nLineIndex) {
  if (dwFlags & CCrystalTextBuffer::UPD_RESET) {
    ResetView();
    RecalcVertScrollBar();
    RecalcHorzScrollBar();
    viewport()->update();
    return;
  }
  const int count = GetLineCount();
  int first = nLineIndex < 0 ? 0 : nLineIndex;
  bool maxKnown = false;
  bool below = true;  // the lines after the change must be coloured and drawn again
  if (dwFlags & CCrystalTextBuffer::UPD_ONE_LINE) {
    // A cache of the wrong size is left alone here, because GetParseCookie rebuilds it as a whole.
    if (first < static_cast<int>(m_pdwCookies.size()) && static_cast<int>(m_pdwCookies.size()) == count) {
      // The lines below keep their colours unless the parse state at the end of this
      // line changed (a long comment or string opened or closed here).
      const uint32_t old = m_pdwCookies[first];
      m_pdwCookies[first] = kUnknownCookie;
      // With no earlier state to compare, below stays true and everything under the line is
      // redrawn.
      if (old != kUnknownCookie) below = GetParseCookie(first) != old;
      if (below) std::fill(m_pdwCookies.begin() + first, m_pdwCookies.end(), kUnknownCookie);
    }
    if (first < static_cast<int>(m_pnActualLength.size())) {
      // One line changed: the longest line follows without a walk over every line,
      // unless the line that was the longest got shorter.
      const int old = m_pnActualLength[first];
      m_pnActualLength[first] = -1;
      if (m_nMaxLineLength >= 0 && old >= 0 && first < GetLineCount()) {
        const int now = GetLineActualLength(first);
        // With a maximum of 80, a line going from 40 to 90 gives 90 and one going from 80 to 85
        // gives 85. One going from 80 to 75 proves nothing, as another line may also have 80, so
        // the maximum is left for a full walk.
        if (old < m_nMaxLineLength || now >= old) {
          m_nMaxLineLength = std::max(m_nMaxLineLength, now);
          maxKnown = true;
        }
      }
    }
  } else {
    // Lines came or went: keep what lies before the change, forget the rest.
    for (auto* cache : {&m_pdwCookies}) {
      if (!cache->empty()) {
        // An end state depends only on its own line and those above it, so entries before the
        // change stay valid while the changed line itself must go.
        cache->resize(count, kUnknownCookie);
        if (first < count) std::fill(cache->begin() + first, cache->end(), kUnknownCookie);
      }
    }
    if (!m_pnActualLength.empty()) {
      m_pnActualLength.resize(count, -1);
      if (first < count) std::fill(m_pnActualLength.begin() + first, m_pnActualLength.end(), -1);
    }
  }
  InvalidateLines(first, below ? -1 : first, true);
  if (pContext) {
    pContext->AdjustPoint(m_ptCursor);
    pContext->AdjustPoint(m_ptSelStart);
    pContext->AdjustPoint(m_ptSelEnd);
    pContext->AdjustPoint(m_ptAnchor);
    if (m_bDraggingText) {
      pContext->AdjustPoint(m_ptDragBegin);
      pContext->AdjustPoint(m_ptDragEnd);
    }
    // The top line is adjusted like a text position, so that the same text stays at the top when
    // lines are inserted or removed above it.
    QPoint top(0, m_nTopLine);
    pContext->AdjustPoint(top);
    m_nTopLine = std::clamp(top.y(), 0, count - 1);
    UpdateCaret();
  }
  if ((dwFlags & CCrystalTextBuffer::UPD_LINE_COUNT) && !m_bVScrollLocked) RecalcVertScrollBar();
  if (dwFlags & CCrystalTextBuffer::UPD_LINE_LENGTHS) {
    if (!maxKnown) m_nMaxLineLength = -1;
    // An edit of one line widens the scrolling range at once but narrows it only when the
    // view is laid out again: a bar whose range follows every Backspace is repainted
    // with every key.
    const bool wider = GetMaxLineLength() - 1 > horizontalScrollBar()->maximum();
    if (!m_bHScrollLocked && (wider || !(dwFlags & CCrystalTextBuffer::UPD_ONE_LINE))) RecalcHorzScrollBar();
  }
}

// ---- Layout ------------------------------------------------------------------------

void CCrystalTextView::CalcLineCharDim() {
  // The regular face alone sets the cell size; bold and italic text is placed on the same grid.
  QFontMetrics fm(GetFont(false, false));
  // A pixel of leading: glyph runs are drawn unhinted, and an underscore or a descender
  // would otherwise reach into the line below.
  m_nLineHeight = std::max(1, fm.height() + 1);
  // Columns are whole pixels, so an advance of 7.6 becomes 8. The minimum of 1 keeps the divisions
  // by the cell width valid.
  m_nCharWidth = std::max(1, static_cast<int>(std::lround(QFontMetricsF(GetFont(false, false)).horizontalAdvance(QLatin1Char('X')))));
  m_nAscent = fm.ascent();
}

int CCrystalTextView::GetLineHeight() {
  if (m_nLineHeight < 0) CalcLineCharDim();
  return m_nLineHeight;
}

int CCrystalTextView::GetCharWidthW() {
  if (m_nCharWidth < 0) CalcLineCharDim();
  return m_nCharWidth;
}

// Also the x position where text starts. Even without the selection margin a strip one pixel wide
// remains, which DrawMargin fills with the background colour.
int CCrystalTextView::GetMarginWidth() const { return m_bSelMargin ? 39 : 1; }

int CCrystalTextView::GetScreenLines() {
  // Counts whole rows only: 300 pixels with 16-pixel lines give 18, although paintEvent also draws
  // the cut-off row below them.
  if (m_nScreenLines < 0) m_nScreenLines = viewport()->height() / GetLineHeight();
  return m_nScreenLines;
}

int CCrystalTextView::GetScreenChars() {
  // The margin does not hold text: a viewport of 600 pixels with a 39-pixel margin and 8-pixel
  // cells has 561 / 8 = 70 columns.
  if (m_nScreenChars < 0) m_nScreenChars = std::max(0, viewport()->width() - GetMarginWidth()) / GetCharWidthW();
  return m_nScreenChars;
}

int CCrystalTextView::GetMaxLineLength() {
  // The first call after the value was lost measures each line not yet cached, which is why
  // UpdateView tries to keep it over one-line edits.
  if (m_nMaxLineLength < 0) {
    m_nMaxLineLength = 0;
    const int count = GetLineCount();
    for (int i = 0; i < count; ++i) m_nMaxLineLength = std::max(m_nMaxLineLength, GetLineActualLength(i));
  }
  return m_nMaxLineLength;
}

// Turns a byte offset into a display column by walking the line from its start, because the width
// of a tab depends on where it begins. An offset past the end yields the length of the whole line.
int CCrystalTextView::CalculateActualOffset(int nLine, int nCharIndex) {
  if (nCharIndex < 1) return 0;
  const char* chars = GetLineChars(nLine);
  if (!chars) return 0;
  const std::string_view s(chars, std::min(nCharIndex, GetLineLength(nLine)));
  int col = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] == '\t') {
      // Moves to the next tab stop: with a tab size of 4, a tab met at column 6 adds 4 - 2 = 2 and
      // ends at 8.
      col += m_nTabSize - col % m_nTabSize;
      ++i;
    } else {
      col += CellsOf(plat::DecodeUtf8(s, i));
    }
  }
  return col;
}

// The inverse of CalculateActualOffset: finds the byte offset whose character edge lies nearest to
// a column. The result is a character start or the end of the line, never the middle of a UTF-8
// sequence.
int CCrystalTextView::ApproxActualOffset(int nLine, int nColumn) {
  if (nColumn <= 0) return 0;
  const char* chars = GetLineChars(nLine);
  const int len = GetLineLength(nLine);
  if (!chars) return 0;
  const std::string_view s(chars, len);
  int col = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    const std::size_t at = i;
    int cells = 0;
    int half = 0;
    if (s[i] == '\t') {
      cells = m_nTabSize - col % m_nTabSize;
      half = m_nTabSize / 2;
      ++i;
    } else {
      cells = CellsOf(plat::DecodeUtf8(s, i));
      half = (cells + 1) / 2;
    }
    col += cells;
    // Chooses the edge before or after the character that covers the column. For a tab over
    // columns 0 to 4, half is 2: column 2 gives the offset before the tab, column 3 the one after
    // it. A two-cell character has a half of 1, so column 1 still falls before it.
    if (col >= nColumn) return nColumn <= col - half ? static_cast<int>(at) : static_cast<int>(i);
  }
  return len;
}

// Produces the text to be drawn for nCount bytes from nOffset, with tabs turned into blanks. The
// bytes before nOffset are walked only for the starting column, without which the tabs of a piece
// in mid-line would get the wrong width.
std::string CCrystalTextView::ExpandChars(const char* pszChars, int nOffset, int nCount) {
  std::string out;
  if (nCount < 1 || !pszChars) return out;
  const std::string_view before(pszChars, nOffset);
  int col = 0;
  for (std::size_t i = 0; i < before.size();) {
    if (before[i] == '\t') {
      col += m_nTabSize - col % m_nTabSize;
      ++i;
    } else {
      col += CellsOf(plat::DecodeUtf8(before, i));
    }
  }
  const std::string_view run(pszChars + nOffset, nCount);
  if (!m_bViewTabs && run.find('\t') == std::string_view::npos) return std::string(run);
  out.reserve(run.size() + 16);
  for (std::size_t i = 0; i < run.size();) {
    const char c = run[i];
    if (c == '\t') {
      const int n = m_nTabSize - col % m_nTabSize;
      // A shown tab puts its mark in the first cell and blanks in the rest, so it takes the same n
      // cells as a hidden one.
      for (int k = 0; k < n; ++k) out += (m_bViewTabs && k == 0) ? "\xC2\xBB" : " ";
      col += n;
      ++i;
    } else if (c == ' ') {
      out += m_bViewTabs ? "\xC2\xB7" : " ";
      ++col;
      ++i;
    } else {
      const std::size_t start = i;
      col += CellsOf(plat::DecodeUtf8(run, i));
      out.append(run.substr(start, i - start));
    }
  }
  return out;
}

// Gives the parse state at the end of a line, which is the state the following line starts with. A
// negative line stands for the start of the text and has state 0, so callers may ask for
// nLineIndex - 1 without a test.
uint32_t CCrystalTextView::GetParseCookie(int nLine) {
  if (nLine < 0) return 0;
  const int count = GetLineCount();
  if (nLine >= count) nLine = count - 1;
  if (static_cast<int>(m_pdwCookies.size()) != count) m_pdwCookies.assign(count, kUnknownCookie);
  if (m_pdwCookies[nLine] != kUnknownCookie) return m_pdwCookies[nLine];
  int l = nLine;
  while (l >= 0 && m_pdwCookies[l] == kUnknownCookie) --l;
  for (int i = l + 1; i <= nLine; ++i)
    m_pdwCookies[i] = ParseLine(i == 0 ? 0 : m_pdwCookies[i - 1], i, nullptr);
  return m_pdwCookies[nLine];
}

void CCrystalTextView::InvalidateLines(int nLine1, int nLine2, bool /*bInvalidateMargin*/) {
  const int lh = GetLineHeight();
  const QRect client = viewport()->rect();
  // A second line of -1 means down to the bottom of the viewport, including the empty rows after
  // the last line.
  if (nLine2 == -1) {
    const int top = (nLine1 - m_nTopLine) * lh;
    viewport()->update(QRect(0, top, client.width(), std::max(0, client.height() - top)));
  } else {
    if (nLine2 < nLine1) std::swap(nLine1, nLine2);
    const int top = (nLine1 - m_nTopLine) * lh;
    const int bottom = (nLine2 - m_nTopLine + 1) * lh;
    viewport()->update(QRect(0, top, client.width(), bottom - top));
  }
}

QFont CCrystalTextView::GetFont(bool bItalic, bool bBold) {
  // Slots are 0 regular, 1 bold, 2 italic and 3 both. Each is derived from the base font at first
  // use, so changing that font requires clearing m_abFontMade.
  const int idx = (bItalic ? 2 : 0) + (bBold ? 1 : 0);
  if (!m_abFontMade[idx]) {
    QFont f = m_lfBaseFont;
    f.setWeight(bBold ? QFont::Bold : QFont::Normal);
    f.setItalic(bItalic);
    m_apFonts[idx] = f;
    m_abFontMade[idx] = true;
  }
  return m_apFonts[idx];
}

namespace {

// Columns are whole pixels. A fixed-pitch face whose advance at the size asked for is a
// fraction of a pixel would stand its letters apart by the rounding in every column: of
// the sizes within two pixels, the one whose advance is closest to a whole pixel is used.
QFont FitToWholeColumns(const QFont& font) {
  const QFontInfo info(font);
  // Proportional faces have no common advance to fit, and sizes under 6 are left alone because the
  // search goes two pixels lower.
  if (!info.fixedPitch() || info.pixelSize() < 6) return font;
  auto error = [&](int px) {
    QFont f = font;
    f.setPixelSize(px);
    const double advance = QFontMetricsF(f).horizontalAdvance(QLatin1Char('X'));
    return std::abs(advance - std::round(advance));
  };
  const int asked = info.pixelSize();
  int best = asked;
  double bestError = error(asked);
  // Nearer sizes come first, and a later one must be better by more than 0.02. With an advance of
  // 0.6 per pixel and 13 asked, the error is 0.2; 12 ties, 14 and 11 are worse, and 15 wins with
  // an advance of 9.0.
  for (int d : {-1, 1, -2, 2}) {
    const double e = error(asked + d);
    if (e < bestError - 0.02) {
      best = asked + d;
      bestError = e;
    }
  }
  // The caller's font goes back untouched, so a size given in points is not turned into pixels
  // needlessly.
  if (best == asked) return font;
  QFont fitted = font;
  fitted.setPixelSize(best);
  return fitted;
}

}  // namespace

void CCrystalTextView::SetFont(const QFont& font) {
  m_lfBaseFont = FitToWholeColumns(font);
  // The caches are emptied before the calls below, so that none of them works with the old cell
  // size. Line lengths are kept because they count columns, not pixels.
  m_nLineHeight = m_nCharWidth = -1;
  m_nScreenLines = m_nScreenChars = -1;
  std::fill(std::begin(m_abFontMade), std::end(m_abFontMade), false);
  RecalcVertScrollBar();
  RecalcHorzScrollBar();
  UpdateCaret();
  viewport()->update();
}

void CCrystalTextView::SetTabSize(int nTabSize) {
  // Column arithmetic takes remainders by the tab size, so zero must not get through.
  nTabSize = std::max(1, nTabSize);
  if (nTabSize == m_nTabSize) return;
  m_nTabSize = nTabSize;
  // Every line containing a tab may have a new width, so both the lengths and their maximum are
  // measured afresh.
  m_pnActualLength.clear();
  m_nMaxLineLength = -1;
  RecalcHorzScrollBar();
  viewport()->update();
  UpdateCaret();
}

void CCrystalTextView::SetViewTabs(bool bViewTabs) {
  if (bViewTabs == m_bViewTabs) return;
  m_bViewTabs = bViewTabs;
  // Marks fill cells that the tabs and blanks already took, so no length or scrolling range
  // changes and a repaint is enough.
  viewport()->update();
}

void CCrystalTextView::SetSelectionMargin(bool bSelMargin) {
  if (bSelMargin == m_bSelMargin) return;
  m_bSelMargin = bSelMargin;
  // Only the number of columns depends on the margin; the number of rows stays valid.
  m_nScreenChars = -1;
  viewport()->update();
  RecalcHorzScrollBar();
  UpdateCaret();
}

// ---- Colouring hooks ---------------------------------------------------------------

uint32_t CCrystalTextView::ParseLine(uint32_t, int, std::vector<TEXTBLOCK>*) { return 0; }

// Background and plain text follow the widget's palette, while the other colours are fixed. An
// index without a case of its own gets red.
QColor CCrystalTextView::GetColor(int nColorIndex) {
  switch (nColorIndex) {
    case COLORINDEX_WHITESPACE:
    case COLORINDEX_BKGND: return palette().color(QPalette::Base);
    case COLORINDEX_NORMALTEXT: return palette().color(QPalette::Text);
    case COLORINDEX_SELMARGIN: return FromColorRef(0xE1E1E1);
    case COLORINDEX_SELBKGND: return FromColorRef(0x000000);
    case COLORINDEX_SELTEXT: return FromColorRef(0xFFFFFF);
    case COLORINDEX_KEYWORD: return FromColorRef(0xFF0000);
    case COLORINDEX_COMMENT: return FromColorRef(0x808080);
    case COLORINDEX_NUMBER: return FromColorRef(0x000080);
    case COLORINDEX_OPERATOR: return FromColorRef(0x000000);
    case COLORINDEX_STRING: return FromColorRef(0x0000FF);
    case COLORINDEX_PREPROCESSOR: return FromColorRef(0xC08000);
    default: return FromColorRef(0x0000FF);
  }
}

// When a line has several states, execution wins over error and error over marker.
void CCrystalTextView::GetLineColors(int nLineIndex, QColor& crBkgnd, QColor& crText, bool& bDrawWhitespace) {
  const uint32_t flags = GetLineFlags(nLineIndex);
  bDrawWhitespace = true;
  crText = FromColorRef(0xFFFFFF);
  if (flags & CCrystalTextBuffer::LF_EXECUTION) {
    crBkgnd = FromColorRef(0x008000);
  } else if (flags & CCrystalTextBuffer::LF_ERROR_LINE) {
    crBkgnd = FromColorRef(0x0000FF);
  } else if (flags & CCrystalTextBuffer::LF_MARKER) {
    crBkgnd = FromColorRef(0x008080);
  } else {
    // Invalid colours tell DrawSingleLine that the line has no override, so the palette background
    // and the colour of each run apply.
    crBkgnd = QColor();
    crText = QColor();
    bDrawWhitespace = false;
  }
}

bool CCrystalTextView::GetItalic(int) { return false; }

bool CCrystalTextView::GetBold(int) { return false; }

// ---- Painting ----------------------------------------------------------------------

void CCrystalTextView::paintEvent(QPaintEvent* e) {
  // Lines are painted into an image of their own first: a glyph run drawn straight on a
  // child widget of a window ignores the widget's offset in the window's backing store,
  // and the text then lands above and left of its rows.
  const qreal dpr = viewport()->devicePixelRatioF();
  // The image is sized in device pixels: a 400 x 300 viewport at a ratio of 1.5 needs 600 x 450.
  // With the ratio set on it, the painting below still uses widget coordinates.
  QImage buffer(viewport()->size() * dpr, QImage::Format_ARGB32_Premultiplied);
  buffer.setDevicePixelRatio(dpr);
  buffer.fill(GetColor(COLORINDEX_WHITESPACE));
  QPainter p(&buffer);
  p.setFont(viewport()->font());
  const QRect client = viewport()->rect();
  const int lh = GetLineHeight();
  const int count = GetLineCount();
  const int margin = GetMarginWidth();
  // Must come before the rows, whose drawing compares text positions with the ordered ends of the
  // selection.
  PrepareSelBounds();
  int line = m_nTopLine;
  for (int y = 0; y < client.bottom() + 1; y += lh, ++line) {
    const QRect row(0, y, client.width(), lh);
    if (!row.intersects(e->rect())) continue;
    // Rows below the last line get -1, which makes both drawing methods fill the background only.
    const int idx = line < count ? line : -1;
    p.save();
    DrawMargin(&p, QRect(0, y, margin, lh), idx);
    p.restore();
    // DrawSingleLine sets a clip, a font and colours. Without the restore that clip would cut off
    // the margin of the next row and the caret.
    p.save();
    DrawSingleLine(&p, QRect(margin, y, client.width() - margin, lh), idx);
    p.restore();
  }
  if (m_rcCaret.isValid() && m_rcCaret.intersects(e->rect())) {
    // Difference with white inverts what lies beneath, so the caret turns dark on a light
    // background and light on the black selection.
    p.setCompositionMode(QPainter::CompositionMode_Difference);
    p.fillRect(m_rcCaret, Qt::white);
  }
  p.end();
  QPainter screen(viewport());
  // The target is in widget coordinates but the source in image pixels: at a ratio of 1.5, a
  // target at (100, 40) reads from (150, 60).
  screen.drawImage(e->rect(), buffer, QRectF(QPointF(e->rect().topLeft()) * dpr, QSizeF(e->rect().size()) * dpr));
}

// Draws the strip of pictures at first use and keeps it. The reference is good only until
// ResetView deletes the strip, so it should not be stored.
QPixmap& CCrystalTextView::MarginIcons() {
  if (!m_pMarginIcons) {
    // One 8 x 16 picture for each of the first 14 flag masks, in their search order.
    m_pMarginIcons = new QPixmap(14 * 8, 16);
    m_pMarginIcons->fill(Qt::transparent);
    QPainter p(m_pMarginIcons);
    const QColor kinds[3] = {QColor(0, 128, 0), QColor(255, 0, 0), QColor(200, 0, 200)};
    for (int i = 0; i < 3; ++i) {  // execution, error line, breakpoint: arrows and a dot
      QPolygon arrow;
      arrow << QPoint(i * 8 + 1, 4) << QPoint(i * 8 + 6, 8) << QPoint(i * 8 + 1, 12);
      p.setPen(Qt::NoPen);
      p.setBrush(kinds[i]);
      if (i == 2) p.drawEllipse(QRect(i * 8 + 1, 5, 6, 6));
      else p.drawPolygon(arrow);
    }
    QFont small = QApplication::font();
    small.setPixelSize(9);
    p.setFont(small);
    for (int n = 1; n <= 10; ++n) {  // numbered bookmarks 1..9 then 0
      // Slots 0 to 2 are taken by the shapes above, so number 1 starts at x = 24, slot 3, and
      // number 10, shown as 0, fills slot 12.
      const QRect cell(n * 8 + 2 * 8, 3, 8, 10);
      p.fillRect(cell.adjusted(0, 0, -1, 0), QColor(0, 0, 160));
      p.setPen(Qt::white);
      p.drawText(cell, Qt::AlignCenter, QString::number(n % 10));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 90, 200));  // unnumbered bookmark: a flag
    p.drawRect(QRect(13 * 8 + 1, 3, 5, 6));
    p.fillRect(QRect(13 * 8 + 1, 3, 1, 11), QColor(0, 0, 0));
  }
  return *m_pMarginIcons;
}

void CCrystalTextView::DrawMargin(QPainter* pdc, const QRect& rect, int nLineIndex) {
  if (!m_bSelMargin) {
    pdc->fillRect(rect, GetColor(COLORINDEX_BKGND));
    return;
  }
  pdc->fillRect(rect, FromColorRef(0xFAFAFA));
  pdc->fillRect(QRect(rect.left(), rect.top(), std::min(11, rect.width()), rect.height()),
                GetColor(COLORINDEX_SELMARGIN));
  pdc->fillRect(QRect(rect.right() - 1, rect.top(), 1, rect.height()), Qt::black);
  // Rows after the end of the text get the margin's background but neither number nor picture.
  if (nLineIndex < 0) return;
  QFont numbers = QApplication::font();
  // Digits stay between 6 and 11 pixels and otherwise 2 below the line height: a 10-pixel line
  // gets 8.
  numbers.setPixelSize(std::max(6, std::min(GetLineHeight() - 2, 11)));
  pdc->setFont(numbers);
  pdc->setPen(FromColorRef(0x808000));
  pdc->drawText(rect.adjusted(0, 2, -5, 0), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                QString::number(nLineIndex + 1));
  static const uint32_t kMasks[15] = {0x10000, 0x20000, 0x40000, 0x2,   0x4,     0x8,     0x10,    0x20,
                                      0x40,    0x80,    0x100,   0x200, 0x1,     0x80000, 0x100000};
  const uint32_t flags = GetLineFlags(nLineIndex);
  for (int i = 0; i < 15; ++i) {
    // The order of the table is the priority, and the first match ends the search: flags 0x10002
    // match 0x10000 at index 0, so the picture for 0x2 is not shown. The last mask has no picture.
    if ((flags & kMasks[i]) != kMasks[i]) continue;
    if (i < 14)
      pdc->drawPixmap(QPoint(rect.left() + 1, rect.top() + (rect.height() - 16) / 2), MarginIcons(),
                      QRect(i * 8, 0, 8, 16));
    break;
  }
}

// Paints one piece in the painter's current font, pen and background, then moves ptOrigin to its
// right end so that the next call continues there.
void CCrystalTextView::DrawLineHelperImpl(QPainter* pdc, QPoint& ptOrigin, const QRect& rcClip, const char* pszChars,
                                          int nOffset, int nCount) {
  if (nCount <= 0) return;
  const std::string text = ExpandChars(pszChars, nOffset, nCount);
  const int cw = GetCharWidthW();
  const int lh = GetLineHeight();
  // Cells of the whole piece, and the part that can be seen.
  int cells = 0;
  // Counted on the expanded text, where each tab has already become single cells.
  for (std::size_t i = 0; i < text.size();) cells += CellsOf(plat::DecodeUtf8(text, i));
  if (rcClip.right() >= ptOrigin.x()) {
    const QColor bk = pdc->background().color();
    // The background is filled for whole cells first, because glyphs placed one by one do not
    // cover the gaps between them.
    pdc->fillRect(QRect(ptOrigin.x(), rcClip.top(), cells * cw, lh).intersected(rcClip), bk);
    // Narrow characters are drawn as runs; each wide one sits on its own two cells, so
    // columns stay exact whatever advance the fallback font has.
    int x = ptOrigin.x();
    std::size_t i = 0;
    std::u16string run;
    int runX = x;
    // Each glyph of a run sits at its own column: glyphs advance by fractions of a
    // pixel, columns by whole pixels, and a run drawn as text would end past its cells
    // (the tail of a long line then lies under whatever is drawn next).
    const QRawFont raw = QRawFont::fromFont(pdc->font());
    auto flush = [&] {
      if (run.empty()) return;
      const QString s = QString::fromStdU16String(run);
      const QList<quint32> glyphs = raw.isValid() ? raw.glyphIndexesForString(s) : QList<quint32>();
      // Placing by index needs exactly one glyph per UTF-16 unit. When the counts differ, as with
      // a surrogate pair, or the raw font is invalid, the run is drawn as ordinary text.
      if (glyphs.size() == s.size()) {
        QList<QPointF> at;
        at.reserve(glyphs.size());
        // With 8-pixel cells the glyphs stand at 0, 8, 16 and so on, whatever advances the font
        // reports.
        for (qsizetype k = 0; k < glyphs.size(); ++k) at.append(QPointF(double(k) * cw, 0.0));
        QGlyphRun gr;
        gr.setRawFont(raw);
        gr.setGlyphIndexes(glyphs);
        gr.setPositions(at);
        pdc->drawGlyphRun(QPointF(runX, rcClip.top() + m_nAscent), gr);
      } else {
        pdc->drawText(QPoint(runX, rcClip.top() + m_nAscent), s);
      }
      run.clear();
    };
    while (i < text.size() && x <= rcClip.right()) {
      const std::size_t at = i;
      const char32_t cp = plat::DecodeUtf8(text, i);
      const int w = CellsOf(cp);
      if (w == 1 && cp < 0x2E80) {
        if (run.empty()) runX = x;
        run += plat::Utf8ToUtf16(std::string_view(text).substr(at, i - at));
      } else {
        // The pending run ends here, since its glyph positions count on an unbroken row of single
        // cells; the next run records its own start.
        flush();
        const QString glyph = QString::fromStdString(text.substr(at, i - at));
        pdc->drawText(QRect(x, rcClip.top(), w * cw, lh), Qt::AlignHCenter | Qt::AlignBottom, glyph);
      }
      x += w * cw;
    }
    flush();
  }
  // Limits the advance to just past the right edge, so a very long line cannot push the origin far
  // out. With the origin at 0, a right edge of 399 and 8-pixel cells, visible is 400 / 8 + 1 = 51,
  // and the origin ends at 408 at most.
  const int visible = std::max(0, (rcClip.right() + 1 - ptOrigin.x()) / cw + 1);
  ptOrigin.rx() += std::min(cells, visible) * cw;
}

void CCrystalTextView::DrawLineHelper(QPainter* pdc, QPoint& ptOrigin, const QRect& rcClip, int /*nColorIndex*/,
                                      const char* pszChars, int nOffset, int nCount, QPoint ptTextPos) {
  if (nCount <= 0) return;
  // Without focus the selection is hidden unless m_bShowInactiveSel asks for it, and the piece is
  // drawn in one go.
  if (!(m_bFocused || m_bShowInactiveSel)) {
    DrawLineHelperImpl(pdc, ptOrigin, rcClip, pszChars, nOffset, nCount);
    return;
  }
  int selBegin = 0, selEnd = 0;
  // Selection ends become offsets within the piece. For a piece of 8 bytes starting at byte 10 and
  // a selection from 12 to 30 on that line, selBegin is 2 and selEnd is cut from 20 to 8, so bytes
  // 12 to 17 are highlighted.
  if (m_ptOrderedStart.y() > ptTextPos.y()) selBegin = nCount;
  else if (m_ptOrderedStart.y() == ptTextPos.y()) selBegin = std::clamp(m_ptOrderedStart.x() - ptTextPos.x(), 0, nCount);
  if (m_ptOrderedEnd.y() > ptTextPos.y()) selEnd = nCount;
  else if (m_ptOrderedEnd.y() == ptTextPos.y()) selEnd = std::clamp(m_ptOrderedEnd.x() - ptTextPos.x(), 0, nCount);
  // Keeps the bounds in order, so that the parts before, inside and after the selection add up to
  // nCount; empty parts return at once.
  selBegin = std::min(selBegin, selEnd);
  DrawLineHelperImpl(pdc, ptOrigin, rcClip, pszChars, nOffset, selBegin);
  if (selEnd > selBegin) {
    const QPen oldPen = pdc->pen();
    const QBrush oldBk = pdc->background();
    pdc->setBackground(GetColor(COLORINDEX_SELBKGND));
    pdc->setPen(GetColor(COLORINDEX_SELTEXT));
    DrawLineHelperImpl(pdc, ptOrigin, rcClip, pszChars, nOffset + selBegin, selEnd - selBegin);
    // The part after the selection needs the colours of its run and line back.
    pdc->setPen(oldPen);
    pdc->setBackground(oldBk);
  }
  DrawLineHelperImpl(pdc, ptOrigin, rcClip, pszChars, nOffset + selEnd, nCount - selEnd);
}

// Draws a line as coloured runs, each handed to DrawLineHelper for the selection, and then fills
// the rest of the row. The shared origin carries the x position from run to run.
void CCrystalTextView::DrawSingleLine(QPainter* pdc, const QRect& rc, int nLineIndex) {
  if (nLineIndex < 0) {
    pdc->fillRect(rc, GetColor(COLORINDEX_WHITESPACE));
    return;
  }
  // Text scrolled to the left starts at an x before rc and would otherwise paint over the margin.
  pdc->setClipRect(rc);
  QColor crBkgnd, crText;
  bool bDrawWhitespace = false;
  GetLineColors(nLineIndex, crBkgnd, crText, bDrawWhitespace);
  const QColor lineBk = crBkgnd.isValid() ? crBkgnd : GetColor(COLORINDEX_BKGND);
  const int len = GetLineLength(nLineIndex);
  const int cw = GetCharWidthW();
  const bool showSel = m_bFocused || m_bShowInactiveSel;
  QRect rest = rc;
  if (len == 0) {
    // An empty line has no text to highlight, so one cell stands for its selected line break.
    if (showSel && IsInsideSelBlock(QPoint(0, nLineIndex))) {
      pdc->fillRect(QRect(rest.left(), rest.top(), cw, rest.height()), GetColor(COLORINDEX_SELBKGND));
      rest.setLeft(rest.left() + cw);
    }
    pdc->fillRect(rest, bDrawWhitespace ? lineBk : GetColor(COLORINDEX_WHITESPACE));
    return;
  }
  const char* chars = GetLineChars(nLineIndex);
  std::vector<TEXTBLOCK> blocks;
  blocks.reserve(16);
  const uint32_t cookie = ParseLine(GetParseCookie(nLineIndex - 1), nLineIndex, &blocks);
  // For the first line GetParseCookie returns 0 without sizing the cache, so the size must be
  // checked before the state is stored.
  if (static_cast<int>(m_pdwCookies.size()) == GetLineCount()) m_pdwCookies[nLineIndex] = cookie;

  // Runs out of order or outside the line are ignored; starts never split a character.
  std::vector<TEXTBLOCK> runs;
  runs.reserve(blocks.size());
  for (TEXTBLOCK b : blocks) {
    if (b.m_nStart < 0 || b.m_nStart > len) continue;
    while (b.m_nStart < len && IsContinuation(static_cast<unsigned char>(chars[b.m_nStart]))) ++b.m_nStart;
    if (!runs.empty() && b.m_nStart < runs.back().m_nStart) continue;
    // Of two runs with the same start the later one counts, as the earlier has no length. Starts
    // 0, 5, 5, 3, 9 leave 0, the second 5, and 9.
    if (!runs.empty() && b.m_nStart == runs.back().m_nStart) runs.pop_back();
    runs.push_back(b);
  }

  // Drawing begins at column 0 even when that is scrolled out: with 10 columns hidden and 8-pixel
  // cells, the origin lies 80 pixels left of rc.
  QPoint origin(rc.left() - m_nLeftColumn * cw, rc.top());
  pdc->setBackground(lineBk);
  pdc->setBackgroundMode(Qt::OpaqueMode);
  if (crText.isValid()) pdc->setPen(crText);
  auto piece = [&](int colorIndex, int from, int to) {
    if (to <= from) return;
    // A line with an override keeps the pen set above, so its runs differ only in font.
    if (!crText.isValid()) pdc->setPen(GetColor(colorIndex));
    pdc->setFont(GetFont(GetItalic(colorIndex), GetBold(colorIndex)));
    DrawLineHelper(pdc, origin, rc, colorIndex, chars, from, to - from, QPoint(from, nLineIndex));
  };
  if (runs.empty()) {
    piece(COLORINDEX_NORMALTEXT, 0, len);
  } else {
    // Text before the first run has no colour of its own and is drawn as normal text.
    piece(COLORINDEX_NORMALTEXT, 0, runs[0].m_nStart);
    for (std::size_t i = 0; i < runs.size(); ++i) {
      // Runs store only a start; each reaches to the next one or to the end of the line.
      const int end = i + 1 < runs.size() ? runs[i + 1].m_nStart : len;
      piece(runs[i].m_nColor, runs[i].m_nStart, end);
    }
  }
  // The origin now marks the end of the text. If the whole text is scrolled out to the left,
  // filling starts at the edge of rc.
  rest.setLeft(std::max(origin.x(), rc.left()));
  if (rest.left() <= rc.right()) {
    // The position after the last character stands for the line break, shown as one highlighted
    // cell when the selection runs on to the next line.
    if (showSel && IsInsideSelBlock(QPoint(len, nLineIndex))) {
      pdc->fillRect(QRect(rest.left(), rest.top(), cw, rest.height()), GetColor(COLORINDEX_SELBKGND));
      rest.setLeft(rest.left() + cw);
    }
    pdc->fillRect(rest, bDrawWhitespace ? lineBk : GetColor(COLORINDEX_WHITESPACE));
  }
}

void CCrystalTextView::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  // Only the counts of rows and columns depend on the viewport size; the cell size stays cached.
  // They are cleared before the bars are computed.
  m_nScreenLines = m_nScreenChars = -1;
  RecalcVertScrollBar();
  RecalcHorzScrollBar();
}

// ---- Status bar indicators ---------------------------------------------------------

std::string CCrystalTextView::OnUpdateIndicatorPosition() const {
  // Both numbers start at 1. The column is a byte offset, not a display column, so a tab adds 1
  // whatever its width.
  return plat::CFormat("Ln %d, Col %d", m_ptCursor.y() + 1, m_ptCursor.x() + 1);
}

// An empty text with bEnabled false is the answer both without a buffer and for a mode outside the
// three listed.
std::string CCrystalTextView::OnUpdateIndicatorCRLF(bool& bEnabled) const {
  bEnabled = false;
  if (!m_pTextBuffer) return std::string();
  switch (m_pTextBuffer->GetCRLFMode()) {
    case CCrystalTextBuffer::CRLF_DOS: bEnabled = true; return "DOS";
    case CCrystalTextBuffer::CRLF_UNIX: bEnabled = true; return "UNIX";
    case CCrystalTextBuffer::CRLF_MAC: bEnabled = true; return "MAC";
    default: return std::string();
  }
}

