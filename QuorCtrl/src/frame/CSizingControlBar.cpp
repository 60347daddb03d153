// The resizable docking bar: three remembered sizes, their settings-file record, the
// edges that can be dragged and the frame layout the sizes are handed to.
#include "QuorCtrl/frame/CSizingControlBar.h"

#include <QApplication>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QStyle>
#include <QTimer>

#include <algorithm>

#include "QuorStd/CDataFile.h"
#include "platform/NumText.h"

CSizingControlBar::CSizingControlBar(QWidget* parent) : QDockWidget(parent) {
  // The platform's choice between live resizing and a tracker line.
  m_bDragShowContent = QApplication::style()->styleHint(QStyle::SH_Splitter_OpaqueResize) != 0;
  // Delivers moves with no button down, which mouseMoveEvent needs to set the resize cursor over
  // an edge.
  setMouseTracking(true);
  // Both signals recompute the dock id before the edges, because RecalcNcArea reads m_nDockBarID.
  connect(this, &QDockWidget::dockLocationChanged, this, [this] {
    UpdateDockBarID();
    RecalcNcArea();
    OnDockStateChanged();
  });
  connect(this, &QDockWidget::topLevelChanged, this, [this] {
    UpdateDockBarID();
    RecalcNcArea();
    OnDockStateChanged();
  });
}

CSizingControlBar::~CSizingControlBar() = default;

// Returns false without a frame. The order matters: Frame() casts the parent, so setParent comes
// first, and UpdateDockBarID asks the frame for the area, so the bar must have been added by then.
bool CSizingControlBar::Create(const std::string& title, QMainWindow* pParentWnd, int nID,
                               uint32_t dwStyle) {
  if (!pParentWnd) return false;
  m_dwStyle = dwStyle & CBRS_STYLE_MASK;
  m_nID = nID;
  setParent(pParentWnd);
  setWindowTitle(QString::fromStdString(title));
  // The frame's own layout record finds the bar by this name.
  setObjectName(QString::fromStdString(plat::CFormat("SCBar-%d", nID)));
  setProperty("BarID", nID);
  Qt::DockWidgetArea area = Qt::LeftDockWidgetArea;
  if (dwStyle & CBRS_ALIGN_LEFT) area = Qt::LeftDockWidgetArea;
  else if (dwStyle & CBRS_ALIGN_TOP) area = Qt::TopDockWidgetArea;
  else if (dwStyle & CBRS_ALIGN_RIGHT) area = Qt::RightDockWidgetArea;
  else if (dwStyle & CBRS_ALIGN_BOTTOM) area = Qt::BottomDockWidgetArea;
  pParentWnd->addDockWidget(area, this);
  setVisible((dwStyle & WS_VISIBLE) != 0);
  UpdateDockBarID();
  RecalcNcArea();
  OnDockStateChanged();
  return true;
}

bool CSizingControlBar::Create(const std::string& title, QMainWindow* pParentWnd,
                               QSize sizeDefault, bool /*bHasGripper*/, int nID, uint32_t dwStyle) {
  m_sizeHorz = m_sizeVert = m_sizeFloat = sizeDefault;
  return Create(title, pParentWnd, nID, dwStyle);
}

QMainWindow* CSizingControlBar::Frame() const { return qobject_cast<QMainWindow*>(parentWidget()); }

// Everything that picks a size by state reads the id set here, so it must be refreshed before
// StateSize() is used after a dock change. 0 stands for no frame or no dock area.
void CSizingControlBar::UpdateDockBarID() {
  QMainWindow* frame = Frame();
  if (!frame) {
    m_nDockBarID = 0;
    return;
  }
  if (isFloating()) {
    m_nDockBarID = AFX_IDW_DOCKBAR_FLOAT;
    return;
  }
  switch (frame->dockWidgetArea(this)) {
    case Qt::TopDockWidgetArea: m_nDockBarID = AFX_IDW_DOCKBAR_TOP; break;
    case Qt::BottomDockWidgetArea: m_nDockBarID = AFX_IDW_DOCKBAR_BOTTOM; break;
    case Qt::LeftDockWidgetArea: m_nDockBarID = AFX_IDW_DOCKBAR_LEFT; break;
    case Qt::RightDockWidgetArea: m_nDockBarID = AFX_IDW_DOCKBAR_RIGHT; break;
    default: m_nDockBarID = 0; break;
  }
}

