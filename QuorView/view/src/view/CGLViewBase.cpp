// The 3-D view's state, projection and camera history.
#include "QuorView/CGLViewBase.h"

#include <algorithm>
#include <cmath>

#include "QuorStd/CSTDGlobeInfo.h"

const int CGLViewBase::kSelectPalette[6] = {151, 6, 196, 96, 56, 16};

CGLViewBase::CGLViewBase() = default;

CGLViewBase::~CGLViewBase() = default;

int CGLViewBase::ClientWidth() const { return m_nClientW; }
int CGLViewBase::ClientHeight() const { return m_nClientH; }
void CGLViewBase::Refresh() {}

// Puts the view's state back to its starting values. size becomes the camera distance, which
// OrthoBox uses as half the shorter side of the visible area; the bounds follow at the next
// ReSize.
void CGLViewBase::InitState(double size, int bitmap, int resetCamera) {
  m_nBackMode = 0;
  m_bBitmap = bitmap;
  m_bShowButtons = 1;
  m_bShowNavigation = 1;
  // Without resetCamera the distance, rotation and pan survive, while the two camera flags below
  // are set in either case.
  if (resetCamera) {
    m_camera = JCamera();
    m_camera.m_dDistance = size;
    m_camera.m_vRotate = JVector(-45, 0, -45, 0);
    m_camera.m_vPan = JVector(0, 0, 0, 0);
  }
  m_camera.m_bAntiAliasing = 1;
  m_camera.m_bOption = 0;
  m_fBackColor[0] = m_fBackColor[1] = m_fBackColor[2] = 0;
  m_nDisplayMode = 17;
  m_dAspect = 0;
  m_bZoomWindow = m_bZoomWindowArmed = 0;
  m_aMoveIds.clear();
  m_nMoveState = -1;
  m_ptMoveStart = JPoint3d(0, 0, 0);
  m_nMoveXRef = -1;
  m_bZooming = m_bPanning = 0;
  m_bRotating = 0;
  m_nRotateAlt = 0;
  // A negative base means that no navigation parts are named; GetSelectNaviButton and
  // ActOnNaviPart then decline.
  m_nNaviNameBase = -1;
  m_dTripodSize = 1;
  m_bReady = 1;
}

// The camera distance is half the extent of the shorter side, and the longer side grows with the
// aspect. For 800 x 400 and distance 10, x spans -20 to 20 and y -10 to 10; a pan of 5 in x makes
// that -25 to 15, which moves the picture right. Both w and h must be positive.
void CGLViewBase::OrthoBox(int w, int h, const JCamera& camera, JPoint3d& lo, JPoint3d& hi) {
  const double d = camera.m_dDistance;
  const double px = camera.m_vPan.x, py = camera.m_vPan.y, pz = camera.m_vPan.z;
  if (w > h) {
    const double hw = static_cast<double>(w) * d / h;
    lo = JPoint3d(-hw - px, -d - py, -5000 * d - pz);
    hi = JPoint3d(hw - px, d - py, 5000 * d - pz);
  } else {
    const double hh = static_cast<double>(h) * d / w;
    lo = JPoint3d(-d - px, -hh - py, -5000 * d - pz);
    hi = JPoint3d(d - px, hh - py, 5000 * d - pz);
  }
}

// Also the way a changed camera reaches the bounds: SetCamera and PreviousCamera call it with the
// size unchanged. Each accepted call passes through PhotoCamera and may add to the history.
void CGLViewBase::ReSize(int cx, int cy) {
  if (cx <= 0 || cy <= 0) return;
  m_nClientW = cx, m_nClientH = cy;
  m_dAspect = static_cast<double>(cx) / cy;
  OrthoBox(cx, cy, m_camera, m_ptViewMin, m_ptViewMax);
  PhotoCamera();
}

void CGLViewBase::PhotoCamera() {
  const int kind = m_bRotating ? 1 : m_bPanning ? 2 : m_bZooming ? 3 : 0;
  m_camera.m_nAction = kind;
  const int n = m_cameraHistory.GetSize();
  const int lastKind = n > 0 ? m_cameraHistory[n - 1].m_nAction : 0;
  // A run of the same drag kind keeps just its first camera, while kind 0 is stored each time. The
  // kinds 0, 1, 1, 1, 2 leave 0, 1, 2.
  if (n == 0 || lastKind == 0 || kind == 0 || lastKind != kind) {
    m_cameraHistory.Add(m_camera);
    // A long session adds a camera for every size change and drag: keep the recent ones.
    if (m_cameraHistory.GetSize() > kHistoryLimit)
      m_cameraHistory.RemoveAt(0, m_cameraHistory.GetSize() - kHistoryLimit);
  }
}

