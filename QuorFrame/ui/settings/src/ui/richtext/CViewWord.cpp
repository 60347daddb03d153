/*
 * Hosts a rich text editor inside a frame and keeps the frame's tool bars, ruler and status panes
 * in step with the caret. Format commands build a masked record, which is translated to a Qt
 * format and merged into the selection or the typing format. Each user edit passes through
 * OnChange, which limits the text between red brackets to three characters and rolls back an edit
 * that exceeds it, using the text and colours kept by SaveContent. Edits made by code run inside
 * Programmatic, where m_bBusy holds off these handlers and the saved copy is renewed afterwards.
 */
#include "QuorFrame/ui/CViewWord.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <algorithm>
#include <cstdio>

#include "QuorCtrl/frame/CMainToolBar.h"
#include "QuorCtrl/window/CKeyIndicators.h"
#include "QuorCtrl/window/CResizingDialog.h"
#include "QuorCtrl/window/CWndOpr.h"
#include "QuorFrame/ui/CFrameDict.h"
#include "QuorFrame/ui/CFrameWord.h"
#include "QuorFrame/ui/CRulerBar.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "platform/Opener.h"
#include "platform/UiHooks.h"
#include "ui/output/RichOutOps.h"

namespace {

constexpr std::uint32_t kAutoColor = 0xFF000000;  // no colour of its own: the default black
// Colours here hold red in the low byte, then green, then blue, so 0x0000FF is red and 0xFF0000 is
// blue.
constexpr std::uint32_t kRed = 0x0000FF;
constexpr std::uint32_t kBlue = 0xFF0000;
constexpr std::uint32_t kGrey = 0xC0C0C0;
constexpr int kTabStep = 320;  // twips

QColor ToQColor(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

std::uint32_t FromQColor(const QColor& c) {
  return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
         (static_cast<std::uint32_t>(c.blue()) << 16);
}

// Explicit black gives 0 while text without a foreground brush gives kAutoColor. The two cannot
// collide, because FromQColor leaves the top byte empty.
std::uint32_t TextColorOf(const QTextCharFormat& f) {
  return f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush
             ? FromQColor(f.foreground().color())
             : kAutoColor;
}

// OnChange recognises the brackets of a placeholder by this channel being 255. Automatic colour
// counts as black, so brackets typed in the default colour are not limited.
int RedOf(std::uint32_t c) { return c == kAutoColor ? 0 : static_cast<int>(c & 0xFF); }

// The record of one character format, every field valid.
CharFormat RecordOf(const QTextCharFormat& q, const QFont& base) {
  CharFormat f;
  if (q.fontWeight() >= QFont::Bold) f.dwEffects |= CharFormat::CFE_BOLD;
  if (q.fontItalic()) f.dwEffects |= CharFormat::CFE_ITALIC;
  if (q.fontUnderline()) f.dwEffects |= CharFormat::CFE_UNDERLINE;
  if (q.fontStrikeOut()) f.dwEffects |= CharFormat::CFE_STRIKEOUT;
  if (q.verticalAlignment() == QTextCharFormat::AlignSubScript)
    f.dwEffects |= CharFormat::CFE_SUBSCRIPT;
  if (q.verticalAlignment() == QTextCharFormat::AlignSuperScript)
    f.dwEffects |= CharFormat::CFE_SUPERSCRIPT;
  // Text without a point size of its own takes the base font's. Heights are in twips, 20 to the
  // point, and the added 0.5 rounds: 10.5 points become 210.
  const double pt = q.fontPointSize() > 0 ? q.fontPointSize() : base.pointSizeF();
  f.yHeight = static_cast<int>(pt * 20 + 0.5);
  f.crTextColor = TextColorOf(q);
  // Automatic and explicit black both end with colour 0 and differ only in the effect bit, so a
  // comparison of two records has to look at both.
  if (f.crTextColor == kAutoColor) {
    f.crTextColor = 0;
    f.dwEffects |= CharFormat::CFE_AUTOCOLOR;
  }
  if (q.hasProperty(QTextFormat::BackgroundBrush) && q.background().style() != Qt::NoBrush)
    f.crBackColor = FromQColor(q.background().color());
  else
    f.dwEffects |= CharFormat::CFE_AUTOBACKCOLOR;
  const QStringList families = q.fontFamilies().toStringList();
  f.szFaceName = families.isEmpty() ? base.family().toStdString() : families.first().toStdString();
  return f;
}

// The Qt format that carries the masked fields of a record.
QTextCharFormat QtFormatOf(const CharFormat& cf) {
  // Only masked fields become properties of q. That matters because the result is merged into
  // existing text: a property that is not set leaves the text's own value alone.
  QTextCharFormat q;
  const std::uint32_t m = cf.dwMask, e = cf.dwEffects;
  if (m & CharFormat::CFM_BOLD)
    q.setFontWeight(e & CharFormat::CFE_BOLD ? QFont::Bold : QFont::Normal);
  if (m & CharFormat::CFM_ITALIC) q.setFontItalic(e & CharFormat::CFE_ITALIC);
  if (m & CharFormat::CFM_UNDERLINE) q.setFontUnderline(e & CharFormat::CFE_UNDERLINE);
  if (m & CharFormat::CFM_STRIKEOUT) q.setFontStrikeOut(e & CharFormat::CFE_STRIKEOUT);
  // Both effects are one vertical alignment in Qt, so they exclude each other; if both bits are
  // set, superscript wins. With neither bit set the text returns to the normal line.
  if (m & CharFormat::CFM_SUPERSCRIPT) {
    if (e & CharFormat::CFE_SUPERSCRIPT)
      q.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (e & CharFormat::CFE_SUBSCRIPT)
      q.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    else
      q.setVerticalAlignment(QTextCharFormat::AlignNormal);
  }
  // A height of zero or less is skipped even when masked, so a record with no usable size leaves
  // the size as it is. 180 twips give 9 points.
  if ((m & CharFormat::CFM_SIZE) && cf.yHeight > 0) q.setFontPointSize(cf.yHeight / 20.0);
  if (m & CharFormat::CFM_COLOR) {
    // A merge can add or replace properties but not remove them, so automatic colour is written as
    // a black brush. Such text later reads back as explicit black.
    if (e & CharFormat::CFE_AUTOCOLOR)
      q.setForeground(QBrush(Qt::black));
    else
      q.setForeground(ToQColor(cf.crTextColor));
  }
  if (m & CharFormat::CFM_BACKCOLOR) {
    // A brush without a style stands for no background here; RecordOf tests for that style and
    // reports the background as automatic again.
    if (e & CharFormat::CFE_AUTOBACKCOLOR)
      q.setBackground(QBrush(Qt::NoBrush));
    else
      q.setBackground(ToQColor(cf.crBackColor));
  }
  if ((m & CharFormat::CFM_FACE) && !cf.szFaceName.empty())
    q.setFontFamilies({QString::fromStdString(cf.szFaceName)});
  return q;
}

// The colour of the character at pos.
std::uint32_t ColorAt(QTextDocument* doc, int pos) {
  // A Qt cursor reports the format of the character before its position, so it is moved to pos + 1
  // to read the one at pos. The caller must pass the index of an existing character.
  QTextCursor c(doc);
  c.setPosition(pos);
  c.setPosition(pos + 1, QTextCursor::KeepAnchor);
  return TextColorOf(c.charFormat());
}

}  // namespace

CViewWord::CViewWord(QWidget* parent) : QWidget(parent) {
  m_paraFormat.cbSize = 156;
  // Handlers are attached only after the control has its font, format and wrapping, so the set-up
  // calls above them do not run OnChange or OnSelChange on a half-built view.
  m_wndRich = new CRulerRichEdit(this);
  m_wndRich->Create(0x50301104, QRect(QPoint(0, 0), size()), this, kRichEditId);
  CharFormat cf;
  GetDefaultFormat(cf);
  // The control's default format is the one new text takes.
  QTextCharFormat def = QtFormatOf(cf);
  QFont font = m_wndRich->font();
  font.setFamilies({QString::fromUtf8(kDefaultFace)});
  // The default height of 180 twips gives a 9 point font.
  font.setPointSizeF(cf.yHeight / 20.0);
  m_wndRich->document()->setDefaultFont(font);
  m_wndRich->setCurrentCharFormat(def);
  // The 12300-twip target line of the rich edit.
  m_wndRich->setLineWrapMode(QTextEdit::FixedPixelWidth);
  m_wndRich->setLineWrapColumnOrWidth(12300 / 15);
  m_wndRich->setAcceptRichText(true);
  m_wndRich->installEventFilter(this);
  m_wndRich->onCommand = [this](int, int code) {
    if (code == CRichEditBaseCtrl::EN_CHANGE) OnChange();
  };
  connect(m_wndRich, &QTextEdit::cursorPositionChanged, this, [this] { OnSelChange(); });
  connect(m_wndRich, &QTextEdit::selectionChanged, this, [this] { OnSelChange(); });
  setFocusProxy(m_wndRich);
  if (QScreen* s = screen()) m_nLogPixelsX = static_cast<int>(s->logicalDotsPerInchX() + 0.5);
  // The first saved copy must exist before the user types, since RestoreContent compares the
  // document with it.
  SaveContent();
  FlashStateBarPane();
}

// Nothing is written on the way out: the view has no zoom of its own to keep, and the
// table view's stored zoom must stay as that view left it.
CViewWord::~CViewWord() { m_wndRich->onCommand = nullptr; }

// The colour is explicit black, not automatic, since no effect bit is set. The height of 180 twips
// equals 9 points.
void CViewWord::GetDefaultFormat(CharFormat& cf) {
  cf = CharFormat();
  cf.dwMask = 0xE000000F;
  cf.yHeight = 180;
  cf.dwEffects = 0;
  cf.crTextColor = 0;
  cf.szFaceName = kDefaultFace;
}

// Finds the frame by walking up the parent chain, and gives null when the view is not flagged as
// being in a frame or no ancestor is one. The bar getters pass that null on, so code using a bar
// has to test for it first.
CFrameWord* CViewWord::Frame() const {
  if (!m_bInFrame) return nullptr;
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* f = dynamic_cast<CFrameWord*>(w)) return f;
  return nullptr;
}

