// The plan view: mapping, zoom, pan, painting, hit testing and selection.
#include "QuorFrame/ui/CViewDraw.h"


#include <QContextMenuEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "QuorFrame/ui/CDrawTool.h"
#include "QuorFrame/ui/CPolyTool.h"
#include "QuorView/JBlockTable.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JImage.h"
#include "QuorView/JLineType.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JPolyLine.h"
#include "platform/MappedDC.h"
#include "platform/NumText.h"
#include "platform/PainterDC.h"

namespace {

// Entities draw in logical units of a thousandth of a pixel, so that the whole units
// they round to stay below what a pixel shows.
constexpr double kSubPixel = 1000.0;
// Grips are 10 pixels wide; an entity's repaint area is grown by a little more.
constexpr int kGripMargin = 8;

// Colours 1 and 3 give white and other values give black. Draw and paintEvent also test the result
// for zero to choose an ink that stands out against it.
std::uint32_t BackgroundOf(int viewColor) {
  return (viewColor == 1 || viewColor == 3) ? 0xFFFFFFu : 0u;
}

// Borrows the view's entities for one call of the list's drawing operation; the list
// never deletes them.
struct BorrowedList {
  JImageArray list;
  // Slots are filled by index in the order of m_objects, nulls included.
  explicit BorrowedList(const std::vector<JImage*>& objects) {
    list.SetSize(static_cast<int>(objects.size()));
    for (std::size_t i = 0; i < objects.size(); ++i) list[static_cast<int>(i)] = objects[i];
  }
  // The array is emptied before its own destructor runs, so that it holds no entity that the view
  // still owns.
  ~BorrowedList() { list.SetSize(0); }
};

// Qt's buttons() is the state after the event: during a release the button just let go is no
// longer among the flags, while during a press the new one is.
unsigned KeyFlags(const QMouseEvent* e) {
  unsigned f = 0;
  if (e->buttons() & Qt::LeftButton) f |= MK_LBUTTON;
  if (e->buttons() & Qt::RightButton) f |= MK_RBUTTON;
  if (e->buttons() & Qt::MiddleButton) f |= MK_MBUTTON;
  if (e->modifiers() & Qt::ShiftModifier) f |= MK_SHIFT;
  if (e->modifiers() & Qt::ControlModifier) f |= MK_CONTROL;
  return f;
}

// The tool is looked up anew for each event, so a change of c_drawShape takes effect with the next
// one. Callers must allow for null.
CDrawTool* CurrentTool() { return CDrawTool::FindTool(CDrawTool::c_drawShape); }

}  // namespace

// Copying, pasting and the test for an enabled paste use this one string; a different spelling in
// one of them would make the entry invisible to the others. The wrapper is the form Qt uses for a
// named Windows clipboard format.
const std::string& CViewDraw::ClipMime() {
  static const std::string mime =
      std::string("application/x-qt-windows-mime;value=\"") + kClipFormatName + "\"";
  return mime;
}

CViewDraw::CViewDraw(QWidget* parent) : CViewDrawBase(parent) {
  // Without tracking, Qt reports moves only while a button is down, and the tools and the status
  // bar would not follow a free pointer.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // The paint covers the whole client area: nothing to erase first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Until something is fitted the rectangle stays empty, and Draw paints just the background for
  // it.
  m_rcImages.clear();
}

CViewDraw::~CViewDraw() { Reset(); }

// ---- the drawing-view operations ----

void CViewDraw::SetImages(JDatabase& db, int nFit) {
  // The old entities, and the selection that points to them, go before the new copies arrive.
  Reset();
  Add(db);
  // With nFit zero the part of the plan on show is kept, provided there is a valid one; otherwise
  // the view is fitted to the new entities.
  if (nFit == 0 && m_rcImages.isValidRect(0))
    update();
  else
    Init();
}

