#include <gtest/gtest.h>

#include <string>

#include "QuorTestUtil.h"
#include "QuorView/JArc.h"
#include "QuorView/JBlock.h"
#include "QuorView/JBlockTable.h"
#include "QuorView/JCircle.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JDimLinear.h"
#include "QuorView/JLine.h"
#include "QuorView/JPoint.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JSolid.h"
#include "QuorView/JText.h"
#include "UiRecorder.h"

namespace {

// One entity of each stored kind at survey coordinates, with the fields that only
// some records carry (bulges, widths, a block's own list, bill items, extended data).
JDatabase MixedSiteDrawing() {
  const double e = 512345.125, n = 4231987.625;
  JDatabase db;
  db.m_sGUID = "D1";
  db.AddImgToDb(new JLine(JPoint3d(e, n, 101.5), JPoint3d(e + 12.5, n + 3.25, 102), "KERB"));
  db.AddImgToDb(new JCircle(JPoint3d(e + 4, n - 2, 100), 0.75, "TREES"));
  db.AddImgToDb(new JArc(JPoint3d(e - 3, n + 8, 99.5), 6.5, 0.25, 2.75, 0, "ROAD"));
  JPoint3dArray pts;
  CDoubleArray bulges;
  for (int k = 0; k < 5; ++k) {
    pts.Add(JPoint3d(e + k * 2.5, n + (k % 2) * 1.5, 100.25));
    bulges.push_back(k == 2 ? 0.3 : 0.0);
  }
  auto* poly = new JPolyLine(pts, bulges, 1, 0.0, "ROAD", 1.0);
  poly->m_StartWidths.assign(5, 0.2);
  poly->m_EndWidths.assign(5, 0.4);
  poly->m_Bill.SetValueByName("LayerSymbol", "R1");
  db.AddImgToDb(poly);
  db.AddImgToDb(new JText(JPoint3d(e + 1, n + 1, 100), "CL 101.25 标高", 1, 2, "S1", 0.35, 0.8));
  auto* point = new JPoint();
  point->m_ptPosition = JPoint3d(e + 7, n + 7, 103.125);
  point->m_sXData = "survey";
  db.AddImgToDb(point);
  db.AddImgToDb(new JSolid(JPoint3d(e, n, 100), JPoint3d(e + 3.7, n, 100.2),
                           JPoint3d(e + 3.7, n + 2.9, 100.3)));
  auto* def = new JBlockTable();
  def->m_sBlockName = "TREE";
  // Numbered as reading numbers a list: by position.
  def->m_images.AddImgToDb(new JCircle(JPoint3d(0, 0, 0), 2.5, "0"), nullptr, nullptr);
  db.AddImgToDb(def);
  db.AddImgToDb(new JBlock(JPoint3d(e + 9, n - 4, 100), "TREE", JPoint3d(1.2, 1.2, 1), 0.5));
  auto* dim = new JDimLinear();
  dim->m_pt1 = JPoint3d(e, n, 100);
  dim->m_pt2 = JPoint3d(e + 12.5, n, 100);
  dim->m_ptDim = JPoint3d(e + 6, n - 2, 100);
  db.AddImgToDb(dim);
  db.m_LayerArray.push_back(JLayer("KERB", "kerb", 3));
  db.m_FontArray.push_back(JFont("S1", "Standard", "txt.shx", "hztxt.shx", 0.35, 0.8));
  return db;
}

}  // namespace

// A file read and written again is the same file, byte for byte, plain and zipped.
TEST(JifIdentity, MixedDrawingWrittenReadAndWrittenAgainIsUnchanged) {
  plat::UiRecorder ui;
  plat::ScopedUiHost host{&ui};
  const std::string dir = quortest::FreshDir("jif-identity");
  JDatabase db = MixedSiteDrawing();
  const std::string first = dir + "/first.jif", second = dir + "/second.jif";
  ASSERT_EQ(db.SaveFile(first, 0), 1);
  JDatabase back;
  ASSERT_EQ(back.ReadFile(first, "", 0), 1);
  ASSERT_EQ(back.m_ImageArray.GetSize(), db.m_ImageArray.GetSize());
  for (int i = 0; i < db.m_ImageArray.GetSize(); ++i) {
    EXPECT_EQ(back.m_ImageArray[i]->IsA(), db.m_ImageArray[i]->IsA()) << i;
    EXPECT_EQ(back.m_ImageArray[i]->m_sGUID, db.m_ImageArray[i]->m_sGUID) << i;
  }
  ASSERT_EQ(back.SaveFile(second, 0), 1);
  const std::string bytes = quortest::ReadFile(first);
  EXPECT_GT(bytes.size(), 48u);
  EXPECT_EQ(quortest::ReadFile(second), bytes);

  // And once more through a copy of the read drawing, as the reference cache holds them.
  JDatabase copy(back);
  const std::string third = dir + "/third.jif";
  ASSERT_EQ(copy.SaveFile(third, 0), 1);
  EXPECT_EQ(quortest::ReadFile(third), bytes);
}
