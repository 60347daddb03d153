// The engine of the HTML drawer: the measuring and drawing passes, line breaking, word
// wrap, alignment, the text tags, hyperlinks, the frame clock and resource strings.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QUrl>
#include <QWidget>

#include <algorithm>

#include "QuorCtrl/html/CPPHtmlDrawer.h"
#include "html/HtmlNum.h"
#include "platform/Opener.h"

using htmlnum::MulDiv;

namespace {
// Breaks and tabs multiply a line height: keep counts from markup within reason.
constexpr int kMaxRepeat = 1000;
}  // namespace

// ---- resources ----

std::string CPPHtmlResources::GetString(unsigned id) const {
  auto it = m_strings.find(id);
  return it == m_strings.end() ? std::string() : it->second;
}
QImage CPPHtmlResources::GetBitmap(unsigned id) const {
  auto it = m_bitmaps.find(id);
  return it == m_bitmaps.end() ? QImage() : it->second;
}
QImage CPPHtmlResources::GetIcon(unsigned id) const {
  auto it = m_icons.find(id);
  return it == m_icons.end() ? QImage() : it->second;
}
CPPHtmlResources& CPPHtmlResources::Application() {
  static CPPHtmlResources bundle;
  return bundle;
}

// ---- construction ----

CPPHtmlDrawer::CPPHtmlDrawer() {
  SetListOfTags();
  SetListSpecChars();
  SetTableOfColors();
  SetDefaultCursor();
  SetImageShadow(4, 4, 50, true, 7, 7);
  SetCssStyles(nullptr);
  // The shadow of buttons, as the disabled look has always used.
  if (QGuiApplication::instance())
    m_crDisabled = CPPDrawManager::FromColor(QGuiApplication::palette().color(QPalette::Active, QPalette::Dark));
}

CPPHtmlDrawer::~CPPHtmlDrawer() = default;

void CPPHtmlDrawer::SetCallbackHyperlink(HyperlinkCallback callback, std::intptr_t value) {
  m_cbHyperlink = std::move(callback);
  m_cbHyperlinkValue = m_cbHyperlink ? value : 0;
}

void CPPHtmlDrawer::SetCallbackRepaint(RepaintCallback callback, std::intptr_t value) {
  m_cbRepaint = std::move(callback);
  m_cbRepaintValue = m_cbRepaint ? value : 0;
}

// Cursors need the application object; without one there is no pointer to show.
void CPPHtmlDrawer::SetDefaultCursor() {
  if (QGuiApplication::instance()) m_hLinkCursor = QCursor(Qt::PointingHandCursor);
}

void CPPHtmlDrawer::SetHyperlinkCursor(const QCursor* cursor) {
  if (cursor) m_hLinkCursor = *cursor;
  else SetDefaultCursor();
}

// The pointer is kept as given, so the bundle must stay alive for as long as it is set here. Null
// makes the lookups by bundle number return empty results.
void CPPHtmlDrawer::SetResourceDll(const CPPHtmlResources* bundle) { m_resources = bundle; }

bool CPPHtmlDrawer::LoadResourceDll(const std::string&, unsigned) { return false; }

QString CPPHtmlDrawer::GetStringFromResource(unsigned id) const {
  if (id == 0) return QString();
  return QString::fromStdString(CPPHtmlResources::Application().GetString(id));
}

// A named library is never loaded: its name only says the text is not the program's
// own, and the caller's bundle serves it.
QString CPPHtmlDrawer::GetStringFromDll(unsigned id, const QString&) const {
  if (id == 0 || !m_resources) return QString();
  return QString::fromStdString(m_resources->GetString(id));
}

std::string CPPHtmlDrawer::GetResCommandPrompt(unsigned id, unsigned line) {
  const QStringList lines = GetStringFromResource(id).split('\n');
  if (id == 0 || line >= unsigned(lines.size())) return std::string();
  return lines[int(line)].toStdString();
}

// ---- passes ----

void CPPHtmlDrawer::PrepareOutput(QPainter* dc, const std::string& text, QSize* size) {
  // The measuring pass: it fills the line and animation stores that DrawPreparedOutput later
  // reads, so it must come first, and again after a change to the text or the width.
  m_hDC = dc;
  m_justExtra = m_justBreaks = 0;
  m_csHtmlText = QString::fromUtf8(text.data(), int(text.size()));
  ReplaceSpecChars();
  QSize sz(0, 0);
  if (!m_csHtmlText.isEmpty()) {
    m_bIsPrepareOutput = true;
    m_arrTables.clear();
    DrawHtml(sz, QRect(0, 0, m_nMaxWidth, 0));
  }
  if (sz.width() == 0 && sz.height() == 0) m_csHtmlText.clear();
  else {
    if (m_nMaxWidth > 0 && sz.width() > m_nMaxWidth) sz.setWidth(m_nMaxWidth);
    sz += QSize(1, 1);
  }
  if (size) *size = sz;
}

