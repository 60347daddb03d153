// Polyline explosion into lines and arcs, width outlines with their fills, and the
// segment plane used for drawing arcs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PolyLineFixtures.h"
#include "QuorView/JArc.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JLine.h"
#include "QuorView/JSolid.h"
#include "QuorView/Tessellation.h"

using polytest::Make;
using polytest::Near3;
using polytest::P;

namespace {

// Empty slots of the list are skipped, and the type name has to match exactly.
int CountOf(JImageArray& list, const std::string& type) {
  int n = 0;
  for (int i = 0; i < list.GetSize(); ++i)
    if (list[i] && list[i]->IsA() == type) ++n;
  return n;
}

// Gives null both for no polyline and for more than one, so a result that is not null proves there
// is exactly one. The pointer is to the entity in the list, not to a copy.
JPolyLine* OnlyPolyline(JImageArray& list) {
  JPolyLine* found = nullptr;
  for (int i = 0; i < list.GetSize(); ++i)
    if (list[i] && list[i]->IsA() == "POLYLINE") {
      if (found) return nullptr;
      found = static_cast<JPolyLine*>(list[i]);
    }
  return found;
}

}  // namespace

TEST(JPolyLineExplode, OnePiecePerSegmentIncludingTheClosingOne) {
  struct Case {
    const char* name;
    JPolyLine pl;
    int pieces;
  };
  // A fill needs a closed boundary, so this open polyline explodes into three pieces, one more
  // than the same points without the fill.
  JPolyLine filled = Make({P(0, 0), P(10, 0), P(10, 10)});
  filled.m_bFill = 1;
  // Segments that are too short give no piece, and the limit lies between 0.003 and 0.004. The
  // closing segment obeys it too: where the last vertex equals the first it has length zero, so
  // two pieces remain instead of three.
  const Case cases[] = {
      {"open", Make({P(0, 0), P(10, 0), P(10, 10)}), 2},
      {"closed", Make({P(0, 0), P(10, 0), P(10, 10)}, {}, 1), 3},
      {"closed, last equals first", Make({P(0, 0), P(10, 0), P(0, 0)}, {}, 1), 2},
      {"filled", filled, 3},
      {"one vertex", Make({P(1, 1)}), 0},
      {"segment 0.003 long", Make({P(0, 0), P(0.003, 0), P(5, 0)}), 1},
      {"segment 0.004 long", Make({P(0, 0), P(0.004, 0), P(5, 0)}), 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    JImageArray parts = c.pl.explode(1);
    EXPECT_EQ(parts.GetSize(), c.pieces);
  }
}

TEST(JPolyLineExplode, BulgesBecomeArcsThatKeepColourLayerAndNormal) {
  // The limit for a straight segment lies between the first two bulges: 1e-11 still gives a line,
  // 1e-9 already an arc. The bulge of -1 makes a half circle over the chord from 20 to 30, with
  // radius 5 and centre (25, 0).
  JPolyLine pl = Make({P(0, 0), P(10, 0), P(20, 0), P(30, 0)}, {1e-11, 1e-9, -1.0});
  pl.m_nColor = 3;
  pl.m_sLayer = "Pipes";
  pl.m_dWidth = 0.5;
  JImageArray parts = pl.explode(1);
  ASSERT_EQ(parts.GetSize(), 3);
  EXPECT_EQ(parts[0]->IsA(), "LINE");
  EXPECT_EQ(parts[1]->IsA(), "ARC");
  EXPECT_EQ(parts[2]->IsA(), "ARC");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(parts[i]->m_nColor, 3);
    EXPECT_EQ(parts[i]->m_sLayer, "Pipes");
    EXPECT_EQ(parts[i]->m_dWidth, 0.0);  // no width is carried to the pieces
  }
  auto* half = static_cast<JArc*>(parts[2]);
  EXPECT_NEAR(half->m_dRadius, 5.0, 1e-9);
  EXPECT_THAT(half->m_ptCenter, Near3(P(25, 0), 1e-9));
  EXPECT_EQ(half->m_Normal, P(0, 0, 1));
  JPoint3d s, e;
  // The normal stays up although a negative bulge runs clockwise, and start and end still follow
  // the direction of the polyline.
  half->getPointStart(s);
  half->getPointEnd(e);
  EXPECT_THAT(s, Near3(P(20, 0), 1e-9));
  EXPECT_THAT(e, Near3(P(30, 0), 1e-9));
  // A negative bulge bows to the left of the travel direction.
  EXPECT_THAT(half->GetPointArcCenter(), Near3(P(25, 5), 1e-9));
}

