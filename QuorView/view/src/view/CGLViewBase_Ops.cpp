// The 3-D view's drags, standard views, fits and window/model conversions.
#include <algorithm>
#include <cmath>

#include "QuorView/CGLViewBase.h"

namespace {

// Into [0, 360]; exactly 360 stays.
double Wrap360(double a) {
  // Infinity would never leave the loops below and NaN would pass through them, so both become 0.
  // Finite angles move by whole turns: -90 gives 270 and 725 gives 5.
  if (!std::isfinite(a)) return 0;
  while (a < 0) a += 360;
  while (a > 360) a -= 360;
  return a;
}

}  // namespace

// Drag zoom. The first call of a drag takes its starting point from the argument; later calls
// measure from m_ptLast. Each call is one 5 % step, however far the pointer moved: left or down
// lengthens the distance, right or up shortens it. The flag stays set on return.
void CGLViewBase::ZoomView(CViewPoint from, CViewPoint to) {
  if (!m_bZooming) m_ptLast = from;
  m_bZooming = 1;
  if (to.x < m_ptLast.x || to.y > m_ptLast.y)
    m_camera.m_dDistance *= 1.05;
  else
    m_camera.m_dDistance /= 1.05;
  m_ptLast = to;
  ReSize(ClientWidth(), ClientHeight());
}

// One-step zoom by a factor, ignored while a drag zoom runs so that it cannot disturb m_ptLast. A
// factor of 0.5 takes distance 1000 to 500.
void CGLViewBase::ZoomView(CViewPoint at, double factor) {
  if (m_bZooming) return;
  // Written as a negation so that NaN is refused along with zero and negative factors.
  if (!(factor > 0) || !std::isfinite(factor)) return;
  m_camera.m_dDistance *= factor;
  m_ptLast = at;
  // The flag is up only around ReSize, which therefore runs in the same state as during a drag;
  // leaving it set would block the next call at the first line.
  m_bZooming = 1;
  ReSize(ClientWidth(), ClientHeight());
  m_bZooming = 0;
}

void CGLViewBase::PanView(CViewPoint from, CViewPoint to) {
  if (!m_bPanning) m_ptLast = from;
  m_bPanning = 1;
  const double d = m_camera.m_dDistance;
  // The step grows with the distance: at 1000, ten pixels move the pan by 25. Window y grows
  // downwards, hence the swapped operands for y.
  m_camera.m_vPan.x += (to.x - m_ptLast.x) * d * 0.0025;
  m_camera.m_vPan.y += (m_ptLast.y - to.y) * d * 0.0025;
  m_ptLast = to;
  ReSize(ClientWidth(), ClientHeight());
}

// Turns the camera half a degree per pixel. Vertical movement drives x; horizontal movement drives
// z, or y when alt is set. Start point, pan and running sum are recorded once, on the first call
// of a drag.
void CGLViewBase::RotateView(CViewPoint from, CViewPoint to, bool alt) {
  if (!m_bRotating) {
    m_ptLast = from;
    // Must run before the angles change. Only the z of the result survives: the next line replaces
    // x and y with the window position.
    ScreenToPoint(from.x, from.y, m_ptRotateStart, 1);
    m_ptRotateStart.x = from.x, m_ptRotateStart.y = from.y;
    m_ptRotatePan = JPoint3d(m_camera.m_vPan.x, m_camera.m_vPan.y, 0);
    m_ptRotateSum = JPoint3d(0, 0, 0);
  }
  m_bRotating = 1;
  const double dx = m_ptLast.x - to.x, dy = m_ptLast.y - to.y;
  JVector& r = m_camera.m_vRotate;
  if (alt)
    r.y -= dx / 2;
  else
    r.z -= dx / 2;
  r.x -= dy / 2;
  r.x = Wrap360(r.x), r.y = Wrap360(r.y), r.z = Wrap360(r.z);
  // The sum runs opposite to the camera angles. Dragging 40 pixels right gives dx = -40, so r.z
  // grows by 20 while the sum's z goes from 0 to 340.
  m_ptRotateSum.x = Wrap360(m_ptRotateSum.x + dy / 2);
  m_ptRotateSum.y = Wrap360(m_ptRotateSum.y + (alt ? dx / 2 : 0));
  m_ptRotateSum.z = Wrap360(m_ptRotateSum.z + (alt ? 0 : dx / 2));
  m_ptLast = to;
  ReSize(ClientWidth(), ClientHeight());
  Refresh();
}