// Takes the newest stored camera. With no drag under way, a history of A, B shows B and leaves A;
// from A alone it shows A and keeps it, so the oldest entry is not used up.
void CGLViewBase::PreviousCamera() {
  const int n = m_cameraHistory.GetSize();
  if (n == 0) return;
  m_camera = m_cameraHistory[n - 1];
  if (n > 1) m_cameraHistory.RemoveAt(n - 1);
  ReSize(ClientWidth(), ClientHeight());
  // Drops the copy that ReSize has just recorded through PhotoCamera; otherwise stepping back
  // would refill the history it consumes.
  if (m_cameraHistory.GetSize() > 0) m_cameraHistory.RemoveAt(m_cameraHistory.GetSize() - 1);
  Refresh();
}

void CGLViewBase::SetCamera(const JCamera& camera) {
  m_camera = camera;
  ReSize(ClientWidth(), ClientHeight());
  Refresh();
}

// ---- matrices ----

namespace {

void Identity(double m[16]) {
  // Multiples of 5 are the diagonal of a 4 x 4 matrix.
  for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1 : 0;
}

// out = a · b (column-major).
void Mul(const double a[16], const double b[16], double out[16]) {
  // Collected in a temporary so that out may be one of the inputs, as RotateBy and CameraMatrix
  // need.
  double r[16];
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      double s = 0;
      for (int k = 0; k < 4; ++k) s += a[k * 4 + row] * b[c * 4 + k];
      r[c * 4 + row] = s;
    }
  std::copy(r, r + 16, out);
}

// m = m · R(deg about axis), as glRotated does.
void RotateBy(double m[16], double deg, double x, double y, double z) {
  const double a = deg * 3.14159265358979323846 / 180.0;
  const double c = std::cos(a), s = std::sin(a), t = 1 - c;
  // Each line of this table is a column of the matrix. The axis must have unit length, since it is
  // not normalised here.
  double r[16] = {t * x * x + c,     t * x * y + s * z, t * x * z - s * y, 0,
                  t * x * y - s * z, t * y * y + c,     t * y * z + s * x, 0,
                  t * x * z + s * y, t * y * z - s * x, t * z * z + c,     0,
                  0,                 0,                 0,                 1};
  Mul(m, r, m);
}

// Inverts by cofactors divided by the determinant. On failure out is left untouched.
bool Invert(const double m[16], double out[16]) {
  double inv[16];
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] +
           m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] -
           m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] +
           m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] -
            m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] -
           m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] +
           m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] -
           m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] +
            m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] +
           m[5] * m[3] * m[14] + m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] -
           m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] +
            m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] -
            m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] -
           m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] +
           m[4] * m[3] * m[10] + m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] -
            m[4] * m[3] * m[9] - m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] +
            m[4] * m[2] * m[9] + m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
  const double det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  // Compared with exact zero because valid determinants are tiny: a square view at distance 1000
  // has scales 1e-3, 1e-3 and -2e-7, giving -2e-13. A tolerance could reject such views.
  if (det == 0 || !std::isfinite(det)) return false;
  for (int i = 0; i < 16; ++i) out[i] = inv[i] / det;
  return true;
}

}  // namespace

// The orthographic matrix that glOrtho would build from the bounds set by ReSize. With x from -20
// to 20, m[0] is 0.05 and x = 20 maps to 1.
void CGLViewBase::ProjectionMatrix(double m[16]) const {
  const double l = m_ptViewMin.x, r = m_ptViewMax.x, b = m_ptViewMin.y, t = m_ptViewMax.y;
  const double n = m_ptViewMin.z, f = m_ptViewMax.z;
  Identity(m);
  // Empty bounds would divide by zero, so the identity stays.
  if (r == l || t == b || f == n) return;
  m[0] = 2 / (r - l);
  m[5] = 2 / (t - b);
  m[10] = -2 / (f - n);
  m[12] = -(r + l) / (r - l);
  m[13] = -(t + b) / (t - b);
  m[14] = -(f + n) / (f - n);
}

void CGLViewBase::CameraMatrix(double rx, double ry, double rz, const JPoint3d& target,
                               bool translate, double m[16]) {
  // Factors are multiplied on the right, so a point is first moved by -target, then turned about
  // z, y and x. Pan and distance are absent here, as they act through the projection bounds.
  Identity(m);
  RotateBy(m, rx, 1, 0, 0);
  RotateBy(m, ry, 0, 1, 0);
  RotateBy(m, rz, 0, 0, 1);
  if (translate) {
    double t[16];
    Identity(t);
    t[12] = -target.x, t[13] = -target.y, t[14] = -target.z;
    Mul(m, t, m);
  }
}

void CGLViewBase::CameraMatrix(double m[16]) const {
  CameraMatrix(m_camera.m_vRotate.x, m_camera.m_vRotate.y, m_camera.m_vRotate.z,
               m_camera.m_ptTarget, true, m);
}

