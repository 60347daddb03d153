// The grip strip and its close button. The strip is the dock widget's title-bar widget:
// above the contents of a bar docked at a side, beside them (vertical title) at the top
// or bottom.
#include "QuorCtrl/frame/CSizingControlBarG.h"

#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>

// The widget standing for the bar's grip area.
class CSCBGripStrip : public QWidget {
 public:
  explicit CSCBGripStrip(CSizingControlBarG* bar) : QWidget(bar), m_bar(bar) {
    // Without tracking, move events would arrive only while a button is held, and the close button
    // could not light up on hover.
    setMouseTracking(true);
  }
  QSize sizeHint() const override {
    // The strip's thickness follows the gripper: with m_cyGripper at 12 it is 17 pixels, taken as
    // width when the bar is docked horizontally and as height otherwise. The 20 is a hint for the
    // long side.
    const int t = m_bar->m_cyGripper + 5;
    return m_bar->IsHorzDocked() ? QSize(t, 20) : QSize(20, t);
  }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    // GripClientRect() runs before NcPaintGripper() is entered and moves m_biHide, so the button
    // is painted at its place for the current size.
    m_bar->NcPaintGripper(p, m_bar->GripClientRect());
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && m_bar->m_biHide.GetRect().contains(e->position().toPoint())) {
      m_bar->m_bPressOnClose = true;
      m_bar->OnUpdateCmdUI();
      // The event stays accepted here, so a press on the button does not reach the dock widget and
      // start a drag.
      return;
    }
    e->ignore();  // the dock widget drags the bar
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    // The press flag is cleared on release whatever the outcome. The bar hides only if the left
    // button went down on the close button and came up there too; sliding off before the release
    // cancels.
    const bool wasPressed = m_bar->m_bPressOnClose;
    m_bar->m_bPressOnClose = false;
    if (wasPressed && e->button() == Qt::LeftButton &&
        m_bar->m_biHide.GetRect().contains(e->position().toPoint())) {
      m_bar->OnUpdateCmdUI();
      m_bar->hide();
      return;
    }
    m_bar->OnUpdateCmdUI();
    e->ignore();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    m_bar->OnUpdateCmdUI();
    e->ignore();
  }
  void leaveEvent(QEvent*) override { m_bar->OnUpdateCmdUI(); }

 private:
  CSizingControlBarG* m_bar;
};

void CSCBButton::Paint(QPainter& dc, const QPalette& pal) const {
  const QRect r = GetRect();
  const QColor hi = pal.color(QPalette::Light), sh = pal.color(QPalette::Dark);
  // A pushed button has its dark edges at the top left and light ones at the bottom right, a
  // raised one the reverse. With neither flag set only the cross is drawn.
  if (m_bPushed || m_bRaised) {
    const QColor tl = m_bPushed ? sh : hi, br = m_bPushed ? hi : sh;
    dc.setPen(tl);
    dc.drawLine(r.topLeft(), r.topRight());
    dc.drawLine(r.topLeft(), r.bottomLeft());
    dc.setPen(br);
    dc.drawLine(r.bottomLeft(), r.bottomRight());
    dc.drawLine(r.topRight(), r.bottomRight());
  }
  // The cross glyph, inset by two pixels.
  dc.setPen(QPen(pal.color(QPalette::ButtonText), 1));
  const QRect g = r.adjusted(2, 2, -2, -2);
  dc.drawLine(g.topLeft(), g.bottomRight());
  dc.drawLine(g.topRight(), g.bottomLeft());
}

CSizingControlBarG::CSizingControlBarG(QWidget* parent) : CSizingControlBar(parent) {}

CSizingControlBarG::~CSizingControlBarG() = default;

QRect CSizingControlBarG::GripClientRect() const {
  QRect rc = rect();
  // The cast is needed because NcCalcClient() stores the button's position as well as shrinking
  // the rectangle, so this const getter does move m_biHide.
  const_cast<CSizingControlBarG*>(this)->NcCalcClient(rc, m_nDockBarID);
  return rc;
}

