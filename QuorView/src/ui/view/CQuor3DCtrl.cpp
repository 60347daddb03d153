// The 3-D preview control.
#include "QuorView/ui/CQuor3DCtrl.h"

#include <GL/gl.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPointer>
#include <QSurfaceFormat>
#include <QTimerEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "QuorStd/CDataFile.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/CStlFileReader.h"
#include "QuorView/J3DFile.h"
#include "QuorView/JDatabaseDxf.h"
#include "QuorView/JGLRenderer.h"
#include "QuorView/JImageOpr.h"
#include "QuorView/JLine.h"
#include "QuorView/ViewGlobeInfo.h"
#include "QuorView/ui/CViewCtrl.h"
#include "platform/Folders.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"

namespace {

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// bytes of a non-ASCII path can give where char is signed. It lets ".OBJ" match ".obj" in
// ExportFile and ImportFile.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Folds Qt's modifiers and held buttons into one word, so the On... handlers work without a Qt
// event. In a release event Qt has already taken the released button out of buttons(), so
// OnLButtonUp sees no kLeftDown for its own button.
unsigned FlagsOf(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
  unsigned f = 0;
  if (mods & Qt::ShiftModifier) f |= CQuor3DCtrl::kShift;
  if (mods & Qt::ControlModifier) f |= CQuor3DCtrl::kCtrl;
  if (mods & Qt::AltModifier) f |= CQuor3DCtrl::kAlt;
  if (buttons & Qt::LeftButton) f |= CQuor3DCtrl::kLeftDown;
  if (buttons & Qt::MiddleButton) f |= CQuor3DCtrl::kMiddleDown;
  if (buttons & Qt::RightButton) f |= CQuor3DCtrl::kRightDown;
  return f;
}

CViewPoint VP(QPoint p) { return CViewPoint{p.x(), p.y()}; }

}  // namespace

// One static band serves every control in the process. DrawRectangle writes it and paintGL reads
// it, so the two need no other link.
CQuor3DCtrl::RubberBand& CQuor3DCtrl::Band() {
  static RubberBand band;
  return band;
}

// Colours are packed with red in the lowest byte, the order paintGL unpacks: 0x0000FF becomes
// QColor(255, 0, 0). Any style without a case of its own gets the solid pen, two pixels wide.
CQuor3DCtrl::PenOfStyle CQuor3DCtrl::StylePen(int style) {
  switch (style) {
    case kDotted: return {1, 0x000000, Qt::DotLine, 7};
    case kDashedRed: return {1, 0x0000FF, Qt::DashLine, 7};
    case kDashedNot: return {1, 0x000000, Qt::DashLine, 10};
    default: return {2, 0x000000, Qt::SolidLine, 14};
  }
}

namespace {
// The first OpenGL child of a shown window makes Qt build that window's native surface
// again, and the rebuilt window is no longer active: the keys a person types next would
// go nowhere. The window active before the control joined it is noted here and made
// active again.
QPointer<QWidget> g_activeBeforeJoin;
// Called inside the base class initialiser, because the window's active state has to be read
// before QOpenGLWidget joins the parent. The parent is handed through unchanged, and null is
// accepted.
QWidget* NoteActiveWindow(QWidget* parent) {
  QWidget* top = parent ? parent->window() : nullptr;
  g_activeBeforeJoin = top && top->isActiveWindow() ? top : nullptr;
  return parent;
}
}  // namespace

// The format is set here because Qt wants it before the widget is first shown and its context
// made. Init comes before OnInit: it clears m_bInited, and OnInit does nothing while that flag is
// set.
CQuor3DCtrl::CQuor3DCtrl(QWidget* parent) : QOpenGLWidget(NoteActiveWindow(parent)) {
  if (QWidget* top = g_activeBeforeJoin.data(); top && !top->isActiveWindow()) top->activateWindow();
  g_activeBeforeJoin = nullptr;
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setProfile(QSurfaceFormat::CompatibilityProfile);  // fixed function, display lists
  format.setVersion(2, 1);
  format.setDepthBufferSize(24);
  setFormat(format);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  Init();
  OnInit();
}

CQuor3DCtrl::~CQuor3DCtrl() { Close(); }

// Resets switches, button state and cursors only; the view itself is left to OnInit.
void CQuor3DCtrl::Init() {
  m_bBitmapView = 0;
  m_bZoom = m_bPan = m_bRotate = 1;
  m_bInited = 0;
  m_bLButton = m_bMButton = m_bRButton = false;
  m_rcSelect = CRect(0, 0, 100, 100);
  m_hCursorPan = QCursor(Qt::OpenHandCursor);
  m_hCursorCross = QCursor(Qt::CrossCursor);
  m_hCursorRotate = QCursor(Qt::SizeAllCursor);
  m_hCursorRotateAlt = QCursor(Qt::SizeVerCursor);
  m_hCursorPick = QCursor(Qt::PointingHandCursor);
}

