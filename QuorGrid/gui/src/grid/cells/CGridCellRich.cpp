// The rich cell's documents: RTF in and out of a text document, and its drawing.
#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "../GridPaintUtil.h"
#include "QuorRtf/RtfReader.h"
#include "QuorRtf/RtfWriter.h"
#include "QuorGrid/grid/CGridModel.h"
#include "QuorGrid/grid/cells/CGridCellRich.h"

namespace {
// In 0x00BBGGRR order this is red C8, green C8, blue FF: a light blue, not a pink.
constexpr COLORREF kSelectedBack = 0xFFC8C8;

QTextCharFormat ToQt(const qrtf::RtfCharFormat& f) {
  QTextCharFormat q;
  if (!f.face.empty()) q.setFontFamilies({QString::fromStdString(f.face)});
  // A twip is a twentieth of a point, so 240 gives 12 points.
  q.setFontPointSize(f.heightTwips / 20.0);
  q.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
  q.setFontItalic(f.italic);
  q.setFontUnderline(f.underline);
  // An automatic colour stays unset, so the text takes the colour in force when it is drawn and
  // FromQt can tell it from a chosen one.
  if (!f.autoColor) q.setForeground(gridpaint::ToQColor(f.color));
  return q;
}

qrtf::RtfCharFormat FromQt(const QTextCharFormat& q) {
  qrtf::RtfCharFormat f;
  const QStringList fam = q.fontFamilies().toStringList();
  if (!fam.isEmpty()) f.face = fam.first().toStdString();
  // Rounds to the nearest twip. A size of 0 or less means the format names no point size, and the
  // run keeps the default height.
  if (q.fontPointSize() > 0) f.heightTwips = static_cast<int>(q.fontPointSize() * 20 + 0.5);
  f.bold = q.fontWeight() >= QFont::Bold;
  f.italic = q.fontItalic();
  f.underline = q.fontUnderline();
  if (q.hasProperty(QTextFormat::ForegroundBrush)) {
    f.autoColor = false;
    f.color = gridpaint::FromQColor(q.foreground().color());
  }
  return f;
}

Qt::Alignment ToQt(qrtf::RtfAlign a) {
  switch (a) {
    case qrtf::RtfAlign::Right: return Qt::AlignRight;
    case qrtf::RtfAlign::Center: return Qt::AlignHCenter;
    case qrtf::RtfAlign::Justify: return Qt::AlignJustify;
    default: return Qt::AlignLeft;
  }
}

void AddParagraph(QTextCursor& cur, const qrtf::RtfParagraph& p, bool first) {
  QTextBlockFormat bf;
  bf.setAlignment(ToQt(p.align));
  // An emptied document still has one block. The first paragraph takes it over; inserting a block
  // there would leave a blank line on top.
  if (first)
    cur.setBlockFormat(bf);
  else
    cur.insertBlock(bf);
  for (const auto& run : p.runs)
    if (!run.isPicture) cur.insertText(QString::fromStdString(run.text), ToQt(run.format));
}
}  // namespace

// Replaces the whole content of doc. Text that isn't RTF, or that the reader rejects, goes in as
// plain text instead of being lost.
void CGridCellRich::SetRTFQt(QTextDocument* doc, const std::string& text) {
  doc->clear();
  QTextCursor cur(doc);
  qrtf::RtfDocument rtf;
  if (!IsRtf(text) || !qrtf::RtfReader::Read(text, rtf)) {
    cur.insertText(QString::fromStdString(text));
    return;
  }
  bool first = true;
  for (const auto& block : rtf.blocks) {
    if (!block.isTable) {
      AddParagraph(cur, block.paragraph, first);
      first = false;
      continue;
    }
    for (const auto& row : block.table.rows) {
      // A table row becomes one paragraph: the runs of all its cells in order, with a tab between
      // cells. Cells "a", "b" and "c" give "a\tb\tc". Paragraphs within one cell are joined
      // without a break.
      qrtf::RtfParagraph line;
      for (size_t c = 0; c < row.cells.size(); ++c) {
        for (const auto& para : row.cells[c].paragraphs)
          for (const auto& run : para.runs) line.runs.push_back(run);
        if (c + 1 < row.cells.size()) line.runs.push_back(qrtf::RtfRun{{}, "\t", false, {}});
      }
      AddParagraph(cur, line, first);
      first = false;
    }
  }
}

