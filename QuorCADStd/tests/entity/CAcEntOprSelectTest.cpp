// Selections and picks answered through the host's input queue, the way a user's picks
// and typed options arrive.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/CadHost.h"
#include "cadhost/acedads.h"

namespace entselect_test {

using cadstdtest::Append;
using cadstdtest::ExpectNear;

class CAcEntOprSelect : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
    db = acdbHostApplicationServices()->workingDatabase();
    ASSERT_NE(db, nullptr);
    sets = cadhostOpenSelectionSets();
  }
  void TearDown() override {
    host.Input().Clear();
    EXPECT_EQ(cadhostOpenSelectionSets(), sets) << "every selection set was freed";
  }
  // Two lines and a circle near the place; the second line crosses x = at.x + 5.
  void Build(const AcGeVector3d& at) {
    inside = Append(db->modelSpaceId(),
                    new AcDbLine(AcGePoint3d(1, 1, 0) + at, AcGePoint3d(3, 1, 0) + at));
    crossing = Append(db->modelSpaceId(),
                      new AcDbLine(AcGePoint3d(4, 2, 0) + at, AcGePoint3d(7, 2, 0) + at));
    circle = Append(db->modelSpaceId(),
                    new AcDbCircle(AcGePoint3d(2, 3, 0) + at, AcGeVector3d::kZAxis, 0.5));
  }
  static std::vector<AcDbObjectId> V(const AcArray<AcDbObjectId>& a) {
    std::vector<AcDbObjectId> v;
    for (int i = 0; i < a.length(); ++i) v.push_back(a[i]);
    return v;
  }
  cadhost::Host host;
  AcDbDatabase* db = nullptr;
  int sets = 0;
  AcDbObjectId inside, crossing, circle;
};

const AcGeVector3d kPlaces[] = {AcGeVector3d(0, 0, 0), AcGeVector3d(500000.25, 4000000.5, 0)};

TEST_F(CAcEntOprSelect, PickOneEntityUntilCancelled) {
  for (const AcGeVector3d& at : kPlaces) {
    SCOPED_TRACE(at.x);
    Build(at);
    const AcGePoint3d on = AcGePoint3d(2, 1, 0) + at;
    host.Input().Pick(on.x, on.y, on.z);
    AcDbObjectId id;
    AcGePoint3d picked;
    ASSERT_EQ(CAcEntOpr::GetSelId("\nPick: ", id, &picked), 1);
    EXPECT_EQ(id, inside);
    ExpectNear(picked, on, "the pick point");
    host.Input().Pick(on.x, on.y, on.z);
    AcDbObjectId again;
    EXPECT_EQ(CAcEntOpr::GetSelId("\nPick: ", again, nullptr), 1) << "no place for the point";
    EXPECT_EQ(again, inside);
    host.Input().Type("\x1b");
    AcDbObjectId none = circle;
    EXPECT_EQ(CAcEntOpr::GetSelId("\nPick: ", none, nullptr), 0);
    EXPECT_EQ(none, circle) << "a cancel leaves the id";
    host.Input().Type("\n");
    EXPECT_EQ(CAcEntOpr::GetSelId("\nPick: ", none, nullptr), 0) << "Enter";
  }
}

TEST_F(CAcEntOprSelect, PromptedSelectionWithATypeFilterAppends) {
  Build(kPlaces[1]);
  AcArray<AcDbObjectId> ids;
  ids.append(AcDbObjectId::kNull);  // the caller's entry stays in front
  host.Input().AddScriptLines({"ALL", ""});
  ASSERT_EQ(CAcEntOpr::GetSelIdArray(ids, "LINE"), 1);
  EXPECT_EQ(V(ids), (std::vector<AcDbObjectId>{AcDbObjectId::kNull, inside, crossing}));
  host.Input().AddScriptLines({"ALL", ""});
  ASSERT_EQ(CAcEntOpr::GetSelIdArray(ids, ""), 1);
  EXPECT_EQ(ids.length(), 6) << "no filter: every entity";
  host.Input().AddScriptLines({"ALL", ""});
  ASSERT_EQ(CAcEntOpr::GetSelIdArray(ids, "CIRCLE,ARC"), 1);
  EXPECT_EQ(ids.last(), circle);
  host.Input().AddScriptLines({"ALL", ""});
  EXPECT_EQ(CAcEntOpr::GetSelIdArray(ids, "TEXT"), 0) << "nothing selected";
  host.Input().Type("\x1b");
  EXPECT_EQ(CAcEntOpr::GetSelIdArray(ids, ""), 0) << "cancelled";
  EXPECT_EQ(ids.length(), 7);
}

