// The current view (acedSetCurrentView and the variables that describe it, kept in the
// drawing's active viewport), named view records, and the switches between a layout's
// paper space and model space, at survey coordinates.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "../CadHostTestUtil.h"
#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/CadHost.h"
#include "cadhost/acedads.h"
#include "cadhost/acedhost.h"
#include "platform/Modules.h"

namespace {

using cadhost::Host;

using cadhosttest::Db;

// Reads a variable from the current Host, so one must be alive. A failed read marks the test as
// failed but does not stop it, and the caller then gets a default value.
cadhost::SysVarValue Var(const char* name) {
  cadhost::SysVarValue v;
  EXPECT_EQ(Host::Current().Vars().Get(name, v), RTNORM) << name;
  return v;
}

// A view record not in any drawing, as the plug-ins build one before making it current.
struct View {
  // The record stays the caller's: acedSetCurrentView is only lent the pointer, and the destructor
  // deletes it even when an ASSERT leaves the test early.
  AcDbViewTableRecord* rec = new AcDbViewTableRecord;
  ~View() { delete rec; }
};

// The tolerance grows with the coordinate, as the rounding of a double does: at 4012345 it is
// about 0.004, and for sizes up to 1, negative ones included, it stays at 1e-9.
void ExpectNear(double actual, double expected, double size, const char* what) {
  EXPECT_NEAR(actual, expected, 1e-9 * std::max(1.0, size)) << what;
}

// Each case sets a view window and compares the variables that describe the screen. The whole
// window must be visible, so the side that is larger in proportion decides the scale.
TEST(ViewsTest, SetCurrentViewFitsTheWindowIntoTheScreen) {
  struct Case {
    const char* what;
    double cx, cy, width, height;
    AcGePoint3d target;
    AcGePoint3d ucsOrigin;
    AcGePoint3d expectCentre;  // VIEWCTR, in user coordinates
    double expectSize;          // VIEWSIZE: the screen is 1024 x 768
  };
  // The fractions .5 and .25 are exact in binary, so taking the UCS origin from the centre leaves
  // a true zero in the last case.
  const AcGePoint3d site(512345.5, 4012345.25, 0);
  // The screen is 4:3. A window 400 wide needs a height of 400 * 768 / 1024 = 300, more than its
  // own 100, so the width decides. A window 100 by 300 needs only 75 for its width, so its height
  // of 300 stands.
  const Case cases[] = {
      {"a wide window sets the height from its width", site.x, site.y, 400, 100, {}, {}, site, 300},
      {"a tall window keeps its height", site.x, site.y, 100, 300, {}, {}, site, 300},
      {"no width: the height alone", site.x, site.y, 0, 50, {}, {}, site, 50},
      {"the centre counts from the target", 10, -5, 80, 60, site, {}, site + AcGeVector3d(10, -5, 0), 60},
      {"the centre is given back in user coordinates", site.x, site.y, 80, 60, {}, site, {0, 0, 0}, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new host and drawing for each case, so no view or UCS is left from the case before.
    Host host;
    ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
    const double org[3] = {c.ucsOrigin.x, c.ucsOrigin.y, c.ucsOrigin.z}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    host.SetUcs(org, x, y);
    View v;
    v.rec->setCenterPoint(AcGePoint2d(c.cx, c.cy));
    v.rec->setWidth(c.width);
    v.rec->setHeight(c.height);
    v.rec->setTarget(c.target);
    ASSERT_EQ(acedSetCurrentView(v.rec, nullptr), Acad::eOk);

    const cadhost::SysVarValue ctr = Var("VIEWCTR"), size = Var("VIEWSIZE");
    ExpectNear(ctr.point[0], c.expectCentre.x, c.expectCentre.x, "VIEWCTR x");
    ExpectNear(ctr.point[1], c.expectCentre.y, c.expectCentre.y, "VIEWCTR y");
    ExpectNear(size.real, c.expectSize, c.expectSize, "VIEWSIZE");
    // The screen corners, as the plug-ins work them out from VSMIN/VSMAX and VIEWSIZE,
    // hold the whole window and touch it on one side.
    const cadhost::SysVarValue lo = Var("VSMIN"), hi = Var("VSMAX");
    // The corners are used only for their ratio of width to height; VIEWSIZE gives the scale. For
    // a height of 300 the width comes to 400.
    const double w = (hi.point[0] - lo.point[0]) / (hi.point[1] - lo.point[1]) * size.real;
    ExpectNear(w, size.real * 1024 / 768, w, "screen width");
    EXPECT_GE(w + 1e-6, c.width);
    EXPECT_GE(size.real + 1e-6, c.height);
    // One side must match the window, or a view zoomed out too far would pass the two checks
    // above. Where both width and height fit, as with 80 by 60, either one satisfies it.
    EXPECT_TRUE(std::abs(w - c.width) < 1e-6 || std::abs(size.real - c.height) < 1e-6);
    ExpectNear((lo.point[0] + hi.point[0]) / 2, c.expectCentre.x, c.expectCentre.x, "screen centre x");
    ExpectNear((lo.point[1] + hi.point[1]) / 2, c.expectCentre.y, c.expectCentre.y, "screen centre y");
  }
}

// Sets the camera values apart from their defaults where it can, then follows them through the
// system variables, the saved file as another reader sees it, and the host's own reading of that
// file.
TEST(ViewsTest, TheViewsCameraAndClippingReachTheVariablesAndTheSavedDrawing) {
  Host host;
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  const AcGePoint3d target(512000, 4012000, 88.5);
  View v;
  v.rec->setCenterPoint(AcGePoint2d(25, -40));
  v.rec->setHeight(120);
  v.rec->setWidth(160);
  v.rec->setTarget(target);
  v.rec->setViewDirection(AcGeVector3d(1, -1, 1));
  // Radians here and in VIEWTWIST, but degrees in the file: 0.25 becomes 14.323944878.
  v.rec->setViewTwist(0.25);
  v.rec->setLensLength(35);
  v.rec->setFrontClipDistance(10);
  v.rec->setBackClipDistance(-5);
  v.rec->setPerspectiveEnabled(true);
  v.rec->setFrontClipEnabled(true);
  v.rec->setBackClipEnabled(true);
  v.rec->setFrontClipAtEye(false);
  ASSERT_EQ(acedSetCurrentView(v.rec, nullptr), Acad::eOk);

  // Perspective is 1, front clipping 2, back clipping 4, and 16 says the front plane is not at the
  // eye, 23 together. The last bit is set by a false flag, so it is the easy one to get the wrong
  // way round.
  EXPECT_EQ(Var("VIEWMODE").integer, 1 | 2 | 4 | 16);
  EXPECT_DOUBLE_EQ(Var("LENSLENGTH").real, 35);
  EXPECT_DOUBLE_EQ(Var("FRONTZ").real, 10);
  EXPECT_DOUBLE_EQ(Var("BACKZ").real, -5);
  EXPECT_DOUBLE_EQ(Var("VIEWTWIST").real, 0.25);
  const cadhost::SysVarValue dir = Var("VIEWDIR"), tgt = Var("TARGET");
  // The direction was given with length sqrt(3) and comes back with length 1.
  EXPECT_NEAR(dir.point[0], 1 / std::sqrt(3.0), 1e-12);
  EXPECT_NEAR(dir.point[1], -1 / std::sqrt(3.0), 1e-12);
  EXPECT_DOUBLE_EQ(tgt.point[0], target.x);
  EXPECT_DOUBLE_EQ(tgt.point[1], target.y);
  EXPECT_DOUBLE_EQ(tgt.point[2], target.z);

  const std::string path = quortest::FreshDir("views") + "/active.dxf";
  ASSERT_EQ(Db()->dxfOut(path.c_str()), Acad::eOk);
  std::string out;
  // An independent reader checks the file, since a mistake shared by the host's writer and reader
  // would cancel out in the round trip below.
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
vp = doc.viewports.get('*Active')[0].dxf
print(round(vp.center[0], 9), round(vp.center[1], 9), round(vp.height, 9), round(vp.aspect_ratio, 9))
print(round(vp.target[0], 6), round(vp.target[1], 6), round(vp.target[2], 6))
print(round(vp.focal_length, 9), round(vp.front_clipping, 9), round(vp.back_clipping, 9), vp.view_mode)
print(round(vp.view_twist, 9))
)",
                                {path}, out),
            0)
      << out;
  // The window of 160 x 120 fits a 4:3 screen exactly.
  EXPECT_EQ(out, "25.0 -40.0 120.0 1.333333333\n512000.0 4012000.0 88.5\n35.0 10.0 -5.0 23\n" +
                     std::string("14.323944878\n"));

  // The host reads its own view back.
  AcDbDatabase back(false);
  ASSERT_EQ(back.readDxfFile(path.c_str()), Acad::eOk);
  AcDbViewportTable* t = nullptr;
  ASSERT_EQ(back.getViewportTable(t), Acad::eOk);
  AcDbViewportTableRecord* rec = nullptr;
  ASSERT_EQ(t->getAt("*Active", rec, AcDb::kForRead), Acad::eOk);
  // The record was opened in its own right and stays open after its table is closed; it needs its
  // own close.
  t->close();
  EXPECT_DOUBLE_EQ(rec->height(), 120);
  EXPECT_DOUBLE_EQ(rec->lensLength(), 35);
  EXPECT_TRUE(rec->perspectiveEnabled());
  EXPECT_FALSE(rec->frontClipAtEye());
  EXPECT_DOUBLE_EQ(rec->target().y, target.y);
  rec->close();
}

