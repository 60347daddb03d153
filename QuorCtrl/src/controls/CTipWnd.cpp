/*
 * Shows a one-line tip in a small window of its own, sized to the text.
 */
#include "QuorCtrl/controls/CTipWnd.h"

#include <QApplication>
#include <QPainter>

CTipWnd::CTipWnd() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint) {
  // Keeps the focus with the window being worked in.
  setAttribute(Qt::WA_ShowWithoutActivating);
  m_font.setPixelSize(18);
}

bool CTipWnd::Create(QWidget*) { return true; }

void CTipWnd::ShowTips(const QPoint& pt, const QString& text) {
  if (text == m_sText) return;
  m_sText = text;
  m_font = QApplication::font();
  m_font.setPixelSize(18);
  const QSize s = QFontMetrics(m_font).size(Qt::TextSingleLine, text);
  // The centred text gets 4 pixels on each side.
  setGeometry(pt.x(), pt.y(), s.width() + 8, s.height() + 8);
  show();
  repaint();
}

void CTipWnd::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPalette pal = QApplication::palette();
  p.fillRect(rect(), pal.color(QPalette::ToolTipBase));
  p.setPen(pal.color(QPalette::ToolTipText));
  // A one-pixel outline is drawn one pixel beyond the rectangle's right and bottom edges.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  p.setFont(m_font);
  p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_sText);
}