void CPPHtmlDrawer::DrawPreparedOutput(QPainter* dc, const QRect& rect) {
  if (m_csHtmlText.isEmpty() || !dc) return;
  m_hDC = dc;
  m_bIsPrepareOutput = false;
  QSize sz;
  DrawHtml(sz, rect);
}

void CPPHtmlDrawer::Draw(QPainter* dc, const std::string& text, const QPoint& at) {
  QSize sz;
  PrepareOutput(dc, text, &sz);
  if (sz.width() != 0 && sz.height() != 0) DrawPreparedOutput(dc, QRect(at, sz));
}

// Splits the text at its tables and stacks the blocks: heights add up and the widest block sets
// the width. Both passes take this same path, so that line, link and strip numbers mean the same
// thing in each.
void CPPHtmlDrawer::DrawHtml(QSize& size, const QRect& rect) {
  if (m_bIsPrepareOutput) {
    m_arrLinks.clear();
    m_arrHtmlLine.clear();
    m_arrAni.clear();
  }
  // The counters start again in each pass. Those for links and strips begin at -1 because they are
  // raised before use, whereas the line counter points at the line being filled.
  m_bPastStore = false;
  m_nNumCurrLine = 0;
  m_nCurTable = m_nCurIndexLink = m_nCurIndexAni = -1;
  m_arrStack.clear();
  SetDefaultStyles(m_defStyle);
  SelectNewHtmlStyle("body", m_defStyle);
  // The painter state is saved before UpdateContext sets the font and pen, and restored at the
  // end, so the caller gets the painter back as it was.
  if (m_hDC) m_hDC->save();
  UpdateContext();

  const QString& text = m_csHtmlText;
  QRect r = rect;
  size = QSize(0, 0);
  int pos = 0;
  while (pos < text.size()) {
    if (!m_bIsPrepareOutput && m_bPastStore) break;
    int tpos = pos;
    const bool found = SearchTag(text, tpos, "table");
    if (!found) tpos = int(text.size());
    QSize block(0, 0);
    if (tpos > pos) {
      block = DrawHtmlString(text.mid(pos, tpos - pos), r);
      size.setWidth(std::max(size.width(), block.width()));
      size.rheight() += block.height();
      if (!m_bIsPrepareOutput) r.setTop(r.top() + block.height());
    }
    if (!found) break;
    const int end = SearchEndOfTable(text, tpos);
    block = DrawHtmlTable(text.mid(tpos, end - tpos), r);
    size.setWidth(std::max(size.width(), block.width()));
    size.rheight() += block.height();
    if (!m_bIsPrepareOutput) r.setTop(r.top() + block.height());
    pos = std::max(end, tpos + 1);
  }

  // Only closed lines count: the drawing pass stops where they end.
  if (m_bIsPrepareOutput && m_nNumCurrLine >= 0 && size_t(m_nNumCurrLine) < m_arrHtmlLine.size())
    m_arrHtmlLine.resize(size_t(m_nNumCurrLine));
  if (m_hDC) m_hDC->restore();
  m_hDC = nullptr;  // the painter belongs to the caller's paint
  m_arrStack.clear();
}

// Lays out one block without tables inside rect: text and tags are taken in turn, and both move
// the pen pt. The rectangle in use is put back at the end, so a call made while another block is
// laid out does not disturb it.
QSize CPPHtmlDrawer::DrawHtmlString(const QString& textIn, const QRect& rect) {
  const QString text = "<body>" + textIn + "</body>";
  const QRect savedRect = m_rect;
  m_rect = rect;
  const int firstLine = m_nNumCurrLine;
  QSize size(0, 0);
  QPoint pt(InitNewLine(rect.left()), rect.top());

  int pos = 0;
  while (pos < text.size()) {
    if (!m_bIsPrepareOutput && m_bPastStore) break;
    QString tag;
    const QString plain = SearchNextTag(text, tag, pos);
    const QString attrs = SplitTag(tag);
    if (!plain.isEmpty()) LayoutPlainText(plain, pt, size);
    if (!tag.isEmpty()) ActOnTag(tag, attrs, pt, size);
  }
  // A pen away from the start means that the last line has content and must be closed. It is
  // marked as not wrapped so that justification does not stretch it; an untouched line adds no
  // height.
  if (pt.x() != m_lineStartX) {
    m_hline.bWrappedLine = false;
    Tag_NewLine(pt, 1, size);
  }
  m_justExtra = m_justBreaks = 0;
  size.setHeight(pt.y() - rect.top());
  if (m_bIsPrepareOutput) {
    // Rules with a percentage were measured as one pixel, so their share is added now from the
    // width of the whole block: base 200 and a line of 1 with 100% give 201. Using base keeps one
    // such line from enlarging the next.
    const int base = size.width();
    for (size_t i = size_t(std::max(firstLine, 0)); i < size_t(m_nNumCurrLine) && i < m_arrHtmlLine.size(); ++i) {
      const LineInfo& li = m_arrHtmlLine[i];
      if (li.nAddPercentWidth)
        size.setWidth(std::max(size.width(), li.nWidthLine + MulDiv(base, li.nAddPercentWidth, 100)));
    }
  }
  m_rect = savedRect;
  return size;
}