bool CSizingControlBar::IsHorzDocked() const {
  return m_nDockBarID == AFX_IDW_DOCKBAR_TOP || m_nDockBarID == AFX_IDW_DOCKBAR_BOTTOM;
}
bool CSizingControlBar::IsVertDocked() const {
  return m_nDockBarID == AFX_IDW_DOCKBAR_LEFT || m_nDockBarID == AFX_IDW_DOCKBAR_RIGHT;
}
// Also true for id 0, unlike Qt's isFloating(), which ApplyStateSize tests as well before it
// resizes a window.
bool CSizingControlBar::IsFloating() const { return !IsHorzDocked() && !IsVertDocked(); }
// True when the dragged edge lies at an end of the bar along its row. A bar docked at the top has
// its left and right edges there, while its bottom edge changes the thickness.
bool CSizingControlBar::IsSideTracking() const {
  return IsHorzDocked() ? (m_nTrackEdge == HTLEFT || m_nTrackEdge == HTRIGHT)
                        : (m_nTrackEdge == HTTOP || m_nTrackEdge == HTBOTTOM);
}

// Returns the member itself, so an assignment through it changes the remembered size of the
// present state.
QSize& CSizingControlBar::StateSize() {
  return IsHorzDocked() ? m_sizeHorz : IsVertDocked() ? m_sizeVert : m_sizeFloat;
}
const QSize& CSizingControlBar::StateMin() const {
  return IsHorzDocked() ? m_sizeMinHorz : IsVertDocked() ? m_sizeMinVert : m_sizeMinFloat;
}
QSize CSizingControlBar::CurrentStateSize() const {
  return IsHorzDocked() ? m_sizeHorz : IsVertDocked() ? m_sizeVert : m_sizeFloat;
}

// --- saved state ---

std::string CSizingControlBar::StateSection(const std::string& prefix, int id) {
  // Prefix Main and id 7 give Main-SCBar-7. Saving and loading both come through here, so a long
  // name is cut alike.
  std::string sec = plat::CFormat("%s-SCBar-%d", prefix.c_str(), id);
  if (sec.size() > 255) sec.resize(255);
  return sec;
}

void CSizingControlBar::SaveState(const std::string& prefix, const std::string& file) const {
  CDataFile f(file);
  const std::string sec = StateSection(prefix, m_nID);
  f.SetData(sec, "Ver", kStateVersion);
  f.SetData(sec, "sizeHorzCX", m_sizeHorz.width());
  f.SetData(sec, "sizeHorzCY", m_sizeHorz.height());
  f.SetData(sec, "sizeVertCX", m_sizeVert.width());
  f.SetData(sec, "sizeVertCY", m_sizeVert.height());
  f.SetData(sec, "sizeFloatCX", m_sizeFloat.width());
  f.SetData(sec, "sizeFloatCY", m_sizeFloat.height());
}

void CSizingControlBar::LoadState(const std::string& prefix, const std::string& file) {
  CDataFile f(file);
  const std::string sec = StateSection(prefix, m_nID);
  // A missing or different version leaves the current sizes as they are.
  if (f.GetData(sec, "Ver", std::string()) != kStateVersion) return;
  // cur is passed as the fallback for a missing key, and the result is raised to the minimum: a
  // stored 10 with a minimum of 32 gives 32.
  auto read = [&](const char* key, int cur, int min) { return std::max(f.GetData(sec, key, cur), min); };
  m_sizeHorz = QSize(read("sizeHorzCX", m_sizeHorz.width(), m_sizeMinHorz.width()),
                     read("sizeHorzCY", m_sizeHorz.height(), m_sizeMinHorz.height()));
  m_sizeVert = QSize(read("sizeVertCX", m_sizeVert.width(), m_sizeMinVert.width()),
                     read("sizeVertCY", m_sizeVert.height(), m_sizeMinVert.height()));
  m_sizeFloat = QSize(read("sizeFloatCX", m_sizeFloat.width(), m_sizeMinFloat.width()),
                      read("sizeFloatCY", m_sizeFloat.height(), m_sizeMinFloat.height()));
  ApplyStateSize();
}

std::vector<CSizingControlBar*> CSizingControlBar::FrameSizingBars(QMainWindow* frame) {
  std::vector<CSizingControlBar*> bars;
  if (!frame) return bars;
  for (QObject* o : frame->children())
    if (auto* b = qobject_cast<CSizingControlBar*>(o)) bars.push_back(b);
  return bars;
}

void CSizingControlBar::GlobalSaveState(QMainWindow* frame, const std::string& prefix,
                                        const std::string& file) {
  for (CSizingControlBar* b : FrameSizingBars(frame)) b->SaveState(prefix, file);
}

