// The base entity's view test and its version word, and the plot range: its filing, its
// equality and its empty outline.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CustomTestUtil.h"
#include "QuorCADStd/CPlotDwg.h"
#include "cadhost/AcDbDwgFiler.h"
#include "cadhost/CadHost.h"

namespace {

// Checks how AcDbPlan3D and AcDbPlotRange judge the view and how they file themselves. The filing
// tests write an entity to a memory filer, read the bytes or DXF groups into a fresh object and
// compare its fields or the returned status. To reach a version word they write the parent class's
// part alone; its length is the offset of the word in the full stream, which is then patched. This
// relies on parent fields coming first. The fixtures derive from customtest::Registered, which
// registers the classes before a test body runs.
class Plan3DView : public customtest::Registered {};

// The rows bracket the tolerance: 2e-6 along one axis counts as tilted, while 5e-7 along both does
// not. The view from below has zero x and y, so the sign of z has to be tested as well.
TEST_F(Plan3DView, OnlyTheWorldPlanViewFromAboveIsAPlanView) {
  cadhost::Host host;
  struct Case {
    const char* what;
    double dir[3];
    bool worldUcs;
    int want;
  } cases[] = {
      {"straight down", {0, 0, 1}, true, 0},   {"tilted in x", {2e-6, 0, 1}, true, 1},
      {"tilted in y", {0, -2e-6, 1}, true, 1}, {"within the tolerance", {5e-7, 5e-7, 1}, true, 0},
      {"from below", {0, 0, -1}, true, 1},     {"a user coordinate system", {0, 0, 1}, false, 1}};
  const double target[3] = {500000, 4000000, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.SetView(c.dir, target, 0);
    // The user system keeps the world axes and moves just the origin by 10, so a shifted origin
    // alone must give 1.
    const double o[3] = {c.worldUcs ? 0.0 : 10.0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    host.SetUcs(o, x, y);
    AcDbPlan3D p;
    EXPECT_EQ(p.Is3dView(), c.want);
  }
}

// The plan entity's own version word, alone and under the plot range that builds on it:
// a stream or DXF record of a version this build does not know is kept as read, never
// taken for the current one.
class PlanEntityFiling : public customtest::Registered {};

TEST_F(PlanEntityFiling, AVersionItDoesNotKnowAsksToBeKeptAsRead) {
  AcDbPlan3D plan;
  AcDbPlotRange range;
  range.m_dScale = 250;
  for (AcDbPlan3D* e : {&plan, static_cast<AcDbPlan3D*>(&range)}) {
    SCOPED_TRACE(e == &plan ? "plan entity" : "plot range");
    AcDbMemoryDwgFiler w(nullptr, AcDb::kFileFiler);
    ASSERT_EQ(e->dwgOutFields(&w), Acad::eOk);
    // The version word follows the curve's fields.
    AcDbMemoryDwgFiler head(nullptr, AcDb::kFileFiler);
    // The qualified call bypasses virtual dispatch, so even for the plot range just the curve's
    // part is written, and its length is the index of the version word's low byte.
    e->AcDbCurve::dwgOutFields(&head);
    const size_t at = head.data().size();
    ASSERT_LT(at + 1, w.data().size());
    ASSERT_EQ(w.data()[at], 0);
    ASSERT_EQ(w.data()[at + 1], 0);
    const struct {
      const char* what;
      // The low byte comes first: {1, 0} is version 1 and {0, 1} is version 256. A reader that
      // looked at the low byte alone would take 256 for version 0.
      unsigned char low, high;
      Acad::ErrorStatus want;
    } cases[] = {{"the current version", 0, 0, Acad::eOk},
                 {"the next version", 1, 0, Acad::eMakeMeProxy},
                 {"a far newer version", 0, 1, Acad::eMakeMeProxy}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      std::vector<unsigned char> v = w.data();
      v[at] = c.low;
      v[at + 1] = c.high;
      AcDbMemoryDwgFiler r(nullptr, AcDb::kFileFiler, v);
      // The reading object must match the class that wrote the stream, or the check below for no
      // bytes left over would not hold.
      std::unique_ptr<AcDbPlan3D> back(e == &plan ? new AcDbPlan3D : new AcDbPlotRange);
      EXPECT_EQ(back->dwgInFields(&r), c.want);
      if (c.want == Acad::eOk) {
        EXPECT_EQ(r.remaining(), 0u);
        EXPECT_FALSE(back->GetUniqueID().empty());
      }
    }
  }

  AcDbDxfFiler out(nullptr);
  ASSERT_EQ(plan.dxfOutFields(&out), Acad::eOk);
  // ReadWithLastGroup overwrites whichever group is last, so the cases below test the version only
  // while it is written last.
  ASSERT_EQ(out.groups().back().code, 70);
  const struct {
    const char* what;
    int code, value;
    Acad::ErrorStatus want;
  } groups[] = {{"its version", 70, 0, Acad::eOk},
                {"a newer version", 70, 1, Acad::eMakeMeProxy},
                {"a negative version", 70, -1, Acad::eMakeMeProxy},
                {"no version group", 40, 0, Acad::eInvalidDxfCode}};
  for (const auto& c : groups)
    EXPECT_EQ(customtest::ReadWithLastGroup<AcDbPlan3D>(out.groups(), c.code, c.value), c.want) << c.what;
}

class PlotRangeFiling : public customtest::Registered {};

TEST_F(PlotRangeFiling, TheRangeReadsBackWithItsRectangleAsText) {
  AcDbPlotRange r;
  r.m_range.m_rect = JRect(0, 10, 20, 0);
  r.m_range.m_sName1 = "A1 图框";
  r.m_range.m_nSetting2 = 7;
  r.m_range.m_dNumber2 = 0.25;
  r.m_dScale = 500;
  r.m_nOption = 3;
  AcDbMemoryDwgFiler w(nullptr, AcDb::kFileFiler);
  ASSERT_EQ(r.dwgOutFields(&w), Acad::eOk);
  // Copying by iterators keeps zero bytes in the string, so the search does not stop at the first
  // one.
  const std::string bytes(w.data().begin(), w.data().end());
  EXPECT_NE(bytes.find("0.000000,10.000000,20.000000,0.000000"), std::string::npos);

  AcDbPlotRange back;
  AcDbMemoryDwgFiler rd(nullptr, AcDb::kFileFiler, w.data());
  ASSERT_EQ(back.dwgInFields(&rd), Acad::eOk);
  EXPECT_EQ(rd.remaining(), 0u);
  EXPECT_TRUE(back.m_range == r.m_range);
  EXPECT_EQ(back.m_dScale, 500);
  EXPECT_EQ(back.m_nOption, 3);

  // Version 0 reads only the base's part; a newer one asks to be kept as read.
  AcDbMemoryDwgFiler head(nullptr, AcDb::kFileFiler);
  // Again the base's part alone, which puts the range's own version word at its end. Only the low
  // byte is patched below.
  r.AcDbPlan3D::dwgOutFields(&head);
  const size_t at = head.data().size();
  for (uint16_t version : {0, 2}) {
    SCOPED_TRACE(version);
    std::vector<unsigned char> v = w.data();
    v[at] = static_cast<unsigned char>(version);
    AcDbPlotRange other;
    AcDbMemoryDwgFiler in(nullptr, AcDb::kFileFiler, v);
    EXPECT_EQ(other.dwgInFields(&in), version == 0 ? Acad::eOk : Acad::eMakeMeProxy);
    if (version == 0) {
      // The fields keep a new object's defaults: the scale is 1.0, not the 500 that still lies
      // unread in the stream.
      EXPECT_TRUE(other.m_range == CPlotRange());
      EXPECT_EQ(other.m_dScale, 1.0);
    }
  }
}

TEST_F(PlotRangeFiling, EqualityIsExactAndTheOutlineIsEmpty) {
  CPlotRange a, b;
  a.m_sName1 = "Sheet";
  b.m_sName1 = "sheet";
  EXPECT_TRUE(a != b) << "names compare with their case";
  b.m_sName1 = "Sheet";
  EXPECT_TRUE(a == b);
  b.m_rect = JRect(0, 1, 1, 0);
  EXPECT_TRUE(a != b);
  // At this point b holds both a name and a rectangle, so Reset has to clear both to equal a new
  // range.
  b.Reset();
  EXPECT_TRUE(b == CPlotRange());

  CPlotDwg d, e;
  d.m_saList = {"a", "b"};
  e.m_saList = {"a", "B"};
  EXPECT_TRUE(d != e);
  e.m_saList = {"a", "b"};
  EXPECT_TRUE(d == e);

  AcDbPlotRange r;
  EXPECT_EQ(r.isPtIn(AcGePoint2d(0, 0)), 0);
  EXPECT_EQ(r.isPtIn(AcGePoint2d(500000, 4000000)), 0);
  EXPECT_EQ(r.isPtOnBorder(AcGePoint2d(0, 0), 1e-3), -1);
  // Starting from -1 proves that the 0 was stored by getArea.
  double area = -1;
  EXPECT_EQ(r.getArea(area), Acad::eOk);
  EXPECT_EQ(area, 0);
  AcDbVoidPtrArray parts;
  EXPECT_EQ(r.explode(parts), Acad::eOk);
  ASSERT_EQ(parts.length(), 1);
  // The caller owns what explode returns. The cast is needed because deleting through a void
  // pointer is undefined.
  delete static_cast<AcDbEntity*>(parts[0]);
}

}  // namespace
