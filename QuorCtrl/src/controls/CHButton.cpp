#include "QuorCtrl/controls/CHButton.h"

#include <QApplication>
#include <QPainter>

#include "QuorCtrl/cad/CColorPane.h"

CHButton::CHButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
  const QColor face = QApplication::palette().color(QPalette::Button);
  m_crBk = std::uint32_t(face.red() | (face.green() << 8) | (face.blue() << 16));
  setFlat(true);
}

void CHButton::SetTextColor(std::uint32_t c) { m_crText = c; update(); }
void CHButton::SetBkColor(std::uint32_t c) { m_crBk = c; update(); }
void CHButton::SetHoverTextColor(std::uint32_t c) {
  m_crHoverText = c;
  m_bHoverColorSet = true;
  update();
}
void CHButton::SetUnderline(unsigned mode) { m_nUnderline = mode; update(); }
void CHButton::SetBold(unsigned mode) { m_nBold = mode; update(); }
void CHButton::SetIcon(const QIcon& icon) {
  m_icon = icon;
  m_bIconSet = true;
  update();
}
void CHButton::SetCursor(const QCursor& cursor) {
  setCursor(cursor);
  m_bCursorSet = true;
}
void CHButton::SetToolTip(const QString& text, bool activate) {
  setToolTip(activate ? text : QString());
}

void CHButton::enterEvent(QEnterEvent* e) {
  m_bHover = true;
  update();
  QPushButton::enterEvent(e);
}

void CHButton::leaveEvent(QEvent* e) {
  m_bHover = false;
  update();
  QPushButton::leaveEvent(e);
}

void CHButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QFont f = font();
  f.setUnderline(m_nUnderline == 1 || (m_nUnderline == 2 && m_bHover));
  if (m_nBold == 1 || (m_nBold == 2 && m_bHover)) f.setWeight(QFont::DemiBold);
  p.setFont(f);
  QString t = text();
  if (t.startsWith('&')) t.remove(0, 1);
  const QSize ts = QFontMetrics(f).size(Qt::TextSingleLine, t);
  p.fillRect(rect(), ColorOfRef(m_crBk));
  const int halfW = ts.width() / 2 + (m_bIconSet ? int(m_nIconSize) / 2 : 0);
  const int halfH = ts.height() / 2;
  QRect area = rect();
  if (m_bIconSet) {
    p.drawPixmap(0, 0, m_icon.pixmap(int(m_nIconSize), int(m_nIconSize)));
    area.setLeft(2 * int(m_nIconSize));
  }
  const QColor colour = !isEnabled() ? QColor(128, 128, 128)
                        : (m_bHoverColorSet && m_bHover) ? ColorOfRef(m_crHoverText)
                                                         : ColorOfRef(m_crText);
  if (!t.isEmpty()) {
    p.setPen(colour);
    const QPoint c = area.center();
    p.drawText(QRect(c.x() - halfW, c.y() - halfH,
                     ts.width() + 1, ts.height()),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, t);
  }
  // Fit the button around its centre to what it shows.
  const QSize want(2 * halfW + 4, 2 * halfH + 4);
  if (size() != want) {
    const QPoint centre = geometry().center();
    QMetaObject::invokeMethod(
        this, [this, want, centre] {
          setGeometry(QRect(centre.x() - want.width() / 2 + 1, centre.y() - want.height() / 2 + 1,
                            want.width(), want.height()));
        },
        Qt::QueuedConnection);
  }
}
