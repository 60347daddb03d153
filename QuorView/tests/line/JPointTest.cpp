/*
 * Checks a point marker from its data to the marks it draws: positions become filled octagons, and
 * the same positions must survive moving, text and binary records. A filled position list takes
 * the place of the single position when the marker is exploded, measured or drawn, while text and
 * records carry both. The record tests build their byte strings around the stored base entity,
 * whose bytes come first. The last test draws on a recording device, then installs a recording
 * renderer through a scope before it calls Render.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "EntityRecordBytes.h"
#include "LineTestSupport.h"
#include "QuorArchiveTest.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JPoint.h"
#include "QuorView/JPolyLine.h"
#include "RenderRecord.h"
#include "platform/DrawDevice.h"

using linetest::Call;
using linetest::ExpectPoint;
using linetest::InList;

namespace {

// The expected values below depend on these points: x spans 0 to 10, y 0 to 20 and z 1 to 3. The
// single position is left at its default.
JPoint ThreeMarks() {
  JPoint pt;
  pt.m_ptList.Add(JPoint3d(0, 0, 1));
  pt.m_ptList.Add(JPoint3d(10, 0, 2));
  pt.m_ptList.Add(JPoint3d(10, 20, 3));
  return pt;
}

}  // namespace

TEST(JPointExplode, OneFilledOctagonPerPositionSizedByStyleAndScale) {
  JPoint pt;
  pt.m_ptPosition = JPoint3d(5, 6, 7);
  pt.m_nColor = 3;
  JImageArray parts = pt.explode();
  ASSERT_EQ(parts.GetSize(), 1);
  ASSERT_EQ(parts[0]->IsA(), "POLYLINE");
  const auto* oct = static_cast<JPolyLine*>(parts[0]);
  EXPECT_EQ(oct->m_bFill, 1);
  EXPECT_EQ(oct->m_nColor, 3);
  // Vertex 0 lies in the +x direction and vertex 2 in +y, so the corners run counter-clockwise in
  // steps of 45 degrees. The radius is half the mark size: 5 + 1.4 / 2 = 5.7.
  ASSERT_EQ(oct->m_Points.GetSize(), 8);
  // Default style arrow size 1.4, default scale 1: diameter 1.4.
  ExpectPoint(oct->m_Points[0], 5.7, 6, 7);
  ExpectPoint(oct->m_Points[2], 5, 6.7, 7);
  ExpectPoint(oct->m_Points[4], 4.3, 6, 7);

  // The scale's second value sizes the marks with the drawing's annotation scale; a zero
  // value (a damaged record) counts as 1 instead of giving dots of no size.
  pt.m_scale.m_dScaleB = 10;
  EXPECT_DOUBLE_EQ(pt.MarkSize(), 14);
  pt.m_scale.m_dScaleB = 0;
  EXPECT_DOUBLE_EQ(pt.MarkSize(), 1.4);

  JPoint three = ThreeMarks();
  parts = three.explode();
  ASSERT_EQ(parts.GetSize(), 3);
  ExpectPoint(static_cast<JPolyLine*>(parts[2])->m_Points[0], 10.7, 20, 3);
  // The extent spans the positions, not the octagons.
  EXPECT_NEAR(three.m_Rect.left, 0, 1e-4);
  EXPECT_NEAR(three.m_Rect.right, 10, 1e-4);
  EXPECT_NEAR(three.m_Rect.top, 20, 1e-4);
}

TEST(JPointExtent, KnownWithoutEverBeingDrawn) {
  JPoint source = ThreeMarks();
  JPoint read;
  ASSERT_EQ(quortest::LoadRecord(read, quortest::StoreRecord(source)), 1);
  // Clearing the stored rectangle forces GetRect to work the extent out from the positions.
  read.m_Rect = JRect();  // nothing drawn or exploded yet
  const JRect r = read.GetRect();
  EXPECT_NEAR(r.left, 0, 1e-4);
  EXPECT_NEAR(r.right, 10, 1e-4);
  EXPECT_NEAR(r.bottom, 0, 1e-4);
  EXPECT_NEAR(r.top, 20, 1e-4);
  EXPECT_EQ(read.Intersects(JRect(-1, 21, 11, -1)), 1);
  // With its top at 10 the rectangle leaves out the mark at y = 20. Overlapping the extent is not
  // enough for a hit here.
  EXPECT_EQ(read.Intersects(JRect(-1, 10, 11, -1)), 0);

  JBoundingBox box = read.GetBox();
  EXPECT_NEAR(box.ZMax(), 3, 1e-4);
  EXPECT_NEAR(box.ZMin(), 1, 1e-4);

  // Without a list, the single position.
  JPoint one;
  one.m_ptPosition = JPoint3d(-3, 4, 0);
  EXPECT_NEAR(one.GetRect().cenPoint().x, -3, 1e-4);
}

TEST(JPointTransform, MovesThePositionAndEveryListedPosition) {
  JPoint pt = ThreeMarks();
  pt.m_ptPosition = JPoint3d(1, 1, 1);
  JMatrix move;
  move.Translation(100, 0, 0);
  // Success is 0 for this call, unlike Draw and the loading calls, which return 1.
  EXPECT_EQ(pt.transformBy(move), 0);
  ExpectPoint(pt.m_ptPosition, 101, 1, 1);
  ExpectPoint(pt.m_ptList[0], 100, 0, 1);
  ExpectPoint(pt.m_ptList[2], 110, 20, 3);
  EXPECT_NEAR(pt.GetRect().left, 100, 1e-4);

  // The rectangle serves as a displacement from its first corner to its second, here (1, 2). The
  // position goes from (101, 1) to (102, 3), and z stays as it was.
  pt.MoveTo(JRect(JPoint3d(0, 0, 0), JPoint3d(1, 2, 0)));
  ExpectPoint(pt.m_ptPosition, 102, 3, 1);
  ExpectPoint(pt.m_ptList[1], 111, 2, 2);

  pt.m_nDisplayList = 12;  // a list from an earlier rendering is handed back
  // Index 5 is beyond the three handles, yet the single position still takes the new point.
  pt.MoveHandleTo(5, JPoint3d(7, 7, 7));
  EXPECT_EQ(pt.m_nDisplayList, -1);
  ExpectPoint(pt.m_ptPosition, 7, 7, 7);
  EXPECT_EQ(pt.GetHandleCount(), 3);
}

TEST(JPointText, SixItemsReadBackAndAnEmptyListEmpties) {
  JPoint pt;
  pt.m_ptPosition = JPoint3d(1, 2, 0);
  pt.m_sLayer = "0";
  // The third item is the position list; with no entries it leaves two separators side by side.
  EXPECT_EQ(pt.GetDataToString(), "POINT=|=1,2,0=|==|=0=|=256=|=0");

  JPoint three = ThreeMarks();
  three.m_ptList[0].x = 1.0 / 3;
  three.m_nMark = 9;
  three.m_sLayer = "P";
  JPoint back;
  ASSERT_EQ(back.SetDataByString(three.GetDataToString()), 1);
  ASSERT_EQ(back.m_ptList.GetSize(), 3);
  // Text keeps six decimals, so 1/3 comes back as exactly 0.333333.
  EXPECT_EQ(back.m_ptList[0].x, 0.333333);
  ExpectPoint(back.m_ptList[2], 10, 20, 3);
  EXPECT_EQ(back.m_nMark, 9);
  EXPECT_EQ(back.m_sLayer, "P");

  // A list item that is present but empty clears the list, while items missing from the end, such
  // as the mark number, keep their current values.
  ASSERT_EQ(back.SetDataByString("POINT=|=4,4,4=|="), 1);
  EXPECT_EQ(back.m_ptList.GetSize(), 0);
  ExpectPoint(back.m_ptPosition, 4, 4, 4);
  EXPECT_EQ(back.m_nMark, 9);
  EXPECT_EQ(back.SetDataByString(""), 0);
}

TEST(JPointRecord, VersionOneCarriesTheListVersionZeroKeepsIt) {
  JPoint three = ThreeMarks();
  three.m_nMark = 4;
  three.m_style.m_dAsz = 2.5;
  three.m_scale.m_dScaleB = 20;
  const std::string bytes = quortest::StoreRecord(three);
  JPoint back;
  ASSERT_EQ(quortest::LoadRecord(back, bytes), 1);
  EXPECT_EQ(back.m_ptList.GetSize(), 3);
  EXPECT_EQ(back.m_nMark, 4);
  // 2.5 * 20 = 50 only if both the style's arrow size and the scale's second value were read back.
  EXPECT_DOUBLE_EQ(back.MarkSize(), 50);

  // Version 0 ends after the mark number: the current list stays.
  JImage base;
  // Assigning to the base type keeps just the entity part, so the length of its record is the
  // offset of the marker's own version number.
  base = three;
  const std::size_t head = quortest::StoreRecord(base).size();
  // Cutting the stored list off the end and then overwriting the four version bytes turns a
  // version 1 record into a valid version 0 one.
  std::string v0 = bytes.substr(0, bytes.size() - quortest::StoreRecord(three.m_ptList).size());
  v0.replace(head, 4, quortest::Le32(0));
  JPoint keep;
  keep.m_ptList.Add(JPoint3d(9, 9, 9));
  ASSERT_EQ(quortest::LoadRecord(keep, v0), 1);
  ASSERT_EQ(keep.m_ptList.GetSize(), 1);
  EXPECT_EQ(keep.m_nMark, 4);

  std::string v2 = bytes;
  v2.replace(head, 4, quortest::Le32(2));
  JPoint refused;
  EXPECT_EQ(quortest::LoadRecord(refused, v2), 0);
}

TEST(JPointRecord, LaidOutByHandForEveryVersion) {
  using namespace quortest;
  // The scale and style sub-records are their own classes' (tested there).
  JDimScale scale;
  JDimStyle style;
  const std::string scaleStyle = StoreRecord(scale) + StoreRecord(style);
  // Writing: after the entity record, version 1, the position, scale, style, the mark
  // number and the point list (version 0, count, points).
  JPoint pt;
  pt.m_ptPosition = JPoint3d(1, 2, 3);
  pt.m_nMark = 4;
  pt.m_ptList.Add(JPoint3d(5, 6, 7));
  JImage base;
  base = pt;
  EXPECT_EQ(StoreRecord(pt), StoreRecord(base) + Le32(1) + PointRecord(1, 2, 3) + scaleStyle +
                                 Le32(4) + Le32(0) + Le32(1) + PointRecord(5, 6, 7));

  // Reading: versions 0 and 1 (which adds the list); -1 and 2 are refused.
  for (int version = -1; version <= 2; ++version) {
    SCOPED_TRACE(version);
    std::string bytes =
        BaseRecordV0("L", 2) + Le32(version) + PointRecord(7, 8, 9) + scaleStyle + Le32(3);
    // Version 2 gets the complete version 1 body, so a refusal can come only from the version
    // number and not from a short record.
    if (version >= 1) bytes += Le32(0) + Le32(2) + PointRecord(1, 1, 1) + PointRecord(2, 2, 2);
    JPoint back;
    // This entry tells the outcomes apart: version 1 must replace it, giving two points rather
    // than three, and version 0 must leave it alone.
    back.m_ptList.Add(JPoint3d(9, 9, 9));
    ASSERT_EQ(quortest::LoadRecord(back, bytes), version == 0 || version == 1 ? 1 : 0);
    if (version != 0 && version != 1) continue;
    ExpectPoint(back.m_ptPosition, 7, 8, 9);
    EXPECT_EQ(back.m_nMark, 3);
    ASSERT_EQ(back.m_ptList.GetSize(), version == 1 ? 2 : 1);
    ExpectPoint(back.m_ptList[0], version == 1 ? 1 : 9, version == 1 ? 1 : 9, version == 1 ? 1 : 9);
  }
}

TEST(JPointDraw, DrawsEachOctagonAndRendersThemInOneList) {
  JPoint three = ThreeMarks();
  plat::CRecordDC dc;
  EXPECT_EQ(three.Draw(&dc, JPoint3d(0, 0, 0), 2.0, 0), 1);
  EXPECT_DOUBLE_EQ(three.m_dViewScale, 2.0);
  const auto polys = dc.OfKind(plat::DrawOp::Polygon);
  ASSERT_EQ(polys.size(), 3u);
  EXPECT_EQ(polys[1]->pts.size(), 8u);
  // A null device still counts as success.
  EXPECT_EQ(three.Draw(nullptr, JPoint3d(), 1.0, 0), 1);

  JRecordRenderer r;
  // Declared after the renderer, the scope ends first, while the renderer it points to still
  // exists.
  JRendererScope scope(&r);
  JBoundingBox box;
  three.Render(JPoint3d(), box, 0, 0);
  // The octagons draw inside the marker's one list.
  ASSERT_GT(three.m_nDisplayList, 0);
  EXPECT_EQ(r.LiveLists().size(), 1u);
  EXPECT_FALSE(InList(r, three.m_nDisplayList, Call::Vertex).empty());
  EXPECT_TRUE(r.calls.empty());
  const int first = three.m_nDisplayList;
  // Rendering again drops the old list and leaves one live list, so repeated rendering does not
  // pile lists up.
  three.Render(JPoint3d(), box, 0, 0);
  EXPECT_EQ(r.ListCalls(first), nullptr);
  EXPECT_EQ(r.LiveLists().size(), 1u);
}
