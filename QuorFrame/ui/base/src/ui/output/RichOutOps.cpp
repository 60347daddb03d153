/*
 * Carries out rich-text operations on a text edit and converts between Qt's formats and the plain
 * records RichCharFormat and RichParaFormat. The records measure in twips, twentieths of a point,
 * while Qt takes points for fonts and pixels for tab stops, so each getter and setter converts.
 * Changes go through a copy of the edit's text cursor, which must be set back for the edit to
 * follow. Pictures and whole documents pass through the quorrich bridge, with the qrtf reader and
 * writer on the other side.
 */
#include "RichOutOps.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextTable>
#include <QUrl>

#include "QuorCtrl/richedit/RichTextBridge.h"
#include "QuorRtf/RtfReader.h"
#include "QuorRtf/RtfWriter.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"

namespace {

using quorrich::kTwipsPerPixel;

// The inverse of FromQt. Left is 1, and an unknown number is treated as left too.
Qt::Alignment ToQt(int align) {
  switch (align) {
    case 2:
      return Qt::AlignRight;
    case 3:
      return Qt::AlignHCenter;
    case 4:
      return Qt::AlignJustify;
    default:
      return Qt::AlignLeft;
  }
}

int FromQt(Qt::Alignment a) {
  if (a & Qt::AlignRight) return 2;
  if (a & Qt::AlignHCenter) return 3;
  if (a & Qt::AlignJustify) return 4;
  return 1;
}

// Red sits in the lowest byte and blue in the third: 0xFF8000 gives red 0, green 128 and blue 255.
// FromQColor packs them the same way.
QColor ToQColor(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

std::uint32_t FromQColor(const QColor& c) {
  return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
         (static_cast<std::uint32_t>(c.blue()) << 16);
}

}  // namespace

namespace richout {

// Counts code points, so a character that QString stores as a surrogate pair counts once.
int TextLength(const QTextEdit& e) {
  return static_cast<int>(plat::CodePointCount(e.toPlainText().toStdString()));
}

void MoveToEnd(QTextEdit& e) {
  QTextCursor c = e.textCursor();
  c.movePosition(QTextCursor::End);
  e.setTextCursor(c);
}

RichCharFormat GetSelCharFormat(const QTextEdit& e) {
  const QTextCharFormat q = e.textCursor().charFormat();
  RichCharFormat f;
  const QStringList families = q.fontFamilies().toStringList();
  // A format without its own family or size takes that of the widget's font, as the text is shown
  // with it.
  f.szFaceName =
      families.isEmpty() ? e.font().family().toStdString() : families.first().toStdString();
  const double pt = q.fontPointSize() > 0 ? q.fontPointSize() : e.font().pointSizeF();
  // Twenty twips to the point, rounded: 10.5 points give 210.
  f.yHeight = static_cast<int>(pt * 20 + 0.5);
  // Text without a colour of its own reports 0, which is black.
  f.crTextColor =
      q.hasProperty(QTextFormat::ForegroundBrush) ? FromQColor(q.foreground().color()) : 0;
  if (q.fontWeight() >= QFont::Bold) f.effects |= RichCharFormat::kBold;
  if (q.fontItalic()) f.effects |= RichCharFormat::kItalic;
  if (q.fontUnderline()) f.effects |= RichCharFormat::kUnderline;
  if (q.fontStrikeOut()) f.effects |= RichCharFormat::kStrikeOut;
  return f;
}

RichParaFormat GetParaFormat(const QTextEdit& e) {
  const QTextBlockFormat b = e.textCursor().blockFormat();
  RichParaFormat p;
  p.wAlignment = FromQt(b.alignment());
  for (const QTextOption::Tab& t : b.tabPositions())
    p.rgxTabs.push_back(static_cast<int>(t.position * kTwipsPerPixel + 0.5));
  p.cTabCount = static_cast<int>(p.rgxTabs.size());
  return p;
}

void SetSelCharFormat(QTextEdit& e, const RichCharFormat& f) {
  QTextCharFormat q;
  if (!f.szFaceName.empty()) q.setFontFamilies({QString::fromStdString(f.szFaceName)});
  // Qt needs a font size above zero, so a height of zero or less becomes one point.
  q.setFontPointSize(f.yHeight > 0 ? f.yHeight / 20.0 : 1.0);
  q.setFontWeight(f.effects & RichCharFormat::kBold ? QFont::Bold : QFont::Normal);
  q.setFontItalic(f.effects & RichCharFormat::kItalic);
  q.setFontUnderline(f.effects & RichCharFormat::kUnderline);
  q.setFontStrikeOut(f.effects & RichCharFormat::kStrikeOut);
  q.setForeground(ToQColor(f.crTextColor));
  if (f.yOffset > 0) q.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
  if (f.yOffset < 0) q.setVerticalAlignment(QTextCharFormat::AlignSubScript);
  // Applies to the selection if there is one, and otherwise to the text inserted next, which
  // ReplaceSel reads back through currentCharFormat.
  e.setCurrentCharFormat(q);
}

void SetParaFormat(QTextEdit& e, const RichParaFormat& p) {
  QTextCursor c = e.textCursor();
  QTextBlockFormat b = c.blockFormat();
  b.setAlignment(ToQt(p.wAlignment));
  // cTabCount decides how many stops are set. With a count of 3 and one stored stop, the second
  // falls at 1440 twips and the third at 2160.
  QList<QTextOption::Tab> tabs;
  for (int i = 0; i < p.cTabCount; ++i) {
    // Stops the record does not hold fall on the default half-inch grid.
    const int twips = i < static_cast<int>(p.rgxTabs.size()) ? p.rgxTabs[i] : (i + 1) * 720;
    tabs.append(QTextOption::Tab(twips / kTwipsPerPixel, QTextOption::LeftTab));
  }
  b.setTabPositions(tabs);
  c.setBlockFormat(b);
  e.setTextCursor(c);
}

void ReplaceSel(QTextEdit& e, const std::string& text) {
  // The insertion leaves no undo step; the edit's own setting is put back afterwards.
  const bool undo = e.document()->isUndoRedoEnabled();
  e.document()->setUndoRedoEnabled(false);
  QTextCursor c = e.textCursor();
  // Inserting over a selection replaces it.
  c.insertText(QString::fromStdString(text), e.currentCharFormat());
  e.setTextCursor(c);
  e.document()->setUndoRedoEnabled(undo);
}

bool InsertPicture(QTextEdit& e, const std::string& path) {
  std::string bytes;
  if (!plat::ReadWholeFile(path, bytes)) return false;
  // The type is told from the first bytes, not from the file name. JPEG and PNG files are stored
  // byte for byte, without being encoded again.
  const bool jpeg = bytes.size() > 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
                    static_cast<unsigned char>(bytes[1]) == 0xD8;
  const bool png = bytes.compare(0, 4, "\x89PNG") == 0;
  std::string stored = bytes;
  int type =
      png ? static_cast<int>(qrtf::RtfPictType::Png) : static_cast<int>(qrtf::RtfPictType::Jpeg);
  if (!png && !jpeg) {
    // Other files (BMP, GIF, ...) are kept as PNG, which RTF readers understand.
    QImage image;
    if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                            static_cast<int>(bytes.size())))
      return false;
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    stored.assign(out.constData(), static_cast<std::size_t>(out.size()));
    type = static_cast<int>(qrtf::RtfPictType::Png);
  }
  qrtf::RtfPicture pic;
  pic.type = static_cast<qrtf::RtfPictType>(type);
  pic.data = std::move(stored);
  QImage image;
  // Decoding gives the size in pixels and also turns away a damaged JPEG or PNG, which has not
  // been decoded up to here.
  if (!image.loadFromData(reinterpret_cast<const uchar*>(pic.data.data()),
                          static_cast<int>(pic.data.size())))
    return false;
  pic.width = image.width();
  pic.height = image.height();
  pic.goalWidth = static_cast<int>(pic.width * quorrich::kTwipsPerPixel);
  pic.goalHeight = static_cast<int>(pic.height * quorrich::kTwipsPerPixel);
  const QTextImageFormat f = quorrich::PictureFormat(e.document(), pic);
  // An empty name means there is no image to refer to, so nothing is inserted.
  if (f.name().isEmpty()) return false;
  QTextCursor c = e.textCursor();
  c.insertImage(f);
  e.setTextCursor(c);
  return true;
}

bool LoadRTF(QTextEdit& e, const std::string& rtf) {
  qrtf::RtfDocument doc;
  // The text is parsed in full before the edit is cleared, so unreadable input leaves the old
  // content in place.
  if (!qrtf::RtfReader::Read(rtf, doc)) return false;
  e.clear();
  QTextCursor c(e.document());
  quorrich::InsertDocument(c, doc);
  MoveToEnd(e);
  return true;
}

std::string SaveRTF(const QTextEdit& e) {
  qrtf::RtfDocument doc = quorrich::ToRtfDocument(*e.document());
  // The document always holds a block after a table; it is no paragraph of the text.
  const auto& b = doc.blocks;
  // The last block is dropped only if it is an empty paragraph straight after a table. Text typed
  // below the table is kept, and so is an empty paragraph that follows other text.
  if (b.size() >= 2 && b[b.size() - 2].isTable && !b.back().isTable &&
      b.back().paragraph.runs.empty())
    doc.blocks.pop_back();
  return qrtf::RtfWriter::Write(doc);
}

}  // namespace richout
