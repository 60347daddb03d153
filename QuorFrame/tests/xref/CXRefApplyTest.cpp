#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "QuorFrame/CXRefApply.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "QuorView/JLine.h"
#include "UiRecorder.h"
#include "../ReplacedFunction.h"

namespace {

// A drawing of two unit lines from the origin, along x and along y.
JDatabase Axes() {
  JDatabase d;
  d.AddImgToDb(new JLine(JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), "0"));
  d.AddImgToDb(new JLine(JPoint3d(0, 0, 0), JPoint3d(0, 1, 0), "0"));
  return d;
}

JXRef Ref(const std::string& file, const std::string& name) {
  JXRef r;
  r.m_sFile = file;
  r.m_sName = name;
  return r;
}

// Entities of db tagged with the name.
std::vector<JLine*> Tagged(JDatabase& db, const std::string& name) {
  std::vector<JLine*> out;
  for (int i = 0; i < db.m_ImageArray.GetSize(); ++i)
    if (auto* l = dynamic_cast<JLine*>(db.m_ImageArray[i]); l && l->m_sXData == name)
      out.push_back(l);
  return out;
}

void ExpectNear(const JPoint3d& got, double x, double y, double z, double size) {
  const double tol = 1e-9 * size;  // relative to the model, not to where it stands
  EXPECT_NEAR(got.x, x, tol);
  EXPECT_NEAR(got.y, y, tol);
  EXPECT_NEAR(got.z, z, tol);
}

class XRefApply : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = quortest::FreshDir("xref") + "/";
    db.m_XRefArray.m_sFolder = dir;
  }
  // A test that counts script runs puts the library's script runner back for the rest.
  static constexpr const char* kScriptRun = "QC_RunScriptToDatabase";
  frametest::KeptFunction scriptRun{kScriptRun};
  void Prepare(const std::string& base, JDatabase drawing) {
    ASSERT_EQ(drawing.SaveFile(dir + base + ".Jif", 0), 1);
  }
  std::string dir;
  JDatabase db;
  JDatabaseArray cache;
};

// Scale, then turn, then move: the two axes of the model stay at right angles under a
// non-uniform scale. Expected points from the closed form p' = T + Rz(-a) (S p), the
// drawing's turn being clockwise in plan, at the origin and at survey coordinates.
TEST_F(XRefApply, ScalesThenTurnsThenMoves) {
  Prepare("m", Axes());
  const double a = 30 * 3.14159265358979323846 / 180;
  const double c = std::cos(a), s = std::sin(a);
  for (const JPoint3d& at :
       {JPoint3d(0, 0, 0), JPoint3d(500000.25, 4000000.5, 120), JPoint3d(39500000, 4000000, 0)}) {
    JDatabase target;
    target.m_XRefArray.m_sFolder = dir;
    JDatabaseArray own;
    JXRefArray refs;
    JXRef r = Ref("m.obj", "m");
    r.m_ptScale = JPoint3d(2, 1, 1);
    r.m_ptRotate = JPoint3d(0, 0, 30);
    r.m_ptPosition = at;
    refs.push_back(r);
    ASSERT_EQ(CXRefApply::Apply(target, own, refs), 1);
    const std::vector<JLine*> lines = Tagged(target, "m");
    ASSERT_EQ(lines.size(), 2u);
    // (1,0,0) -> (2,0,0) -> (2c, -2s, 0); (0,1,0) -> (0,1,0) -> (s, c, 0).
    ExpectNear(lines[0]->m_StartPoint, at.x, at.y, at.z, 2);
    ExpectNear(lines[0]->m_EndPoint, at.x + 2 * c, at.y - 2 * s, at.z, 2);
    ExpectNear(lines[1]->m_EndPoint, at.x + s, at.y + c, at.z, 2);
    const double ux = lines[0]->m_EndPoint.x - at.x, uy = lines[0]->m_EndPoint.y - at.y;
    const double vx = lines[1]->m_EndPoint.x - at.x, vy = lines[1]->m_EndPoint.y - at.y;
    EXPECT_NEAR(ux * vx + uy * vy, 0, 1e-9);  // no shear
    // The extent a fit shows follows the placed model.
    const JBoundingBox& box = target.m_ImageArray.m_Box;
    EXPECT_NEAR(box.ptMin.x, at.x, 1e-6);
    EXPECT_NEAR(box.ptMin.y, at.y - 2 * s, 1e-6);
    EXPECT_NEAR(box.ptMax.x, at.x + 2 * c, 1e-6);
    EXPECT_EQ(target.m_XRefArray.size(), 1u);
    EXPECT_EQ(target.m_XRefArray.m_sFolder, dir);
  }
}

