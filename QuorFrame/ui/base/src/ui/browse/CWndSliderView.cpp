/*
 * Lays out a column or row of caption buttons, each with an optional view, and opens the pane of
 * one of them. The order of m_arButton is the order on screen, and m_nActive splits it: buttons up
 * to it sit at the start, the others at the end, with the open view between. Adding, removing,
 * swapping or resizing ends in RecalcLayout, which places buttons and views from these two. The
 * mouse handlers keep the pressed, hovered and dragged state that paintEvent turns into button
 * looks; releasing on the pressed button opens its pane, releasing on another one swaps the two.
 */
#include "QuorFrame/ui/CWndSliderView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QThread>
#include <algorithm>

#include "QuorCtrl/window/CResizingDialog.h"
#include "QuorCtrl/window/CWndOpr.h"
#include "QuorFrame/ui/CSliderButton.h"
#include "QuorGrid/ui/CTitleTip.h"

namespace {

// A rectangle given by its edges, right and bottom exclusive.
QRect Edges(int l, int t, int r, int b) { return QRect(l, t, r - l, b - t); }

QColor Sys(QPalette::ColorRole role) { return QApplication::palette().color(role); }

}  // namespace

CWndSliderView::CWndSliderView(QWidget* parent) : QWidget(parent) {
  // Without tracking, move events come only while a button is held, and hovering would not work.
  setMouseTracking(true);
  // Qt skips clearing the background, which is sound only because paintEvent fills the whole
  // rectangle first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// The buttons have no parent and are deleted by hand; the views are child widgets, which Qt
// deletes.
CWndSliderView::~CWndSliderView() { DeleteAllButton(); }

void CWndSliderView::SetViewParent(QWidget* view, int n) {
  if (!view) return;
  // setParent hides the widget it moves, which is why show has to follow.
  if (view->parentWidget() != this) view->setParent(this);
  CResizingDialog::SetDlgCtrlID(view, GetViewID(n));
  view->show();
}

int CWndSliderView::CreateView(const std::string& title, const ViewFactory& create,
                               uint32_t /*dwStyle*/, int nIndex) {
  const int n = GetViewCount();
  auto* button = new CSliderButton;
  if (create) {
    QWidget* view = create(this);
    // A factory that gives no view cancels the whole call, while having no factory at all gives a
    // button without a view.
    if (!view) {
      delete button;
      return -1;
    }
    // The id follows the number of views so far, not nIndex, so an inserted view does not have the
    // id of its position.
    SetViewParent(view, n);
    button->SetParentWnd(view);
  }
  button->SetButtonTitle(title);
  int index = n;
  // With three buttons, 0 to 2 insert before that button; -1 or 3 append and return 3.
  if (nIndex < 0 || nIndex >= n) {
    m_arButton.push_back(button);
  } else {
    m_arButton.insert(m_arButton.begin() + nIndex, button);
    index = nIndex;
  }
  RecalcLayout(1);
  return index;
}

int CWndSliderView::CreateView(const std::string& title, QWidget* view, uint32_t) {
  const int n = GetViewCount();
  auto* button = new CSliderButton;
  if (view) {
    SetViewParent(view, n);
    button->SetParentWnd(view);
  }
  button->SetButtonTitle(title);
  m_arButton.push_back(button);
  RecalcLayout(1);
  return n;
}

QWidget* CWndSliderView::GetView(int index) const {
  CSliderButton* b = GetButton(index);
  return b ? b->GetParentWnd() : nullptr;
}

int CWndSliderView::SetView(int index, QWidget* view) {
  CSliderButton* b = GetButton(index);
  if (!b) return 0;
  SetViewParent(view, index);
  b->SetParentWnd(view);
  RecalcLayout(1);
  return 1;
}

CSliderButton* CWndSliderView::GetButton(int index) const {
  if (index < 0 || index >= GetViewCount()) return nullptr;
  return m_arButton[static_cast<size_t>(index)];
}

int CWndSliderView::SetActiveView(int nIndex, int bRedraw) {
  // The previous index is returned also when the new one is refused, so the result does not show
  // whether anything changed. m_onActiveChanged is not called from here, only after a click.
  const int previous = m_nActive;
  // An index with no button would leave no view in the pane.
  if (nIndex < 0 || nIndex >= GetViewCount()) return previous;
  m_nActive = nIndex;
  RecalcLayout(bRedraw);
  return previous;
}

void CWndSliderView::ModifyViewStyle(uint32_t dwRemove, uint32_t dwAdd, int bRedraw) {
  // A bit in both masks ends up set. Without bRedraw the old layout stays until the next
  // RecalcLayout.
  m_dwStyle = (m_dwStyle & ~dwRemove) | dwAdd;
  if (bRedraw) {
    RecalcLayout(1);
    update();
  }
}

int CWndSliderView::RemoveView(int index) {
  CSliderButton* b = GetButton(index);
  // A button without a view cannot be removed this way.
  if (!b || !b->GetParentWnd()) return 0;
  // Taken before the button goes, as the pointer is read from it. The guard turns null should
  // closing destroy the view.
  QPointer<QWidget> view = b->GetParentWnd();
  delete b;
  // Later buttons move down by one. With 2 active, removing 0 makes 1 active, which is the same
  // view; removing 2 itself opens the one before it; at 0 the index stays 0.
  m_arButton.erase(m_arButton.begin() + index);
  // The same view stays active when one before it goes.
  if (index <= m_nActive) m_nActive = std::max(0, m_nActive - 1);
  if (m_nHot >= GetViewCount()) m_nHot = -1;
  if (view) {
    view->close();
    // Deletion waits for the event loop, because the call may come from a handler of this very
    // view.
    view->deleteLater();
  }
  RecalcLayout(1);
  update();
  return 1;
}

void CWndSliderView::DeleteAllButton() {
  while (!m_arButton.empty()) {
    delete m_arButton.back();
    m_arButton.pop_back();
  }
}

QRect CWndSliderView::GetButtonRect(int index) const { return GetButtonRect(index, rect()); }

QRect CWndSliderView::GetButtonRect(int i, const QRect& rc) const {
  // QRect::right and bottom name the last pixel inside, so the exclusive edges are built from
  // position plus size.
  const int L = rc.left(), T = rc.top(), R = rc.left() + rc.width(), B = rc.top() + rc.height();
  // For height 400, size 25, four buttons and 1 active, the tops are 0, 25, 350 and 375. Each
  // button is one pixel shorter than its slot, which leaves the gap.
  const int s = m_nButtonSize, n = GetViewCount(), a = m_nActive;
  if (m_dwStyle & kVertical)
    return i <= a ? Edges(L, T + i * s, R, T + (i + 1) * s - 1)
                  : Edges(L, B - (n - i) * s, R, B - (n - i - 1) * s - 1);
  return i <= a ? Edges(L + i * s, T, L + (i + 1) * s - 1, B)
                : Edges(R - (n - i) * s, T, R - (n - i - 1) * s - 1, B);
}

QRect CWndSliderView::GetInsideRect(int i) const {
  const QRect rc = rect();
  const int n = GetViewCount();
  if (n == 0) return rc;
  const int L = rc.left(), T = rc.top(), R = rc.left() + rc.width(), B = rc.top() + rc.height();
  const int s = m_nButtonSize;
  // In the same example pane 1 runs from 50 to 350. The size is the same for each index, 400 - 4 *
  // 25 = 300; only the position differs.
  if (m_dwStyle & kVertical) return Edges(L, T + (i + 1) * s, R, B - (n - i - 1) * s);
  return Edges(L + (i + 1) * s, T, R - (n - i - 1) * s, B);
}

QRect CWndSliderView::GetCheckPlacement(int index) const {
  const QRect b = GetButtonRect(index);
  const int l = b.left(), t = b.top(), r = b.left() + b.width(), bt = b.top() + b.height();
  // The last 30 pixels of the button serve both for drawing the box and for clicking it.
  if (m_dwStyle & kVertical) return Edges(r - 30, t + 3, r, bt - 3);
  return Edges(l + 3, bt - 30, r - 3, bt);
}

void CWndSliderView::RecalcLayout(int bRepaint) {
  const QRect rc = rect();
  // Nothing can be placed yet; resizeEvent comes back here once there is a size.
  if (rc.isEmpty()) return;
  for (int i = GetViewCount() - 1; i >= 0; --i) {
    CSliderButton* b = m_arButton[static_cast<size_t>(i)];
    b->Size(GetButtonRect(i), m_dwStyle);
    QWidget* view = b->GetParentWnd();
    if (!view) continue;
    // Inactive views get the full pane size too and are then shifted by the whole widget: in a
    // column 200 wide they start at x 200, outside the visible part.
    QRect inside = GetInsideRect(i);
    // Views are moved out of sight, never hidden, as the hosts expect them alive.
    if (i != m_nActive)
      inside.translate((m_dwStyle & kVertical) ? rc.width() : 0,
                       (m_dwStyle & kVertical) ? 0 : rc.height());
    view->setGeometry(inside);
  }
  if (bRepaint) update();
}

void CWndSliderView::InvalidateButton(int index) {
  // One extra pixel on the right and bottom takes in the gap. An index of -1 has no button and is
  // ignored, so callers pass m_nHover or m_nHot unchecked.
  if (GetButton(index)) update(GetButtonRect(index).adjusted(0, 0, 1, 1));
}

int CWndSliderView::ButtonHitTest(const QPoint& pt) const {
  // The rectangles grow by one pixel so that the gaps belong to a button. With size 25, row 24
  // lies in both 0 and 1, and counting down gives it to 1.
  for (int i = GetViewCount() - 1; i >= 0; --i)
    if (GetButtonRect(i).adjusted(-1, -1, 1, 1).contains(pt)) return i;
  return -1;
}

std::string CWndSliderView::TipText(int index) const {
  const CSliderButton* b = GetButton(index);
  if (!b) return std::string();
  return b->m_sTip.empty() ? b->GetButtonTitle() : b->m_sTip;
}

bool CWndSliderView::TipWanted(int index) const {
  if (!GetButton(index) || m_nTipMode == 0) return false;
  // Mode 0 shows no tip and mode 2 only a text that does not fit: with 100 pixels of room, one of
  // 90 or more. Other modes show it for each button.
  if (m_nTipMode != 2) return true;
  const QRect r = GetButtonRect(index);
  const int room = (m_dwStyle & kVertical) ? r.width() : r.height();
  return fontMetrics().horizontalAdvance(QString::fromStdString(TipText(index))) >= room - 10;
}

uint32_t CWndSliderView::StateOf(int i, int h) const {
  // During a drag the target under the mouse looks pressed, while the button picked up keeps the
  // hot look.
  if (i == h) return m_bMouseDown ? CSliderButton::kPressed : CSliderButton::kHot;
  if (i == m_nHot && m_bMouseDown) return CSliderButton::kHot;
  return CSliderButton::kNormal;
}

void CWndSliderView::paintEvent(QPaintEvent*) {
  QPainter dc(this);
  // The gaps between buttons; the views paint themselves.
  dc.fillRect(rect(), Sys(QPalette::Dark));
  // The line lies in the gap just before the open pane: with the pane at 50 it is drawn at 49.
  if (GetViewCount() > 0 && GetView(m_nActive)) {
    const QRect in = GetInsideRect(m_nActive);
    dc.setPen(Sys(QPalette::Shadow));
    if (m_dwStyle & kVertical)
      dc.drawLine(in.left(), in.top() - 1, in.left() + in.width(), in.top() - 1);
    else
      dc.drawLine(in.left() - 1, in.top(), in.left() - 1, in.top() + in.height());
  }
  const int h = ButtonHitTest(m_ptMouse);
  // State and view style travel in one word, so the style bits must not overlap those of kHot and
  // kPressed.
  for (int i = GetViewCount() - 1; i >= 0; --i)
    m_arButton[static_cast<size_t>(i)]->Draw(&dc, GetButtonRect(i), StateOf(i, h) | m_dwStyle);
  if (IsShowCheckBox()) {
    for (int i = 0; i < GetViewCount(); ++i) {
      QStyleOptionButton opt;
      opt.initFrom(this);
      const QRect place = GetCheckPlacement(i);
      // The box is at most 16 pixels wide and shrinks with a thin button.
      const int side = std::min({place.width(), place.height(), 16});
      opt.rect = QRect(place.center().x() - side / 2, place.center().y() - side / 2, side, side);
      opt.state |= m_arButton[static_cast<size_t>(i)]->m_bChecked ? QStyle::State_On
                                                                   : QStyle::State_Off;
      style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, &dc, this);
    }
  }
}