TEST(ViewsTest, ViewsThatCannotBeShownAreRefusedAndChangeNothing) {
  Host host;
  View v;
  // A valid height, so the missing drawing is the only reason for the refusal.
  v.rec->setHeight(10);
  EXPECT_EQ(acedSetCurrentView(v.rec, nullptr), Acad::eNoDatabase) << "no drawing is open";
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  EXPECT_EQ(acedSetCurrentView(nullptr, nullptr), Acad::eNullObjectPointer);
  // Every ordered comparison with NaN is false, so a plain test for height <= 0 would let it
  // through.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Bad {
    const char* what;
    double height, width;
    AcGeVector3d dir;
  } bad[] = {{"zero height", 0, 10, AcGeVector3d::kZAxis},
             {"negative height", -3, 10, AcGeVector3d::kZAxis},
             {"height not a number", nan, 10, AcGeVector3d::kZAxis},
             {"negative width", 10, -1, AcGeVector3d::kZAxis},
             {"no direction", 10, 10, AcGeVector3d(0, 0, 0)}};
  // Taken before the bad views are tried, for the comparison at the end.
  const double before = Var("VIEWSIZE").real;
  // Before any view is set the screen corners already frame the view, so the corners the
  // plug-ins work out from them are finite.
  const cadhost::SysVarValue lo = Var("VSMIN"), hi = Var("VSMAX");
  EXPECT_DOUBLE_EQ(hi.point[1] - lo.point[1], before);
  EXPECT_DOUBLE_EQ((hi.point[0] - lo.point[0]) / (hi.point[1] - lo.point[1]), 1024.0 / 768);
  for (const Bad& b : bad) {
    View w;
    w.rec->setHeight(b.height);
    w.rec->setWidth(b.width);
    w.rec->setViewDirection(b.dir);
    // A width of zero is not among these: the fitting test above accepts it and uses the height
    // alone.
    EXPECT_EQ(acedSetCurrentView(w.rec, nullptr), Acad::eInvalidInput) << b.what;
  }
  // Compared exactly, since a refused view must not write the value at all.
  EXPECT_EQ(Var("VIEWSIZE").real, before);
}

