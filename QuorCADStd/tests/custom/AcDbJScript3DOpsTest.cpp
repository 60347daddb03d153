// The script entity under the host's operations: drawn where it stands, its extents
// there, moved, its point variables as grips, and listed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CustomTestUtil.h"
#include "QuorStd/ColorIndexTable.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/CadHost.h"
#include "cadhost/DrawingDisplay.h"
#include "platform/DrawDevice.h"

namespace {

using customtest::AppendToModel;
using customtest::RowOfLines;

// Returns the first line in list order, or nullptr when the list holds none. The list stores
// void*, so each item goes through AcDbEntity* before the checked cast. The pointer still belongs
// to the list and is not to be deleted here; fetch it again after a run, since a run can replace
// the kept entities.
AcDbLine* FirstLine(const AcArray<void*>& list) {
  for (int i = 0; i < list.length(); ++i)
    if (auto* l = AcDbLine::cast(static_cast<AcDbEntity*>(list[i]))) return l;
  return nullptr;
}

// A script with one point variable p: a line from its origin to p.
JScript ToPoint(const std::string& p) {
  // The Lua code joins the coordinates at run time, so p = "3,4,0" gives
  // LINE=|=0,0,0=|=3,4,0=|=0=|=3. The end of the line therefore shows which value of p the last
  // run saw.
  JScript s = quortest::MakeScript(
      "", {{"outputimage('LINE=|=0,0,0=|=' .. p.x .. ',' .. p.y .. ',' .. p.z .. '=|=0=|=3')"}});
  JVariable v(1, p, "p", "end point");
  v.m_nStat = 1;
  s.m_variables.Add(v);
  return s;
}

class ScriptEntityOps : public customtest::Registered {
 protected:
  cadhost::Host host;
};

// The parameter is the x of the centre. WithParamInterface is added beside the fixture so that the
// same host set-up serves both plain and parameterised tests.
class ScriptEntityDrawn : public ScriptEntityOps, public ::testing::WithParamInterface<double> {};

TEST_P(ScriptEntityDrawn, ItIsDrawnAndMeasuredWhereItStands) {
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  // Parameter 0 gives the origin; 500000 gives (500000, 4000000, 0), where lost precision or a
  // forgotten offset would show.
  const AcGePoint3d centre(GetParam(), GetParam() == 0 ? 0 : 4000000, 0);
  auto* e = new AcDbJScript3D;
  e->SetScript(RowOfLines(3));  // lines x = 0, 2, 4 from y = 0 to 5
  e->SetCenter(centre);
  AppendToModel(db, e);
  // Closed before drawing, because an entity still open for write cannot be opened by the view.
  e->close();

  cadhost::DrawingDisplay view;
  view.SetDeviceSize(200, 200);
  // The first draw gets a recorder of its own, so that its output does not count towards the three
  // polylines expected below.
  plat::CRecordDC first;
  view.Draw(db, first);  // the first draw runs the script
  ASSERT_TRUE(view.ZoomExtents(db));
  // The lines span x 0 to 4 and y 0 to 5, so their middle lies (2, 2.5) from the centre. The
  // tolerance grows with the coordinate: about 5e-4 at x = 500000.
  EXPECT_NEAR(view.CenterX(), centre.x + 2, 1e-9 * (1 + centre.x));
  EXPECT_NEAR(view.CenterY(), centre.y + 2.5, 1e-9 * (1 + centre.y));
  plat::CRecordDC dc;
  view.Draw(db, dc);
  const auto lines = dc.OfKind(plat::DrawOp::Polyline);
  ASSERT_EQ(lines.size(), 3u);
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i]->pen.color, static_cast<std::uint32_t>(GetRGBByIndex(3, 1)));
    double x = 0, y = 0;
    ASSERT_EQ(lines[i]->pts.size(), 2u);
    // Device points depend on the zoom, so they are taken back to world coordinates. Point 0 is
    // the y = 0 end of each line; the third line (i = 2) must start at centre.x + 4.
    view.ToWorld(lines[i]->pts[0].x, lines[i]->pts[0].y, x, y);
    EXPECT_NEAR(x, centre.x + 2.0 * i, 1e-6);
    EXPECT_NEAR(y, centre.y, 1e-6);
  }
}

