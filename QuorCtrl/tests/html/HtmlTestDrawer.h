#pragma once
// A drawer whose inner steps the tests reach, and helpers that draw into a picture.
#include <QImage>
#include <QPainter>

#include <string>

#include "QuorCtrl/html/CPPHtmlDrawer.h"
#include "QuorWidgetTest.h"

// The application object exists before the drawer reads fonts and palettes.
struct HtmlAppFirst {
  HtmlAppFirst() { quortest::WidgetApp(); }
};

class HtmlTestDrawer : private HtmlAppFirst, public CPPHtmlDrawer {
 public:
  using CPPHtmlDrawer::AnalyseCellParam;
  using CPPHtmlDrawer::GetLengthUnit;
  using CPPHtmlDrawer::GetStyleColor;
  using CPPHtmlDrawer::GetStyleFontShortForm;
  using CPPHtmlDrawer::GetTagFromList;
  using CPPHtmlDrawer::GetTextStyle;
  using CPPHtmlDrawer::SearchEndOfCell;
  using CPPHtmlDrawer::SearchEndOfRow;
  using CPPHtmlDrawer::SearchEndOfTable;
  using CPPHtmlDrawer::SearchNextTag;
  using CPPHtmlDrawer::SplitTag;
  using CPPHtmlDrawer::Tag_Tabulation;
  using CPPHtmlDrawer::UnpackTextStyle;
  using CPPHtmlDrawer::m_arrAni;
  using CPPHtmlDrawer::m_arrHtmlLine;
  using CPPHtmlDrawer::m_arrLinks;
  using CPPHtmlDrawer::m_arrTables;
  using CPPHtmlDrawer::m_csHtmlText;
  using CPPHtmlDrawer::m_defStyle;
  using CPPHtmlDrawer::m_mapStyles;
  using CPPHtmlDrawer::m_rect;
  using CPPHtmlDrawer::ReplaceSpecChars;

  // The text a person sees for a markup text: plain pieces joined, tags left out.
  QString PlainText(const std::string& text) {
    m_csHtmlText = QString::fromStdString(text);
    ReplaceSpecChars();
    QString out, tag;
    int pos = 0;
    while (pos < m_csHtmlText.size()) out += SearchNextTag(m_csHtmlText, tag, pos);
    return out;
  }
};

namespace htmltest {

// Measures text, then draws it at the origin of a white picture of the measured size
// (or of `canvas` when given); the picture is what a person would see.
inline QImage Render(CPPHtmlDrawer& d, const std::string& text, QSize* measured = nullptr, QSize canvas = QSize(),
                     QRect drawRect = QRect()) {
  quortest::WidgetApp();
  QImage probe(1, 1, QImage::Format_ARGB32);
  QSize sz;
  {
    QPainter p(&probe);
    d.PrepareOutput(&p, text, &sz);
  }
  if (measured) *measured = sz;
  if (!canvas.isValid()) canvas = sz.isEmpty() ? QSize(1, 1) : sz;
  QImage img(canvas, QImage::Format_ARGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  d.DrawPreparedOutput(&p, drawRect.isValid() ? drawRect : QRect(QPoint(0, 0), sz));
  p.end();
  return img;
}

inline int CountPixels(const QImage& img, QRgb rgb, const QRect& area = QRect()) {
  const QRect r = area.isValid() ? area.intersected(img.rect()) : img.rect();
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if ((img.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF)) ++n;
  return n;
}

inline int CountNonWhite(const QImage& img, const QRect& area = QRect()) {
  const QRect r = area.isValid() ? area.intersected(img.rect()) : img.rect();
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++n;
  return n;
}

}  // namespace htmltest