// The pointer is set to null after the delete, so a second Close does no harm. The handlers test
// m_pGLView and do nothing once it is gone.
void CQuor3DCtrl::Close() {
  delete m_pGLView;
  m_pGLView = nullptr;
}

// Runs once until Init clears m_bInited again. A view that already exists is initialised anew
// instead of being replaced, so pointers to it stay good.
void CQuor3DCtrl::OnInit() {
  if (m_bInited) return;
  m_bInited = 1;
  if (m_pGLView) {
    m_pGLView->Init(this, 1000.0, m_bBitmapView, 0);
    m_pGLView->InitGL();
  } else {
    m_pGLView = new CGLView(this, 1000.0, m_bBitmapView);
  }
  setCursor(m_hCursorCross);
}

// Qt calls this with the context current, before the first resize or paint, and again if it has to
// make a new context. InitGL must therefore stand being run more than once on the same view.
void CQuor3DCtrl::initializeGL() {
  if (m_pGLView) m_pGLView->InitGL();
}

void CQuor3DCtrl::resizeGL(int w, int h) {
  if (!m_pGLView) return;
  // Asked before ReSize, while the view still has the size its fit was made for.
  const bool fitted = m_pGLView->IsStillFitted();
  m_pGLView->ReSize(w, h);
  // The ortho window keeps its size on the shorter side, so a fit made for another shape
  // (a pane fitted while hidden, or a window turned from wide to tall) would overflow.
  if (fitted) m_pGLView->FitAll();
}

void CQuor3DCtrl::paintGL() {
  if (m_pGLView && m_bInited) {
    m_pGLView->Draw();
  } else {
    // No view to draw: the background alone, said once (never a box from a paint).
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Every bare paint is counted, but only the first one is logged.
    ++m_nBarePaints;
    if (!m_bBareLogged) {
      m_bBareLogged = true;
      plat::Ui().Diagnostic("CQuor3DCtrl: painted without an OpenGL view");
    }
  }
  const RubberBand& band = Band();
  if (band.onScreen) {
    // The frame leaves culling and depth test on; the painter's quads would be culled
    // or hidden behind the scene.
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    QPainter p(this);
    const PenOfStyle pen = StylePen(band.style);
    QColor colour(pen.colour & 0xFF, (pen.colour >> 8) & 0xFF, (pen.colour >> 16) & 0xFF);
    // A black pen vanishes on the dark backgrounds: there the band is drawn light.
    const int back = m_pGLView ? m_pGLView->m_nBackMode : 0;
    // Modes 0 and 2 are the ones CViewCtrl::GetViewStateByColor returns when its black flag is
    // set. With no view the mode counts as 0, which suits the black clear above.
    const bool dark = back == 0 || back == 2;
    if (dark && colour.lightness() < 128) colour = QColor(255, 255, 255);
    QPen qp(colour);
    qp.setWidth(pen.width);
    qp.setStyle(pen.pen);
    p.setPen(qp);
    // Qt draws the band over the frame instead of mixing it into the screen; the mix
    // mode is kept for callers that read it.
    p.drawRect(band.rect.left, band.rect.top, band.rect.right - band.rect.left,
               band.rect.bottom - band.rect.top);
  }
}

// Sorts the corners so a drag in any direction gives a proper rectangle: from (80, 60) to (20, 90)
// is stored as left 20, top 60, right 80, bottom 90. Nothing is drawn here. update() asks for a
// frame, and paintGL shows or omits the band by onScreen.
void CQuor3DCtrl::DrawRectangle(bool draw, LineStyle style) {
  RubberBand& band = Band();
  band.onScreen = false;
  band.rect = CRect(std::min(m_rcSelect.left, m_rcSelect.right), std::min(m_rcSelect.top, m_rcSelect.bottom),
                    std::max(m_rcSelect.left, m_rcSelect.right), std::max(m_rcSelect.top, m_rcSelect.bottom));
  if (draw) {
    if (style != band.style) {
      band.style = style;
      band.mixMode = StylePen(style).mixMode;
    }
    band.onScreen = true;
  }
  update();
}

