// The first-person camera.
#include "QuorView/CGLCamera.h"

#include <cmath>

namespace {
constexpr double kDeg = 3.14159265358979323846 / 180.0;
}

CGLCamera::CGLCamera() { ResetCamera(); }

void CGLCamera::ResetCamera() {
  m_ptPosition = JPoint3d(0, 0, 0);
  m_vViewDir = JVector(0, 0, -1, 0);
  m_bViewDirChanged = false;
  m_dRotatedX = m_dRotatedY = m_dRotatedZ = 0;
}

// Derives the direction from the x and y turns, in degrees. With both at 0, s is 90 degrees and
// the result is (0, 0, -1), the direction ResetCamera sets; the added 90 makes them agree.
void CGLCamera::GetViewDir() {
  const double s = (m_dRotatedY + 90) * kDeg;
  const double c = std::cos(m_dRotatedX * kDeg);
  m_vViewDir = JVector(std::cos(s) * c, std::sin(m_dRotatedX * kDeg), -std::sin(s) * c, 0);
}

void CGLCamera::Move(JVector v) {
  m_ptPosition.x += v.x, m_ptPosition.y += v.y, m_ptPosition.z += v.z;
}

void CGLCamera::RotateX(double deg) {
  if (m_dRotatedX < -360 || m_dRotatedX > 360) m_dRotatedX = 0;
  m_dRotatedX += deg;
  m_bViewDirChanged = true;
}

void CGLCamera::RotateY(double deg) {
  if (m_dRotatedY < -360 || m_dRotatedY > 360) m_dRotatedY = 0;
  m_dRotatedY += deg;
  m_bViewDirChanged = true;
}

void CGLCamera::MoveForwards(double d) {
  // Rotations just raise the flag; the direction is worked out here, before it is used.
  if (m_bViewDirChanged) GetViewDir();
  // Positive d moves against the view direction: after a reset, d = 2 takes z from 0 to 2.
  m_ptPosition.x += -d * m_vViewDir.x;
  m_ptPosition.y += -d * m_vViewDir.y;
  m_ptPosition.z += -d * m_vViewDir.z;
}

void CGLCamera::StrafeRight(double d) {
  if (m_bViewDirChanged) GetViewDir();
  // Steps along (-z, x) of the view direction, its horizontal perpendicular; height is unchanged.
  // After a reset, d = 2 adds 2 to x.
  m_ptPosition.x += -d * m_vViewDir.z;
  m_ptPosition.z += d * m_vViewDir.x;
}

void CGLCamera::SetPosition(const JVector& p) { m_ptPosition = JPoint3d(p.x, p.y, p.z); }

JVector CGLCamera::GetPosition() const {
  return JVector(m_ptPosition.x, m_ptPosition.y, m_ptPosition.z, 0);
}

void CGLCamera::SetRotate(const JVector& a) {
  m_dRotatedX = a.x, m_dRotatedY = a.y, m_dRotatedZ = a.z;
}

JVector CGLCamera::GetRotate() const { return JVector(m_dRotatedX, m_dRotatedY, m_dRotatedZ, 0); }