// The rectangle is a request: FitTo widens it in one direction to the proportions of the widget.
// An invalid one leaves the view as it is.
void CViewDraw::SetImagesRect(JRect& rect) {
  if (!rect.isValid(0)) return;
  m_rcImages = rect;
  FitTo(1.0);
}

// The database is emptied first and receives clones, so the view keeps its own entities.
void CViewDraw::GetImages(JDatabase& db) {
  db.Reset();
  db.m_ImageArray.Reset();
  db.m_dLineTypeScale = m_dLineTypeScale;
  db.m_LineTypes = m_drawLineTypes;
  for (JImage* e : m_objects)
    if (e) db.m_ImageArray.Add(e->clone());
}

// This is the part of the plan on show, margins included, and not the extent of the entities.
JRect CViewDraw::GetImagesRect() { return m_rcImages; }

// ---- entity list ----

void CViewDraw::Add(JImage* p) {
  // The view takes the entity over: Reset and OnEditClear delete what stands in the list.
  if (p) m_objects.push_back(p);
}

// The array keeps its entities; the view owns the clones made here.
void CViewDraw::Add(JImageArray& a) {
  for (JImage* e : a) {
    if (!e) continue;
    JImage* c = e->clone();
    // The view has no database; a copy must not point into one that may go first.
    c->SetDatabase(nullptr);
    m_objects.push_back(c);
  }
}

void CViewDraw::Add(JDatabase& db) {
  // The copies draw with the drawing's tables, which the view keeps for them: by-layer
  // colours and line types are resolved as they are drawn, inside blocks too.
  m_dLineTypeScale = db.m_dLineTypeScale;
  // These tables replace the ones from an earlier drawing and then serve the whole list, entities
  // already present included. Draw passes them on through JDrawingStyles.
  m_drawLayers = db.m_LayerArray;
  m_drawLineTypes = db.m_LineTypes;
  for (JImage* e : db.m_ImageArray) {
    if (!e) continue;
    JImage* c = db.ViewForDatabase(e, 0);
    c->SetDatabase(nullptr);
    m_objects.push_back(c);
  }
}

// The entity is only taken off the list: it is neither deleted nor deselected, so both remain for
// the caller to do.
void CViewDraw::Remove(JImage* p) {
  const auto it = std::find(m_objects.begin(), m_objects.end(), p);
  if (it != m_objects.end()) m_objects.erase(it);
}

// m_selected answers membership quickly and m_selection keeps the order of selecting; both must
// hold the same entities. That is why the search below needs no test for the end once the set has
// given up its entry.
void CViewDraw::RemoveSelect(JImage* p) {
  if (!m_selected.erase(p)) return;
  m_selection.erase(std::find(m_selection.begin(), m_selection.end(), p));
}

// Call this before deleting an entity. Only the pointers are compared, so the entity itself is not
// read here.
void CViewDraw::ForgetInTools(const JImage* e) {
  // A polyline being drawn must not outlive its entity in the tool.
  auto* poly = static_cast<CPolyTool*>(CDrawTool::FindTool(shapePoly));
  if (poly && poly->m_pPolyline == e) poly->OnCancel();
}

// The tools let go of each entity before it is deleted. The selection merely borrows its pointers
// and is cleared without deleting.
void CViewDraw::Reset() {
  for (JImage* e : m_objects) {
    ForgetInTools(e);
    delete e;
  }
  m_objects.clear();
  m_selection.clear();
  m_selected.clear();
}

void CViewDraw::Init() {
  // FitTo repaints at once, and that paint may set m_bRefit to ask for another fit. The boxes are
  // then collected again for a second pass, after which the request is dropped, so the loop cannot
  // run on.
  for (int pass = 0; pass < 2; ++pass) {
    m_rcImages.clear();
    for (JImage* e : m_objects)
      if (e) m_rcImages.add(e->GetRect());
    // The factor leaves a margin: an extent 100 wide that fills 500 pixels needs 0.2 units per
    // pixel, and 0.22 shows 110 units.
    FitTo(1.1);
    if (!m_bRefit) break;
    if (pass == 1) m_bRefit = 0;
  }
}