// Draws three unit axes from the origin. Every return after a successful EnableRC(1) has to pass
// EnableRC(0), so a new early exit below needs that call too.
void CQuor3DCtrl::Render() {
  if (!m_pGLView || !m_pGLView->EnableRC(1)) return;
  JGLRenderer gl;
  {
    // The inner block ends the scope while the context is still held; gl must outlive it, so it is
    // declared outside.
    JRendererScope scope(&gl);
    JBoundingBox clip;
    const int colours[3] = {1, 3, 5};  // red, green, blue
    const JPoint3d ends[3] = {JPoint3d(1, 0, 0), JPoint3d(0, 1, 0), JPoint3d(0, 0, 1)};
    for (int i = 0; i < 3; ++i) {
      JLine line(JPoint3d(0, 0, 0), ends[i], "0");
      line.m_nColor = colours[i];
      line.m_nDisplayList = -100;
      line.Render(JPoint3d(0, 0, 0), clip, 0x110, 0);
    }
  }
  glFlush();
  m_pGLView->EnableRC(0);
}

// Replaces the drawing with a copy of the given entities. The camera is fitted only when the list
// was empty before, so later updates keep the angle and zoom the user has chosen.
void CQuor3DCtrl::UpdatePreview(JImageArray& ents) {
  if (!m_pGLView) return;
  JImageArray& list = m_pGLView->m_database.m_ImageArray;
  const bool wasEmpty = list.GetSize() == 0;
  list = ents;
  // The list was assigned from another array, so it is tied to this view's database again before
  // anything uses it.
  list.SetDatabase(&m_pGLView->m_database);
  list.GetBox();
  // Picked and hovered names refer to entries of the old list and would point at other entities in
  // the new one.
  m_pGLView->m_database.m_aId1.clear();
  m_pGLView->m_database.m_aId2.clear();
  if (wasEmpty)
    for (int i = 0; i < 4; ++i) m_pGLView->FitAll();
  else
    m_pGLView->Refresh();
}

// ---- mouse ----

void CQuor3DCtrl::RunXRefDialog() {
  // The dialog is reached by its registered name, so this control needs no knowledge of its class.
  // The view goes along as the argument.
  STDGlobeInfo()->RunFunction("QR_OPEN_DLG_XREF_RE", std::vector<std::string>(), m_pGLView);
}

// Puts the placement back to idle: state -1 is idle, 0 is moving. The entities stay where they
// are. There is no null test here, so callers must have checked m_pGLView.
void CQuor3DCtrl::EndPlacement() {
  m_pGLView->m_ptMoveStart = JPoint3d(0, 0, 0);
  m_pGLView->m_aMoveIds.clear();
  m_pGLView->m_nMoveState = -1;
  m_pGLView->m_nMoveXRef = -1;
  RunXRefDialog();
}

// Starts a pick, a sweep, a window zoom, a rotation or a pan, depending on the modifiers and
// switches. Any action still running is stopped first, so two drags never work on the camera
// together.
void CQuor3DCtrl::OnLButtonDown(unsigned flags, QPoint point) {
  if (!m_pGLView) return;
  CGLView& v = *m_pGLView;
  const bool shift = flags & kShift, ctrl = flags & kCtrl, alt = flags & kAlt;
  if (v.m_bZoomWindowArmed) v.m_bZoomWindowArmed = 0;
  v.m_bPanning = 0;
  v.StopRotation();
  v.m_bZooming = 0;
  // Only one button counts as down at a time: pressing a second one takes the drag away from the
  // first.
  m_bLButton = m_bMButton = m_bRButton = false;
  grabMouse();
  m_rcSelect = CRect(point.x(), point.y(), point.x(), point.y());
  m_bLButton = true;
  m_ptLButton = point;
  // Ctrl picks entities, Alt alone picks in widget-only mode, and Ctrl+Alt picks entities.
  // Whenever Alt is held, Select may also zoom to the box of what it picked. Shift+Ctrl is left
  // out because it starts a sweep, and an active window zoom or rotation takes the press for
  // itself.
  if (!shift && (ctrl || alt) && !v.m_bZoomWindow && !v.m_bRotating) {
    int x = point.x(), y = point.y();
    v.Select(x, y, (alt && !ctrl) ? 1 : 0, alt);
    update();
    setCursor(m_hCursorPick);
  } else if (!(shift && ctrl && !v.m_bZoomWindow)) {
    if (m_bRotate) {
      setCursor(alt ? m_hCursorRotateAlt : m_hCursorRotate);
    } else if (m_bPan) {
      setCursor(m_hCursorPan);
      m_bLButton = true;
      m_ptLButton = point;
    }
  }
  // During a placement a plain press drops the entities where they are. With Alt held the
  // placement goes on.
  if (v.m_nMoveState == 0 && !alt) EndPlacement();
  setFocus();
}

