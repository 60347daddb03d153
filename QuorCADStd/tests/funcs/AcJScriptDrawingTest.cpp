// The drawing's state as scripts read and set it: host variables, the current layer, the
// view, documents, points the user gives, text widths, the command line and blinking;
// the terrain functions with the drawing's elevation points; at the origin and at survey
// coordinates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>
#include <sstream>

#include "FuncsTestUtil.h"
#include "QuorCADStd/CAcEntRad.h"
#include "QuorCADStd/CAcGeo3D.h"
#include "QuorCADStd/CAcLayerOpr.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorCADStd/CAcTextOpr.h"
#include "QuorFrame/CLuaRestricted.h"
#include "QuorFrame/CRunJImage.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JImage.h"
#include "QuorView/JPoint3d.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/GraphicsModified.h"
#include "cadhost/AcGeMatrix3d.h"
#include "cadhost/acedhost.h"
#include "QuorView/JBoundingBox.h"

namespace {

// Base of the tests below: each one runs once with p at the origin and once with p at the survey
// site, so coordinates in a test are offsets from p. A test hands script calls to Calls, which
// runs them as a script in a fresh folder and returns one line per call. It then compares those
// lines, or the state left in the drawing (db()), the host or the run's own model (out).
class DrawingState : public funcstest::DrawingRun, public ::testing::WithParamInterface<AcGePoint3d> {
 protected:
  void SetUp() override {
    DrawingRun::SetUp();
    p = GetParam();
    dir = quortest::FreshDir("funcs-state");
  }
  // Gives a point in the text form scripts take, offset from p, so that one expected string serves
  // both the origin and the site.
  std::string At(double x, double y) const { return CAcGeo3D::SetAcGePoint3D(p + AcGeVector3d(x, y, 0)); }
  // The results of each call on a line of its own, joined by "|".
  std::string Calls(const std::vector<std::string>& calls) { return CallLines(calls, dir + "/run.qcf"); }
  static JPoint3d Point(const std::string& text) {
    JPoint3d q;
    q.SetDataByString(text, ",");
    return q;
  }
  // The allowed error grows with the size of the coordinates, because a double that passes through
  // text loses absolute precision far out. At the origin it is 1e-9; where |x| + |y| is 4,500,000
  // it is 0.0045.
  double Tol() const { return 1e-9 * std::max(1.0, std::fabs(p.x) + std::fabs(p.y)); }
  AcGePoint3d p;
  std::string dir;
};

TEST_P(DrawingState, HostVariablesAreReadAndWrittenInTheirOwnKind) {
  // A write answers 1 when the host took it and 0 when not; a read gives the value as text. An
  // empty name reads the same as PLATFORM, and 'pdmode' finds what was written to PDMODE, so case
  // does not matter. The unknown name answers 0 on writing and an empty line on reading, and
  // SCREENSIZE refuses the write.
  EXPECT_EQ(Calls({"qc('AcadGetVar', '')", "qc('AcadGetVar', 'PLATFORM')", "qc('AcadSetVar', 'PDMODE', 0, '35')",
                   "qc('AcadGetVar', 'pdmode')", "qc('AcadSetVar', 'TEXTSIZE', 0, '7.25')", "qc('AcadGetVar', 'TEXTSIZE')",
                   "qc('AcadSetVar', 'USERS1', 0, 'a b')", "qc('AcadGetVar', 'USERS1')",
                   "qc('AcadSetVar', 'LASTPOINT', 0, '" + At(1, 2) + "')", "qc('AcadGetVar', 'LASTPOINT')",
                   "qc('AcadSetVar', 'NOSUCHVAR', 0, '1')", "qc('AcadGetVar', 'NOSUCHVAR')",
                   "qc('AcadSetVar', 'SCREENSIZE', 0, '1,1,0')"}),
            "AcDb\nAcDb\n1\n35\n1\n7.25\n1\na b\n1\n" + At(1, 2) + "\n0\n\n0\n");
  // With the host-geometry switch cleared the run's calls go to its own model.
  RunningScript()->m_nPlatform = 0;
  EXPECT_EQ(Calls({"qc('AcadGetVar', 'PLATFORM')"}), "QUOR\n");
}

// A drawing's code never widens what the host trusts; the user's own scripts may.
TEST_P(DrawingState, ARestrictedRunLeavesTheTrustedFoldersAsTheyAre) {
  // Remembered here because the last call writes /srv/site for real; without the final SetVar that
  // value would still be set when the test ends.
  std::string was;
  ASSERT_EQ(CAcOpr::GetVar("TRUSTEDPATHS", was), RTNORM);
  {
    // The restriction lasts as long as this object, hence the inner block. The lower-case spelling
    // must be refused as well, while PDMODE in the same run still answers 1: the refusal goes by
    // variable, not by writing as such.
    CLuaRestricted::Scope restricted;
    EXPECT_EQ(Calls({"qc('AcadSetVar', 'trustedpaths', 0, '/')", "qc('AcadGetVar', 'TRUSTEDPATHS')",
                     "qc('AcadSetVar', 'PDMODE', 0, '35')"}),
              "0\n" + was + "\n1\n");
  }
  // Outside the block the same write goes through and is read back, which shows that the refusal
  // above came from the scope and not from the host.
  EXPECT_EQ(Calls({"qc('AcadSetVar', 'TRUSTEDPATHS', 0, '/srv/site')", "qc('AcadGetVar', 'TRUSTEDPATHS')"}),
            "1\n/srv/site\n");
  ASSERT_EQ(CAcOpr::SetVar("TRUSTEDPATHS", was), RTNORM);
}

TEST_P(DrawingState, TheCurrentLayerIsOneTheDrawingHas) {
  int created = 0;
  ASSERT_FALSE(CAcLayerOpr::AddLayer("Road", 2, "", db(), 0, &created).isNull());
  // The first 0 is a layer's name, the current layer of a new drawing; the later zeros are
  // refusals. After 'Nope' is refused the current layer must still read Road, so a failed call
  // changes nothing. An empty name is refused too.
  EXPECT_EQ(Calls({"qc('AcadGetLayer')", "qc('AcadSetLayer', 'Road')", "qc('AcadGetLayer')", "qc('AcadSetLayer', 'Nope')",
                   "qc('AcadGetLayer')", "qc('AcadSetLayer', '')"}),
            "0\n1\nRoad\n0\nRoad\n0\n");
}

TEST_P(DrawingState, TheViewIsShownMovedAndReadInWorldCoordinates) {
  const std::string got = Calls({"qc('AcadSetViewRect', '" + At(10, 20) + "', '" + At(30, 30) + "')",
                                 "qc('AcadGetViewRect')"});
  // The answer is two corners joined by a bar; the newline that ends the line is cut off so it
  // does not get into the second point.
  const std::string corners = got.substr(0, got.size() - 1);
  const size_t bar = corners.find('|');
  ASSERT_NE(bar, std::string::npos) << got;
  const JPoint3d low = Point(corners.substr(0, bar)), high = Point(corners.substr(bar + 1));
  // The asked window lies inside the view, and the view is no larger than it needs.
  EXPECT_LE(low.x, p.x + 10 + Tol());
  EXPECT_LE(low.y, p.y + 20 + Tol());
  EXPECT_GE(high.x, p.x + 30 - Tol());
  EXPECT_GE(high.y, p.y + 30 - Tol());
  // The window asked for is 20 wide and 10 high. The host's view keeps its own proportions, so one
  // side may come out longer than asked, but the other must fit exactly. Taking the smaller of the
  // two differences accepts either case.
  EXPECT_LT(std::min(std::fabs(high.x - low.x - 20), std::fabs(high.y - low.y - 10)), 1e-6) << corners;

  // Moved to a new centre, of the same size.
  const std::string moved = Calls({"qc('AcViewMove', '" + At(-100, 50) + "')", "qc('AcadGetViewRect')"});
  const std::string after = moved.substr(0, moved.size() - 1);
  const JPoint3d low2 = Point(after.substr(0, after.find('|'))), high2 = Point(after.substr(after.find('|') + 1));
  // The centre is the mean of the two corners. The added 1e-6 covers the origin, where Tol() alone
  // would leave just 1e-9 for the arithmetic of the view.
  EXPECT_NEAR((low2.x + high2.x) / 2, p.x - 100, Tol() + 1e-6);
  EXPECT_NEAR((low2.y + high2.y) / 2, p.y + 50, Tol() + 1e-6);
  // Compared with the size read before the move, not with 20 by 10, because the view may already
  // be larger than the window asked for.
  EXPECT_NEAR(high2.x - low2.x, high.x - low.x, 1e-6 * (high.x - low.x));
  EXPECT_NEAR(high2.y - low2.y, high.y - low.y, 1e-6 * (high.y - low.y));

  // The run entities' box shown: the line far in -x is in view afterwards.
  const std::string shown = Calls({"(function() outputimage('LINE=|=" + At(-500, -400) + "=|=" + At(-490, -400) +
                                       "=|=0=|=1') return 'drawn' end)()",
                                   "qc('AcadSetView', '0')", "qc('AcadGetViewRect')"});
  // Skips the first line, 'drawn', and the last newline. For "drawn\nA|B\n" the first newline is
  // at 5 and the size is 10, so the text starts at 6 and is 10 - 5 - 2 = 3 long: "A|B".
  const std::string last = shown.substr(shown.find('\n') + 1, shown.size() - shown.find('\n') - 2);
  const JPoint3d low3 = Point(last.substr(0, last.find('|'))), high3 = Point(last.substr(last.find('|') + 1));
  EXPECT_LE(low3.x, p.x - 500 + Tol());
  EXPECT_GE(high3.x, p.x - 490 - Tol());
  EXPECT_LE(low3.y, p.y - 400 + Tol());
  EXPECT_GE(high3.y, p.y - 400 - Tol());
}

TEST_P(DrawingState, APointIsGivenInWorldCoordinatesOrRefused) {
  // The user's system moved and turned: the script still gets the world's point.
  const AcGePoint3d origin = p + AcGeVector3d(100, 0, 0);
  AcGeMatrix3d ucs;
  // The user's x axis points along the world's +y and its y axis along the world's -x. The typed
  // 3,4 therefore lands at origin + 3 * (0,1) + 4 * (-1,0), which is 4 to the left of the origin
  // and 3 above it; with p at zero that is (96, 3).
  ucs.setCoordSystem(origin, AcGeVector3d(0, 1, 0), AcGeVector3d(-1, 0, 0), AcGeVector3d(0, 0, 1));
  ASSERT_EQ(acedSetCurrentUCS(ucs), Acad::eOk);
  // The input has to be waiting before the script asks. The first line answers the first prompt;
  // the empty line answers the second, which the script sees as "0".
  host.SendString("3,4,0\n\n");
  const std::string got =
      Calls({"qc('AcadSelectPoint', 'Where: ', '" + At(0, 0) + "')", "qc('AcadSelectPoint', 'Where: ')"});
  // Put back before the result is checked: a failing ASSERT leaves the test at once and would
  // otherwise leave the turned system in the host.
  ASSERT_EQ(acedSetCurrentUCS(AcGeMatrix3d::kIdentity), Acad::eOk);
  ASSERT_EQ(got.rfind("1|", 0), 0u) << got;
  // Leaves out the "1|" at the front and stops at the end of the first line.
  const JPoint3d at = Point(got.substr(2, got.find('\n') - 2));
  EXPECT_NEAR(at.x, origin.x - 4, Tol()) << got;
  EXPECT_NEAR(at.y, origin.y + 3, Tol()) << got;
  EXPECT_EQ(got.substr(got.find('\n') + 1), "0\n");
}

TEST_P(DrawingState, DocumentsAreMadeCurrentByPathOrName) {
  for (const char* name : {"first", "second"}) {
    AcDbDatabase file(true, true);
    cadstdtest::Append(file.modelSpaceId(), new AcDbLine(p, p + AcGeVector3d(1, 0, 0)));
    ASSERT_EQ(file.saveAs((dir + "/" + name + ".dxf").c_str()), Acad::eOk);
  }
  ASSERT_EQ(acDocManager->appContextOpenDocument((dir + "/first.dxf").c_str()), Acad::eOk);
  // Kept as a pointer to compare with later; the first document stays open throughout, so its
  // database can be recognised when it becomes current again.
  AcDbDatabase* first = db();
  ASSERT_EQ(acDocManager->appContextOpenDocument((dir + "/second.dxf").c_str()), Acad::eOk);
  ASSERT_NE(db(), first);
  // The second drawing is current at this point, so answering 1 is not enough: the next check sees
  // that the current database really changed.
  EXPECT_EQ(Calls({"qc('SetDoc', 'first.dxf')"}), "1\n");
  EXPECT_EQ(db(), first);
  // A full path works as the bare name did. The unknown and the empty name answer 0, and the check
  // that follows shows they did not switch back to the first drawing.
  EXPECT_EQ(Calls({"qc('SetDoc', '" + dir + "/second.dxf')", "qc('SetDoc', 'third.dxf')", "qc('SetDoc', '')"}),
            "1\n0\n0\n");
  EXPECT_NE(db(), first);
}

TEST_P(DrawingState, TextWidthsFollowHeightAndWidthFactor) {
  // The first call is the measure for the rest: the second doubles the height, the third doubles
  // the width factor, and each must double the width. The fourth names a style the drawing does
  // not have and the fifth measures an empty text.
  const std::string got = Calls({"qc('GetTextWidth', 'ABCD', 'Standard', 2.5, 1)", "qc('GetTextWidth', 'ABCD', 'Standard', 5, 1)",
                                 "qc('GetTextWidth', 'ABCD', 'Standard', 2.5, 2)", "qc('GetTextWidth', 'ABCD', 'NoSuch', 2.5, 1)",
                                 "qc('GetTextWidth', '', 'Standard', 2.5, 1)"});
  std::istringstream in(got);
  std::vector<double> w;
  // An empty answer would still add an entry (as 0), so the count of five below checks that each
  // call gave its line.
  for (std::string line; std::getline(in, line);) w.push_back(std::atof(line.c_str()));
  ASSERT_EQ(w.size(), 5u) << got;
  ASSERT_GT(w[0], 0);
  EXPECT_NEAR(w[1], 2 * w[0], 1e-6 * w[0]) << got;
  EXPECT_NEAR(w[2], 2 * w[0], 1e-6 * w[0]) << got;
  EXPECT_GT(w[3], 0) << "an unknown style measures with the drawing's default";
  EXPECT_EQ(w[4], 0);

  // Measured with the drawing's style of that name: its own font (monospaced, so narrow
  // letters take a full cell), not a font that happens to have the style's name.
  ASSERT_FALSE(CAcTextOpr::AddTextStyle("Mono", "DejaVuSansMono.ttf", "", 0, 1, db(), 0).isNull());
  const std::string narrow = Calls({"qc('GetTextWidth', 'iiii', 'Mono', 2.5, 1)", "qc('GetTextWidth', 'iiii', 'NoSuch', 2.5, 1)"});
  // atof stops at the newline, so the whole text reads as the first width; the second is read from
  // behind that newline.
  const double mono = std::atof(narrow.c_str()), plain = std::atof(narrow.substr(narrow.find('\n') + 1).c_str());
  // Four narrow letters in a monospaced font are clearly wider than in the default one, which
  // 'NoSuch' falls back to. The factor 1.3 rules out a mere rounding difference.
  EXPECT_GT(mono, 1.3 * plain) << narrow;
}

TEST_P(DrawingState, TheCommandLineGetsTheTextAsItIs) {
  // Output from the set-up is dropped, so the text found below can only come from this call.
  host.ClearOutput();
  // The doubled backslash reaches the script as \n, which the script turns into a line break. The
  // percent signs must come out as typed; a text taken as a format would change or lose them.
  Calls({"qc('AcadPrintf', '\\n100% done %s')"});
  EXPECT_NE(host.Output().find("\n100% done %s"), std::string::npos) << host.Output();
}

TEST_P(DrawingState, TheDrawingEntitiesARunStandsForBlinkForTheGivenTime) {
  cadstdtest::Append(db()->modelSpaceId(), new AcDbLine(p, p + AcGeVector3d(4, 0, 0)));
  // One object shared by the whole process, so the test first makes sure it is idle and stops the
  // blinking itself at the end.
  CAcEntRad& blinker = CAcEntRad::The();
  ASSERT_TRUE(blinker.m_infos.empty());
  // The selection puts the drawing's line into the run as id 0, and outputimage then adds a line
  // of the run's own as id 1; id 7 belongs to nothing. Of the list 0:1:7 just the first has a
  // drawing entity behind it.
  EXPECT_EQ(Calls({"qc('AcadSelect2Point', '', 'LINE', '" + At(-1, -1) + "', '" + At(5, 1) + "', 0, 0)",
                   "(function() outputimage('LINE=|=" + At(0, 9) + "=|=" + At(1, 9) + "=|=0=|=1') return 'drawn' end)()",
                   "qc('AcadRadiEnt', '0:1:7', 2.5)"}),
            "1|0\ndrawn\n\n");
  ASSERT_EQ(blinker.m_infos.size(), 1u) << "only the entity that stands for a drawing entity";
  // The script gives seconds and the entry holds milliseconds: 2.5 becomes 2500.
  EXPECT_EQ(blinker.m_infos[0].m_nTime, 2500u);
  blinker.StopAllRadiance();
  EXPECT_TRUE(blinker.m_infos.empty());
}

// The drawing entity a run entity stands for is drawn again: the host's views are told
// and the entity is changed as its reactors know; ids standing for nothing are skipped.
TEST_P(DrawingState, TheDrawingEntitiesARunStandsForAreDrawnAgain) {
  const AcDbObjectId line = cadstdtest::Append(db()->modelSpaceId(), new AcDbLine(p, p + AcGeVector3d(4, 0, 0)));
  // Lives on the stack, so it must be taken off the entity before the test ends; otherwise the
  // entity would keep a pointer to a dead object.
  struct Heard : AcDbObjectReactor {
    int times = 0;
    void modified(const AcDbObject*) override { ++times; }
  } heard;
  {
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenObject(e, line, AcDb::kForRead), Acad::eOk);
    e->addReactor(&heard);
    // Closed before the script runs, since an entity still open for reading here could not be
    // opened for writing by the update.
    e->close();
  }
  std::vector<AcDbObjectId> told;
  // Other databases are left out, so the count of one below is about this drawing.
  const int key = cadhost::AddGraphicsListener([&](AcDbDatabase* d, AcDbObjectId id) {
    if (d == db()) told.push_back(id);
  });
  const std::string got = Calls({"qc('AcadSelect2Point', '', 'LINE', '" + At(-1, -1) + "', '" + At(5, 1) + "', 0, 0)",
                                 "(function() outputimage('LINE=|=" + At(0, 9) + "=|=" + At(1, 9) +
                                     "=|=0=|=1') return 'drawn' end)()",
                                 "qc('AcadUpdateEnt', '0:1:7')"});
  // Removed before the first check that can leave the test, because the listener refers to the
  // local list.
  cadhost::RemoveGraphicsListener(key);
  {
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenObject(e, line, AcDb::kForRead), Acad::eOk);
    e->removeReactor(&heard);
    e->close();
  }
  EXPECT_EQ(got.substr(0, 2), "1|") << got;
  ASSERT_EQ(told.size(), 1u) << "only the entity that stands for a drawing entity";
  EXPECT_EQ(told[0], line);
  EXPECT_EQ(heard.times, 1);
}