TEST(JPolyLineExplode, SmoothedExplosionFollowsTheArcWithLines) {
  JPolyLine pl = Make({P(0, 0), P(10, 0)}, {1.0});
  // With 0 the arcs are replaced by lines, while explode(1) keeps them as arcs.
  JImageArray parts = pl.explode(0);
  ASSERT_GT(parts.GetSize(), 4);
  EXPECT_EQ(CountOf(parts, "LINE"), parts.GetSize());
  for (int i = 0; i < parts.GetSize(); ++i) {
    auto* line = static_cast<JLine*>(parts[i]);
    // Both ends of each line lie on the circle of radius 5 around (5, 0), so the lines are chords
    // of the arc and not tangents.
    EXPECT_NEAR((line->m_StartPoint - P(5, 0)).length(), 5.0, 1e-9);
    EXPECT_NEAR((line->m_EndPoint - P(5, 0)).length(), 5.0, 1e-9);
  }
  EXPECT_THAT(static_cast<JLine*>(parts[0])->m_StartPoint, Near3(P(0, 0), 1e-9));
  EXPECT_THAT(static_cast<JLine*>(parts[parts.GetSize() - 1])->m_EndPoint, Near3(P(10, 0), 1e-9));
}

TEST(JPolyLineExplode, SmoothedPointsOfAHugeArcStayWithinThePieceCap) {
  // A half circle of radius 10^7 cut into pieces of 10^-4 would need 3 * 10^11 points.
  JPolyLine pl = Make({P(-1e7, 0), P(1e7, 0)}, {1.0});
  const JPoint3dArray pts = pl.GetPoint(1, 24.0, 1e-4);
  EXPECT_GT(pts.GetSize(), 2);
  // A run of n segments has n + 1 points, hence the one above the cap.
  EXPECT_LE(pts.GetSize(), quorview::kMaxCurveSegments + 1);
}

TEST(JPolyLineExplode, FillOfAHugeArcWithATinyPieceLengthStaysBounded) {
  // The entity's smoothing settings come from scripts: a piece length just above the
  // threshold on a radius of 10^6 would ask for 10^11 points without the cap.
  JPolyLine pl = Make({P(-1e6, 0), P(1e6, 0)}, {1.0}, 1);
  // The half circle is pi * 10^6 long, and cut into pieces of 2e-5 it would need about 1.6 * 10^11
  // of them.
  pl.m_bFill = 1;
  pl.m_dSmoothLen = 2e-5;
  JDatabase db;
  pl.explodeWidth(db, 1);
  ASSERT_EQ(CountOf(db.m_ImageArray, "SOLID"), 1);
  for (int i = 0; i < db.m_ImageArray.GetSize(); ++i) {
    if (db.m_ImageArray[i]->IsA() != "SOLID") continue;
    // Cutting a simple polygon of n points into triangles takes n - 2 of them, so the number of
    // faces follows the number of points, and twice the cap leaves some slack.
    EXPECT_LE(static_cast<JSolid*>(db.m_ImageArray[i])->m_Faces.GetSize(),
              2 * quorview::kMaxCurveSegments);
  }
}

TEST(JPolyLineExplode, ConstantWidthGivesOneClosedOutlineAndOneFill) {
  JPolyLine pl = Make({P(0, 0), P(10, 0)});
  pl.m_dWidth = 2;
  pl.m_nColor = 6;
  JDatabase db;
  EXPECT_EQ(pl.explodeWidth(db, 1), 1);
  JImageArray& list = db.m_ImageArray;
  EXPECT_EQ(CountOf(list, "SOLID"), 1);
  JPolyLine* outline = OnlyPolyline(list);
  ASSERT_NE(outline, nullptr);
  EXPECT_EQ(outline->m_bClosed, 1);
  EXPECT_EQ(outline->m_nColor, 6);
  // The outline already stands for the width; a width of its own would widen the area a second
  // time.
  EXPECT_EQ(outline->m_dWidth, 0.0);
  EXPECT_EQ(outline->numVerts(), 4);
  // The corners have to be (0, 1), (0, -1), (10, 1) and (10, -1); where the outline starts and
  // which way it runs is left open.
  for (const auto& p : outline->m_Points) {
    EXPECT_NEAR(std::fabs(p.y), 1.0, 1e-9);
    EXPECT_TRUE(std::fabs(p.x) < 1e-9 || std::fabs(p.x - 10) < 1e-9);
  }
  // The cached extent is that of the area.
  EXPECT_NEAR(pl.m_Rect.bottom, -1.0, 1e-9);
  EXPECT_NEAR(pl.m_Rect.top, 1.0, 1e-9);
  EXPECT_NEAR(pl.m_Rect.right, 10.0, 1e-9);
}