// Handles placement, drags, the sweep rectangle and the Alt hover, then stores the coordinate
// text. The early returns for a lost button skip the steps after them.
void CQuor3DCtrl::OnMouseMove(unsigned flags, QPoint point) {
  if (!m_pGLView) return;
  CGLView& v = *m_pGLView;
  if (v.m_bZoomWindowArmed) return;
  const bool shift = flags & kShift, ctrl = flags & kCtrl, alt = flags & kAlt;
  JPoint3d p;
  v.ScreenToPoint(point.x(), point.y(), p, 1);

  // Moving a reference with the mouse.
  if (!v.m_aMoveIds.empty() &&
      (v.m_nMoveState == 0 || (v.m_nMoveState == -1 && p != v.m_ptMoveStart))) {
    // The first step measures from the origin, later ones from the previous point. With the mouse
    // at (10, 5, 0) and then (12, 5, 0), the entities move by (10, 5, 0) and then by (2, 0, 0), so
    // what stood at the origin ends under the cursor.
    if (v.m_nMoveState == -1) v.m_ptMoveStart = JPoint3d(0, 0, 0);
    v.m_nMoveState = 0;
    JMatrix move;
    move.Translation(v.m_ptMoveStart, p);
    JImageArray& list = v.m_database.m_ImageArray;
    for (int id : v.m_aMoveIds)
      if (id >= 0 && id < list.GetSize() && list.GetAt(id)) list.GetAt(id)->transformBy(move);
    // Must follow the transform loop: the next step is the difference from this point, and without
    // the update the whole distance would be added again on each move.
    v.m_ptMoveStart = p;
    v.Refresh();
    JXRefArray& refs = v.m_database.m_XRefArray;
    if (v.m_nMoveXRef >= 0 && v.m_nMoveXRef < static_cast<int>(refs.size()))
      refs[static_cast<std::size_t>(v.m_nMoveXRef)].m_ptPosition = p;
    RunXRefDialog();
  }

  if (m_bLButton && !shift && !ctrl) {
    if (v.m_bZoomWindow) {
      m_rcSelect.right = point.x(), m_rcSelect.bottom = point.y();
      DrawRectangle(true, kDashedNot);
    } else if (m_bRotate) {
      // m_bLButton is our own note of the press; the event's flags tell whether the button is
      // really held. If the release never arrived here, the drag ends now.
      if (!(flags & kLeftDown)) {
        v.StopRotation();
        return;
      }
      // Alt can change in the middle of a drag. Noting the last mode lets the cursor change only
      // when the rotation starts or Alt is pressed or let go.
      if (!v.m_bRotating || v.m_nRotateAlt != (alt ? 1 : 0)) {
        v.m_nRotateAlt = alt ? 1 : 0;
        setCursor(alt ? m_hCursorRotateAlt : m_hCursorRotate);
      }
      // The press point is passed each time, not the previous mouse position, so the view receives
      // the whole drag and not one step. The pan and zoom drags below do the same.
      v.RotateView(VP(m_ptLButton), VP(point), alt);
      update();
    } else if (m_bPan) {
      if (!(flags & kLeftDown)) {
        v.m_bPanning = 0;
        return;
      }
      v.PanView(VP(m_ptLButton), VP(point));
      update();
    }
  }
  if (m_bMButton) {
    if (!(flags & kMiddleDown)) {
      v.m_bPanning = 0;
      return;
    }
    if (m_bPan) {
      v.PanView(VP(m_ptMButton), VP(point));
      update();
    }
  }
  if (m_bRButton) {
    if (!(flags & kRightDown)) {
      v.m_bZooming = 0;
      return;
    }
    if (m_bZoom) {
      v.ZoomView(VP(m_ptRButton), VP(point));
      update();
    }
  }
  if (m_bLButton && ctrl && shift) {
    m_rcSelect.right = point.x(), m_rcSelect.bottom = point.y();
    // With Alt held and no Shift, the entry under the mouse is hovered, even with no button down.
    // Hovered names go to m_aId2, apart from the picked ones in m_aId1. Size 3 makes
    // ProcessSelection test a square of 3 + 10 = 13 pixels.
    DrawRectangle(true, kDashedNot);
  } else if (alt && !shift) {
    v.m_database.m_aId2.clear();
    int x = point.x(), y = point.y(), size = 3;
    if (v.ProcessSelection(x, y, v.m_database.m_aId2, size, 1) > 0) v.SetSelectJImageColor();
    v.Refresh();
  }
  char text[160];
  plat::CSnprintf(text, sizeof text, "X %0.3lf  Y %0.3lf  Z%0.3lf", p.x, p.y, p.z);
  m_sCoord = text;
}

