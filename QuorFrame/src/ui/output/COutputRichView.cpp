/*
 * Holds rich text in a QTextEdit and converts it to and from RTF. LoadRTF parses into an
 * RtfDocument and builds blocks, tables and pictures from it with a cursor; SaveRTF walks the root
 * frame and builds such a document back. The helpers at the top convert alignment, colour, fonts
 * and paragraph measures in both directions. m_pictures keeps the encoded bytes under the resource
 * name, because the text refers to a picture by name alone. ReplaceSel inserts in the current
 * format, so SetSelCharFormat has to come before it.
 */
#include "QuorFrame/ui/COutputRichView.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextTable>
#include <QUrl>

#include "QuorCtrl/rtf/RtfReader.h"
#include "QuorCtrl/rtf/RtfWriter.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"

namespace {

// Tab stops and picture sizes: twips against pixels at 96 dots an inch.
constexpr double kTwipsPerPixel = 15.0;

// The codes are 1 left, 2 right, 3 centre and 4 justified; other values fall back to left.
Qt::Alignment ToQt(int align) {
  switch (align) {
    case 2: return Qt::AlignRight;
    case 3: return Qt::AlignHCenter;
    case 4: return Qt::AlignJustify;
    default: return Qt::AlignLeft;
  }
}

// Alignment flags can be combined, for example with a vertical one, so single bits are tested;
// none of the three gives 1, left.
int FromQt(Qt::Alignment a) {
  if (a & Qt::AlignRight) return 2;
  if (a & Qt::AlignHCenter) return 3;
  if (a & Qt::AlignJustify) return 4;
  return 1;
}

// Red sits in the lowest byte: 0x00FF8000 gives red 0, green 128 and blue 255.
QColor ToQColor(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

std::uint32_t FromQColor(const QColor& c) {
  return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
         (static_cast<std::uint32_t>(c.blue()) << 16);
}

QTextCharFormat ToQt(const qrtf::RtfCharFormat& f) {
  QTextCharFormat q;
  if (!f.face.empty()) q.setFontFamilies({QString::fromStdString(f.face)});
  // Twips are twentieths of a point: 240 gives 12 points, which is also the size used when none is
  // given.
  q.setFontPointSize(f.heightTwips > 0 ? f.heightTwips / 20.0 : 12.0);
  q.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
  q.setFontItalic(f.italic);
  q.setFontUnderline(f.underline);
  // An automatic colour sets no foreground, so the text follows the view's palette and the way
  // back can tell it from a chosen black.
  if (!f.autoColor) q.setForeground(ToQColor(f.color));
  if (f.offsetTwips > 0) q.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
  if (f.offsetTwips < 0) q.setVerticalAlignment(QTextCharFormat::AlignSubScript);
  return q;
}

qrtf::RtfCharFormat FromQt(const QTextCharFormat& q) {
  qrtf::RtfCharFormat f;
  const QStringList families = q.fontFamilies().toStringList();
  if (!families.isEmpty()) f.face = families.first().toStdString();
  // Adding 0.5 rounds to the nearest twip: 10.5 points give 210. With no point size set, the
  // record keeps its default height.
  if (q.fontPointSize() > 0) f.heightTwips = static_cast<int>(q.fontPointSize() * 20 + 0.5);
  f.bold = q.fontWeight() >= QFont::Bold;
  f.italic = q.fontItalic();
  f.underline = q.fontUnderline();
  // The property is tested because foreground() returns a brush even when none was set.
  if (q.hasProperty(QTextFormat::ForegroundBrush)) {
    f.autoColor = false;
    f.color = FromQColor(q.foreground().color());
  }
  // The format knows just raised or lowered, not by how much, so a fixed 60 twips, 3 points, is
  // written; ToQt looks at the sign alone.
  if (q.verticalAlignment() == QTextCharFormat::AlignSuperScript) f.offsetTwips = 60;
  if (q.verticalAlignment() == QTextCharFormat::AlignSubScript) f.offsetTwips = -60;
  return f;
}

void SetBlock(QTextCursor& c, const qrtf::RtfParagraph& p) {
  // A fresh format, so nothing carries over from the previous block, whose format insertBlock()
  // copies.
  QTextBlockFormat b;
  b.setAlignment(ToQt(static_cast<int>(p.align)));
  QList<QTextOption::Tab> tabs;
  // 720 twips, half an inch, become 48 pixels. Every stop is made a left one.
  for (int t : p.tabs) tabs.append(QTextOption::Tab(t / kTwipsPerPixel, QTextOption::LeftTab));
  b.setTabPositions(tabs);
  b.setLeftMargin(p.leftIndent / kTwipsPerPixel);
  b.setRightMargin(p.rightIndent / kTwipsPerPixel);
  b.setTextIndent(p.firstIndent / kTwipsPerPixel);
  c.setBlockFormat(b);
}

qrtf::RtfParagraph ParagraphOf(const QTextBlock& block) {
  qrtf::RtfParagraph p;
  const QTextBlockFormat b = block.blockFormat();
  p.align = static_cast<qrtf::RtfAlign>(FromQt(b.alignment()));
  for (const QTextOption::Tab& t : b.tabPositions())
    p.tabs.push_back(static_cast<int>(t.position * kTwipsPerPixel + 0.5));
  p.leftIndent = static_cast<int>(b.leftMargin() * kTwipsPerPixel + 0.5);
  p.rightIndent = static_cast<int>(b.rightMargin() * kTwipsPerPixel + 0.5);
  // A hanging indent is negative and the cast cuts toward zero, so 0.5 is subtracted there: -359.9
  // becomes -360.4 and then -360.
  p.firstIndent = static_cast<int>(b.textIndent() * kTwipsPerPixel + (b.textIndent() < 0 ? -0.5 : 0.5));
  return p;
}

}  // namespace

COutputRichView::COutputRichView(QWidget* parent) : QTextEdit(parent) {}

int COutputRichView::GetTextLength() const {
  // Counted in code points rather than UTF-16 units, so a character stored as a surrogate pair
  // counts once.
  return static_cast<int>(plat::CodePointCount(toPlainText().toStdString()));
}

void COutputRichView::MoveToEnd() {
  // textCursor() returns a copy; the view's own cursor moves when the copy is set back.
  QTextCursor c = textCursor();
  c.movePosition(QTextCursor::End);
  setTextCursor(c);
}

RichCharFormat COutputRichView::GetSelCharFormat() const {
  const QTextCharFormat q = textCursor().charFormat();
  RichCharFormat f;
  const QStringList families = q.fontFamilies().toStringList();
  // Text with no family in its format is shown in the widget's font, so that one is reported; the
  // size below falls back the same way.
  f.szFaceName = families.isEmpty() ? font().family().toStdString() : families.first().toStdString();
  const double pt = q.fontPointSize() > 0 ? q.fontPointSize() : font().pointSizeF();
  f.yHeight = static_cast<int>(pt * 20 + 0.5);
  // 0 is black, and is also reported for text without a colour of its own.
  f.crTextColor = q.hasProperty(QTextFormat::ForegroundBrush) ? FromQColor(q.foreground().color()) : 0;
  if (q.fontWeight() >= QFont::Bold) f.effects |= RichCharFormat::kBold;
  if (q.fontItalic()) f.effects |= RichCharFormat::kItalic;
  if (q.fontUnderline()) f.effects |= RichCharFormat::kUnderline;
  if (q.fontStrikeOut()) f.effects |= RichCharFormat::kStrikeOut;
  return f;
}

RichParaFormat COutputRichView::GetParaFormat() const {
  const QTextBlockFormat b = textCursor().blockFormat();
  RichParaFormat p;
  p.wAlignment = FromQt(b.alignment());
  for (const QTextOption::Tab& t : b.tabPositions())
    p.rgxTabs.push_back(static_cast<int>(t.position * kTwipsPerPixel + 0.5));
  p.cTabCount = static_cast<int>(p.rgxTabs.size());
  return p;
}

void COutputRichView::SetSelCharFormat(const RichCharFormat& f) {
  QTextCharFormat q;
  if (!f.szFaceName.empty()) q.setFontFamilies({QString::fromStdString(f.szFaceName)});
  // Qt wants a size above zero, so a missing height becomes 1 point.
  q.setFontPointSize(f.yHeight > 0 ? f.yHeight / 20.0 : 1.0);
  q.setFontWeight(f.effects & RichCharFormat::kBold ? QFont::Bold : QFont::Normal);
  q.setFontItalic(f.effects & RichCharFormat::kItalic);
  q.setFontUnderline(f.effects & RichCharFormat::kUnderline);
  q.setFontStrikeOut(f.effects & RichCharFormat::kStrikeOut);
  // Set without a condition: a value of 0 gives explicit black, not the palette's text colour.
  q.setForeground(ToQColor(f.crTextColor));
  if (f.yOffset > 0) q.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
  if (f.yOffset < 0) q.setVerticalAlignment(QTextCharFormat::AlignSubScript);
  // Applies to the selection if there is one, otherwise to text inserted next.
  setCurrentCharFormat(q);
}

void COutputRichView::SetParaFormat(const RichParaFormat& p) {
  QTextCursor c = textCursor();
  // Starts from the present format to keep the margins and indents, which this method does not
  // set.
  QTextBlockFormat b = c.blockFormat();
  b.setAlignment(ToQt(p.wAlignment));
  QList<QTextOption::Tab> tabs;
  for (int i = 0; i < p.cTabCount; ++i) {
    // Stops the record does not hold fall on the default half-inch grid.
    const int twips = i < static_cast<int>(p.rgxTabs.size()) ? p.rgxTabs[i] : (i + 1) * 720;
    tabs.append(QTextOption::Tab(twips / kTwipsPerPixel, QTextOption::LeftTab));
  }
  b.setTabPositions(tabs);
  c.setBlockFormat(b);
  setTextCursor(c);
}

void COutputRichView::ReplaceSel(const std::string& text) {
  const bool undo = document()->isUndoRedoEnabled();
  // Keeps the insertion out of the undo stack. Switching undo off also clears that stack, so
  // earlier edits cannot be undone afterwards either.
  document()->setUndoRedoEnabled(false);
  QTextCursor c = textCursor();
  // Replaces the selection, or inserts at the cursor when nothing is selected.
  c.insertText(QString::fromStdString(text), currentCharFormat());
  setTextCursor(c);
  document()->setUndoRedoEnabled(undo);
}

void COutputRichView::ClearAll() {
  clear();
  // m_nextPicture is not reset, so pictures added later get new names.
  m_pictures.clear();
}

QString COutputRichView::AddPicture(const std::string& bytes, int type) {
  QImage image;
  // Bytes that cannot be decoded end here with an empty name, before anything is stored; the
  // callers test for that.
  if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size())))
    return QString();
  const QString name = QStringLiteral("echo-picture-%1").arg(++m_nextPicture);
  // The view draws from this resource, while the record below serves SaveRTF.
  document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
  Picture pic;
  // The encoded bytes are kept as given, so saving does not compress the picture a second time.
  pic.bytes = bytes;
  pic.type = type;
  pic.width = image.width();
  pic.height = image.height();
  m_pictures[name] = std::move(pic);
  return name;
}