TEST(JPolyLineExplode, EdgeModeChoosesOutlineOrFill) {
  struct Case {
    int edge, withFill, solids, outlines;
  };
  // Edge mode 0 gives both parts, 1 the fill alone and 2 the outline alone. The second argument of
  // explodeWidth can only take the fill away: with mode 2 it is 1 and still no solid appears.
  const Case cases[] = {{0, 1, 1, 1}, {0, 0, 0, 1}, {1, 1, 1, 0}, {2, 1, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edge);
    JPolyLine pl = Make({P(0, 0), P(10, 0), P(10, 10)});
    pl.m_dWidth = 1;
    pl.m_nEdge = c.edge;
    JDatabase db;
    pl.explodeWidth(db, c.withFill);
    EXPECT_EQ(CountOf(db.m_ImageArray, "SOLID"), c.solids);
    EXPECT_EQ(CountOf(db.m_ImageArray, "POLYLINE"), c.outlines);
  }
}

// The start width is 0 and no constant width is set, so the end width of 4 alone has to keep the
// segment from being treated as thin. It reaches 2 to each side at x = 10.
TEST(JPolyLineExplode, EndWidthsAloneMakeAnArea) {
  JPolyLine pl = Make({P(0, 0), P(10, 0)});
  pl.m_StartWidths = CDoubleArray{0.0};
  pl.m_EndWidths = CDoubleArray{4.0};
  JDatabase db;
  pl.explodeWidth(db, 0);
  EXPECT_EQ(CountOf(db.m_ImageArray, "LINE"), 0);
  ASSERT_EQ(CountOf(db.m_ImageArray, "POLYLINE"), 1);
  EXPECT_NEAR(pl.GetBox().GetRect().top, 2.0, 1e-9);
  EXPECT_NEAR(pl.GetBox().GetRect().bottom, -2.0, 1e-9);
}

TEST(JPolyLineExplode, ThinPolylineAddsItsPiecesAndAFillWhenFilled) {
  JPolyLine pl = Make({P(0, 0), P(4, 0), P(4, 3)}, {}, 1);
  JDatabase plain;
  // Asking for the fill is not enough: as long as m_bFill is not set, a thin polyline gives its
  // three lines and no solid.
  pl.explodeWidth(plain, 1);
  EXPECT_EQ(plain.m_ImageArray.GetSize(), 3);
  EXPECT_EQ(CountOf(plain.m_ImageArray, "LINE"), 3);

  pl.m_bFill = 1;
  pl.m_nColor = 2;
  // A second database keeps the pieces of the first call out of the count.
  JDatabase filled;
  pl.explodeWidth(filled, 1);
  ASSERT_EQ(CountOf(filled.m_ImageArray, "SOLID"), 1);
  JSolid* solid = nullptr;
  for (int i = 0; i < filled.m_ImageArray.GetSize(); ++i)
    if (filled.m_ImageArray[i]->IsA() == "SOLID")
      solid = static_cast<JSolid*>(filled.m_ImageArray[i]);
  EXPECT_EQ(solid->m_nColor, 2);
  EXPECT_GE(solid->m_Faces.GetSize(), 1);
  // A plain fill carries the colour of the polyline and names no material, unlike the image fill.
  EXPECT_TRUE(solid->m_sMaterial.empty());
}

TEST(JPolyLineExplode, ImageFillAddsANamedMaterialWithTheImageFile) {
  JPolyLine pl = Make({P(0, 0), P(4, 0), P(4, 3)}, {}, 1);
  pl.m_bFill = 1;
  pl.m_nEdge = 3;
  pl.m_sHatch = "tiles.png";
  pl.m_nId = 17;
  JDatabase db;
  pl.explodeWidth(db, 1);
  // The name ends in the id of the polyline, here 17, which keeps the materials of polylines with
  // different ids apart. The index is checked before the cast, since a negative one would turn
  // into a huge size_t.
  const int at = db.m_MaterialArray.FindByName("TEMP_IMAGE_17");
  ASSERT_GE(at, 0);
  const JMaterial& m = db.m_MaterialArray[static_cast<size_t>(at)];
  ASSERT_GE(m.m_saTexture.size(), 2u);
  EXPECT_EQ(m.m_saTexture[1], "tiles.png");
  int solids = 0;
  for (int i = 0; i < db.m_ImageArray.GetSize(); ++i) {
    if (db.m_ImageArray[i]->IsA() != "SOLID") continue;
    ++solids;
    // The solid finds its image through this name alone, so it has to equal the name of the
    // material exactly.
    EXPECT_EQ(static_cast<JSolid*>(db.m_ImageArray[i])->m_sMaterial, "TEMP_IMAGE_17");
  }
  EXPECT_EQ(solids, 1);
}