void CSizingControlBar::GlobalLoadState(QMainWindow* frame, const std::string& prefix,
                                        const std::string& file) {
  for (CSizingControlBar* b : FrameSizingBars(frame)) b->LoadState(prefix, file);
}

void CSizingControlBar::ApplyStateSize() {
  UpdateDockBarID();
  QMainWindow* frame = Frame();
  if (!frame) return;
  if (IsFloating()) {
    if (isFloating()) {
      // While set, resizeEvent does not record the size it sees, so a size the layout adjusts does
      // not overwrite the remembered one during the call.
      m_bApplying = true;
      resize(m_sizeFloat);
      m_bApplying = false;
    }
    return;
  }
  // A frame not yet shown has no layout to hand sizes to; the show does it.
  if (!frame->isVisible() || isHidden()) {
    // Pending also stops resizeEvent from recording sizes until ApplyStateSize has run.
    m_bPendingApply = true;
    return;
  }
  m_bPendingApply = false;
  m_bApplying = true;
  const QSize s = CurrentStateSize();
  frame->resizeDocks({this}, {s.width()}, Qt::Horizontal);
  frame->resizeDocks({this}, {s.height()}, Qt::Vertical);
  m_bApplying = false;
}

void CSizingControlBar::showEvent(QShowEvent* e) {
  QDockWidget::showEvent(e);
  if (!IsFloating()) m_bKeepSize = true;
  // The zero timer waits until the show has been handled. The flag is tested again because another
  // call may have applied the size in between.
  if (m_bPendingApply) QTimer::singleShot(0, this, [this] { if (m_bPendingApply) ApplyStateSize(); });
}

void CSizingControlBar::resizeEvent(QResizeEvent* e) {
  QDockWidget::resizeEvent(e);
  UpdateDockBarID();
  RecalcNcArea();
  if ((m_dwSCBStyle & SCBS_SIZE_CHILD) && widget()) widget()->setGeometry(contentsRect());
  // What the layout or the user made of the bar is the state's size from now on.
  if (m_bApplying || m_bPendingApply || m_bTracking || !window()->isVisible() || isHidden()) return;
  // The id was refreshed above, so this writes to the right state. Sizes set by ApplyStateSize or
  // a drag are already remembered and are kept out by the tests before it.
  StateSize() = size();
}

// --- geometry ---

void CSizingControlBar::NcCalcClient(QRect& rc, int nDockBarID) {
  // Corners are inclusive. A floating 200 by 100 bar at the origin gets the corners (3, 5) and
  // (196, 96), that is 194 by 92; docking takes 2 more from the left, right and bottom.
  int l = rc.left() + 3, t = rc.top() + 5, r = rc.right() - 3, b = rc.bottom() - 3;
  if (nDockBarID != AFX_IDW_DOCKBAR_FLOAT && nDockBarID != 0) {
    l += 2;
    r -= 2;
    b -= 2;
  }
  // Besides measuring, this sets the bit of the edge that faces the middle of the frame: a bar
  // docked at the top can be dragged by its bottom edge. RecalcNcArea relies on that bit when it
  // sets the margins.
  switch (nDockBarID) {
    case AFX_IDW_DOCKBAR_TOP: m_dwSCBStyle |= SCBS_EDGE_BOTTOM; break;
    case AFX_IDW_DOCKBAR_BOTTOM: m_dwSCBStyle |= SCBS_EDGE_TOP; break;
    case AFX_IDW_DOCKBAR_LEFT: m_dwSCBStyle |= SCBS_EDGE_RIGHT; break;
    case AFX_IDW_DOCKBAR_RIGHT: m_dwSCBStyle |= SCBS_EDGE_LEFT; break;
    default: break;
  }
  if (m_dwSCBStyle & SCBS_SHOW_EDGES) {
    if (m_dwSCBStyle & SCBS_EDGE_LEFT) l += m_cxEdge;
    if (m_dwSCBStyle & SCBS_EDGE_TOP) t += m_cxEdge;
    if (m_dwSCBStyle & SCBS_EDGE_RIGHT) r -= m_cxEdge;
    if (m_dwSCBStyle & SCBS_EDGE_BOTTOM) b -= m_cxEdge;
  }
  rc = QRect(QPoint(l, t), QPoint(r, b));
}