// While measuring, opens an empty record for the line; while drawing, loads the record measured
// for it and turns its alignment into the starting x. The record's position is the line number, so
// both passes must break lines at the same places.
int CPPHtmlDrawer::InitNewLine(int x) {
  if (m_bIsPrepareOutput) {
    m_hline = LineInfo();
    m_hline.nHorzAlign = m_defStyle.nHorzAlign;
    m_arrHtmlLine.push_back(m_hline);
    m_lineStartX = x;
    return x;
  }
  m_justExtra = m_justBreaks = 0;
  if (m_nNumCurrLine < 0 || size_t(m_nNumCurrLine) >= m_arrHtmlLine.size()) {
    // More lines than were measured (a rectangle narrower than the measured size):
    // nothing past the store is drawn.
    m_bPastStore = true;
    m_hline = LineInfo();
    m_hline.nHeightLine = m_tmHeight;
    m_lineStartX = x;
    m_nLineWidthLeft = m_nBlanksLeft = 0;
    return x;
  }
  m_hline = m_arrHtmlLine[size_t(m_nNumCurrLine)];
  const int avail = m_rect.width();
  if (m_hline.nAddPercentWidth) m_hline.nWidthLine += MulDiv(avail, m_hline.nAddPercentWidth, 100);
  m_nLineWidthLeft = m_hline.nWidthLine;
  m_nBlanksLeft = m_hline.nSpaceChars;
  const int free = avail - m_hline.nWidthLine;
  // Only lines broken by wrapping are stretched; a line ended by a break tag or by the end of the
  // block keeps its natural width.
  if (m_hline.nHorzAlign == 3 && m_hline.bWrappedLine) {
    m_justExtra = free;
    m_justBreaks = m_hline.nSpaceChars;
  }
  // With 300 pixels available and a line of 200, centring moves the start by 50 and right
  // alignment by 100.
  if (m_hline.nHorzAlign == 1) x = m_rect.left() + free / 2;
  else if (m_hline.nHorzAlign == 2) x = m_rect.left() + free;
  // Kept after alignment because the wrapping code compares the pen with it to tell whether the
  // line is still empty.
  m_lineStartX = x;
  return x;
}

// Closes the current line and opens the next. A count above one moves down by several line heights
// but uses a single line record: height 15 and count 3 move the pen 45 pixels.
void CPPHtmlDrawer::Tag_NewLine(QPoint& pt, int count, QSize& size) {
  if (m_bIsPrepareOutput) {
    if (m_hline.nHeightLine == 0) m_hline.nHeightLine = m_tmHeight;
    size.setWidth(std::max(size.width(), pt.x() - m_rect.left()));
    m_hline.nWidthLine = pt.x() - m_rect.left();
    // Until now the height held the part above the baseline, or the tallest image; the descent is
    // added once, at closing: ascent 12 and descent 3 give 15. The drawing pass reads the finished
    // sum.
    m_hline.nHeightLine += m_hline.nDescentLine;
    if (m_nNumCurrLine >= 0 && size_t(m_nNumCurrLine) < m_arrHtmlLine.size())
      m_arrHtmlLine[size_t(m_nNumCurrLine)] = m_hline;
  }
  ++m_nNumCurrLine;
  count = std::clamp(count, 1, kMaxRepeat);
  pt.setY(pt.y() + m_hline.nHeightLine * count);
  pt.setX(InitNewLine(m_rect.left()));
}

