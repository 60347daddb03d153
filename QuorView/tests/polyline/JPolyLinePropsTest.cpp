// Polyline properties by key, text form, grips, transforms, rectangle selection,
// crossings and the drawing point list.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PolyLineFixtures.h"
#include "QuorView/JLine.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JRecordRenderer.h"
#include "QuorView/JRenderer.h"

using polytest::Make;
using polytest::Near3;
using polytest::P;
using polytest::Points;
using ::testing::ElementsAre;

// Exercises the ways a polyline is read and changed from outside: string keys, a one-line text
// form, grips, matrices, selection rectangles and crossings. In the texts, commas separate
// coordinates, colons separate list items and "=|=" separates fields. Edits change the vertices,
// on which a cached extent and a display list depend, so several tests fill these first and then
// check that an edit renews or releases them. The last tests cover the point list for drawing and
// the normal derived from the vertices.
TEST(JPolyLineProps, KeysReadAndWriteTheirMembers) {
  JPolyLine pl = Make({P(0, 0), P(10, 0)});
  EXPECT_EQ(pl.GetEnt("10"), "0,0,0:10,0,0");
  // The new list replaces the old one whole, so the vertex count may change, here from two to
  // three.
  EXPECT_EQ(pl.SetEnt("10", "1,1,0:2,2,0:3,3,0"), 1);
  EXPECT_THAT(Points(pl.m_Points), ElementsAre(P(1, 1), P(2, 2), P(3, 3)));

  struct Case {
    const char* key;
    const char* value;
  };
  // Number keys and word keys reach the same members. Each value is already in the form the getter
  // writes, so plain text comparison works.
  const Case cases[] = {{"42", "0.5:-1"}, {"Bulge", "0.5:-1"}, {"40", "1:2"},  {"41", "3"},
                        {"43", "2.5"},    {"width", "2.5"},    {"fill", "1"},  {"2", "ANSI31"},
                        {"Hatch", "x"},   {"IMAGE", "a.png"},  {"close", "1"}, {"70", "1"},
                        {"Edge", "3"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    JPolyLine t = Make({P(0, 0), P(1, 0)});
    EXPECT_EQ(t.SetEnt(c.key, c.value), 1);
    EXPECT_EQ(t.GetEnt(c.key), c.value);
  }
  // Word keys ignore case: "bulge" here and "Bulge" above set the same list.
  pl.SetEnt("bulge", "0.25:0:-0.5");
  EXPECT_THAT(pl.m_Bulges, ElementsAre(0.25, 0.0, -0.5));
  pl.SetEnt("CLOSE", "1");
  EXPECT_EQ(pl.m_bClosed, 1);
  pl.SetEnt("43", "1.5");
  EXPECT_EQ(pl.m_dWidth, 1.5);
  pl.SetEnt("EDGE", "junk");
  EXPECT_EQ(pl.m_nEdge, 0);
}

TEST(JPolyLineProps, OtherKeysGoToTheEntityBaseAndAnEmptyKeyIsRefused) {
  JPolyLine pl = Make({P(0, 0), P(10, 0)}, {0.5});
  EXPECT_EQ(pl.SetEnt("", "x"), 0);
  // Keys are not trimmed: with the trailing space this is not key 42, and the bulges stay.
  pl.SetEnt("42 ", "9");
  EXPECT_THAT(pl.m_Bulges, ElementsAre(0.5));
  EXPECT_EQ(pl.SetEnt("COLOR", "4"), 1);
  EXPECT_EQ(pl.m_nColor, 4);
  // Copying to a plain JImage gives the base class's own answer to compare with.
  EXPECT_EQ(pl.GetEnt("COLOR"), JImage(pl).GetEnt("COLOR"));
}

TEST(JPolyLineProps, EditsByKeyRefreshTheExtent) {
  JPolyLine pl = Make({P(0, 0), P(10, 5)});
  // This first call caches the extent, so an edit that failed to refresh it would still show 10
  // below.
  EXPECT_NEAR(pl.GetRect().right, 10, 1e-9);
  pl.SetEnt("10", "0,0,0:30,40,0");
  EXPECT_NEAR(pl.GetRect().right, 30, 1e-9);
  EXPECT_NEAR(pl.GetRect().top, 40, 1e-9);
  pl.MoveHandleTo(2, P(50, 60));
  EXPECT_NEAR(pl.GetRect().top, 60, 1e-9);
}

TEST(JPolyLineProps, TextFormHasElevenFieldsWithSixDecimals) {
  // The third vertex tests rounding: 1e-7 becomes 0 and 0.1 + 0.2 becomes 0.3. Trailing zeros are
  // dropped.
  JPolyLine pl = Make({P(0, 0), P(10.5, 2), P(1e-7, 0.1 + 0.2, -3)}, {0.5, 0}, 1);
  pl.m_dWidth = 0.25;
  pl.m_sLayer = "Kerb";
  pl.m_nColor = 7;
  pl.m_sHatch = "Solid";
  pl.m_StartWidths = CDoubleArray{1};
  pl.m_EndWidths = CDoubleArray{2, 1.0 / 3};
  const std::string text = pl.GetDataToString();
  EXPECT_EQ(text,
            "POLYLINE=|=0,0,0:10.5,2,0:0,0.3,-3=|=0.5:0=|=0.25=|=0=|=Kerb=|=7=|=Solid=|=1=|=2:"
            "0.333333=|=1");

  JPolyLine back;
  EXPECT_EQ(back.SetDataByString(text), 1);
  EXPECT_EQ(back.m_Points[2].x, 0);
  EXPECT_EQ(back.m_Points[2].y, 0.3);
  EXPECT_EQ(back.m_EndWidths[1], 0.333333);
  // Precision is lost only in the first writing: 1/3 comes back as 0.333333, and writing that
  // again gives the same text.
  EXPECT_EQ(back.GetDataToString(), text);
  EXPECT_EQ(back.m_bClosed, 1);
  EXPECT_EQ(back.m_sLayer, "Kerb");
  // The extent is rebuilt from the new vertices.
  EXPECT_TRUE(back.m_Rect == pl.GetRect());
  EXPECT_GT(back.m_Rect.right, 10.5);
}

TEST(JPolyLineProps, ShortTextFormReplacesOnlyTheFieldsItHolds) {
  JPolyLine pl = Make({P(0, 0), P(1, 0)}, {0.5}, 1);
  pl.m_sLayer = "A";
  pl.m_nColor = 3;
  pl.m_StartWidths = CDoubleArray{2};
  pl.m_bFill = 1;
  pl.m_sHatch = "ANSI31";
  // Only the tag and the vertices are present. The bulge list is not adjusted either: one bulge
  // now serves three vertices.
  EXPECT_EQ(pl.SetDataByString("POLYLINE=|=5,5,0:6,6,0:7,7,0"), 1);
  EXPECT_EQ(pl.numVerts(), 3);
  EXPECT_THAT(pl.m_Bulges, ElementsAre(0.5));
  EXPECT_EQ(pl.m_sLayer, "A");
  EXPECT_EQ(pl.m_nColor, 3);
  EXPECT_EQ(pl.m_bClosed, 1);
  EXPECT_EQ(pl.m_bFill, 1);
  EXPECT_EQ(pl.m_sHatch, "ANSI31");
  EXPECT_THAT(pl.m_StartWidths, ElementsAre(2.0));
  EXPECT_EQ(pl.SetDataByString(""), 0);
}

TEST(JPolyLineProps, HandlesAreTheVerticesAfterTheBaseHandle) {
  JPolyLine pl = Make({P(0, 0), P(1, 0), P(1, 1), P(4, 2)});
  // Handle 0 belongs to the base class, so handle n is vertex n - 1 and four vertices give five
  // handles.
  EXPECT_EQ(pl.GetHandleCount(), 5);
  EXPECT_EQ(pl.GetHandle(4), P(4, 2));
  EXPECT_EQ(pl.GetHandle(1), P(0, 0));
  EXPECT_EQ(pl.GetHandle(0), pl.JImage::GetHandle(0));
  EXPECT_EQ(pl.GetHandleCursor(9), JCursor::SizeAll);
  EXPECT_EQ(pl.GetHandleCursor(0), JCursor::SizeAll);

  const JPoint3d h = pl.GetHandle(0);
  // Dragging handle 0 shifts the whole polyline by the distance from the handle's old place. Only
  // x and y are applied: the 30 in z is dropped.
  pl.MoveHandleTo(0, h + P(10, 20, 30));
  EXPECT_THAT(Points(pl.m_Points), ElementsAre(P(10, 20), P(11, 20), P(11, 21), P(14, 22)));
  // A vertex handle, in contrast, takes the new z as well.
  pl.MoveHandleTo(2, P(7, 8, 9));
  EXPECT_EQ(pl.m_Points[1], P(7, 8, 9));
  pl.MoveHandleTo(9, P(0, 0));
  EXPECT_EQ(pl.numVerts(), 4);

  JPolyLine moved = Make({P(1, 1, 5), P(2, 2, 5)});
  // The rectangle's y runs the other way, so -4 moves the vertices up by 4. Their z stays 5.
  moved.MoveTo(JRect(P(0, 0), P(3, -4)));  // carries (3, 4)
  EXPECT_THAT(Points(moved.m_Points), ElementsAre(P(4, 5, 5), P(5, 6, 5)));
}

TEST(JPolyLineProps, TransformMovesVerticesAndNormalAndMirrorsArcsCorrectly) {
  JPolyLine pl = Make({P(0, 0), P(10, 0), P(10, 10)}, {1.0, 0.5});
  JMatrix move;
  move.Translation(P(0, 0), P(5, 5, 1));
  EXPECT_EQ(pl.transformBy(move), 0);
  EXPECT_THAT(Points(pl.m_Points), ElementsAre(P(5, 5, 1), P(15, 5, 1), P(15, 15, 1)));
  // A normal is a direction, so a translation must not change it.
  EXPECT_EQ(pl.m_Normal, P(0, 0, 1));

  // A mirror in the plane x = 0: every point of the path, arcs included, lands on
  // its mirror image.
  JPolyLine arc = Make({P(0, 0), P(10, 0), P(10, 10)}, {1.0, -0.5});
  JMatrix mirror;
  mirror.Scaling(-1, 1, 1);
  std::vector<JPoint3d> before;
  // The expected points are taken before the transform, from inside both arcs. Vertices alone
  // would not show an arc that bows to the wrong side after the mirror.
  for (double t : {0.25, 0.5, 0.75, 1.25, 1.5}) {
    JPoint3d p;
    arc.getPointAtParam(t, p);
    before.push_back(P(-p.x, p.y, p.z));
  }
  arc.transformBy(mirror);
  size_t k = 0;
  for (double t : {0.25, 0.5, 0.75, 1.25, 1.5}) {
    SCOPED_TRACE(t);
    JPoint3d p;
    arc.getPointAtParam(t, p);
    EXPECT_THAT(p, Near3(before[k++], 1e-9));
  }

  JPolyLine tilted = Make({P(0, 0), P(1, 0)});
  JMatrix turn;
  // This turns the z axis onto the y axis, and the default normal has to follow.
  turn.Rotating(JVector(0, 0, 1, 0), JVector(0, 1, 0, 0));
  tilted.transformBy(turn);
  EXPECT_THAT(tilted.m_Normal, Near3(P(0, 1, 0), 1e-12));
}

TEST(JPolyLineProps, TransformAndEditsHandTheDisplayListBack) {
  JRecordRenderer renderer;
  // The scope is declared after the renderer and before the polyline. Destruction runs in reverse,
  // so the polyline goes while the renderer is still in place.
  JRendererScope scope(&renderer);
  // Lists handed back by earlier tests are not this test's business.
  renderer.FlushReleased();
  renderer.deleted.clear();
  JPolyLine pl = Make({P(0, 0), P(10, 0)});
  JBoundingBox box;
  pl.Render(P(0, 0), box, 0, 0);
  const int first = pl.m_nDisplayList;
  ASSERT_GT(first, 0);
  pl.Render(P(0, 0), box, 0, 0);
  // A second rendering frees the list it replaces.
  EXPECT_THAT(renderer.deleted, ElementsAre(first));
  const int second = pl.m_nDisplayList;

  JMatrix m;
  m.Translation(P(0, 0), P(1, 0));
  pl.transformBy(m);
  // The polyline gives up its id at once, but the renderer deletes the list only when
  // FlushReleased runs.
  EXPECT_EQ(pl.m_nDisplayList, -1);
  renderer.FlushReleased();
  EXPECT_THAT(renderer.deleted, ElementsAre(first, second));

  pl.Render(P(0, 0), box, 0, 0);
  const int third = pl.m_nDisplayList;
  pl.SetEnt("10", "0,0,0:5,5,0");
  EXPECT_EQ(pl.m_nDisplayList, -1);
  renderer.FlushReleased();
  EXPECT_THAT(renderer.deleted, ElementsAre(first, second, third));
  // Each of the three lists was deleted exactly once and none is left over.
  EXPECT_TRUE(renderer.LiveLists().empty());
}

TEST(JPolyLineProps, RectangleSelectionWindowAndCrossing) {
  // An arc from (0,0) to (10,0) bowing down to y = -5, then up to (10, 10), closed.
  JPolyLine pl = Make({P(0, 0), P(10, 0), P(10, 10)}, {1.0}, 1);
  pl.GetRect();
  struct Case {
    const char* name;
    JRect r;
    int hit;
  };
  // The selection mode is encoded in the rectangle itself: left greater than right means crossing,
  // where touching is enough. An ordinary rectangle is a window and must enclose everything.
  auto crossing = [](double l, double t, double r, double b) {
    JRect rect;
    rect.left = r;  // right of the right edge: crossing selection
    rect.right = l;
    rect.top = t;
    rect.bottom = b;
    return rect;
  };
  auto window = [](double l, double t, double r, double b) {
    JRect rect;
    rect.left = l;
    rect.right = r;
    rect.top = t;
    rect.bottom = b;
    return rect;
  };
  // The second window holds all three vertices but ends at y = -1, so the bow down to -5 sticks
  // out. The closing side runs along y = x and is met at (5, 5). A rectangle inside the area that
  // touches no side is no hit.
  const Case cases[] = {
      {"window around all", window(-1, 11, 11, -6), 1},
      {"window around part", window(-1, 11, 11, -1), 0},
      {"crossing through a straight side", crossing(9, 6, 11, 4), 1},
      {"crossing through the closing side", crossing(4, 5.5, 6, 4.5), 1},
      {"crossing through the bow only", crossing(4, -4, 6, -6), 1},
      {"crossing beside the polyline", crossing(20, 6, 22, 4), 0},
      {"crossing inside the area", crossing(6, 2, 8, 1), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pl.Intersects(c.r), c.hit);
  }
}

TEST(JPolyLineProps, CrossingsWithExtensionsOnlyAtTheEnds) {
  JPolyLine pl = Make({P(0, 0), P(10, 0), P(10, 10)});
  // The vertical line x = -2 meets only the extension of the first piece.
  JLine beforeStart(P(-2, -5), P(-2, 5), "");
  EXPECT_EQ(pl.Inter(&beforeStart, 0).GetSize(), 0);
  // The second argument 1 lets the end pieces run on beyond their ends.
  JPoint3dArray ext = pl.Inter(&beforeStart, 1);
  ASSERT_EQ(ext.GetSize(), 1);
  EXPECT_THAT(ext[0], Near3(P(-2, 0), 1e-9));
  // A crossing on a piece itself counts in either mode.
  JLine across(P(5, 5), P(20, 5), "");
  JPoint3dArray on = pl.Inter(&across, 0);
  ASSERT_EQ(on.GetSize(), 1);
  EXPECT_THAT(on[0], Near3(P(10, 5), 1e-9));

  // A middle piece's extension never counts.
  JPolyLine three = Make({P(0, -5), P(0, 0), P(10, 0), P(10, -5)});
  JLine far(P(20, -1), P(20, 1), "");
  // The middle piece, prolonged, would meet x = 20 at (20, 0). The end pieces are parallel to that
  // line and give nothing.
  EXPECT_EQ(three.Inter(&far, 1).GetSize(), 0);
  JPolyLine farPolyline = Make({P(20, -1), P(20, 1)});
  EXPECT_EQ(three.Inter(&farPolyline, 1).GetSize(), 0);
  // Between the end pieces of two polylines extensions count.
  JPolyLine endOn = Make({P(-1, -9), P(1, -9)});
  JPoint3dArray ends = three.Inter(&endOn, 1);
  // Both end pieces reach y = -9 only when prolonged. The second point, x = 10, also needs the
  // other polyline prolonged beyond x = 1.
  ASSERT_EQ(ends.GetSize(), 2);
  EXPECT_THAT(ends[0], Near3(P(0, -9), 1e-9));
  EXPECT_THAT(ends[1], Near3(P(10, -9), 1e-9));

  // Crossings with another polyline, repeated points once.
  JPolyLine other = Make({P(5, -5), P(5, 5), P(15, 5)});
  JPoint3dArray both = pl.Inter(&other, 0);
  ASSERT_EQ(both.GetSize(), 2);
  EXPECT_THAT(both[0], Near3(P(5, 0), 1e-9));
  EXPECT_THAT(both[1], Near3(P(10, 5), 1e-9));
}

TEST(JPolyLineProps, DrawingPointListRepeatsTheFirstPointOfAClosedRing) {
  JPolyLine closed = Make({P(0, 0), P(1, 0), P(1, 1)}, {}, 1);
  EXPECT_EQ(closed.GetPoint(0, 0, 0).GetSize(), 4);
  JPolyLine filled = Make({P(0, 0), P(1, 0), P(1, 1)});
  filled.m_bFill = 1;
  // Fill alone does not repeat the first point here, unlike in GetPoints(1).
  EXPECT_EQ(filled.GetPoint(0, 0, 0).GetSize(), 3);
  JPolyLine ring = Make({P(0, 0), P(1, 0), P(0, 0)}, {}, 1);
  // The ring already ends on its first point, so the closed flag adds no fourth.
  EXPECT_EQ(ring.GetPoint(0, 0, 0).GetSize(), 3);
}

TEST(JPolyLineProps, NormalFromTheVertices) {
  JPolyLine two = Make({P(0, 0), P(1, 0)});
  EXPECT_EQ(two.InitNormalByPoints(), 0);
  JPolyLine line = Make({P(0, 0), P(1, 0), P(2, 0)});
  line.m_Normal = P(1, 0, 0);
  // Points on one line define no plane: the call fails and leaves the normal as it was.
  EXPECT_EQ(line.InitNormalByPoints(), 0);
  EXPECT_EQ(line.m_Normal, P(1, 0, 0));
  JPolyLine wall = Make({P(0, 0, 0), P(0, 0, 0), P(1, 0, 0), P(1, 0, 1)});
  // The repeated first vertex is skipped. The directions (1, 0, 0) and (0, 0, 1) then give the
  // cross product (0, -1, 0).
  EXPECT_EQ(wall.InitNormalByPoints(), 1);
  EXPECT_THAT(wall.m_Normal, Near3(P(0, -1, 0), 1e-12));
}