// Writes each text block as one paragraph and each stretch of equal format as one run. Table rows
// flattened by SetRTFQt come out as tabbed paragraphs, not as tables.
std::string CGridCellRich::GetRTFQt(const QTextDocument* doc) {
  qrtf::RtfDocument rtf;
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    qrtf::RtfParagraph& p = rtf.AddParagraph();
    const Qt::Alignment a = b.blockFormat().alignment();
    p.align = (a & Qt::AlignRight) ? qrtf::RtfAlign::Right
              : (a & Qt::AlignHCenter) ? qrtf::RtfAlign::Center
              : (a & Qt::AlignJustify) ? qrtf::RtfAlign::Justify
                                       : qrtf::RtfAlign::Left;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      if (!frag.isValid()) continue;
      qrtf::RtfRun run;
      run.format = FromQt(frag.charFormat());
      // Qt keeps a line break inside a paragraph as a separator character of its own; the run
      // carries it as "\n".
      run.text = frag.text().replace(QChar::LineSeparator, QLatin1Char('\n')).toStdString();
      p.runs.push_back(std::move(run));
    }
  }
  return qrtf::RtfWriter::Write(rtf);
}

std::shared_ptr<QTextDocument> CGridCellRich::NewRichDocumentQt() {
  auto doc = std::make_shared<QTextDocument>();
  // Qt's default margin would push the text away from the corner of the text rectangle.
  doc->setDocumentMargin(0);
  return doc;
}

// Draws in two layers: the base class paints the cell with its text taken away, then the document
// is laid over it. Text, state and background are changed only for the base call and must be put
// back before anything below reads them.
bool CGridCellRich::DrawQt(QPainter* pDC, int nRow, int nCol, QRect rect, bool bEraseBkgnd) {
  CGridModel* grid = GetGrid();
  if (!grid || !pDC || rect.width() <= 0 || rect.height() <= 0) return false;
  // The base drawing lays background, frames and fixed edges; the text is ours.
  const std::string text = m_strText;
  m_strText.clear();
  const uint32_t state = m_nState;
  const COLORREF back = m_crBkClr;
  const bool selected = IsSelected() != 0;
  if (selected) {
    // With the selected bit off, the base class treats the light selection colour as the cell's
    // ordinary background.
    m_nState &= ~GVS_SELECTED;
    m_crBkClr = kSelectedBack;
  }
  // A selected cell is always erased, or its changed background might not be painted.
  CGridCell::Draw(pDC, nRow, nCol, rect, bEraseBkgnd || selected);
  m_nState = state;
  m_crBkClr = back;
  m_strText = text;
  if (selected && !(IsFocused() || IsDropHighlighted())) {
    // An unfocused selected cell keeps a highlight edge on its last column and row.
    const COLORREF hl = gridpaint::SysColor(gridpaint::SysColour::Highlight);
    gridpaint::FillRect(pDC, gridpaint::WRect(rect.right(), rect.top(), rect.right() + 1, rect.bottom() + 1), hl);
    gridpaint::FillRect(pDC, gridpaint::WRect(rect.left(), rect.bottom(), rect.right() + 1, rect.bottom() + 1), hl);
  }
  // Comes before SetRTFQt, which clears the document from GetRichEdit, so a cell being edited gets
  // only its base drawing.
  if (IsEditing()) return true;
  QRect tr = rect;
  GetTextRect(&tr);
  const int margin = static_cast<int>(GetMargin() == 0xFFFFFFFFu ? 0 : GetMargin());
  tr.adjust(margin, 0, -margin, 0);
  QTextDocument* doc = GetRichEdit();
  SetRTFQt(doc, text);
  QTextCursor all(doc);
  all.select(QTextCursor::Document);
  QTextCharFormat base;
  if (m_nDefHeightTwips > 0) base.setFontPointSize(m_nDefHeightTwips / 20.0);
  if (!m_strDefFace.empty()) base.setFontFamilies({QString::fromStdString(m_strDefFace)});
  // Merging sets only the properties present in base: a default height or face overrides that of
  // every run, while bold, italic and colour survive.
  if (base.propertyCount() > 0) all.mergeCharFormat(base);
  if (selected) {
    QTextCharFormat hl;
    hl.setForeground(gridpaint::ToQColor(gridpaint::SysColor(gridpaint::SysColour::HighlightText)));
    // Merged last, so the highlight colour replaces the runs' own colours while the cell is
    // selected.
    all.mergeCharFormat(hl);
  }
  // Sets the wrap width; it has to precede drawContents, which paints the layout as it stands.
  doc->setTextWidth(tr.width());
  pDC->save();
  pDC->translate(tr.topLeft());
  const QRectF clip(0, 0, tr.width(), tr.height());
  pDC->setClipRect(clip, Qt::IntersectClip);
  doc->drawContents(pDC, clip);
  pDC->restore();
  return true;
}