TEST(ViewsTest, NamedViewsKeepTheirCameraThroughTheDrawingFile) {
  Host host;
  // A database of its own, with no document open: named views do not depend on the current view.
  AcDbDatabase db;
  AcDbViewTable* table = nullptr;
  ASSERT_EQ(db.getViewTable(table, AcDb::kForWrite), Acad::eOk);
  auto* rec = new AcDbViewTableRecord;
  rec->setName("SHEET-1");
  rec->setCenterPoint(AcGePoint2d(512100.5, 4012200.25));
  rec->setHeight(300);
  rec->setWidth(420);
  rec->setLensLength(70);
  // Front clipping is never switched on, yet its distance must still be kept. The mode read from
  // the file is therefore 4, back clipping alone, beside a front distance of 2.5.
  rec->setFrontClipDistance(2.5);
  rec->setBackClipDistance(-7.5);
  rec->setBackClipEnabled(true);
  rec->setIsPaperspaceView(true);
  ASSERT_EQ(table->add(rec), Acad::eOk);
  // After a successful add the table owns the record, so it is closed here and not deleted.
  rec->close();
  table->close();
  const std::string path = quortest::FreshDir("views") + "/named.dxf";
  ASSERT_EQ(db.dxfOut(path.c_str()), Acad::eOk);

  std::string out;
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
v = ezdxf.readfile(sys.argv[1]).views.get('SHEET-1').dxf
print(v.flags & 1, v.focal_length, v.front_clipping, v.back_clipping, v.view_mode, v.center[0], v.width)
)",
                                {path}, out),
            0)
      << out;
  EXPECT_EQ(out, "1 70.0 2.5 -7.5 4 512100.5 420.0\n");

  AcDbDatabase back(false);
  ASSERT_EQ(back.readDxfFile(path.c_str()), Acad::eOk);
  // The table pointer is used again, now for the database read from the file; the first table was
  // closed before saving.
  ASSERT_EQ(back.getViewTable(table), Acad::eOk);
  AcDbViewTableRecord* got = nullptr;
  ASSERT_EQ(table->getAt("SHEET-1", got, AcDb::kForRead), Acad::eOk);
  table->close();
  EXPECT_TRUE(got->isPaperspaceView());
  EXPECT_TRUE(got->backClipEnabled());
  EXPECT_FALSE(got->frontClipEnabled());
  EXPECT_FALSE(got->perspectiveEnabled());
  EXPECT_DOUBLE_EQ(got->lensLength(), 70);
  EXPECT_DOUBLE_EQ(got->backClipDistance(), -7.5);
  EXPECT_DOUBLE_EQ(got->centerPoint().x, 512100.5);
  got->close();
}

