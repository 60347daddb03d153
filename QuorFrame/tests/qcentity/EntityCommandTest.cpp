// Entity command texts: one rotation convention for every kind, id lists as answers write
// them, GETENT's separators, block binding and the platform hand-over of DELENT.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EntityRun.h"
#include "QuorFrame/CRunJImage.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/JBlock.h"
#include "QuorView/JBlockTable.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JLine.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JSolid.h"

namespace {

void ExpectPoint(const JPoint3d& p, double x, double y, double z, const std::string& what) {
  EXPECT_NEAR(p.x, x, 1e-9) << what;
  EXPECT_NEAR(p.y, y, 1e-9) << what;
  EXPECT_NEAR(p.z, z, 1e-9) << what;
}

// A line, a polyline and a triangle solid, each with a point at (1,0,0).
void AddThreeKinds(JDatabase& db) {
  db.AddImgToDb(new JLine(JPoint3d(1, 0, 0), JPoint3d(2, 0, 0), "0"));
  JPoint3dArray pts;
  pts.Add(JPoint3d(1, 0, 0));
  pts.Add(JPoint3d(2, 0, 0));
  db.AddImgToDb(new JPolyLine(pts, 0, 0.0, "0", 1.0));
  db.AddImgToDb(new JSolid(JPoint3d(1, 0, 0), JPoint3d(2, 0, 0), JPoint3d(1, 1, 0)));
}

// The point that started at (1,0,0) in each of the three entities.
std::vector<JPoint3d> FirstPoints(JDatabase& db) {
  return {static_cast<JLine*>(db.OpenId(0))->m_StartPoint,
          static_cast<JPolyLine*>(db.OpenId(1))->m_Points.GetAt(0),
          static_cast<JSolid*>(db.OpenId(2))->m_Faces.GetAt(0).m_aVertex.GetAt(0).m_ptPos};
}

TEST(EntityCommandTest, RotateTurnsEveryKindCounterClockwiseByTheSameAngle) {
  struct Case {
    const char* text;
    double x, y, z;
  };
  const Case cases[] = {
      // +90 degrees about +z: (1,0,0) goes to (0,1,0) for a curve and a solid alike.
      {"ROTATEENT=|=0-2=|=0,0,0=|=1.5707963267948966=|=0,0,1", 0, 1, 0},
      {"ROTATEENT=|=0:1:2=|=0,0,0=|=-1.5707963267948966=|=0,0,1", 0, -1, 0},
      // The direction form agrees with the angle form.
      {"ROTATEENT=|=0-2=|=0,0,0=|=1,0,0=|=0,1,0", 0, 1, 0},
      // About a line through (1,1,0): (1,0) turns to (2,1).
      {"ROTATEENT=|=0-2=|=1,1,0=|=1.5707963267948966=|=0,0,1", 2, 1, 0},
  };
  for (const Case& c : cases) {
    JDatabase db;
    AddThreeKinds(db);
    ASSERT_EQ(CRunJImage::OutPutToImage(db, c.text), 1) << c.text;
    const std::vector<JPoint3d> pts = FirstPoints(db);
    const char* kinds[] = {"line", "polyline", "solid"};
    for (int i = 0; i < 3; ++i)
      ExpectPoint(pts[i], c.x, c.y, c.z, std::string(c.text) + " " + kinds[i]);
  }
}

TEST(EntityCommandTest, IdListsTakeRunsAndNeverReadJunkAsEntityZero) {
  struct Case {
    const char* text;
    std::vector<double> startX;  // start x of lines 0..4 afterwards
  };
  const Case cases[] = {
      {"MOVEENT=|=1-3=|=0,0,0=|=10,0,0", {0, 11, 12, 13, 4}},
      {"MOVEENT=|=3:=|=0,0,0=|=10,0,0", {0, 1, 2, 13, 4}},
      {"MOVEENT=|=3:x=|=0,0,0=|=10,0,0", {0, 1, 2, 13, 4}},
      {"MOVEENT=|=:4=|=0,0,0=|=10,0,0", {0, 1, 2, 3, 14}},
      {"MOVEENT=|=3-1=|=0,0,0=|=10,0,0", {0, 1, 2, 3, 4}},
      {"MOVEENT=|=x=|=0,0,0=|=10,0,0", {0, 1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    JDatabase db;
    for (int i = 0; i < 5; ++i) db.AddImgToDb(new JLine(JPoint3d(i, 0, 0), JPoint3d(i, 1, 0), "0"));
    EXPECT_EQ(CRunJImage::OutPutToImage(db, c.text), 1) << c.text;
    for (int i = 0; i < 5; ++i)
      EXPECT_NEAR(static_cast<JLine*>(db.OpenId(i))->m_StartPoint.x, c.startX[i], 1e-9)
          << c.text << " line " << i;
  }
  // DELENT and SETENT with a trailing ":" leave entity 0 alone.
  JDatabase db;
  for (int i = 0; i < 3; ++i) db.AddImgToDb(new JLine(JPoint3d(i, 0, 0), JPoint3d(i, 1, 0), "0"));
  EXPECT_EQ(CRunJImage::OutPutToImage(db, "DELENT=|=2:=|=1"), 1);
  EXPECT_EQ(CRunJImage::OutPutToImage(db, "SETENT=|=1:=|=COLOR=|=5"), 1);
  EXPECT_EQ(db.OpenId(0)->m_bErase, 0);
  EXPECT_EQ(db.OpenId(0)->m_nColor, 256);
  EXPECT_EQ(db.OpenId(2)->m_bErase, 1);
  EXPECT_EQ(db.OpenId(1)->m_nColor, 5);
}

TEST(EntityCommandTest, GetEntDropsOnlyTheFinalSeparator) {
  JDatabase db;
  for (int i = 0; i < 3; ++i) db.AddImgToDb(new JLine(JPoint3d(i, 0, 0), JPoint3d(i, 1, 0), "0"));
  db.OpenId(0)->m_sXData = "a=";
  db.OpenId(1)->m_sXData = "b|";
  db.OpenId(2)->m_sXData = "";
  struct Case {
    const char* text;
    const char* answer;
  };
  const Case cases[] = {
      {"GETENT=|=0:1=|=xdata", "a==|=b|"},
      {"GETENT=|=1=|=XDATA", "b|"},
      // An empty last value still holds its place.
      {"GETENT=|=0-2=|=XDATA", "a==|=b|=|="},
      {"GETENT=|=2=|=XDATA", ""},
      {"GETENT=|=-1=|=XDATA", ""},
      {"GETENT=|=1", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CRunJImage::OutPutFromImage(c.text, db), c.answer) << c.text;
  // An answer's id runs fed back name the same entities.
  std::vector<std::string> parts;
  CStringOpr::SpliteStrToAry(CRunJImage::OutPutFromImage("GETENT=|=0-2=|=XDATA", db), "=|=", parts);
  EXPECT_EQ(parts.size(), 3u);
}

TEST(EntityCommandTest, BlockReferenceTakesTheNameOfTheDefinitionItsNumberNames) {
  JDatabase db;
  db.AddImgToDb(new JLine(JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), "0"));
  auto* def = new JBlockTable();
  def->m_sBlockName = "Tree";
  db.AddImgToDb(def);
  JBlock proto;
  proto.m_nRefId = 1;
  ASSERT_EQ(CRunJImage::OutPutToImage(db, proto.GetDataToString()), 1);
  ASSERT_EQ(db.OpenId(2)->IsA(), "BLOCK");
  EXPECT_EQ(static_cast<JBlock*>(db.OpenId(2))->m_sBlockName, "Tree");
  // A number naming something other than a definition leaves the name empty.
  proto.m_nRefId = 0;
  ASSERT_EQ(CRunJImage::OutPutToImage(db, proto.GetDataToString()), 1);
  EXPECT_EQ(static_cast<JBlock*>(db.OpenId(3))->m_sBlockName, "");
  proto.m_nRefId = 99;
  ASSERT_EQ(CRunJImage::OutPutToImage(db, proto.GetDataToString()), 1);
  EXPECT_EQ(static_cast<JBlock*>(db.OpenId(4))->m_sBlockName, "");
}

// The platform's operation handler sees the command and the entity.
std::vector<std::string> g_seen;
void TestPlatformOperation() {
  auto* e = static_cast<JImage*>(STDGlobeInfo()->GetObject());
  g_seen.push_back(STDGlobeInfo()->GetParameter(0) + "," + STDGlobeInfo()->GetParameter(1) + "," +
                   (e ? e->m_sPlatformData : std::string("null")));
}

TEST(EntityCommandTest, DeleteHandsTheCommandToTheEntitysPlatform) {
  STDGlobeInfo()->AddFunction("TSTEntityOperation", &TestPlatformOperation);
  g_seen.clear();
  JDatabase db;
  db.AddImgToDb(new JLine(JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), "0"));
  db.AddImgToDb(new JLine(JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), "0"));
  db.OpenId(1)->m_sPlatform = "TST";
  db.OpenId(1)->m_sPlatformData = "kept";
  EXPECT_EQ(CRunJImage::OutPutToImage(db, "DELENT=|=0-1=|=1"), 1);
  ASSERT_EQ(g_seen.size(), 1u);
  EXPECT_EQ(g_seen[0], "DELENT,1,DELENT=|=1");
  EXPECT_EQ(db.OpenId(1)->m_sPlatformData, "kept");
  EXPECT_EQ(db.OpenId(1)->m_bErase, 1);
  // A transform reaches the platform with the whole command line, then the entity's own
  // operation text is back.
  g_seen.clear();
  auto* hosted = new JImage();
  hosted->m_sPlatform = "TST";
  hosted->m_sPlatformData = "own";
  db.AddImgToDb(hosted);
  const std::string move = "MOVEENT=|=0-2=|=0,0,0=|=1,0,0";
  EXPECT_EQ(CRunJImage::OutPutToImage(db, move), 1);
  EXPECT_EQ(g_seen, (std::vector<std::string>{",," + move}));
  EXPECT_EQ(hosted->m_sPlatformData, "own");
}

class EntityCommandRun : public qcentitytest::EntityRun {};

TEST_F(EntityCommandRun, ScriptPassesAnAnswerStraightBack) {
  for (int i = 0; i < 4; ++i) Seed(new JLine(JPoint3d(i, 0, 0), JPoint3d(i, 1, 0), "0"));
  ASSERT_EQ(Run({"outputimage('SETENT=|=0-3=|=XDATA=|=v')", "local ids = '1-3'",
                 "outputimage('MOVEENT=|=' .. ids .. '=|=0,0,0=|=0,0,5')",
                 "print(joutputreturn('GETENT=|=' .. ids .. '=|=xdata'))",
                 "outputimage('COPYENT=|=0=|=0,0=|=0,5')"}),
            1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "v=|=v=|=v");
  ASSERT_EQ(out.m_db.m_ImageArray.GetSize(), 5);  // the copy comes last
  EXPECT_NEAR(static_cast<JLine*>(out.m_db.OpenId(0))->m_StartPoint.z, 0, 1e-9);
  for (int i = 1; i < 4; ++i)
    EXPECT_NEAR(static_cast<JLine*>(out.m_db.OpenId(i))->m_StartPoint.z, 5, 1e-9);
  EXPECT_NEAR(static_cast<JLine*>(out.m_db.OpenId(4))->m_StartPoint.y, 5, 1e-9);
}

}  // namespace