INSTANTIATE_TEST_SUITE_P(OriginAndSurvey, ScriptEntityDrawn, ::testing::Values(0.0, 500000.0));

// A move must land in just one place: in the centre if the script has no point variable, otherwise
// in the point variables. Applied to both, it would shift the drawing twice.
TEST_F(ScriptEntityOps, MovingMovesTheCentreOrThePointVariables) {
  AcDbDatabase db(true, true);
  const AcGeMatrix3d shift = AcGeMatrix3d::translation(AcGeVector3d(10, -4, 0));

  auto* plain = new AcDbJScript3D;
  plain->SetScript(RowOfLines(2));
  plain->SetCenter(AcGePoint3d(500000, 4000000, 0));
  AppendToModel(&db, plain);
  // The script has to run before the move, so that there is a kept line to compare afterwards.
  ASSERT_EQ(plain->ReDraw(1), 1);
  ASSERT_EQ(plain->transformBy(shift), Acad::eOk);
  EXPECT_EQ(plain->GetCenter(), AcGePoint3d(500010, 3999996, 0));
  EXPECT_EQ(FirstLine(plain->PlanEntities())->endPoint(), AcGePoint3d(0, 5, 0))
      << "kept in its own coordinates";
  plain->close();

  auto* pointed = new AcDbJScript3D;
  pointed->SetScript(ToPoint("3,4,0"));
  pointed->SetCenter(AcGePoint3d(500000, 4000000, 0));
  AppendToModel(&db, pointed);
  ASSERT_EQ(pointed->ReDraw(1), 1) << pointed->LastRunError();
  ASSERT_EQ(pointed->transformBy(shift), Acad::eOk);
  EXPECT_EQ(pointed->GetCenter(), AcGePoint3d(500000, 4000000, 0));
  // 3 + 10 = 13 and 4 - 4 = 0, while the centre stays put.
  EXPECT_EQ(pointed->GetScriptPtr()->m_variables.GetValue("p"), "13,0,0");
  EXPECT_EQ(FirstLine(pointed->PlanEntities())->endPoint(), AcGePoint3d(13, 0, 0))
      << "the script ran again";
  pointed->close();
}

TEST_F(ScriptEntityOps, PointVariablesAreGripsAndMovingOneRunsTheScript) {
  AcDbDatabase db(true, true);
  auto* e = new AcDbJScript3D;
  e->SetScript(ToPoint("3,4,0"));
  e->SetCenter(AcGePoint3d(500000, 4000000, 0));
  // With the align point at zero, a grip stands at the centre plus the variable's value: 500000 +
  // 3 and 4000000 + 4.
  e->SetAlign(AcGePoint3d(0, 0, 0));
  AppendToModel(&db, e);
  ASSERT_EQ(e->ReDraw(1), 1);
  AcGePoint3dArray grips;
  AcDbIntArray modes, geom;
  ASSERT_EQ(e->getGripPoints(grips, modes, geom), Acad::eOk);
  ASSERT_EQ(grips.length(), 2) << "the point and, for a drag-at-end action, the centre";
  EXPECT_EQ(grips[0], AcGePoint3d(500003, 4000004, 0));
  EXPECT_EQ(grips[1], AcGePoint3d(500000, 4000000, 0));

  // The numbers passed to moveGripPointsAt are positions in the array that getGripPoints filled: 0
  // is p, 1 the centre.
  AcDbIntArray first;
  first.append(0);
  EXPECT_EQ(e->moveGripPointsAt(first, AcGeVector3d(1e-6, 0, 0)), Acad::eOk);
  EXPECT_EQ(e->GetScriptPtr()->m_variables.GetValue("p"), "3,4,0")
      << "a move below 1e-5 changes nothing";
  EXPECT_EQ(e->moveGripPointsAt(first, AcGeVector3d(1, 1, 0)), Acad::eOk);
  EXPECT_EQ(e->GetScriptPtr()->m_variables.GetValue("p"), "4,5,0");
  EXPECT_EQ(FirstLine(e->PlanEntities())->endPoint(), AcGePoint3d(4, 5, 0));
  AcDbIntArray centre;
  centre.append(1);
  EXPECT_EQ(e->moveGripPointsAt(centre, AcGeVector3d(0, 10, 0)), Acad::eOk);
  EXPECT_EQ(e->GetCenter(), AcGePoint3d(500000, 4000010, 0));
  e->close();
}

