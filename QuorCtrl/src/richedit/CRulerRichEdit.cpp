/*
 * Translates between the paragraph formats of a Win32 rich edit, measured in twips, and Qt's block
 * and list formats, measured in pixels, and adds rich-text paste and Shift-drop of files to the
 * link control. ParaOf turns one block into rich-edit terms; ReadParaFormat compares those values
 * over the selection, and ApplyParaFormat writes back just the fields named in dwMask. Pasted data
 * is sorted by GetAcceptableClipFormat, whose answer decides whether the RTF reader, the link
 * control or the base control inserts it.
 */
#include "QuorCtrl/richedit/CRulerRichEdit.h"

#include <QApplication>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <cmath>

#include "QuorRtf/RtfReader.h"
#include "QuorCtrl/richedit/RichTextBridge.h"

namespace {

int Twips(double px) { return static_cast<int>(std::lround(px * quorrich::kTwipsPerPixel)); }
double Px(int twips) { return twips / quorrich::kTwipsPerPixel; }

// The codes are 1 left, 2 right, 3 centred and 4 justified, the same ones ApplyParaFormat reads.
// The bits are tested one at a time because the mask also lets AlignAbsolute through.
std::uint16_t AlignOf(const QTextBlockFormat& f) {
  const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
  if (a & Qt::AlignRight) return 2;
  if (a & Qt::AlignHCenter) return 3;
  if (a & Qt::AlignJustify) return 4;
  return 1;
}

struct Para {
  int start, right, offset, before, after;
  std::uint16_t align, numbering;
  std::vector<int> tabs;
};

Para ParaOf(const QTextBlock& b) {
  const QTextBlockFormat f = b.blockFormat();
  Para p;
  // The rich edit's start indent is the first line's; the offset moves the other lines.
  double left = f.leftMargin();
  if (const QTextList* l = b.textList()) left += l->format().indent() * b.document()->indentWidth();
  // With a left margin of 40 pixels and a text indent of -20, the first line starts at 20 and the
  // offset is +20, which puts the other lines at 40; both are then stored in twips.
  p.start = Twips(left + f.textIndent());
  p.offset = Twips(-f.textIndent());
  p.right = Twips(f.rightMargin());
  p.before = Twips(f.topMargin());
  p.after = Twips(f.bottomMargin());
  p.align = AlignOf(f);
  p.numbering = 0;
  if (const QTextList* l = b.textList()) {
    if (l->format().style() == QTextListFormat::ListDisc) p.numbering = 1;
    if (l->format().style() == QTextListFormat::ListDecimal) p.numbering = 2;
  }
  // Only the positions are kept; ApplyParaFormat writes each tab back as a left tab.
  for (const QTextOption::Tab& t : f.tabPositions()) p.tabs.push_back(Twips(t.position));
  return p;
}

}  // namespace

CRulerRichEdit::CRulerRichEdit(QWidget* parent) : CUrlRichEditCtrl(parent) {
  QObject::connect(horizontalScrollBar(), &QScrollBar::sliderMoved, this, [this] { Notify(EN_HSCROLL); });
}

CRulerRichEdit::~CRulerRichEdit() = default;

// Returns the mask of the fields that are equal in all paragraphs the selection touches. The
// values themselves come from the first paragraph even where their bit is cleared, so a caller
// must test dwMask before using one.
unsigned CRulerRichEdit::ReadParaFormat(PARAFORMAT& pf, PARAFORMAT2* pf2) {
  std::vector<Para> paras;
  const QTextCursor c = textCursor();
  const int s = c.selectionStart(), t = c.selectionEnd();
  for (QTextBlock b = document()->findBlock(s); b.isValid(); b = b.next()) {
    paras.push_back(ParaOf(b));
    // A block's length includes its separator, so a selection that ends at the very start of the
    // next paragraph takes that one in too: position 0, length 6 and an end of 6 give 6 > 6, which
    // is false, and the loop goes on.
    if (b.position() + b.length() > t) break;
  }
  if (paras.empty()) return 0;
  const Para& p0 = paras.front();
  unsigned mask = PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET | PFM_ALIGNMENT | PFM_TABSTOPS | PFM_NUMBERING;
  if (pf2) mask |= PFM_SPACEBEFORE | PFM_SPACEAFTER;
  for (const Para& p : paras) {
    if (p.start != p0.start) mask &= ~PFM_STARTINDENT;
    if (p.right != p0.right) mask &= ~PFM_RIGHTINDENT;
    if (p.offset != p0.offset) mask &= ~PFM_OFFSET;
    if (p.align != p0.align) mask &= ~PFM_ALIGNMENT;
    if (p.tabs != p0.tabs) mask &= ~PFM_TABSTOPS;
    if (p.numbering != p0.numbering) mask &= ~PFM_NUMBERING;
    if (p.before != p0.before) mask &= ~PFM_SPACEBEFORE;
    if (p.after != p0.after) mask &= ~PFM_SPACEAFTER;
  }
  pf.dwMask = mask;
  pf.dxStartIndent = p0.start;
  pf.dxRightIndent = p0.right;
  pf.dxOffset = p0.offset;
  pf.wAlignment = p0.align;
  pf.wNumbering = p0.numbering;
  pf.cTabCount = static_cast<std::int16_t>(std::min<std::size_t>(p0.tabs.size(), 32));
  for (int i = 0; i < pf.cTabCount; ++i) pf.rgxTabs[i] = p0.tabs[static_cast<std::size_t>(i)];
  if (pf2) {
    pf2->dySpaceBefore = p0.before;
    pf2->dySpaceAfter = p0.after;
  }
  return mask;
}

