/*
 * Draws a tab bar as a row of push buttons and reports mouse input on it through one signal. A
 * mouse handler lets QTabBar react first, then passes the position to Notify, which looks up the
 * tab under it and emits tabMessage. Painting uses the style's push button or, with owner draw on,
 * DrawItem; neither looks at the current tab, so none appears selected.
 */
#include "QuorFrame/ui/CBtnTabCtrl.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

#include "QuorFrame/CParamGridCells.h"

CBtnTabCtrl::CBtnTabCtrl(QWidget* parent) : QTabBar(parent) {
  setDrawBase(false);
  setExpanding(false);
}

CBtnTabCtrl::~CBtnTabCtrl() = default;

void CBtnTabCtrl::SetOwnerDrawFixed(bool on) {
  m_bOwnerDraw = on;
  update();
}

void CBtnTabCtrl::SetItemSize(const QSize& size) {
  // An unchanged size stops here, which spares setting every tab text again just to force a new
  // measurement.
  if (size == m_szItem) return;
  m_szItem = size;
  // The tab bar measures its tabs again only when it is told they changed.
  for (int i = 0; i < count(); ++i) setTabText(i, tabText(i));
  update();
}

QSize CBtnTabCtrl::tabSizeHint(int index) const {
  QSize hint = QTabBar::tabSizeHint(index);
  // Only the height of the item size counts: the width stays as QTabBar measured it, and a height
  // of 0 or less keeps the default height too.
  if (m_szItem.height() > 0) hint.setHeight(m_szItem.height());
  return hint;
}

QSize CBtnTabCtrl::minimumTabSizeHint(int index) const {
  QSize hint = QTabBar::minimumTabSizeHint(index);
  if (m_szItem.height() > 0) hint.setHeight(m_szItem.height());
  return hint;
}

// Off the tabs tabAt gives -1, so a receiver of tabMessage must expect that index.
int CBtnTabCtrl::HitTest(const QPoint& point) const { return tabAt(point); }

void CBtnTabCtrl::Notify(int message, const QPoint& point) {
  Q_EMIT tabMessage(message, HitTest(point), point);
}

void CBtnTabCtrl::OnLButtonDown(const QPoint& point) {
  // The parent hears of the click once the control is done with it, as a posted
  // message arrives; no tab stays pressed, which painting guarantees.
  Notify(m_nClickMsg, point);
}

void CBtnTabCtrl::OnRButtonDown(const QPoint& point) { Notify(kRButtonMsg, point); }

void CBtnTabCtrl::OnLButtonDblClk(const QPoint& point) { Notify(kDblClkMsg, point); }

void CBtnTabCtrl::mousePressEvent(QMouseEvent* event) {
  QTabBar::mousePressEvent(event);
  const QPoint point = event->position().toPoint();
  if (event->button() == Qt::LeftButton)
    OnLButtonDown(point);
  else if (event->button() == Qt::RightButton)
    OnRButtonDown(point);
}

void CBtnTabCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
  QTabBar::mouseDoubleClickEvent(event);
  if (event->button() == Qt::LeftButton) OnLButtonDblClk(event->position().toPoint());
}

void CBtnTabCtrl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Button));
  for (int i = 0; i < count(); ++i) {
    if (m_bOwnerDraw) {
      DrawItem(painter, i);
      continue;
    }
    QStyleOptionButton option;
    option.initFrom(this);
    option.rect = tabRect(i);
    option.text = tabText(i);
    option.state = QStyle::State_Raised;
    if (isTabEnabled(i) && isEnabled()) option.state |= QStyle::State_Enabled;
    style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
  }
}

void CBtnTabCtrl::DrawItem(QPainter& painter, int index) {
  const QRect item = tabRect(index);
  // The dark fill is inset by 1 and the button colour over it by 2, which leaves a frame one pixel
  // wide.
  painter.fillRect(item.adjusted(1, 1, -1, -1), palette().color(QPalette::Dark));
  painter.fillRect(item.adjusted(2, 2, -2, -2), palette().color(QPalette::Button));
  const QString text = tabText(index);
  if (text.isEmpty()) return;
  const int h = painter.fontMetrics().boundingRect(item, Qt::AlignCenter, text).height();
  // The text band is centred by hand: an item with top 0 and height 24 has its middle at 12, so
  // text 14 high gets top 5 and bottom 19.
  const double mid = item.top() + item.height() / 2.0;
  QRect textRect = item;
  textRect.setTop(static_cast<int>(mid - h / 2.0));
  textRect.setBottom(static_cast<int>(mid + h / 2.0));
  const bool disabled = !isTabEnabled(index) || !isEnabled();
  painter.setPen(disabled ? QColor(128, 128, 128) : palette().color(QPalette::ButtonText));
  painter.drawText(textRect, Qt::AlignHCenter | Qt::AlignVCenter, text);
}

void GetActionKeyLetters(std::vector<std::string>& letters, int columns, int rows) {
  CParamGridCells::GetActionKeyLetters(letters, columns, rows);
}