// Turns m_rcImages into a rectangle with the widget's proportions around the same centre. With
// factor 1, a rectangle of 0 to 200 by 0 to 100 in a widget of 400 by 400 pixels gives max(0.5,
// 0.25) = 0.5 units per pixel. The width stays 0 to 200 and the height becomes -50 to 150, if the
// zoom limits allow that level.
void CViewDraw::FitTo(double factor) {
  // The zoom limits follow the size of what is fitted: the entities' extent, or the
  // rectangle asked for when that is larger.
  JRect extent;
  extent.clear();
  for (JImage* e : m_objects)
    if (e) extent.add(e->GetRect());
  double size =
      std::max({extent.Width(), extent.Height(), m_rcImages.Width(), m_rcImages.Height()});
  // An empty or endless extent would make the zoom limits useless, so 1 stands in for it.
  m_dExtent = (size > 0 && std::isfinite(size)) ? size : 1.0;

  double z = GetZoomLevel();
  if (!(z > 0) || !std::isfinite(z)) z = 1.0;
  // SetZoomLevel holds the point under m_ptMouse still; with the middle of the widget there, the
  // view grows evenly on all sides.
  m_ptMouse = QPoint(width() / 2, height() / 2);
  SetZoomLevel(z * factor);
  RedrawNow();
}

// ---- coordinates and zoom ----

JPoint3d CViewDraw::GetMouseCurrentPoint(QPoint pt) {
  // Asking for the point also moves the anchor that the next zoom or pan step starts from.
  // ClientToDrawing converts without this side effect.
  m_ptMouse = pt;
  return ClientToDrawing(pt);
}

// Pixels count downwards and the plan counts upwards, hence h - y. In a widget of 800 by 600
// showing 0 to 80 by 0 to 60, pixel (200, 150) gives x = 80 * 200 / 800 = 20 and y = 60 * 450 /
// 600 = 45. A widget without area gives the origin.
JPoint3d CViewDraw::ClientToDrawing(QPoint pt) const {
  const int w = width(), h = height();
  if (w < 1 || h < 1) return JPoint3d(0, 0, 0);
  const double W = m_rcImages.right - m_rcImages.left;
  const double H = m_rcImages.top - m_rcImages.bottom;
  return JPoint3d(m_rcImages.left + W * pt.x() / w, m_rcImages.bottom + H * (h - pt.y()) / h, 0);
}

// The inverse of ClientToDrawing, left unrounded so that ClientRectOf can round outwards. Where
// there is no usable mapping the middle of the widget is returned, which avoids a division by
// zero.
QPointF CViewDraw::DrawingToClient(const JPoint3d& p) const {
  const int w = width(), h = height();
  const double W = m_rcImages.right - m_rcImages.left;
  const double H = m_rcImages.top - m_rcImages.bottom;
  if (w < 1 || h < 1 || !(W > 0) || !(H > 0)) return QPointF(w / 2.0, h / 2.0);
  return QPointF((p.x - m_rcImages.left) / W * w, h - (p.y - m_rcImages.bottom) / H * h);
}

// The level is in drawing units per pixel, so a larger value shows more of the plan. The larger of
// the two ratios is the one at which the whole rectangle fits.
double CViewDraw::GetZoomLevel() const {
  const int w = width(), h = height();
  if (w < 1 || h < 1) return 1.0;
  return std::max((m_rcImages.right - m_rcImages.left) / w,
                  (m_rcImages.top - m_rcImages.bottom) / h);
}

// The lower limit is the closest view, as the level counts units per pixel. Both limits scale with
// m_dExtent, which FitTo sets.
double CViewDraw::MinZoomLevel() const { return m_dExtent * kMinZoomRel; }

double CViewDraw::MaxZoomLevel() const { return m_dExtent * kMaxZoomRel; }

