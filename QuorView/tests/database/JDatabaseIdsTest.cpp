#include <gtest/gtest.h>

#include <chrono>

#include "QuorView/JBlockTable.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JDatabaseArray.h"
#include "QuorView/JLine.h"
#include "QuorView/JText.h"
#include "platform/DateTime.h"
#include "platform/Entropy.h"

namespace {

JLine* Line(double x, const std::string& layer = "0") {
  return new JLine(JPoint3d(x, 0, 0), JPoint3d(x + 1, 0, 0), layer);
}

double StartX(JImage* e) { return static_cast<JLine*>(e)->m_StartPoint.x; }

JDatabase Five() {
  JDatabase db;
  for (int i = 0; i < 5; ++i) db.AddImgToDb(Line(i));
  return db;
}

}  // namespace

TEST(JDatabaseIds, NullEntitiesAddNothing) {
  JDatabase empty;
  EXPECT_EQ(empty.AddImgToDb(static_cast<JImage*>(nullptr)), -1);
  JDatabase db = Five();
  EXPECT_EQ(db.AddImgToDb(static_cast<JImage*>(nullptr)), 4);
  EXPECT_EQ(db.m_ImageArray.GetSize(), 5);
  EXPECT_EQ(db.UpdateId(nullptr), 0);
  EXPECT_EQ(db.UpdateId(2, nullptr), 0);
}

TEST(JDatabaseIds, UpdateIdKeepsEveryIdOnItsEntity) {
  JDatabase db = Five();
  const std::string guid4 = db.OpenId(4)->m_sGUID;
  const std::string guid2 = db.OpenId(2)->m_sGUID;
  // The entity at 4 takes the place of the one at 2, which is deleted.
  JImage* moved = db.OpenId(4);
  EXPECT_EQ(db.UpdateId(1, moved), 1);
  EXPECT_EQ(db.m_ImageArray.GetSize(), 4);
  EXPECT_EQ(db.OpenId(1), moved);
  EXPECT_EQ(moved->m_nId, 1);
  EXPECT_EQ(db.idValid(4), 0);
  // Ids of the others still reach their own entities.
  EXPECT_EQ(StartX(db.OpenId(0)), 0);
  EXPECT_EQ(StartX(db.OpenId(2)), 2);
  EXPECT_EQ(StartX(db.OpenId(3)), 3);
  // GUID look-ups are checked against the entity found.
  EXPECT_EQ(db.FindGuid(guid4), 1);
  EXPECT_EQ(db.FindGuid(guid2), 2);

  // An id that is not held appends under a new id.
  JLine* fresh = Line(9);
  EXPECT_EQ(db.UpdateId(42, fresh), 0);
  EXPECT_EQ(db.OpenId(fresh->m_nId), fresh);
  EXPECT_EQ(db.FindGuid(fresh->m_sGUID), fresh->m_nId);

  // A new entity replacing one keeps the id; the old GUID no longer answers.
  const std::string guid3 = db.OpenId(3)->m_sGUID;
  JLine* replacement = Line(7);
  EXPECT_EQ(db.UpdateId(3, replacement), 1);
  EXPECT_EQ(db.OpenId(3), replacement);
  EXPECT_EQ(replacement->GetDatabase(), &db);
  EXPECT_EQ(db.FindGuid(guid3), -1);
  EXPECT_EQ(db.FindGuid(replacement->m_sGUID), 3);

  // The entity's own slot: only its display list is dropped.
  replacement->m_nDisplayList = -100;
  EXPECT_EQ(db.UpdateId(replacement), 1);
  EXPECT_EQ(replacement->m_nDisplayList, -1);
  EXPECT_EQ(db.UpdateId(3, replacement), 1);
  EXPECT_EQ(db.m_ImageArray.GetSize(), 5);
  JLine* outsider = Line(8);
  EXPECT_EQ(db.UpdateId(outsider), 1);  // not in the database: added
  EXPECT_EQ(db.OpenId(outsider->m_nId), outsider);
}

TEST(JDatabaseIds, MergingAnotherDrawing) {
  JDatabase db;
  db.AddImgToDb(Line(0, "A"));
  db.m_LayerArray.push_back(JLayer("A", "old A", 1));
  db.m_aId1 = {1, 2};
  JMaterial keep;
  keep.m_sName = "M";
  keep.m_nIllum = 1;
  db.m_MaterialArray.push_back(keep);

  JDatabase other;
  other.AddImgToDb(Line(1, "A"));
  other.AddImgToDb(Line(2, "B"));
  other.m_LayerArray.push_back(JLayer("A", "new A", 2));
  other.m_LayerArray.push_back(JLayer("B", "B", 3));
  JMaterial clash = keep;
  clash.m_nIllum = 2;
  other.m_MaterialArray.push_back(clash);
  other.m_DimStyle.m_font = JFont("DIMS", "Dim", "txt.shx", "", 3, 1);

  const CIntArray ids = db.AddImgToDb(other);
  EXPECT_EQ(ids, (CIntArray{1, 2}));
  EXPECT_EQ(StartX(db.OpenId(2)), 2);
  EXPECT_NE(db.OpenId(1), other.OpenId(0));  // clones
  ASSERT_EQ(db.m_LayerArray.size(), 2u);
  EXPECT_EQ(db.m_LayerArray[0].Name, "new A");  // replaced by symbol
  ASSERT_EQ(db.m_MaterialArray.size(), 1u);
  EXPECT_EQ(db.m_MaterialArray[0].m_nIllum, 1);  // kept by name
  EXPECT_EQ(db.m_FontArray.FindStyleBySymbol("DIMS"), 0);
  EXPECT_TRUE(db.m_aId1.empty());
  EXPECT_EQ(other.m_ImageArray.GetSize(), 2);

  const CIntArray self = db.AddImgToDb(db);  // a drawing merged into itself doubles
  EXPECT_EQ(self.size(), 3u);
  EXPECT_EQ(db.m_ImageArray.GetSize(), 6);
}