namespace {
void SetAngles(JCamera& c, double x, double y, double z) {
  c.m_vRotate.x = x, c.m_vRotate.y = y, c.m_vRotate.z = z;
}
}  // namespace

// The standard views replace the angles alone and keep pan, distance and target. Their negative
// angles are stored unwrapped; the next RotateView brings them into range, -90 becoming 270.
void CGLViewBase::TopView() { SetAngles(m_camera, 0, 0, 0), PhotoCamera(), Refresh(); }
void CGLViewBase::BottomView() { SetAngles(m_camera, -180, 0, 0), PhotoCamera(), Refresh(); }
void CGLViewBase::FrontView() { SetAngles(m_camera, -90, 0, 0), PhotoCamera(), Refresh(); }
void CGLViewBase::BackView() { SetAngles(m_camera, -90, 0, -180), PhotoCamera(), Refresh(); }
void CGLViewBase::LeftView() { SetAngles(m_camera, -90, 0, -90), PhotoCamera(), Refresh(); }
void CGLViewBase::RightView() { SetAngles(m_camera, -90, 0, 90), PhotoCamera(), Refresh(); }
void CGLViewBase::AxonView() { SetAngles(m_camera, -45, 0, -45), PhotoCamera(), Refresh(); }

// Same angles as AxonView, but pan and distance also return to their start values. The target
// stays where the last fit put it.
void CGLViewBase::ResetView() {
  SetAngles(m_camera, -45, 0, -45);
  m_camera.m_vPan = JVector(0, 0, 0, 0);
  m_camera.m_dDistance = 1000;
  ReSize(ClientWidth(), ClientHeight());
  Refresh();
}

void CGLViewBase::FitAll() {
  JBoundingBox box = m_database.m_ImageArray.m_Box;
  if (!box.isValid(0)) return;
  FitView(box, 1);
  ReSize(ClientWidth(), ClientHeight());
  // Copied after ReSize, so the snapshot is the camera as the fit finally left it; IsStillFitted
  // compares against it.
  m_fittedCamera = m_camera;
  m_bFitDone = true;
  Refresh();
}

// Exact comparison of doubles works here because the snapshot is a plain copy: a camera matches
// only if it is untouched or has been restored to the same values.
bool CGLViewBase::IsStillFitted() const {
  if (!m_bFitDone) return false;
  const JCamera &a = m_camera, &b = m_fittedCamera;
  auto same = [](const JVector& u, const JVector& v) { return u.x == v.x && u.y == v.y && u.z == v.z; };
  return a.m_dDistance == b.m_dDistance && same(a.m_vPan, b.m_vPan) &&
         same(a.m_vRotate, b.m_vRotate) && a.m_ptTarget == b.m_ptTarget;
}

void CGLViewBase::ZoomWindow(JBoundingBox& box) {
  FitView(box, 1);
  ReSize(ClientWidth(), ClientHeight());
  Refresh();
}

// Centres the camera target on the box and measures the box on screen, then leaves pan and
// distance to Fit3d. The box comes by value, so scaling it to the view's thousandths does not
// reach the caller. Callers follow with ReSize.
void CGLViewBase::FitView(JBoundingBox box, int rotated) {
  const int w = ClientWidth(), h = ClientHeight();
  if (w <= 0 || h <= 0) return;
  for (JPoint3d* p : {&box.ptMin, &box.ptMax}) p->x *= 1000, p->y *= 1000, p->z *= 1000;
  const JPoint3d c = box.Center();
  if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z)) return;
  // Set before the matrices are built, so that the corners are projected with the new target.
  m_camera.m_ptTarget = c;
  double mv[16], proj[16];
  if (rotated)
    CameraMatrix(mv);
  else
    CameraMatrix(0, 0, 0, JPoint3d(0, 0, 0), false, mv);
  // The box of the last ReSize with the camera as it now stands.
  OrthoBox(w, h, m_camera, m_ptViewMin, m_ptViewMax);
  ProjectionMatrix(proj);
  const int vp[4] = {0, 0, w, h};
  // All eight corners: in a turned view any of them may be the outermost on screen.
  double lo[2] = {0, 0}, hi[2] = {0, 0};
  // The bits of k pick min or max for each axis: k = 5 takes max x, min y, max z. Corner 0 seeds
  // the range, so the initial zeros never widen it.
  for (int k = 0; k < 8; ++k) {
    const double p[3] = {(k & 1) ? box.ptMax.x : box.ptMin.x, (k & 2) ? box.ptMax.y : box.ptMin.y,
                         (k & 4) ? box.ptMax.z : box.ptMin.z};
    double q[3];
    if (!Project(p, mv, proj, vp, q)) return;
    for (int i = 0; i < 2; ++i) {
      lo[i] = k == 0 ? q[i] : std::min(lo[i], q[i]);
      hi[i] = k == 0 ? q[i] : std::max(hi[i], q[i]);
    }
  }
  Fit3d(JRect(hi[0], hi[1], lo[0], lo[1]));
}

