#include <gtest/gtest.h>

#include <vector>

#include "QuorStd/JDouble.h"
#include "QuorStd/JDoubleArray1D.h"
#include "QuorStd/JDoubleArray2D.h"
#include "QuorStd/JDoubleArray3D.h"

namespace {

using Doubles = std::vector<double>;
using Ints = std::vector<int>;

Doubles V(const JDoubleArray1D& a) {
  Doubles d;
  for (const JDouble& v : a) d.push_back(v.m_dValue);
  return d;
}

JDoubleArray1D Make(const Doubles& values) {
  JDoubleArray1D a;
  for (double v : values) a.push_back(JDouble(v));
  return a;
}

TEST(JDouble, ComparesValuesWithinTolerance) {
  EXPECT_TRUE(JDouble(1.0) == JDouble(1.000001));
  EXPECT_TRUE(JDouble(1.0) != JDouble(1.0001));
  JDouble tagged(2.0);
  tagged.m_sTag = "a";
  JDouble other(2.0);
  other.m_sTag = "b";
  EXPECT_TRUE(tagged == other);
  JDouble copy = tagged;
  EXPECT_EQ(copy.m_sTag, "a");
  copy.Reset();
  EXPECT_EQ(copy.m_dValue, 0.0);
  EXPECT_EQ(copy.m_sTag, "");
}

TEST(JDoubleArray1D, AddValueKeepsAscendingOrderAndRefusesNearValues) {
  JDoubleArray1D a(7.0);
  int found = -1;
  for (double v : {3.0, 1.0, 2.0}) a.AddValue(found, JDouble(v), 0.001);
  EXPECT_EQ(V(a), (Doubles{1, 2, 3}));
  EXPECT_EQ(found, 0);

  EXPECT_EQ(a.AddValue(found, JDouble(2.0000001), 0.001), 1);
  EXPECT_EQ(found, 1);
  // A value near an element that a plain bisection steps over is still found.
  EXPECT_EQ(a.AddValue(found, JDouble(1.0000001), 0.001), 0);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(a.AddValue(found, JDouble(2.9995), 0.001), 2);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(V(a), (Doubles{1, 2, 3}));

  struct Case {
    double value;
    int place;
  } cases[] = {{0.5, 0}, {2.5, 2}, {9, 3}};
  for (const Case& c : cases) {
    JDoubleArray1D b = Make({1, 2, 3});
    EXPECT_EQ(b.AddValue(found, JDouble(c.value), 0.001), c.place) << c.value;
    EXPECT_EQ(found, 0);
    EXPECT_EQ(b[c.place].m_dValue, c.value);
    EXPECT_EQ(b.size(), 4u);
  }
  EXPECT_EQ(a.m_dKey, 7.0);
}

TEST(JDoubleArray1D, FindGivesNearestMatchOrInsertionPoint) {
  const JDoubleArray1D a = Make({1, 2, 3});
  int found = -1;
  EXPECT_EQ(a.Find(found, 2.5, 0.001), 2);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(a.Find(found, 2.0004, 0.001), 1);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(a.Find(found, -5, 0.001), 0);
  EXPECT_EQ(a.Find(found, 5, 0.001), 3);
  EXPECT_EQ(found, 0);
  // With two elements in reach the nearer one is reported.
  EXPECT_EQ(a.Find(found, 1.6, 0.5), 1);
  EXPECT_EQ(a.Find(found, 1.4, 0.5), 0);
  EXPECT_EQ(JDoubleArray1D().Find(found, 1, 0.1), 0);
  EXPECT_EQ(found, 0);
}

TEST(JDoubleArray1D, ToleranceOfZeroOrLessMeansExactMatch) {
  JDoubleArray1D a = Make({1, 2, 3});
  for (double tol : {0.0, -1.0}) {
    int found = -1;
    EXPECT_EQ(a.Find(found, 2.0, tol), 1);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(a.Find(found, 2.0000001, tol), 2);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(a.AddValue(found, JDouble(3.0), tol), 2);
    EXPECT_EQ(found, 1);
    CIntArray pos;
    EXPECT_EQ(a.Find(pos, 1.0, tol), 1);
    EXPECT_EQ(pos, CIntArray{0});
  }
  EXPECT_EQ(a.size(), 3u);
}

TEST(JDoubleArray1D, FindAllPositionsWithinTolerance) {
  const JDoubleArray1D a = Make({1.8, 1.9, 2.0, 2.1, 2.3});
  struct Case {
    double value;
    double tol;
    Ints expect;
  } cases[] = {
      {2.0, 0.15, {1, 2, 3}}, {1.75, 0.2, {0, 1}},        {2.35, 0.1, {4}},
      {1.0, 0.5, {}},         {2.0, 10, {0, 1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    CIntArray pos;
    EXPECT_EQ(a.Find(pos, c.value, c.tol), static_cast<int>(c.expect.size())) << c.value;
    EXPECT_EQ(Ints(pos.begin(), pos.end()), c.expect) << c.value;
  }
  CIntArray pos;
  EXPECT_EQ(JDoubleArray1D().Find(pos, 2.0, 0.15), 0);
  EXPECT_TRUE(pos.empty());
}

TEST(JDoubleArray1D, CopyResetAndReverse) {
  JDoubleArray1D a = Make({1, 2});
  a.m_dKey = 4;
  a[0].m_sTag = "t";
  JDoubleArray1D b(0.0);
  b = a;
  EXPECT_EQ(b.m_dKey, 4.0);
  EXPECT_EQ(b[0].m_sTag, "t");
  b.reverse();
  EXPECT_EQ(V(b), (Doubles{2, 1}));
  EXPECT_EQ(b.m_dKey, 4.0);
  b.Reset();
  EXPECT_TRUE(b.empty());
  EXPECT_EQ(b.m_dKey, 0.0);
}

TEST(JDoubleArrayGrid, OuterLevelsOrderByKeys) {
  JDoubleArray2D plane(2.5);
  int found = -1;
  for (double key : {5.0, 1.0, 3.0}) plane.AddValue(found, JDoubleArray1D(key), 0.001);
  ASSERT_EQ(plane.size(), 3u);
  EXPECT_EQ(plane[0].m_dKey, 1.0);
  EXPECT_EQ(plane[1].m_dKey, 3.0);
  EXPECT_EQ(plane[2].m_dKey, 5.0);
  EXPECT_EQ(plane.AddValue(found, JDoubleArray1D(1.0002), 0.001), 0);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(plane.Find(found, 3.0, 0.001), 1);
  CIntArray pos;
  EXPECT_EQ(plane.Find(pos, 4.0, 1.5), 2);
  EXPECT_EQ(pos, (CIntArray{1, 2}));

  // A row found by key receives its values in order.
  const int row = plane.Find(found, 3.0, 0.001);
  plane[row].AddValue(found, JDouble(9), 0.001);
  plane[row].AddValue(found, JDouble(4), 0.001);
  EXPECT_EQ(V(plane[1]), (Doubles{4, 9}));

  JDoubleArray3D grid;
  JDoubleArray2D low(-1.0);
  grid.AddValue(found, plane, 0.001);
  grid.AddValue(found, low, 0.001);
  ASSERT_EQ(grid.size(), 2u);
  EXPECT_EQ(grid[0].m_dKey, -1.0);
  EXPECT_EQ(grid[1].m_dKey, 2.5);
  EXPECT_EQ(V(grid[1][1]), (Doubles{4, 9}));
  EXPECT_EQ(grid.AddValue(found, JDoubleArray2D(2.5), 0.001), 1);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(grid[1].size(), 3u);  // the existing plane is not replaced
  grid.reverse();
  EXPECT_EQ(grid[0].m_dKey, 2.5);
  grid.Reset();
  EXPECT_TRUE(grid.empty());
}

}  // namespace
