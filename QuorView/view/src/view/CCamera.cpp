// The walk-through camera: moves and turns bounded by its limit box.
#include "QuorView/CCamera.h"

#include <algorithm>
#include <cmath>

#include "QuorView/CGeometry3D.h"
#include "core/AngleConst.h"

namespace {
using quorview::kPi;
}

CCamera::CCamera() { Init(); }

CCamera::CCamera(const CCamera& other) = default;

CCamera& CCamera::operator=(const CCamera& other) = default;

CCamera::~CCamera() = default;

void CCamera::Init() {
  m_vEye = JVector(0, 300, 300, 0);
  m_vTarget = JVector(0, 0, 0, 0);
  m_vUp = JVector(0, 1, -1, 0);
  // The up vector (0, 1, -1) is perpendicular to the default line of sight (0, -300, -300);
  // Normalize gives it unit length.
  m_vUp.Normalize();
  m_dProj[0] = 45, m_dProj[1] = 1, m_dProj[2] = 1, m_dProj[3] = 5000;
  m_vDefEye = m_vEye;
  m_vDefTarget = m_vTarget;
  m_vDefUp = m_vUp;
  m_dMinY = 50, m_dMaxY = 3000;
  m_dMinX = -5000, m_dMaxX = 5000;
  m_dMinZ = -5000, m_dMaxZ = 5000;
  // Elevation limits are in radians, here 0 to 90 degrees; TurnAtView clamps an asin result
  // against them.
  m_dMinEle = 0, m_dMaxEle = 90 * 0.017453292519943295;
  m_vCrossPoint = m_vTarget;
  m_dViewCrossPlain = 0;
}

// Puts back the default pose alone. Projection, limits and the stored cross point keep their
// values.
void CCamera::Reset() {
  m_vEye = m_vDefEye;
  m_vTarget = m_vDefTarget;
  m_vUp = m_vDefUp;
}

void CCamera::SetViewData(const JVector& eye, const JVector& target, const JVector& up) {
  m_vEye = eye, m_vTarget = target, m_vUp = up;
}

void CCamera::SetDefViewData(const JVector& eye, const JVector& target, const JVector& up) {
  m_vDefEye = eye, m_vDefTarget = target, m_vDefUp = up;
}

void CCamera::GetViewData(JVector* eye, JVector* target, JVector* up) const {
  if (eye) *eye = m_vEye;
  if (target) *target = m_vTarget;
  if (up) *up = m_vUp;
}

void CCamera::SetProjData(double fov, double aspect, double zNear, double zFar) {
  m_dProj[0] = fov, m_dProj[1] = aspect, m_dProj[2] = zNear, m_dProj[3] = zFar;
}

void CCamera::GetProjData(double* fov, double* aspect, double* zNear, double* zFar) const {
  if (fov) *fov = m_dProj[0];
  if (aspect) *aspect = m_dProj[1];
  if (zNear) *zNear = m_dProj[2];
  if (zFar) *zFar = m_dProj[3];
}

// Both ends of each range count as inside, so an eye exactly on a limit is accepted.
bool CCamera::InBox(const JVector& p) const {
  return p.x >= m_dMinX && p.x <= m_dMaxX && p.y >= m_dMinY && p.y <= m_dMaxY &&
         p.z >= m_dMinZ && p.z <= m_dMaxZ;
}

// Intersects the line through eye and target with the horizontal plane y = planeY. From the
// default pose and plane 0, t = -300 / -300 = 1, which gives the origin. t is not bounded, so the
// point may lie beyond the target or behind the eye. A nearly level line of sight has no usable
// intersection, and the last stored point is returned instead.
int CCamera::GetViewCrossPoint(JVector* out, double planeY) {
  const JVector d = m_vTarget - m_vEye;
  JVector p = m_vCrossPoint;
  if (std::fabs(d.y) >= 1e-5) {
    const double t = (planeY - m_vEye.y) / d.y;
    p = JVector(m_vEye.x + t * d.x, m_vEye.y + t * d.y, m_vEye.z + t * d.z, m_vCrossPoint.w);
    m_vCrossPoint = p;
  }
  if (out) *out = p;
  return 1;
}

double CCamera::GetDeflexion() const {
  const JVector d = m_vTarget - m_vEye;
  return CGeometry3D::GetRX(d.x, d.z);
}