// Only the entities the merge added are placed: a drawing that merges fewer entities
// than it lists must not move those of other references.
TEST_F(XRefApply, PlacesOnlyWhatTheMergeAdded) {
  Prepare("b", Axes());
  JXRefArray refs;
  refs.push_back(Ref("b.obj", "b"));
  ASSERT_EQ(CXRefApply::Apply(db, cache, refs), 1);
  JDatabase a = Axes();
  a.m_sName = "a.obj";
  cache.AddValue(a);
  cache.FindValue("a.obj")->m_ImageArray.Add(nullptr);  // a slot that adds nothing
  ASSERT_EQ(cache.FindValue("a.obj")->m_ImageArray.GetSize(), 3);
  refs.push_back(Ref("a.obj", "a"));
  refs.back().m_ptPosition = JPoint3d(500000, 4000000, 0);
  ASSERT_EQ(CXRefApply::Apply(db, cache, refs), 1);
  const std::vector<JLine*> b = Tagged(db, "b");
  ASSERT_EQ(b.size(), 2u);
  ExpectNear(b[1]->m_EndPoint, 0, 1, 0, 1);
  const std::vector<JLine*> placed = Tagged(db, "a");
  ASSERT_EQ(placed.size(), 2u);
  ExpectNear(placed[0]->m_EndPoint, 500001, 4000000, 0, 1);
}

TEST_F(XRefApply, ReplacesOnlyChangedReferencesAndDeletesRemovedOnes) {
  Prepare("m", Axes());
  JXRefArray refs;
  refs.push_back(Ref("m.obj", "m"));
  refs.push_back(Ref("m.obj", "m1"));
  ASSERT_EQ(CXRefApply::Apply(db, cache, refs), 1);
  EXPECT_EQ(db.m_ImageArray.GetSize(), 4);
  // Unchanged: nothing is loaded and nothing needs a redraw.
  JXRefArray same = db.m_XRefArray;
  EXPECT_EQ(CXRefApply::Apply(db, cache, same), 0);
  EXPECT_EQ(db.m_ImageArray.GetSize(), 4);
  // One scale factor: exactly that reference's entities are replaced.
  same[1].m_ptScale = JPoint3d(1, 3, 1);
  ASSERT_EQ(CXRefApply::Apply(db, cache, same), 1);
  EXPECT_EQ(db.m_ImageArray.GetSize(), 4);
  ExpectNear(Tagged(db, "m")[1]->m_EndPoint, 0, 1, 0, 1);
  ExpectNear(Tagged(db, "m1")[1]->m_EndPoint, 0, 3, 0, 3);
  // Cleared: every entity of the references goes.
  JXRefArray none;
  EXPECT_EQ(CXRefApply::Apply(db, cache, none), 1);
  EXPECT_EQ(db.m_ImageArray.GetSize(), 0);
  EXPECT_TRUE(db.m_XRefArray.empty());
}

int g_scriptRuns = 0;
void CountScriptRun() { ++g_scriptRuns; }

// A reference can only bring a prepared drawing of the drawing's own reference folder,
// and never makes a script run.
TEST_F(XRefApply, ReadsNothingOutsideTheReferenceFolderAndRunsNoScript) {
  plat::UiRecorder ui;
  plat::ScopedUiHost scoped(&ui);
  const std::string outside = quortest::FreshDir("xref-outside") + "/";
  ASSERT_EQ(Axes().SaveFile(outside + "secret.Jif", 0), 1);
  Prepare("inside", Axes());
  std::filesystem::create_symlink(outside + "secret.Jif", dir + "link.Jif");
  const std::string rel =
      "../" + std::filesystem::path(outside).parent_path().filename().string() + "/secret.obj";

  EXPECT_EQ(CXRefApply::DrawingPath(dir, Ref("inside.obj", "i")), dir + "inside.Jif");
  EXPECT_EQ(CXRefApply::DrawingPath(dir, Ref("inside.obj", "i"), nullptr), dir + "inside.Jif");
  EXPECT_EQ(CXRefApply::DrawingPath("", Ref("inside.obj", "i")), "");
  for (const std::string& file :
       {outside + "secret.obj", rel, std::string("link.obj"), std::string("C:\\x\\secret.obj")}) {
    std::string why;
    EXPECT_EQ(CXRefApply::DrawingPath(dir, Ref(file, "x"), &why), "") << file;
    EXPECT_NE(why, "") << file;
  }

  STDGlobeInfo()->AddFunction("QC_RunScriptToDatabase", &CountScriptRun, 0);
  g_scriptRuns = 0;
  JXRefArray refs;
  refs.push_back(Ref(outside + "secret.obj", "abs"));
  refs.push_back(Ref("link.obj", "link"));
  refs.push_back(Ref("model.qcf", "script"));  // no prepared drawing
  refs.push_back(Ref("inside.qcf", "prepared"));
  EXPECT_EQ(CXRefApply::Apply(db, cache, refs), 1);
  EXPECT_EQ(g_scriptRuns, 0);
  EXPECT_TRUE(Tagged(db, "abs").empty());
  EXPECT_TRUE(Tagged(db, "link").empty());
  EXPECT_TRUE(Tagged(db, "script").empty());
  EXPECT_EQ(Tagged(db, "prepared").size(), 2u);
  // The refused ones keep their place in the list and are reported.
  EXPECT_EQ(db.m_XRefArray.size(), 4u);
  EXPECT_EQ(ui.diagnostics.size(), 2u);
}

}  // namespace