unsigned CRulerRichEdit::GetParaFormat(PARAFORMAT2& pf) {
  pf.cbSize = 188;
  return ReadParaFormat(pf, &pf);
}

unsigned CRulerRichEdit::GetParaFormat(PARAFORMAT& pf) {
  pf.cbSize = 156;
  return ReadParaFormat(pf, nullptr);
}

int CRulerRichEdit::ApplyParaFormat(const PARAFORMAT& pf, const PARAFORMAT2* pf2) {
  QTextCursor c = textCursor();
  const int s = c.selectionStart(), t = c.selectionEnd();
  std::vector<QTextBlock> blocks;
  for (QTextBlock b = document()->findBlock(s); b.isValid(); b = b.next()) {
    blocks.push_back(b);
    if (b.position() + b.length() > t) break;
  }
  c.beginEditBlock();
  for (const QTextBlock& b : blocks) {
    // Start and offset are stored jointly in Qt's left margin and text indent, so when only one is
    // given the other is taken from the block. A new start of 500 with a present offset of 200
    // gives a left margin of 700 and a text indent of -200, in twips.
    const Para now = ParaOf(b);
    QTextBlockFormat f = b.blockFormat();
    const int start = (pf.dwMask & PFM_STARTINDENT) ? pf.dxStartIndent : now.start;
    const int offset = (pf.dwMask & PFM_OFFSET) ? pf.dxOffset : now.offset;
    if (pf.dwMask & (PFM_STARTINDENT | PFM_OFFSET)) {
      f.setLeftMargin(Px(start + offset));
      f.setTextIndent(Px(-offset));
    }
    if (pf.dwMask & PFM_RIGHTINDENT) f.setRightMargin(Px(pf.dxRightIndent));
    if (pf.dwMask & PFM_ALIGNMENT) {
      switch (pf.wAlignment) {
        case 2: f.setAlignment(Qt::AlignRight | Qt::AlignAbsolute); break;
        case 3: f.setAlignment(Qt::AlignHCenter); break;
        case 4: f.setAlignment(Qt::AlignJustify); break;
        default: f.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute); break;
      }
    }
    if (pf.dwMask & PFM_TABSTOPS) {
      QList<QTextOption::Tab> tabs;
      // A count of 0 with the mask bit set clears the paragraph's tabs.
      const int n = std::clamp<int>(pf.cTabCount, 0, 32);
      for (int i = 0; i < n; ++i) tabs.append(QTextOption::Tab(Px(pf.rgxTabs[i]), QTextOption::LeftTab));
      f.setTabPositions(tabs);
    }
    if (pf2 && (pf.dwMask & PFM_SPACEBEFORE)) f.setTopMargin(Px(pf2->dySpaceBefore));
    if (pf2 && (pf.dwMask & PFM_SPACEAFTER)) f.setBottomMargin(Px(pf2->dySpaceAfter));
    QTextCursor bc(b);
    bc.setBlockFormat(f);
    if (pf.dwMask & PFM_NUMBERING) {
      // Any code other than 1 or 2 takes the paragraph out of its list.
      const QTextListFormat::Style want = pf.wNumbering == 1   ? QTextListFormat::ListDisc
                                          : pf.wNumbering == 2 ? QTextListFormat::ListDecimal
                                                               : QTextListFormat::ListStyleUndefined;
      QTextList* list = b.textList();
      if (list && list->format().style() != want) {
        list->remove(b);
        list = nullptr;
      }
      if (!list && want != QTextListFormat::ListStyleUndefined) {
        QTextListFormat lf;
        lf.setStyle(want);
        // ParaOf adds a list's own indent to the left margin. With 0 here the block's margins
        // alone place the paragraph.
        lf.setIndent(0);
        if (want == QTextListFormat::ListDecimal) {
          // The rich edit's style 0x200 is the number followed by a period.
          lf.setNumberSuffix((pf2 && (pf.dwMask & PFM_NUMBERINGSTYLE) && pf2->wNumberingStyle != 0x200)
                                 ? QString() : QStringLiteral("."));
        }
        // A list just made above this block takes the paragraph in rather than a new one.
        const QTextBlock prev = b.previous();
        QTextList* above = prev.isValid() ? prev.textList() : nullptr;
        if (above && above->format().style() == want)
          above->add(b);
        else
          bc.createList(lf);
      }
    }
  }
  c.endEditBlock();
  return 1;
}