CMainToolBar* CViewWord::GetToolBarFile() const {
  CFrameWord* f = Frame();
  return f ? f->m_wndToolBarFile : nullptr;
}

CMainToolBar* CViewWord::GetToolBarEdit() const {
  CFrameWord* f = Frame();
  return f ? f->m_wndToolBarEdit : nullptr;
}

CRulerBar* CViewWord::GetRulerBar() const {
  CFrameWord* f = Frame();
  return f ? f->m_wndRulerBar : nullptr;
}

// A combo box without a parent counts as absent, so callers get either a box that sits in the bar
// or null.
QComboBox* CViewWord::SizeBox() const {
  CMainToolBar* bar = GetToolBarFile();
  return bar && bar->m_wndCombo && bar->m_wndCombo->parent() ? bar->m_wndCombo : nullptr;
}

// ---------------------------------------------------------------- formats

CharFormat& CViewWord::GetCharFormatSelection() {
  // Collects the format of every run the selection touches, then compares each with the first. The
  // returned record holds the first run's values, and its mask keeps only the fields on which all
  // runs agree. The reference points at m_charFormat, which the next call overwrites, so a caller
  // that needs the values longer takes a copy.
  const QTextCursor cur = m_wndRich->textCursor();
  const QFont base = m_wndRich->document()->defaultFont();
  std::vector<QTextCharFormat> formats;
  if (!cur.hasSelection()) {
    formats.push_back(cur.charFormat());
  } else {
    const int s = cur.selectionStart(), t = cur.selectionEnd();
    for (QTextBlock b = m_wndRich->document()->findBlock(s); b.isValid() && b.position() < t;
         b = b.next())
      for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment fr = it.fragment();
        // Both ranges exclude their end. For a selection from 10 to 12, a run covering 5 to 10 is
        // left out, because 10 > 10 is false.
        if (fr.position() + fr.length() > s && fr.position() < t)
          formats.push_back(fr.charFormat());
      }
    // A selection that covers just a paragraph end touches no run. The cursor's own format stands
    // in, so that formats.front() below is valid.
    if (formats.empty()) formats.push_back(cur.charFormat());
  }
  CharFormat first = RecordOf(formats.front(), base);
  std::uint32_t mask = 0xFC03003F | CharFormat::CFM_SIZE | CharFormat::CFM_COLOR |
                       CharFormat::CFM_FACE | CharFormat::CFM_BACKCOLOR |
                       CharFormat::CFM_SUPERSCRIPT;
  for (std::size_t i = 1; i < formats.size(); ++i) {
    const CharFormat f = RecordOf(formats[i], base);
    const std::uint32_t diff = f.dwEffects ^ first.dwEffects;
    // For bold, italic, underline and strikeout the effect bit doubles as the mask bit, so a
    // differing effect clears its own mask bit. With a bold first run and a plain second one, the
    // bold effect stays set but its mask bit goes.
    mask &= ~(diff & 0xF);
    if (diff & 0x30000) mask &= ~CharFormat::CFM_SUPERSCRIPT;
    if (f.yHeight != first.yHeight) mask &= ~CharFormat::CFM_SIZE;
    if ((f.crTextColor != first.crTextColor) || (diff & CharFormat::CFE_AUTOCOLOR))
      mask &= ~CharFormat::CFM_COLOR;
    if ((f.crBackColor != first.crBackColor) || (diff & CharFormat::CFE_AUTOBACKCOLOR))
      mask &= ~CharFormat::CFM_BACKCOLOR;
    if (f.szFaceName != first.szFaceName) mask &= ~CharFormat::CFM_FACE;
  }
  m_charFormat = first;
  m_charFormat.cbSize = 116;
  m_charFormat.dwMask = mask;
  return m_charFormat;
}