bool COutputRichView::InsertPicture(const std::string& path) {
  std::string bytes;
  if (!plat::ReadWholeFile(path, bytes)) return false;
  // The kind is told by the first bytes, not by the file's extension: a JPEG starts with FF D8.
  const bool jpeg = bytes.size() > 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
                    static_cast<unsigned char>(bytes[1]) == 0xD8;
  const bool png = bytes.compare(0, 4, "\x89PNG") == 0;
  std::string stored = bytes;
  // For other formats Jpeg is provisional; the branch below converts the picture and sets Png.
  int type = png ? static_cast<int>(qrtf::RtfPictType::Png) : static_cast<int>(qrtf::RtfPictType::Jpeg);
  if (!png && !jpeg) {
    // Other files (BMP, GIF, ...) are kept as PNG, which RTF readers understand.
    QImage image;
    if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size())))
      return false;
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    stored.assign(out.constData(), static_cast<std::size_t>(out.size()));
    type = static_cast<int>(qrtf::RtfPictType::Png);
  }
  const QString name = AddPicture(stored, type);
  if (name.isEmpty()) return false;
  QTextCursor c = textCursor();
  QTextImageFormat f;
  f.setName(name);
  c.insertImage(f);
  setTextCursor(c);
  return true;
}

bool COutputRichView::LoadRTF(const std::string& rtf) {
  qrtf::RtfDocument doc;
  if (!qrtf::RtfReader::Read(rtf, doc)) return false;
  // Comes after a successful read, so RTF that cannot be parsed leaves the present text as it was.
  ClearAll();
  QTextCursor c(document());
  bool first = true;
  // Writes at c, which is captured by reference: moving c into a cell sends the paragraph there.
  // newBlock is false where an empty block already waits, as at the start of the document or of a
  // cell.
  auto paragraph = [&](const qrtf::RtfParagraph& p, bool newBlock) {
    if (newBlock) c.insertBlock();
    SetBlock(c, p);
    for (const qrtf::RtfRun& r : p.runs) {
      if (r.isPicture) {
        const QString name = AddPicture(r.picture.data, static_cast<int>(r.picture.type));
        if (name.isEmpty()) continue;  // a metafile this view cannot draw
        QTextImageFormat f;
        f.setName(name);
        // A goal size of 0 leaves the picture at its own size; 1500 twips make it 100 pixels wide.
        if (r.picture.goalWidth > 0) f.setWidth(r.picture.goalWidth / kTwipsPerPixel);
        if (r.picture.goalHeight > 0) f.setHeight(r.picture.goalHeight / kTwipsPerPixel);
        c.insertImage(f);
      } else {
        c.insertText(QString::fromStdString(r.text), ToQt(r.format));
      }
    }
  };
  for (const qrtf::RtfBlock& block : doc.blocks) {
    if (!block.isTable) {
      paragraph(block.paragraph, !first);
      first = false;
      continue;
    }
    int cols = 0;
    // Rows may differ in length: the longest sets the column count, and shorter ones leave blank
    // cells at the right.
    for (const qrtf::RtfRow& row : block.table.rows) cols = std::max(cols, static_cast<int>(row.cells.size()));
    const int rows = static_cast<int>(block.table.rows.size());
    // insertTable() makes no table for zero rows or columns, so there would be nothing to fill.
    if (rows == 0 || cols == 0) continue;
    QTextTable* table = c.insertTable(rows, cols);
    for (int r = 0; r < rows; ++r)
      for (int k = 0; k < static_cast<int>(block.table.rows[r].cells.size()); ++k) {
        c = table->cellAt(r, k).firstCursorPosition();
        const auto& paras = block.table.rows[r].cells[k].paragraphs;
        for (std::size_t i = 0; i < paras.size(); ++i) paragraph(paras[i], i > 0);
      }
    // c still stands in a cell. Going to the end of the table and one block on takes it out;
    // otherwise the text that follows would land inside.
    c = table->lastCursorPosition();
    c.movePosition(QTextCursor::NextBlock);
    first = false;
  }
  MoveToEnd();
  return true;
}