// Tab stops are counted from the left edge of the block, and reaching the next stop uses up one
// tab: with stops every 40 and the pen at 50, two tabs go to 80 and then 120.
void CPPHtmlDrawer::Tag_Tabulation(QPoint& pt, int count) {
  count = std::clamp(count, 1, kMaxRepeat);
  const int tab = std::max(1, m_nTabSize);
  int rel = pt.x() - m_rect.left();
  if (rel % tab != 0) {
    rel = (rel >= 0 ? rel / tab + 1 : rel / tab) * tab;
    --count;
  }
  pt.setX(m_rect.left() + rel + tab * count);
}

// Includes the justification share whenever m_justExtra is set, so callers that need the natural
// width clear it first. The remainder goes to the first blanks: 10 pixels over 3 blanks are given
// as 4, 3 and 3.
int CPPHtmlDrawer::TextWidth(const QString& text) const {
  int w = m_fm ? m_fm->horizontalAdvance(text) : 0;
  if (m_justExtra != 0 && m_justBreaks > 0) {
    const int blanks = std::min(int(text.count(' ')), m_justBreaks);
    for (int i = 0; i < blanks; ++i) w += m_justExtra / m_justBreaks + (i < m_justExtra % m_justBreaks ? 1 : 0);
  }
  return w;
}

void CPPHtmlDrawer::DrawTextPiece(int x, int y, const QString& text, int width) {
  if (m_defStyle.nBkMode == 2)
    m_hDC->fillRect(QRect(x, y, width, m_tmHeight), CPPDrawManager::ToColor(m_defStyle.crBkgnd));
  m_hDC->setPen(CPPDrawManager::ToColor(m_defStyle.crText));
  if (m_justExtra == 0 || m_justBreaks <= 0) {
    m_hDC->drawText(QPoint(x, y + m_tmAscent), text);
    return;
  }
  // Justified: every blank takes its share of the extra width.
  int cx = x, start = 0, blank = 0;
  // Runs one step past the end to draw the last segment. Each segment keeps its blank, and the
  // shares follow the rule in TextWidth, so the drawn width follows the measured one.
  for (int i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != ' ') continue;
    const QString seg = text.mid(start, i - start + (i < text.size() ? 1 : 0));
    m_hDC->drawText(QPoint(cx, y + m_tmAscent), seg);
    cx += m_fm->horizontalAdvance(seg);
    if (i < text.size() && blank < m_justBreaks)
      cx += m_justExtra / m_justBreaks + (blank < m_justExtra % m_justBreaks ? 1 : 0);
    ++blank;
    start = i + 1;
  }
}

void CPPHtmlDrawer::LayoutPlainText(QString text, QPoint& pt, QSize& size) {
  switch (m_defStyle.nTextTransform) {
    case 1: text = text.toUpper(); break;
    case 2: text = text.toLower(); break;
    case 3:
      // Lowering everything first makes "hELLO wORLD" come out as "Hello World". Letters outside a
      // to z stay lower case, and the start of each run counts as the start of a word.
      text = text.toLower();
      for (int i = 0; i < text.size(); ++i)
        if ((i == 0 || text[i - 1] == ' ') && text[i] >= 'a' && text[i] <= 'z') text[i] = text[i].toUpper();
      break;
    default: break;
  }
  const int avail = m_rect.width();
  while (!text.isEmpty()) {
    if (!m_bIsPrepareOutput && m_bPastStore) return;
    const int savedExtra = m_justExtra, savedBreaks = m_justBreaks;
    // Wrapping is decided on natural widths, with justification switched off; otherwise the
    // drawing pass would see wider text and break lines elsewhere.
    m_justExtra = m_justBreaks = 0;
    const int fullWidth = TextWidth(text);
    const int y = VerticalAlignText(pt.y(), m_tmHeight);
    int room = m_rect.left() + avail - pt.x();
    QString piece;
    int width = 0;
    if (m_nMaxWidth != 0 && avail != 0 && fullWidth > room) {
      piece = GetWordWrap(text, avail, room);
      width = room;
      if (piece.isEmpty() && pt.x() == m_lineStartX) {  // always move on
        piece = text.left(1);
        text.remove(0, 1);
        width = TextWidth(piece);
      }
      room = m_rect.left() + avail - pt.x();
    } else {
      piece = text;
      text.clear();
      width = fullWidth;
    }
    m_justExtra = savedExtra;
    m_justBreaks = savedBreaks;
    if (m_bIsPrepareOutput) {
      m_hline.nHorzAlign = m_defStyle.nHorzAlign;
      m_hline.nSpaceChars += int(piece.count(' '));
    } else if (width != 0 && m_hDC) {
      // A remainder equal to the piece's own width means that it is the last on the line. Its
      // trailing blanks are cut so that they take no share and the last word reaches the right
      // edge.
      if (m_nLineWidthLeft == width && piece.endsWith(' ')) {
        int end = int(piece.size());
        while (end > 0 && piece[end - 1].isSpace()) --end;
        m_justExtra = m_justBreaks = 0;
        const QString shortened = piece.left(end);
        const int removed = width - TextWidth(shortened);
        piece = shortened;
        m_nBlanksLeft = int(piece.count(' '));
        m_nLineWidthLeft -= removed;
      }
      if (m_hline.nHorzAlign == 3 && m_hline.bWrappedLine) {
        // The extra is the room up to the right edge less the natural width still to come, spread
        // over the blanks still to come: room 300, 280 left and 4 blanks give 5 each. It is
        // renewed for each piece, so pieces in different fonts share it.
        m_justExtra = room - m_nLineWidthLeft;
        m_justBreaks = m_nBlanksLeft;
      } else {
        m_justExtra = m_justBreaks = 0;
      }
      m_nLineWidthLeft -= width;
      width = TextWidth(piece);
      if (m_defStyle.nTypeLink) StoreHyperlinkArea(pt.x(), y, pt.x() + width, y + m_tmHeight);
      DrawTextPiece(pt.x(), y, piece, width);
      m_nBlanksLeft -= int(piece.count(' '));
      if (m_defStyle.bOverlineFont)
        m_drawmanager.DrawLine(m_hDC, pt.x(), y, pt.x() + width, y, m_defStyle.crText, 1,
                               m_defStyle.nWeightFont >= 700 ? 2 : 1);
    }
    pt.setX(pt.x() + width);
    if (!text.isEmpty()) {
      m_hline.bWrappedLine = true;
      Tag_NewLine(pt, 1, size);
    }
  }
}