// Finishes whatever OnLButtonDown and OnMouseMove began, and gives back the mouse grab taken at
// the press.
void CQuor3DCtrl::OnLButtonUp(unsigned flags, QPoint point) {
  if (!m_pGLView) return;
  CGLView& v = *m_pGLView;
  if (v.m_bZoomWindowArmed) return;
  m_bLButton = false;
  // Resets the action of the newest camera history entry once a drag is over. The history may be
  // empty, hence the test. The middle and right releases do the same.
  auto lastActionNone = [&v] {
    const int n = v.m_cameraHistory.GetSize();
    if (n > 0) v.m_cameraHistory[n - 1].m_nAction = 0;
  };
  if (!m_bRotate && m_bPan) {
    v.m_bPanning = 0;
    lastActionNone();
    setCursor(m_hCursorCross);
    releaseMouse();
    return;
  }
  v.StopRotation();
  v.m_bZooming = 0;
  lastActionNone();
  const bool shift = flags & kShift, ctrl = flags & kCtrl;
  if (shift && ctrl && !v.m_bZoomWindow) {
    DrawRectangle(false, kSolid);
    CRect r(std::min(m_ptLButton.x(), point.x()), std::min(m_ptLButton.y(), point.y()),
            std::max(m_ptLButton.x(), point.x()), std::max(m_ptLButton.y(), point.y()));
    // A sweep with no width or no height is dropped here, because ProcessSweepSelection reads such
    // a rectangle as the whole window: a plain Shift+Ctrl click would select everything.
    if (r.right - r.left != 0 && r.bottom - r.top != 0) v.SweepSelect(r);
    update();
  }
  if (v.m_bZoomWindow) {
    m_rcSelect.right = point.x(), m_rcSelect.bottom = point.y();
    DrawRectangle(false, kSolid);
    // A shift of one pixel still counts as a click. From (100, 100) to (101, 101) nothing is
    // zoomed; to (102, 100) it is.
    if (std::abs(m_ptLButton.x() - point.x()) > 1 || std::abs(m_ptLButton.y() - point.y()) > 1)
      v.ZoomWindow(CRect(m_ptLButton.x(), point.y(), point.x(), m_ptLButton.y()));
  }
  setCursor(m_hCursorCross);
  // A window zoom lasts for one drag; the next left press rotates, pans or picks again.
  v.m_bZoomWindow = 0;
  releaseMouse();
}

// The middle button pans, whatever the left button is set to do. m_ptMButton stays the anchor for
// the whole drag.
void CQuor3DCtrl::OnMButtonDown(unsigned, QPoint point) {
  if (!m_pGLView) return;
  m_pGLView->m_bPanning = 0;
  m_pGLView->StopRotation();
  m_pGLView->m_bZooming = 0;
  m_bLButton = m_bMButton = m_bRButton = false;
  grabMouse();
  setCursor(m_hCursorPan);
  m_bMButton = true;
  m_ptMButton = point;
}

void CQuor3DCtrl::OnMButtonUp(unsigned, QPoint) {
  if (!m_pGLView) return;
  m_bMButton = false;
  m_pGLView->m_bPanning = 0;
  const int n = m_pGLView->m_cameraHistory.GetSize();
  if (n > 0) m_pGLView->m_cameraHistory[n - 1].m_nAction = 0;
  setCursor(m_hCursorCross);
  releaseMouse();
}

// Starts a zoom drag. If a placement is running and Alt is not held, the press cancels that first.
void CQuor3DCtrl::OnRButtonDown(unsigned flags, QPoint point) {
  if (!m_pGLView) return;
  CGLView& v = *m_pGLView;
  v.m_bPanning = 0;
  v.StopRotation();
  v.m_bZooming = 0;
  m_bLButton = m_bMButton = m_bRButton = false;
  grabMouse();
  if (v.m_nMoveState == 0 && !(flags & kAlt)) {
    // Cancelled placement: the moved entities go, from the last id to the first.
    JImageArray& list = v.m_database.m_ImageArray;
    bool removed = false;
    // Going backwards keeps the smaller positions valid: with 5, 6 and 7 to remove, taking 7 first
    // leaves 5 and 6 where they were. This relies on m_aMoveIds being in rising order.
    for (auto it = v.m_aMoveIds.rbegin(); it != v.m_aMoveIds.rend(); ++it)
      if (*it >= 0 && *it < list.GetSize()) {
        JImage* e = list.GetAt(*it);
        // RemoveId is given the entity's own id. The position stands in when the slot is empty or
        // the entity has a negative id.
        list.RemoveId(e && e->m_nId >= 0 ? e->m_nId : *it);
        removed = true;
      }
    // Positions after the removed slots moved: the picked and hovered names would now
    // point at other entities.
    if (removed) {
      v.m_database.m_aId1.clear();
      v.m_database.m_aId2.clear();
      list.GetBox();
    }
    // Has to come after the loop, since it empties m_aMoveIds.
    EndPlacement();
  }
  m_bRButton = true;
  m_ptRButton = point;
}

