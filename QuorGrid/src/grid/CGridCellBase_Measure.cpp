// Text measuring of cells. With a display the cell's font measures the text; without
// one a fixed cell of 8 by 16 pixels per character stands in, so headless layouts are
// stable.
#include <QFontMetrics>
#include <QGuiApplication>
#include <QString>

#include "QuorGrid/grid/CGridCellBase.h"
#include "QuorGrid/grid/CGridModel.h"

QSize CGridCellBase::GetTextExtent(const std::string& text, QPainter*) const {
  const QString qs = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  if (qGuiApp) {
    QFont* font = GetFontObject();
    const QFontMetrics fm(font ? *font : QGuiApplication::font());
    const QSize size = fm.size(0, qs);
    return QSize(size.width() + 2 * static_cast<int>(GetMargin() == 0xFFFFFFFFu ? 0 : GetMargin()),
                 size.height());
  }
  int longest = 0, lines = 1, run = 0;
  for (QChar ch : qs) {
    if (ch == QChar('\n')) {
      ++lines;
      run = 0;
    } else if (!ch.isLowSurrogate()) {
      longest = std::max(longest, ++run);
    }
  }
  return QSize(longest * 8, lines * 16);
}
