#include "QuorView/JRect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "MatrixTestUtil.h"
#include "QuorStd/CXMLFile.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JPoint3d.h"

namespace {
using matrixtest::D1;
using matrixtest::D2;
using matrixtest::D3;
using matrixtest::D4;
using matrixtest::I32;
using matrixtest::Load;
using matrixtest::Store;
}  // namespace

namespace {

void ExpectRect(const JRect& r, double l, double t, double rt, double b) {
  EXPECT_DOUBLE_EQ(r.left, l);
  EXPECT_DOUBLE_EQ(r.top, t);
  EXPECT_DOUBLE_EQ(r.right, rt);
  EXPECT_DOUBLE_EQ(r.bottom, b);
}

// A rectangle with the fields exactly as given (no normalising).
JRect Raw(double l, double t, double r, double b) {
  JRect x;
  x.left = l, x.top = t, x.right = r, x.bottom = b;
  return x;
}

TEST(JRect, Construction) {
  ExpectRect(JRect(), 0, 0, 0, 0);
  ExpectRect(JRect(5, 1, 2, 4), 2, 4, 5, 1);
  ExpectRect(JRect(JPoint3d(2, 3, 0), JPoint3d(0, 0, 9)), 0, 3, 2, 0);
  ExpectRect(JRect(JPoint3d(0, 0, 0), JPoint3d(2, 3, 0), 1), 0, 3, 2, 0);
  // A degenerate side is widened to 1e-5 only when asked.
  ExpectRect(JRect(JPoint3d(1, 1, 0), JPoint3d(1, 3, 0), 1), 0.999995, 3, 1.000005, 1);
  ExpectRect(JRect(JPoint3d(1, 1, 0), JPoint3d(1, 3, 0), 0), 1, 3, 1, 1);
  ExpectRect(JRect(JPoint3d(4, 2, 0), JPoint3d(4, 2, 0), 1), 3.999995, 2.000005, 4.000005, 1.999995);

  ExpectRect(JRect(CRect(1, 2, 3, 4), 0), 1, 2, 3, 4);
  ExpectRect(JRect(CRect(1, 2, 3, 4), 1), 1, 4, 3, 2);
  JRect fromCRect;
  fromCRect = CRect(-1, 7, 5, 0);
  ExpectRect(fromCRect, -1, 7, 5, 0);
  ExpectRect(JRect(std::string("1,2")), 1, 2, 0, 0);
}

TEST(JRect, IntegerRectangles) {
  EXPECT_EQ(Raw(0.5, 2.49, 3.5, -0.5).GetCRect(0), CRect(1, 2, 4, 0));
  EXPECT_EQ(JRect(0, 10, 20, 0).GetCRect(1), CRect(0, 0, 20, 10));
  // Truncation toward zero after adding 0.5: -2 becomes -1.
  EXPECT_EQ(Raw(-2, 0, 0, 0).GetCRect(0).left, -1);
  // Values beyond the int range are held at its ends, never undefined.
  EXPECT_EQ(Raw(-1e300, 1e300, NAN, 0).GetCRect(0), CRect(INT32_MIN, INT32_MAX, 0, 0));
}

TEST(JRect, PointsAndMeasures) {
  const JRect r(1, 8, 5, 2);
  EXPECT_EQ(r.minPoint().x, 1);
  EXPECT_EQ(r.minPoint().y, 2);
  EXPECT_EQ(r.maxPoint().x, 5);
  EXPECT_EQ(r.maxPoint().y, 8);
  EXPECT_EQ(r.cenPoint().x, 3);
  EXPECT_EQ(r.cenPoint().y, 5);
  EXPECT_EQ(r.Width(), 4);
  EXPECT_EQ(r.Height(), 6);
  EXPECT_EQ(Raw(5, 0, 1, 3).Width(), 4);  // absolute
  // Halves are added, so huge sides do not overflow in the centre.
  EXPECT_EQ(Raw(1e308, 0, 1e308, 0).cenPoint().x, 1e308);
}

TEST(JRect, GrowingByPointsAndRectangles) {
  JRect r;
  r.add(JPoint3d(3, 4, 0));
  ExpectRect(r, 2.999995, 4.000005, 3.000005, 3.999995);
  r.add(JPoint3d(5, 1, 0));
  ExpectRect(r, 2.999995, 4.000005, 5, 1);

  // An invalid rectangle added changes nothing; added to an invalid one it is copied.
  JRect box(0, 2, 2, 0);
  box.add(JRect());
  ExpectRect(box, 0, 2, 2, 0);
  JRect empty;
  empty.add(JRect(7, 9, 8, 6));
  ExpectRect(empty, 7, 9, 8, 6);
  box.add(JRect(-1, 1, 1, -3));
  ExpectRect(box, -1, 2, 2, -3);
  const JRect sum = JRect(0, 1, 1, 0) + JRect(4, 5, 5, 4);
  ExpectRect(sum, 0, 5, 5, 0);
  // A vertical line's extent counts as valid and is grown, not replaced.
  JRect line = Raw(0, 5, 0, 0);
  line.add(JPoint3d(2, 1, 0));
  ExpectRect(line, 0, 5, 2, 0);
}

TEST(JRect, MovingAndScaling) {
  JRect r(0, 2, 2, 0);
  r += JPoint3d(1, 10, 0);
  ExpectRect(r, 1, 12, 3, 10);
  r -= JPoint3d(1, 10, 0);
  ExpectRect(r, 0, 2, 2, 0);
  r *= JPoint3d(3, 2, 0);
  ExpectRect(r, 0, 4, 6, 0);
  r /= JPoint3d(3, 2, 0);
  ExpectRect(r, 0, 2, 2, 0);
  // A zero divisor leaves that axis rather than writing infinities.
  r /= JPoint3d(0, 2, 0);
  ExpectRect(r, 0, 1, 2, 0);

  JRect g(0, 2, 2, 0);
  ExpectRect(g += 1.0, -1, 3, 3, -1);
  ExpectRect(g -= 0.5, -0.5, 2.5, 2.5, -0.5);
  JRect s(0, 2, 2, 0);
  const JRect copy = (s *= 2.0);
  ExpectRect(s, -1, 3, 3, -1);
  ExpectRect(copy, -1, 3, 3, -1);
}

TEST(JRect, OrderingAndIntersection) {
  JRect r = Raw(0, 5, 1, 2);
  r.t2b(1);
  EXPECT_EQ(r.top, 2);
  EXPECT_EQ(r.bottom, 5);
  r = Raw(0, 5, 1, 2);
  r.t2b(0);
  EXPECT_EQ(r.top, 2);
  EXPECT_EQ(r.bottom, 5);
  r = Raw(0, 2, 1, 5);
  r.t2b(0);
  EXPECT_EQ(r.top, 5);
  EXPECT_EQ(r.bottom, 2);

  JRect v = Raw(4, 0, 1, 3);
  EXPECT_EQ(v.ValidData(0), 1);
  ExpectRect(v, 1, 3, 4, 0);
  EXPECT_EQ(v.ValidData(1), 1);
  ExpectRect(v, 1, 0, 4, 3);

  JRect a(0, 10, 10, 0);
  EXPECT_EQ(a.Intersect(JRect(5, 20, 20, 5)), 1);
  ExpectRect(a, 5, 10, 10, 5);
  JRect b(0, 10, 10, 0);
  EXPECT_EQ(b.Intersect(JRect(20, 30, 30, 20)), 0);
  // Screen-style rectangles (top <= bottom) intersect in their own order.
  JRect s = Raw(0, 0, 10, 10);
  EXPECT_EQ(s.Intersect(Raw(5, 5, 20, 20), 1), 1);
  ExpectRect(s, 5, 5, 10, 10);
}

TEST(JRect, Tests) {
  const JRect line = Raw(0, 5, 0, 0);
  EXPECT_EQ(line.isValid(0), 1);
  EXPECT_EQ(line.isValidRect(0), 0);
  EXPECT_EQ(JRect().isValid(0), 0);
  EXPECT_EQ(Raw(0, 0, 0, 5).isValid(1), 1);
  EXPECT_EQ(Raw(0, 0, 0, 5).isValid(0), 0);
  EXPECT_EQ(Raw(0, 0, 3, 5).isValidRect(1), 1);

  const JRect a(0, 1, 1, 0);
  EXPECT_EQ(a.IsIntersect(JRect(1, 1, 2, 0)), 1);  // a shared edge
  EXPECT_EQ(a.IsIntersect(JRect(1.1, 1, 2, 0)), 0);
  EXPECT_EQ(a.PtInRect(JPoint3d(1, 1, 0)), 1);
  EXPECT_EQ(a.PtInRect(JPoint3d(1, 1.001, 0)), 0);
  EXPECT_EQ(JRect(0, 4, 4, 0).IsIncludeThisRect(a), 1);
  EXPECT_EQ(a.IsIncludeThisRect(JRect(0, 4, 4, 0)), 0);
  EXPECT_EQ(a == Raw(1e-5, 1, 1, 0), 1);
  EXPECT_EQ(a != Raw(2e-5, 1, 1, 0), 1);
}

TEST(JRect, TransformByMatrix) {
  JMatrix t;
  t.Translation(1, 2, 3);
  JRect r(0, 2, 4, 0);
  EXPECT_EQ(r.transformBy(t), 0);
  ExpectRect(r, 1, 4, 5, 2);
  // Flattened by the matrix: the degenerate side is widened.
  JMatrix s;
  s.Scaling(1, 1, 1);
  s.m[1][1] = 0;
  JRect f(0, 2, 4, 0);
  f.transformBy(s);
  ExpectRect(f, 0, 5e-6, 4, -5e-6);
}

TEST(JRect, TextForms) {
  EXPECT_EQ(JRect(1, 2, 3, 4).GetDataToString(), "1.000000,4.000000,3.000000,2.000000");
  EXPECT_EQ(Raw(1, 2, 3, 4).GetDataToString(), "1.000000,2.000000,3.000000,4.000000");
  EXPECT_EQ(Raw(NAN, 0, INFINITY, -0.5).GetDataToString(), "0.000000,0.000000,0.000000,-0.500000");

  JRect r = Raw(9, 9, 9, 9);
  EXPECT_EQ(r.SetDataByString("5,1"), 1);
  ExpectRect(r, 5, 1, 9, 9);  // missing parts keep their values; no normalising
  r.SetDataByString("a,,nan,7,99");
  ExpectRect(r, 0, 0, 0, 7);
  r.SetDataByString("");
  ExpectRect(r, 0, 0, 0, 7);
}

TEST(JRect, SettingsDocument) {
  CXMLFile doc;
  doc.clear();
  const JRect r = Raw(-1.25, 8, 3.5, 2);
  r.SaveAllDataToXML("View/Window", "rc", doc);  // the copy shares the document
  EXPECT_DOUBLE_EQ(doc.GetData("View/Window", "rcl", 0.0), -1.25);
  EXPECT_DOUBLE_EQ(doc.GetData("View/Window", "rct", 0.0), 8);
  EXPECT_DOUBLE_EQ(doc.GetData("View/Window", "rcr", 0.0), 3.5);
  EXPECT_DOUBLE_EQ(doc.GetData("View/Window", "rcb", 0.0), 2);

  JRect back = Raw(1, 1, 1, 1);
  back.LoadAllDataToXML("View/Window", "rc", doc);
  ExpectRect(back, -1.25, 8, 3.5, 2);
  // Missing keys keep the current values.
  JRect other = Raw(4, 5, 6, 7);
  doc.SetData("View/Other", "rcl", 0.5);
  other.LoadAllDataToXML("View/Other", "rc", doc);
  ExpectRect(other, 0.5, 5, 6, 7);
}

TEST(JRect, ArchiveBytes) {
  JRect r = Raw(1, 2, 3, 4);
  const std::string expect = I32(0) + D1() + D2() + D3() + D4();
  EXPECT_EQ(Store(r), expect);
  JRect back;
  EXPECT_EQ(Load(back, expect), 1);
  ExpectRect(back, 1, 2, 3, 4);
  JRect kept = Raw(-1, -1, -1, -1);
  EXPECT_EQ(Load(kept, I32(1) + expect.substr(4)), 0);
  ExpectRect(kept, -1, -1, -1, -1);
  EXPECT_THROW(Load(kept, expect.substr(0, 20)), plat::CArchiveException);
  ExpectRect(kept, -1, -1, -1, -1);
}

}  // namespace
