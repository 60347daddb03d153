#include "QuorView/JDatabase.h"

#include <gtest/gtest.h>

#include "EntityProbe.h"
#include "QuorView/JBlockTable.h"

using entitytest::Probe;

TEST(JDatabase, CopiesCarryEntitiesButNotTheIndexes) {
  JDatabase db;
  db.m_LayerArray.push_back(JLayer("A", "Layer A", 1));
  db.m_sName = "site";
  for (int i = 0; i < 3; ++i) db.AddImgToDb(new Probe(i));
  auto* def = new JBlockTable;
  def->m_sBlockName = "B";
  db.AddImgToDb(def);
  auto* later = new JBlockTable;
  later->m_sBlockName = "B";
  db.AddImgToDb(later);

  JDatabase copy(db);
  ASSERT_EQ(copy.m_ImageArray.GetSize(), 5);
  EXPECT_NE(copy.OpenId(0), db.OpenId(0));
  EXPECT_EQ(copy.OpenId(0)->GetDatabase(), &copy);
  EXPECT_EQ(copy.m_LayerArray.size(), 1u);
  EXPECT_EQ(copy.m_sName, "site");
  EXPECT_EQ(copy.m_sGUID, db.m_sGUID);
  EXPECT_EQ(copy.FindGuid(copy.OpenId(1)->m_sGUID), -1);
  EXPECT_EQ(db.FindGuid(db.OpenId(1)->m_sGUID), 1);
  // The copy finds block definitions by scanning, the last definition winning.
  EXPECT_EQ(copy.FindBlockTable("B"), 4);
  EXPECT_EQ(copy.m_mapBlock.at("B"), 4);
  EXPECT_EQ(copy.clone(copy, 1), 0);

  JDatabase light;
  light.clone(db, 0);
  EXPECT_EQ(light.m_ImageArray.GetSize(), 0);
  EXPECT_EQ(light.m_LayerArray.size(), 1u);
}

TEST(JDatabase, ResetEmptiesButKeepsTheProgressSwitch) {
  JDatabase db;
  const std::string guid = db.m_sGUID;
  db.AddImgToDb(new Probe(1));
  db.m_nCurMaterial = 4;
  db.m_ImageArray.m_bShowProgress = 1;
  db.m_sVersion = "3=x=y";
  db.Reset();
  EXPECT_EQ(db.m_ImageArray.GetSize(), 0);
  EXPECT_EQ(db.m_ImageArray.m_bShowProgress, 1);
  EXPECT_EQ(db.m_nCurMaterial, -1);
  EXPECT_EQ(db.m_sVersion, "1");
  EXPECT_NE(db.m_sGUID, guid);
  EXPECT_TRUE(db.m_mapGuid.empty());

  JImageArray list;
  list.Add(new Probe(1));
  list.Add(nullptr);
  list.Add(new Probe(2));
  const CIntArray ids = db.AddImgToDb(list);
  EXPECT_EQ(ids, (CIntArray{0, 1}));
  EXPECT_EQ(list.GetSize(), 3);
  EXPECT_NE(db.OpenId(0), list[0]);
  EXPECT_EQ(db.findID("", "PROBE", 0), ids);
}