void CSizingControlBar::RecalcNcArea() {
  // Bits left from an earlier dock position or row order would otherwise keep old edges draggable.
  m_dwSCBStyle &= ~static_cast<uint32_t>(SCBS_EDGEALL);
  if (!IsFloating()) {
    const std::vector<CSizingControlBar*> row = GetRowSizingBars();
    if (row.size() > 1) {
      const bool first = row.front() == this, last = row.back() == this;
      // Edges along the row appear only between bars. Of three bars along the top, the left one
      // gets a right edge, the middle one both and the right one a left edge.
      if (!first) m_dwSCBStyle |= IsHorzDocked() ? SCBS_EDGE_LEFT : SCBS_EDGE_TOP;
      if (!last) m_dwSCBStyle |= IsHorzDocked() ? SCBS_EDGE_RIGHT : SCBS_EDGE_BOTTOM;
    }
  }
  QRect rc = rect();
  NcCalcClient(rc, m_nDockBarID);
  // Shown edges take room beside the contents; Qt's dock layout draws the borders.
  if (m_dwSCBStyle & SCBS_SHOW_EDGES) {
    setContentsMargins((m_dwSCBStyle & SCBS_EDGE_LEFT) ? m_cxEdge : 0,
                       (m_dwSCBStyle & SCBS_EDGE_TOP) ? m_cxEdge : 0,
                       (m_dwSCBStyle & SCBS_EDGE_RIGHT) ? m_cxEdge : 0,
                       (m_dwSCBStyle & SCBS_EDGE_BOTTOM) ? m_cxEdge : 0);
  } else {
    setContentsMargins(0, 0, 0, 0);
  }
}

// Edge numbers run left, top, right, bottom; the bit table and the switch in GetEdgeRect use the
// same order.
int CSizingControlBar::GetEdgeHTCode(int nEdge) {
  switch (nEdge) {
    case 0: return HTLEFT;
    case 1: return HTTOP;
    case 2: return HTRIGHT;
    case 3: return HTBOTTOM;
    default: return HTNOWHERE;
  }
}

// An edge whose bit is clear gives an empty rectangle. For a 200 by 100 bar docked at the top with
// m_cxEdge 6 and edges not shown, the bottom edge is (0, 94, 200, 6) and a left edge (0, 6, 6,
// 88).
QRect CSizingControlBar::GetEdgeRect(int nEdge) const {
  static const uint32_t bits[4] = {SCBS_EDGE_LEFT, SCBS_EDGE_TOP, SCBS_EDGE_RIGHT, SCBS_EDGE_BOTTOM};
  if (nEdge < 0 || nEdge > 3 || !(m_dwSCBStyle & bits[nEdge])) return QRect();
  int l = 0, t = 0, r = width(), b = height();  // right and bottom exclusive
  if (m_dwSCBStyle & SCBS_SHOW_EDGES) {
    ++l;
    ++t;
    --r;
    --b;
  }
  const int e = m_cxEdge;
  switch (nEdge) {
    case 0: r = l + e; break;
    case 1: b = t + e; break;
    case 2: l = r - e; break;
    case 3: t = b - e; break;
  }
  // Edges at the ends along the row are shortened, leaving the corners to the edge that changes
  // the thickness.
  if (IsHorzDocked() && (nEdge == 0 || nEdge == 2)) {
    t += e;
    b -= e;
  } else if (IsVertDocked() && (nEdge == 1 || nEdge == 3)) {
    l += e;
    r -= e;
  }
  if (r <= l || b <= t) return QRect();
  return QRect(l, t, r - l, b - t);
}

int CSizingControlBar::OnNcHitTest(QPoint pt) const {
  if (IsFloating()) return HTCLIENT;
  for (int i = 0; i < 4; ++i)
    if (GetEdgeRect(i).contains(pt)) return GetEdgeHTCode(i);
  return HTCLIENT;
}

// The bar itself is included when shown. Without a frame or a dock position the result is empty,
// and callers must allow for that.
std::vector<CSizingControlBar*> CSizingControlBar::GetRowSizingBars() const {
  std::vector<CSizingControlBar*> row;
  QMainWindow* frame = Frame();
  if (!frame || IsFloating()) return row;
  const Qt::DockWidgetArea area = frame->dockWidgetArea(const_cast<CSizingControlBar*>(this));
  for (CSizingControlBar* b : FrameSizingBars(frame))
    if (!b->isHidden() && !b->isFloating() && frame->dockWidgetArea(b) == area) row.push_back(b);
  // Row order is the order along the dock area.
  const bool horz = IsHorzDocked();
  std::stable_sort(row.begin(), row.end(), [horz](CSizingControlBar* a, CSizingControlBar* b) {
    return horz ? a->x() < b->x() : a->y() < b->y();
  });
  return row;
}

