// Selection by window and crossing polygons over a concave outline, and group selection
// under PICKSTYLE, at the origin and at survey coordinates.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbDictionary.h"
#include "cadhost/AcDbGroup.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/CadHost.h"
#include "cadhost/acedads.h"

namespace polygonselecttest {

using Ids = std::vector<AcDbObjectId>;

AcDbDatabase* Db() { return acdbHostApplicationServices()->workingDatabase(); }

// Takes over an entity that is open and not yet in a database, and closes it, so callers go on
// with the returned id and not the pointer. A null space stands for model space.
AcDbObjectId Append(AcDbEntity* e, AcDbObjectId space = AcDbObjectId::kNull, const char* layer = nullptr) {
  e->setDatabaseDefaults(Db());
  // The layer comes after setDatabaseDefaults, which sets a layer of its own.
  if (layer) e->setLayer(layer);
  AcDbBlockTableRecord* btr = nullptr;
  EXPECT_EQ(acdbOpenObject(btr, space.isNull() ? Db()->modelSpaceId() : space, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(btr->appendAcDbEntity(id, e), Acad::eOk);
  btr->close();
  e->close();
  return id;
}

// Ids come out in the set's own order, so the tests that compare them with a list check order as
// well as content. An entry that cannot be resolved shows up as a short list.
Ids Members(const ads_name ss) {
  Ids out;
  int32_t n = 0;
  if (acedSSLength(ss, &n) != RTNORM) return out;
  for (int32_t i = 0; i < n; ++i) {
    ads_name e;
    AcDbObjectId id;
    if (acedSSName(ss, i, e) == RTNORM && acdbGetObjectId(id, e) == Acad::eOk) out.push_back(id);
  }
  return out;
}

// The selection a mode makes, freed again; empty when it selects nothing.
Ids Select(const char* mode, const void* p1, const void* p2, const resbuf* filter, int* status = nullptr) {
  ads_name ss;
  const int st = acedSSGet(mode, p1, p2, filter, ss);
  if (status) *status = st;
  if (st != RTNORM) return {};
  Ids got = Members(ss);
  // Freed once the ids are read out; the count of open sets in the polygon test relies on it.
  acedSSFree(ss);
  return got;
}

// The parameter is the x offset of the drawing. The entities are appended in the order the
// expected lists use, so moving a line in SetUp can change the results.
class PolygonSelectionTest : public ::testing::TestWithParam<double> {
 protected:
  void SetUp() override {
    ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
    ox = GetParam();
    // Offset 0 leaves the drawing at the origin; 500000 puts its corner (0, 0) at (500000,
    // 4000000).
    oy = GetParam() == 0 ? 0 : 4000000;
    AcDbBlockTable* bt = nullptr;
    ASSERT_EQ(Db()->getBlockTable(bt, AcDb::kForWrite), Acad::eOk);
    auto* def = new AcDbBlockTableRecord;
    def->setName("SURVEY_POINT");
    AcDbObjectId block;
    ASSERT_EQ(bt->add(block, def), Acad::eOk);
    def->close();
    bt->close();
    // In the block's own coordinates, so without P: the insertion point adds the offset. A
    // reference at (5, 5) covers 4.5 to 5.5 both ways.
    Append(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 0.5), block);

    // The outline is a U: arms 10 wide either side of a notch from y = 10 up.
    inLeftArm = Append(new AcDbLine(P(2, 2), P(8, 25)));
    // Between x = 10 and x = 20 it lies over the notch, so a test of the end points alone would
    // wrongly put it in the window polygon.
    acrossNotch = Append(new AcDbLine(P(5, 20), P(25, 20)));  // both ends inside
    // Spans x 12 to 18 and y 17 to 23, within the outline's extents but wholly in the notch, so
    // neither mode may take it.
    inNotch = Append(new AcDbCircle(P(15, 20), AcGeVector3d::kZAxis, 3));
    // Enters at (26, 0) and leaves at (30, 4), so a crossing has to be found from the edges, not
    // the ends.
    cornerCut = Append(new AcDbLine(P(24, -2), P(34, 8)));  // both ends outside
    far = Append(new AcDbLine(P(50, 50), P(60, 60)));
    refLeft = Append(new AcDbBlockReference(P(5, 5), block));
    refNotch = Append(new AcDbBlockReference(P(15, 25), block));
    refRight = Append(new AcDbBlockReference(P(25, 5), block));
  }
  AcGePoint3d P(double x, double y) const { return AcGePoint3d(ox + x, oy + y, 0); }
  // The corners as the plug-ins pass them: a chain of point buffers from acutBuildList.
  resbuf* Outline(bool closedBack) const {
    const double c[][2] = {{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}};
    resbuf* head = nullptr;
    // Holds the place for the next link: first head itself, then the rbnext of the buffer just
    // made.
    resbuf** tail = &head;
    // The closed form makes a ninth pass, where i % 8 turns 8 into 0 and repeats the first corner.
    for (int i = 0; i < 8 + (closedBack ? 1 : 0); ++i) {
      const ads_point p = {ox + c[i % 8][0], oy + c[i % 8][1], 0};
      *tail = acutBuildList(RTPOINT, p, RTNONE);
      tail = &(*tail)->rbnext;
    }
    return head;
  }
  cadhost::Host host;
  double ox = 0, oy = 0;
  AcDbObjectId inLeftArm, acrossNotch, inNotch, cornerCut, far, refLeft, refNotch, refRight;
};

TEST_P(PolygonSelectionTest, WindowPolygonTakesWhatLiesWhollyInsideAndCrossingPolygonWhatTouchesIt) {
  resbuf* insert = acutBuildList(RTDXF0, "INSERT", RTNONE);
  resbuf* line = acutBuildList(RTDXF0, "LINE", RTNONE);
  // The mode names also vary in form: a leading underscore and lower case must work like the plain
  // ones.
  struct Case {
    const char* mode;
    const resbuf* filter;
    Ids expected;
  } cases[] = {
      {"WP", nullptr, {inLeftArm, refLeft, refRight}},
      {"_WP", insert, {refLeft, refRight}},
      {"CP", nullptr, {inLeftArm, acrossNotch, cornerCut, refLeft, refRight}},
      {"cp", line, {inLeftArm, acrossNotch, cornerCut}},
  };
  for (bool closedBack : {false, true}) {
    resbuf* outline = Outline(closedBack);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.mode) + (closedBack ? " closed back to the first corner" : ""));
      int st = 0;
      EXPECT_EQ(Select(c.mode, outline, nullptr, c.filter, &st), c.expected);
      EXPECT_EQ(st, RTNORM);
    }
    acutRelRb(outline);
  }
  // Nothing inside, too few corners, no corners: nothing is selected.
  const ads_point a = {ox + 100, oy + 100, 0}, b = {ox + 110, oy + 100, 0}, c = {ox + 110, oy + 110, 0};
  resbuf* empty = acutBuildList(RTPOINT, a, RTPOINT, b, RTPOINT, c, RTNONE);
  resbuf* two = acutBuildList(RTPOINT, a, RTPOINT, b, RTNONE);
  int st = 0;
  EXPECT_TRUE(Select("CP", empty, nullptr, nullptr, &st).empty());
  EXPECT_EQ(st, RTERROR);
  EXPECT_TRUE(Select("WP", two, nullptr, nullptr, &st).empty());
  EXPECT_EQ(st, RTERROR);
  // A bad polygon and an empty result share the status RTERROR, so the message is what tells them
  // apart; it is the newest one, so this must follow the two-corner call.
  EXPECT_NE(host.Messages().back().find("three corners"), std::string::npos);
  EXPECT_TRUE(Select("CP", nullptr, nullptr, nullptr, &st).empty());
  EXPECT_EQ(st, RTERROR);
  acutRelRb(empty);
  acutRelRb(two);
  acutRelRb(insert);
  acutRelRb(line);
  EXPECT_EQ(cadhostOpenSelectionSets(), 0);
}