ParaFormat& CViewWord::GetParaFormatSelection() {
  // Entries past the paragraph's own stops read 0, as the rich edit reports them.
  m_paraFormat = ParaFormat();
  // The record is reset just before this, so values from an earlier paragraph cannot linger. The
  // caller gets a reference to the shared record, valid until the next call.
  m_wndRich->GetParaFormat(m_paraFormat);
  return m_paraFormat;
}

void CViewWord::SetCharFormat(CharFormat cf) {
  const QTextCharFormat q = QtFormatOf(cf);
  // With a selection the format goes into the text; without one it changes only what is typed
  // next. Unmasked fields are untouched in both cases.
  QTextCursor c = m_wndRich->textCursor();
  if (c.hasSelection())
    c.mergeCharFormat(q);
  else
    m_wndRich->mergeCurrentCharFormat(q);
}

int CViewWord::SetParaFormat(ParaFormat& pf) { return m_wndRich->SetParaFormat(pf); }
int CViewWord::SetParaFormat(PARAFORMAT2& pf) { return m_wndRich->SetParaFormat(pf); }

void CViewWord::SetCurrentFontName(const std::string& face) {
  CharFormat cf;
  cf.dwMask = CharFormat::CFM_FACE;
  cf.szFaceName = face;
  SetCharFormat(cf);
}

void CViewWord::SetCurrentFontSize(int twips) {
  CharFormat cf;
  cf.dwMask = CharFormat::CFM_SIZE;
  cf.yHeight = twips;
  SetCharFormat(cf);
}

// A nonzero bText picks the text colour, zero the background. The value kAutoColor is turned into
// the matching automatic effect and is not stored as a colour.
void CViewWord::SetCurrentFontColor(std::uint32_t color, int bText) {
  CharFormat cf;
  cf.dwMask = bText ? CharFormat::CFM_COLOR : CharFormat::CFM_BACKCOLOR;
  if (color == kAutoColor) {
    cf.dwEffects = bText ? CharFormat::CFE_AUTOCOLOR : CharFormat::CFE_AUTOBACKCOLOR;
  } else if (bText) {
    cf.crTextColor = color;
  } else {
    cf.crBackColor = color;
  }
  SetCharFormat(cf);
}

void CViewWord::SetWordWrap(int bWrap) {
  // The values are compared as plain integers, so repeated calls should pass the same number for
  // on. A change in either direction replaces the fixed line width set in the constructor.
  if (bWrap == m_bWordWrap) return;
  m_wndRich->setLineWrapMode(bWrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
  m_bWordWrap = bWrap;
}

// ---------------------------------------------------------------- window

void CViewWord::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  m_wndRich->setGeometry(rect());
  // The formatting rectangle is inset by the text margins.
  QTextFrame* root = m_wndRich->document()->rootFrame();
  // The frame format is read, changed and written back, so that its other properties survive.
  // m_nMargin is ordered left, top, right, bottom.
  QTextFrameFormat ff = root->frameFormat();
  ff.setLeftMargin(m_nMargin[0]);
  ff.setTopMargin(m_nMargin[1]);
  ff.setRightMargin(m_nMargin[2]);
  ff.setBottomMargin(m_nMargin[3]);
  root->setFrameFormat(ff);
}

void CViewWord::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  m_wndRich->setFocus();
}

bool CViewWord::eventFilter(QObject* watched, QEvent* e) {
  // Returning true swallows the key. Otherwise the editor would handle Ctrl+V itself as well, and
  // the text would be pasted twice.
  if (watched == m_wndRich && e->type() == QEvent::KeyPress &&
      PreTranslateMessage(static_cast<QKeyEvent*>(e)))
    return true;
  return QWidget::eventFilter(watched, e);
}

bool CViewWord::PreTranslateMessage(QKeyEvent* e) {
  // Escape and the two Enter keys go on to the editor before Ctrl is looked at, so they are passed
  // on with or without it.
  if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
    return false;
  if (!(e->modifiers() & Qt::ControlModifier)) return false;
  switch (e->key()) {
    case Qt::Key_C:
      return OnCommand(ID_COPY);
    case Qt::Key_V:
      return OnCommand(ID_PASTE);
    case Qt::Key_X:
      return OnCommand(ID_CUT);
    case Qt::Key_Y:
      return OnCommand(ID_REDO);
    case Qt::Key_Z:
      return OnCommand(ID_UNDO);
    default:
      return false;
  }
}

void CViewWord::OnInitialUpdate() {
  // Repaints the ruler if a change is still waiting; without a frame nothing happens.
  if (CRulerBar* ruler = GetRulerBar()) ruler->OnUpdateCmdUI();
}