void CWndSliderView::OnPrintClient(QPainter* dc) {
  // Printing ignores the mouse, so no button looks hot or pressed.
  for (int i = GetViewCount() - 1; i >= 0; --i)
    m_arButton[static_cast<size_t>(i)]->Draw(dc, GetButtonRect(i),
                                              CSliderButton::kNormal | m_dwStyle);
}

void CWndSliderView::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  RecalcLayout(1);
}

void CWndSliderView::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange) {
    // The cached images contain palette colours and have to follow the new palette.
    for (CSliderButton* b : m_arButton) b->OnSysColorChange();
    RecalcLayout(1);
  }
}

void CWndSliderView::UpdateCursor(int hit) {
  if (m_bDragging)
    setCursor(Qt::DragMoveCursor);
  else if (hit >= 0)
    setCursor(Qt::PointingHandCursor);
  else
    unsetCursor();
}

// m_nHot is the button last entered or pressed and stays the drag source; m_nHover is the one
// shown as under the mouse, or -1. Without a press the two move together. While the mouse is held,
// m_nHot stays fixed and only m_nHover changes.
void CWndSliderView::mouseMoveEvent(QMouseEvent* e) {
  QWidget::mouseMoveEvent(e);
  m_ptMouse = e->position().toPoint();
  const int h = ButtonHitTest(m_ptMouse);
  if (h == -1) {
    if (m_nHover != -1 && m_nHot != -1) InvalidateButton(m_bMouseDown ? m_nHot : m_nHover);
    m_nHover = -1;
  } else if (m_bMouseDown && m_nHot != -1 && h != m_nHot) {
    // Reaching another button with the mouse held starts a drag, and only the release ends it,
    // even after coming back to the source.
    m_bDragging = 1;
  } else if (!m_bDragging) {
    if (!m_bMouseDown) {
      if (h != m_nHover) {
        InvalidateButton(m_nHover);
        InvalidateButton(h);
        m_nHot = h;
        m_nHover = h;
        if (TipWanted(h)) {
          if (!m_pTitleTip) m_pTitleTip = new CTitleTip(this);
          const QRect r = GetButtonRect(h);
          // For a button of 120 by 24 the tip is moved 100 pixels right and 21 down.
          m_pTitleTip->Show(r.translated(r.width() * 5 / 6, r.height() - 3), TipText(h));
        } else if (m_pTitleTip) {
          m_pTitleTip->Hide();
        }
      }
    } else if (h != m_nHover) {
      if (h == m_nHot) {
        InvalidateButton(h);
        m_nHover = m_nHot;
      } else if (m_nHover != -1) {
        InvalidateButton(m_nHot);
        m_nHover = -1;
      }
    }
  }
  UpdateCursor(h);
}

