// Drawings named by external references: loaded from the reference folder, tagged,
// merged and placed when a drawing is read, left out when it is written, and read with
// cycles and deep chains refused.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "QuorTestUtil.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JLine.h"
#include "UiRecorder.h"

namespace {

JXRef XRefTo(const std::string& file, const std::string& name = std::string()) {
  JXRef r;
  r.m_sFile = file;
  r.m_nType = 0;
  r.m_sName = name;
  return r;
}

JLine* LineOn(double x0, double x1, const std::string& layer) {
  return new JLine(JPoint3d(x0, 0, 0), JPoint3d(x1, 0, 0), layer);
}

// A prepared model: one line on layer name from (0,0,0) to (1,0,0), plus its references.
void WriteModel(const std::string& folder, const std::string& name,
                const std::vector<std::string>& refs = {}) {
  JDatabase db;
  db.AddImgToDb(LineOn(0, 1, name));
  db.m_LayerArray.push_back(JLayer(name, name + "-layer", 3));
  for (const std::string& r : refs) db.m_XRefArray.push_back(XRefTo(r + ".obj"));
  ASSERT_EQ(db.SaveFile(folder + name + ".Jif", 0), 1);
}

void ExpectNear(const JPoint3d& p, double x, double y, double z) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
  EXPECT_NEAR(p.z, z, 1e-9);
}

int CountLayer(JDatabase& db, const std::string& layer) {
  int n = 0;
  for (JImage* e : db.m_ImageArray) n += e && e->m_sLayer == layer;
  return n;
}

class XRefLoad : public ::testing::Test {
 protected:
  plat::UiRecorder ui;
  plat::ScopedUiHost host{&ui};
  std::string dir = quortest::FreshDir("xref") + "/";
  std::string folder = dir + "xref/";
  void SetUp() override { std::filesystem::create_directories(folder); }
};

TEST_F(XRefLoad, ReferencedDrawingsArePlacedTaggedAndNotStored) {
  WriteModel(folder, "hill");
  JDatabase site;
  site.AddImgToDb(LineOn(5, 6, "OWN"));
  JXRef placed = XRefTo("hill.obj", "H1");
  // Turned half a turn about z, doubled, then moved: (1,0,0) → (−1,0,0) → (−2,0,0) →
  // (8,3,1). Any other order of the three gives another point.
  placed.m_ptRotate = JPoint3d(0, 0, 180);
  placed.m_ptScale = JPoint3d(2, 2, 2);
  placed.m_ptPosition = JPoint3d(10, 3, 1);
  site.m_XRefArray.push_back(placed);
  site.m_XRefArray.push_back(XRefTo("hill.obj"));  // the same file again, at the origin
  JXRef hidden = XRefTo("hill.obj", "HIDDEN");
  hidden.m_nViewMode = 0;
  site.m_XRefArray.push_back(hidden);
  ASSERT_EQ(site.SaveFile(dir + "site.jif", 0), 1);

  JDatabase read;
  ASSERT_EQ(read.ReadFile(dir + "site.jif", folder, 0), 1);
  ASSERT_EQ(read.m_ImageArray.GetSize(), 3);
  EXPECT_EQ(read.m_XRefArray.m_sFolder, folder);
  auto* first = static_cast<JLine*>(read.m_ImageArray[1]);
  auto* second = static_cast<JLine*>(read.m_ImageArray[2]);
  EXPECT_EQ(first->m_sXData, "H1");
  ExpectNear(first->m_StartPoint, 10, 3, 1);
  ExpectNear(first->m_EndPoint, 8, 3, 1);
  EXPECT_EQ(second->m_sXData, "hill");  // an empty name takes the file's name
  ExpectNear(second->m_EndPoint, 1, 0, 0);
  EXPECT_EQ(read.m_LayerArray.FindStyleBySymbol("hill", 0), 0);  // tables merged too
  EXPECT_NEAR(read.m_ImageArray.GetBox().XMax(), 10, 1e-3);

  // Saved again, only the drawing's own entity is stored; reading re-inserts the rest.
  ASSERT_EQ(read.SaveFile(dir + "again.jif", 0), 1);
  JDatabase bare;
  ASSERT_EQ(bare.ReadFile(dir + "again.jif", dir + "empty/", 0), 1);
  EXPECT_EQ(bare.m_ImageArray.GetSize(), 1);
  EXPECT_EQ(bare.m_XRefArray.size(), 3u);
  JDatabase full;
  ASSERT_EQ(full.ReadFile(dir + "again.jif", folder, 0), 1);
  EXPECT_EQ(full.m_ImageArray.GetSize(), 3);
  // Without a reference folder nothing comes from the current folder.
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  JDatabase noFolder;
  const int r = noFolder.ReadFile(dir + "again.jif", "", 0);
  std::filesystem::current_path(cwd);
  ASSERT_EQ(r, 1);
  EXPECT_EQ(noFolder.m_ImageArray.GetSize(), 1);
}

