#include "QuorView/JCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// A straight curve along x from 0 to length (closed: it also ends where it starts).
class Rod : public JCurve {
 public:
  Rod(double length, bool closed) : length_(length), closed_(closed) {}
  using JCurve::getEndDist;
  int getPointStart(JPoint3d& p) const override {
    p = JPoint3d(0, 0, 0);
    return 1;
  }
  int getPointEnd(JPoint3d& p) const override {
    p = closed_ ? JPoint3d(0, 0, 0) : JPoint3d(length_, 0, 0);
    return 1;
  }
  int getDistAtPoint(const JPoint3d& p, double& dist, int) const override {
    if (p.y != 0) return 0;  // off the curve: not measured
    dist = p.x;
    return 1;
  }
  int getEndDist(double& length, int) const override {
    length = length_;
    return 1;
  }

 private:
  double length_;
  bool closed_;
};

std::vector<double> Xs(const JPoint3dArray& pts) {
  std::vector<double> xs;
  for (const JPoint3d& p : pts) xs.push_back(p.x);
  return xs;
}

JPoint3dArray CurvePoints(std::initializer_list<double> xs) {
  JPoint3dArray pts;
  for (double x : xs) pts.Add(JPoint3d(x, 0, 0));
  return pts;
}

}  // namespace

TEST(JCurve, BareCurveAnswersNeutrally) {
  JCurve c;
  JPoint3d p(1, 2, 3);
  EXPECT_EQ(c.IsA(), "CURVE");
  EXPECT_EQ(c.IsB(), "CURVE");
  EXPECT_EQ(c.IsC(), "CURVE");
  EXPECT_EQ(c.getPointStart(p), 0);
  EXPECT_EQ(p.x, 1);
  EXPECT_EQ(c.setPointEnd(p), 0);
  EXPECT_EQ(c.isClosed(), 1);  // no end points: both stay at the origin
  EXPECT_EQ(c.getEndDist(1), 0);
  double param = 0.25;
  EXPECT_EQ(c.getEndParam(param), 0);  // no length, no parameter
  EXPECT_EQ(param, 0.25);
  EXPECT_EQ(c.getPointAtParam(0.5, p), 0);
  EXPECT_EQ(c.GetSmoothPoint(24, 1).GetSize(), 0);
  EXPECT_EQ(c.Inter(&c, 1).GetSize(), 0);
  EXPECT_EQ(JImage::CreateByA("CURVE"), nullptr);

  c.m_Normal = JPoint3d(1, 0, 0);
  c.m_sLayer = "L";
  std::unique_ptr<JImage> copy(c.clone());
  auto* curve = dynamic_cast<JCurve*>(copy.get());
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->m_Normal.x, 1);
  EXPECT_EQ(curve->m_sLayer, "L");
  EXPECT_EQ(curve->m_sGUID, c.m_sGUID);
}

TEST(JCurve, ParameterIsTheFractionOfTheLengthAddedToTheStart) {
  Rod rod(4, false);
  double param = 1;
  EXPECT_EQ(rod.getParamAtPoint(JPoint3d(1, 0, 0), param), 1);
  EXPECT_EQ(param, 1.25);
  param = 0;
  EXPECT_EQ(rod.getParamAtPoint(JPoint3d(1, 5, 0), param), 0);  // not measured
  Rod tiny(1e-6, false);
  param = 0.5;
  EXPECT_EQ(tiny.getParamAtPoint(JPoint3d(0, 0, 0), param), 0);
  EXPECT_EQ(param, 0.5);
  EXPECT_EQ(rod.getEndDist(1), 4);
}

TEST(JCurve, SortingAlongTheCurve) {
  const struct {
    bool closed;
    std::initializer_list<double> in;
    std::vector<double> out;
  } cases[] = {
      {false, {3, 1, 2}, {1, 2, 3}},
      // Beyond the end of an open curve counts as its end.
      {false, {9, 3, 1}, {1, 3, 9}},
      // At the end of a closed curve counts as its start.
      {true, {2, 4, 1}, {4, 1, 2}},
      {true, {3.999999, 2}, {3.999999, 2}},
  };
  for (const auto& c : cases) {
    Rod rod(4, c.closed);
    JPoint3dArray pts = CurvePoints(c.in);
    EXPECT_EQ(rod.SortPointByDist(pts), 1);
    EXPECT_EQ(Xs(pts), c.out);
  }
}

TEST(JCurve, EqualDistancesTakeTheLaterPointFirst) {
  Rod rod(10, false);
  JPoint3dArray pts;
  pts.Add(JPoint3d(5, 0, 1));
  pts.Add(JPoint3d(5, 0, 2));
  rod.SortPointByDist(pts);
  EXPECT_EQ(pts[0].z, 2);
  EXPECT_EQ(pts[1].z, 1);

  // CurvePoints that cannot be measured count as the start; a separate measured list
  // reorders only the first list.
  JPoint3dArray moved = CurvePoints({7, 8, 9});
  JPoint3dArray measured;
  measured.Add(JPoint3d(6, 0, 0));
  measured.Add(JPoint3d(2, 0, 0));
  measured.Add(JPoint3d(1, 3, 0));
  rod.SortPointByDist(moved, measured);
  EXPECT_EQ(Xs(moved), (std::vector<double>{9, 8, 7}));
  EXPECT_EQ(measured[0].x, 6);
}