void CSizingControlBarG::NcCalcClient(QRect& rc, int nDockBarID) {
  CSizingControlBar::NcCalcClient(rc, nDockBarID);
  if (!HasGripper()) return;
  // The button is kept relative to the area before the gripper is cut off. With m_cyGripper 12 and
  // a base area at (0,0), a top or bottom bar gets its button at (4,5); a side bar 100 wide gets
  // it at (93,4).
  const QRect base = rc;
  QPoint pt;
  if (nDockBarID == AFX_IDW_DOCKBAR_TOP || nDockBarID == AFX_IDW_DOCKBAR_BOTTOM) {
    rc.setLeft(rc.left() + m_cyGripper);
    pt = QPoint(rc.left() - 8, rc.top() + 5);
  } else {
    rc.setTop(rc.top() + m_cyGripper);
    pt = QPoint(rc.right() + 1 - 7, rc.top() - 8);
  }
  m_biHide.Move(pt - base.topLeft());
}

// Draws two raised ridges in the space NcCalcClient() cut off, ending short of the close button.
// It relies on m_biHide having been moved for the same rectangle. With rcClient starting at 12 and
// m_cyGripper 12, the ridges span pixels 1 to 4 and 4 to 7 across the strip.
void CSizingControlBarG::NcPaintGripper(QPainter& dc, const QRect& rcClient) {
  if (!HasGripper()) return;
  QRect gr = rcClient.adjusted(1, 1, -1, -1);
  const QRect btn = m_biHide.GetRect();
  const bool horz = IsHorzDocked();
  if (horz) {
    gr.setLeft(gr.left() - m_cyGripper);
    gr.setRight(gr.left() + 3);
    gr.setTop(btn.top() + 14);
  } else {
    gr.setTop(gr.top() - m_cyGripper);
    gr.setBottom(gr.top() + 3);
    gr.setRight(btn.left() - 3);
  }
  const QColor hi = palette().color(QPalette::Light), sh = palette().color(QPalette::Dark);
  for (int i = 0; i < 2; ++i) {
    dc.setPen(hi);
    dc.drawLine(gr.topLeft(), QPoint(gr.right() - 1, gr.top()));
    dc.drawLine(gr.topLeft(), QPoint(gr.left(), gr.bottom() - 1));
    dc.setPen(sh);
    dc.drawLine(gr.bottomLeft(), gr.bottomRight());
    dc.drawLine(gr.topRight(), gr.bottomRight());
    gr.translate(horz ? 3 : 0, horz ? 0 : 3);
  }
  m_biHide.Paint(dc, palette());
}

int CSizingControlBarG::OnNcHitTest(QPoint pt) const {
  const int ht = CSizingControlBar::OnNcHitTest(pt);
  // The base class decides first; only a point it calls client area can become the close button.
  if (ht != HTCLIENT || !HasGripper()) return ht;
  return m_biHide.GetRect().contains(pt) ? HTCLOSE : HTCLIENT;
}

// Works out the button's look from the cursor and m_bPressOnClose, so callers must set the flag
// before calling. Pushed and raised exclude each other. It runs on each mouse move over the strip,
// hence a repaint only when the look changes.
void CSizingControlBarG::OnUpdateCmdUI() {
  if (!HasGripper() || !m_pGripper) return;
  const bool over = m_biHide.GetRect().contains(m_pGripper->mapFromGlobal(QCursor::pos())) &&
                    m_pGripper->underMouse();
  const int pushed = over && m_bPressOnClose;
  const int raised = over && !m_bPressOnClose;
  if (pushed != m_biHide.m_bPushed || raised != m_biHide.m_bRaised) {
    m_biHide.m_bPushed = pushed;
    m_biHide.m_bRaised = raised;
    RepaintGripper();
  }
}

void CSizingControlBarG::RepaintGripper() {
  if (m_pGripper) m_pGripper->update();
}

// Brings the title-bar widget in line with HasGripper(); the strip is made on first need and kept
// across later dock changes.
void CSizingControlBarG::OnDockStateChanged() {
  if (HasGripper()) {
    if (!m_pGripper) {
      m_pGripper = new CSCBGripStrip(this);
      setTitleBarWidget(m_pGripper);
    }
    // A bar along the top or bottom has its strip at its left.
    setFeatures(IsHorzDocked() ? (features() | QDockWidget::DockWidgetVerticalTitleBar)
                               : (features() & ~QDockWidget::DockWidgetVerticalTitleBar));
    // The size hint depends on the docking side, so the layout has to ask for it again.
    m_pGripper->updateGeometry();
    RepaintGripper();
  } else if (m_pGripper) {
    setTitleBarWidget(nullptr);
    // The strip is detached first and deleted from the event loop, so one of its handlers still
    // running can finish.
    m_pGripper->deleteLater();
    m_pGripper = nullptr;
  }
}