// ---------------------------------------------------------------- status and tool bars

void CViewWord::FlashStateBarPane() {
  // The position shown is the end of the selection, counted from zero. The line is the paragraph
  // number, so wrapped lines are not counted: with the end at 12 in a third paragraph that starts
  // at 10, both line and column are 2.
  const QTextCursor cur = m_wndRich->textCursor();
  const int end = cur.selectionEnd();
  const QTextBlock block = m_wndRich->document()->findBlock(end);
  const int line = std::max(0, block.blockNumber());
  const int col = end - block.position();
  char one[64], two[64];
  std::snprintf(one, sizeof one, "行:%d,列:%d", line, col);
  std::snprintf(two, sizeof two, "所选字数:%d", CStringOpr::GetWordCount(m_wndRich->GetSelText()));
  CFrameWord* f = Frame();
  // Both panes must exist before either is written, because the loop below indexes 0 and 1 without
  // a further test.
  if (!f || f->m_aStatusPanes.size() < 2) return;
  for (int i = 0; i < 2; ++i) {
    CKeyIndicators::Instance().Release(f->m_aStatusPanes[static_cast<std::size_t>(i)]);
    f->m_aStatusPanes[static_cast<std::size_t>(i)]->setMinimumWidth(100);
    f->m_aStatusPanes[static_cast<std::size_t>(i)]->setText(QString::fromUtf8(i == 0 ? one : two));
  }
}

void CViewWord::UpdateToolBarStates() {
  CMainToolBar* edit = GetToolBarEdit();
  CMainToolBar* file = GetToolBarFile();
  if (!edit || !file) return;
  // A copy is taken, so narrowing the mask below does not alter the shared record. The effects are
  // those of the first selected run, and the buttons therefore follow that run when the selection
  // is mixed.
  CharFormat cf = GetCharFormatSelection();
  cf.dwMask &= 0xC400000F | CharFormat::CFM_SUPERSCRIPT;
  PARAFORMAT2 pf;
  m_wndRich->GetParaFormat(pf);
  const std::uint32_t e = cf.dwEffects;
  edit->CheckButton(ID_BOLD, e & CharFormat::CFE_BOLD);
  edit->CheckButton(ID_ITALIC, e & CharFormat::CFE_ITALIC);
  edit->CheckButton(ID_UNDERLINE, e & CharFormat::CFE_UNDERLINE);
  edit->CheckButton(ID_STRIKEOUT, e & CharFormat::CFE_STRIKEOUT);
  // The numbers tested here and for alignment are the ones that Numbering and Align write: 1 for
  // bullets, 2 for numbers, and 1, 3 and 2 for left, centre and right.
  edit->CheckButton(ID_BULLET, pf.wNumbering == 1);
  edit->CheckButton(ID_NUMBER_LIST, pf.wNumbering == 2);
  edit->CheckButton(ID_SUPERSCRIPT, e & CharFormat::CFE_SUPERSCRIPT);
  edit->CheckButton(ID_SUBSCRIPT, e & CharFormat::CFE_SUBSCRIPT);
  const bool autoColor = e & CharFormat::CFE_AUTOCOLOR;
  edit->CheckButton(ID_BLUE, !autoColor && cf.crTextColor == kBlue);
  edit->CheckButton(ID_GREY, !autoColor && cf.crTextColor == kGrey);
  // Indent and outdent are single steps without a lasting state, so their buttons are never left
  // pressed.
  edit->CheckButton(ID_INDENT, false);
  edit->CheckButton(ID_OUTDENT, false);
  file->CheckButton(ID_LEFT, pf.wAlignment == 1);
  file->CheckButton(ID_CENTER, pf.wAlignment == 3);
  file->CheckButton(ID_RIGHT, pf.wAlignment == 2);
  // The size box changes only when all selected runs share one size; with mixed sizes it keeps its
  // former text.
  if ((cf.dwMask & CharFormat::CFM_SIZE) && SizeBox()) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", CWndOpr::TurnDlgTextHeight2CAD(cf.yHeight, 100, 1.0));
    CWndOpr::SetComboString(SizeBox(), CStringOpr::TrimZero(std::string(text)));
  }
}

void CViewWord::OnSelChange() {
  // Code that edits the document moves the caret too. While m_bBusy is set those moves are
  // ignored, so the bars do not follow steps in between.
  if (m_bBusy) return;
  UpdateToolBarStates();
  PARAFORMAT pf;
  m_wndRich->GetParaFormat(pf);
  // The ruler shows the stops filled up to the grid; the paragraph keeps its own.
  int last = -1;
  for (int i = 0; i < 32; ++i)
    if (pf.rgxTabs[i] != 0) last = i;
  // Free entries after the last stop are filled in steps of 320: stops at 500 and 900 are followed
  // by 1220, 1540 and so on, and a paragraph without stops gets 320, 640, 960. When entry 31 is in
  // use there is nothing to fill.
  if (last < 31) {
    int prev = last >= 0 ? pf.rgxTabs[last] : 0;
    for (int i = last + 1; i < 32; ++i) prev = pf.rgxTabs[i] = prev + kTabStep;
  }
  if (CRulerBar* ruler = GetRulerBar()) {
    // pf is a local copy, so the filled stops reach the ruler but not the document.
    ruler->Update(pf);
    FlashStateBarPane();
  }
  if (GetToolBarFile()) UpdateToolBarStates();
}

void CViewWord::OnSizeKillFocus() {
  if (QComboBox* box = SizeBox()) ApplySizeText(box->currentText().toStdString());
}

void CViewWord::OnSizeSelChange() {
  QComboBox* box = SizeBox();
  if (!box) return;
  // This runs before OnSizeKillFocus, which reads the text of the box and applies it.
  CWndOpr::SetComboSelOKData(box);
  OnSizeKillFocus();
}

void CViewWord::OnSizeEditChange() {
  QComboBox* box = SizeBox();
  if (!box) return;
  OnSizeKillFocus();
  // The size is applied while the user is still typing, so focus returns to the box. Clearing the
  // selection keeps the next keystroke from replacing what was already typed.
  box->setFocus();
  if (QLineEdit* le = box->lineEdit()) le->deselect();
}