// --- edge dragging ---

void CSizingControlBar::StartTracking(int nHitTest, QPoint ptGlobal) {
  (void)ptGlobal;
  // Moves and the release reach the bar even when the pointer leaves it; StopTracking gives the
  // mouse back.
  grabMouse();
  m_nTrackEdge = nHitTest;
  m_bTracking = true;
  // Later moves are measured from this size, so clamping in one move does not carry over to the
  // next.
  m_sizeTrackStart = StateSize();
  int edge = 0;
  for (int i = 0; i < 4; ++i)
    if (GetEdgeHTCode(i) == nHitTest) edge = i;
  // Distances count from the middle of the edge, not from the point pressed.
  m_ptTrackStart = mapToGlobal(GetEdgeRect(edge).center());

  const bool horz = IsHorzDocked();
  const std::vector<CSizingControlBar*> row = GetRowSizingBars();
  m_sizeMinTrack = StateMin();
  // Bars in a row share one thickness, so the largest minimum holds for all: 20, 35 and 25 give
  // 35.
  for (CSizingControlBar* b : row) {
    if (horz) m_sizeMinTrack.setHeight(std::max(m_sizeMinTrack.height(), b->m_sizeMinHorz.height()));
    else m_sizeMinTrack.setWidth(std::max(m_sizeMinTrack.width(), b->m_sizeMinVert.width()));
  }
  m_sizeMaxTrack = m_sizeTrackStart;
  if (!IsSideTracking()) {
    // The edge changes the row's thickness: it may take the frame's free client area.
    QMainWindow* frame = Frame();
    QSize free(0, 0);
    // A bar 80 thick beside a central widget 300 deep may grow to 80 + 296 = 376; with no central
    // widget it has no room to grow.
    if (frame && frame->centralWidget()) free = frame->centralWidget()->size();
    m_sizeMaxTrack += QSize(std::max(0, free.width() - 4), std::max(0, free.height() - 4));
  } else {
    auto it = std::find(row.begin(), row.end(), this);
    CSizingControlBar* nb = nullptr;
    if (it != row.end()) {
      if (nHitTest == HTLEFT || nHitTest == HTTOP) nb = it == row.begin() ? nullptr : *(it - 1);
      else nb = (it + 1) == row.end() ? nullptr : *(it + 1);
    }
    if (nb) {
      // The neighbour can give only what it has above its minimum: at 150 with a minimum of 40 it
      // allows 110 more. Without a neighbour the bar has no room to grow.
      const QSize ns = horz ? nb->m_sizeHorz : nb->m_sizeVert;
      m_sizeMaxTrack += QSize(ns.width() - nb->m_sizeMinHorz.width(),
                              ns.height() - nb->m_sizeMinVert.height());
    }
  }
  OnTrackInvertTracker();
}

void CSizingControlBar::OnTrackUpdateSize(QPoint ptGlobal) {
  if (!m_bTracking) return;
  const QPoint d = ptGlobal - m_ptTrackStart;
  QSize s = m_sizeTrackStart;
  switch (m_nTrackEdge) {
    // Moving a left or top edge in the positive direction shrinks the bar, hence the minus.
    case HTLEFT: s.setWidth(s.width() - d.x()); break;
    case HTRIGHT: s.setWidth(s.width() + d.x()); break;
    case HTTOP: s.setHeight(s.height() - d.y()); break;
    case HTBOTTOM: s.setHeight(s.height() + d.y()); break;
    default: break;
  }
  // The maximum is first raised to the minimum, so the minimum wins if the two cross.
  s = s.expandedTo(m_sizeMinTrack).boundedTo(m_sizeMaxTrack.expandedTo(m_sizeMinTrack));
  QSize& cur = StateSize();
  if (s == cur) return;
  // Hides the tracker; the matching call after the sizes have changed draws it in the new place.
  OnTrackInvertTracker();
  const QSize gained = s - cur;
  cur = s;
  const bool horz = IsHorzDocked();
  const std::vector<CSizingControlBar*> row = GetRowSizingBars();
  if (!IsSideTracking()) {
    for (CSizingControlBar* b : row) {
      if (b == this) continue;
      if (horz) b->m_sizeHorz.setHeight(s.height());
      else b->m_sizeVert.setWidth(s.width());
    }
  } else {
    auto it = std::find(row.begin(), row.end(), this);
    CSizingControlBar* nb = nullptr;
    if (it != row.end()) {
      if (m_nTrackEdge == HTLEFT || m_nTrackEdge == HTTOP) nb = it == row.begin() ? nullptr : *(it - 1);
      else nb = (it + 1) == row.end() ? nullptr : *(it + 1);
    }
    // What the bar gained since the last step comes off the neighbour, so the row keeps its
    // length: 200 to 230 turns 150 into 120.
    if (nb) (horz ? nb->m_sizeHorz : nb->m_sizeVert) -= gained;
  }
  OnTrackInvertTracker();
  if (m_bDragShowContent) {
    for (CSizingControlBar* b : row) b->ApplyStateSize();
    if (row.empty()) ApplyStateSize();
  }
}