void CWndSliderView::leaveEvent(QEvent* e) {
  QWidget::leaveEvent(e);
  m_ptMouse = QPoint(-1, -1);
  if (m_nHover != -1) InvalidateButton(m_nHover);
  m_nHover = -1;
  if (!m_bMouseDown) unsetCursor();
}

void CWndSliderView::mousePressEvent(QMouseEvent* e) {
  QWidget::mousePressEvent(e);
  if (e->button() != Qt::LeftButton) return;
  m_ptMouse = e->position().toPoint();
  const int h = ButtonHitTest(m_ptMouse);
  if (h >= 0 && IsShowCheckBox() && GetCheckPlacement(h).contains(m_ptMouse)) {
    CSliderButton* b = m_arButton[static_cast<size_t>(h)];
    b->m_bChecked = !b->m_bChecked;
    InvalidateButton(h);
    // m_bMouseDown stays unset, so the release that follows neither opens the pane nor starts a
    // drag.
    return;
  }
  if (h >= 0) {
    InvalidateButton(h);
    // A press without a hover first (touch, a test) still names its button.
    m_nHot = h;
    m_nHover = h;
  }
  m_bMouseDown = 1;
}

void CWndSliderView::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(e);
  // Ignores a release whose press was not taken here, such as one on a check box.
  if (!m_bMouseDown && !m_bDragging) return;
  m_ptMouse = e->position().toPoint();
  const int h = ButtonHitTest(m_ptMouse);
  if (h >= 0) {
    if (m_nHot != -1 && m_nHot != h) InvalidateButton(m_nHot);
    if (m_bDragging && m_nHot != -1) {
      if (h != m_nHot) {
        // Only these two change places, each with its view and tick: dragging 0 onto 2 turns A B C
        // D into C B A D.
        std::swap(m_arButton[static_cast<size_t>(h)], m_arButton[static_cast<size_t>(m_nHot)]);
        RecalcLayout(1);
        update();
      }
    } else {
      InvalidateButton(h);
      // A click counts only when it ends on the button where it began, and the open pane does not
      // open again.
      if (h == m_nHot && h != m_nActive) {
        CSliderButton* b = m_arButton[static_cast<size_t>(h)];
        m_nAnimFrames = 0;
        // Both the container and the button must ask for animation. It runs before m_nActive
        // changes, because it starts from the old layout.
        if ((m_dwStyle & kAnimate) && (b->GetButtonStyle() & CSliderButton::kAnimate))
          ViewAnimation(h, m_nActive);
        m_nActive = h;
        RecalcLayout(1);
        update();
        // Called after the new layout is in place, so the handler already finds the new pane
        // active.
        if (m_onActiveChanged) m_onActiveChanged(h);
      }
    }
    m_nHot = h;
  } else {
    if (m_nHot != -1) InvalidateButton(m_nHot);
    m_nHot = -1;
  }
  m_bMouseDown = 0;
  m_bDragging = 0;
  UpdateCursor(h);
  QWidget::mouseReleaseEvent(e);
}