TEST(JDatabaseIds, UsageQueriesAndFaceLimit) {
  JDatabase db;
  db.m_LayerArray.push_back(JLayer("A", "a", 1));
  db.m_LayerArray.push_back(JLayer("B", "b", 2));
  db.m_LayerArray.push_back(JLayer("C", "c", 3));
  db.m_FontArray.push_back(JFont("S1", "s1", "txt.shx", "", 1, 1));
  db.m_FontArray.push_back(JFont("S2", "s2", "txt.shx", "", 1, 1));
  db.AddImgToDb(Line(0, "C"));
  db.AddImgToDb(Line(1, "MISSING"));
  db.AddImgToDb(new JText(JPoint3d(0, 0, 0), "t", 0, 0, "S2", 1, 1));
  db.m_ImageArray[2]->m_sLayer = "A";
  db.AddImgToDb(Line(2, "C"));
  const JLayerArray layers = db.GetIsUseLayer();
  ASSERT_EQ(layers.size(), 2u);
  EXPECT_EQ(layers[0].LayerTag, "C");
  EXPECT_EQ(layers[1].LayerTag, "A");
  const JFontArray fonts = db.GetIsUseFont();
  ASSERT_EQ(fonts.size(), 1u);
  EXPECT_EQ(fonts[0].TextTag, "S2");

  // Each of the four entities counts one face.
  EXPECT_EQ(db.ProtectMaxFace(4), -1);
  EXPECT_EQ(db.ProtectMaxFace(3), 3);
  EXPECT_EQ(db.ProtectMaxFace(0), 0);
  db.m_ImageArray.Add(nullptr);  // an empty slot counts nothing
  EXPECT_EQ(db.ProtectMaxFace(4), -1);

  // The old content went; a line explodes to itself, the text to its outlines (which
  // depend on the fonts installed).
  const int textParts = db.m_ImageArray[2]->explode().GetSize();
  ASSERT_GE(textParts, 1);
  JImageArray parts;
  parts.Add(Line(99));
  db.explode(parts);
  EXPECT_EQ(parts.GetSize(), 3 + textParts);
}

TEST(JDatabaseIds, VersionRecord) {
  JDatabase db;
  int number = 0;
  std::string time, text;
  db.GetVersion(number, time, text);
  EXPECT_EQ(number, 1);
  EXPECT_EQ(time, "");
  EXPECT_EQ(text, "");

  plat::FixClock(std::chrono::system_clock::now());
  const std::string now = plat::OleDateTime::GetCurrentTime().Format("%Y-%m-%d %H:%M:%S");
  db.SetVersion("", -1);
  EXPECT_EQ(db.m_sVersion, "2=" + now + "=");
  db.SetVersion("note = with equals", -1);
  EXPECT_EQ(db.m_sVersion, "3=" + now + "=note = with equals");
  db.SetVersion("", 10);
  plat::UnfixClock();
  EXPECT_EQ(db.m_sVersion, "10=" + now + "=note = with equals");
  db.GetVersion(number, time, text);
  EXPECT_EQ(number, 10);
  EXPECT_EQ(time, now);
  EXPECT_EQ(text, "note = with equals");
  db.m_sVersion = "x";
  db.GetVersion(number, time, text);
  EXPECT_EQ(number, 0);
}

TEST(JDatabaseIds, ReferenceCacheByName) {
  JDatabaseArray cache;
  JDatabase a = Five();
  a.m_sName = "a.obj";
  JDatabase b;
  b.m_sName = "b.obj";
  EXPECT_EQ(cache.AddValue(a), 0);
  EXPECT_EQ(cache.AddValue(b), 1);
  ASSERT_NE(cache.FindValue("a.obj"), nullptr);
  EXPECT_EQ(cache.FindValue("a.obj")->m_ImageArray.GetSize(), 5);
  EXPECT_EQ(cache.FindValue("A.obj"), nullptr);
  JDatabase a2;
  a2.m_sName = "a.obj";
  EXPECT_EQ(cache.AddValue(a2), 1);  // the old copy goes, the new one is appended
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_EQ(cache.FindValue("a.obj")->m_ImageArray.GetSize(), 0);
  EXPECT_EQ(cache.AddValue(cache[1]), 1);  // an element of the array itself
  EXPECT_EQ(cache.DelValue("a.obj"), 1);
  EXPECT_EQ(cache.DelValue("a.obj"), 0);
  // Entities of a copy point at the copy.
  EXPECT_EQ(cache.AddValue(a), 1);
  EXPECT_EQ(cache[1].m_ImageArray[0]->GetDatabase(), &cache[1]);
}