// room goes in as the free space and comes out as the width of the piece, which is removed from
// text. The break character itself is not counted in the test: if "one two" fits, "one two three"
// gives "one two" and leaves "three", without the blank between them.
QString CPPHtmlDrawer::GetWordWrap(QString& text, int maxWidth, int& room) {
  static const QString breaks = QStringLiteral(" -.,!:;)}]?");
  int last = -1;
  for (int i = 0; i < text.size(); ++i) {
    if (!breaks.contains(text[i])) continue;
    if (TextWidth(text.left(i)) > room) break;
    last = i;
  }
  if (last > 0) {
    int end = last + 1;
    while (end > 0 && text[end - 1].isSpace()) --end;
    const QString piece = text.left(end);
    int start = last + 1;
    while (start < text.size() && text[start].isSpace()) ++start;
    text = text.mid(start);
    room = TextWidth(piece);
    return piece;
  }
  // The space is part of a line, so a whole line may hold the word: the empty result sends the
  // caller to a new line.
  if (room != maxWidth) {
    room = 0;
    return QString();
  }
  // A word longer than a whole line: the longest prefix that fits, at least one character.
  int lo = 1, hi = int(text.size());
  while (lo < hi) {
    // Rounding up is needed because lo = mid must make progress: with lo 4 and hi 5, rounding down
    // would test 4 forever.
    const int mid = (lo + hi + 1) / 2;
    if (TextWidth(text.left(mid)) <= room) lo = mid;
    else hi = mid - 1;
  }
  const QString piece = text.left(lo);
  text = text.mid(lo);
  room = TextWidth(piece);
  return piece;
}

// While measuring, ascent and descent are collected apart so that fonts of different sizes share a
// baseline. While drawing, mode 3 puts the text on it: height 30, descent 5 and ascent 12 start
// the text 13 below the top, with the baseline at 25.
int CPPHtmlDrawer::VerticalAlignText(int y, int height) {
  if (m_bIsPrepareOutput) {
    m_hline.nHeightLine = std::max(m_hline.nHeightLine, m_tmAscent);
    m_hline.nDescentLine = std::max(m_hline.nDescentLine, height - m_tmAscent);
    return y;
  }
  const int H = m_hline.nHeightLine, D = m_hline.nDescentLine;
  switch (m_defStyle.nVertAlign) {
    case 1: return y + (H - m_tmHeight) / 2;
    case 2: return y + H - m_tmAscent;
    case 3: return y + H - m_tmAscent - D;
    default: return y;
  }
}

// An image raises the height but not the descent, so in mode 3 its lower edge stands on the text
// baseline.
int CPPHtmlDrawer::VerticalAlignImage(int y, int height) {
  if (m_bIsPrepareOutput) {
    m_hline.nHeightLine = std::max(m_hline.nHeightLine, height);
    return y;
  }
  const int H = m_hline.nHeightLine, D = m_hline.nDescentLine;
  switch (m_defStyle.nVertAlign) {
    case 1: return y + (H - height) / 2;
    case 2: return y + H - height;
    case 3: return y + H - D - height;
    default: return y;
  }
}

