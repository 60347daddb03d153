/*
 * Drives CRunJImage with text commands on small in-memory databases and checks the entities that
 * result. Fields are split by "=|=", ids by ":" and coordinates by ",". OutPutToImage changes the
 * database and answers 1 or 0, while OutPutFromImage answers with text. The last test takes
 * another path, through the global function table to the shared run state.
 */
#include <gtest/gtest.h>

#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JLine.h"

namespace {

JLine* LineAt(JDatabase& db, int id) { return static_cast<JLine*>(db.OpenId(id)); }

// Ids follow the order of adding from 0, and line i starts at (i,0,0). The start x of an untouched
// line therefore equals its id, which the expected values rely on.
void AddLines(JDatabase& db, int n) {
  for (int i = 0; i < n; ++i) db.AddImgToDb(new JLine(JPoint3d(i, 0, 0), JPoint3d(i, 1, 0), "0"));
}

TEST(CRunJImageTest, EntityTextCreatesTheEntity) {
  JLine proto(JPoint3d(1, 2, 3), JPoint3d(4, 5, 6), "0");
  JDatabase db;
  EXPECT_EQ(CRunJImage::OutPutToImage(db, proto.GetDataToString()), 1);
  ASSERT_EQ(db.m_ImageArray.GetSize(), 1);
  JLine* l = LineAt(db, 0);
  ASSERT_EQ(l->IsA(), "LINE");
  EXPECT_DOUBLE_EQ(l->m_EndPoint.y, 5);
  EXPECT_DOUBLE_EQ(l->m_EndPoint.z, 6);
}

TEST(CRunJImageTest, CommandsMoveCopyScaleAndCheckTheirFieldCounts) {
  struct Case {
    const char* text;
    int result;
    int count;  // entities afterwards
    int id;     // entity to look at
    double startX, startY;
  };
  const Case cases[] = {
      {"MOVEENT=|=0:1=|=0,0,0=|=10,0,0", 1, 2, 1, 11, 0},
      {"MOVEENT=|=0:1=|=0,0,0=|=10,0,0=|=x", 0, 2, 1, 1, 0},
      {"COPYENT=|=1=|=0,0=|=0,5", 1, 3, 2, 1, 5},  // missing z reads 0; copy gets the next id
      {"SCALEENT=|=1=|=0,0,0=|=2", 1, 2, 1, 2, 0},
      {"SCALEENT=|=1=|=0,0,0=|=3,0,1", 1, 2, 1, 3, 0},  // 0 factor becomes 1
      {"MIRRORENT=|=1=|=0,0,0=|=0,1,0=|=0", 1, 3, 2, -1, 0},
      {"ROTATEENT=|=1=|=0,0,0=|=1", 0, 2, 1, 1, 0},
      {"MOVEENT=|=7:-3=|=0,0,0=|=1,0,0", 1, 2, 1, 1, 0},  // unknown ids skipped
      {"NOSUCH=|=1", 0, 2, 1, 1, 0},
      {"", 0, 2, 1, 1, 0},
  };
  for (const Case& c : cases) {
    JDatabase db;
    AddLines(db, 2);
    EXPECT_EQ(CRunJImage::OutPutToImage(db, c.text), c.result) << c.text;
    ASSERT_EQ(db.m_ImageArray.GetSize(), c.count) << c.text;
    EXPECT_NEAR(LineAt(db, c.id)->m_StartPoint.x, c.startX, 1e-9) << c.text;
    EXPECT_NEAR(LineAt(db, c.id)->m_StartPoint.y, c.startY, 1e-9) << c.text;
  }
}

TEST(CRunJImageTest, MirrorAndDeleteSetTheEraseFlag) {
  JDatabase db;
  AddLines(db, 3);
  // The last field 1 flags the source, id 2, as erased; the mirrored copy gets id 3 and stays
  // unflagged.
  EXPECT_EQ(CRunJImage::OutPutToImage(db, "MIRRORENT=|=2=|=0,0,0=|=0,1,0=|=1"), 1);
  EXPECT_EQ(db.OpenId(2)->m_bErase, 1);
  EXPECT_EQ(db.OpenId(3)->m_bErase, 0);
  // The last field of DELENT is the flag value itself, so 0 brings an erased entity back.
  EXPECT_EQ(CRunJImage::OutPutToImage(db, "DELENT=|=2=|=0"), 1);
  EXPECT_EQ(db.OpenId(2)->m_bErase, 0);
  EXPECT_EQ(CRunJImage::OutPutToImage(db, "DELENT=|=0:1=|=1"), 1);
  EXPECT_EQ(db.OpenId(0)->m_bErase, 1);
  EXPECT_EQ(db.OpenId(1)->m_bErase, 1);
  EXPECT_EQ(CRunJImage::OutPutToImage(db, "DELENT=|=0=|=0=|=x"), 0);
  EXPECT_EQ(db.OpenId(0)->m_bErase, 1);
}

TEST(CRunJImageTest, RotateTurnsCounterClockwise) {
  JDatabase db;
  db.AddImgToDb(new JLine(JPoint3d(1, 0, 0), JPoint3d(2, 0, 0), "0"));
  EXPECT_EQ(CRunJImage::OutPutToImage(db, "ROTATEENT=|=0=|=0,0,0=|=1.5707963267948966=|=0,0,1"), 1);
  // A line turns by +90 degrees: (1,0) goes to (0,1).
  EXPECT_NEAR(LineAt(db, 0)->m_StartPoint.x, 0, 1e-9);
  EXPECT_NEAR(LineAt(db, 0)->m_StartPoint.y, 1, 1e-9);
  // By directions: x onto y about (5,5,0).
  JDatabase db2;
  db2.AddImgToDb(new JLine(JPoint3d(6, 5, 0), JPoint3d(7, 5, 0), "0"));
  // The start lies (1,0) from the base point (5,5); turned by 90 degrees that offset is (0,1),
  // giving (5,6).
  EXPECT_EQ(CRunJImage::OutPutToImage(db2, "ROTATEENT=|=0=|=5,5,0=|=1,0,0=|=0,1,0"), 1);
  EXPECT_NEAR(LineAt(db2, 0)->m_StartPoint.x, 5, 1e-9);
  EXPECT_NEAR(LineAt(db2, 0)->m_StartPoint.y, 6, 1e-9);
}

TEST(CRunJImageTest, SetAndGetEntityProperties) {
  JDatabase db;
  AddLines(db, 3);
  EXPECT_EQ(CRunJImage::OutPutToImage(db, "SETENT=|=1:2=|=COLOR=|=3"), 1);
  // The property set as COLOR is read back as color, one value for each id.
  EXPECT_EQ(CRunJImage::OutPutFromImage("GETENT=|=1:2=|=color", db), "3=|=3");
  EXPECT_EQ(CRunJImage::OutPutFromImage("GETENT=|=-1=|=color", db), "");
  EXPECT_EQ(CRunJImage::OutPutFromImage("GETENT=|=1=|=color=|=x", db), "");
  EXPECT_EQ(CRunJImage::OutPutFromImage("", db), "");
  EXPECT_EQ(CRunJImage::OutPutToImage(db, "dimScale=|=S1=|=Dim=|=100=|=1=|=1"), 1);
  EXPECT_EQ(db.m_DimScaleArray.GetSize(), 1);
  EXPECT_EQ(CRunJImage::OutPutToImage(db, "dimScale=|=S1=|=Dim=|=100=|=1"), 0);
}

TEST(CRunJImageTest, CancelFunctionSetsTheRunsCancelRequest) {
  // Registered when the library started.
  RunningScript()->m_bCancelled = 0;
  EXPECT_EQ(STDGlobeInfo()->RunFunction("QC_RunCancel", std::vector<std::string>{"2"}), 1);
  // The flag is stored as 1 although the argument was "2".
  EXPECT_EQ(RunningScript()->m_bCancelled, 1);
  EXPECT_EQ(STDGlobeInfo()->RunFunction("QC_RunCancel", std::vector<std::string>{"0"}), 1);
  EXPECT_EQ(RunningScript()->m_bCancelled, 0);
}

}  // namespace
