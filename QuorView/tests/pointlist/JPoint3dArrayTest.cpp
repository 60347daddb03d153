/*
 * Checks the point list JPoint3dArray in its text, archive and settings forms, and its copying,
 * measuring, editing, sorting and linear searches. Typically a test builds a list with List, runs
 * one operation and compares the text made by Show, which holds order, coordinates and
 * identification in one string. Archive tests compare against bytes built from Le32, Dbl and
 * PointRecord. Cases that differ only in data sit in tables, with SCOPED_TRACE naming the row that
 * failed. The tests share no lists, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "PointListTestBytes.h"
#include "QuorStd/CXMLFile.h"
#include "QuorTestUtil.h"
#include "QuorView/JBoundingBox.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/JRect.h"
#include "platform/Archive.h"
#include "platform/ArchiveFile.h"
#include "QuorViewTestGeom.h"
#include "../ViewTestUtil.h"

namespace {

using quortest::viewgeom::kPi;

using viewtest::List;

// Coordinates as text, with the identification texts, so order and identity show.
std::string Show(const JPoint3dArray& a) {
  std::string s;
  for (int i = 0; i < a.GetSize(); ++i) {
    if (i) s += " ";
    s += a[i].GetDataToString(",", 0, "");
    // The identification follows a # and only where there is one, so "1,2,3#a" and "1,2,3" differ
    // in identity alone.
    if (!a[i].sID().empty()) s += "#" + a[i].sID();
  }
  return s;
}

JPoint3d Named(double x, double y, double z, const char* id) {
  JPoint3d p(x, y, z);
  p.SetID(id);
  return p;
}

using pointlisttest::Le32;

using pointlisttest::Dbl;

// A current point record: version 1 and three doubles, 28 bytes. The byte counts in the archive
// tests build on this size.
std::string PointRecord(double x, double y, double z) { return Le32(1) + Dbl(x) + Dbl(y) + Dbl(z); }

}  // namespace

TEST(JPoint3dArrayText, ReadsOnePointPerPart) {
  struct Case {
    const char* text;
    const char* sep;
    const char* points;
  } cases[] = {
      {"1,2,3:4,5,6", ":", "1,2,3 4,5,6"},
      {"1,2,3:", ":", "1,2,3 0,0,0"},
      {":1", ":", "0,0,0 1,0,0"},
      {"", ":", ""},
      {"a,b:7", ":", "0,0,0 7,0,0"},
      {"1,2,3:4,5,6", "", "1,2,3"},  // an empty separator makes the whole text one part
      {"1,2\n3,4,5", "\n", "1,2,0 3,4,5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The list starts with a point that must disappear, since setting from text replaces the
    // content.
    JPoint3dArray a = List({JPoint3d(9, 9, 9)});
    // A text that ends in the separator has one more, empty part, which becomes a zero point.
    // Missing or unreadable coordinates become 0 as well, so "1,2" gives z = 0.
    EXPECT_EQ(a.SetDataByString(c.text, c.sep), 1);
    EXPECT_EQ(Show(a), c.points);
  }
}

TEST(JPoint3dArrayText, WritesPointsJoinedBySeparator) {
  const JPoint3dArray a = List({JPoint3d(1, 2, 3), JPoint3d(4.5, 0, 0)});
  EXPECT_EQ(a.GetDataToString(":", ""), "1,2,3:4.5,0,0");
  EXPECT_EQ(List({JPoint3d(1, 2, 3), JPoint3d(4, 5, 6)}).GetDataToString("", ""), "1,2,34,5,6");
  // Trailing zeros are cut even with a format: "%.2f" gives 1 and 4.5, not 1.00 and 4.50.
  EXPECT_EQ(a.GetDataToString(" ; ", "%.2f"), "1,2,3 ; 4.5,0,0");
  // 1.25 is exact in binary and lies midway between 1.2 and 1.3; the formatting rounds such a tie
  // to the even digit.
  EXPECT_EQ(List({JPoint3d(1.25, 0, 0)}).GetDataToString(":", "%.1f"), "1.2,0,0");
  EXPECT_EQ(JPoint3dArray().GetDataToString(":", ""), "");
}

TEST(JPoint3dArrayArchive, WritesVersionCountAndPointRecords) {
  JPoint3dArray a = List({JPoint3d(1, 2, 3), JPoint3d(-4, 0.5, 6)});
  a[0].SetFormulaX("not stored");
  plat::CMemFile f;
  {
    plat::CArchive ar(&f, plat::CArchive::store);
    EXPECT_EQ(a.ESerialize(ar), 1);
    ar.Close();
  }
  // The formula set on the first point has no place in the version 1 record, so the bytes hold
  // coordinates only.
  EXPECT_EQ(f.ToString(), Le32(0) + Le32(2) + PointRecord(1, 2, 3) + PointRecord(-4, 0.5, 6));
}

TEST(JPoint3dArrayArchive, ReadsPointRecordsOfBothVersions) {
  // A version-0 point record carries its formula texts.
  const std::string v0 = Le32(0) + Dbl(7) + Dbl(8) + Dbl(9) + std::string("\xFF\xFE\xFF\x01", 4) +
                         std::string("a\0", 2) + std::string(1, '\0') + std::string(1, '\0');
  // The version-0 record ends in three formula strings: one wide string of one character and two
  // empty ones of a single zero byte each. Their lengths are given explicitly because the zero
  // bytes would otherwise end the strings early. Mixing both versions in one list shows that each
  // point is read by its own version.
  const std::string bytes = Le32(0) + Le32(2) + PointRecord(1, 2, 3) + v0;
  JPoint3dArray a = List({JPoint3d(5, 5, 5)});
  a.m_aData3D.resize(1);
  plat::CMemFile f(bytes.data(), bytes.size());
  plat::CArchive ar(&f, plat::CArchive::load);
  ASSERT_EQ(a.ESerialize(ar), 1);
  EXPECT_EQ(Show(a), "1,2,3 7,8,9");
  EXPECT_EQ(a[1].sFormulaX(), "a");
  EXPECT_EQ(a.m_aData3D.size(), 1u);  // reading leaves the attached table alone
  EXPECT_EQ(ar.BytesLeft(), 0u);
}

TEST(JPoint3dArrayArchive, RefusedOrDamagedRecords) {
  struct Case {
    const char* name;
    std::string bytes;
    int result;
    const char* points;
    // The bytes left show where reading stopped. In the second row the refused point's version
    // word is used up, and the 28 bytes of the point after it remain.
    uint64_t left;
  } cases[] = {
      // Another version: only the version word is read and the list stays.
      {"list version 1", Le32(1) + Le32(0), 0, "5,5,5", 4},
      // A failing point ends the reading; the points read before it stay, nothing is
      // invented for the rest of the count.
      {"second point version 2", Le32(0) + Le32(3) + PointRecord(1, 2, 3) + Le32(2) + PointRecord(4, 5, 6), 0,
       "1,2,3", 28},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    JPoint3dArray a = List({JPoint3d(5, 5, 5)});
    plat::CMemFile f(c.bytes.data(), c.bytes.size());
    plat::CArchive ar(&f, plat::CArchive::load);
    EXPECT_EQ(a.ESerialize(ar), c.result);
    EXPECT_EQ(Show(a), c.points);
    EXPECT_EQ(ar.BytesLeft(), c.left);
  }
}

TEST(JPoint3dArrayArchive, CountsBeyondTheDataAreRefusedBeforeAllocating) {
  for (uint32_t count : {3u, 0x10000000u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(count);
    // After the count come 56 bytes, enough for two points; three would need 84.
    const std::string bytes = Le32(0) + Le32(count) + PointRecord(1, 2, 3) + PointRecord(1, 2, 3);
    if (count == 3) {
      // Enough bytes for three version words but not for three points: the
      // archive's end-of-data error reaches the caller.
      JPoint3dArray a;
      plat::CMemFile f(bytes.data(), bytes.size());
      plat::CArchive ar(&f, plat::CArchive::load);
      // There are two ways to fail, and a caller has to handle both: running out of data throws,
      // while an impossible count returns 0.
      EXPECT_THROW(a.ESerialize(ar), plat::CArchiveException);
      continue;
    }
    // Beyond any list the reader takes (or negative as a 32-bit count): refused.
    JPoint3dArray a = List({JPoint3d(9, 9, 9)});
    plat::CMemFile f(bytes.data(), bytes.size());
    plat::CArchive ar(&f, plat::CArchive::load);
    EXPECT_EQ(a.ESerialize(ar), 0);
    // The old point is gone after a refused count, whereas a refused list version leaves the list
    // as it was.
    EXPECT_EQ(a.GetSize(), 0);
  }
}

TEST(JPoint3dArraySettings, StoresCountAndItemsUnderThePrefix) {
  const std::string path = quortest::FreshDir("ptxml") + "/s.xml";
  CXMLFile xml(path);
  JPoint3dArray a = List({JPoint3d(1, 2, 3), JPoint3d(4, 5, 6), JPoint3d(7, 8, 9.5)});
  a[1].SetFormulaY("H+1");
  a.SaveAllDataToXML("Road/Pts", "pl", xml);
  // The count is stored under the prefix with "/nCount", and a point's values under the prefix,
  // "Item", its index and the field name. The default -1 would show a missing entry.
  EXPECT_EQ(xml.GetData("Road/Pts", "pl/nCount", -1), 3);
  EXPECT_DOUBLE_EQ(xml.GetData("Road/Pts", "plItem2x", 0.0), 7);
  EXPECT_DOUBLE_EQ(xml.GetData("Road/Pts", "plItem2z", 0.0), 9.5);
  EXPECT_EQ(xml.GetData("Road/Pts", "plItem1sFormulaY", std::string()), "H+1");

  JPoint3dArray b = List({JPoint3d(1, 1, 1)});
  b.LoadAllDataToXML("Road/Pts", "pl", xml);
  EXPECT_TRUE(b == a);
  // The formula is checked by name, so the test does not depend on == looking at it.
  EXPECT_EQ(b[1].sFormulaY(), "H+1");

  // Missing entries leave the new point's defaults; a missing count empties the list.
  xml.DeleteSetting("Road/Pts", "plItem0y");
  b.LoadAllDataToXML("Road/Pts", "pl", xml);
  // The y of the first point was 2 before this load and is now 0: loading builds new points and
  // does not update the old ones.
  EXPECT_EQ(Show(b), "1,0,3 4,5,6 7,8,9.5");
  b.LoadAllDataToXML("Road/Pts", "other", xml);
  EXPECT_EQ(b.GetSize(), 0);
}

TEST(JPoint3dArrayValue, AssignmentCopiesPointsOnly) {
  JPoint3dArray src = List({Named(1, 2, 3, "s")});
  JPoint3dArray dst = List({JPoint3d(9, 9, 9), JPoint3d(8, 8, 8)});
  dst.m_aData3D.resize(2);
  // Points and their identifications are replaced, but the target keeps its own attached table of
  // two entries, so after an assignment the table need not match the points.
  dst = src;
  EXPECT_EQ(Show(dst), "1,2,3#s");
  EXPECT_EQ(dst.m_aData3D.size(), 2u);
  const JPoint3dArray copy(src);
  EXPECT_TRUE(copy == src);
  EXPECT_TRUE(copy.m_aData3D.empty());

  auto& self = dst;
  dst = self;
  EXPECT_EQ(Show(dst), "1,2,3#s");
  // Reset, unlike assignment, also empties the attached table.
  dst.Reset();
  EXPECT_EQ(dst.GetSize(), 0);
  EXPECT_TRUE(dst.m_aData3D.empty());
}

TEST(JPoint3dArrayValue, EqualityUsesThePointTolerance) {
  const JPoint3dArray a = List({JPoint3d(0, 0, 0), JPoint3d(1, 1, 1)});
  // Offsets of 1e-6 on two axes still count as equal, while 2e-6 on one axis, in the next line,
  // does not.
  EXPECT_TRUE(a == List({JPoint3d(1e-6, 0, -1e-6), JPoint3d(1, 1, 1.0000005)}));
  EXPECT_TRUE(a != List({JPoint3d(2e-6, 0, 0), JPoint3d(1, 1, 1)}));
  EXPECT_TRUE(a != List({JPoint3d(0, 0, 0)}));
}

TEST(JPoint3dArrayValue, MovingKeepsFormulas) {
  JPoint3dArray a = List({JPoint3d(1, 2, 3), JPoint3d(0, 0, 0)});
  a[0].SetFormulaZ("h");
  // The offset is added to every point in place, and 1 is returned.
  EXPECT_EQ(a += JPoint3d(1, 1, 1), 1);
  EXPECT_EQ(Show(a), "2,3,4 1,1,1");
  EXPECT_EQ(a -= JPoint3d(2, 0, 0), 1);
  EXPECT_EQ(Show(a), "0,3,4 -1,1,1");
  // Moving changes the number but keeps the formula: z went from 3 to 4 and the text is still "h",
  // so the two need not agree afterwards.
  EXPECT_EQ(a[0].sFormulaZ(), "h");
}

TEST(JPoint3dArrayDerived, PlanCopiesAxesAndSelections) {
  JPoint3dArray a = List({Named(1, 2, 3, "a"), Named(4, 5, 6, "b"), Named(7, 8, 9, "c")});
  a[0].SetFormulaX("f");
  // The plan copy sets z to 0 and also drops identifications and formulas.
  const JPoint3dArray flat = a.get2d();
  EXPECT_EQ(Show(flat), "1,2,0 4,5,0 7,8,0");
  EXPECT_TRUE(flat[0].sFormulaX().empty());
  // ZZero returns a changed copy; a itself still has the heights 3, 6 and 9 that are read below.
  EXPECT_TRUE(a.ZZero() == flat);

  // Heights are assigned by index. There are only two, so the third point keeps its own 9, and the
  // identifications stay.
  EXPECT_EQ(Show(a.get3d(CDoubleArray{10, 20})), "1,2,10#a 4,5,20#b 7,8,9#c");
  EXPECT_EQ(a.GetXYZ(0), (CDoubleArray{1, 4, 7}));
  EXPECT_EQ(a.GetXYZ(1), (CDoubleArray{2, 5, 8}));
  // Axis 0 is x and 1 is y; the out-of-range 7 gives z.
  EXPECT_EQ(a.GetXYZ(7), (CDoubleArray{3, 6, 9}));
  // Indexes outside the list, here -1 and 3, are skipped. Order and repeats are kept, so the last
  // point appears twice.
  EXPECT_EQ(Show(a.Get(CIntArray{2, -1, 0, 3, 2})), "7,8,9#c 1,2,3#a 7,8,9#c");

  EXPECT_EQ(Show(JPoint3dArray(a.first(), a.last())), "1,2,3#a 7,8,9#c");
  // An empty list answers with a zero point, so a caller cannot tell this from a real point at the
  // origin.
  EXPECT_EQ(JPoint3dArray().first().GetDataToString(",", 0, ""), "0,0,0");
  EXPECT_EQ(JPoint3dArray().last().GetDataToString(",", 0, ""), "0,0,0");
  EXPECT_EQ(a.isValid(2), 1);
  EXPECT_EQ(a.isValid(3), 0);
  EXPECT_EQ(a.isValid(-1), 0);
}

TEST(JPoint3dArrayDerived, RingLengthAndArea) {
  const JPoint3dArray square = List({JPoint3d(0, 0, 5), JPoint3d(1, 0, 5), JPoint3d(1, 1, 5), JPoint3d(0, 1, 5)});
  JPoint3dArray clockwise = square;
  clockwise.reverse();
  struct Case {
    const char* name;
    JPoint3dArray pts;
    // The length includes the edge back to the first point, so the 3-4-5 segment counts 5 + 5 =
    // 10. The area is signed, positive for counter-clockwise order seen from above.
    double length, area;
  } cases[] = {
      {"segment walks there and back", List({JPoint3d(0, 0, 0), JPoint3d(3, 4, 0)}), 10, 0},
      {"spatial edges", List({JPoint3d(0, 0, 0), JPoint3d(0, 0, 2)}), 4, 0},
      {"counter-clockwise square", square, 4, 1},
      {"clockwise square", clockwise, 4, -1},
      {"single point", List({JPoint3d(3, 3, 3)}), 0, 0},
      {"empty", JPoint3dArray(), 0, 0},
      {"coincident corners", List({JPoint3d(1, 1, 1), JPoint3d(1, 1, 1), JPoint3d(1, 1, 1)}), 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(c.pts.Length(), c.length);
    EXPECT_DOUBLE_EQ(c.pts.Area(), c.area);
  }
}

TEST(JPoint3dArrayDerived, CentreCountsClosingAndRepeatedPointsOnce) {
  const JPoint3d c = List({JPoint3d(0, 0, 0), JPoint3d(0, 0, 0), JPoint3d(2, 0, 0), JPoint3d(2, 2, 0),
                           JPoint3d(0, 2, 0), JPoint3d(0, 0, 0)})
                         .center();
  // Without the repeats four corners remain, and their mean is 4/4 in x and y. Averaging all six
  // points would give 4/6 instead.
  EXPECT_EQ(c.GetDataToString(",", 0, ""), "1,1,0");
  EXPECT_EQ(JPoint3dArray().center().GetDataToString(",", 0, ""), "0,0,0");
  // All points coincide: the centre is that point, never NaN.
  const JPoint3d same = List({JPoint3d(3, 4, 5), JPoint3d(3, 4, 5)}).center();
  EXPECT_EQ(same.GetDataToString(",", 0, ""), "3,4,5");
}

TEST(JPoint3dArrayDerived, ExtentsAndClosure) {
  const JPoint3dArray a = List({JPoint3d(1, 5, -2), JPoint3d(-3, 2, 4), JPoint3d(0, 0, 0)});
  const JBoundingBox box = a.GetBox();
  EXPECT_NEAR(box.XMin(), -3, 1e-9);
  EXPECT_NEAR(box.YMax(), 5, 1e-9);
  EXPECT_NEAR(box.ZMin(), -2, 1e-9);
  EXPECT_NEAR(box.ZMax(), 4, 1e-9);
  // The expected rectangle is grown point by point, so GetRect must agree with adding each point
  // by hand.
  JRect expected;
  for (const auto& p : a) expected.add(p);
  EXPECT_TRUE(a.GetRect() == expected);

  // Lists with one point or none count as closed.
  EXPECT_EQ(List({JPoint3d(1, 1, 1)}).IsClose(0.001), 1);
  EXPECT_EQ(JPoint3dArray().IsClose(0), 1);
  // Only the first and last points matter, and their distance is measured in space. A distance
  // equal to the tolerance still counts as closed; 0.0011 does not.
  EXPECT_EQ(List({JPoint3d(0, 0, 0), JPoint3d(5, 0, 0), JPoint3d(0, 0, 0.001)}).IsClose(0.001), 1);
  EXPECT_EQ(List({JPoint3d(0, 0, 0), JPoint3d(5, 0, 0), JPoint3d(0, 0, 0.0011)}).IsClose(0.001), 0);
}

TEST(JPoint3dArrayDerived, FarthestPairIsTheFirstFound) {
  // Recognizable start values show whether the call wrote its outputs.
  JPoint3d a(-1, -1, -1), b(-2, -2, -2);
  const JPoint3dArray pts = List({JPoint3d(0, 0, 0), JPoint3d(4, 0, 0), JPoint3d(0, 3, 0), JPoint3d(-4, 0, 0)});
  pts.GetMaxDisPt(a, b);
  // (4,0,0)-(-4,0,0) is found first as (i=1, j=3); the reverse pair is not larger.
  EXPECT_EQ(a.GetDataToString(",", 0, ""), "4,0,0");
  EXPECT_EQ(b.GetDataToString(",", 0, ""), "-4,0,0");

  JPoint3d c(7, 7, 7), d(8, 8, 8);
  // When no two points are apart nothing is written, so callers must set both outputs beforehand
  // or check for this case.
  List({JPoint3d(1, 1, 1), JPoint3d(1, 1, 1)}).GetMaxDisPt(c, d);
  EXPECT_EQ(c.GetDataToString(",", 0, ""), "7,7,7");
  EXPECT_EQ(d.GetDataToString(",", 0, ""), "8,8,8");
}

TEST(JPoint3dArrayEdit, SetPointGrowsAndRefusesNegativeIndexes) {
  JPoint3dArray a = List({JPoint3d(1, 1, 1)});
  // Index 3 lies past the end of a one-point list: indexes 1 and 2 are filled with zero points
  // first.
  EXPECT_EQ(a.setPoint(3, JPoint3d(4, 4, 4)), 1);
  EXPECT_EQ(Show(a), "1,1,1 0,0,0 0,0,0 4,4,4");
  EXPECT_EQ(a.setPoint(0, JPoint3d(2, 2, 2)), 1);
  // A negative index is refused with 0 and changes nothing.
  EXPECT_EQ(a.setPoint(-1, JPoint3d(5, 5, 5)), 0);
  EXPECT_EQ(Show(a), "2,2,2 0,0,0 0,0,0 4,4,4");
  // The identification goes to the whole list, including the points that were only filled in.
  a.setID("k");
  EXPECT_EQ(Show(a), "2,2,2#k 0,0,0#k 0,0,0#k 4,4,4#k");
}

TEST(JPoint3dArrayEdit, RotateAndReverse) {
  JPoint3dArray a = List({JPoint3d(2, 0, 7), Named(1, 0, 7, "c"), JPoint3d(3, 0, 7)});
  // A quarter turn about (1, 0): the first point's offset (1, 0) becomes (0, 1), which puts it at
  // (1, 1), and the third lands at (1, 2). Heights stay as they are.
  a.RotateArray(JPoint3d(1, 0, 7), kPi / 2);
  EXPECT_NEAR(a[0].x, 1, 1e-12);
  EXPECT_NEAR(a[0].y, 1, 1e-12);
  EXPECT_DOUBLE_EQ(a[0].z, 7);
  EXPECT_EQ(a[1].GetDataToString(",", 0, ""), "1,0,7");
  EXPECT_NEAR(a[2].y, 2, 1e-12);
  a.reverse();
  // Show's text hides the tiny remainder left by the cosine of pi/2, so whole numbers can be
  // compared here.
  EXPECT_EQ(Show(a), "1,2,7 1,0,7#c 1,1,7");
}

TEST(JPoint3dArrayEdit, SortByVectorFollowsTheListNormal) {
  // The list starts with repeated points, so its first three corners give no normal. The square as
  // a whole runs counter-clockwise and its normal points to +z.
  const JPoint3dArray ccw = List({JPoint3d(0, 0, 0), JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), JPoint3d(1, 0, 0),
                                  JPoint3d(1, 1, 0), JPoint3d(0, 1, 0)});
  struct Case {
    const char* name;
    JPoint3dArray pts;
    JPoint3d dir;
    // The order flips only when the normal clearly points against dir. A perpendicular or zero
    // dir, or points that span no plane, leave the list alone.
    bool reversed;
  } cases[] = {
      {"normal along dir", ccw, JPoint3d(0, 0, 5), false},
      {"normal against dir", ccw, JPoint3d(0, 0, -0.1), true},
      {"perpendicular dir", ccw, JPoint3d(1, 0, 0), false},
      {"zero dir", ccw, JPoint3d(0, 0, 0), false},
      {"two distinct points", List({JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), JPoint3d(0, 0, 0)}), JPoint3d(0, 0, -1),
       false},
      {"collinear points", List({JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), JPoint3d(2, 0, 0)}), JPoint3d(0, 0, -1),
       false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    JPoint3dArray a = c.pts;
    JPoint3dArray expected = c.pts;
    if (c.reversed) expected.reverse();
    a.SortByVector(c.dir);
    EXPECT_EQ(Show(a), Show(expected));
  }
}

TEST(JPoint3dArrayEdit, RemoveContinueSamePoint) {
  const JPoint3d A(0, 0, 0), B(1, 0, 0), C(1, 1, 0);
  struct Case {
    const char* name;
    JPoint3dArray pts;
    // With 1, points at the end that equal the first are dropped too, however many there are; with
    // 0, only neighbouring repeats go.
    int closed;
    const char* result;
  } cases[] = {
      {"closing point", List({A, B, C, A}), 1, "0,0,0 1,0,0 1,1,0"},
      {"closing point kept when open", List({A, B, C, A}), 0, "0,0,0 1,0,0 1,1,0 0,0,0"},
      {"two equal points", List({A, A}), 1, "0,0,0"},
      {"repeats within 1e-5", List({A, JPoint3d(0, 0, 9e-6), B, B, C}), 0, "0,0,0 1,0,0 1,1,0"},
      // 1 mm apart is a real vertex in any drawing unit.
      {"points a millimetre apart stay", List({A, JPoint3d(0.001, 0, 0), JPoint3d(0.002, 0, 0)}), 0,
       "0,0,0 0.001,0,0 0.002,0,0"},
      {"several closing repeats", List({A, B, C, A, A}), 1, "0,0,0 1,0,0 1,1,0"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    JPoint3dArray a = c.pts;
    a.RemoveContinueSamePoint(c.closed);
    EXPECT_EQ(Show(a), c.result);
  }
  JPoint3dArray held = List({A, A, B});
  held.m_aData3D.resize(1);
  // A list with an attached table is left alone: three points remain although the first two are
  // equal.
  held.RemoveContinueSamePoint(1);
  EXPECT_EQ(held.GetSize(), 3);
}

TEST(JPoint3dArrayEdit, RemoveSamePointKeepsFirstOccurrences) {
  JPoint3dArray a = List({Named(1, 0, 0, "a"), Named(2, 0, 0, "b"), Named(1, 0, 5e-6, "c"),
                          Named(3, 0, 0, "d"), Named(2, 0, 0, "e")});
  // Repeats need not be neighbours here: "e" goes because of "b" two places earlier than "d"'s
  // predecessor, and "c" goes because it is only 5e-6 from "a".
  a.RemoveSamePoint();
  EXPECT_EQ(Show(a), "1,0,0#a 2,0,0#b 3,0,0#d");
  JPoint3dArray empty;
  empty.RemoveSamePoint();
  EXPECT_EQ(empty.GetSize(), 0);
}

TEST(JPoint3dArraySort, ExchangeSortsByAxisDistanceAndArc) {
  // Exchange sorts are not stable: equal keys can change their order.
  JPoint3dArray byX = List({Named(2, 0, 0, "a"), Named(2, 1, 0, "b"), Named(1, 0, 0, "c")});
  byX.SortX();
  // The swap of "a" with "c" moves "a" behind "b", and equal keys are not swapped back.
  EXPECT_EQ(Show(byX), "1,0,0#c 2,1,0#b 2,0,0#a");

  JPoint3dArray byY = List({JPoint3d(0, 3, 0), JPoint3d(0, -1, 0), JPoint3d(0, 2, 0)});
  byY.SortY();
  EXPECT_EQ(Show(byY), "0,-1,0 0,2,0 0,3,0");

  // Plan distance ignores the heights of the points and of the base.
  JPoint3dArray line = List({JPoint3d(3, 0, 0), JPoint3d(1, 0, 100), JPoint3d(2, 0, 0)});
  line.SortPtInLine(JPoint3d(0, 0, 50), 0);
  EXPECT_EQ(Show(line), "1,0,100 2,0,0 3,0,0");
  // With a last argument of 1 the distance is spatial: 2, 3 and about 100.005, so the high point
  // moves from first to last.
  line.SortPtInLine(JPoint3d(0, 0, 0), 1);
  EXPECT_EQ(Show(line), "2,0,0 3,0,0 1,0,100");

  auto at = [](double deg, const char* id) {
    // The points lie on the unit circle, and the identification carries the angle in degrees, so
    // the order can be checked without comparing inexact coordinates.
    return Named(std::cos(deg * kPi / 180), std::sin(deg * kPi / 180), 0, id);
  };
  // From 270 degrees through zero: 315, 0, 45, then 90 lies beyond a1 but is not cut.
  JPoint3dArray arc = List({at(45, "45"), at(90, "90"), at(0, "0"), at(315, "315")});
  // The range runs through zero, so the angles count onwards from 270: 315, 360, 405 and 450.
  arc.SortPtInArc(JPoint3d(0, 0, 0), 1.5 * kPi, 0.5 * kPi);
  EXPECT_EQ(arc[0].sID() + " " + arc[1].sID() + " " + arc[2].sID() + " " + arc[3].sID(), "315 0 45 90");
  // Without a crossing the plain direction orders them.
  arc.SortPtInArc(JPoint3d(0, 0, 0), 0, kPi);
  // 315 lies outside the range from 0 to 180 but stays in the list, at the end.
  EXPECT_EQ(arc[0].sID() + " " + arc[1].sID() + " " + arc[2].sID() + " " + arc[3].sID(), "0 45 90 315");
}

TEST(JPoint3dArraySearch, LinearSearches) {
  // Points 1 and 2 share their plan position and differ only in height, which separates the plan
  // searches from the spatial ones.
  const JPoint3dArray a = List({JPoint3d(0, 0, 0), JPoint3d(5, 0, 9), JPoint3d(5, 0, 0), JPoint3d(1, 1, 0)});
  struct Case {
    const char* name;
    // Find wants a distance strictly below the tolerance, so 0.1 misses at 0.1, and a tolerance of
    // 0 finds nothing, not even an equal point. FindX compares a single axis within about 1e-5;
    // axis 1 is y, and other numbers such as 5 mean x.
    int got, expected;
  } cases[] = {
      {"Find within tol", a.Find(JPoint3d(5, 0, 0.05), 0.1), 2},
      {"Find spatial", a.Find(JPoint3d(5, 0, 8.95), 0.1), 1},
      {"Find strict", a.Find(JPoint3d(0, 0, 0.1), 0.1), -1},
      {"Find zero tol", a.Find(JPoint3d(0, 0, 0), 0), -1},
      {"FindX x", a.FindX(5.000009, 0), 1},
      {"FindX y", a.FindX(1, 1), 3},
      {"FindX other axis is x", a.FindX(1, 5), 3},
      {"FindX miss", a.FindX(5.0000101, 0), -1},
      {"FindNearest plan", a.FindNearest(JPoint3d(5, 0, 0)), 1},
      {"FindNearest ties keep the first", a.FindNearest(JPoint3d(0.5, 0.5, 0)), 0},
      {"FindNearest empty", JPoint3dArray().FindNearest(JPoint3d()), -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.got, c.expected);
  }
}
