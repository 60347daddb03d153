#include "QuorCtrl/richedit/RichTextBridge.h"

#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace quorrich {
namespace {

Qt::Alignment AlignToQt(qrtf::RtfAlign a) {
  switch (a) {
    case qrtf::RtfAlign::Right: return Qt::AlignRight;
    case qrtf::RtfAlign::Center: return Qt::AlignHCenter;
    case qrtf::RtfAlign::Justify: return Qt::AlignJustify;
    default: return Qt::AlignLeft;
  }
}

qrtf::RtfAlign AlignFromQt(Qt::Alignment a) {
  if (a & Qt::AlignRight) return qrtf::RtfAlign::Right;
  if (a & Qt::AlignHCenter) return qrtf::RtfAlign::Center;
  if (a & Qt::AlignJustify) return qrtf::RtfAlign::Justify;
  return qrtf::RtfAlign::Left;
}

QColor ToQColor(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

std::uint32_t FromQColor(const QColor& c) {
  return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
         (static_cast<std::uint32_t>(c.blue()) << 16);
}

int Twips(double px) { return static_cast<int>(std::lround(px * kTwipsPerPixel)); }

QTextBlockFormat BlockFormat(const qrtf::RtfParagraph& p) {
  QTextBlockFormat b;
  b.setAlignment(AlignToQt(p.align));
  b.setLeftMargin(p.leftIndent / kTwipsPerPixel);
  b.setRightMargin(p.rightIndent / kTwipsPerPixel);
  b.setTextIndent(p.firstIndent / kTwipsPerPixel);
  QList<QTextOption::Tab> tabs;
  for (int t : p.tabs) tabs.append(QTextOption::Tab(t / kTwipsPerPixel, QTextOption::LeftTab));
  b.setTabPositions(tabs);
  return b;
}

void InsertParagraph(QTextCursor& c, const qrtf::RtfParagraph& p, bool newBlock) {
  if (newBlock)
    c.insertBlock(BlockFormat(p));
  else
    c.setBlockFormat(BlockFormat(p));
  for (const qrtf::RtfRun& r : p.runs) {
    if (!r.isPicture) {
      QString text = QString::fromStdString(r.text);
      text.replace(QChar('\n'), QChar::LineSeparator);  // a line break inside the paragraph
      c.insertText(text, ToQt(r.format));
      continue;
    }
    const QTextImageFormat f = PictureFormat(c.document(), r.picture);
    if (f.name().isEmpty()) continue;  // a metafile Qt cannot draw: left out
    c.insertImage(f);
  }
}

qrtf::RtfParagraph ParagraphOf(const QTextBlock& block, const QFont& base) {
  qrtf::RtfParagraph p;
  const QTextBlockFormat b = block.blockFormat();
  p.align = AlignFromQt(b.alignment());
  p.leftIndent = Twips(b.leftMargin());
  p.rightIndent = Twips(b.rightMargin());
  p.firstIndent = Twips(b.textIndent());
  for (const QTextOption::Tab& t : b.tabPositions()) p.tabs.push_back(Twips(t.position));
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment frag = it.fragment();
    if (!frag.isValid()) continue;
    const QTextCharFormat f = frag.charFormat();
    if (f.isImageFormat()) {
      const QTextImageFormat img = f.toImageFormat();
      qrtf::RtfRun run;
      run.isPicture = true;
      QByteArray bytes = img.property(kPropPictureBytes).toByteArray();
      if (bytes.isEmpty()) continue;  // a picture inserted by other means: no file bytes
      run.picture.data.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
      run.picture.type = static_cast<qrtf::RtfPictType>(img.property(kPropPictureType).toInt());
      run.picture.width = img.property(kPropPictureType + 10).toInt();
      run.picture.height = img.property(kPropPictureType + 11).toInt();
      if (img.width() > 0) run.picture.goalWidth = Twips(img.width());
      if (img.height() > 0) run.picture.goalHeight = Twips(img.height());
      // One object character per picture; a fragment of several repeats the same image.
      for (int i = 0; i < frag.length(); ++i) p.runs.push_back(run);
      continue;
    }
    QString text = frag.text();
    text.replace(QChar::LineSeparator, QChar('\n'));
    text.replace(QChar::Nbsp, QChar(' '));
    qrtf::RtfRun run;
    run.format = FromQt(f, base);
    run.text = text.toStdString();
    if (!p.runs.empty() && !p.runs.back().isPicture && p.runs.back().format == run.format)
      p.runs.back().text += run.text;
    else
      p.runs.push_back(std::move(run));
  }
  return p;
}

void CollectFrame(const QTextFrame* frame, qrtf::RtfDocument& out, const QFont& base) {
  for (auto it = frame->begin(); !it.atEnd(); ++it) {
    if (QTextFrame* child = it.currentFrame()) {
      auto* table = qobject_cast<QTextTable*>(child);
      if (!table) {
        CollectFrame(child, out, base);
        continue;
      }
      qrtf::RtfTable& t = out.AddTable();
      for (int r = 0; r < table->rows(); ++r) {
        qrtf::RtfRow row;
        for (int k = 0; k < table->columns(); ++k) {
          qrtf::RtfCell cell;
          cell.right = (k + 1) * 1440;
          const QTextTableCell tc = table->cellAt(r, k);
          for (auto ci = tc.begin(); !ci.atEnd(); ++ci)
            if (ci.currentBlock().isValid()) cell.paragraphs.push_back(ParagraphOf(ci.currentBlock(), base));
          row.cells.push_back(std::move(cell));
        }
        t.rows.push_back(std::move(row));
      }
    } else if (it.currentBlock().isValid()) {
      out.AddParagraph() = ParagraphOf(it.currentBlock(), base);
    }
  }
}

}  // namespace

