// Polyline members, conversion from other entities, vertex edits and the record.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "PolyLineFixtures.h"
#include "QuorArchiveTest.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/ArchiveText.h"
#include "QuorView/JArc.h"
#include "QuorView/JCircle.h"
#include "QuorView/JLine.h"
#include "QuorView/JSolid.h"
#include "platform/Archive.h"

using polytest::Make;
using polytest::Near3;
using polytest::P;
using polytest::Points;
using ::testing::ElementsAre;

// Covers the stored data of JPolyLine: how it is built from points or other entities, copied,
// edited by index and written to a binary record. Vertices, bulges and widths sit in separate
// arrays whose lengths may differ, and a missing bulge reads as 0, so many checks are about how an
// edit keeps bulges beside their vertices. For the record tests, Full builds a well-filled
// polyline and OldPolyRecord writes it by hand in a chosen version, which is then loaded into a
// polyline with preset members to show what the load replaces and what it keeps.
TEST(JPolyLineModel, PointConstructorSetsSolidHatchBaseFieldsAndExtent) {
  JPoint3dArray pts(P(0, 0), P(10, 5));
  CDoubleArray bulges{0.5};
  JPolyLine pl(pts, bulges, 1, 0.0, "Walls", 2.5);
  EXPECT_EQ(pl.m_sHatch, "Solid");
  EXPECT_EQ(pl.m_bClosed, 1);
  EXPECT_EQ(pl.m_sLayer, "Walls");
  EXPECT_DOUBLE_EQ(pl.m_dLineTypeScale, 2.5);
  EXPECT_EQ(pl.m_Bulges, bulges);
  EXPECT_EQ(pl.IsA(), "POLYLINE");
  // The extent is cached at once.
  EXPECT_TRUE(pl.m_Rect.isValidRect(0));
}

TEST(JPolyLineModel, ConvertsLinesArcsCirclesAndSolids) {
  JLine line(P(1, 2, 3), P(4, 5, 6), "L");
  line.m_nColor = 5;
  JPolyLine fromLine(&line);
  EXPECT_THAT(Points(fromLine.m_Points), ElementsAre(P(1, 2, 3), P(4, 5, 6)));
  // There is one bulge per vertex, so the last vertex of an open path has one too.
  EXPECT_THAT(fromLine.m_Bulges, ElementsAre(0.0, 0.0));
  EXPECT_EQ(fromLine.m_nColor, 5);
  EXPECT_EQ(fromLine.m_sLayer, "L");
  EXPECT_EQ(fromLine.m_sHatch, "");

  JArc arc(P(0, 0), 1.0, 0.0, M_PI / 2, 0, "");
  JPolyLine fromArc(&arc);
  ASSERT_EQ(fromArc.numVerts(), 2);
  EXPECT_THAT(fromArc.m_Points[0], Near3(P(1, 0), 1e-9));
  EXPECT_THAT(fromArc.m_Points[1], Near3(P(0, 1), 1e-9));
  // A bulge is the tangent of a quarter of the swept angle: a sweep of pi/2 gives tan(pi/8), about
  // 0.414.
  EXPECT_NEAR(fromArc.m_Bulges[0], std::tan(M_PI / 8), 1e-12);
  EXPECT_EQ(fromArc.m_Bulges[1], 0.0);

  JCircle circle(P(2, 3), 4.0, "");
  JPolyLine fromCircle(&circle);
  // The circle becomes two half circles, from centre x + radius = 6 to 2 - 4 = -2 and back. The
  // start is repeated as a third vertex.
  EXPECT_THAT(Points(fromCircle.m_Points), ElementsAre(P(6, 3), P(-2, 3), P(6, 3)));
  EXPECT_THAT(fromCircle.m_Bulges, ElementsAre(1.0, 1.0, 0.0));
  EXPECT_EQ(fromCircle.m_bClosed, 0);
  // The path counts as closed because its ends coincide, although the flag stays 0. Code that
  // reads only m_bClosed would take it for open.
  EXPECT_EQ(fromCircle.isClosed(), 1);
  double length = 0;
  fromCircle.getEndDist(length, 1);
  EXPECT_NEAR(length, 2 * M_PI * 4, 1e-9);

  JSolid solid(P(0, 0), P(4, 0), P(0, 3));
  JPolyLine fromSolid(&solid);
  EXPECT_EQ(fromSolid.numVerts(), 3);
  EXPECT_EQ(fromSolid.m_bFill, 1);
  EXPECT_EQ(fromSolid.m_sHatch, "");

  JPolyLine source = Make({P(0, 0), P(1, 1)}, {0.25});
  source.m_StartWidths = CDoubleArray{2.0};
  source.m_nEdge = 2;
  // A polyline source is copied with its own members, such as widths and edge, not just the
  // vertices and base fields.
  JPolyLine copy(&source);
  EXPECT_EQ(copy.m_Points, source.m_Points);
  EXPECT_EQ(copy.m_StartWidths, source.m_StartWidths);
  EXPECT_EQ(copy.m_nEdge, 2);
}