TEST_F(CAcEntOprSelect, WindowAndCrossingOverTheWholeDrawing) {
  for (const AcGeVector3d& at : kPlaces) {
    SCOPED_TRACE(at.x);
    Build(at);
    const AcGePoint3d a = AcGePoint3d(0, 0, 0) + at, b = AcGePoint3d(5, 4, 0) + at;
    AcArray<AcDbObjectId> ids;
    CAcEntOpr::GetSelIdArray(ids, a, b, "", 0, 0, nullptr);
    EXPECT_EQ(V(ids), (std::vector<AcDbObjectId>{inside, circle})) << "window: wholly inside";
    ids.setLogicalLength(0);
    CAcEntOpr::GetSelIdArray(ids, b, a, "", 1, 0, nullptr);
    EXPECT_EQ(V(ids), (std::vector<AcDbObjectId>{inside, crossing, circle})) << "crossing";
    ids.setLogicalLength(0);
    CAcEntOpr::GetSelIdArray(ids, a, b, "LINE", 1, 0, nullptr);
    EXPECT_EQ(V(ids), (std::vector<AcDbObjectId>{inside, crossing})) << "crossing lines";
    // Kept: the set is the caller's.
    ads_name set = {0, 0};
    ids.setLogicalLength(0);
    CAcEntOpr::GetSelIdArray(ids, a, b, "", 0, 1, set);
    int32_t n = 0;
    ASSERT_EQ(acedSSLength(set, &n), RTNORM);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(cadhostOpenSelectionSets(), sets + 1);
    EXPECT_EQ(acedSSFree(set), RTNORM);
    CAcEntOpr::GetSelIdArray(ids, a, b, "", 0, 1, nullptr);
    EXPECT_EQ(cadhostOpenSelectionSets(), sets) << "kept but no place: freed";
    // Far away nothing is found and nothing is kept.
    ids.setLogicalLength(0);
    ads_name empty = {0, 0};
    CAcEntOpr::GetSelIdArray(ids, a + AcGeVector3d(100, 100, 0), b + AcGeVector3d(100, 100, 0), "",
                             1, 1, empty);
    EXPECT_TRUE(ids.isEmpty());
    EXPECT_EQ(empty[0], 0);
  }
}

TEST_F(CAcEntOprSelect, EntitiesAtAPoint) {
  for (const AcGeVector3d& at : kPlaces) {
    SCOPED_TRACE(at.x);
    Build(at);
    EXPECT_EQ(CAcEntOpr::GetObjectId(AcGePoint3d(2, 1.2, 0) + at, 0.5), inside);
    EXPECT_TRUE(CAcEntOpr::GetObjectId(AcGePoint3d(2, 1.5, 0) + at, 0.5).isNull())
        << "the square misses";
    EXPECT_TRUE(CAcEntOpr::GetObjectId(AcGePoint3d(10, 10, 0) + at, 0.5).isNull());
    // Two lines under the square: the class form takes the last of the set.
    const AcDbObjectId second = Append(
        db->modelSpaceId(), new AcDbLine(AcGePoint3d(2, 0, 0) + at, AcGePoint3d(2, 4, 0) + at));
    EXPECT_EQ(CAcEntOpr::GetObjectId(AcGePoint3d(2, 1, 0) + at, "AcDbLine", 0.5), second);
    EXPECT_EQ(CAcEntOpr::GetObjectId(AcGePoint3d(2, 1, 0) + at, "AcDbCurve", 0.5), second);
    EXPECT_TRUE(CAcEntOpr::GetObjectId(AcGePoint3d(2, 1, 0) + at, "AcDbCircle", 0.5).isNull());
    EXPECT_TRUE(CAcEntOpr::GetObjectId(AcGePoint3d(2, 1, 0) + at, "NoClass", 0.5).isNull());

    AcArray<AcDbObjectId> ids;
    ids.append(circle);
    EXPECT_EQ(CAcEntOpr::GetObjectId(AcGePoint3d(2, 1, 0) + at, ids, 0.5), 1);
    EXPECT_EQ(V(ids), (std::vector<AcDbObjectId>{circle, inside, second}));
    EXPECT_EQ(CAcEntOpr::GetObjectId(AcGePoint3d(2.5, 3, 0) + at, ids, 0.3), 1) << "on the circle";
    EXPECT_EQ(ids.last(), circle);
    EXPECT_EQ(ids.length(), 4);
    EXPECT_EQ(CAcEntOpr::GetObjectId(AcGePoint3d(10, 10, 0) + at, ids, 0.5), 0);
    AcArray<AcDbObjectId> circles;
    EXPECT_EQ(CAcEntOpr::GetObjectId(AcGePoint3d(2, 2.6, 0) + at, "AcDbCircle", circles, 0.3), 1);
    EXPECT_EQ(V(circles), (std::vector<AcDbObjectId>{circle}));
    EXPECT_EQ(CAcEntOpr::GetObjectId(AcGePoint3d(2, 2.6, 0) + at, "NoClass", circles, 0.3), 0);
    ASSERT_EQ(CAcEntOpr::ClearEntity(second), Acad::eOk);
  }
}

// A turned user system does not move what lies at a world point.
TEST_F(CAcEntOprSelect, WorldPointsUnderATurnedUserSystem) {
  const AcGeVector3d at = kPlaces[1];
  Build(at);
  const double c = std::cos(0.5), s = std::sin(0.5);
  const double o[3] = {at.x, at.y, 0}, x[3] = {c, s, 0}, y[3] = {-s, c, 0};
  host.SetUcs(o, x, y);
  EXPECT_EQ(CAcEntOpr::GetObjectId(AcGePoint3d(2, 1.2, 0) + at, 0.5), inside);
  AcArray<AcDbObjectId> ids;
  CAcEntOpr::GetSelIdArray(ids, AcGePoint3d(0, 0, 0) + at, AcGePoint3d(3.5, 1.5, 0) + at, "", 1, 0,
                           nullptr);
  EXPECT_EQ(V(ids), (std::vector<AcDbObjectId>{inside}));
  const double wo[3] = {0, 0, 0}, wx[3] = {1, 0, 0}, wy[3] = {0, 1, 0};
  host.SetUcs(wo, wx, wy);
}

}  // namespace entselect_test
