#include <gtest/gtest.h>

#include <cmath>

#include "QuorView/CCamera.h"
#include "QuorView/CGLCamera.h"
#include "QuorViewTestGeom.h"

namespace {
using quortest::viewgeom::kPi;
}

TEST(CCamera, DefaultsAndReset) {
  CCamera c;
  EXPECT_DOUBLE_EQ(c.m_vEye.y, 300);
  EXPECT_DOUBLE_EQ(c.m_vEye.z, 300);
  EXPECT_NEAR(c.m_vUp.y, std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(c.m_vUp.z, -std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(c.m_dMaxEle, kPi / 2, 1e-12);
  double fov = 0, aspect = 0, n = 0, f = 0;
  c.GetProjData(&fov, nullptr, &n, &f);
  EXPECT_EQ(fov, 45);
  EXPECT_EQ(f, 5000);
  c.SetProjData(30, 2, 3, 4);
  c.GetProjData(nullptr, &aspect, nullptr, nullptr);
  EXPECT_EQ(aspect, 2);

  c.SetViewData(JVector(1, 2, 3, 0), JVector(4, 5, 6, 0), JVector(0, 1, 0, 0));
  c.Reset();
  JVector eye;
  c.GetViewData(&eye, nullptr, nullptr);
  EXPECT_DOUBLE_EQ(eye.y, 300);
}

TEST(CCamera, CrossPointFollowsTheRayAndFallsBackWhenHorizontal) {
  CCamera c;
  c.SetViewData(JVector(0, 100, 100, 0), JVector(0, 50, 50, 0), JVector(0, 1, 0, 0));
  JVector p;
  c.GetViewCrossPoint(&p, 0);
  EXPECT_NEAR(p.x, 0, 1e-12);
  EXPECT_NEAR(p.y, 0, 1e-12);
  EXPECT_NEAR(p.z, 0, 1e-12);
  // A horizontal ray keeps the last cross point.
  c.SetViewData(JVector(0, 100, 100, 0), JVector(10, 100, 0, 0), JVector(0, 1, 0, 0));
  JVector q;
  c.GetViewCrossPoint(&q, 20);
  EXPECT_NEAR(q.z, 0, 1e-12);
  EXPECT_NEAR(q.y, 0, 1e-12);
}

TEST(CCamera, MovesStayInsideTheLimits) {
  CCamera c;
  c.SetViewData(JVector(0, 60, 100, 0), JVector(0, 0, 0, 0), JVector(0, 1, 0, 0));
  const JVector eye = c.m_vEye;
  // Towards the target the eye would drop below m_dMinY (50): nothing moves.
  c.MoveAtView(-30);
  EXPECT_DOUBLE_EQ(c.m_vEye.y, eye.y);
  EXPECT_DOUBLE_EQ(c.m_vTarget.z, 0);
  c.MoveAtView(10);  // away from the target: eye and target move back together
  EXPECT_GT(c.m_vEye.y, eye.y);
  EXPECT_GT(c.m_vTarget.y, 0);

  // Sideways in x beyond the limit: refused; within: eye and target move together.
  CCamera s;
  s.SetMaxX(100);
  s.MoveAtXZ(200, 0);
  EXPECT_DOUBLE_EQ(s.m_vEye.x, 0);
  s.MoveAtXZ(50, 0);
  EXPECT_NEAR(std::fabs(s.m_vEye.x), 50, 1e-9);
  EXPECT_NEAR(s.m_vEye.x, s.m_vTarget.x, 1e-9);
}

TEST(CCamera, OrbitKeepsTheRadiusAndElevationIsClamped) {
  CCamera c;
  c.RollAtView(kPi / 2);
  // The cross point is the target (0, 0, 0): the eye keeps its distance in plan.
  EXPECT_NEAR(std::hypot(c.m_vEye.x, c.m_vEye.z), 300, 1e-9);
  EXPECT_NEAR(c.m_vEye.y, 300, 1e-9);
  EXPECT_NEAR(std::fabs(c.m_vEye.x), 300, 1e-9);

  // Far below the lowest elevation: clamped to 0 with no limit on the height.
  CCamera t;
  t.SetMinY(-1);
  t.TurnAtView(-2);
  EXPECT_NEAR(t.m_vEye.y, 0, 1e-9);
  EXPECT_NEAR(std::hypot(t.m_vEye.x, t.m_vEye.z), std::sqrt(2.0) * 300, 1e-9);
}

TEST(CCamera, TurnRefusedOutsideTheBoxRestoresTheEye) {
  CCamera c;
  c.SetMinY(50);
  const JVector eye = c.m_vEye;
  c.TurnAtView(-kPi / 4 + 0.01);  // elevation near 0: eye height below 50
  EXPECT_DOUBLE_EQ(c.m_vEye.y, eye.y);
  EXPECT_DOUBLE_EQ(c.m_vEye.z, eye.z);
  c.TurnAtView(0.1);  // up: inside the box
  EXPECT_GT(c.m_vEye.y, eye.y);
}

TEST(CGLCamera, AnglesWrapAndMovesFollowTheDirection) {
  CGLCamera c;
  c.m_dRotatedY = 365;
  c.RotateY(10);
  EXPECT_DOUBLE_EQ(c.m_dRotatedY, 10);
  EXPECT_TRUE(c.m_bViewDirChanged);

  CGLCamera m;
  m.MoveForwards(2);  // direction (0, 0, -1): position += -2 × dir
  EXPECT_DOUBLE_EQ(m.m_ptPosition.z, 2);
  m.RotateY(90);
  m.MoveForwards(1);  // yaw 90: direction (-1, 0, 0)
  EXPECT_NEAR(m.m_ptPosition.x, 1, 1e-12);
  m.StrafeRight(1);
  m.Move(JVector(0, 5, 0, 0));
  EXPECT_DOUBLE_EQ(m.GetPosition().y, 5);
  m.SetRotate(JVector(1, 2, 3, 0));
  EXPECT_DOUBLE_EQ(m.GetRotate().z, 3);
  m.ResetCamera();
  EXPECT_DOUBLE_EQ(m.m_vViewDir.z, -1);
  EXPECT_FALSE(m.m_bViewDirChanged);
}