// Has to follow each change of font, since the widths and heights used by the layout come from the
// metrics built here and not from m_defStyle.
void CPPHtmlDrawer::UpdateContext() {
  QFont font;
  font.setFamily(m_defStyle.sFaceFont.left(31));
  // The sign is dropped, so -13 means 13 pixels, and the lower bound of 1 is there because QFont
  // refuses a pixel size of 0.
  font.setPixelSize(std::clamp(std::abs(m_defStyle.nSizeFont), 1, 4096));
  font.setWeight(QFont::Weight(std::clamp(m_defStyle.nWeightFont, 1, 1000)));
  font.setItalic(m_defStyle.bItalicFont);
  font.setUnderline(m_defStyle.bUnderlineFont);
  font.setStrikeOut(m_defStyle.bStrikeOutFont);
  m_font = font;
  m_fm = std::make_shared<QFontMetrics>(m_font, m_hDC ? m_hDC->device() : nullptr);
  m_tmHeight = m_fm->height();
  m_tmAscent = m_fm->ascent();
  if (m_hDC) {
    m_hDC->setFont(m_font);
    m_hDC->setPen(CPPDrawManager::ToColor(m_defStyle.crText));
    m_hDC->setBackgroundMode(m_defStyle.nBkMode == 2 ? Qt::OpaqueMode : Qt::TransparentMode);
    m_hDC->setBackground(CPPDrawManager::ToColor(m_defStyle.crBkgnd));
  }
}

// An opening tag saves the style together with its tag name; a closing tag restores it if the top
// of the stack has the same name. In a sequence of b, i and closing b, the last one is ignored
// because i is on top.
bool CPPHtmlDrawer::StoreRestoreStyle(bool restore) {
  bool ok = false;
  if (!restore) {
    m_arrStack.push_back(m_defStyle);
    ok = true;
  } else if (!m_arrStack.empty() && m_arrStack.back().strTag == m_defStyle.strTag) {
    m_defStyle = m_arrStack.back();
    m_arrStack.pop_back();
    ok = true;
  }
  m_defStyle.strTag.clear();
  return ok;
}

