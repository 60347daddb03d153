/*
 * Shows a short text in a floating window above its parent and passes mouse and key input on to
 * the windows below. Show places the window and starts a one-second timer, which closes it through
 * Hide if automatic hiding is on. Hide also forgets the text, which lets the same text be shown
 * again later.
 */
#include "QuorGrid/ui/CTitleTip.h"

#include <QApplication>
#include <QDateTime>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include "QuorStd/CStringOpr.h"

CTitleTip::CTitleTip(QWidget* pParent)
    : QWidget(pParent, Qt::ToolTip | Qt::FramelessWindowHint), m_pParentWnd(pParent), m_pTimer(new QTimer(this)) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  m_pTimer->setSingleShot(true);
  // m_bAutoHide is read when the timer fires, so a change made while the tip is up still counts.
  connect(m_pTimer, &QTimer::timeout, this, [this] {
    if (m_bAutoHide) Hide();
  });
}

CTitleTip::~CTitleTip() = default;

// Text of exactly three comma-separated parts becomes three labelled lines: "1,2,3" gives X:1, Y:2
// and Z:3. Other texts, such as "1,2", stay on one line with a space at each end.
QString CTitleTip::ShownText(const std::string& text) {
  std::vector<std::string> parts;
  CStringOpr::SpliteStrToAry(text, ",", parts);
  if (parts.size() == 3)
    return QString::fromStdString(" X:" + parts[0] + " \n Y:" + parts[1] + " \n Z:" + parts[2] + " ");
  return QString::fromStdString(" " + text + " ");
}

void CTitleTip::Show(QRect rectTitle, const std::string& text, int xoffset, const QRect* pHoverRect,
                     const QFont* pFont, QColor crText, QColor crBack) {
  // A visible tip is not replaced; Hide has to come before the next Show.
  if (rectTitle.isEmpty() || isVisible()) return;
  QWidget* parent = m_pParentWnd ? m_pParentWnd : parentWidget();
  if (!parent) return;
  // Kept in the parent's coordinates, one pixel larger to the right and below; mouseMoveEvent
  // tests against it.
  m_rectHover = (pHoverRect ? *pHoverRect : rectTitle).adjusted(0, 0, 1, 1);
  // After Hide the stored text is empty, so an empty text opens no tip.
  if (text == m_sText) return;
  m_sText = text;
  m_sShown = ShownText(text);
  m_crText = crText;
  m_crBack = crBack;
  setFont(pFont ? *pFont : parent->font());
  const QFontMetrics fm(font());
  const QSize size = fm.size(0, m_sShown);
  const QPoint topLeft = parent->mapToGlobal(QPoint(rectTitle.left() + xoffset, rectTitle.top()));
  // The 2 extra pixels match the one-pixel inset on each side in paintEvent. A text of 80 x 16
  // with xoffset 4 over a title 20 high gives a window of 86 x 20.
  setGeometry(QRect(topLeft, QSize(size.width() + xoffset + 2, std::max(rectTitle.height(), size.height() + 2))));
  show();
  raise();
  m_pTimer->start(1000);
}

void CTitleTip::Hide() {
  m_pTimer->stop();
  hide();
  m_sText.clear();
  m_sShown.clear();
}

void CTitleTip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), m_crBack.isValid() ? m_crBack : palette().color(QPalette::ToolTipBase));
  p.setPen(palette().color(QPalette::Dark));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  p.setPen(m_crText.isValid() ? m_crText : palette().color(QPalette::ToolTipText));
  p.drawText(rect().adjusted(1, 1, -1, -1), Qt::AlignLeft | Qt::AlignTop, m_sShown);
}

void CTitleTip::mousePressEvent(QMouseEvent* event) {
  // The tip covers the cell's neighbourhood: the press belongs to the window below.
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  // The tip times double clicks itself: with an interval of 400 ms, left presses at 1000 and 1300
  // make the second one a double click.
  const bool dbl = event->button() == Qt::LeftButton && m_nLastPress >= 0 &&
                   now - m_nLastPress <= QApplication::doubleClickInterval();
  if (event->button() == Qt::LeftButton) m_nLastPress = now;
  const QPointF global = event->globalPosition();
  // Hidden before the lookup, so that widgetAt finds the window underneath and not the tip.
  Hide();
  QWidget* target = QApplication::widgetAt(global.toPoint());
  if (!target || target == this) target = m_pParentWnd;
  if (!target) return;
  const QPointF local = target->mapFromGlobal(global);
  QMouseEvent press(dbl ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, local, global, event->button(),
                    event->buttons(), event->modifiers());
  QApplication::sendEvent(target, &press);
}

void CTitleTip::mouseMoveEvent(QMouseEvent* event) {
  if (!m_pParentWnd) return;
  const QPoint inParent = m_pParentWnd->mapFromGlobal(event->globalPosition().toPoint());
  // Moves inside the hover area are swallowed; those outside go to the parent, and the tip does
  // not close itself here.
  if (m_rectHover.contains(inParent)) return;
  QMouseEvent move(QEvent::MouseMove, QPointF(inParent), event->globalPosition(), Qt::NoButton, event->buttons(),
                   event->modifiers());
  QApplication::sendEvent(m_pParentWnd, &move);
}

void CTitleTip::keyPressEvent(QKeyEvent* event) {
  Hide();
  if (m_pParentWnd) {
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text());
    QApplication::sendEvent(m_pParentWnd, &copy);
  }
}