// Builds the visible rectangle anew so that the plan point under m_ptMouse stays under it. With
// that point at x = 20 on pixel 200 of 800, level 0.2 gives left = 20 - 40 = -20 and right = 20 +
// 120 = 140, and pixel 200 again shows 20. Returns 0 and changes nothing when the request cannot
// be met.
int CViewDraw::SetZoomLevel(double z) {
  const int w = width(), h = height();
  if (w < 1 || h < 1) return 0;
  const int mx = m_ptMouse.x(), my = m_ptMouse.y();
  if (mx < 0 || mx > w || my < 0 || my > h) return 0;
  // This must come before the clamp, which lets a NaN through because its comparisons are false.
  if (std::isnan(z)) return 0;
  // Repeated zooming must neither collapse the view (from where nothing zooms out
  // again) nor overflow it.
  z = std::clamp(z, MinZoomLevel(), MaxZoomLevel());
  // The anchor is read with the old rectangle, before m_rcImages is replaced.
  const JPoint3d p = ClientToDrawing(m_ptMouse);
  JRect r;
  r.left = p.x - mx * z;
  r.right = p.x + (w - mx) * z;
  r.top = p.y + my * z;
  r.bottom = p.y - (h - my) * z;
  // Far out at the finest level a rectangle may round to nothing: keep the last one.
  if (!std::isfinite(r.left) || !std::isfinite(r.right) || !std::isfinite(r.top) ||
      !std::isfinite(r.bottom) || !(r.right > r.left) || !(r.top > r.bottom))
    return 0;
  m_rcImages = r;
  return 1;
}

// ---- painting and hit testing ----

void CViewDraw::RedrawNow() { repaint(); }

void CViewDraw::OnDraw(plat::CDC* pDC) { Draw(pDC); }

// Serves both the screen and PrintToPdf. It works in the widget's pixels in either case; for paper
// the painter scales them.
void CViewDraw::Draw(plat::CDC* pDC) {
  if (!pDC) return;
  const int w = width(), h = height();
  if (w < 1 || h < 1) return;
  const double z =
      std::max((m_rcImages.right - m_rcImages.left) / w, (m_rcImages.top - m_rcImages.bottom) / h);
  if (!(z > 0) || !std::isfinite(z)) {
    // Nothing fitted yet: the background only.
    pDC->FillSolidRect(0, 0, w, h, BackgroundOf(m_nViewColor));
    return;
  }
  // Pixels per drawing unit, the reciprocal of the zoom level.
  m_dScale = 1.0 / z;
  {
    JDrawingStyles styles;
    styles.layers = &m_drawLayers;
    styles.lineTypes = &m_drawLineTypes;
    styles.lineTypeScale = m_dLineTypeScale;
    // The scope is declared after the styles and so ends before them; it has to cover both drawing
    // passes below.
    const JDrawingStylesScope drawing(styles);
    BorrowedList borrowed(m_objects);
    const JRect client(CRect(0, 0, w, h), 0);
    // The list sets this when one pass was not enough. The second pass follows at once, and its
    // own request is ignored so that painting comes to an end. Init reads the first answer from
    // m_bRefit to decide on another fit.
    int again = 0;
    borrowed.list.Draw(pDC, client, m_rcImages, 1, 1, 1.0, m_dScale * kSubPixel, m_nViewColor,
                       &again);
    m_bRefit = again ? 1 : 0;
    if (again) {
      int ignored = 0;
      borrowed.list.Draw(pDC, client, m_rcImages, 1, 1, 1.0, m_dScale * kSubPixel, m_nViewColor,
                         &ignored);
    }
  }
  // A clip still set from the entities could cut off the grips.
  pDC->ResetClip();
  // Only an active view shows grips. PrintToPdf depends on this test to keep them off the page.
  if (m_bViewActive && !m_selection.empty()) {
    // Grips come in pixels relative to the client centre, with Y up.
    plat::CMappedDC grips(pDC, 1, -1, w / 2.0, h / 2.0);
    const std::uint32_t ink = BackgroundOf(m_nViewColor) ? 0x000000u : 0xFFFFFFu;
    plat::DrawPen pen;
    pen.color = ink;
    plat::DrawBrush brush;
    brush.color = ink;
    brush.hollow = false;
    const plat::DrawPen oldPen = grips.SelectPen(pen);
    const plat::DrawBrush oldBrush = grips.SelectBrush(brush);
    const JPoint3d centre = m_rcImages.cenPoint();
    for (JImage* e : m_selection)
      e->DrawTracker(&grips, centre, JImage::selected, z, m_dScale, m_nViewColor);
    grips.SelectPen(oldPen);
    grips.SelectBrush(oldBrush);
  }
}

