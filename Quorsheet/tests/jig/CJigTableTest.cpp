// The placement jig fed through the host's input queue as a person's pointer and keys
// arrive: moves, picks, keywords, Enter and Esc.
#include "Quorsheet/CJigTable.h"

#include <gtest/gtest.h>

#include "../SheetTestUtil.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "Quorsheet/CDrawCADTable.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbText.h"
#include "cadhost/CadHost.h"

namespace {

using sheettest::MakeTable;

class CJigTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
    db = acdbHostApplicationServices()->workingDatabase();
    ASSERT_NE(db, nullptr);
    host.Input().Clear();
  }
  void TearDown() override { host.Input().Clear(); }
  void Pick(const AcGePoint3d& p) { host.Input().Pick(p.x, p.y, p.z); }
  void Move(const AcGePoint3d& p) { host.Input().Move(p.x, p.y, p.z); }
  void Key(const std::string& k) { host.Input().Type(k + "\n"); }

  // Live texts of model space: their strings and alignment points.
  std::vector<std::pair<std::string, AcGePoint3d>> Texts() {
    std::vector<std::pair<std::string, AcGePoint3d>> out;
    AcArray<AcDbObjectId> ids = CAcEntOpr::GetAllEntId(db);
    for (int i = 0; i < ids.length(); ++i) {
      AcDbText* t = nullptr;
      if (acdbOpenObject(t, ids[i], AcDb::kForRead) != Acad::eOk || !t) continue;
      out.emplace_back(t->textStringConst(), t->alignmentPoint());
      t->close();
    }
    return out;
  }
  int Count() { return CAcEntOpr::GetAllEntId(db).length(); }

  cadhost::Host& host = cadhost::Host::Current();
  AcDbDatabase* db = nullptr;
};

void ExpectAt(const AcGePoint3d& got, const AcGePoint3d& want) {
  const double tol = 1e-9 * std::max(1.0, std::fabs(want.x) + std::fabs(want.y));
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
}

const AcGePoint3d kSite(512345.5, 4012345.25, 0);

// One click draws a table shorter than a part whole and ends the placement; Esc before
// any click leaves the drawing as it was.
TEST_F(CJigTableTest, AClickPlacesTheTableAndEscPlacesNothing) {
  for (const AcGePoint3d at : {AcGePoint3d(0, 0, 0), kSite}) {
    const int before = Count();
    CTableParam t = MakeTable(2, 2, 10.0, 20.0);
    CLinkExcelInfo link;
    host.Input().Type("\x1b");
    CDrawCADTable::DragTable(t, link);
    EXPECT_EQ(Count(), before);

    Move(at + AcGeVector3d(5, 5, 0));
    Pick(at);
    CJigTable jig;
    jig.m_table = t;
    EXPECT_EQ(jig.doIt(), AcEdJig::kOther) << "the table is finished";
    EXPECT_EQ(Count(), before + 6 + 4);
    // Cell (1, 1) centred: x = 20 + 10, y = -(10 + 5).
    bool found = false;
    for (auto& [text, p] : Texts())
      if (text == "1,1") {
        ExpectAt(p, at + AcGeVector3d(30, -15, 0));
        found = true;
      }
    EXPECT_TRUE(found);
    CAcEntOpr::ClearEntity(jig.Drawn());
  }
}

// "P" draws a copy to pick a new base point on: the table's bottom-right corner then
// follows the cursor; the copy is gone afterwards.
TEST_F(CJigTableTest, ABasePointPickedOnTheTable) {
  const int before = Count();
  CTableParam t = MakeTable(2, 2, 10.0, 20.0);
  Move(kSite);
  Key("P");
  Pick(kSite + AcGeVector3d(40, -20, 0));
  const AcGePoint3d q = kSite + AcGeVector3d(100, 50, 0);
  Pick(q);
  CJigTable jig;
  jig.m_table = t;
  jig.doIt();
  EXPECT_EQ(Count(), before + 10) << "only the placed table; drawn " << jig.Drawn().length();
  for (auto& [text, p] : Texts())
    if (text == "0,0") ExpectAt(p, q + AcGeVector3d(-40 + 10, 20 - 5, 0));
  CAcEntOpr::ClearEntity(jig.Drawn());
}

// Split by rows: after "S" a click fixes the start, a click 35 below it the length;
// every part repeats the header row; the table ends with its last row.
TEST_F(CJigTableTest, SplitPartsRepeatTheHeader) {
  CTableParam t = MakeTable(10, 2, 10.0, 20.0);
  t.SetTitleCount(1);
  const AcGePoint3d a = kSite;
  Key("S");
  Pick(a);
  Pick(a + AcGeVector3d(0, -35, 0));
  std::vector<AcGePoint3d> places = {a};
  for (int k = 1; k < 5; ++k) {
    places.push_back(a + AcGeVector3d(60.0 * k, 0, 0));
    Pick(places.back());
  }
  CJigTable jig;
  jig.m_table = t;
  EXPECT_EQ(jig.doIt(), AcEdJig::kOther);
  int headers = 0;
  for (auto& [text, p] : Texts()) {
    if (text == "0,0") ++headers;
    if (text == "9,0") ExpectAt(p, places[4] + AcGeVector3d(10, -15, 0));
    if (text == "3,0") ExpectAt(p, places[1] + AcGeVector3d(10, -15, 0));
  }
  EXPECT_EQ(headers, 5);
  CAcEntOpr::ClearEntity(jig.Drawn());
}

}  // namespace