int CRulerRichEdit::SetParaFormat(PARAFORMAT2& pf) {
  pf.cbSize = 188;
  const int r = ApplyParaFormat(pf, &pf);
  // OnChangeText drops changes that leave the text as it was, so a pure format change has to be
  // announced here.
  Notify(EN_CHANGE);
  return r;
}

int CRulerRichEdit::SetParaFormat(PARAFORMAT& pf) {
  pf.cbSize = 156;
  return ApplyParaFormat(pf, nullptr);
}

Qt::DropAction CRulerRichEdit::GetDragDropEffect(bool fromHere, Qt::KeyboardModifiers keys,
                                                 Qt::DropActions allowed, Qt::DropAction proposed) {
  if (fromHere) return proposed;
  if (isReadOnly() || !isEnabled()) return Qt::IgnoreAction;
  Qt::DropAction effect;
  // Where the source allows links, Shift asks for a copy; elsewhere Ctrl does. Without the key it
  // is a move, and if the source does not allow the chosen effect the proposed action is returned.
  if (allowed & Qt::LinkAction)
    effect = (keys & Qt::ShiftModifier) ? Qt::CopyAction : Qt::MoveAction;
  else
    effect = (keys & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction;
  return (allowed & effect) == effect ? effect : proposed;
}

// The order of the list decides when several formats fit, so plain text is taken only if nothing
// richer is offered. With no match at all the answer is still text/uri-list, which is why
// insertFromMimeData also checks that there really are files.
std::string CRulerRichEdit::GetAcceptableClipFormat(const QMimeData* data, const std::string& format) {
  // Files, rich text, pictures, then plain text.
  static const char* const kFormats[] = {"text/uri-list", "text/rtf", "application/rtf",
                                         "application/x-qrichtext", "text/html", "image/png",
                                         "image/bmp", "image/jpeg", "text/plain"};
  for (const char* c : kFormats)
    if ((!format.empty() && format == c) || (data && data->hasFormat(c))) return c;
  return "text/uri-list";
}

void CRulerRichEdit::insertFromMimeData(const QMimeData* source) {
  if (!QueryAcceptData(source) || !source) return;
  const std::string fmt = GetAcceptableClipFormat(source, std::string());
  if (fmt == "text/rtf" || fmt == "application/rtf") {
    const QByteArray bytes = source->data(QString::fromStdString(fmt));
    qrtf::RtfDocument d;
    qrtf::RtfReader::Read(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())), d);
    QTextCursor c = textCursor();
    c.beginEditBlock();
    c.removeSelectedText();
    quorrich::InsertDocument(c, d);
    c.endEditBlock();
    setTextCursor(c);
    return;
  }
  if (fmt == "text/uri-list" && !DroppedFiles(source).empty()) {
    CUrlRichEditCtrl::insertFromMimeData(source);
    return;
  }
  // Goes past CUrlRichEditCtrl, whose version would reduce the data to plain text.
  CRichEditBaseCtrl::insertFromMimeData(source);
}

void CRulerRichEdit::dropEvent(QDropEvent* e) {
  const std::vector<std::string> files = DroppedFiles(e->mimeData());
  if (!files.empty() && (e->modifiers() & Qt::ShiftModifier)) {
    if (isReadOnly() || !isEnabled()) {
      e->ignore();
      return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The caret must be at the drop point first, since both paste and PathReplaceSel work at the
    // text cursor.
    TrackDragCursor(e->position().toPoint());
    if (e->modifiers() & Qt::ControlModifier)
      paste();
    else
      PathReplaceSel(files.front(), 1);  // a link to the file; nothing is embedded or run
    QApplication::restoreOverrideCursor();
    e->acceptProposedAction();
    return;
  }
  CUrlRichEditCtrl::dropEvent(e);
}

void CRulerRichEdit::inputMethodEvent(QInputMethodEvent* e) {
  // Set before the base class handles the event, so that code run from there sees the new state.
  // An empty preedit string means that nothing is being composed.
  m_bIMEComposing = !e->preeditString().isEmpty();
  CUrlRichEditCtrl::inputMethodEvent(e);
}