void CViewWord::ApplySizeText(const std::string& text) {
  QComboBox* box = SizeBox();
  // Text that does not start with a number reads as 0. The height goes to the document only if the
  // converted value is positive.
  const double number = std::atof(text.c_str());
  CharFormat cf;
  cf.dwMask = CharFormat::CFM_SIZE;
  cf.yHeight = CWndOpr::TurnCADTextHeight2Dlg(number, 100, 1.0);
  if (cf.yHeight > 0) SetCharFormat(cf);
  if (box) {
    QLineEdit* le = box->lineEdit();
    // Setting the text moves the caret to the end, so its place is noted first and put back
    // afterwards. Without this, typing in the middle of a number would jump.
    const int caret = le ? le->cursorPosition() : 0;
    box->setEditText(QString::fromStdString(text));
    if (le) le->setCursorPosition(caret);
  }
}

// ---------------------------------------------------------------- commands

bool CViewWord::OnCommand(int id) {
  // True means the id was handled, and PreTranslateMessage uses that result to decide whether to
  // swallow a key. Unknown ids give false, so that others may handle them.
  switch (id) {
    case ID_FILE_NEW:
      OnNewTab();
      return true;
    case ID_FILE_OPEN:
      OnOpen();
      return true;
    case ID_FILE_SAVE:
      OnSave();
      return true;
    case ID_UNDO:
      m_wndRich->Undo();
      // Undo and redo can change formatting without moving the caret, so the buttons are refreshed
      // here and not left to OnSelChange.
      UpdateToolBarStates();
      return true;
    case ID_REDO:
      m_wndRich->Redo();
      UpdateToolBarStates();
      return true;
    case ID_CUT:
      m_wndRich->cut();
      return true;
    case ID_COPY:
      m_wndRich->copy();
      return true;
    case ID_PASTE:
      m_wndRich->Paste(0);
      return true;
    case ID_BOLD:
      DoBold();
      return true;
    case ID_ITALIC:
      DoItalic();
      return true;
    case ID_UNDERLINE:
      DoUnderline();
      return true;
    case ID_STRIKEOUT:
      DoStrikethrough();
      return true;
    case ID_SUPERSCRIPT:
      DoSuperscript();
      return true;
    case ID_SUBSCRIPT:
      DoSubscript();
      return true;
    case ID_LEFT:
      DoLeftAlign();
      return true;
    case ID_CENTER:
      DoCenterAlign();
      return true;
    case ID_RIGHT:
      DoRightAlign();
      return true;
    case ID_INDENT:
      DoIndent();
      return true;
    case ID_OUTDENT:
      DoOutdent();
      return true;
    case ID_BULLET:
      DoBullet();
      return true;
    case ID_NUMBER_LIST:
      DoNumberList();
      return true;
    case ID_PLACEHOLDER:
      // Inserts a red pair of brackets and leaves the caret between them; OnChange limits what is
      // then typed there.
      Replace("()", 1, kDefaultFace);
      return true;
    case ID_GREY:
      ToggleColor(ID_GREY, kGrey);
      return true;
    case ID_BLUE:
      ToggleColor(ID_BLUE, kBlue);
      return true;
    case ID_DICT: {
      CFrameDict* dict = nullptr;
      CFrameDict::CreateFrame(dict, nullptr);
      return true;
    }
    case ID_HELP:
      STDGlobeInfo()->ShowHelpFile(1);
      return true;
    // These ids do nothing here but still count as handled.
    case ID_EMPTY_8044:
    case ID_SIZE_BOX:
    case ID_EDIT_BOX:
    case ID_EMPTY_8031:
    case ID_IMPORT_EXCEL:
    case ID_FORMAT:
      return true;
    default:
      return false;
  }
}

void CViewWord::OnOpen() {
  plat::FileDialogRequest req;
  req.open = true;
  req.defaultExt = "*";
  req.filter = kRtfFilter;
  std::vector<std::string> chosen;
  if (!plat::Ui().FileDialog(req, chosen) || chosen.empty()) return;
  // Loading inside Programmatic keeps the bracket limit from rejecting a file's content, and makes
  // the loaded text the state that a later rollback returns to.
  Programmatic([&] { m_wndRich->LoadRTF(chosen.front()); });
}

void CViewWord::OnSave() {
  plat::FileDialogRequest req;
  req.open = false;
  req.filter = kRtfFilter;
  std::vector<std::string> chosen;
  if (!plat::Ui().FileDialog(req, chosen) || chosen.empty()) return;
  m_wndRich->WriteRTF(chosen.front(), true);
}

void CViewWord::OnNewTab() {
  CFrameWord* f = Frame();
  if (!f || !f->m_wndTabCtrl) return;
  // The new tab is named after the number of tabs before it is added: with two tabs open it is
  // called 2.
  const std::string name = std::to_string(f->m_wndTabCtrl->GetItemCount());
  if (CViewWord* view = f->AddNewView(name, name)) CQRDocument::SendInitialUpdate(view);
}

void CViewWord::ToggleEffect(int id, std::uint32_t mask, std::uint32_t effect) {
  CMainToolBar* bar = GetToolBarEdit();
  if (!bar) return;
  // The button, not the selection, decides the new state.
  const bool on = !bar->IsButtonChecked(id);
  bar->CheckButton(id, on);
  CharFormat cf;
  // The mask names the effect in both directions; a zero effect under a set mask is what switches
  // it off.
  cf.dwMask = mask;
  cf.dwEffects = on ? effect : 0;
  SetCharFormat(cf);
  // Superscript replaces subscript, so the other button may have to be released. The refresh reads
  // both states back from the text.
  if (mask == CharFormat::CFM_SUPERSCRIPT) UpdateToolBarStates();
  // Focus goes back to the editor so that typing continues after a click on the bar.
  m_wndRich->setFocus();
}

