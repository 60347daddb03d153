/*
 * Checks what a terrain model hands on once it has its triangles: result solids, cut and fill
 * volumes, texture coordinates, stored level-ground heights, faces split at a level, platform
 * borders, and faces taken from a solid or picked by an outline. The models are the two-face
 * SquareModel or ones built from an empty point array, while the static CTriangle functions get
 * hand-made faces whose areas and heights are easy to work out. CTriangle3 runs on small point
 * sets, with Calculate called before its drawing functions. No test shares a model with another,
 * so their order does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "QuorView/CTriangle.h"
#include "QuorView/CTriangle3.h"
#include "QuorView/JLine.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JSolid.h"
#include "TerrainFixtures.h"
#include "UiRecorder.h"

namespace {

using terrainfix::SquareModel;

TEST(CTriangleResults, SlotsAreMadeOnDemandAndUnknownTypesGiveNull) {
  CTriangle m = SquareModel();
  JDatabase db;
  int created = -1;
  // Asking an empty database for index 2 fills the gap as well: slots 0, 1 and 2 are all made,
  // hence the size of 3 below.
  JImage* third = m.GetResultImage(2, "SOLID", &db, &created);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(created, 1);
  EXPECT_EQ(db.m_ImageArray.GetSize(), 3);
  EXPECT_EQ(m.GetResultImage(2, "SOLID", &db, &created), third);
  EXPECT_EQ(created, 0);
  // With the first of the three solids erased, index 0 counts from the next live one, so a slot
  // index is not a database id. The call below also shows that the created flag may be left out.
  db.OpenId(0)->m_bErase = 1;  // erased solids hold no slot
  EXPECT_EQ(m.GetResultImage(0, "SOLID", &db, nullptr), db.OpenId(1));
  // An unknown type must not leave a half-made slot behind, so the array size is checked again
  // afterwards.
  EXPECT_EQ(m.GetResultImage(0, "NO_SUCH_TYPE", &db, &created), nullptr);
  EXPECT_EQ(db.m_ImageArray.GetSize(), 3);
}

TEST(CTriangleResults, SurfaceSolidSkipsLongFaces) {
  CTriangle m = SquareModel();
  EXPECT_EQ(m.Draw2(nullptr), 2);
  // A null database here reaches the same solid that Draw2(nullptr) filled. The pointer stays in
  // use after the second Draw2, which empties and refills this solid instead of making another.
  auto* s = dynamic_cast<JSolid*>(m.GetResultImage(0, "SOLID", nullptr, nullptr));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->m_Faces.GetSize(), 2);
  EXPECT_EQ(s->m_sLayer, "原始地形");
  EXPECT_EQ(s->m_sName, "face");
  // The network runs clockwise; the surface is seen from above.
  for (int f = 0; f < s->m_Faces.GetSize(); ++f) {
    JPoint3d p[3];
    for (int k = 0; k < 3; ++k) s->m_Faces[f].getVertexAt(k, p[k], 0);
    // Twice the signed plan area from the cross product of two sides; it is positive only when the
    // corners run counter-clockwise seen from above.
    EXPECT_GT((p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x), 0) << f;
    EXPECT_GT(s->m_Faces[f].m_aVertex[0].m_ptNormal.z, 0) << f;
  }
  m.m_dMaxEdgeLen = 12;  // the diagonal is longer
  // The return value is still 2 although no face reaches the solid, so it must not be read as the
  // number of faces drawn.
  EXPECT_EQ(m.Draw2(nullptr), 2);
  EXPECT_EQ(s->m_Faces.GetSize(), 0);
  EXPECT_EQ(m.Draw0Elev1(s->m_Faces, 3).GetSize(), 0);
}

TEST(CTriangleResults, VolumesTexturesAndLevelGround) {
  const JPoint3d a(0, 0, 10), b(4, 0, 10), c(0, 3, 10);
  // The plan triangle has area 4 * 3 / 2 = 6 and lies 2 above the level, giving 12; with the level
  // 2 above it, the sign turns negative for fill.
  EXPECT_NEAR(CTriangle::CalVol(a, b, c, 8, 8, 8), 12, 1e-9);
  EXPECT_NEAR(CTriangle::CalVol(a, b, c, 12, 12, 12), -12, 1e-9);
  // The depths are 1, 0 and -1, so area times mean depth would be 0. The positive result shows
  // that the function does not net the two sides against each other.
  EXPECT_GT(CTriangle::CalVol(a, b, c, 9, 10, 11), 0);  // equal sums count as cut
  JSolid s(JPoint3d(0, 0, 5), JPoint3d(4, 0, 5), JPoint3d(0, 3, 5));
  EXPECT_NEAR(CTriangle::CalVol(&s, 2), 6 * 3, 1e-9);

  JRect src, dst;
  // The source has its top above its bottom, as plan coordinates do, while the target's vertical
  // axis runs the other way. The centre maps to 0.5 under either sense.
  src.left = 0, src.top = 10, src.right = 10, src.bottom = 0;
  dst.left = 0, dst.top = 0, dst.right = 1, dst.bottom = 1;
  const JVertex v = CTriangle::CalcTexture(src, dst, JPoint3d(5, 5, 0));
  EXPECT_NEAR(v.m_ptTexture.x, 0.5, 1e-12);
  EXPECT_NEAR(v.m_ptTexture.y, 0.5, 1e-12);
  EXPECT_NEAR(CTriangle::CalcTexture(src, dst, JPoint3d(0, 0, 0)).m_ptTexture.x, 0, 1e-12);

  CTriangle m = SquareModel();
  // A row holds an x and a height for each corner in turn, so six values are needed. The map leads
  // from a face number to a row index, and a face may be pointed at a later row.
  m.m_aCutGround.push_back(CDoubleArray{1, 2, 3, 4, 5, 6});
  m.m_aCutGround.push_back(CDoubleArray{7, 8, 9, 10, 11, 12});
  m.m_aCutGround.push_back(CDoubleArray{1, 2, 3});
  m.m_mapCutGround[4] = 0;
  m.m_mapCutGround[4] = 1;  // stored again: the later row
  m.m_mapCutGround[5] = 2;  // a short row
  m.m_mapCutGround[6] = 9;  // past the table
  // The 77 shows that only x and z are written: y keeps whatever the caller had there.
  JPoint3d p1(0, 77, 0), p2, p3;
  ASSERT_EQ(m.GetLevelGroundH(p1, p2, p3, 4, 0), 1);
  EXPECT_EQ(p1, JPoint3d(7, 77, 8));
  EXPECT_EQ(p3, JPoint3d(11, 0, 12));
  // The last argument selects the fill tables, which hold nothing for face 4.
  EXPECT_EQ(m.GetLevelGroundH(p1, p2, p3, 4, 1), 0);
  EXPECT_EQ(m.GetLevelGroundH(p1, p2, p3, 5, 0), 0);
  EXPECT_EQ(m.GetLevelGroundH(p1, p2, p3, 6, 0), 0);
}

TEST(CTriangleSplit, CasesAndFacesThatOnlyTouchTheLevel) {
  struct Row {
    double z0, z1, z2;
    // Index of the corner that lies alone on its side of the level; the six rows put each corner
    // there once below and once above.
    int apex;
  };
  for (const Row& r : {Row{10, 10, 0, 2}, Row{0, 10, 10, 0}, Row{10, 0, 10, 1}, Row{10, 0, 0, 0},
                       Row{0, 0, 10, 2}, Row{0, 10, 0, 1}}) {
    JFace3d f(JPoint3d(0, 0, r.z0), JPoint3d(10, 0, r.z1), JPoint3d(0, 10, r.z2));
    JFace3dArray out;
    ASSERT_EQ(CTriangle::SplitFace1(out, f, 5), 1);
    ASSERT_EQ(out.GetSize(), 3);
    double area = 0;
    for (int i = 0; i < 3; ++i) {
      JPoint3d p[3];
      for (int k = 0; k < 3; ++k) out[i].getVertexAt(k, p[k], 0);
      area += std::fabs((p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x)) / 2;
      for (const JPoint3d& q : p) EXPECT_TRUE(std::isfinite(q.z));
    }
    // Half of 10 * 10. Absolute areas are summed, so an overlap or a gap between the pieces would
    // change the total.
    EXPECT_NEAR(area, 50, 1e-9);  // the pieces cover the face without overlap
    // The third piece is the one cut off at the lone corner, and that corner comes last in it, at
    // its original height.
    JPoint3d apex;
    out[2].getVertexAt(2, apex, 0);
    EXPECT_EQ(apex.z, r.apex == 0 ? r.z0 : r.apex == 1 ? r.z1 : r.z2);
  }
  JFace3d f(JPoint3d(0, 0, 0), JPoint3d(10, 0, 10), JPoint3d(0, 10, 10));
  // The caller owns the returned polyline. At level 4 the edges rising from 0 to 10 are cut four
  // tenths of the way along, at (4, 0) and (0, 4).
  std::unique_ptr<JPolyLine> cut(CTriangle::SplitFace2(f, 4));
  ASSERT_NE(cut, nullptr);
  ASSERT_EQ(cut->numVerts(), 2);
  EXPECT_EQ(cut->getPointAt(0).z, 4);
  EXPECT_EQ(cut->getPointAt(1).z, 4);
  // Touching only, wholly on one side, or flat at h: no split, no NaN.
  for (const JFace3d& t : {JFace3d(JPoint3d(0, 0, 5), JPoint3d(1, 0, 5), JPoint3d(0, 1, 9)),
                           JFace3d(JPoint3d(0, 0, 5), JPoint3d(1, 0, 5), JPoint3d(0, 1, 5)),
                           JFace3d(JPoint3d(0, 0, 5), JPoint3d(1, 0, 7), JPoint3d(0, 1, 9)),
                           JFace3d(JPoint3d(0, 0, 6), JPoint3d(1, 0, 7), JPoint3d(0, 1, 9))}) {
    JFace3d copy(t);
    JFace3dArray out;
    EXPECT_EQ(CTriangle::SplitFace1(out, copy, 5), 0);
    EXPECT_EQ(out.GetSize(), 0);
    EXPECT_EQ(CTriangle::SplitFace2(copy, 5), nullptr);
  }
}

// Corner order of the three faces, per case: the table's faces from A, B and the
// corners, with A and B exchanged in case 3, where the test segments are diagonals.
TEST(CTriangleSplit, FacesComeInTheTablesCornerOrder) {
  // Level 5 is halfway between heights 10 and 0, so each crossing is an edge midpoint: A05 on
  // p0-p2, B55 on p1-p2, B50 on p0-p1.
  const JPoint3d A05(0, 5, 5), B55(5, 5, 5), B50(5, 0, 5);
  struct Row {
    const char* name;
    double z0, z1, z2;
    // The first two faces divide the four-sided part, and the third is the triangle at the lone
    // corner. Corner order counts here, not just the set of points.
    JPoint3d faces[3][3];
  };
  // Corners p0 (0, 0), p1 (10, 0), p2 (0, 10) at the row's heights, cut at 5.
  const Row rows[] = {
      {"case 1, apex p2 below",
       10, 10, 0,
       {{A05, B55, {10, 0, 10}}, {A05, {10, 0, 10}, {0, 0, 10}}, {A05, B55, {0, 10, 0}}}},
      {"case 3, apex p1 below: A and B exchanged",
       10, 0, 10,
       {{B50, B55, {0, 10, 10}}, {B50, {0, 10, 10}, {0, 0, 10}}, {B50, B55, {10, 0, 0}}}},
      {"case 4, apex p0 above",
       10, 0, 0,
       {{A05, B50, {10, 0, 0}}, {A05, {10, 0, 0}, {0, 10, 0}}, {A05, B50, {0, 0, 10}}}},
      {"case 6, apex p1 above",
       0, 10, 0,
       {{B50, B55, {0, 10, 0}}, {B50, {0, 10, 0}, {0, 0, 0}}, {B50, B55, {10, 0, 10}}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    JFace3d f(JPoint3d(0, 0, r.z0), JPoint3d(10, 0, r.z1), JPoint3d(0, 10, r.z2));
    JFace3dArray out;
    ASSERT_EQ(CTriangle::SplitFace1(out, f, 5), 1);
    ASSERT_EQ(out.GetSize(), 3);
    for (int i = 0; i < 3; ++i)
      for (int k = 0; k < 3; ++k) {
        JPoint3d q;
        ASSERT_EQ(out[i].getVertexAt(k, q, 0), 1);
        EXPECT_EQ(q, r.faces[i][k]) << "face " << i << " corner " << k;
      }
  }
}

TEST(CTrianglePlatform, BordersByIdAndNearestBorderPoint) {
  JPoint3dArray none;
  CTriangle m(none);
  JPoint3dArray sq(JPoint3d(0, 0, 0), JPoint3d(100, 0, 0), JPoint3d(100, 100, 0), JPoint3d(0, 100, 0));
  const int id = m.m_dbBorder.AddImgToDb(new JPolyLine(sq, 1, -1.0, "", 1.0));
  const int lineId = m.m_dbBorder.AddImgToDb(new JLine(JPoint3d(0, 0, 0), JPoint3d(1, 1, 0), ""));
  JPolyLine* border = m.GetBorder(id);
  ASSERT_NE(border, nullptr);
  EXPECT_EQ(m.GetBorder(lineId), nullptr);  // not a polyline
  EXPECT_EQ(m.GetBorder(7), nullptr);
  EXPECT_EQ(m.GetBorder(-1), nullptr);
  // Index 1 with a last argument of 1 gives vertex 2, the far end of the segment that starts at
  // (100, 0).
  EXPECT_EQ(m.GetBorderPt(id, 1, 1), JPoint3d(100, 100, 0));
  // A failed lookup answers with the origin, which is also a real corner of this border, so the
  // point alone does not tell a caller that the lookup failed.
  EXPECT_EQ(m.GetBorderPt(lineId, 0, 0), JPoint3d(0, 0, 0));
  EXPECT_EQ(m.GetBorderPt(nullptr, 2, 0), JPoint3d(0, 0, 0));

  JPoint3d at;
  double dist = -1;
  // The result is the index of the nearest segment: 0 for the bottom side here, 1 for the right
  // side below, and -1 without a border.
  EXPECT_EQ(m.isPtOnBorder(border, JPoint3d(50, -5, 0), at, dist, 0), 0);
  EXPECT_EQ(at, JPoint3d(50, 0, 0));
  EXPECT_NEAR(dist, 5, 1e-9);
  EXPECT_EQ(m.isPtOnBorder(border, JPoint3d(104, 60, 0), at, dist, 0), 1);
  EXPECT_EQ(at, JPoint3d(100, 60, 0));
  EXPECT_EQ(m.isPtOnBorder(nullptr, JPoint3d(1, 1, 0), at, dist, 0), -1);
  // A border high above the point: its nearest segment point is far in space, so the
  // nearest vertex in plan answers.
  JPoint3dArray high(JPoint3d(0, 0, 100), JPoint3d(100, 0, 100), JPoint3d(100, 100, 100));
  JPolyLine raised(high, 0, -1.0, "", 1.0);
  EXPECT_EQ(m.isPtOnBorder(&raised, JPoint3d(99, 2, 0), at, dist, 0), 1);
  // In this case the index is that of the vertex, and the point comes back at height 0, not at the
  // border's 100. The distance is the plan one: 1 across and 2 along, the root of 5.
  EXPECT_EQ(at, JPoint3d(100, 0, 0));
  EXPECT_NEAR(dist, std::sqrt(5.0), 1e-9);
}

TEST(CTrianglePlatform, FacesFromASolidShareCornersAndSelectByOutline) {
  JFace3dArray faces;
  faces.Add(JFace3d(JPoint3d(0, 0, 1), JPoint3d(10, 0, 2), JPoint3d(0, 10, 3)));
  faces.Add(JFace3d(JPoint3d(10, 0, 2), JPoint3d(10, 10, 4), JPoint3d(0, 10, 3)));
  faces.Add(JFace3d(JVertexArray(JPoint3d(20, 0, 0), JPoint3d(30, 0, 0), JPoint3d(30, 10, 0),
                                 JPoint3d(20, 10, 0))));
  JSolid solid(faces);
  solid.m_sMaterial = "grass";
  JPoint3dArray none;
  CTriangle m(none);
  m.clearFace();
  EXPECT_EQ(m.SetAllFace(nullptr), 0);
  // The two triangles give one each and the four-sided face gives two. The triangles share two
  // corners, leaving 4 points, and the four-sided face adds 4 more.
  ASSERT_EQ(m.SetAllFace(&solid), 4);
  EXPECT_EQ(m.m_aPoint.GetSize(), 8);
  EXPECT_EQ(m.m_aVertex.GetSize(), 8);
  EXPECT_EQ(m.m_sMaterial, "grass");
  // Faces and points are numbered from 1: the last two of four triangles sit at 3 and 4, and the
  // four-sided face's corners are points 5 to 8, split along 5-7.
  EXPECT_EQ(m.m_aFace[3], TagTriangle(5, 6, 7));
  EXPECT_EQ(m.m_aFace[4], TagTriangle(7, 8, 5));
  EXPECT_EQ(m.GetAllFace().GetSize(), 4);
  double z = 0;
  ASSERT_EQ(m.CalculateZ(z, JPoint3d(9, 9, 0)), 1);  // looked up without any message
  // The second face's plane is z = 1 + 0.1 x + 0.2 y, so (9, 9) gives 1 + 0.9 + 1.8.
  EXPECT_NEAR(z, 3.7, 1e-9);

  JFace3dArray all = m.GetAllFace();
  JPoint3dArray outline(JPoint3d(-0.05, -0.05, 0), JPoint3d(10, 0, 0), JPoint3d(10, 10, 0),
                        JPoint3d(0, 10, 0));
  JRect off;
  // A default rectangle sets no limit. Indices come highest first, so faces can be removed in that
  // order without shifting those still to go.
  EXPECT_EQ(CTriangle::FindFaceIn(all, outline, off), (CIntArray{1, 0}));
  JRect full(0, 10, 10, 0);
  EXPECT_EQ(CTriangle::FindFaceIn(all, outline, full), (CIntArray{1, 0}));
  JRect small(0, 10, 9, 0);  // misses a corner of both faces
  EXPECT_TRUE(CTriangle::FindFaceIn(all, outline, small).empty());
  JPoint3dTable outlines;
  outlines.Add(outline);
  plat::CArray<JRect, JRect&> rects;
  // With no rectangle given for the outline, it selects as with the default one above; the two
  // triangles at x from 20 to 30 remain.
  EXPECT_EQ(CTriangle::RemoveFaceIn(all, outlines, rects), 2);
  EXPECT_EQ(all.GetSize(), 2);
}

// A face is under an outline when its corners lie inside it or within the tolerance (0.1)
// of its edges: the same band along a 200 m edge as along a short one, so a corner a metre
// outside the middle of the long edge leaves its face out. In x and in y, at the origin and
// at survey coordinates.
TEST(CTrianglePlatform, FacesBesideALongOutlineEdgeAreNotUnderIt) {
  for (const JPoint3d& o : {JPoint3d(0, 0, 0), JPoint3d(512345.5, 4012345.25, 0)}) {
    for (int axis = 0; axis < 2; ++axis) {
      SCOPED_TRACE(std::string(axis ? "along y" : "along x") + (o.x > 0 ? ", survey" : ", origin"));
      // (along the long edge, away from it into the outline)
      auto at = [&](double u, double v) {
        // Swapping x and y mirrors the figure, so the second round also runs the outline in the
        // opposite sense.
        return axis == 0 ? JPoint3d(o.x + u, o.y + v, 0) : JPoint3d(o.x + v, o.y + u, 0);
      };
      JPoint3dArray outline;
      for (auto [u, v] : {std::pair{0.0, 0.0}, {200.0, 0.0}, {200.0, 100.0}, {0.0, 100.0}}) outline.Add(at(u, v));
      JFace3dArray faces;
      // The summed distance from this corner to the ends of the 200 m edge is only about 0.01 more
      // than the edge itself, so a tolerance of 0.1 on that sum would let it in. The distance has
      // to be measured square to the edge.
      faces.Add(JFace3d(at(100, 5), at(110, 5), at(105, -1)));     // a corner 1 m outside
      faces.Add(JFace3d(at(100, 5), at(110, 5), at(105, -0.05)));  // within the tolerance
      faces.Add(JFace3d(at(100, 5), at(110, 5), at(105, 20)));     // inside
      JRect none;
      EXPECT_EQ(CTriangle::FindFaceIn(faces, outline, none), (CIntArray{2, 1}));
    }
  }
}

TEST(CTriangle3, TrianglesBorderAndFaces) {
  plat::UiRecorder ui;
  // The host refers to the recorder, so the recorder is declared first and outlives it.
  plat::ScopedUiHost host(&ui);
  JPoint3dArray none;
  CTriangle3 empty(none);
  EXPECT_EQ(empty.Calculate(), 0);
  EXPECT_EQ(empty.Draw3dPolyline("L").GetSize(), 0);
  EXPECT_EQ(empty.GetBorder("L").GetSize(), 0);
  JDatabase db0;
  EXPECT_TRUE(empty.DrawFace("L", db0).empty());

  JPoint3dArray tri(JPoint3d(0, 0, 1), JPoint3d(10, 0, 2), JPoint3d(5, 8.660254, 3));
  CTriangle3 t(tri);
  ASSERT_EQ(t.Calculate(), 1);
  JImageArray border = t.GetBorder("B");
  ASSERT_EQ(border.GetSize(), 1);
  auto* ring = dynamic_cast<JPolyLine*>(border[0]);
  ASSERT_NE(ring, nullptr);
  EXPECT_TRUE(ring->isClosed());
  JDatabase db;
  const CIntArray ids = t.DrawFace("F", db);
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_EQ(db.m_ImageArray.GetSize(), 2);
  // DrawFace leaves an erased entry at id 0 beside the solid, so the solid has to be found through
  // the returned ids, not by position.
  EXPECT_EQ(db.OpenId(0)->m_bErase, 1);
  auto* solid = dynamic_cast<JSolid*>(db.OpenId(ids[0]));
  ASSERT_NE(solid, nullptr);
  EXPECT_EQ(solid->m_nMaterial, 14);
  const JPoint3dArray corners = solid->m_Faces[0].m_aVertex.GetPoint(0);
  EXPECT_GT(corners.Area(), 0);  // counter-clockwise in plan

  JPoint3dArray sq(JPoint3d(0, 0, 0), JPoint3d(10, 0, 0), JPoint3d(10, 10, 0), JPoint3d(0, 10, 0));
  CTriangle3 s(sq);
  ASSERT_EQ(s.Calculate(), 2);
  JImageArray lines = s.Draw3dPolyline("P");
  EXPECT_EQ(lines.GetSize(), 2);
  JImageArray b2 = s.GetBorder("B");
  ASSERT_EQ(b2.GetSize(), 1);
  // A closed ring has just the 4 corners; an open one repeats its first point at the end and has
  // 5.
  EXPECT_EQ(dynamic_cast<JPolyLine*>(b2[0])->numVerts(), 4 + (dynamic_cast<JPolyLine*>(b2[0])->isClosed() ? 0 : 1));
  s.m_dMaxEdgeLen = 11;  // the diagonal is too long: nothing is drawn
  EXPECT_EQ(s.Draw3dPolyline("P").GetSize(), 0);
  // The length limit acts on drawing alone: both triangles contain the diagonal of about 14.1 and
  // vanish from the output, yet both are still counted, and the rerun does not add to the earlier
  // result.
  EXPECT_EQ(s.Calculate(), 2);  // a second run gives the same
  EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