TEST_P(PolygonSelectionTest, ThePolygonsAreAskedForInTheInteractiveSelection) {
  // The command's lambda captures nothing and reaches its result through a static, which outlives
  // the test and is cleared for the next parameter.
  static Ids got;
  got.clear();
  host.Commands().addCommand("T", "PICKPOLY", "PICKPOLY", 0, [] {
    ads_name ss;
    if (acedSSGet(nullptr, nullptr, nullptr, nullptr, ss) == RTNORM) {
      got = Members(ss);
      acedSSFree(ss);
    }
  });
  auto pt = [&](double x, double y) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.6f,%.6f", ox + x, oy + y);
    return std::string(buf);
  };
  const std::vector<std::string> corners = {pt(0, 0),   pt(30, 0),  pt(30, 30), pt(20, 30),
                                            pt(20, 10), pt(10, 10), pt(10, 30), pt(0, 30)};
  std::vector<std::string> script = {"PICKPOLY", "WP"};
  script.insert(script.end(), corners.begin(), corners.end());
  // An empty line ends the polygon. After the second polygon a further one ends the selection
  // itself.
  script.push_back("");
  script.push_back("CP");
  script.insert(script.end(), corners.begin(), corners.end());
  script.push_back("");
  script.push_back("");
  host.Input().AddScriptLines(script);
  host.RunUntilIdle();
  // The window polygon's three come first; the crossing polygon then adds the two that are new,
  // and the three it meets again keep their places.
  EXPECT_EQ(got, (Ids{inLeftArm, refLeft, refRight, acrossNotch, cornerCut}));
}