TEST(JPolyLineModel, UnknownOrNullSourceGivesEmptyPolylineWithBaseFields) {
  JImage other;
  other.m_nColor = 3;
  other.m_sLayer = "X";
  // A valid extent on the source makes it visible if the base copy carries it over.
  other.m_Rect = JRect(0, 10, 10, 0);
  JPolyLine pl(&other);
  EXPECT_EQ(pl.numVerts(), 0);
  // The source's extent is not the polyline's.
  EXPECT_FALSE(pl.GetRect().isValid(0));
  EXPECT_EQ(pl.m_nColor, 3);
  EXPECT_EQ(pl.m_sLayer, "X");
  JPolyLine none(static_cast<JImage*>(nullptr));
  // A null source is accepted and leaves a default, empty polyline.
  EXPECT_EQ(none.numVerts(), 0);
  EXPECT_EQ(none.m_nColor, JPolyLine().m_nColor);
}

TEST(JPolyLineModel, CloneCopiesEveryMember) {
  JPolyLine pl = Make({P(0, 0), P(1, 0), P(1, 1)}, {0.1, 0.2}, 1);
  pl.m_Normal = P(0, 1, 0);
  pl.m_StartWidths = CDoubleArray{1, 2};
  pl.m_EndWidths = CDoubleArray{3};
  pl.m_bFill = 1;
  pl.m_sHatch = "ANSI31";
  pl.m_nEdge = 3;
  pl.m_saExtra = {"a", "b"};
  pl.m_sExtra = "x";
  pl.m_nColor = 4;
  // The caller owns the clone. The cast below proves that the copy is a full JPolyLine and not
  // just its JImage part.
  std::unique_ptr<JImage> c(pl.clone());
  auto* copy = dynamic_cast<JPolyLine*>(c.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->m_Points, pl.m_Points);
  EXPECT_EQ(copy->m_Bulges, pl.m_Bulges);
  EXPECT_EQ(copy->m_bClosed, 1);
  EXPECT_EQ(copy->m_Normal, pl.m_Normal);
  EXPECT_EQ(copy->m_StartWidths, pl.m_StartWidths);
  EXPECT_EQ(copy->m_EndWidths, pl.m_EndWidths);
  EXPECT_EQ(copy->m_bFill, 1);
  EXPECT_EQ(copy->m_sHatch, "ANSI31");
  EXPECT_EQ(copy->m_nEdge, 3);
  EXPECT_EQ(copy->m_saExtra, pl.m_saExtra);
  EXPECT_EQ(copy->m_sExtra, "x");
  EXPECT_EQ(copy->m_nColor, 4);
}

TEST(JPolyLineModel, CopyDoesNotShareTheDisplayList) {
  JPolyLine pl = Make({P(0, 0), P(1, 0)});
  // Two polylines holding one list id would both release it, so a copy has to start with none
  // (-1).
  pl.m_nDisplayList = 7;
  JPolyLine copy(pl);
  EXPECT_EQ(copy.m_nDisplayList, -1);
  // No renderer issued the id 7, so it is cleared before pl is destroyed.
  pl.m_nDisplayList = -1;
}