void CViewDraw::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  {
    plat::CPainterDC dc(&painter);
    OnDraw(&dc);
  }
  // The band is in client pixels and is painted last, over the entities and grips. It is
  // normalized because a drag up or to the left gives a negative size.
  if (!m_rcBand.isNull()) {
    QPen pen(BackgroundOf(m_nViewColor) ? Qt::black : Qt::white);
    pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(m_rcBand.normalized());
  }
}

QRect CViewDraw::ClientRectOf(const JRect& r) const {
  const QPointF a = DrawingToClient(JPoint3d(r.left, r.top, 0));
  const QPointF b = DrawingToClient(JPoint3d(r.right, r.bottom, 0));
  // Limits keep far-off entities from overflowing the integer rectangle.
  auto clampPx = [this](double v, int size) {
    // For a width of 800 the limits are -2600 and 3400: well outside the widget, so clamping does
    // not alter what is repainted inside it.
    return static_cast<int>(std::clamp(v, -2.0 * size - 1000.0, 3.0 * size + 1000.0));
  };
  // Rounding down at the near edge and up at the far one keeps partly covered pixels in the area.
  const int x1 = clampPx(std::floor(std::min(a.x(), b.x())), width());
  const int x2 = clampPx(std::ceil(std::max(a.x(), b.x())), width());
  const int y1 = clampPx(std::floor(std::min(a.y(), b.y())), height());
  const int y2 = clampPx(std::ceil(std::max(a.y(), b.y())), height());
  return QRect(QPoint(x1, y1), QPoint(x2, y2))
      .adjusted(-kGripMargin, -kGripMargin, kGripMargin, kGripMargin);
}

// Reads the entity's present box, so call it while the entity still exists; an entity that moves
// needs one call before and one after.
void CViewDraw::InvalObj(JImage* p) {
  if (!p) return;
  update(ClientRectOf(p->GetRect()));
}

// Searches from the end of the list, so the entity added last wins where several overlap. The pick
// square reaches one pixel to each side: at 0.5 units per pixel it is 1 unit wide.
JImage* CViewDraw::ObjectAt(const JPoint3d& p) {
  // One pixel at the present zoom (the last paint may be older than the last zoom).
  const double t = GetZoomLevel();
  const JRect pick(p.x - t, p.y + t, p.x + t, p.y - t);
  for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it) {
    JImage* e = *it;
    if (!e) continue;
    // One of the three tests is enough, and the last needs only the entity's box to meet the
    // square.
    if (e->Intersects(pick) || e->HitTest(p, 1) != -1 || e->GetRect().IsIntersect(pick)) return e;
  }
  return nullptr;
}

void CViewDraw::OnUpdate(QWidget*, int lHint, void* pHint) {
  switch (lHint) {
    case HINT_ALL:
      update();
      break;
    case HINT_OBJECT:
      InvalObj(static_cast<JImage*>(pHint));
      break;
    case HINT_LIST: {
      // A null hint stands for the current selection, as OnActivateView uses it.
      const auto* list = pHint ? static_cast<std::vector<JImage*>*>(pHint) : &m_selection;
      for (JImage* e : *list) InvalObj(e);
      break;
    }
    case HINT_REMOVE: {
      auto* list = static_cast<std::vector<JImage*>*>(pHint);
      // The list must be the caller's own. Its entities leave the view without being deleted, and
      // their area is marked before they go.
      if (!list || list == &m_selection) break;
      for (JImage* e : *list) {
        InvalObj(e);
        Remove(e);
      }
      break;
    }
    default:
      break;
  }
}