void CGLViewBase::Fit3d(JRect rect) {
  const int w = ClientWidth(), h = ClientHeight();
  if (w <= 0 || h <= 0) return;
  const double rw = rect.Width(), rh = rect.Height();
  double mv[16];
  CameraMatrix(0, 0, 0, JPoint3d(0, 0, 0), false, mv);
  const JPoint3d c = rect.cenPoint();
  const JPoint3d A = UnprojectWith(c.x, c.y, mv);
  const JPoint3d B = UnprojectWith((0 + w) / 2, (0 + h) / 2, mv);
  // The tighter direction decides. A 400 x 150 rectangle in an 800 x 600 window gives 0.5 and
  // 0.25, so the distance is halved and the whole rectangle still fits.
  const double s = std::max(rw / w, rh / h);
  // A box that projects to a point (one entity at one spot) keeps the zoom.
  if (s > 0 && std::isfinite(s)) m_camera.m_dDistance *= s;
  m_camera.m_vPan.x += B.x - A.x;
  m_camera.m_vPan.y -= B.y - A.y;
}

void CGLViewBase::ZoomWindow(const CRect& rect) {
  const int w = ClientWidth(), h = ClientHeight();
  if (w <= 0 || h <= 0) return;
  const double rw = rect.right - rect.left, rh = rect.bottom - rect.top;
  double mv[16];
  CameraMatrix(0, 0, 0, JPoint3d(0, 0, 0), false, mv);
  // Both centres are unprojected with one unturned matrix before the distance changes, so their
  // difference is a plain shift in the pan plane.
  const JPoint3d A = UnprojectWith((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2, mv);
  const JPoint3d B = UnprojectWith(w / 2, h / 2, mv);
  const double dx = std::trunc(B.x - A.x), dy = std::trunc(B.y - A.y);
  // Absolute values accept a rectangle dragged in any direction.
  const double s = std::max(std::fabs(rw) / w, std::fabs(rh) / h);
  // Dividing by 0.8 leaves a margin. A 200 x 150 rectangle in an 800 x 600 window gives s = 0.25
  // and a distance factor of 0.3125. An empty rectangle keeps the zoom and still moves the pan.
  if (s > 0 && std::isfinite(s)) m_camera.m_dDistance = s / 0.8 * m_camera.m_dDistance;
  m_camera.m_vPan.x += dx;
  m_camera.m_vPan.y += dy;
  ReSize(w, h);
  Refresh();
}

void CGLViewBase::ZoomWindow(JPoint3d point, JPoint3d turn) {
  const JVector& r = m_camera.m_vRotate;
  double turned[16], current[16];
  CameraMatrix(r.x - turn.x, r.y - turn.y, r.z - turn.z, JPoint3d(0, 0, 0), false, turned);
  CameraMatrix(r.x, r.y, r.z, JPoint3d(0, 0, 0), false, current);
  const double y = std::trunc(point.y);
  // The same window point is unprojected under the angles less the turn and under the present
  // ones; P - Q is how far the turn carried it, and is zero for a zero turn.
  const JPoint3d P = UnprojectWith(point.x, y, turned);
  const JPoint3d Q = UnprojectWith(point.x, y, current);
  m_camera.m_vPan.x = m_ptRotateStart.x + (P.x - Q.x);
  m_camera.m_vPan.y = m_ptRotateStart.y + (P.y - Q.y);
}

// The view works in thousandths, so the result is divided by 1000 to give model units. The last
// argument is ignored.
void CGLViewBase::ScreenToPoint(const int& x, const int& y, JPoint3d& out, int) const {
  double mv[16];
  CameraMatrix(mv);
  const JPoint3d p = UnprojectWith(x, y, mv);
  out = JPoint3d(p.x / 1000, p.y / 1000, p.z / 1000);
}

void CGLViewBase::PointToScreen(const JPoint3d& p, int& x, int& y, int) const {
  double mv[16], proj[16];
  CameraMatrix(mv);
  ProjectionMatrix(proj);
  const int vp[4] = {0, 0, ClientWidth(), ClientHeight()};
  const double in[3] = {p.x * 1000, p.y * 1000, p.z * 1000};
  double out[3] = {0, 0, 0};
  Project(in, mv, proj, vp, out);
  // Truncation goes towards zero, so -0.7 and 0.7 both land on pixel 0.
  x = static_cast<int>(std::trunc(out[0]));
  y = static_cast<int>(std::trunc(out[1]));
}

void CGLViewBase::GetViewBox(JBoundingBox& box) const {
  const int w = ClientWidth(), h = ClientHeight();
  box.clear();
  const int pts[5][2] = {{w / 2, h / 2}, {0, 0}, {0, h}, {w, 0}, {w, h}};
  bool first = true;
  for (const auto& q : pts) {
    JPoint3d p;
    ScreenToPoint(q[0], q[1], p, 1);
    if (first) {
      // The first point replaces whatever clear() left, so the box covers exactly the window
      // centre and its four corners, in model units.
      box.ptMin = box.ptMax = p;
      first = false;
    } else {
      box.AddBox(p);
    }
  }
}

// Virtual trackball: both window points are lifted onto a sphere about the window centre, and the
// matrix turns the first into the second. From the centre to 100 pixels right with r = 200 is a 30
// degree turn about +y.
void CGLViewBase::drag_ball(int x1, int y1, int x2, int y2, JMatrix& m, JMatrix&) const {
  const int w = ClientWidth(), h = ClientHeight();
  const float r = static_cast<float>(std::min(w, h)) / 3.0f, r9 = 0.9f * r;
  if (!(r > 0)) return;
  float ax = static_cast<float>(x1 - w / 2), ay = static_cast<float>(y1 - h / 2);
  float bx = static_cast<float>(x2 - w / 2), by = static_cast<float>(y2 - h / 2);
  const float la = std::sqrt(ax * ax + ay * ay), lb = std::sqrt(bx * bx + by * by);
  const float lf = std::max(la, lb);
  if (lf > r9) {
    const float fx = la >= lb ? ax : bx, fy = la >= lb ? ay : by;
    // Both points move by the same vector, which keeps the drag between them and puts the farther
    // one at 0.9 r. With r = 200, (360, 0) and (350, 10) become (180, 0) and (170, 10).
    const float k = r9 / lf - 1;
    ax += k * fx, ay += k * fy, bx += k * fx, by += k * fy;
  }
  const float za = std::sqrt(std::max(0.0f, r * r - ax * ax - ay * ay));
  const float zb = std::sqrt(std::max(0.0f, r * r - bx * bx - by * by));
  const double dot = (static_cast<double>(ax) * bx + static_cast<double>(ay) * by +
                      static_cast<double>(za) * zb) / (static_cast<double>(r) * r);
  // Rounding can push the cosine just past 1, where acos would return NaN.
  const double angle = std::acos(std::clamp(dot, -1.0, 1.0));
  // Cross product of the two lifted points. It vanishes when they coincide, and the matrix then
  // stays as constructed.
  JVector axis(static_cast<double>(ay) * zb - static_cast<double>(za) * by,
               static_cast<double>(za) * bx - static_cast<double>(ax) * zb,
               static_cast<double>(ax) * by - static_cast<double>(ay) * bx, 0);
  m = JMatrix();
  if (angle > 0 && axis.Normalize()) m.Rotating(axis, angle);
}

void CGLViewBase::Rotate(double& ax, double& ay, double& az, double, double, double, int) const {
  const double turn = 2 * 3.14159265358979323846;
  // Drops whole turns only; fmod keeps the sign, so 7 becomes about 0.717 and -7 about -0.717. The
  // unnamed arguments have no effect.
  for (double* a : {&ax, &ay, &az})
    if (std::isfinite(*a)) *a = std::fmod(*a, turn);
}