TEST(JPolyLineModel, QueriesOutOfRangeAnswerZeroAndOrigin) {
  JPolyLine pl = Make({P(1, 1), P(2, 2)}, {0.5});
  JPoint3d p(9, 9, 9);
  // A failed query still overwrites its output, so a caller can't keep an earlier value in p.
  EXPECT_EQ(pl.getPointAt(2, p), 0);
  EXPECT_EQ(p, P(0, 0));
  EXPECT_EQ(pl.getPointAt(-1), P(0, 0));
  EXPECT_EQ(pl.getPointAt(1), P(2, 2));
  double b = 7;
  // Index 1 is a valid vertex, but only one bulge is stored: the call reports failure and gives 0,
  // a straight segment.
  EXPECT_EQ(pl.getBulgeAt(1, b), 0);
  EXPECT_EQ(b, 0.0);
  EXPECT_EQ(pl.getBulgeAt(0), 0.5);
  // Argument 1 pads the returned list with zeros to the vertex count; argument 0 returns the
  // stored list as it is.
  EXPECT_THAT(pl.getBulges(1), ElementsAre(0.5, 0.0));
  EXPECT_THAT(pl.getBulges(0), ElementsAre(0.5));
  JPolyLine empty;
  EXPECT_EQ(empty.getPointStart(p), 0);
  EXPECT_EQ(empty.getPointEnd(p), 0);
  EXPECT_EQ(empty.getPointEnd(), P(0, 0));
}

TEST(JPolyLineModel, ClosedFlagMovesTheEndPointButNotItsSetter) {
  JPolyLine pl = Make({P(0, 0), P(1, 0), P(1, 1)}, {}, 1);
  EXPECT_EQ(pl.getPointEnd(), P(0, 0));
  // The setter writes the last stored vertex even on a closed polyline, where the getter answers
  // with the first. A value just set is therefore not read back until the flag is cleared.
  EXPECT_EQ(pl.setPointEnd(P(5, 5)), 1);
  EXPECT_EQ(pl.m_Points[2], P(5, 5));
  EXPECT_EQ(pl.m_Points[0], P(0, 0));
  pl.m_bClosed = 0;
  EXPECT_EQ(pl.getPointEnd(), P(5, 5));
}

TEST(JPolyLineModel, ClosedTestAndClosingPointOfGetPoints) {
  struct Case {
    JPolyLine pl;
    int closed;
    size_t closedCount;  // GetPoints(1)
  };
  JPolyLine ring = Make({P(0, 0), P(1, 0), P(0, 0)});
  ring.m_bFill = 1;
  JPolyLine filled = Make({P(0, 0), P(1, 0), P(1, 1)});
  filled.m_bFill = 1;
  // The first point is appended only if the path doesn't already end there. A gap of 0.0000005
  // counts as already closed. Fill alone also appends it, although isClosed still answers 0.
  const Case cases[] = {
      {Make({P(0, 0), P(1, 0), P(1, 1)}), 0, 3},
      {Make({P(0, 0), P(1, 0), P(1, 1)}, {}, 1), 1, 4},
      {Make({P(0, 0), P(1, 0), P(0.0000005, 0)}), 1, 3},
      {ring, 1, 3},
      {filled, 0, 4},
  };
  for (auto c : cases) {
    EXPECT_EQ(c.pl.isClosed(), c.closed);
    EXPECT_EQ(c.pl.GetPoints(1).GetSize(), static_cast<int>(c.closedCount));
    EXPECT_EQ(c.pl.GetPoints(0).GetSize(), c.pl.numVerts());
  }
}

TEST(JPolyLineModel, AddVertexAtInsertsOrAppends) {
  JPolyLine pl = Make({P(0, 0), P(1, 0)}, {0.1, 0.2});
  // The result is the index of the new vertex. Its bulge is inserted at the same index, so later
  // bulges stay with their vertices.
  EXPECT_EQ(pl.addVertexAt(1, P(5, 5), 0.9), 1);
  EXPECT_THAT(Points(pl.m_Points), ElementsAre(P(0, 0), P(5, 5), P(1, 0)));
  EXPECT_THAT(pl.m_Bulges, ElementsAre(0.1, 0.9, 0.2));
  // An index equal to the count (or out of range) appends vertex and bulge.
  EXPECT_EQ(pl.addVertexAt(3, P(7, 7), 0.3), 3);
  EXPECT_EQ(pl.addVertexAt(-4, P(8, 8), 0.4), 4);
  EXPECT_THAT(pl.m_Bulges, ElementsAre(0.1, 0.9, 0.2, 0.3, 0.4));
  EXPECT_EQ(pl.addVertexAt(P(9, 9), -1.0), 5);

  JPolyLine list = Make({P(0, 0)}, {0.7});
  JPoint3dArray more(P(1, 0), P(2, 0), P(3, 0));
  // The result is the index of the last vertex added: one existed, three more make it 3. Vertices
  // without a bulge in the list get 0.
  EXPECT_EQ(list.addVertexAt(more, CDoubleArray{0.5}), 3);
  EXPECT_THAT(list.m_Bulges, ElementsAre(0.7, 0.5, 0.0, 0.0));
  EXPECT_EQ(list.addVertexAt(JPoint3dArray(), CDoubleArray()), -1);
}