// Without a point list the terrain functions take the drawing's elevation points (the
// references of the elevation block); with one they are the frame library's.
TEST_P(DrawingState, TriangleAndContourTakeTheDrawingsElevationPoints) {
  const AcDbObjectId mark = cadstdtest::AddBlock(db(), "gc200", AcGePoint3d::kOrigin);
  // Four marks on the corners of a square of side 20. The different heights let the box of the
  // terrain show that z was taken from the insertion points.
  const double z[] = {10, 11, 12, 14};
  const AcGeVector3d at[] = {{0, 0, 0}, {20, 0, 0}, {0, 20, 0}, {20, 20, 0}};
  for (int i = 0; i < 4; ++i)
    cadstdtest::Append(db()->modelSpaceId(), new AcDbBlockReference(p + at[i] + AcGeVector3d(0, 0, z[i]), mark));
  const std::string three = At(0, 0) + ":" + At(5, 0) + ":" + At(0, 5);
  const std::string got = Calls({"qc('Triangle', '')", "qc('Contour', '')", "qc('Triangle', '" + three + "')"});
  std::istringstream in(got);
  std::string solid, contour, given;
  std::getline(in, solid);
  std::getline(in, contour);
  std::getline(in, given);
  // The answer is the id of an entity in the run's own model, not a handle in the drawing.
  JImage* terrain = out.m_db.OpenId(std::atoi(solid.c_str()));
  ASSERT_NE(terrain, nullptr) << got;
  const JBoundingBox box = terrain->GetBox();
  EXPECT_NEAR(box.XMin(), p.x, Tol());
  EXPECT_NEAR(box.XMax(), p.x + 20, Tol());
  EXPECT_NEAR(box.YMax(), p.y + 20, Tol());
  // The lowest and the highest of the four marks, 10 and 14.
  EXPECT_NEAR(box.ptMin.z, 10, 1e-9);
  EXPECT_NEAR(box.ptMax.z, 14, 1e-9);
  EXPECT_FALSE(contour.empty()) << "the outline of the drawn points";
  JImage* small = out.m_db.OpenId(std::atoi(given.c_str()));
  ASSERT_NE(small, nullptr) << got;
  EXPECT_NEAR(small->GetBox().XMax(), p.x + 5, Tol()) << "the given points, not the drawing's";
}