// Walks one drawing through the model tab, a layout's paper space and model space inside the
// layout. The steps build on each other, as each switch starts from the space the last one left.
TEST(SpacesTest, LayoutsSwitchBetweenPaperAndModelSpace) {
  Host host;
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  AcDbDatabase* db = Db();
  // In model space there is nothing to switch.
  EXPECT_EQ(acedMspace(), Acad::eNotApplicable);
  EXPECT_EQ(acedPspace(), Acad::eNotApplicable);
  EXPECT_EQ(host.Vars().GetShort("CVPORT"), 2);
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = 1;
  // Viewport 1 is paper space, which cannot be entered while TILEMODE is on.
  EXPECT_EQ(acedSetVar("CVPORT", &rb), RTREJ);

  rb.resval.rint = 0;
  ASSERT_EQ(acedSetVar("TILEMODE", &rb), RTNORM);
  EXPECT_EQ(host.Vars().GetShort("CVPORT"), 1) << "a layout opens in its paper space";
  EXPECT_EQ(db->currentSpaceId(), db->paperSpaceId());

  ASSERT_EQ(acedMspace(), Acad::eOk);
  EXPECT_EQ(host.Vars().GetShort("CVPORT"), 2);
  EXPECT_EQ(db->currentSpaceId(), db->modelSpaceId()) << "new entities go to model space";
  ASSERT_EQ(acedPspace(), Acad::eOk);
  EXPECT_EQ(db->currentSpaceId(), db->paperSpaceId());

  // In a layout, setting CVPORT switches space as well: 1 goes to paper space, and a higher number
  // such as 3 to model space.
  rb.resval.rint = 3;
  ASSERT_EQ(acedSetVar("CVPORT", &rb), RTNORM);
  EXPECT_EQ(db->currentSpaceId(), db->modelSpaceId());
  rb.resval.rint = 1;
  ASSERT_EQ(acedSetVar("CVPORT", &rb), RTNORM);
  EXPECT_EQ(db->currentSpaceId(), db->paperSpaceId());

  // Plug-ins find the switches in the host program by their plain names.
  using Switch = Acad::ErrorStatus (*)();
  // The cast has to match the function's real signature, as the lookup returns an untyped address.
  // Paper space is current at this point, so a successful call shows as CVPORT going from 1 to 2.
  auto mspace = reinterpret_cast<Switch>(plat::GetProcAddress(plat::GetModuleHandle("host.exe"), "acedMspace"));
  ASSERT_NE(mspace, nullptr);
  EXPECT_EQ(mspace(), Acad::eOk);
  EXPECT_EQ(host.Vars().GetShort("CVPORT"), 2);

  // A view made current in paper space is shown but not kept as the model space view.
  ASSERT_EQ(acedPspace(), Acad::eOk);
  View paper;
  paper.rec->setCenterPoint(AcGePoint2d(210, 148.5));
  // No width is set, so the height alone gives VIEWSIZE.
  paper.rec->setHeight(297);
  ASSERT_EQ(acedSetCurrentView(paper.rec, nullptr), Acad::eOk);
  EXPECT_DOUBLE_EQ(Var("VIEWSIZE").real, 297);
  AcDbViewportTable* t = nullptr;
  ASSERT_EQ(db->getViewportTable(t), Acad::eOk);
  AcDbViewportTableRecord* active = nullptr;
  ASSERT_EQ(t->getAt("*Active", active, AcDb::kForRead), Acad::eOk);
  t->close();
  // The *Active record holds the model space view. If the paper view were written there, returning
  // to the model tab would show model space at the sheet's scale.
  EXPECT_NE(active->height(), 297);
  active->close();

  // Back to the model tab from paper space: the current space must follow, or new entities would
  // still land on the sheet.
  rb.resval.rint = 1;
  ASSERT_EQ(acedSetVar("TILEMODE", &rb), RTNORM);
  EXPECT_EQ(host.Vars().GetShort("CVPORT"), 2);
  EXPECT_EQ(db->currentSpaceId(), db->modelSpaceId());
}

// With a host but no document the answer is eNoDatabase, distinct from the eNotApplicable given
// when a drawing is open in the model tab.
TEST(SpacesTest, SwitchesNeedADrawing) {
  Host host;
  EXPECT_EQ(acedMspace(), Acad::eNoDatabase);
  EXPECT_EQ(acedPspace(), Acad::eNoDatabase);
}

}  // namespace