TEST(JPolyLineModel, IndexWritesPadButRefuseHugeIndexes) {
  JPolyLine pl = Make({P(1, 1), P(2, 2)});
  // Writing past the end fills the skipped indexes 2 to 4 with the origin.
  EXPECT_EQ(pl.setPointAt(5, P(9, 9)), 1);
  EXPECT_THAT(Points(pl.m_Points),
              ElementsAre(P(1, 1), P(2, 2), P(0, 0), P(0, 0), P(0, 0), P(9, 9)));
  EXPECT_EQ(pl.setPointAt(-1, P(0, 0)), 0);
  // Bulges are padded from their own count, here up to 4, and not to the six vertices.
  EXPECT_EQ(pl.setBulgeAt(3, 0.5), 1);
  EXPECT_THAT(pl.m_Bulges, ElementsAre(0.0, 0.0, 0.0, 0.5));
  EXPECT_EQ(pl.setBulgeAt(-2, 0.5), 0);

  // Scripts pass indexes straight through: these must fail, not allocate.
  for (int huge : {INT_MAX, JPolyLine::kMaxVertices, 6 + JPolyLine::kMaxIndexGrowth, 500000000}) {
    SCOPED_TRACE(huge);
    EXPECT_EQ(pl.setPointAt(huge, P(1, 1)), 0);
    EXPECT_EQ(pl.setBulgeAt(huge, 1.0), 0);
  }
  // The refused writes must leave both arrays at their former sizes.
  EXPECT_EQ(pl.numVerts(), 6);
  EXPECT_EQ(pl.m_Bulges.size(), 4u);
  // The largest allowed step still works.
  EXPECT_EQ(pl.setPointAt(5 + JPolyLine::kMaxIndexGrowth, P(1, 1)), 1);
}

TEST(JPolyLineModel, RemoveVertexAndSimpleSetters) {
  JPolyLine pl = Make({P(0, 0), P(1, 0), P(2, 0)}, {0.1, 0.2, 0.3, 0.4});
  pl.m_StartWidths = CDoubleArray{1, 2, 3};
  // The bulge of the same index goes with the vertex, but the width arrays are left alone: three
  // start widths remain for two vertices.
  EXPECT_EQ(pl.removeVertexAt(1), 1);
  EXPECT_THAT(Points(pl.m_Points), ElementsAre(P(0, 0), P(2, 0)));
  EXPECT_THAT(pl.m_Bulges, ElementsAre(0.1, 0.3, 0.4));
  EXPECT_EQ(pl.m_StartWidths.size(), 3u);
  // Past the vertices, a bulge that still exists is removed.
  EXPECT_EQ(pl.removeVertexAt(2), 1);
  EXPECT_EQ(pl.removeVertexAt(2), 0);
  EXPECT_EQ(pl.removeVertexAt(-1), 0);

  pl.m_dWidth = 0;
  // One constant width replaces the widths per vertex, so the start widths have to be emptied.
  pl.setWidth(1.5);
  EXPECT_TRUE(pl.m_StartWidths.empty());
  EXPECT_DOUBLE_EQ(pl.m_dWidth, 1.5);
  pl.setElevation(7);
  EXPECT_THAT(Points(pl.m_Points), ElementsAre(P(0, 0, 7), P(2, 0, 7)));
  pl.m_Bulges = CDoubleArray{0.5, 0.6, 0.7};
  pl.regular();
  EXPECT_EQ(pl.m_Bulges.size(), 3u);  // never shortened
}