// A grip drag reaches a point through its variable's projection: taken into the plane
// or onto the line the point belongs to; the same at the origin and at the site.
TEST_F(ScriptEntityOps, ADraggedGripMovesItsPointAsItsProjectionSays) {
  // Each case gives the projection text, the drag handed to the grip and the move expected of the
  // point. The two can differ in direction: on the vertical line a drag of (3,4,0) has length 5
  // and becomes 5 up, while the east-west line keeps just its x part, 3. For P1,0,0,0 the drag's z
  // of 3 arrives as x.
  struct Case {
    const char* projection;
    AcGeVector3d drag;
    AcGeVector3d moved;
  } cases[] = {
      {"", {1, 2, 0}, {1, 2, 0}},
      {"P0,0,1,0", {1, 2, 0}, {1, 2, 0}},         // the plan plane itself
      {"P1,0,0,0", {0, 2, 3}, {3, 2, 0}},         // a vertical plane facing east
      {"P0,0,1,5", {1, 2, 0}, {1, 2, 5}},         // a plan plane 5 up
      {"L0,0,1,0,0,0", {3, 4, 0}, {0, 0, 5}},     // a vertical line: up by the drag
      {"L0,0,1,0,0,0", {-3, -4, 0}, {0, 0, -5}},  // and down for a drag south-west
      {"L1,0,0,0,0,0", {3, 4, 0}, {3, 0, 0}},     // an east-west line
  };
  // At the site the align point equals the centre and p holds full site coordinates, so the
  // expected moves are the same as at the origin.
  struct Place {
    AcGePoint3d centre, align;
    std::string p;
  } places[] = {
      {AcGePoint3d(0, 0, 0), AcGePoint3d(0, 0, 0), "3,4,1"},
      {AcGePoint3d(500000, 4000000, 0), AcGePoint3d(500000, 4000000, 0), "500003,4000004,1"}};
  for (const Place& at : places) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.projection) + " at " + at.p);
      AcDbDatabase db(true, true);
      JScript s = ToPoint(at.p);
      // The projection travels in the variable's m_sUnit. The table below gets the same text and
      // the same point as its one row, so both grips must end at the same place.
      s.m_variables[0].m_sUnit = c.projection;
      JVariable rows(2, "", "rows", "");
      rows.m_nStat = 3;
      rows.m_sUnit = c.projection;
      JPoint3dArray one;
      JPoint3d p0;
      p0.SetDataByString(at.p, ",");
      one.Add(p0);
      rows.SetValue(one, 0);
      s.m_variables.Add(rows);
      auto* e = new AcDbJScript3D;
      e->SetScript(s);
      e->SetCenter(at.centre);
      e->SetAlign(at.align);
      AppendToModel(&db, e);
      ASSERT_EQ(e->ReDraw(1), 1) << e->LastRunError();
      const AcGePoint3d before(p0.x, p0.y, p0.z);
      // About 6e-9 at the origin and 0.004 at the site, where the coordinates are in the millions.
      const double tol = 1e-9 * (1 + before.asVector().length());
      // The grips are dragged one after the other, so the second drag also shows that the first
      // left the row and the grip order alone.
      for (int grip : {0, 1}) {  // the point variable and the table's row
        AcDbIntArray which;
        which.append(grip);
        ASSERT_EQ(e->moveGripPointsAt(which, c.drag), Acad::eOk);
      }
      JPoint3d got;
      // Parsed back to numbers rather than compared as text, since a projected value need not
      // print as a round number.
      got.SetDataByString(e->GetScriptPtr()->m_variables.GetValue("p"), ",");
      EXPECT_LT(AcGePoint3d(got.x, got.y, got.z).distanceTo(before + c.moved), tol)
          << e->GetScriptPtr()->m_variables.GetValue("p");
      JPoint3dArray back;
      e->GetScriptPtr()->m_variables[1].GetValue(back, 0);
      ASSERT_EQ(back.GetSize(), 1);
      EXPECT_LT(AcGePoint3d(back[0].x, back[0].y, back[0].z).distanceTo(before + c.moved), tol);
      // The script ran again with the moved point.
      const AcDbLine* l = FirstLine(e->PlanEntities());
      ASSERT_NE(l, nullptr);
      EXPECT_LT(l->endPoint().distanceTo(before + c.moved), tol);
      e->close();
    }
  }
}

