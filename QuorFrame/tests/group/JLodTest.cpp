/*
 * Checks that a JLod survives a drawing file with its children, reads older records, refuses a
 * newer version and answers its text keys. Records are built by hand from a version word, a stored
 * group record and two wide strings, with a sentinel behind them to show where reading stopped.
 * Group types are registered before each test, since reading a drawing has to create the right
 * class from the stored type name.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "GroupTestUtil.h"
#include "QuorArchiveTest.h"
#include "QuorFrame/JLod.h"
#include "QuorStd/CStringOpr.h"
#include "QuorTestUtil.h"
#include "QuorView/JDatabase.h"
#include "platform/Archive.h"

using grouptest::LineAt;
using quortest::Le32;

namespace {

class JLodTest : public ::testing::Test {
 protected:
  void SetUp() override { grouptest::RegisterGroupTypes(); }
};

// A level-of-detail group has nothing but its children to show: they go with it into
// the drawing file and come back.
TEST_F(JLodTest, DrawingFileKeepsTextsNumberPlacementAndChildren) {
  const JPoint3d o = grouptest::kSites[1].origin;
  JDatabase db;
  // Quaternions are given as x, y, z, w, so (0, 0, 1, 0) is a half turn about z and z() reads 1
  // later.
  auto* lod = new JLod("near.osgb", "far.osgb", o, JQuat(0, 0, 1, 0), JPoint3d(2, 2, 2), JQuat());
  lod->m_nLodIndex = 3;
  lod->m_sName = "tower";
  lod->m_billRecord.SetValueByName("高度", "42", 0);
  lod->m_aChildren.Add(LineAt(o, JPoint3d(0, 0, 0), JPoint3d(1, 0, 0)));
  lod->m_aChildren.Add(LineAt(o, JPoint3d(0, 0, 0), JPoint3d(0, 1, 0)));
  // Called after the children are added, so it moves them as well as the matrix: the end (0, 1, 0)
  // becomes (0, 1, 5), while m_ptPos stays at o.
  lod->transformBy(JMatrix().Translation(0, 0, 5));
  db.AddImgToDb(lod);

  const std::string path = quortest::FreshDir("lod") + "/lod.jif";
  ASSERT_EQ(db.SaveFile(path, 0), 1);
  JDatabase back;
  ASSERT_EQ(back.ReadFile(path, std::string(), 0), 1);
  ASSERT_EQ(back.m_ImageArray.GetSize(), 1);
  auto* r = dynamic_cast<JLod*>(back.m_ImageArray.GetAt(0));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->m_sLodText1, "near.osgb");
  EXPECT_EQ(r->m_sLodText2, "far.osgb");
  EXPECT_EQ(r->m_nLodIndex, 3);
  EXPECT_EQ(r->m_sName, "tower");
  EXPECT_TRUE(r->m_ptPos == o);
  EXPECT_TRUE(r->m_ptScale == JPoint3d(2, 2, 2));
  EXPECT_DOUBLE_EQ(r->m_qRotate.z(), 1.0);
  EXPECT_EQ(r->m_billRecord.GetValueByName("高度", 1, ""), "42");
  // For a pure shift one of these two cells holds 5 and the other 0, so the sum holds for either
  // index order.
  EXPECT_DOUBLE_EQ(r->m_matTransform.GetValue(3, 2) + r->m_matTransform.GetValue(2, 3), 5.0);
  ASSERT_EQ(r->m_aChildren.GetSize(), 2);
  auto* line = dynamic_cast<JLine*>(r->m_aChildren.GetAt(1));
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->m_EndPoint == o + JPoint3d(0, 1, 5));
  EXPECT_EQ(r->GetValue("validImage"), "1");
}

TEST_F(JLodTest, OlderRecordsAndNewerVersions) {
  JGroup plain;
  plat::CMemFile groupFile;
  {
    plat::CArchive ar(&groupFile, plat::CArchive::store);
    ASSERT_EQ(plain.ESerialize(ar, 0), 1);
    // Closed before ToString is used, so that nothing is left in the archive's buffer.
    ar.Close();
  }
  // Version 0 has no number: the group keeps its own.
  const std::string v0 =
      Le32(0) + groupFile.ToString() + quortest::Wide("a") + quortest::Wide("b") + Le32(0x44);
  JLod lod;
  // A value the record does not carry, so finding 9 afterwards proves the field was left alone.
  lod.m_nLodIndex = 9;
  plat::CMemFile file(v0.data(), v0.size());
  plat::CArchive ar(&file, plat::CArchive::load);
  ASSERT_EQ(lod.ESerialize(ar), 1);
  int32_t sentinel = 0;
  ar >> sentinel;
  EXPECT_EQ(sentinel, 0x44);
  EXPECT_EQ(lod.m_sLodText1, "a");
  EXPECT_EQ(lod.m_sLodText2, "b");
  EXPECT_EQ(lod.m_nLodIndex, 9);

  JLod newer;
  // The version word 2 must be refused though a valid group record follows.
  EXPECT_EQ(quortest::LoadRecord(newer, Le32(2) + groupFile.ToString()), 0);
}

TEST_F(JLodTest, ValueKeys) {
  JLod lod;
  lod.m_nId = 7;
  EXPECT_EQ(lod.GetValue("id"), "7");
  EXPECT_EQ(lod.GetValue("validImage"), "0");
  EXPECT_EQ(lod.GetValue("anything"), "");

  // "ID" cannot be set, yet the group counts as changed; SetEnt hands it on.
  lod.m_nWork1 = 0;
  EXPECT_EQ(lod.SetValue("ID", "99"), 0);
  EXPECT_EQ(lod.m_nWork1, 1);
  EXPECT_EQ(lod.m_nId, 7);

  // Text after the comma in the key is ignored. The value is angle first, then axis: 0.75 about y,
  // hence parts[2] is 1.
  ASSERT_EQ(lod.SetValue("Rot,ignored", "0.75,0,1,0"), 1);
  std::vector<std::string> parts;
  CStringOpr::SpliteStrToAry(lod.GetValue("ROT"), ",", parts);
  ASSERT_EQ(parts.size(), 4u);
  EXPECT_NEAR(std::atof(parts[0].c_str()), 0.75, 1e-6);
  EXPECT_NEAR(std::atof(parts[2].c_str()), 1.0, 1e-6);

  ASSERT_EQ(lod.SetEnt("Scl", "1,2,3"), 1);
  EXPECT_TRUE(lod.m_ptScale == JPoint3d(1, 2, 3));
  EXPECT_EQ(lod.SetEnt("LAYER", "TREES"), 1);
  EXPECT_EQ(lod.m_sLayer, "TREES");
  EXPECT_EQ(lod.SetEnt("", "x"), 0);
  EXPECT_EQ(lod.GetEnt("LAYER"), lod.JImage::GetEnt("LAYER"));
}

}  // namespace