void CQuor3DCtrl::OnRButtonUp(unsigned, QPoint) {
  if (!m_pGLView) return;
  m_bRButton = false;
  m_pGLView->m_bZooming = 0;
  const int n = m_pGLView->m_cameraHistory.GetSize();
  if (n > 0) m_pGLView->m_cameraHistory[n - 1].m_nAction = 0;
  releaseMouse();
}

void CQuor3DCtrl::OnMouseWheel(unsigned flags, int delta, QPoint point) {
  // The factor for wheel up is the inverse of the one for wheel down, so a notch each way returns
  // to the same scale: 1 / 1.3 is about 0.77. Ctrl gives finer steps, 1.05 and about 0.95.
  double factor = (flags & kCtrl) ? 1.05 : 1.3;
  if (delta > 0) factor = 1 / factor;
  if (m_bZoom && m_pGLView) {
    m_pGLView->ZoomView(VP(point), factor);
    update();
  }
}

// button() names the button that caused the event and chooses the handler; buttons() in the flags
// lists all that are held.
void CQuor3DCtrl::mousePressEvent(QMouseEvent* e) {
  const unsigned f = FlagsOf(e->modifiers(), e->buttons());
  const QPoint p = e->position().toPoint();
  if (e->button() == Qt::LeftButton) OnLButtonDown(f, p);
  else if (e->button() == Qt::MiddleButton) OnMButtonDown(f, p);
  else if (e->button() == Qt::RightButton) OnRButtonDown(f, p);
}

void CQuor3DCtrl::mouseReleaseEvent(QMouseEvent* e) {
  const unsigned f = FlagsOf(e->modifiers(), e->buttons());
  const QPoint p = e->position().toPoint();
  if (e->button() == Qt::LeftButton) OnLButtonUp(f, p);
  else if (e->button() == Qt::MiddleButton) OnMButtonUp(f, p);
  else if (e->button() == Qt::RightButton) OnRButtonUp(f, p);
}

void CQuor3DCtrl::mouseMoveEvent(QMouseEvent* e) {
  OnMouseMove(FlagsOf(e->modifiers(), e->buttons()), e->position().toPoint());
}

void CQuor3DCtrl::wheelEvent(QWheelEvent* e) {
  // Focus is taken only in the active window, so scrolling over a window in the background leaves
  // the keyboard focus alone.
  if (window() && window()->isActiveWindow()) setFocus();
  OnMouseWheel(FlagsOf(e->modifiers(), e->buttons()), e->angleDelta().y(), e->position().toPoint());
}

void CQuor3DCtrl::timerEvent(QTimerEvent* e) {
  // Qt timers repeat, so the fit timer is stopped at its first tick. Id 0 stands for no timer, and
  // ticks of other timers go to the base class.
  if (e->timerId() == m_nFitTimerId && m_nFitTimerId != 0) {
    killTimer(m_nFitTimerId);
    m_nFitTimerId = 0;
    if (m_pGLView) m_pGLView->FitAll();
    return;
  }
  QOpenGLWidget::timerEvent(e);
}

// A pending timer is replaced, so several calls in a row lead to one fit, counted from the last
// call.
void CQuor3DCtrl::StartFitTimer(int milliseconds) {
  if (m_nFitTimerId) killTimer(m_nFitTimerId);
  m_nFitTimerId = startTimer(milliseconds);
}

// ---- keys ----

CQuor3DCtrl::KeyCommand CQuor3DCtrl::CommandOfKey(int vk) {
  // Only the letters themselves: keypad 5 and 9 (0x65, 0x69) are not 'e' and 'i'.
  switch (vk) {
    case 0x2E: return kErase;
    case 0x45: return kExport;
    case 0x49: return kImport;
    default: return kNoCommand;
  }
}

// Returns kNoCommand without a view, which lets keyPressEvent pass the key on. Otherwise the
// command is returned even if the user cancelled its dialog, because the key has been used.
CQuor3DCtrl::KeyCommand CQuor3DCtrl::OnCtrlKey(int vk) {
  const KeyCommand cmd = CommandOfKey(vk);
  if (!m_pGLView) return kNoCommand;
  if (cmd == kErase) EraseSelected();
  else if (cmd == kExport) ExportFile();
  else if (cmd == kImport) ImportFile();
  return cmd;
}