// A toggle: shown becomes hidden and hidden becomes shown. With live resizing it does nothing.
void CSizingControlBar::OnTrackInvertTracker() {
  if (m_bDragShowContent) return;
  QMainWindow* frame = Frame();
  if (!frame) return;
  if (m_bTrackerShown) {
    if (m_pTracker) m_pTracker->hide();
    m_bTrackerShown = false;
    return;
  }
  int edge = 0;
  for (int i = 0; i < 4; ++i)
    if (GetEdgeHTCode(i) == m_nTrackEdge) edge = i;
  QRect r = GetEdgeRect(edge);
  r.moveTopLeft(mapTo(frame, r.topLeft()));
  // The bar keeps its old geometry until the drag ends, so the line is shifted by the growth so
  // far: 30 gained moves a right edge by 30 and a left edge by -30.
  const QSize d = StateSize() - m_sizeTrackStart;
  if (m_nTrackEdge == HTLEFT) r.translate(-d.width(), 0);
  else if (m_nTrackEdge == HTRIGHT) r.translate(d.width(), 0);
  else if (m_nTrackEdge == HTTOP) r.translate(0, -d.height());
  else if (m_nTrackEdge == HTBOTTOM) r.translate(0, d.height());
  if (!m_pTracker) m_pTracker = new QRubberBand(QRubberBand::Line, frame);
  m_pTracker->setGeometry(r);
  m_pTracker->show();
  m_bTrackerShown = true;
}

// Ends the drag with the size reached. This is where a tracker drag takes effect, since its moves
// changed only the remembered sizes.
void CSizingControlBar::StopTracking() {
  if (m_bTrackerShown) OnTrackInvertTracker();
  m_bTracking = false;
  releaseMouse();
  for (CSizingControlBar* b : GetRowSizingBars()) b->ApplyStateSize();
  ApplyStateSize();
}

void CSizingControlBar::mousePressEvent(QMouseEvent* e) {
  const int ht = OnNcHitTest(e->position().toPoint());
  if (e->button() == Qt::LeftButton && !m_bTracking && ht >= HTLEFT && ht <= HTBOTTOM &&
      !IsFloating()) {
    StartTracking(ht, e->globalPosition().toPoint());
    return;
  }
  if (m_bTracking && e->button() == Qt::RightButton) {
    StopTracking();
    return;
  }
  QDockWidget::mousePressEvent(e);
}

void CSizingControlBar::mouseMoveEvent(QMouseEvent* e) {
  if (m_bTracking) {
    OnTrackUpdateSize(e->globalPosition().toPoint());
    return;
  }
  const int ht = OnNcHitTest(e->position().toPoint());
  if (ht == HTLEFT || ht == HTRIGHT) setCursor(Qt::SizeHorCursor);
  else if (ht == HTTOP || ht == HTBOTTOM) setCursor(Qt::SizeVerCursor);
  else unsetCursor();
  QDockWidget::mouseMoveEvent(e);
}

void CSizingControlBar::mouseReleaseEvent(QMouseEvent* e) {
  if (m_bTracking && e->button() == Qt::LeftButton) {
    StopTracking();
    return;
  }
  QDockWidget::mouseReleaseEvent(e);
}

void CSizingControlBar::paintEvent(QPaintEvent* e) {
  QDockWidget::paintEvent(e);
  if (!(m_dwSCBStyle & SCBS_SHOW_EDGES)) return;
  QPainter p(this);
  for (int i = 0; i < 4; ++i) {
    const QRect r = GetEdgeRect(i);
    if (r.isEmpty()) continue;
    // Light top and left lines with dark bottom and right ones make the edge look raised.
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
  }
}