// Tags with an empty style name act at once and return; the others change the current style and go
// through the stack. Kind 0, an unknown tag, has no effect.
void CPPHtmlDrawer::ActOnTag(QString tag, const QString& attrs, QPoint& pt, QSize& size) {
  m_defStyle.strTag.clear();
  QString style;
  bool closing = false;
  const int kind = GetTagFromList(tag, style, closing);
  if (kind == 0) return;
  const int avail = m_rect.width();
  QString name;
  int p = 0;

  if (style.isEmpty()) {
    switch (kind) {
      case 6: {  // horizontal rule
        STRUCT_CHANGESTYLE cs = m_defStyle;
        cs.nBorderWidth = 1;
        SelectNewHtmlStyle("hr", cs);
        bool percent = true;
        int width = 100, thick = cs.nBorderWidth;
        COLORREF color = cs.crText;
        while (p < attrs.size()) {
          const QString v = GetNextProperty(attrs, p, name);
          if (name.isEmpty()) break;
          if (name == "width") {
            percent = IsPercentableValue(v);
            width = GetLengthUnit(v, 100);
          } else if (name == "size") {
            thick = GetLengthUnit(v, thick);
          } else if (name == "color") {
            color = GetStyleColor(v, color);
          }
        }
        if (!m_bIsEnable) color = m_crDisabled;
        if (m_bIsPrepareOutput) {
          if (percent) {
            // The final width is not settled while measuring, so the percentage is stored and one
            // pixel stands in for the rule, which also keeps the line from counting as empty.
            m_hline.nAddPercentWidth += width;
            pt.rx() += 1;
          } else {
            pt.rx() += width;
          }
          m_hline.nHeightLine = std::max(m_hline.nHeightLine, thick + 8);
          m_hline.nHorzAlign = m_defStyle.nHorzAlign;
        } else {
          const int w = percent ? MulDiv(avail, width, 100) : width;
          if (Drawing()) {
            const int yy = pt.y() + m_hline.nHeightLine / 2;
            m_drawmanager.DrawLine(m_hDC, pt.x(), yy, pt.x() + w, yy, color, 1, thick);
          }
          pt.rx() += w;
        }
        return;
      }
      case 7:
        m_hline.bWrappedLine = false;
        Tag_NewLine(pt, GetLengthUnit(attrs.mid(1), 1), size);
        return;
      case 8: {
        int count = GetLengthUnit(attrs.mid(1), 1);
        Tag_Tabulation(pt, count == 0 ? 1 : count);
        return;
      }
      case 17:
      case 18:
      case 19:
        DrawImageTag(kind, attrs, pt, size);
        return;
      case 20: {
        int id = 0;
        while (p < attrs.size()) {
          const QString v = GetNextProperty(attrs, p, name);
          if (name.isEmpty()) break;
          if (name == "idres" || name == "iddll") id = GetLengthUnit(v, 0);
        }
        const QString str = id > 0 ? GetStringFromResource(unsigned(id)) : QString();
        if (str.isEmpty()) return;
        const int w = TextWidth(str);
        const int y = VerticalAlignText(pt.y(), m_tmHeight);
        if (m_bIsPrepareOutput) m_hline.nHorzAlign = m_defStyle.nHorzAlign;
        else if (Drawing()) {
          if (m_defStyle.nTypeLink) StoreHyperlinkArea(pt.x(), y, pt.x() + w, y + m_tmHeight);
          DrawTextPiece(pt.x(), y, str, w);
        }
        pt.rx() += w;
        return;
      }
      default: return;
    }
  }

  m_defStyle.strTag = style;
  if (closing) {
    if (StoreRestoreStyle(true)) UpdateContext();
    return;
  }
  StoreRestoreStyle(false);
  switch (kind) {
    // Nested bold grows heavier: 400 becomes 800, and the next level stops at 900.
    case 1: m_defStyle.nWeightFont = std::min(900, m_defStyle.nWeightFont * 2); break;
    case 2: m_defStyle.bItalicFont = !m_defStyle.bItalicFont; break;
    case 3: m_defStyle.bUnderlineFont = !m_defStyle.bUnderlineFont; break;
    case 4: m_defStyle.bStrikeOutFont = !m_defStyle.bStrikeOutFont; break;
    case 5:
      while (p < attrs.size()) {
        const QString v = GetNextProperty(attrs, p, name);
        if (name.isEmpty()) break;
        if (name == "face") m_defStyle.sFaceFont = GetStyleString(v, m_defStyle.sFaceFont);
        else if (name == "size") m_defStyle.nSizeFont = GetLengthUnit(v, m_defStyle.nSizeFont, true);
        else if (name == "color") m_defStyle.crText = m_bIsEnable ? GetStyleColor(v, m_defStyle.crText) : m_crDisabled;
        else if (name == "style") GetStyleFontShortForm(v);
        else if (name == "weight") m_defStyle.nWeightFont = GetStyleFontWeight(v, m_defStyle.nWeightFont);
        else if (name == "bkgnd") {
          if (v.isEmpty() || v == "transparent" || !m_bIsEnable) m_defStyle.nBkMode = 1;
          else {
            m_defStyle.nBkMode = 2;
            m_defStyle.crBkgnd = GetStyleColor(v, m_defStyle.crBkgnd);
          }
        }
      }
      break;
    case 9: case 10: case 11: case 12: m_defStyle.nHorzAlign = kind - 9; break;
    case 13: m_defStyle.nVertAlign = 3; break;
    case 14: m_defStyle.nVertAlign = 0; break;
    case 15: m_defStyle.nVertAlign = 1; break;
    case 16: m_defStyle.nVertAlign = 2; break;
    case 21: SelectNewHtmlStyle(tag, m_defStyle); break;
    case 22:
      while (p < attrs.size()) {
        const QString v = GetNextProperty(attrs, p, name);
        if (name.isEmpty()) break;
        if (name == "class") SelectNewHtmlStyle("." + v, m_defStyle);
      }
      break;
    case 23:
      // href makes the link open through GotoURL and msg sends its value to the callback; if both
      // are given, the later one counts.
      m_defStyle.nTypeLink = 2;
      m_defStyle.sHyperlink.clear();
      while (p < attrs.size()) {
        const QString v = GetNextProperty(attrs, p, name);
        if (name.isEmpty()) break;
        if (name == "href") {
          m_defStyle.nTypeLink = 1;
          m_defStyle.sHyperlink = v;
        } else if (name == "msg") {
          m_defStyle.nTypeLink = 2;
          m_defStyle.sHyperlink = v;
        }
      }
      // Links are numbered by their order in the text, and the counter starts again in each pass,
      // so the number can be compared with the one saved on hover.
      ++m_nCurIndexLink;
      SelectNewHtmlStyle(m_nCurIndexLink == m_nHoverIndexLink ? "a:hover" : "a:link", m_defStyle);
      break;
    default: break;
  }
  UpdateContext();
}