void CViewWord::DoBold() { ToggleEffect(ID_BOLD, CharFormat::CFM_BOLD, CharFormat::CFE_BOLD); }
void CViewWord::DoItalic() {
  ToggleEffect(ID_ITALIC, CharFormat::CFM_ITALIC, CharFormat::CFE_ITALIC);
}
void CViewWord::DoUnderline() {
  ToggleEffect(ID_UNDERLINE, CharFormat::CFM_UNDERLINE, CharFormat::CFE_UNDERLINE);
}
void CViewWord::DoStrikethrough() {
  ToggleEffect(ID_STRIKEOUT, CharFormat::CFM_STRIKEOUT, CharFormat::CFE_STRIKEOUT);
}
void CViewWord::DoSuperscript() {
  ToggleEffect(ID_SUPERSCRIPT, CharFormat::CFM_SUPERSCRIPT, CharFormat::CFE_SUPERSCRIPT);
}
void CViewWord::DoSubscript() {
  ToggleEffect(ID_SUBSCRIPT, CharFormat::CFM_SUBSCRIPT, CharFormat::CFE_SUBSCRIPT);
}

void CViewWord::ToggleColor(int id, std::uint32_t color) {
  CMainToolBar* bar = GetToolBarEdit();
  if (!bar) return;
  const bool on = !bar->IsButtonChecked(id);
  bar->CheckButton(id, on);
  CharFormat cf;
  cf.dwMask = CharFormat::CFM_COLOR;
  // Switching off writes explicit black, since no automatic effect is set.
  cf.crTextColor = on ? color : 0;
  SetCharFormat(cf);
  // Colours are part of the saved copy. Without this call a later rollback could bring text back
  // in its former colour.
  SaveContent();
}

void CViewWord::Align(int id, int align) {
  CMainToolBar* bar = GetToolBarFile();
  // A pressed button is not released by a second click, because a paragraph always has some
  // alignment. It changes when another one is chosen, and the refresh below then updates all
  // three.
  if (!bar || bar->IsButtonChecked(id)) return;
  ParaFormat pf;
  pf.dwMask = PFM_ALIGNMENT;
  pf.wAlignment = static_cast<std::uint16_t>(align);
  m_wndRich->SetParaFormat(pf);
  UpdateToolBarStates();
  m_wndRich->setFocus();
}

void CViewWord::DoLeftAlign() { Align(ID_LEFT, 1); }
void CViewWord::DoCenterAlign() { Align(ID_CENTER, 3); }
void CViewWord::DoRightAlign() { Align(ID_RIGHT, 2); }

void CViewWord::DoIndent() {
  ParaFormat& now = GetParaFormatSelection();
  // Moves the indent to the first stop beyond the current one, or by 320 twips if there is none.
  // From 320 with stops at 500 and 900 the result is 500; without stops it is 640.
  int indent = now.dxStartIndent + kTabStep;
  for (int i = 0; i < 32; ++i)
    if (now.rgxTabs[i] > now.dxStartIndent) {
      indent = now.rgxTabs[i];
      break;
    }
  ParaFormat pf;
  pf.dwMask = PFM_STARTINDENT | PFM_OFFSET;
  pf.dxStartIndent = indent;
  // The offset is masked too, so the present value is passed along to keep the hanging indent
  // unchanged.
  pf.dxOffset = now.dxOffset;
  m_wndRich->SetParaFormat(pf);
  m_wndRich->setFocus();
}

void CViewWord::DoOutdent() {
  ParaFormat& now = GetParaFormatSelection();
  int indent = 0;
  for (int i = 0; i < 32; ++i)
    if (now.rgxTabs[i] < now.dxStartIndent) indent = now.rgxTabs[i];
  ParaFormat pf;
  pf.dwMask = PFM_STARTINDENT | PFM_OFFSET;
  pf.dxStartIndent = indent;
  pf.dxOffset = now.dxOffset;
  m_wndRich->SetParaFormat(pf);
  m_wndRich->setFocus();
}

void CViewWord::Numbering(int id, bool numbers) {
  CMainToolBar* bar = GetToolBarEdit();
  if (!bar) return;
  const bool on = !bar->IsButtonChecked(id);
  bar->CheckButton(id, on);
  PARAFORMAT2 pf;
  // Start and style are filled in for both kinds below, but only the mask for numbers lets them
  // take effect.
  pf.dwMask = numbers ? (PFM_NUMBERING | PFM_OFFSET | PFM_NUMBERINGSTYLE | PFM_NUMBERINGSTART)
                      : (PFM_NUMBERING | PFM_OFFSET);
  pf.wNumbering = on ? (numbers ? 2 : 1) : 0;
  // List text hangs 300 twips behind its mark, which is 20 pixels on the ruler; switching the list
  // off takes the offset back to 0.
  pf.dxOffset = on ? 300 : 0;
  pf.wNumberingStart = 1;
  pf.wNumberingStyle = 0x200;
  m_wndRich->SetParaFormat(pf);
}

void CViewWord::DoBullet() { Numbering(ID_BULLET, false); }
void CViewWord::DoNumberList() { Numbering(ID_NUMBER_LIST, true); }

void CViewWord::DoFont() {
  // The selection's format seeds the dialog. Where runs differ, face, size and bold stay as in the
  // document's default font, while italic, underline and strikeout start unticked.
  const CharFormat cf = GetCharFormatSelection();
  QFont font = m_wndRich->document()->defaultFont();
  if (cf.dwMask & CharFormat::CFM_FACE) font.setFamilies({QString::fromStdString(cf.szFaceName)});
  if ((cf.dwMask & CharFormat::CFM_SIZE) && cf.yHeight > 0) font.setPointSizeF(cf.yHeight / 20.0);
  if (cf.dwMask & CharFormat::CFM_BOLD) font.setBold(cf.dwEffects & CharFormat::CFE_BOLD);
  font.setItalic((cf.dwMask & CharFormat::CFM_ITALIC) && (cf.dwEffects & CharFormat::CFE_ITALIC));
  font.setUnderline((cf.dwMask & CharFormat::CFM_UNDERLINE) &&
                    (cf.dwEffects & CharFormat::CFE_UNDERLINE));
  font.setStrikeOut((cf.dwMask & CharFormat::CFM_STRIKEOUT) &&
                    (cf.dwEffects & CharFormat::CFE_STRIKEOUT));
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, font, this);
  if (ok) {
    CharFormat f;
    f.dwMask = 0xE000000F;
    // A font sized in pixels reports -1 points, which gives a negative height here; QtFormatOf
    // then leaves the size alone. The effects start at zero, so boxes left unticked clear their
    // effect.
    f.yHeight = static_cast<int>(chosen.pointSizeF() * 20 + 0.5);
    f.szFaceName = chosen.family().toStdString();
    if (chosen.bold()) f.dwEffects |= CharFormat::CFE_BOLD;
    if (chosen.italic()) f.dwEffects |= CharFormat::CFE_ITALIC;
    if (chosen.underline()) f.dwEffects |= CharFormat::CFE_UNDERLINE;
    if (chosen.strikeOut()) f.dwEffects |= CharFormat::CFE_STRIKEOUT;
    // The font chooser has no colour of its own: the text keeps its colour.
    f.crTextColor = cf.crTextColor;
    if (!(cf.dwMask & CharFormat::CFM_COLOR) || (cf.dwEffects & CharFormat::CFE_AUTOCOLOR))
      f.dwEffects |= CharFormat::CFE_AUTOCOLOR;
    SetCharFormat(f);
  }
  m_wndRich->setFocus();
}