std::string COutputRichView::SaveRTF() const {
  qrtf::RtfDocument doc;
  auto paragraphOf = [this](const QTextBlock& block) {
    qrtf::RtfParagraph p = ParagraphOf(block);
    // Qt divides a block into fragments of one character format, and a text fragment becomes one
    // run.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      if (!frag.isValid()) continue;
      const QTextCharFormat f = frag.charFormat();
      if (f.isImageFormat()) {
        const auto pic = m_pictures.find(f.toImageFormat().name());
        // A picture that did not come through AddPicture has no bytes on record and is left out.
        if (pic == m_pictures.end()) continue;
        // Neighbouring pictures with the same format share one fragment, with one character
        // apiece, so a run is written for each character.
        for (int n = 0; n < frag.length(); ++n) {
          qrtf::RtfRun run;
          run.format = FromQt(f);
          run.isPicture = true;
          run.picture.type = static_cast<qrtf::RtfPictType>(pic->second.type);
          run.picture.data = pic->second.bytes;
          run.picture.width = pic->second.width;
          run.picture.height = pic->second.height;
          run.picture.goalWidth = static_cast<int>(pic->second.width * kTwipsPerPixel);
          run.picture.goalHeight = static_cast<int>(pic->second.height * kTwipsPerPixel);
          p.runs.push_back(std::move(run));
        }
        continue;
      }
      qrtf::RtfRun run;
      run.format = FromQt(f);
      // A line break within a paragraph is U+2028 in Qt; the run carries it as a newline.
      run.text = frag.text().replace(QChar::LineSeparator, '\n').toStdString();
      p.runs.push_back(std::move(run));
    }
    return p;
  };
  QTextFrame* root = document()->rootFrame();
  for (auto it = root->begin(); !it.atEnd(); ++it) {
    // The iterator stands on either a child frame or a block. Frames other than tables are passed
    // over.
    if (QTextFrame* child = it.currentFrame()) {
      auto* table = qobject_cast<QTextTable*>(child);
      if (!table) continue;
      qrtf::RtfTable& t = doc.AddTable();
      for (int r = 0; r < table->rows(); ++r) {
        qrtf::RtfRow row;
        for (int k = 0; k < table->columns(); ++k) {
          qrtf::RtfCell cell;
          // Columns are written 1440 twips, one inch, wide and the right edge counts from the
          // first: the third cell ends at 4320.
          cell.right = (k + 1) * 1440;
          const QTextTableCell tc = table->cellAt(r, k);
          for (auto b = tc.begin(); !b.atEnd(); ++b)
            if (b.currentBlock().isValid()) cell.paragraphs.push_back(paragraphOf(b.currentBlock()));
          row.cells.push_back(std::move(cell));
        }
        t.rows.push_back(std::move(row));
      }
    } else if (it.currentBlock().isValid()) {
      doc.blocks.emplace_back();
      doc.blocks.back().paragraph = paragraphOf(it.currentBlock());
    }
  }
  // The document always holds a block after a table; it is no paragraph of the text.
  const auto& b = doc.blocks;
  // A table followed by an empty paragraph is saved as the table alone. The last paragraph is kept
  // if it has runs or if the block before it is not a table, since a blank line there belongs to
  // the text.
  if (b.size() >= 2 && b[b.size() - 2].isTable && !b.back().isTable && b.back().paragraph.runs.empty())
    doc.blocks.pop_back();
  return qrtf::RtfWriter::Write(doc);
}