TEST(JPolyLineExplode, EntityExplodeHandsBackOutlineAndFillDetached) {
  JPolyLine pl = Make({P(0, 0), P(10, 0)});
  pl.m_dWidth = 2;
  // Without an argument the width counts and the result is the area, while explode(1) gives pieces
  // along the centre line. The pieces must not refer to a database.
  JImageArray parts = pl.explode();
  EXPECT_EQ(CountOf(parts, "SOLID"), 1);
  EXPECT_EQ(CountOf(parts, "POLYLINE"), 1);
  for (int i = 0; i < parts.GetSize(); ++i) EXPECT_EQ(parts[i]->GetDatabase(), nullptr);
}

// The index passed to GetVector is that of the vertex where the segment ends, so 1 means the first
// segment. Two points, points on one line and an index past the end do not define a plane, and the
// normal of the polyline is used.
TEST(JPolyLineExplode, SegmentPlaneFallsBackToTheCurveNormal) {
  JPolyLine two = Make({P(0, 0), P(1, 0)});
  two.m_Normal = P(0, 1, 0);
  EXPECT_EQ(JPoint3d(two.GetVector(two.m_Points, 1)), P(0, 1, 0));

  JPolyLine straight = Make({P(0, 0), P(1, 0), P(2, 0), P(3, 0)});
  EXPECT_EQ(JPoint3d(straight.GetVector(straight.m_Points, 2)), P(0, 0, 1));
  EXPECT_EQ(JPoint3d(straight.GetVector(straight.m_Points, 99)), P(0, 0, 1));

  // A turn to the right in plan: the plane's normal points down.
  JPolyLine turn = Make({P(0, 0), P(1, 0), P(1, -1)});
  EXPECT_THAT(JPoint3d(turn.GetVector(turn.m_Points, 2)), Near3(P(0, 0, -1), 1e-12));
  // The first segment of an open polyline takes the plane of the first three points;
  // of a closed one, the plane through the last point and the first two.
  EXPECT_THAT(JPoint3d(turn.GetVector(turn.m_Points, 1)), Near3(P(0, 0, -1), 1e-12));
  // The last point (0, 0, 1) and the first two give the directions (0, 0, -1) and (1, 0, 0), whose
  // cross product is (0, -1, 0). The first three points would give a normal pointing up instead.
  JPolyLine vertical = Make({P(0, 0), P(1, 0), P(5, 5), P(0, 0, 1)}, {}, 1);
  EXPECT_THAT(JPoint3d(vertical.GetVector(vertical.m_Points, 1)), Near3(P(0, -1, 0), 1e-12));
}

// The extent of a thin polyline holds every vertex, whatever the length of its
// segments and wherever it lies.
TEST(JPolyLineExplode, ExtentHoldsEveryVertexOfShortSegments) {
  for (const JPoint3d& o : {JPoint3d(0, 0, 0), JPoint3d(512345.25, 4012345.75, 87.5)}) {
    // Millimetre steps (squared lengths of 1e-6 and less) and one bulged step.
    JPolyLine pl = Make({P(o.x, o.y), P(o.x + 0.001, o.y), P(o.x + 0.002, o.y + 0.0005),
                         P(o.x + 0.002, o.y + 0.0015)});
    // The steps are about 0.001 long, and explode(1) drops segments of 0.003. An extent put
    // together from those pieces would miss these vertices.
    const JRect r = pl.GetBox().GetRect();
    EXPECT_NEAR(r.left, o.x, 1e-9);
    EXPECT_NEAR(r.right, o.x + 0.002, 1e-9);
    EXPECT_NEAR(r.bottom, o.y, 1e-9);
    EXPECT_NEAR(r.top, o.y + 0.0015, 1e-9);
    JPolyLine arc = Make({P(o.x, o.y), P(o.x + 0.002, o.y)}, {1.0, 0.0});
    // A half circle of 1 mm radius below or above the chord.
    const JRect a = arc.GetBox().GetRect();
    // Only the height is compared, which is the radius of 0.001 for a chord of 0.002, so the side
    // of the bow does not matter.
    EXPECT_NEAR(a.top - a.bottom, 0.001, 1e-9);
    EXPECT_NEAR(a.right - a.left, 0.002, 1e-9);
  }
}