void CViewWord::DoColor() {
  const CharFormat cf = GetCharFormatSelection();
  // The dialog opens on the text's colour only if the whole selection shares one explicit colour,
  // otherwise on black.
  const bool same =
      (cf.dwMask & CharFormat::CFM_COLOR) && !(cf.dwEffects & CharFormat::CFE_AUTOCOLOR);
  const QColor chosen =
      QColorDialog::getColor(same ? ToQColor(cf.crTextColor) : QColor(Qt::black), this);
  // A cancelled dialog returns an invalid colour, and the text stays as it was.
  if (chosen.isValid()) {
    CharFormat f;
    f.dwMask = CharFormat::CFM_COLOR;
    f.crTextColor = FromQColor(chosen);
    SetCharFormat(f);
  }
  m_wndRich->setFocus();
}

// ---------------------------------------------------------------- placeholders

void CViewWord::Replace(const std::string& text, int colorKind, const std::string& face) {
  Programmatic([&] {
    QTextCursor c = m_wndRich->textCursor();
    // The start is noted before inserting, because the insertion replaces the selection and moves
    // the cursor behind the new text. With the start at 10, "()" fills 10 and 11, after is 12 and
    // the caret ends at 11.
    const int start = c.selectionStart();
    c.insertText(QString::fromStdString(text));
    const int after = c.position();
    CharFormat one;
    one.dwMask = CharFormat::CFM_COLOR | CharFormat::CFM_FACE;
    // Kind 1 is red and 5 is blue; other kinds give black. Red brackets are the ones OnChange
    // watches.
    one.crTextColor = colorKind == 1 ? kRed : colorKind == 5 ? kBlue : 0;
    one.szFaceName = face;
    c.setPosition(start);
    c.setPosition(after, QTextCursor::KeepAnchor);
    c.mergeCharFormat(QtFormatOf(one));
    // Typing goes on in black, between the two marks of a placeholder.
    c.setPosition(text == "()" ? start + 1 : after);
    // The caret is placed before the typing format is set, because moving it makes the editor take
    // up the format of the text there, which is red between the brackets.
    m_wndRich->setTextCursor(c);
    CharFormat two;
    two.dwMask = CharFormat::CFM_COLOR | CharFormat::CFM_FACE;
    two.crTextColor = 0;
    two.szFaceName = kDefaultFace;
    m_wndRich->mergeCurrentCharFormat(QtFormatOf(two));
  });
}

// Runs an edit made by code with OnChange and OnSelChange held off, then accepts the result as the
// new saved copy. The former flag is put back instead of zero, so a nested call does not release
// the outer one's hold.
template <class F>
void CViewWord::Programmatic(F&& f) {
  const int busy = m_bBusy;
  m_bBusy = 1;
  f();
  m_bBusy = busy;
  SaveContent();
}

void CViewWord::SaveContent() {
  QTextDocument* doc = m_wndRich->document();
  // Indexes into the raw text equal cursor positions, with one character for each paragraph end.
  // OnChange and RestoreContent rely on this when they use an index as a position.
  const QString raw = doc->toRawText();
  m_sSavedText = raw.toStdU16String();
  // One colour is kept per character, so both arrays have the same length. Paragraph ends belong
  // to no fragment and keep kAutoColor.
  m_aSavedColors.assign(m_sSavedText.size(), kAutoColor);
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment fr = it.fragment();
      const std::uint32_t color = TextColorOf(fr.charFormat());
      for (int i = fr.position();
           i < fr.position() + fr.length() && i < static_cast<int>(m_aSavedColors.size()); ++i)
        m_aSavedColors[static_cast<std::size_t>(i)] = color;
    }
}

// Puts the saved text back by replacing only the part that differs, so formatting outside it
// survives. It reports where that part starts and returns the change in length, from which
// OnChange works out the new caret. For saved "(abc)" and present "(abcd)", the common head is 4
// and the tail 1: the "d" at 4 is removed, nothing is inserted, and the result is -1.
int CViewWord::RestoreContent(int* pFrom) {
  QTextDocument* doc = m_wndRich->document();
  const std::u16string now = doc->toRawText().toStdU16String();
  const std::u16string& old = m_sSavedText;
  std::size_t head = 0;
  while (head < now.size() && head < old.size() && now[head] == old[head]) ++head;
  std::size_t tail = 0;
  // The tail may use only what the head has left over. For saved "aa" and present "aaa" the head
  // is 2 and the tail stays 0; otherwise the two would overlap and the range to restore would run
  // backwards.
  while (tail < now.size() - head && tail < old.size() - head &&
         now[now.size() - 1 - tail] == old[old.size() - 1 - tail])
    ++tail;
  if (pFrom) *pFrom = static_cast<int>(head);
  QTextCursor c(doc);
  // Removal and insertion form one undo step.
  c.beginEditBlock();
  c.setPosition(static_cast<int>(head));
  c.setPosition(static_cast<int>(now.size() - tail), QTextCursor::KeepAnchor);
  // Read before the removal, this format supplies face, size and effects for the returning text,
  // since the saved copy holds nothing but characters and colours.
  const QTextCharFormat around = c.charFormat();
  c.removeSelectedText();
  // The removed part of the accepted text comes back run by run of equal colour.
  std::size_t i = head;
  const std::size_t stop = old.size() - tail;
  while (i < stop) {
    std::size_t j = i;
    while (j < stop && m_aSavedColors[j] == m_aSavedColors[i]) ++j;
    QTextCharFormat f = around;
    if (m_aSavedColors[i] == kAutoColor)
      f.clearForeground();
    else
      f.setForeground(ToQColor(m_aSavedColors[i]));
    QString piece = QString::fromStdU16String(old.substr(i, j - i));
    piece.replace(QChar::ParagraphSeparator, QChar('\n'));
    c.insertText(piece, f);
    i = j;
  }
  c.endEditBlock();
  return static_cast<int>(old.size()) - static_cast<int>(now.size());
}