TEST(JPolyLineModel, ReverseNegatesBulgesAndKeepsTheClosingOneLast) {
  JPolyLine pl = Make({P(0, 0), P(1, 0), P(2, 0)}, {0.5, -0.25, 0.125});
  pl.reverse();
  EXPECT_THAT(Points(pl.m_Points), ElementsAre(P(2, 0), P(1, 0), P(0, 0)));
  // The segment bulges 0.5 and -0.25 swap places and change sign. The closing segment still joins
  // the last vertex to the first, so 0.125 stays at the end and is only negated.
  EXPECT_THAT(pl.m_Bulges, ElementsAre(0.25, -0.5, -0.125));

  JPolyLine one = Make({P(3, 3)});
  one.reverse();
  EXPECT_THAT(one.m_Bulges, ElementsAre(0.0));

  // The reversed arc is the same arc: its middle point does not move.
  JPolyLine arc = Make({P(0, 0), P(10, 0)}, {1.0});
  JPoint3d before, after;
  arc.getPointAtParam(0.5, before);
  arc.reverse();
  arc.getPointAtParam(0.5, after);
  // Without the sign change the middle would jump from (5, -5) to (5, 5), as the bow side depends
  // on the travel direction.
  EXPECT_THAT(after, Near3(before, 1e-9));
}

TEST(JPolyLineModel, RemoveSameVertexDropsRepeatsAnywhere) {
  JPolyLine pl = Make({P(0, 0), P(5, 0), P(0.000001, 0), P(7, 0)}, {0.1, 0.2, 0.3, 0.4});
  // The third vertex is within tolerance of the first though not next to it. Its own bulge, 0.3,
  // is dropped with it.
  EXPECT_EQ(pl.removeSameVertex(), 1);
  EXPECT_THAT(Points(pl.m_Points), ElementsAre(P(0, 0), P(5, 0), P(7, 0)));
  EXPECT_THAT(pl.m_Bulges, ElementsAre(0.1, 0.2, 0.4));
}

TEST(JPolyLineModel, PatternDataComeFromTheFirstWidths) {
  JPolyLine pl;
  EXPECT_EQ(pl.GetPatternAngle(), 0.0);
  EXPECT_EQ(pl.GetPatternScale(), 0.0);
  pl.m_StartWidths = CDoubleArray{0.75, 9};
  pl.m_EndWidths = CDoubleArray{2.5};
  // The first start width is read as the angle and the first end width as the scale. Later entries
  // are ignored, and empty arrays give 0.
  EXPECT_EQ(pl.GetPatternAngle(), 0.75);
  EXPECT_EQ(pl.GetPatternScale(), 2.5);
}

namespace {

JPolyLine Full() {
  // The arrays differ in length on purpose: the record must restore each with its own count, not
  // the vertex count.
  JPolyLine pl = Make({P(0, 0, 1), P(10, 0.1, 2), P(3, 4, 5)}, {0.5, -0.1}, 1);
  pl.m_StartWidths = CDoubleArray{1.5};
  pl.m_EndWidths = CDoubleArray{2.5, 3.5};
  pl.m_bFill = 1;
  pl.m_sHatch = "Grid 网格";
  pl.m_nEdge = 2;
  pl.m_saExtra = {"e1", ""};
  pl.m_sExtra = "extra";
  pl.m_Normal = P(0, 0.6, 0.8);
  pl.m_nColor = 12;
  pl.m_sLayer = "Layer";
  return pl;
}

// A record as an older version wrote it: the fields up to that version only.
std::string OldPolyRecord(JPolyLine& src, int version) {
  plat::CMemFile file;
  plat::CArchive ar(&file, plat::CArchive::store);
  // Base fields, vertices, bulges and the extra list come before the version number, so a reader
  // has consumed them before it knows the version. Their layout can't depend on it.
  src.JImage::ESerialize(ar);
  src.m_Points.ESerialize(ar);
  src.m_Bulges.ESerialize(ar);
  CStringOpr::ESerialize(ar, src.m_saExtra);
  ar << int32_t{version} << int32_t{src.m_bFill};
  quorview::WriteArchiveText(ar, src.m_sExtra);
  quorview::WriteArchiveText(ar, src.m_sHatch);
  // Each version only appends fields, so a record of version n holds the fields of all lower
  // versions too.
  if (version >= 1) {
    src.m_StartWidths.ESerialize(ar);
    src.m_EndWidths.ESerialize(ar);
  }
  if (version >= 2) ar << int32_t{src.m_bClosed};
  if (version >= 3) src.m_Normal.ESerialize(ar);
  if (version >= 4) ar << int32_t{src.m_nEdge};
  // Closing flushes what the archive still buffers; the bytes must be complete before they are
  // read from the file.
  ar.Close();
  return file.ToString();
}

}  // namespace