// A plan point's height from the drawing's elevation-point blocks near it; too few near
// give "0".
TEST_P(DrawingState, APlanPointsHeightComesFromTheElevationBlocksNearIt) {
  const AcDbObjectId mark = cadstdtest::AddBlock(db(), "GCPOINT", AcGePoint3d::kOrigin);
  cadstdtest::Append(mark, new AcDbCircle(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, 0.5));
  auto place = [&](double x, double y, double z) {
    cadstdtest::Append(db()->modelSpaceId(), new AcDbBlockReference(p + AcGeVector3d(x, y, z), mark));
  };
  place(0, 0, 10);
  place(150, 0, 25);
  // Two marks do not fix a plane, so there is no height yet. The third one, placed next, makes the
  // same call succeed.
  EXPECT_EQ(Calls({"qc('SearchAlt', '" + At(20, 20) + "')"}), "0\n");
  place(0, 250, 10);
  const std::string got = Calls({"qc('SearchAlt', '" + At(20, 20) + "')", "qc('SearchAlt', '')"});
  ASSERT_EQ(got.rfind("1|", 0), 0u) << got;
  const double z = std::atof(got.substr(2).c_str());
  // The plane goes through (0,0,10), (150,0,25) and (0,250,10). It does not rise along y and rises
  // by 15 over 150 along x, so at x = 20 the height is 10 + 2 = 12.
  EXPECT_NEAR(z, 10 + 15.0 * 20 / 150, 1e-6) << got;
  // The answer reads 1|height|point. Searching from position 2 passes over the first bar, so the
  // point is what stands between the second bar and the line's end.
  const std::string point = got.substr(got.find('|', 2) + 1, got.find('\n') - got.find('|', 2) - 1);
  const JPoint3d q = Point(point);
  EXPECT_NEAR(q.x, p.x + 20, Tol());
  EXPECT_NEAR(q.y, p.y + 20, Tol());
  EXPECT_NEAR(q.z, z, 1e-6);
  EXPECT_EQ(got.substr(got.find('\n') + 1), "0\n") << "no point, no height";
}

INSTANTIATE_TEST_SUITE_P(OriginAndSite, DrawingState, ::testing::Values(AcGePoint3d::kOrigin, funcstest::kSite));

}  // namespace