// Moves in the camera's own horizontal axes: positive dx goes to the right, positive dz backwards.
// In the default pose, which looks towards -z, dx = 10 and dz = 5 shift the camera by +10 in x and
// +5 in z.
void CCamera::MoveAtXZ(double dx, double dz) {
  if (std::fabs(dx) < 1e-10 && std::fabs(dz) < 1e-10) return;
  const double a = GetDeflexion();
  const double ax = dx >= 0 ? a + kPi / 2 : a - kPi / 2;
  const double az = dz >= 0 ? a - kPi : a;
  const double mx = std::cos(ax) * std::fabs(dx) + std::cos(az) * std::fabs(dz);
  const double mz = std::sin(ax) * std::fabs(dx) + std::sin(az) * std::fabs(dz);
  const double nx = m_vEye.x + mx;
  if (!(nx > m_dMinX && nx < m_dMaxX)) return;
  // Eye, target and cross point shift together, so the viewing direction and the pivot's place
  // relative to the eye are kept.
  for (JVector* v : {&m_vEye, &m_vTarget, &m_vCrossPoint}) v->x += mx, v->z += mz;
}

// Swings eye and target about the vertical through the cross point, keeping their heights and
// radii. With the pivot at the origin, an eye at (0, 300, 300) turned by pi/2 lands at (-300, 300,
// 0).
void CCamera::RollAtView(double angle) {
  if (std::fabs(angle) < 1e-10) return;
  JVector c;
  GetViewCrossPoint(&c, m_dViewCrossPlain);
  const double ex = m_vEye.x - c.x, ez = m_vEye.z - c.z;
  const double r = std::sqrt(ex * ex + ez * ez);
  const double b = CGeometry3D::GetRX(ex, ez) + angle;
  const double nx = c.x + r * std::cos(b), nz = c.z + r * std::sin(b);
  // Tested before the pose is written, so a refused turn leaves both eye and target where they
  // were.
  if (nx < m_dMinX || nx > m_dMaxX || nz < m_dMinZ || nz > m_dMaxZ) return;
  m_vEye.x = nx, m_vEye.z = nz;
  const double tx = m_vTarget.x - c.x, tz = m_vTarget.z - c.z;
  const double tr = std::sqrt(tx * tx + tz * tz);
  const double tb = CGeometry3D::GetRX(tx, tz) + angle;
  m_vTarget.x = c.x + tr * std::cos(tb), m_vTarget.z = c.z + tr * std::sin(tb);
}

void CCamera::TurnAtView(double angle) {
  if (std::fabs(angle) < 1e-10) return;
  const JVector savedEye = m_vEye;
  const double savedTargetY = m_vTarget.y;
  JVector c;
  GetViewCrossPoint(&c, m_dViewCrossPlain);
  const double dx = m_vEye.x - c.x, dy = m_vEye.y - c.y, dz = m_vEye.z - c.z;
  const double hd = std::sqrt(dx * dx + dz * dz), r = std::sqrt(dx * dx + dy * dy + dz * dz);
  // With the eye on the vertical through the cross point there is no heading to keep:
  // the camera stays as it is.
  if (!(r > 1e-10 && hd > 1e-10)) return;
  // Elevation of the eye above the pivot. The default pose stands at 45 degrees: adding 30 gives
  // 75, adding 60 is cut to 90.
  double e = std::asin(dy / r) + angle;
  e = std::min(std::max(e, m_dMinEle), m_dMaxEle);
  double h = CGeometry3D::GetRX(dx, dz);
  m_vEye.x = c.x + std::cos(h) * std::cos(e) * r;
  m_vEye.y = c.y + std::sin(e) * r;
  m_vEye.z = c.z + std::sin(h) * std::cos(e) * r;
  if (!InBox(m_vEye)) {
    m_vEye = savedEye;
    return;
  }
  const double tx = m_vTarget.x - c.x, ty = m_vTarget.y - c.y, tz = m_vTarget.z - c.z;
  const double thd = std::sqrt(tx * tx + tz * tz), tr = std::sqrt(tx * tx + ty * ty + tz * tz);
  if (thd > 1e-10 && tr > 1e-10) {
    // A target on the other side of the pivot's height from the eye needs the opposite direction,
    // hence the negated elevation and the half turn. The old eye height is used because m_vEye has
    // been overwritten by now.
    if ((savedTargetY - c.y) * (savedEye.y - c.y) < 0) e = -e, h += kPi;
    m_vTarget.x = c.x + std::cos(h) * std::cos(e) * tr;
    m_vTarget.y = c.y + std::sin(e) * tr;
    m_vTarget.z = c.z + std::sin(h) * std::cos(e) * tr;
  }
}

// Positive d backs away from the target, negative d goes towards it. The target travels along, so
// the distance between the two stays the same.
void CCamera::MoveAtView(double d) {
  if (d == 0) return;
  JVector u = m_vTarget - m_vEye;
  if (!u.Normalize()) return;
  const JVector v(u.x * d, u.y * d, u.z * d, 0);
  const JVector eye(m_vEye.x - v.x, m_vEye.y - v.y, m_vEye.z - v.z, m_vEye.w);
  if (!InBox(eye)) return;
  for (JVector* p : {&m_vEye, &m_vTarget, &m_vCrossPoint}) p->x -= v.x, p->y -= v.y, p->z -= v.z;
}