void CQuor3DCtrl::keyPressEvent(QKeyEvent* e) {
  if (e->modifiers() & Qt::ControlModifier) {
    int vk = 0;
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    if (e->key() == Qt::Key_Delete) vk = 0x2E;
    else if (keypad && e->key() >= Qt::Key_0 && e->key() <= Qt::Key_9) vk = 0x60 + (e->key() - Qt::Key_0);
    else if (e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z) vk = 0x41 + (e->key() - Qt::Key_A);
    if (OnCtrlKey(vk) != kNoCommand) {
      e->accept();
      return;
    }
  }
  QOpenGLWidget::keyPressEvent(e);
}

// Entities are marked as erased and stay in the list, so the positions and names of the others do
// not shift.
void CQuor3DCtrl::EraseSelected() {
  if (!m_pGLView) return;
  CGLView& v = *m_pGLView;
  for (int name : v.m_database.m_aId1)
    if (JImage* e = v.EntityByName(name)) {
      e->m_bErase = 1;
      // The display list is released and its number set to -1 together, so the entity does not
      // keep the number of a freed list.
      JRenderer::ReleaseList(e->m_nDisplayList);
      e->m_nDisplayList = -1;
    }
  v.m_database.m_aId1.clear();
  v.Refresh();
  CGLView::NotifySelectionChanged();
}

int CQuor3DCtrl::ExportFile() {
  if (!m_pGLView) return 0;
  CDataFile settings(ViewGlobeInfo()->GetSettFile());
  std::string ext = settings.GetData("CQuor3DCtrl", "sDefExt", std::string(".obj"));
  // Covers a setting that is present but empty; the default passed to GetData serves for a missing
  // one.
  if (ext.empty()) ext = ".obj";
  plat::FileDialogRequest req;
  req.open = false;
  req.defaultExt = ext[0] == '.' ? ext.substr(1) : ext;
  req.initialPath = "*" + ext;
  req.filter = kExportFilter;
  std::vector<std::string> chosen;
  if (!plat::Ui().FileDialog(req, chosen) || chosen.empty()) return 0;
  const std::string path = chosen[0];
  // Stored as soon as a file is chosen, before the export runs, so the next dialog offers this
  // type even if the save fails.
  settings.SetData("CQuor3DCtrl", "sDefExt", CStringOpr::getExt(path));
  return ExportFile(path);
}

// The extension alone chooses the writer, in any letter case. The result is 1 or 0, and the user
// has already been told of a failure when 0 comes back.
int CQuor3DCtrl::ExportFile(const std::string& path) {
  if (!m_pGLView) return 0;
  JDatabase& db = m_pGLView->m_database;
  const std::string ext = Lower(CStringOpr::getExt(path));
  int ok = 0;
  if (ext == ".jif") ok = db.SaveFile(path, 1);
  else if (ext == ".obj") ok = J3DFile::ObjSaveFile(path, db, "");
  else if (ext == ".stl") ok = J3DFile::StlSaveFile(path, db);
  else if (ext == ".dxf") ok = JDatabaseDxf::SaveDxf(db, path, CIntArray());
  else {
    plat::Ui().MessageBox("不支持的文件类型：" + path + "\n请选择 OBJ、STL、DXF 或 JIF 文件。",
                          "导出", plat::MB_OK | plat::MB_ICONWARNING);
    return 0;
  }
  if (!ok)
    plat::Ui().MessageBox("文件保存失败：" + path, "导出", plat::MB_OK | plat::MB_ICONERROR);
  return ok ? 1 : 0;
}

int CQuor3DCtrl::ImportFile() {
  if (!m_pGLView) return 0;
  plat::FileDialogRequest req;
  req.open = true;
  req.defaultExt = "obj";
  req.filter = kExportFilter;
  std::vector<std::string> chosen;
  if (!plat::Ui().FileDialog(req, chosen) || chosen.empty()) return 0;
  return ImportFile(chosen[0]);
}

int CQuor3DCtrl::ImportFile(const std::string& path) {
  if (!m_pGLView) return 0;
  JDatabase& db = m_pGLView->m_database;
  const std::string ext = Lower(CStringOpr::getExt(path));
  // Only the STL reader fills this in; for the other types the message carries the path alone.
  std::string why;
  int ok = 0;
  // Each reader fills a database of its own: a file that fails leaves the shown
  // drawing as it was.
  JDatabase read;
  if (ext == ".jif") {
    ok = read.ReadFile(path, "", 0);
  } else if (ext == ".obj") {
    // An empty result from ObjLoadFile means that nothing was loaded, so it counts as a failure.
    ok = J3DFile::ObjLoadFile(path, read, JMatrix()).empty() ? 0 : 1;
  } else if (ext == ".stl") {
    ok = CStlFileReader::Load(path, read, &why);
  } else if (ext == ".dxf") {
    ok = JDatabaseDxf::ReadDxf(read, path);
  } else {
    plat::Ui().MessageBox("不支持的文件类型：" + path + "\n请选择 OBJ、STL、DXF 或 JIF 文件。",
                          "导入", plat::MB_OK | plat::MB_ICONWARNING);
    return 0;
  }
  if (!ok) {
    plat::Ui().MessageBox("文件读取失败：" + path + (why.empty() ? "" : "\n" + why), "导入",
                          plat::MB_OK | plat::MB_ICONERROR);
    return 0;
  }
  db = read;
  // The entities came from read, which is destroyed on return. The array has to be tied to db
  // before that, or it could go on referring to a dead database.
  db.m_ImageArray.SetDatabase(&db);
  db.m_ImageArray.GetBox();
  db.m_aId1.clear();
  db.m_aId2.clear();
  m_pGLView->Refresh();
  return 1;
}