// Near 39000000 a single-precision number moves in steps of 4, so coordinates narrowed on the way
// would bend an outline whose arms are 10 wide.
INSTANTIATE_TEST_SUITE_P(OriginAndSite, PolygonSelectionTest, ::testing::Values(0.0, 500000.0, 39000000.0));

// ---- group selection ----

AcDbObjectId AddGroup(const char* name, const Ids& members, bool selectable) {
  AcDbDictionary* groups = nullptr;
  EXPECT_EQ(Db()->getGroupDictionary(groups, AcDb::kForWrite), Acad::eOk);
  auto* g = new AcDbGroup("", selectable);
  AcDbObjectId id;
  EXPECT_EQ(groups->setAt(name, g, id), Acad::eOk);
  AcDbObjectIdArray ids;
  for (AcDbObjectId m : members) ids.append(m);
  EXPECT_EQ(g->append(ids), Acad::eOk);
  g->close();
  groups->close();
  return id;
}

// A failed ASSERT leaves this helper, not the test that called it. PICKSTYLE is a set of bits, of
// which 1 turns group selection on.
void SetPickStyle(int value) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(value);
  ASSERT_EQ(acedSetVar("PICKSTYLE", &rb), RTNORM);
}

class GroupSelectionTest : public ::testing::TestWithParam<double> {
 protected:
  void SetUp() override {
    ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
    ox = GetParam();
    oy = GetParam() == 0 ? 0 : 4000000;
    AcDbLayerTable* t = nullptr;
    ASSERT_EQ(Db()->getLayerTable(t, AcDb::kForWrite), Acad::eOk);
    auto* rec = new AcDbLayerTableRecord;
    rec->setName("Kerbs");
    t->add(rec);
    rec->close();
    t->close();
    // a and b form a selectable group (b far away and on another layer), c and d one
    // that is not selectable, e stands alone.
    a = Append(new AcDbLine(P(0, 0), P(10, 0)));
    // Out of reach of the test's picks, window and fence, so b can come in only through its group.
    b = Append(new AcDbLine(P(100, 100), P(110, 100)), AcDbObjectId::kNull, "Kerbs");
    c = Append(new AcDbLine(P(0, 20), P(10, 20)));
    d = Append(new AcDbLine(P(100, 120), P(110, 120)));
    e = Append(new AcDbLine(P(0, 40), P(10, 40)));
    AddGroup("KERB", {a, b}, true);
    AddGroup("FIXED", {c, d}, false);
  }
  AcGePoint3d P(double x, double y) const { return AcGePoint3d(ox + x, oy + y, 0); }
  std::string Pt(double x, double y) const {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.6f,%.6f", ox + x, oy + y);
    return buf;
  }
  // What the interactive selection takes from one pick at (x, y).
  Ids Pick(double x, double y) {
    static Ids got;
    got.clear();
    host.Commands().addCommand("T", "PICKONE", "PICKONE", 0, [] {
      ads_name ss;
      if (acedSSGet(nullptr, nullptr, nullptr, nullptr, ss) == RTNORM) {
        got = Members(ss);
        acedSSFree(ss);
      }
    });
    host.Input().AddScriptLines({"PICKONE", Pt(x, y), ""});
    host.RunUntilIdle();
    // Removed again so that the next Pick can register the name afresh.
    host.Commands().removeCmd("T", "PICKONE");
    return got;
  }
  cadhost::Host host;
  double ox = 0, oy = 0;
  AcDbObjectId a, b, c, d, e;
};