// ---- selection ----

void CViewDraw::InvalidateSelection() {
  for (JImage* e : m_selection) InvalObj(e);
}

// With bAdd zero the old selection is dropped first, so a null entity then simply clears it. An
// entity already selected is not entered twice.
void CViewDraw::Select(JImage* p, int bAdd) {
  if (!bAdd) {
    InvalidateSelection();
    m_selection.clear();
    m_selected.clear();
  }
  if (p && m_selected.insert(p).second) {
    m_selection.push_back(p);
    InvalObj(p);
  }
}

void CViewDraw::SelectWithinRect(QRect rc, int bAdd) {
  if (!bAdd) Select(nullptr, 0);
  const JPoint3d a = ClientToDrawing(QPoint(rc.left(), rc.top()));
  const JPoint3d b = ClientToDrawing(QPoint(rc.right(), rc.bottom()));
  // The corners are sorted because the rectangle may have been dragged in any direction, and
  // because Y changes sign between pixels and plan.
  const JRect r(std::min(a.x, b.x), std::max(a.y, b.y), std::max(a.x, b.x), std::min(a.y, b.y));
  for (JImage* e : m_objects)
    if (e && e->Intersects(r)) Select(e, 1);
}

void CViewDraw::Deselect(JImage* p) {
  if (!p || !m_selected.count(p)) return;
  // The area is marked for repainting so that the grips disappear.
  InvalObj(p);
  RemoveSelect(p);
}

int CViewDraw::IsSelected(const JImage* p) const { return m_selected.count(p) ? 1 : 0; }

// The copies join the list, but the selection stays on the originals. What acts on the selection
// afterwards leaves the copies alone.
void CViewDraw::CloneSelection() {
  for (JImage* e : m_selection) m_objects.push_back(e->clone());
}

// ---- activation and input ----

void CViewDraw::OnActivateView(bool bActivate) {
  m_bViewActive = bActivate ? 1 : 0;
  // Grips come and go with activation, so the selected entities need repainting.
  if (!m_selection.empty()) OnUpdate(nullptr, HINT_LIST, nullptr);
}

// Only a flag is kept: Qt itself sends the moves to the widget in which a button is held down.
void CViewDraw::SetCapture() { m_bCapture = true; }

void CViewDraw::ReleaseCapture() { m_bCapture = false; }

// Both the old and the new place are repainted, with two pixels to spare for the line. A null
// rectangle removes the band.
void CViewDraw::SetBandRect(const QRect& rc) {
  const QRect old = m_rcBand;
  m_rcBand = rc;
  update(old.normalized().adjusted(-2, -2, 2, 2));
  update(rc.normalized().adjusted(-2, -2, 2, 2));
}

void CViewDraw::wheelEvent(QWheelEvent* e) {
  const QPoint delta = e->angleDelta();
  if (delta.y() == 0 && delta.x() != 0) return;  // a sideways tilt is no zoom
  m_ptMouse = e->position().toPoint();
  // Control gives fine steps. Each event counts as one step whatever its angle: turning up from
  // level 0.3 gives 0.2, which is closer, and turning down gives 0.45.
  const double factor = (e->modifiers() & Qt::ControlModifier) ? 1.05 : 1.5;
  const double z = GetZoomLevel();
  SetZoomLevel(delta.y() >= 0 ? z / factor : z * factor);
  RedrawNow();
  e->accept();
}