// ---- snapshots ----

int CQuor3DCtrl::SaveBitmap(const std::string& path) {
  if (!m_pGLView || path.empty()) return 0;
  QImage img;
  const int w = width(), h = height();
  if (w <= 0 || h <= 0 || !m_pGLView->RenderImage(w, h, img)) return 0;
  const int ok = JImageOpr::SaveImageByName(img, path);
  // The picture was rendered by the view on show, so the window is drawn again afterwards, even if
  // the file could not be written.
  m_pGLView->Refresh();
  return ok;
}

// The format is either empty, ".jpg" or a full file path. Empty gives BMP bytes and ".jpg" gives
// JPEG bytes, both by way of a temporary file. A path is written and kept, and its content is
// returned as well.
int CQuor3DCtrl::SaveBitmap(std::vector<std::uint8_t>& bytes, const std::string& format) {
  const bool jpg = Lower(format) == ".jpg";
  const bool temporary = format.empty() || jpg;
  // Temporary pictures go to the process's private folder under a fresh name.
  const std::string path = temporary ? plat::UniqueTempPath("~previewbmp", jpg ? ".jpg" : ".bmp")
                                     : format;
  int ok = SaveBitmap(path);
  if (ok) {
    std::string data;
    ok = plat::ReadWholeFile(path, data) ? 1 : 0;
    if (ok) bytes.assign(data.begin(), data.end());
  }
  // Runs after failures too, so a half-written temporary file does not stay behind.
  if (temporary) std::remove(path.c_str());
  return ok;
}

int CQuor3DCtrl::SaveBitmap(ImageSetup& item, const std::string& file, JRect& rect, QWidget*) {
  // Read before t2b, which works on the caller's own rectangle.
  const int w = static_cast<int>(rect.Width()), h = static_cast<int>(rect.Height());
  rect.t2b(1);
  if (w <= 0 || h <= 0) return 0;
  // Drawn off screen by a view of its own: no window is needed.
  CGLView view;
  view.Init(nullptr, 1000.0, 0, 1);
  // With no window behind the view, its size has to be set by hand before the camera is fitted or
  // the image rendered.
  view.m_nClientW = w, view.m_nClientH = h;
  view.m_nBackMode = CViewCtrl::GetViewStateByColor(item.m_bColor, item.m_bBlack);
  view.m_database = item.Database();
  view.m_database.m_ImageArray.SetDatabase(&view.m_database);
  view.m_database.m_ImageArray.GetBox();
  const JPoint3d target = item.m_Camera.m_ptTarget;
  // The stored camera is used as it is only if its target lies inside a view rectangle of real
  // size. Otherwise the drawing is fitted, and the fitted camera and rectangle are written back to
  // the item for later use.
  if (!item.m_rcView.PtInRect(target) || item.m_rcView.Width() < 0.00001 ||
      item.m_rcView.Height() < 0.00001) {
    view.SetCamera(item.m_Camera);
    view.FitAll();
    item.m_Camera = view.m_camera;
    item.m_rcView = item.Database().m_ImageArray.GetRect();
  } else {
    view.SetCamera(item.m_Camera);
  }
  QImage img;
  if (!view.RenderImage(w, h, img)) return 0;
  const std::string lower = Lower(file);
  // An empty name or ".jpg" keeps the picture in memory, in m_arImage, as BMP or JPEG. Any other
  // name is a file on disk, and m_arImage is left as it was.
  if (file.empty() || lower == ".jpg") {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!img.save(&buffer, lower == ".jpg" ? "JPG" : "BMP")) return 0;
    item.m_arImage.assign(data.begin(), data.end());
  } else if (!JImageOpr::SaveImageByName(img, file)) {
    return 0;
  }
  // Set only on success, so after a failure the item still has its earlier image rectangle.
  item.m_rcImage = JRect(0, 0, w, h);
  return 1;
}