void CViewWord::OnChange() {
  if (m_bBusy) return;
  // Set before anything is changed, because the rollback and the recolouring below alter the
  // document and would otherwise enter this handler again.
  m_bBusy = 1;
  QTextDocument* doc = m_wndRich->document();
  QTextCursor sel = m_wndRich->textCursor();
  int start = sel.selectionStart();
  int end = sel.selectionEnd();
  // Raw positions are the control's character positions (a paragraph end counts one).
  QString text = doc->toRawText();
  bool rejected = false;
  // Looks for a bracket pair near the selection that holds too much. A continue resumes the search
  // one character after the current "(".
  for (int p = 0;; ++p) {
    p = static_cast<int>(text.indexOf(QChar('('), p));
    if (p < 0) break;
    int c = static_cast<int>(text.indexOf(QChar(')'), p + 1));
    // A pair that closes before the selection was not touched by this edit. The first "(" at or
    // after the selection's end stops the search, as later ones were not touched either.
    if (c >= 0 && c < start) continue;
    if (p >= end) break;
    if (c < 0) continue;  // nothing closes it: nothing to limit
    if (RedOf(ColorAt(doc, p)) != 255 || RedOf(ColorAt(doc, c)) != 255) continue;
    const int n = static_cast<int>(text.indexOf(QChar('('), p + 1));
    // Without a later "(" the collapsed selection sits after the ")" just read.
    const std::uint32_t nextColor = n >= 0 ? ColorAt(doc, n) : ColorAt(doc, c);
    if (n >= 0 && n < start && RedOf(nextColor) == 255) continue;
    // Another "(" inside the pair makes this the outer one; it is skipped and the inner one is
    // examined next.
    if (n >= 0 && n < c) continue;
    // c - p - 1 characters lie between the brackets, so more than three are refused. In a red
    // "(abcd)", p is 0 and c is 5, and 5 > 4 rejects the edit; "(abc)" has c at 4 and passes. A
    // following "(" that is not red lifts the limit.
    if (c > p + 4 && RedOf(nextColor) == 255) {
      rejected = true;
      break;
    }
  }
  if (rejected) {
    // The caret goes back to where it was before the refused keystroke.
    int from = 0;
    const int delta = RestoreContent(&from);
    // Positions behind the restored part shift with the text but not past its start. After "d" is
    // refused in "(abcd)", start is 5, from is 4 and delta is -1, so the caret returns to 4, just
    // before the ")".
    if (start > from) start = std::max(from, start + delta);
    if (end > from) end = std::max(from, end + delta);
  } else {
    SaveContent();
  }

  text = doc->toRawText();
  // A rollback can shorten the text, and a cursor position beyond its end would be refused by Qt.
  end = std::min(end, static_cast<int>(text.size()));
  const int begin = std::min(start, end);
  CharFormat black;
  black.dwMask = CharFormat::CFM_COLOR;
  black.crTextColor = 0;
  QTextCursor c(doc);
  // With the caret behind a first character that is not a bracket, the text from the start up to
  // end is made black.
  if (begin == 1 && !text.isEmpty() && text[0] != QChar('(')) {
    c.setPosition(0);
    c.setPosition(end, QTextCursor::KeepAnchor);
    c.mergeCharFormat(QtFormatOf(black));
    // The recolouring came after the copy above was taken, so an accepted edit has to be saved
    // again with its new colour.
    if (!rejected) SaveContent();
  }
  c.setPosition(begin);
  c.setPosition(end, QTextCursor::KeepAnchor);
  // The selection is put back while m_bBusy is still set, so OnSelChange skips this move.
  m_wndRich->setTextCursor(c);
  // Typing goes on in black.
  if (!c.hasSelection()) m_wndRich->mergeCurrentCharFormat(QtFormatOf(black));
  m_bBusy = 0;
}

// ---------------------------------------------------------------- echo output

int CViewWord::GetTextLength() const { return richout::TextLength(*m_wndRich); }
void CViewWord::MoveToEnd() { richout::MoveToEnd(*m_wndRich); }
RichCharFormat CViewWord::GetSelCharFormat() const { return richout::GetSelCharFormat(*m_wndRich); }
RichParaFormat CViewWord::GetParaFormat() const { return richout::GetParaFormat(*m_wndRich); }
void CViewWord::SetSelCharFormat(const RichCharFormat& f) {
  richout::SetSelCharFormat(*m_wndRich, f);
}
void CViewWord::SetParaFormat(const RichParaFormat& p) { richout::SetParaFormat(*m_wndRich, p); }
void CViewWord::ReplaceSel(const std::string& text) {
  // Output from code goes through Programmatic, so the bracket limit does not apply to it and the
  // next keystroke is compared with the text including this output.
  Programmatic([&] { richout::ReplaceSel(*m_wndRich, text); });
}
void CViewWord::ClearAll() {
  Programmatic([&] { m_wndRich->clear(); });
}
bool CViewWord::InsertPicture(const std::string& path) {
  bool ok = false;
  // The result is carried out through ok, as Programmatic returns nothing. The saved copy is
  // renewed even when the insertion fails.
  Programmatic([&] { ok = richout::InsertPicture(*m_wndRich, path); });
  return ok;
}
bool CViewWord::LoadRTF(const std::string& rtf) {
  bool ok = false;
  Programmatic([&] { ok = richout::LoadRTF(*m_wndRich, rtf); });
  return ok;
}
std::string CViewWord::SaveRTF() const { return richout::SaveRTF(*m_wndRich); }