void CViewDraw::mousePressEvent(QMouseEvent* e) {
  const QPoint pt = e->position().toPoint();
  // The middle button pans whether or not the tools are in use; the left button pans only without
  // them.
  if (e->button() == Qt::MiddleButton) {
    SetCapture();
    m_ptMouse = pt;
    m_bPanning = 1;
  } else if (e->button() == Qt::LeftButton) {
    if (!m_bViewActive) return;
    if (m_bUseTools) {
      if (CDrawTool* tool = CurrentTool()) tool->OnLButtonDown(this, KeyFlags(e), pt);
    } else {
      // The pan starts where the button went down.
      m_ptMouse = pt;
      m_bPanning = 1;
    }
    SetCapture();
    setFocus();
  }
}

void CViewDraw::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint pt = e->position().toPoint();
  if (e->button() == Qt::MiddleButton) {
    ReleaseCapture();
    m_ptMouse = pt;
    m_bPanning = 0;
  } else if (e->button() == Qt::LeftButton) {
    ReleaseCapture();
    // Panning ends before the view's activity is checked, so a view deactivated during a drag does
    // not go on panning.
    m_bPanning = 0;
    if (m_bViewActive) {
      if (m_bUseTools)
        if (CDrawTool* tool = CurrentTool()) tool->OnLButtonUp(this, KeyFlags(e), pt);
      RedrawNow();
    }
  }
}

void CViewDraw::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !m_bViewActive) return;
  if (CDrawTool* tool = CurrentTool())
    tool->OnLButtonDblClk(this, KeyFlags(e), e->position().toPoint());
}

void CViewDraw::mouseMoveEvent(QMouseEvent* e) {
  OnMouseMoveView(e->position().toPoint(), KeyFlags(e));
}

// A pan shifts the rectangle against the pointer so that the plan follows it. With 80 units across
// 800 pixels, 10 pixels to the right give dx = -1, and the content moves right. Y needs no minus
// sign, as pixels and plan run in opposite directions.
void CViewDraw::OnMouseMoveView(QPoint point, unsigned flags) {
  if (!m_bViewActive) return;
  if (m_bPanning) {
    const int w = width(), h = height();
    if (w < 1 || h < 1) return;
    const double W = m_rcImages.right - m_rcImages.left;
    const double H = m_rcImages.top - m_rcImages.bottom;
    const double dx = -static_cast<double>(point.x() - m_ptMouse.x()) / w * W;
    const double dy = static_cast<double>(point.y() - m_ptMouse.y()) / h * H;
    m_rcImages.left += dx, m_rcImages.right += dx;
    m_rcImages.top += dy, m_rcImages.bottom += dy;
    // The next event measures from here, so each one adds only its own step.
    m_ptMouse = point;
    RedrawNow();
    // The tools and the status bar do not see the moves of a pan.
    return;
  }
  if (CDrawTool* tool = CurrentTool()) tool->OnMouseMove(this, flags, point);
  if (m_bShowStatus) WriteStatus(point);
}

void CViewDraw::WriteStatus(QPoint point) {
  // The status bar of the nearest enclosing window that has one, with its panes.
  QStatusBar* bar = nullptr;
  for (QWidget* w = parentWidget(); w && !bar; w = w->parentWidget())
    bar = w->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
  if (!bar) return;
  const QList<QLabel*> panes = bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
  // The second label takes the position and the third the counts; a bar with fewer than three is
  // left alone.
  if (panes.size() < 3) return;
  const JPoint3d p = ClientToDrawing(point);
  char text[128];
  plat::CSnprintf(text, sizeof text, "%.2f, %.2f", p.x, p.y);
  panes[1]->setMinimumWidth(200);
  panes[1]->setText(QString::fromUtf8(text));
  plat::CSnprintf(text, sizeof text, "选中 %d 实体, 全图 %d 实体",
                  static_cast<int>(m_selection.size()), static_cast<int>(m_objects.size()));
  panes[2]->setMinimumWidth(200);
  panes[2]->setText(QString::fromUtf8(text));
}

// Accepting the event keeps it from passing on to the parent widget.
void CViewDraw::contextMenuEvent(QContextMenuEvent* e) { e->accept(); }