// A non-uniform scale applies before the turn, as the reference dialog places it:
// (1,0,0) → (2,0,0) → a quarter turn clockwise (0,−2,0) → moved. Turning first would
// give (0,−1,0) before the move.
TEST_F(XRefLoad, NonUniformScaleComesBeforeTheTurn) {
  WriteModel(folder, "beam");
  for (const JPoint3d& at : {JPoint3d(0, 0, 0), JPoint3d(500000, 4000000, 80)}) {
    JDatabase site;
    JXRef r = XRefTo("beam.obj", "B");
    r.m_ptScale = JPoint3d(2, 1, 1);
    r.m_ptRotate = JPoint3d(0, 0, 90);
    r.m_ptPosition = at;
    site.m_XRefArray.push_back(r);
    ASSERT_EQ(site.SaveFile(dir + "beam-site.jif", 0), 1);
    JDatabase read;
    ASSERT_EQ(read.ReadFile(dir + "beam-site.jif", folder, 0), 1);
    ASSERT_EQ(read.m_ImageArray.GetSize(), 1);
    auto* line = static_cast<JLine*>(read.m_ImageArray[0]);
    ExpectNear(line->m_StartPoint, at.x, at.y, at.z);
    ExpectNear(line->m_EndPoint, at.x, at.y - 2, at.z);
  }
}

TEST_F(XRefLoad, CyclesAreSkippedWithANote) {
  // a → b → a, and c refers to itself.
  WriteModel(folder, "a", {"b"});
  WriteModel(folder, "b", {"a"});
  WriteModel(folder, "c", {"c"});
  JDatabase a;
  ASSERT_EQ(a.ReadFile(folder + "a.Jif", folder, 0), 1);
  EXPECT_EQ(CountLayer(a, "a"), 1);
  EXPECT_EQ(CountLayer(a, "b"), 1);
  ASSERT_EQ(ui.diagnostics.size(), 1u);
  EXPECT_NE(ui.diagnostics[0].find("循环参照"), std::string::npos);

  JDatabase c;
  ASSERT_EQ(c.ReadFile(folder + "c.Jif", folder, 0), 1);
  EXPECT_EQ(c.m_ImageArray.GetSize(), 1);
  EXPECT_EQ(ui.diagnostics.size(), 2u);
}

TEST_F(XRefLoad, DiamondsLoadAndDeepChainsStop) {
  // top → left, right; both → base: not a cycle, base comes in twice.
  WriteModel(folder, "base");
  WriteModel(folder, "left", {"base"});
  WriteModel(folder, "right", {"base"});
  WriteModel(folder, "top", {"left", "right"});
  JDatabase top;
  ASSERT_EQ(top.ReadFile(folder + "top.Jif", folder, 0), 1);
  EXPECT_EQ(CountLayer(top, "base"), 2);
  EXPECT_TRUE(ui.diagnostics.empty());

  const int levels = JDatabase::kMaxReferenceDepth + 5;
  for (int i = 0; i < levels; ++i)
    WriteModel(folder, "d" + std::to_string(i),
               i + 1 < levels ? std::vector<std::string>{"d" + std::to_string(i + 1)}
                              : std::vector<std::string>{});
  JDatabase chain;
  ASSERT_EQ(chain.ReadFile(folder + "d0.Jif", folder, 0), 1);
  EXPECT_EQ(chain.m_ImageArray.GetSize(), JDatabase::kMaxReferenceDepth + 1);
  ASSERT_EQ(ui.diagnostics.size(), 1u);
  EXPECT_NE(ui.diagnostics[0].find("嵌套"), std::string::npos);
}

TEST_F(XRefLoad, NamesFromTheFileStayInTheReferenceFolder) {
  // The parent folder holds "secret.Jif"; a reference "../secret.obj" must not reach it.
  WriteModel(dir, "secret");
  JDatabase site;
  site.m_XRefArray.push_back(XRefTo("../secret.obj"));
  site.m_XRefArray.push_back(XRefTo(".."));
  ASSERT_EQ(site.SaveFile(dir + "site.jif", 0), 1);
  JDatabase read;
  ASSERT_EQ(read.ReadFile(dir + "site.jif", folder, 0), 1);
  EXPECT_EQ(read.m_ImageArray.GetSize(), 0);
  // Once prepared inside the folder, the same reference finds its drawing there.
  WriteModel(folder, "secret");
  ASSERT_EQ(read.ReadFile(dir + "site.jif", folder, 0), 1);
  EXPECT_EQ(read.m_ImageArray.GetSize(), 1);
}

TEST_F(XRefLoad, ADamagedReferencedDrawingIsSkipped) {
  quortest::WriteFile(folder + "broken.Jif", "XXXX not a drawing");
  WriteModel(folder, "fine");
  JDatabase site;
  site.m_XRefArray.push_back(XRefTo("broken.obj"));
  site.m_XRefArray.push_back(XRefTo("fine.obj"));
  ASSERT_EQ(site.SaveFile(dir + "site.jif", 1), 1);
  JDatabase read;
  ASSERT_EQ(read.ReadFile(dir + "site.jif", folder, 0), 1);
  EXPECT_EQ(read.m_ImageArray.GetSize(), 1);
  EXPECT_EQ(ui.diagnostics.size(), 1u);
}

}  // namespace