// Maps a model point to window coordinates, with y counted from the bottom and depth 0 to 1
// between the near and far planes. In an 800 x 600 viewport at 0, 0 the centre of the view volume
// gives 400, 300, 0.5.
bool CGLViewBase::Project(const double p[3], const double mv[16], const double proj[16],
                          const int vp[4], double out[3]) {
  double pm[16];
  Mul(proj, mv, pm);
  double v[4];
  for (int r = 0; r < 4; ++r) v[r] = pm[r] * p[0] + pm[4 + r] * p[1] + pm[8 + r] * p[2] + pm[12 + r];
  if (v[3] == 0) return false;
  for (int i = 0; i < 3; ++i) v[i] /= v[3];
  out[0] = vp[0] + (1 + v[0]) * vp[2] / 2;
  out[1] = vp[1] + (1 + v[1]) * vp[3] / 2;
  out[2] = (1 + v[2]) / 2;
  return true;
}

bool CGLViewBase::Unproject(const double win[3], const double mv[16], const double proj[16],
                            const int vp[4], double out[3]) {
  double pm[16], inv[16];
  Mul(proj, mv, pm);
  // The viewport's width and height are divisors below, so a zero size fails here.
  if (!Invert(pm, inv) || vp[2] == 0 || vp[3] == 0) return false;
  const double n[4] = {(win[0] - vp[0]) / vp[2] * 2 - 1, (win[1] - vp[1]) / vp[3] * 2 - 1,
                       win[2] * 2 - 1, 1};
  double v[4];
  for (int r = 0; r < 4; ++r)
    v[r] = inv[r] * n[0] + inv[4 + r] * n[1] + inv[8 + r] * n[2] + inv[12 + r] * n[3];
  if (v[3] == 0) return false;
  for (int i = 0; i < 3; ++i) out[i] = v[i] / v[3];
  return true;
}

JPoint3d CGLViewBase::UnprojectWith(double x, double y, const double mv[16]) const {
  double proj[16];
  ProjectionMatrix(proj);
  const int vp[4] = {0, 0, ClientWidth(), ClientHeight()};
  // Mouse rows count from the top, window rows from the bottom: at height 600, y = 0 becomes 599.
  // Depth 0.5 picks the point midway between the near and far planes.
  const double win[3] = {x, vp[3] - y - 1, 0.5};
  double out[3] = {0, 0, 0};
  // The result is not checked: a failure leaves out at its preset origin.
  Unproject(win, mv, proj, vp, out);
  return JPoint3d(out[0], out[1], out[2]);
}

// ---- selection ----

JImage* CGLViewBase::EntityByName(int name) {
  JImageArray& list = m_database.m_ImageArray;
  // Names are positions counted from 1, so 0 can stand for no entity.
  if (name < 1 || name > list.GetSize()) return nullptr;
  return list.GetAt(name - 1);
}

// Colours go by position in each list, starting anew for the second; the seventh name gets the
// first colour again. A name without an entity still uses up its place.
void CGLViewBase::SetSelectJImageColor() {
  for (const CIntArray* names : {&m_database.m_aId1, &m_database.m_aId2}) {
    int i = 0;
    for (int name : *names) {
      if (JImage* e = EntityByName(name)) e->m_nSelectColor = kSelectPalette[i % 6];
      ++i;
    }
  }
}

// Reads OpenGL selection records: name count, nearest depth, farthest depth, then the names. From
// 1, 100, 200, 7 it takes name 7 with depth 100; of several names the first counts. With zero or
// negative hits, names keeps its old contents, though depths is cleared.
bool CGLViewBase::ReadHitRecords(const std::uint32_t* buffer, std::size_t words, int hits,
                                 int maxRecords, CIntArray& names,
                                 std::vector<std::uint32_t>* depths) {
  if (depths) depths->clear();
  if (hits < 0) return false;
  if (hits == 0) return true;
  if (hits > maxRecords) hits = maxRecords;
  names.clear();
  std::size_t at = 0;
  for (int i = 0; i < hits; ++i) {
    // Must precede the next test, whose unsigned subtraction would wrap if fewer than three words
    // were left.
    if (at + 3 > words) break;
    const std::uint32_t count = buffer[at];
    if (count > words - at - 3) break;  // a record cut short by the buffer's end
    // A record without names adds to neither list, which keeps names and depths in step for
    // FrontMost.
    if (count > 0) {
      names.push_back(static_cast<int>(buffer[at + 3]));
      if (depths) depths->push_back(buffer[at + 1]);
    }
    at += 3 + count;
  }
  return true;
}

// Returns the name with the smallest depth, or 0 if none qualifies. Names 3 and 5 at depths 900
// and 400 give 5; on equal depths the earlier one stays.
int CGLViewBase::FrontMost(const CIntArray& names, const std::vector<std::uint32_t>& depths,
                           int entityCount) {
  int best = 0;
  std::uint32_t bestDepth = 0;
  for (std::size_t i = 0; i < names.size() && i < depths.size(); ++i) {
    const int name = names[i];
    // Names outside the entity list cannot win, however near they are.
    if (name < 1 || name > entityCount) continue;
    if (best == 0 || depths[i] < bestDepth) best = name, bestDepth = depths[i];
  }
  return best;
}

void CGLViewBase::NotifySelectionChanged() {
  STDGlobeInfo()->RunFunction("QUOR3D_SELECT_SINGLE", "", "", "", "", "", "");
}