TEST_F(ScriptEntityOps, ListingShowsTheCentreAndVariablesUnlessTheScriptLists) {
  AcDbDatabase db(true, true);
  auto* e = new AcDbJScript3D;
  JScript s = RowOfLines(2);
  e->SetScript(s);
  e->SetCenter(AcGePoint3d(500000.5, 4000000.25, 1));
  AppendToModel(&db, e);
  // Cleared so that the searches below see only what list() prints.
  host.ClearOutput();
  e->list();
  EXPECT_NE(host.Output().find("中心点 500000.500, 4000000.250, 1.000"), std::string::npos)
      << host.Output();
  // The 2 is the value of the variable n that RowOfLines(2) sets.
  EXPECT_NE(host.Output().find(" 2"), std::string::npos) << host.Output();

  // A script that registered a "list" handler lists itself.
  JAction pub = quortest::MakeAction(
      "pub", {"function mylist()", "  print('listed by the script')", "end"}, JAction::kPublic);
  s.m_actions.Add(pub);
  // The message map ties "list" to the Lua function's name; the public action holds its body. The
  // changed script must be handed to the entity again before it takes effect.
  s.m_mapMessages.SetAt("list", "mylist");
  e->SetScript(s);
  host.ClearOutput();
  e->list();
  EXPECT_EQ(host.Output().find("中心点"), std::string::npos) << host.Output();
  e->close();
}

// Grip numbers follow the variables, with a table taking one number per row: p is 0, q is 1, the
// rows are 2 to 4 and the centre comes last as 5.
TEST_F(ScriptEntityOps, PointTableRowsAreGripsInVariableOrder) {
  AcDbDatabase db(true, true);
  JScript s = ToPoint("3,4,0");
  JVariable q(1, "-1,-2,0", "q", "");
  q.m_nStat = 1;
  s.m_variables.Add(q);
  JVariable table(2, "", "rows", "");
  table.m_nStat = 3;
  JPoint3dArray rows;
  rows.Add(JPoint3d(10, 0, 0));
  rows.Add(JPoint3d(20, 0, 0));
  rows.Add(JPoint3d(30, 0, 1));
  table.SetValue(rows, 0);
  s.m_variables.Add(table);
  auto* e = new AcDbJScript3D;
  e->SetScript(s);
  e->SetCenter(AcGePoint3d(500000, 4000000, 0));
  AppendToModel(&db, e);
  ASSERT_EQ(e->ReDraw(1), 1) << e->LastRunError();
  AcGePoint3dArray grips;
  AcDbIntArray modes, geom;
  ASSERT_EQ(e->getGripPoints(grips, modes, geom), Acad::eOk);
  ASSERT_EQ(grips.length(), 6) << "two points, three rows and the centre";
  EXPECT_EQ(grips[1], AcGePoint3d(499999, 3999998, 0));
  EXPECT_EQ(grips[2], AcGePoint3d(500010, 4000000, 0));
  // The row's own height is kept: (30,0,1) stands at z = 1.
  EXPECT_EQ(grips[4], AcGePoint3d(500030, 4000000, 1));
  // The third grip is the table's first row.
  AcDbIntArray third;
  third.append(2);
  ASSERT_EQ(e->moveGripPointsAt(third, AcGeVector3d(0, 7, 0)), Acad::eOk);
  JPoint3dArray back;
  e->GetScriptPtr()->m_variables[2].GetValue(back, 0);
  ASSERT_EQ(back.GetSize(), 3);
  // Only the dragged row changes, 0 + 7 = 7; its neighbour and the point variable p keep their
  // values.
  EXPECT_EQ(back[0].y, 7);
  EXPECT_EQ(back[1].y, 0);
  EXPECT_EQ(e->GetScriptPtr()->m_variables.GetValue("p"), "3,4,0");
  // AppendToModel leaves the entity open, so it is closed here while its database still exists.
  e->close();
}

}  // namespace