QTextCharFormat ToQt(const qrtf::RtfCharFormat& f) {
  QTextCharFormat q;
  if (!f.face.empty()) q.setFontFamilies({QString::fromStdString(f.face)});
  q.setFontPointSize(f.heightTwips > 0 ? f.heightTwips / 20.0 : 12.0);
  q.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
  q.setFontItalic(f.italic);
  q.setFontUnderline(f.underline);
  q.setFontStrikeOut(f.strike);
  if (!f.autoColor) q.setForeground(ToQColor(f.color));
  if (f.offsetTwips > 0) q.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
  if (f.offsetTwips < 0) q.setVerticalAlignment(QTextCharFormat::AlignSubScript);
  return q;
}

qrtf::RtfCharFormat FromQt(const QTextCharFormat& q, const QFont& base) {
  qrtf::RtfCharFormat f;
  const QStringList families = q.fontFamilies().toStringList();
  if (!families.isEmpty())
    f.face = families.first().toStdString();
  else
    f.face = base.family().toStdString();
  const double pt = q.fontPointSize() > 0 ? q.fontPointSize() : base.pointSizeF();
  if (pt > 0) f.heightTwips = static_cast<int>(std::lround(pt * 20));
  f.bold = q.fontWeight() >= QFont::Bold;
  f.italic = q.fontItalic();
  f.underline = q.fontUnderline();
  f.strike = q.fontStrikeOut();
  if (q.hasProperty(QTextFormat::ForegroundBrush) && q.foreground().style() != Qt::NoBrush) {
    f.autoColor = false;
    f.color = FromQColor(q.foreground().color());
  }
  if (q.verticalAlignment() == QTextCharFormat::AlignSuperScript) f.offsetTwips = 60;
  if (q.verticalAlignment() == QTextCharFormat::AlignSubScript) f.offsetTwips = -60;
  return f;
}

QTextImageFormat PictureFormat(QTextDocument* doc, const qrtf::RtfPicture& pic) {
  const QByteArray bytes(pic.data.data(), static_cast<qsizetype>(pic.data.size()));
  QImage img;
  if (!img.loadFromData(bytes)) return QTextImageFormat();
  static int serial = 0;
  const QString name = QStringLiteral("qrtf-pict:%1").arg(++serial);
  doc->addResource(QTextDocument::ImageResource, QUrl(name), img);
  QTextImageFormat f;
  f.setName(name);
  if (pic.goalWidth > 0) f.setWidth(pic.goalWidth / kTwipsPerPixel);
  if (pic.goalHeight > 0) f.setHeight(pic.goalHeight / kTwipsPerPixel);
  f.setProperty(kPropPictureBytes, bytes);
  f.setProperty(kPropPictureType, static_cast<int>(pic.type));
  f.setProperty(kPropPictureType + 10, pic.width);
  f.setProperty(kPropPictureType + 11, pic.height);
  return f;
}

void InsertDocument(QTextCursor& c, const qrtf::RtfDocument& doc) {
  bool first = true;
  for (const qrtf::RtfBlock& block : doc.blocks) {
    if (!block.isTable) {
      InsertParagraph(c, block.paragraph, !first);
      first = false;
      continue;
    }
    int cols = 0;
    for (const qrtf::RtfRow& row : block.table.rows) cols = std::max(cols, static_cast<int>(row.cells.size()));
    const int rows = static_cast<int>(block.table.rows.size());
    if (rows == 0 || cols == 0) continue;
    QTextTable* table = c.insertTable(rows, cols);
    for (int r = 0; r < rows; ++r)
      for (int k = 0; k < static_cast<int>(block.table.rows[r].cells.size()); ++k) {
        QTextCursor cell = table->cellAt(r, k).firstCursorPosition();
        const auto& paras = block.table.rows[r].cells[k].paragraphs;
        for (std::size_t i = 0; i < paras.size(); ++i) InsertParagraph(cell, paras[i], i > 0);
      }
    c = table->lastCursorPosition();
    c.movePosition(QTextCursor::NextBlock);
    first = false;
  }
}

qrtf::RtfDocument ToRtfDocument(const QTextDocument& doc) {
  qrtf::RtfDocument out;
  CollectFrame(doc.rootFrame(), out, doc.defaultFont());
  return out;
}

}  // namespace quorrich