void CWndSliderView::ViewAnimation(int nNew, int nOld) {
  m_nAnimFrames = 0;
  // Without a visible widget or two valid, different buttons there is nothing to slide, and
  // m_nAnimFrames stays 0.
  if (nNew == nOld || !GetButton(nNew) || !GetButton(nOld) || !isVisible()) return;
  const bool vertical = (m_dwStyle & kVertical) != 0;
  // Each pane has the same size, so index 0 serves for both views.
  const QRect R = GetInsideRect(0).normalized();
  const int W = R.width(), H = R.height(), s = m_nButtonSize;
  const int D = vertical ? H : W;
  if (W <= 0 || H <= 0) return;
  const int lo = std::min(nNew, nOld), hi = std::max(nNew, nOld), k = hi - lo;

  QPixmap imgLo, imgHi;
  // The hidden one can be captured as well, since RecalcLayout keeps inactive views shown at full
  // pane size. Without an image the dark fill remains.
  if (QWidget* v = GetView(lo)) CWndOpr::GetWindowBitmap(v, imgLo);
  if (QWidget* v = GetView(hi)) CWndOpr::GetWindowBitmap(v, imgHi);

  // Holds both panes with the buttons between them. For pane height 300, size 25 and a change
  // between 1 and 3, it is 650 long: view 1 at 0, buttons 2 and 3 at 300 and 325, view 3 from 349.
  QPixmap strip(vertical ? QSize(W, k * s + 2 * H) : QSize(k * s + 2 * W, H));
  strip.fill(Sys(QPalette::Dark));
  {
    // The painter lives in its own block so that it has finished before the strip is copied from.
    QPainter p(&strip);
    if (!imgLo.isNull()) p.drawPixmap(QRect(0, 0, W, H), imgLo);
    QRect last;
    for (int j = 0; j < k; ++j) {
      const QRect br = vertical ? QRect(0, H + j * s, W, s - 1) : QRect(W + j * s, 0, s - 1, H);
      m_arButton[static_cast<size_t>(lo + 1 + j)]->Draw(&p, br, CSliderButton::kNormal | m_dwStyle);
      last = br;
    }
    p.setPen(Sys(QPalette::Shadow));
    if (vertical)
      p.drawLine(last.left(), last.bottom(), last.right(), last.bottom());
    else
      p.drawLine(last.right(), last.top(), last.right(), last.bottom());
    if (!imgHi.isNull())
      p.drawPixmap(vertical ? QRect(0, last.bottom() + 1, W, H) : QRect(last.right() + 1, 0, W, H),
                   imgHi);
  }

  // The strip slides in from just past the reference button to the end of the pane.
  const QRect ref = GetButtonRect(nNew > nOld ? nOld : nNew);
  const QRect area = vertical ? Edges(ref.left(), ref.bottom() + 1, ref.right() + 1, height())
                              : Edges(ref.right() + 1, R.top(), width(), R.bottom() + 1);
  auto* overlay = new QLabel(this);
  overlay->setGeometry(area);
  overlay->setAttribute(Qt::WA_OpaquePaintEvent);
  overlay->show();
  overlay->raise();

  QElapsedTimer clock;
  clock.start();
  qint64 previous = 0;
  // Each step doubles, so the slide speeds up. For 300 pixels the offsets are 15, 30, 60, 120 and
  // 240 going up in index, and 285, 270, 240, 180 and 60 going down.
  for (double p = D / 20.0; p < D; p *= 2) {
    const int offset = static_cast<int>(nNew > nOld ? p : D - p);
    overlay->setPixmap(vertical ? strip.copy(0, offset, W, area.height())
                                : strip.copy(offset, 0, area.width(), H));
    // The loop keeps the event loop from running, so update would show nothing; repaint draws at
    // once.
    overlay->repaint();
    ++m_nAnimFrames;
    const qint64 now = clock.elapsed();
    // Slow painting cuts the slide short after 200 ms; otherwise each frame lasts at least about
    // 10 ms.
    if (now > 200) break;
    if (now - previous < 10) QThread::msleep(static_cast<unsigned long>(10 - (now - previous)));
    previous = clock.elapsed();
  }
  // The caller's RecalcLayout then puts the real views where the slide ended.
  delete overlay;
}