TEST_P(GroupSelectionTest, WithTheGroupBitAPickOrAnOutlineTakesTheSelectableGroupsOfWhatItTakes) {
  const ads_point w0 = {ox - 1, oy - 1, 0}, w1 = {ox + 11, oy + 1, 0};  // a window round a alone
  const ads_point f0 = {ox + 5, oy - 5, 0}, f1 = {ox + 5, oy + 25, 0};  // a fence through a and c
  resbuf* fence = acutBuildList(RTPOINT, f0, RTPOINT, f1, RTNONE);
  // b is on Kerbs and fails this filter; the other four are on 0.
  resbuf* layer0 = acutBuildList(8, "0", RTNONE);
  struct Case {
    // Values 1 and 3 hold the group bit and bring b in; 0 and 2 do not.
    int pickstyle;
    const char* what;
    // Kept as a function because PICKSTYLE has to be set before the selection runs.
    std::function<Ids()> select;
    Ids expected;
  } cases[] = {
      {1, "a pick on a", [&] { return Pick(5, 0); }, {a, b}},
      {0, "a pick on a", [&] { return Pick(5, 0); }, {a}},
      {3, "a pick on a", [&] { return Pick(5, 0); }, {a, b}},
      {2, "a pick on a", [&] { return Pick(5, 0); }, {a}},
      {1, "a pick on a group that is not selectable", [&] { return Pick(5, 20); }, {c}},
      {1, "a pick on e", [&] { return Pick(5, 40); }, {e}},
      {1, "a window", [&] { return Select("W", w0, w1, nullptr); }, {a, b}},
      {0, "a window", [&] { return Select("W", w0, w1, nullptr); }, {a}},
      {1, "a window with a filter b does not pass", [&] { return Select("W", w0, w1, layer0); }, {a}},
      {1, "a fence", [&] { return Select("F", fence, nullptr, nullptr); }, {a, b, c}},
      {0, "a fence", [&] { return Select("F", fence, nullptr, nullptr); }, {a, c}},
      {1, "everything by filter", [&] { return Select("X", nullptr, nullptr, layer0); }, {a, c, d, e}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.what) + " with PICKSTYLE " + std::to_string(k.pickstyle));
    SetPickStyle(k.pickstyle);
    EXPECT_EQ(k.select(), k.expected);
  }
  // The last entity is taken as an object too.
  const AcDbObjectId f = Append(new AcDbLine(P(0, 60), P(10, 60)));
  AcDbDictionary* groups = nullptr;
  ASSERT_EQ(Db()->getGroupDictionary(groups, AcDb::kForRead), Acad::eOk);
  AcDbObjectId kerb;
  ASSERT_EQ(groups->getAt("KERB", kerb), Acad::eOk);
  groups->close();
  AcDbGroup* g = nullptr;
  ASSERT_EQ(acdbOpenObject(g, kerb, AcDb::kForWrite), Acad::eOk);
  // KERB now holds a, b and f in that order.
  ASSERT_EQ(g->append(f), Acad::eOk);
  g->close();
  SetPickStyle(1);
  // The entity found comes first and the rest of its group follows in group order.
  EXPECT_EQ(Select("L", nullptr, nullptr, nullptr), (Ids{f, a, b}));
  SetPickStyle(0);
  EXPECT_EQ(Select("L", nullptr, nullptr, nullptr), (Ids{f}));
  // An erased member is not brought along.
  SetPickStyle(1);
  AcDbEntity* ent = nullptr;
  ASSERT_EQ(acdbOpenObject(ent, b, AcDb::kForWrite), Acad::eOk);
  ent->erase();
  ent->close();
  // The group still leads from a to f though b between them is gone.
  EXPECT_EQ(Pick(5, 0), (Ids{a, f}));
  // The lambdas in the table use both chains, so they are released after the last call.
  acutRelRb(fence);
  acutRelRb(layer0);
}

INSTANTIATE_TEST_SUITE_P(OriginAndSite, GroupSelectionTest, ::testing::Values(0.0, 500000.0));

}  // namespace polygonselecttest
