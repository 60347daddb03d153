// Windows and crossings bound the selection on all four sides: an entity sticking out of
// any side is not in a window, and a crossing on that side takes it alone.
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPoint.h"
#include "cadhost/AcDbText.h"
#include "cadhost/CadHost.h"
#include "cadhost/acedads.h"

namespace selectionbounds {

// Turns the ids taken into the names given to Add, so a failed check reads as names. The result is
// a set: order is not compared, and an id missing from named is dropped.
std::set<std::string> Selected(const char* mode, const ads_point a, const ads_point b,
                               const std::vector<std::pair<std::string, AcDbObjectId>>& named) {
  std::set<std::string> out;
  ads_name ss;
  const int st = acedSSGet(mode, a, b, nullptr, ss);
  if (st != RTNORM) return out;  // nothing selected
  int32_t n = 0;
  acedSSLength(ss, &n);
  for (int32_t i = 0; i < n; ++i) {
    ads_name e;
    AcDbObjectId id;
    if (acedSSName(ss, i, e) != RTNORM || acdbGetObjectId(id, e) != Acad::eOk) continue;
    for (const auto& [name, known] : named)
      if (known == id) out.insert(name);
  }
  acedSSFree(ss);
  return out;
}

class SelectionBounds : public ::testing::TestWithParam<double> {
 protected:
  void SetUp() override {
    ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
    ox = GetParam();
    oy = GetParam() == 0 ? 0 : 4000000;
    // Around (5, 5): a line inside, one sticking out of each side, a circle and a text
    // sticking out of the top, a point inside.
    Add("inside", new AcDbLine(P(2, 2), P(8, 8)));
    // The four lines share the start (5, 5) and run 2 past one side of the 0 to 10 square, so each
    // tests a single side.
    Add("top", new AcDbLine(P(5, 5), P(5, 12)));
    Add("bottom", new AcDbLine(P(5, 5), P(5, -2)));
    Add("left", new AcDbLine(P(5, 5), P(-2, 5)));
    Add("right", new AcDbLine(P(5, 5), P(12, 5)));
    // Covers y 5 to 11, so its centre at y = 8 lies inside the square while its top does not.
    Add("ring", new AcDbCircle(P(5, 8), AcGeVector3d::kZAxis, 3));
    auto* label = new AcDbText(P(4, 9), "A");
    label->setHeight(2);
    // Add closes the entity, so the height is set before.
    Add("label", label);
    Add("dot", new AcDbPoint(P(3, 3)));
  }
  AcGePoint3d P(double x, double y) const { return AcGePoint3d(ox + x, oy + y, 0); }
  void Add(const char* name, AcDbEntity* e) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    e->setDatabaseDefaults(db);
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    ASSERT_EQ(ms->appendAcDbEntity(id, e), Acad::eOk);
    ms->close();
    e->close();
    // Reached after a successful append, as a failed ASSERT leaves Add early.
    named.emplace_back(name, id);
  }
  // The set a window or crossing from (x0, y0) to (x1, y1) takes, corners given both ways.
  std::set<std::string> Take(const char* mode, double x0, double y0, double x1, double y1) {
    const ads_point a = {ox + x0, oy + y0, 0}, b = {ox + x1, oy + y1, 0};
    // The mode letter and not the direction of the drag decides between window and crossing, so
    // both orders must agree.
    const std::set<std::string> forward = Selected(mode, a, b, named), backward = Selected(mode, b, a, named);
    EXPECT_EQ(forward, backward) << "the corners in the other order";
    return forward;
  }
  cadhost::Host host;
  double ox = 0, oy = 0;
  std::vector<std::pair<std::string, AcDbObjectId>> named;
};

using Names = std::set<std::string>;

TEST_P(SelectionBounds, AWindowTakesOnlyWhatLiesWithinAllFourSides) {
  // The window moved up covers y 4 to 13: top ends at 12 and ring at 11, so they fit, while inside
  // starts at y = 2 and dot lies at 3, so both drop out.
  struct Case {
    const char* what;
    double x0, y0, x1, y1;
    Names expected;
  } cases[] = {
      {"around the middle", 0, 0, 10, 10, {"inside", "dot"}},
      {"moved up", 0, 4, 10, 13, {"top", "ring", "label"}},
      {"moved down and left", -3, -3, 9, 9, {"inside", "bottom", "left", "dot"}},
      {"moved right", 1, 1, 13, 9, {"inside", "right", "dot"}},
      {"everything", -3, -3, 13, 13, {"inside", "top", "bottom", "left", "right", "ring", "label", "dot"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Take("W", c.x0, c.y0, c.x1, c.y1), c.expected);
  }
}

TEST_P(SelectionBounds, ACrossingTakesWhatReachesIntoIt) {
  // The strip above starts at y = 11.5, past the top of ring and before the end of top at 12. The
  // other three strips overlap one line by 1: below stops at -1 and bottom reaches -2.
  struct Case {
    const char* what;
    double x0, y0, x1, y1;
    Names expected;
  } cases[] = {
      {"around the middle", 0, 0, 10, 10, {"inside", "top", "bottom", "left", "right", "ring", "label", "dot"}},
      {"above", 0, 11.5, 10, 20, {"top"}},
      {"below", 0, -10, 10, -1, {"bottom"}},
      {"left", -10, 0, -1, 10, {"left"}},
      {"right", 11, 0, 20, 10, {"right"}},
      {"far away", 100, 100, 110, 110, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Take("C", c.x0, c.y0, c.x1, c.y1), c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(OriginAndSite, SelectionBounds, ::testing::Values(0.0, 500000.0),
                         [](const ::testing::TestParamInfo<double>& p) {
                           // Test names must be unique, and any offset but 0 is called Site, so a
                           // third value needs a name of its own here.
                           return std::string(p.param == 0 ? "Origin" : "Site");
                         });

}  // namespace selectionbounds
