#include "CSetupBanner.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include "platform/Opener.h"

CSetupBanner::CSetupBanner(const std::string& url, QWidget* parent) : QLabel(parent), m_sUrl(url) {
  setObjectName("banner");
  setPixmap(Picture());
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setCursor(Qt::PointingHandCursor);
  setToolTip(QString::fromStdString(url));
  setFixedSize(sizeHint());
}

QPixmap CSetupBanner::Picture() {
  QPixmap pm(155, 68);
  QPainter p(&pm);
  QLinearGradient g(0, 0, 155, 68);
  g.setColorAt(0, QColor(18, 64, 120));
  g.setColorAt(1, QColor(40, 140, 190));
  p.fillRect(pm.rect(), g);
  p.setPen(QColor(255, 255, 255, 60));
  for (int x = -68; x < 155; x += 14) p.drawLine(x, 68, x + 68, 0);  // contour-like hatching
  p.setPen(Qt::white);
  QFont f = p.font();
  f.setBold(true);
  f.setPixelSize(24);
  p.setFont(f);
  p.drawText(QRect(0, 6, 155, 36), Qt::AlignCenter, "Quorvid");
  f.setBold(false);
  f.setPixelSize(12);
  p.setFont(f);
  p.drawText(QRect(0, 40, 155, 22), Qt::AlignCenter, QString::fromUtf8("工程设计软件"));
  return pm;
}

void CSetupBanner::mouseReleaseEvent(QMouseEvent* e) {
  QLabel::mouseReleaseEvent(e);
  if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint())) return;
  emit opened(plat::OpenWithDesktop(m_sUrl));
}