TEST(JPolyLineModel, RecordRoundTripsEveryStoredMember) {
  JPolyLine src = Full();
  const std::string bytes = quortest::StoreRecord(src);
  // Today's writer must match version 4 byte for byte. Any change in field order or width shows up
  // here, even if loading is changed to match.
  EXPECT_EQ(bytes, OldPolyRecord(src, 4));
  JPolyLine back;
  ASSERT_EQ(quortest::LoadRecord(back, bytes), 1);
  EXPECT_EQ(back.m_Points, src.m_Points);
  EXPECT_EQ(back.m_Bulges, src.m_Bulges);
  EXPECT_EQ(back.m_bClosed, 1);
  EXPECT_EQ(back.m_StartWidths, src.m_StartWidths);
  EXPECT_EQ(back.m_EndWidths, src.m_EndWidths);
  EXPECT_EQ(back.m_bFill, 1);
  EXPECT_EQ(back.m_sHatch, src.m_sHatch);
  EXPECT_EQ(back.m_nEdge, 2);
  EXPECT_EQ(back.m_saExtra, src.m_saExtra);
  EXPECT_EQ(back.m_sExtra, "extra");
  EXPECT_EQ(back.m_Normal, src.m_Normal);
  EXPECT_EQ(back.m_nColor, 12);
  EXPECT_EQ(back.m_sLayer, "Layer");
}

TEST(JPolyLineModel, OlderRecordsKeepMissingFieldsAndNewerOnesAreRefused) {
  JPolyLine src = Full();
  {
    JPolyLine back;
    back.m_Normal = P(1, 0, 0);
    back.m_nEdge = 1;
    ASSERT_EQ(quortest::LoadRecord(back, OldPolyRecord(src, 2)), 1);
    // The two missing fields behave differently: the normal is reset to the z axis, while the edge
    // keeps its earlier value.
    EXPECT_EQ(back.m_Normal, P(0, 0, 1));
    EXPECT_EQ(back.m_nEdge, 1);  // not in a version-2 record: kept
    EXPECT_EQ(back.m_bClosed, 1);
    EXPECT_EQ(back.m_EndWidths, src.m_EndWidths);
  }
  {
    JPolyLine back;
    back.m_bClosed = 1;
    back.m_StartWidths = CDoubleArray{8};
    ASSERT_EQ(quortest::LoadRecord(back, OldPolyRecord(src, 0)), 1);
    // Version 0 has neither widths nor closed flag, so both keep what was set before loading.
    EXPECT_EQ(back.m_bClosed, 1);
    EXPECT_THAT(back.m_StartWidths, ElementsAre(8.0));
    EXPECT_EQ(back.m_sHatch, src.m_sHatch);
  }
  // Versions 1 and 3 stop right after the widths and the normal.
  for (int version : {1, 3}) {
    SCOPED_TRACE(version);
    JPolyLine back;
    back.m_bClosed = 0;
    back.m_Normal = P(1, 0, 0);
    back.m_nEdge = 1;
    ASSERT_EQ(quortest::LoadRecord(back, OldPolyRecord(src, version)), 1);
    EXPECT_EQ(back.m_StartWidths, src.m_StartWidths);
    EXPECT_EQ(back.m_EndWidths, src.m_EndWidths);
    EXPECT_EQ(back.m_bClosed, version >= 2 ? 1 : 0);
    EXPECT_EQ(back.m_Normal, version >= 3 ? src.m_Normal : P(0, 0, 1));
    EXPECT_EQ(back.m_nEdge, 1);
  }
  JPolyLine fresh;
  // For version 5 the helper writes the same fields as for 4, so the number alone causes the
  // refusal. Negative versions are refused too.
  EXPECT_EQ(quortest::LoadRecord(fresh, OldPolyRecord(src, 5)), 0);
  EXPECT_EQ(quortest::LoadRecord(fresh, OldPolyRecord(src, -1)), 0);
}

TEST(JPolyLineModel, RegisteredFactoryMakesPolylines) {
  // The class has to be registered before the factory can find it by name.
  JPolyLine::RxInit();
  std::unique_ptr<JImage> made(JImage::CreateByA("POLYLINE"));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->IsA(), "POLYLINE");
  EXPECT_EQ(made->IsC(), "CURVE");
}
