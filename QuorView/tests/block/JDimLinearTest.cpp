/*
 * Checks a dimension entity from its stored forms through its geometry to its behaviour in a view.
 * The small builders below fill a JDimLinear for a given kind; the tests then store and reload it,
 * edit it, or call explode(), which breaks it into lines, arcs, text and arrow polylines with
 * exact expected coordinates. Most expected numbers follow from the default style: text height
 * 2.5, arrow size 1.4 and line extension 1.25. The last group checks that extent, drawing and
 * selection agree with that geometry, including for entities that have never been drawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "EntityRecordBytes.h"
#include "QuorArchiveTest.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/CGeometry3D.h"
#include "QuorView/JArc.h"
#include "QuorView/JDimLinear.h"
#include "QuorView/JLine.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JRecordRenderer.h"
#include "QuorView/JText.h"
#include "QuorViewTestGeom.h"
#include "platform/DrawDevice.h"
#include "../ViewTestUtil.h"

namespace {

using quortest::viewgeom::kPi;

using quortest::viewgeom::ExpectPoint;

// Filters by the IsA() name and keeps the order of parts. The pointers are the ones held in parts,
// not copies, so callers keep the array in a variable for as long as they use the result.
std::vector<JImage*> OfType(JImageArray& parts, const std::string& type) {
  std::vector<JImage*> out;
  for (int i = 0; i < parts.GetSize(); ++i)
    if (parts[i]->IsA() == type) out.push_back(parts[i]);
  return out;
}

using viewtest::Types;

// Expects exactly one text among the parts. It uses EXPECT because gtest's ASSERT macros need a
// void function; callers therefore check for null themselves before reading the result. With two
// texts the check fails but the first is still returned.
JText* TextOf(JImageArray& parts) {
  auto texts = OfType(parts, "TEXT");
  EXPECT_EQ(texts.size(), 1u);
  return texts.empty() ? nullptr : static_cast<JText*>(texts[0]);
}

// Builds a linear dimension whose angle follows p1 to p2, with the "<>" text that stands for the
// measured value. The default block draws oblique ticks, which lengthen the dimension line; pass
// "" for closed arrows without that extension. The builder returns a raw pointer, so the
// unique_ptr frees it after the copy is made.
JDimLinear Rotated(JPoint3d p1, JPoint3d p2, JPoint3d pDim, const std::string& blk = "_OBLIQUE") {
  JDimStyle style;
  style.m_sBlk = blk;
  std::unique_ptr<JDimLinear> d(
      JDimLinear::RotateDimension(p1, p2, pDim, "<>", "dim", style, JDimScale()));
  return *d;
}

// Radius and diameter kinds keep their geometry in m_pt3 (centre) and m_pt4 (point on the circle).
// The other points stay at their defaults, so a test using this also shows whether unused points
// leak into the extent or the selection.
JDimLinear Radial(int kind, JPoint3d centre, JPoint3d onCircle) {
  JDimLinear d;
  d.m_nKind = kind;
  d.m_pt3 = centre;
  d.m_pt4 = onCircle;
  return d;
}

// The angular kind spreads its points unusually: the centre is m_pt3, while the legs are m_pt2 and
// m_pt4. m_ptDim sets the arc's radius and also picks which of the two arcs between the legs is
// measured.
JDimLinear Angular(JPoint3d centre, JPoint3d leg1, JPoint3d leg2, JPoint3d dimPt) {
  JDimLinear d;
  d.m_nKind = JDimLinear::Angular;
  d.m_pt3 = centre;
  d.m_pt2 = leg1;
  d.m_pt4 = leg2;
  d.m_ptDim = dimPt;
  return d;
}

}  // namespace

// ---- stored data ----

TEST(JDimLinearData, DefaultsAndTextForm) {
  JDimLinear d;
  EXPECT_EQ(d.IsA(), "DIM");
  EXPECT_EQ(d.m_nKind, JDimLinear::Rotated);
  EXPECT_EQ(d.m_sText, "<>");
  std::vector<std::string> items;
  CStringOpr::SpliteStrToAry(d.GetDataToString(), "=|=", items);
  // The type name comes first, then the kind (1 is Rotated), the angle, and so on up to the normal
  // in the last place. A field added to the text form changes this count and must go where old
  // texts still read correctly.
  ASSERT_EQ(items.size(), 17u);
  EXPECT_EQ(items[0], "DIM");
  EXPECT_EQ(items[1], "1");
  EXPECT_EQ(items[2], "0");
  EXPECT_EQ(items[16], "0,0,1");

  // Every field of the text form comes back, to six decimals.
  JDimLinear src;
  src.m_nKind = JDimLinear::Angular;
  src.m_dAngle = 0.25;
  src.m_pt1 = JPoint3d(1, 2, 3);
  src.m_pt2 = JPoint3d(4, 5, 6);
  // The z value needs seven decimals, so the text form rounds it away and the reloaded field is
  // exactly 9. The comparison of two texts alone would not show this.
  src.m_ptDim = JPoint3d(7, 8, 9.0000001);
  src.m_sLayer = "L";
  src.m_sText = "t";
  src.m_sScaleSymbol = "S";
  src.m_nColor = 3;
  src.m_sTextStyle = "ts";
  src.m_sAux = "aux";
  src.m_nTwoLines = 1;
  src.m_pt3 = JPoint3d(-1, -2, -3);
  src.m_pt4 = JPoint3d(-4, -5, -6);
  src.m_dLeaderLength = 2.5;
  src.m_ptNormal = JPoint3d(0, 0, -1);
  JDimLinear back;
  ASSERT_EQ(back.SetDataByString(src.GetDataToString()), 1);
  EXPECT_EQ(back.GetDataToString(), src.GetDataToString());
  EXPECT_EQ(back.m_ptDim.z, 9);
  // An empty text is refused with 0, and the short text after it overwrites the kind but leaves
  // the layer "L" from the earlier load. Loading therefore merges into the object and does not
  // reset it first.
  EXPECT_EQ(back.SetDataByString(""), 0);
  // A short text sets only the leading fields.
  ASSERT_EQ(back.SetDataByString("DIM=|=0"), 1);
  EXPECT_EQ(back.m_nKind, 0);
  EXPECT_EQ(back.m_sLayer, "L");
}

// Covers which kind each builder sets and how the angle is found. Without an explicit angle it is
// the direction from the first point to the second; the 0.5 overload overrides that direction. The
// diametric case points straight down and expects 3π/2, not -π/2, so angles are reported as
// non-negative.
TEST(JDimLinearData, BuildersAndGetAngle) {
  const JDimStyle style;
  const JDimScale scale;
  struct Case {
    JDimLinear* d;
    int kind;
    double angle;
  } cases[] = {
      {JDimLinear::AlignedDimension({0, 0, 0}, {10, 0, 0}, {5, 5, 0}, "<>", "L", style, scale), 0,
       0},
      {JDimLinear::AlignedDimension({0, 0, 0}, {0, 10, 0}, {5, 5, 0}, "<>", "L", style, scale), 0,
       kPi / 2},
      {JDimLinear::RotateDimension({0, 0, 0}, {0, 10, 0}, {5, 5, 0}, "<>", "L", style, scale), 1,
       kPi / 2},
      {JDimLinear::RotateDimension(0.5, {0, 0, 0}, {0, 10, 0}, {5, 5, 0}, "<>", "L", style, scale),
       1, 0.5},
      {JDimLinear::DiametricDimension({0, 0, 0}, {0, -5, 0}, 2, "<>", "L", style, scale), 3,
       3 * kPi / 2},
  };
  for (auto& c : cases) {
    // The table holds raw pointers from the builders, and each one is taken over here so that it
    // is freed at the end of its turn.
    std::unique_ptr<JDimLinear> d(c.d);
    EXPECT_EQ(d->m_nKind, c.kind);
    EXPECT_EQ(d->m_sLayer, "L");
    EXPECT_NEAR(d->GetAngle(), c.angle, 1e-12);
  }
  // This overload takes one more point before the text, which becomes the normal of the
  // dimension's plane.
  std::unique_ptr<JDimLinear> n(JDimLinear::AlignedDimension({0, 0, 0}, {1, 0, 0}, {0, 1, 0},
                                                             {0, 1, 0}, "x", "L", style, scale));
  ExpectPoint(n->m_ptNormal, 0, 1, 0);
}

// Round-trips a current record, then loads a version-0 record written field by field, then a
// record with an unknown version. The view scale is a drawing state and comes back as its default.
TEST(JDimLinearData, ArchiveRecordsOfEveryVersion) {
  JDimLinear src;
  src.m_nKind = JDimLinear::Diameter;
  src.m_dAngle = 1.5;
  src.m_sScaleSymbol = "S1";
  src.m_sText = "ab";
  src.m_pt1 = JPoint3d(1, 2, 3);
  src.m_pt2 = JPoint3d(4, 5, 6);
  src.m_pt3 = JPoint3d(7, 8, 9);
  src.m_pt4 = JPoint3d(10, 11, 12);
  src.m_ptDim = JPoint3d(13, 14, 15);
  src.m_ptNormal = JPoint3d(0, 1, 0);
  src.m_dLeaderLength = -3;
  src.m_nTwoLines = 1;
  src.m_sTextStyle = "ts";
  src.m_sAux = "aux";
  src.m_scale = JDimScale(1, 100, 1);
  src.m_style.m_dTxt = 3.5;
  src.m_dViewScale = 7;
  const std::string bytes = quortest::StoreRecord(src);
  JDimLinear back;
  ASSERT_EQ(quortest::LoadRecord(back, bytes), 1);
  EXPECT_EQ(back.GetDataToString(), src.GetDataToString());
  EXPECT_EQ(back.m_scale.m_dScaleB, 100);
  EXPECT_EQ(back.m_style.m_dTxt, 3.5);
  EXPECT_EQ(back.m_dViewScale, 1.0);  // not stored

  // A version-0 record: angle, symbol, text and the two measured points only.
  JImage base;
  const std::string baseBytes = quortest::StoreRecord(base);
  JPoint3d p1(1, 2, 3), p2(4, 5, 6);
  plat::CMemFile file;
  {
    plat::CArchive ar(&file, plat::CArchive::store);
    base.ESerialize(ar);
    // The cast keeps the version field four bytes wide, as the loader reads it. The fields must
    // follow in exactly this order, because the record carries no names or lengths to
    // resynchronise on.
    ar << static_cast<int32_t>(0) << 0.75;
    ar << std::string("S") << std::string("T");
    p1.ESerialize(ar);
    p2.ESerialize(ar);
    ar.Close();
  }
  JDimLinear old;
  // Preset to a wrong direction to show that loading an old record sets the normal to +Z and does
  // not keep what the object held before.
  old.m_ptNormal = JPoint3d(1, 0, 0);
  ASSERT_EQ(quortest::LoadRecord(old, file.ToString()), 1);
  EXPECT_EQ(old.m_dAngle, 0.75);
  EXPECT_EQ(old.m_sText, "T");
  ExpectPoint(old.m_pt2, 4, 5, 6);
  EXPECT_EQ(old.m_nKind, JDimLinear::Rotated);
  ExpectPoint(old.m_ptNormal, 0, 0, 1);
  EXPECT_EQ(old.m_style.m_dTxt, 2.5);

  std::string bad = bytes;
  // The version number sits right after the base part, so the size of a default base record is its
  // offset. This holds only while src leaves its base fields, such as the layer, at their
  // defaults; a longer layer name would shift the offset and overwrite other bytes.
  bad.replace(baseBytes.size(), 4, quortest::Le32(5));
  EXPECT_EQ(quortest::LoadRecord(back, bad), 0);
}

// Spells out the byte layout without using the class's own writer, so that a matching change in
// both the writer and the reader cannot pass unnoticed. The previous round trip alone would miss
// that.
TEST(JDimLinearData, RecordLaidOutByHandForEveryVersion) {
  using namespace quortest;
  // The scale and style sub-records are their own classes' (tested there).
  JDimScale scale(1, 50, 1);
  JDimStyle style;
  style.m_dTxt = 4;
  const std::string scaleStyle = StoreRecord(scale) + StoreRecord(style);

  // Writing: version 4 and every field in the order the versions added them; the
  // second measured point stands in for the dimension point's old place.
  JDimLinear d;
  d.m_dAngle = 0.5;
  d.m_sScaleSymbol = "S";
  d.m_sText = "T";
  d.m_pt1 = JPoint3d(1, 2, 3);
  d.m_pt2 = JPoint3d(4, 5, 6);
  d.m_nKind = JDimLinear::Diameter;
  d.m_sTextStyle = "ts";
  d.m_sAux = "aux";
  d.m_scale = scale;
  d.m_style = style;
  d.m_pt3 = JPoint3d(7, 8, 9);
  d.m_pt4 = JPoint3d(10, 11, 12);
  d.m_dLeaderLength = -3;
  d.m_nTwoLines = 1;
  d.m_ptDim = JPoint3d(13, 14, 15);
  d.m_ptNormal = JPoint3d(0, 1, 0);
  JImage base;
  // Assigning to a JImage keeps only the base part of d, so storing it gives precisely the bytes
  // expected ahead of the version number.
  base = d;
  // These parts use narrow strings, while the writer below is expected to produce wide ones.
  // Reading them here and reading the written form in the round trip above means the loader has to
  // accept both.
  const std::string v0 =
      F64(0.5) + Narrow("S") + Narrow("T") + PointRecord(1, 2, 3) + PointRecord(4, 5, 6);
  const std::string v1 =
      PointRecord(4, 5, 6) + Le32(JDimLinear::Diameter) + Narrow("ts") + Narrow("aux") + scaleStyle;
  const std::string v2 = PointRecord(7, 8, 9) + PointRecord(10, 11, 12) + F64(-3) + Le32(1);
  const std::string v3 = PointRecord(13, 14, 15);
  const std::string v4 = PointRecord(0, 1, 0);
  EXPECT_EQ(StoreRecord(d), StoreRecord(base) + Le32(4) + F64(0.5) + Wide("S") + Wide("T") +
                                PointRecord(1, 2, 3) + PointRecord(4, 5, 6) + PointRecord(4, 5, 6) +
                                Le32(JDimLinear::Diameter) + Wide("ts") + Wide("aux") + scaleStyle +
                                v2 + v3 + v4);

  // Reading: versions 0 to 4, each adding its fields; -1 and 5 are refused.
  const std::string parts[] = {v0, v1, v2, v3, v4};
  for (int version = -1; version <= 5; ++version) {
    SCOPED_TRACE(version);
    std::string bytes = BaseRecordV0("L", 2) + Le32(version);
    // A record of version n holds parts 0 to n, so version 2 is v0 + v1 + v2. Version 5 gets all
    // five parts, and so is complete apart from its number.
    for (int i = 0; i <= std::min(version, 4); ++i) bytes += parts[i];
    // The loop adds nothing for -1, so v0 is appended by hand. The refusal then comes from the
    // version number and not from running out of data.
    if (version < 0) bytes += v0;
    JDimLinear back;
    // Both fields are preset to values no record contains, to tell "left alone" from "set to a
    // default". Below version 3 the dimension point keeps the preset, even though v1 carries a
    // point in its old place; below version 4 the normal is replaced by (0, 0, 1).
    back.m_ptDim = JPoint3d(-1, -1, -1);
    back.m_ptNormal = JPoint3d(1, 0, 0);
    ASSERT_EQ(LoadRecord(back, bytes), version >= 0 && version <= 4 ? 1 : 0);
    if (version < 0 || version > 4) continue;
    EXPECT_EQ(back.m_dAngle, 0.5);
    EXPECT_EQ(back.m_sScaleSymbol, "S");
    EXPECT_EQ(back.m_sText, "T");
    ExpectPoint(back.m_pt1, 1, 2, 3);
    ExpectPoint(back.m_pt2, 4, 5, 6);
    EXPECT_EQ(back.m_nKind, version >= 1 ? JDimLinear::Diameter : JDimLinear::Rotated);
    EXPECT_EQ(back.m_sTextStyle, version >= 1 ? "ts" : "");
    EXPECT_EQ(back.m_sAux, version >= 1 ? "aux" : "");
    EXPECT_EQ(back.m_scale.m_dScaleB, version >= 1 ? 50 : JDimScale().m_dScaleB);
    EXPECT_EQ(back.m_style.m_dTxt, version >= 1 ? 4 : JDimStyle().m_dTxt);
    if (version >= 2) {
      ExpectPoint(back.m_pt3, 7, 8, 9);
      ExpectPoint(back.m_pt4, 10, 11, 12);
      EXPECT_EQ(back.m_dLeaderLength, -3);
      EXPECT_EQ(back.m_nTwoLines, 1);
    }
    if (version >= 3)
      ExpectPoint(back.m_ptDim, 13, 14, 15);
    else
      ExpectPoint(back.m_ptDim, -1, -1, -1);
    if (version >= 4)
      ExpectPoint(back.m_ptNormal, 0, 1, 0);
    else
      ExpectPoint(back.m_ptNormal, 0, 0, 1);
  }
}

// Keys "12", "13" and "10" address the two measured points and the dimension point, and "POINT"
// joins the three with colons. Handles use another order: 0 is the dimension point, then the
// measured points.
TEST(JDimLinearData, KeysAndGrips) {
  JDimLinear d;
  EXPECT_EQ(d.SetEnt("12", "1,2,3"), 1);
  ExpectPoint(d.m_pt1, 1, 2, 3);
  EXPECT_EQ(d.SetEnt("13", "4,5,6"), 1);
  EXPECT_EQ(d.SetEnt("10", "7,8,9"), 1);
  EXPECT_EQ(d.GetEnt("13"), "4,5,6");
  EXPECT_EQ(d.GetEnt("10"), "7,8,9");
  EXPECT_EQ(d.GetEnt("POINT"), "1,2,3:4,5,6:7,8,9=|=");
  EXPECT_EQ(d.SetEnt("", "1"), 0);
  EXPECT_EQ(d.SetEnt("LAYER", "walls"), 1);  // the base's keys still work
  EXPECT_EQ(d.m_sLayer, "walls");

  EXPECT_EQ(d.GetHandleCount(), 3);
  ExpectPoint(d.GetHandle(0), 7, 8, 9);
  ExpectPoint(d.GetHandle(1), 1, 2, 3);
  d.MoveHandleTo(2, JPoint3d(0, 0, 1));
  ExpectPoint(d.m_pt2, 0, 0, 1);
  // For the angular kind, handles 1 and 2 stand for m_pt3 and m_pt4. Moving handle 2 must
  // therefore change the second leg only and leave m_pt2, which handle 2 means for a linear
  // dimension, untouched.
  JDimLinear a = Angular({1, 1, 0}, {2, 1, 0}, {1, 2, 0}, {3, 3, 0});
  ExpectPoint(a.GetHandle(1), 1, 1, 0);
  a.MoveHandleTo(2, JPoint3d(5, 5, 0));
  ExpectPoint(a.m_pt4, 5, 5, 0);
  ExpectPoint(a.m_pt2, 2, 1, 0);
}

TEST(JDimLinearData, MoveToAndTransformBy) {
  JDimLinear d = Rotated({0, 0, 0}, {10, 0, 0}, {5, 5, 0});
  d.m_pt3 = JPoint3d(1, 1, 0);
  // The rectangle serves as a pair of points: left and bottom are the source, right and top the
  // target. The shift is (3-1, 4-1) = (2, 3), which takes the dimension point from (5, 5) to (7,
  // 8). The unused m_pt3 has to move as well.
  d.MoveTo(JRect(1, 4, 3, 1));  // (1,1) -> (3,4)
  ExpectPoint(d.m_pt1, 2, 3);
  ExpectPoint(d.m_ptDim, 7, 8);
  ExpectPoint(d.m_pt3, 3, 4);

  JDimLinear r = Rotated({0, 0, 0}, {10, 0, 0}, {5, 5, 0});
  JMatrix turn;
  turn.Rotating(JVector(0, 0, 1, 0), kPi / 2);  // counter-clockwise about +Z
  // Success is 0 here, unlike the 1 returned by loading and drawing. The stored angle must turn
  // together with the points: with the points at (0, 0) and (0, 10) but the angle still 0, the
  // measured length would no longer be 10.
  EXPECT_EQ(r.transformBy(turn), 0);
  EXPECT_NEAR(r.m_dAngle, kPi / 2, 1e-9);
  ExpectPoint(r.m_pt2, 0, 10, 0, 1e-9);
  ExpectPoint(r.m_ptNormal, 0, 0, 1, 1e-12);
  EXPECT_EQ(r.GetDimString(), "10");
}

TEST(JDimLinearData, TransformByAndEditsReleaseTheDisplayList) {
  JRecordRenderer rr;
  JRendererScope scope(&rr);
  // Declared after the renderer and its scope, so it is destroyed before them and its display list
  // can still be released.
  JDimLinear d = Rotated({0, 0, 0}, {10, 0, 0}, {5, 5, 0});
  JBoundingBox box;
  d.Render(JPoint3d(), box, 0, 0);
  ASSERT_GE(d.m_nDisplayList, 0);
  ASSERT_NE(rr.ListCalls(d.m_nDisplayList), nullptr);
  EXPECT_FALSE(rr.ListCalls(d.m_nDisplayList)->empty());
  d.Render(JPoint3d(), box, 0, 0);
  EXPECT_EQ(rr.LiveLists().size(), 1u);  // the old list was freed first

  JMatrix m;
  m.Translation(1, 1, 0);
  d.transformBy(m);
  // -1 means no list, so the next Render builds a new one. An edit that kept the old number would
  // go on showing the old geometry.
  EXPECT_EQ(d.m_nDisplayList, -1);
  d.Render(JPoint3d(), box, 0, 0);
  d.SetEnt("10", "1,9,0");
  EXPECT_EQ(d.m_nDisplayList, -1);
  // Counted only after the flush, so the zero covers both lists given up above: one by transformBy
  // and one by SetEnt.
  rr.FlushReleased();
  EXPECT_EQ(rr.LiveLists().size(), 0u);

  // -100: drawn into the owner's list, nothing of its own.
  d.m_nDisplayList = -100;
  rr.Clear();
  d.Render(JPoint3d(), box, 0, 0);
  EXPECT_EQ(d.m_nDisplayList, -100);
  EXPECT_TRUE(rr.LiveLists().empty());
  EXPECT_FALSE(rr.calls.empty());
}

// ---- explode by kind ----

TEST(JDimLinearExplode, RotatedDimensionWithTicks) {
  JDimLinear d = Rotated({0, 0, 0}, {10, 0, 0}, {5, 5, 0});
  JImageArray parts = d.explode();
  // The order of the parts matters, because the tests index into it: dimension line, two extension
  // lines, text, then one polyline per arrow.
  ASSERT_EQ(Types(parts),
            (std::vector<std::string>{"LINE", "LINE", "LINE", "TEXT", "POLYLINE", "POLYLINE"}));
  auto* dimLine = static_cast<JLine*>(parts[0]);
  // The feet are at (0, 5) and (10, 5), and ticks lengthen the line by 1.25 at each end. The
  // extension lines start 1.25 away from the measured points and end 1.25 past the feet, hence
  // 1.25 to 6.25.
  ExpectPoint(dimLine->m_StartPoint, -1.25, 5);
  ExpectPoint(dimLine->m_EndPoint, 11.25, 5);
  ExpectPoint(static_cast<JLine*>(parts[1])->m_StartPoint, 0, 1.25);
  ExpectPoint(static_cast<JLine*>(parts[1])->m_EndPoint, 0, 6.25);
  ExpectPoint(static_cast<JLine*>(parts[2])->m_StartPoint, 10, 1.25);
  ExpectPoint(static_cast<JLine*>(parts[2])->m_EndPoint, 10, 6.25);
  JText* t = TextOf(parts);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->m_sText, "10");
  ExpectPoint(t->m_InsertPoint, 5, 5.3);
  EXPECT_DOUBLE_EQ(t->m_dHeight, 2.5);
  EXPECT_EQ(t->m_sLayer, "dim");
  // Oblique ticks: 45° slashes of length s·√2 centred on the feet.
  auto* tick = static_cast<JPolyLine*>(parts[4]);
  ASSERT_EQ(tick->m_Points.GetSize(), 2);
  EXPECT_EQ(tick->m_bFill, 0);
  // The tick reaches half the arrow size to each side of the foot: 1.4 / 2 = 0.7 in both x and y.
  ExpectPoint(tick->m_Points[0], 0.7, 5.7);
  ExpectPoint(tick->m_Points[1], -0.7, 4.3);
  EXPECT_EQ(d.GetTextPoint().y, t->m_InsertPoint.y);
}

TEST(JDimLinearExplode, ClosedArrowsNeedNoLineExtension) {
  JDimLinear d = Rotated({0, 0, 0}, {10, 0, 0}, {5, 5, 0}, "");
  JImageArray parts = d.explode();
  auto* dimLine = static_cast<JLine*>(parts[0]);
  ExpectPoint(dimLine->m_StartPoint, 0, 5);
  ExpectPoint(dimLine->m_EndPoint, 10, 5);
  auto polys = OfType(parts, "POLYLINE");
  ASSERT_EQ(polys.size(), 2u);
  auto* arrow = static_cast<JPolyLine*>(polys[0]);
  EXPECT_EQ(arrow->m_bFill, 1);
  ASSERT_EQ(arrow->m_Points.GetSize(), 4);
  ExpectPoint(arrow->m_Points[0], 0, 5);  // tip on the foot, body towards the other foot
  // The arrow is 1.4 long and its base lies 1.4 / 6 to each side of the line, so the base is a
  // third of the length.
  ExpectPoint(arrow->m_Points[1], 1.4, 5 + 1.4 / 6);
  ExpectPoint(arrow->m_Points[2], 1.4, 5 - 1.4 / 6);
}

// The second scale value enlarges the drawing and divides the measured length: the height is 2.5 ×
// 100 = 250, the arrow 1.4 × 100 = 140, and the text 10 / 100 = 0.1.
TEST(JDimLinearExplode, ScaleValuesSizeTheDimensionAndTheValue) {
  JDimLinear d = Rotated({0, 0, 0}, {10, 0, 0}, {5, 5, 0}, "");
  d.m_scale = JDimScale(1, 100, 1);
  JImageArray parts = d.explode();
  JText* t = TextOf(parts);
  ASSERT_NE(t, nullptr);
  EXPECT_DOUBLE_EQ(t->m_dHeight, 250);
  EXPECT_EQ(t->m_sText, "0.1");
  auto* arrow = static_cast<JPolyLine*>(OfType(parts, "POLYLINE")[0]);
  EXPECT_NEAR(arrow->m_Points[1].x, 140, 1e-9);
}

// A zero or NaN value would spread through every coordinate as infinity or NaN, so such a value
// has to act as if it were 1: the text stays "10" and the height 2.5. The extent must be finite
// too, since selection relies on it.
TEST(JDimLinearExplode, ZeroScaleValuesGiveFiniteGeometryAndText) {
  for (auto [b, unit] : {std::pair{0.0, 1.0}, std::pair{1.0, 0.0}, std::pair{std::nan(""), 1.0}}) {
    JDimLinear d = Rotated({0, 0, 0}, {10, 0, 0}, {5, 5, 0});
    d.m_scale = JDimScale(1, b, unit);
    JImageArray parts = d.explode();
    JText* t = TextOf(parts);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->m_sText, "10");
    EXPECT_EQ(d.GetDimString(), "10");
    EXPECT_DOUBLE_EQ(t->m_dHeight, 2.5);
    const JRect r = d.GetRect();
    EXPECT_TRUE(std::isfinite(r.left) && std::isfinite(r.right) && std::isfinite(r.top));
  }
}

TEST(JDimLinearExplode, ScriptTextMatchesTheDrawnTextForEveryKind) {
  // The style's own linear factor differs from the scale's second value: both the
  // drawn and the script text follow the scale.
  JDimLinear lin = Rotated({0, 0, 0}, {10, 0, 0}, {5, 5, 0});
  lin.m_scale = JDimScale(2, 4, 1);
  // A zero factor would make the text "0" if either text path used the style. The scale gives 10 ×
  // 2 / 4 = 5 instead.
  lin.m_style.m_dLfac = 0;
  JDimLinear tilted = Rotated({0, 0, 0}, {3, 4, 0}, {0, 5, 0});
  tilted.m_ptNormal = JPoint3d(0, 1, 1);
  // Copied after the scale was set, so it also shows that a written number is not scaled. It only
  // loses its trailing zeros, from "1.500" to "1.5".
  JDimLinear written = lin;
  written.m_sText = "1.500";
  std::vector<JDimLinear> dims = {lin,
                                  tilted,
                                  written,
                                  Radial(JDimLinear::Radius, {0, 0, 0}, {5, 0, 0}),
                                  Radial(JDimLinear::Diameter, {0, 0, 0}, {5, 0, 0}),
                                  Angular({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 2, 0})};
  for (auto& d : dims) {
    JImageArray parts = d.explode();
    JText* t = TextOf(parts);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(d.GetDimString(), t->m_sText);
  }
  EXPECT_EQ(dims[0].GetDimString(), "5");
  EXPECT_EQ(dims[2].GetDimString(), "1.5");
}

TEST(JDimLinearExplode, ExtensionLinesAndReadingDirection) {
  // A measured point on the dimension line gets no extension line.
  JDimLinear onLine = Rotated({0, 0, 0}, {10, 0, 0}, {5, 0, 0});
  JImageArray parts = onLine.explode();
  EXPECT_EQ(OfType(parts, "LINE").size(), 1u);

  struct Case {
    double angle;
    double reading;
  } cases[] = {{kPi, 0},
               {92 * kPi / 180, 92 * kPi / 180},
               {200 * kPi / 180, 20 * kPi / 180},
               {274 * kPi / 180, 94 * kPi / 180},
               {276 * kPi / 180, 276 * kPi / 180}};
  for (const auto& c : cases) {
    JDimLinear d;
    d.m_pt1 = JPoint3d(0, 0, 0);
    d.m_pt2 = JPoint3d(10 * std::cos(c.angle), 10 * std::sin(c.angle), 0);
    d.m_ptDim = JPoint3d(1, 1, 0);
    d.m_dAngle = c.angle;
    JImageArray p = d.explode();
    JText* t = TextOf(p);
    ASSERT_NE(t, nullptr);
    EXPECT_NEAR(t->m_dAngle, c.reading, 1e-9) << c.angle;
  }
}

TEST(JDimLinearExplode, RadiusAndDiameter) {
  JDimLinear r = Radial(JDimLinear::Radius, {0, 0, 0}, {5, 0, 0});
  JImageArray parts = r.explode();
  ASSERT_EQ(Types(parts), (std::vector<std::string>{"LINE", "LINE", "TEXT", "POLYLINE"}));
  JText* t = TextOf(parts);
  EXPECT_EQ(t->m_sText, "R5");
  auto* leader = static_cast<JLine*>(parts[1]);
  ExpectPoint(leader->m_StartPoint, 5, 0);
  // As long as the untrimmed text plus two line extensions.
  const double tw = CGeometry3D::GetTextWidth("R5.000", "", 2.5, 1.0, 1.0) + 2 * 1.25;
  EXPECT_GE(tw, 2.5);
  ExpectPoint(leader->m_EndPoint, 5 + tw, 0, 0, 1e-9);

  JDimLinear dia = Radial(JDimLinear::Diameter, {0, 0, 0}, {5, 0, 0});
  JImageArray dp = dia.explode();
  ASSERT_EQ(Types(dp), (std::vector<std::string>{"LINE", "LINE", "TEXT", "POLYLINE", "POLYLINE"}));
  // The first two bytes are the UTF-8 form of Φ. The literal is split because a hex escape takes
  // in all hex digits that follow it, so "10" written directly after it would become part of the
  // escape. The value is twice the radius of 5.
  EXPECT_EQ(TextOf(dp)->m_sText,
            "\xCE\xA6"
            "10");
  ExpectPoint(static_cast<JLine*>(dp[0])->m_StartPoint, -5, 0);
  ExpectPoint(static_cast<JLine*>(dp[0])->m_EndPoint, 5, 0);

  // A negative leader length lays the leader the other way.
  r.m_dLeaderLength = -1;
  JImageArray back = r.explode();
  EXPECT_LT(static_cast<JLine*>(back[1])->m_EndPoint.x, 5);
}

TEST(JDimLinearExplode, AngularTextIsTheSweepOfTheDrawnArc) {
  struct Case {
    JPoint3d leg1, leg2, dimPt;
    std::string text;
    double sweep;
  } cases[] = {
      {{1, 0, 0}, {0, 1, 0}, {2, 2, 0}, "90.00\xC2\xB0", kPi / 2},
      // Legs at 350° and 10°: the arc through the dimension point spans 20°.
      {{std::cos(-kPi / 18), std::sin(-kPi / 18), 0},
       {std::cos(kPi / 18), std::sin(kPi / 18), 0},
       {3, 0, 0},
       "20.00\xC2\xB0",
       kPi / 9},
      // The same legs with the dimension point on the far side: the 340° arc.
      {{std::cos(-kPi / 18), std::sin(-kPi / 18), 0},
       {std::cos(kPi / 18), std::sin(kPi / 18), 0},
       {-3, 0, 0},
       "340.00\xC2\xB0",
       2 * kPi - kPi / 9},
      // Legs given the other way round.
      {{0, 1, 0}, {1, 0, 0}, {2, 2, 0}, "90.00\xC2\xB0", kPi / 2},
  };
  for (const auto& c : cases) {
    JDimLinear d = Angular({0, 0, 0}, c.leg1, c.leg2, c.dimPt);
    // Without this the default style's ticks would lengthen the arc, and its sweep would no longer
    // equal the angle in the text.
    d.m_style.m_sBlk = "";  // no extension of the arc
    JImageArray parts = d.explode();
    auto arcs = OfType(parts, "ARC");
    ASSERT_EQ(arcs.size(), 1u);
    auto* arc = static_cast<JArc*>(arcs[0]);
    EXPECT_NEAR(arc->GetArcAngle(), c.sweep, 1e-9);
    EXPECT_NEAR(arc->m_dRadius, std::hypot(c.dimPt.x, c.dimPt.y), 1e-9);
    JText* t = TextOf(parts);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->m_sText, c.text);
    EXPECT_EQ(d.GetDimString(), c.text);
    // The text sits on the arc's side of the centre, by the dimension point.
    EXPECT_GT(t->m_InsertPoint.x * c.dimPt.x + t->m_InsertPoint.y * c.dimPt.y, 0);
  }
  // With ticks the arc runs X/rho beyond both legs.
  JDimLinear d = Angular({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 2, 0});
  JImageArray parts = d.explode();
  auto* arc = static_cast<JArc*>(OfType(parts, "ARC")[0]);
  // The radius is √8 ≈ 2.83, so an extension of 1.25 along the arc is about 0.44 rad at each end.
  // The text still has to give the angle between the legs, not this longer sweep.
  EXPECT_NEAR(arc->GetArcAngle(), kPi / 2 + 2 * 1.25 / std::sqrt(8.0), 1e-9);
}

TEST(JDimLinearExplode, DotMarkLeaderAndUnknownKinds) {
  JDimLinear dot;
  dot.m_nKind = JDimLinear::DotMark;
  dot.m_pt1 = JPoint3d(100, 100, 0);
  JImageArray parts = dot.explode();
  ASSERT_EQ(Types(parts), std::vector<std::string>{"POLYLINE"});
  auto* p = static_cast<JPolyLine*>(parts[0]);
  EXPECT_EQ(p->m_Points.GetSize(), 24);
  EXPECT_EQ(p->m_bFill, 1);
  // The extent is the mark's own, not stretched to the unused points at the origin.
  EXPECT_GT(dot.GetRect().left, 99);

  JDimLinear leader;
  leader.m_nKind = JDimLinear::Leader;
  leader.m_pt1 = JPoint3d(0, 0, 0);
  leader.m_pt2 = JPoint3d(0, 10, 0);
  JImageArray lp = leader.explode();
  ASSERT_EQ(Types(lp), (std::vector<std::string>{"LINE", "POLYLINE"}));
  EXPECT_EQ(static_cast<JPolyLine*>(lp[1])->m_bFill, 1);
  // A leader measures nothing, so the "<>" text comes back as it is and is not replaced by a
  // number.
  EXPECT_EQ(leader.GetDimString(), "<>");

  JDimLinear odd;
  odd.m_nKind = 9;
  odd.m_pt1 = JPoint3d(1, 1, 0);
  odd.m_pt2 = JPoint3d(2, 3, 0);
  odd.m_ptDim = JPoint3d(5, 0, 0);
  odd.m_sText = "x";
  // An unknown kind yields no parts, yet explode() still sets m_Rect from the points: right is 5
  // from the dimension point and top is 3 from m_pt2. The entity thus keeps a usable extent.
  EXPECT_EQ(odd.explode().GetSize(), 0);
  EXPECT_NEAR(odd.m_Rect.right, 5, 1e-6);
  EXPECT_NEAR(odd.m_Rect.top, 3, 1e-6);
  EXPECT_EQ(odd.GetDimString(), "x");
}

// The point count tells the shapes apart: a filled dot has 24 points, and a hollow one repeats its
// first point as a 25th to close the outline. "_SMALL" is a hollow dot of half size, while
// "_DOTSMALL" is drawn like "_DOT". The lower-case "_oblique" shows that case does not matter in
// names.
TEST(JDimLinearExplode, ArrowNamesPickShapesAndHollowNamesStayHollow) {
  struct Case {
    const char* name;
    int points;
    int fill;
    double size;  // dot diameter when a dot
  } cases[] = {{"_DOT", 24, 1, 1.4},   {"_DOTSMALL", 24, 1, 1.4}, {"_DOTBLANK", 25, 0, 1.4},
               {"_SMALL", 25, 0, 0.7}, {"_ARCHTICK", 5, 1, 0},    {"_CLOSED", 4, 1, 0},
               {"_oblique", 2, 0, 0}};
  for (const auto& c : cases) {
    JDimLinear d = Rotated({0, 0, 0}, {10, 0, 0}, {5, 5, 0}, c.name);
    JImageArray parts = d.explode();
    auto polys = OfType(parts, "POLYLINE");
    ASSERT_EQ(polys.size(), 2u) << c.name;
    auto* p = static_cast<JPolyLine*>(polys[0]);
    EXPECT_EQ(p->m_Points.GetSize(), c.points) << c.name;
    EXPECT_EQ(p->m_bFill, c.fill) << c.name;
    if (c.size > 0) {
      // A dot of that diameter around the foot (0, 5); a hollow one closes on itself.
      ExpectPoint(p->m_Points[0], c.size / 2, 5);
      // With 24 points around the circle, each step is 15°, so point 12 lies opposite point 0.
      ExpectPoint(p->m_Points[12], -c.size / 2, 5);
      if (!c.fill) ExpectPoint(p->m_Points[24], c.size / 2, 5);
    }
  }
}

// ---- extents, drawing, selection ----

TEST(JDimLinearView, ExtentIsMeasuredWithoutDrawing) {
  JDimLinear src = Rotated({0, 0, 0}, {10, 0, 0}, {5, 5, 0});
  const std::string bytes = quortest::StoreRecord(src);
  JDimLinear fresh;
  ASSERT_EQ(quortest::LoadRecord(fresh, bytes), 1);
  // Cleared so that GetRect() cannot pass by returning an extent kept from earlier.
  fresh.m_Rect = JRect();
  const JRect r = fresh.GetRect();
  EXPECT_NEAR(r.left, -1.25, 1e-6);
  EXPECT_NEAR(r.right, 11.25, 1e-6);
  // Only a lower bound, because the text above the line may reach higher than the extension lines.
  // The bottom is 0 although those lines start at 1.25, so the measured points themselves count
  // towards the extent.
  EXPECT_GE(r.top, 6.25);
  EXPECT_NEAR(r.bottom, 0, 1e-5);
  // Moved through its fields: the extent follows without a draw.
  fresh.m_ptDim.y = 50;
  EXPECT_GE(fresh.GetRect().top, 50);
  const JBoundingBox box = fresh.GetBox();
  EXPECT_TRUE(box.isValid());
  EXPECT_NEAR(box.XMin(), -1.25, 1e-6);
}

TEST(JDimLinearView, DrawRecordsTheViewScaleAndDrawsTheParts) {
  JDimLinear d = Rotated({0, 0, 0}, {10, 0, 0}, {5, 5, 0});
  // Drawing without a device still succeeds and stores the view scale.
  EXPECT_EQ(d.Draw(nullptr, JPoint3d(), 3.0, 0), 1);
  EXPECT_EQ(d.m_dViewScale, 3.0);
  plat::CRecordDC dc;
  EXPECT_EQ(d.Draw(&dc, JPoint3d(), 2.0, 0), 1);
  EXPECT_EQ(d.m_dViewScale, 2.0);
  // The three lines at least (ticks and text add their own).
  EXPECT_GE(dc.OfKind(plat::DrawOp::Line).size() + dc.OfKind(plat::DrawOp::Polyline).size(), 3u);
}

TEST(JDimLinearView, WindowAndCrossingSelection) {
  // Crossing only the measured segment of a linear dimension selects it.
  JDimLinear lin = Rotated({0, 0, 0}, {10, 0, 0}, {5, 5, 0});
  EXPECT_EQ(lin.Intersects(JRect(6, 0.5, 4, -0.5)), 0);  // left-to-right: window
  // The fields are set one by one to keep left greater than right, which is what marks a crossing.
  // The same numbers given to the constructor above count as a window. The box touches none of the
  // drawn lines, since the extension lines stand at x = 0 and x = 10 and the dimension line at y =
  // 5.
  JRect crossing;
  crossing.left = 6;
  crossing.right = 4;
  crossing.top = 0.5;
  crossing.bottom = -0.5;
  EXPECT_EQ(lin.Intersects(crossing), 1);
  JRect window;
  window.left = -5, window.right = 15, window.top = 10, window.bottom = -1;
  EXPECT_EQ(lin.Intersects(window), 1);

  // Radius dimension far from the origin: a window around it selects it, and a
  // crossing over its radius line selects it.
  JDimLinear rad = Radial(JDimLinear::Radius, {100, 100, 0}, {105, 100, 0});
  JRect around;
  // The window leaves out the origin, where the unused points of a radius dimension lie. If they
  // counted towards the extent, it would not enclose the entity.
  around.left = 90, around.right = 130, around.top = 110, around.bottom = 90;
  EXPECT_EQ(rad.Intersects(around), 1);
  JRect cross;
  cross.left = 103, cross.right = 102, cross.top = 100.5, cross.bottom = 99.5;
  EXPECT_EQ(rad.Intersects(cross), 1);
  JRect miss;
  miss.left = 103, miss.right = 102, miss.top = 98, miss.bottom = 97;
  EXPECT_EQ(rad.Intersects(miss), 0);
  // Angular: a crossing over the arc.
  JDimLinear ang = Angular({50, 50, 0}, {51, 50, 0}, {50, 51, 0}, {52, 52, 0});
  JRect overArc;
  // The dimension point (52, 52) is 2√2 from the centre, so this works out to 50 + 2√2 × cos 45° =
  // 52, a point on the arc halfway between the legs. The box reaches 0.1 to each side of it, with
  // left greater than right again.
  const double c = 50 + 2 * std::sqrt(2.0) * std::cos(kPi / 4);
  overArc.left = c + 0.1, overArc.right = c - 0.1, overArc.top = c + 0.1, overArc.bottom = c - 0.1;
  EXPECT_EQ(ang.Intersects(overArc), 1);
}