// ---- hyperlinks ----

void CPPHtmlDrawer::StoreHyperlinkArea(int left, int top, int right, int bottom) {
  if (m_bIsPrepareOutput || m_defStyle.nTypeLink == 0) return;
  HyperlinkArea a;
  a.left = left;
  a.top = top;
  a.right = right;
  a.bottom = bottom;
  a.nTypeLink = m_defStyle.nTypeLink;
  a.nIndexLink = m_nCurIndexLink;
  a.sHyperlink = m_defStyle.sHyperlink;
  m_arrLinks.push_back(a);
}

// Returns the position of the area, not the link number, or -1. Edges are included and the first
// match wins.
int CPPHtmlDrawer::PtInHyperlink(const QPoint& pt) const {
  for (size_t i = 0; i < m_arrLinks.size(); ++i) {
    const HyperlinkArea& a = m_arrLinks[i];
    if (pt.x() >= a.left && pt.x() <= a.right && pt.y() >= a.top && pt.y() <= a.bottom) return int(i);
  }
  return -1;
}

bool CPPHtmlDrawer::OnSetCursor(const QPoint& point, QWidget* owner) {
  const int i = PtInHyperlink(point);
  if (i < 0) {
    // -2 stands for no hovered link; it differs from the -1 that m_nCurIndexLink holds before the
    // first link. The callback runs on a change alone, not on each mouse move.
    if (m_nHoverIndexLink != -2) {
      m_nHoverIndexLink = -2;
      CallbackOnRepaint(-2);
    }
    return false;
  }
  const HyperlinkArea& a = m_arrLinks[size_t(i)];
  if (a.nIndexLink != m_nHoverIndexLink) {
    m_nHoverIndexLink = a.nIndexLink;
    CallbackOnRepaint(a.nIndexLink);
  }
  if (a.sHyperlink.isEmpty()) return false;
  if (owner) owner->setCursor(m_hLinkCursor);
  return true;
}

void CPPHtmlDrawer::OnLButtonDown(const QPoint& point) {
  const int i = PtInHyperlink(point);
  if (i >= 0) JumpToHyperlink(i);
}

void CPPHtmlDrawer::JumpToHyperlink(int link) {
  if (link < 0 || size_t(link) >= m_arrLinks.size()) return;
  // A copy is held because the callback may set new text, which would empty m_arrLinks during the
  // call.
  const HyperlinkArea a = m_arrLinks[size_t(link)];
  if (a.sHyperlink.isEmpty()) return;
  if (a.nTypeLink == 1) GotoURL(a.sHyperlink);
  else if (a.nTypeLink == 2) CallbackOnClickHyperlink(a.sHyperlink);
}

// Only web addresses and local documents, under the suite's rule for links; relative
// paths are taken from the base file's folder.
bool CPPHtmlDrawer::GotoURL(const QString& address) {
  SetHyperlinkCursor(nullptr);
  QString target = address.trimmed();
  const QUrl url(target);
  // A scheme of one letter is a drive, as in C:/doc.html, and is passed on as a path; longer ones
  // other than the three below are refused.
  const QString scheme = url.scheme().toLower();
  if (scheme == "http" || scheme == "https" || scheme == "file") {
    // handed on as written
  } else if (scheme.size() > 1) {
    return false;  // mailto:, javascript:, custom handlers
  } else if (QFileInfo(target).isRelative() && !m_strPathBase.isEmpty()) {
    target = QFileInfo(m_strPathBase).dir().filePath(target);
  }
  return plat::OpenLink(target.toStdString()) > 0;
}

void CPPHtmlDrawer::CallbackOnClickHyperlink(const QString& target) {
  if (m_cbHyperlink) m_cbHyperlink(target.toStdString(), m_cbHyperlinkValue);
}

void CPPHtmlDrawer::CallbackOnRepaint(int link) {
  if (m_cbRepaint) m_cbRepaint(link, m_cbRepaintValue);
}

// One call is one tick and nSpeed is the number of ticks per frame: with speed 3 and 4 frames,
// each third call moves on, and frame 3 is followed by 0. The result tells the caller that a
// repaint is due.
bool CPPHtmlDrawer::OnTimer() {
  bool changed = false;
  for (AnimationRecord& a : m_arrAni) {
    if (a.nMaxImages < 1) continue;
    if (++a.nTimerCount >= a.nSpeed) {
      a.nIndex = (a.nIndex + 1) % a.nMaxImages;
      a.nTimerCount = 0;
      changed = true;
    }
  }
  return changed;
}
