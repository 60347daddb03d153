// Selection sets over a drawing at survey coordinates and the same drawing at the origin.
#include <gtest/gtest.h>
#include <array>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/CadHost.h"
#include "cadhost/acedads.h"

namespace {

using cadhost::Host;

// Takes an entity not yet in a database, files it in model space and closes it; the id is what
// callers keep. A null layer leaves the default one, and a named layer has to exist by then.
AcDbObjectId AddToWorkingDb(AcDbEntity* e, const char* layer = nullptr) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  e->setDatabaseDefaults(db);
  if (layer) e->setLayer(layer);
  AcDbBlockTableRecord* ms = nullptr;
  EXPECT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  ms->appendAcDbEntity(id, e);
  ms->close();
  e->close();
  return id;
}

void AddLayer(const char* name) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbLayerTable* t = nullptr;
  ASSERT_EQ(db->getLayerTable(t, AcDb::kForWrite), Acad::eOk);
  auto* rec = new AcDbLayerTableRecord;
  rec->setName(name);
  t->add(rec);
  rec->close();
  t->close();
}

// The order of the set is kept, so the comparisons below check order too. A set that cannot be
// read gives an empty list.
std::vector<AcDbObjectId> Ids(const ads_name ss) {
  std::vector<AcDbObjectId> out;
  int32_t n = 0;
  if (acedSSLength(ss, &n) != RTNORM) return out;
  for (int32_t i = 0; i < n; ++i) {
    ads_name e;
    AcDbObjectId id;
    if (acedSSName(ss, i, e) == RTNORM && acdbGetObjectId(id, e) == Acad::eOk) out.push_back(id);
  }
  return out;
}

// A filter chain of (group, text) and (62, colour) items, built by hand.
struct Filter {
  struct Item {
    int code;
    std::string text;
  };
  // The buffers are sized at once and never grow, because rbnext holds the address of the next
  // element and a reallocation would leave it stale.
  explicit Filter(std::vector<Item> items) : items_(std::move(items)), rbs_(items_.size()) {
    for (std::size_t i = 0; i < items_.size(); ++i) {
      rbs_[i].restype = static_cast<short>(items_[i].code);
      // Colour is a number, so its text is converted; every other code goes in as text, pointing
      // into items_.
      if (items_[i].code == 62)
        rbs_[i].resval.rint = static_cast<short>(std::stoi(items_[i].text));
      else
        rbs_[i].resval.rstring = items_[i].text.data();
      rbs_[i].rbnext = i + 1 < items_.size() ? &rbs_[i + 1] : nullptr;
    }
  }
  // Valid while the Filter lives. With no items it gives null, which acedSSGet takes as no filter.
  const resbuf* chain() const { return rbs_.empty() ? nullptr : &rbs_[0]; }

 private:
  // Declared before rbs_, which takes its size from items_ and must therefore be built second.
  std::vector<Item> items_;
  std::vector<resbuf> rbs_;
};

// The four entities are appended in the order inside, crossing, outside, diagonal; the expected
// lists follow it, and "L" and ERASE count on diagonal being last.
class SelectionTest : public ::testing::TestWithParam<double> {
 protected:
  void SetUp() override {
    ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
    AddLayer("Roads");
    const double e0 = GetParam(), n0 = GetParam() == 0 ? 0 : 4000000;
    ox = e0;
    oy = n0;
    // A line inside the window, one crossing its right edge, a circle far outside, and a
    // diagonal line whose extents overlap the window's corner but which never enters it.
    inside = AddToWorkingDb(new AcDbLine(P(2, 2), P(8, 3)));
    crossing = AddToWorkingDb(new AcDbLine(P(5, 5), P(15, 5)), "Roads");
    outside = AddToWorkingDb(new AcDbCircle(P(50, 50), AcGeVector3d::kZAxis, 2));
    // On it x + y is 22, while the window's corner (10, 10) gives 20, so it passes outside
    // although its extents start at 9 both ways.
    diagonal = AddToWorkingDb(new AcDbLine(P(9, 13), P(13, 9)));
  }
  AcGePoint3d P(double x, double y) const { return AcGePoint3d(ox + x, oy + y, 0); }
  // An ads_point is an array and cannot be returned, so the caller's is filled.
  void U(double x, double y, ads_point p) const {
    p[0] = ox + x;
    p[1] = oy + y;
    p[2] = 0;
  }
  Host host;
  double ox = 0, oy = 0;
  AcDbObjectId inside, crossing, outside, diagonal;
};

TEST_P(SelectionTest, WindowCrossingFencePreviousLastAndFilters) {
  ads_point a, b;
  U(0, 0, a);
  U(10, 10, b);
  ads_name ss;
  ASSERT_EQ(acedSSGet("W", a, b, nullptr, ss), RTNORM);
  EXPECT_EQ(Ids(ss), (std::vector<AcDbObjectId>{inside}));
  acedSSFree(ss);

  ASSERT_EQ(acedSSGet("_C", a, b, nullptr, ss), RTNORM);
  EXPECT_EQ(Ids(ss), (std::vector<AcDbObjectId>{inside, crossing})) << "the diagonal only overlaps by its extents";
  acedSSFree(ss);

  // Repeats the crossing just made although its set is freed, so no other selection may come
  // between.
  ASSERT_EQ(acedSSGet("P", nullptr, nullptr, nullptr, ss), RTNORM);
  EXPECT_EQ(Ids(ss), (std::vector<AcDbObjectId>{inside, crossing}));
  acedSSFree(ss);
  ASSERT_EQ(acedSSGet("L", nullptr, nullptr, nullptr, ss), RTNORM);
  EXPECT_EQ(Ids(ss), (std::vector<AcDbObjectId>{diagonal}));
  acedSSFree(ss);

  // A fence from below the drawing up through x = 12 meets the crossing line and the diagonal.
  ads_point f1, f2;
  U(12, -1, f1);
  U(12, 20, f2);
  // Zeroed, so the second buffer's rbnext is null and ends the chain.
  resbuf fence[2] = {};
  fence[0].restype = fence[1].restype = RT3DPOINT;
  fence[0].rbnext = &fence[1];
  for (int i = 0; i < 3; ++i) {
    fence[0].resval.rpoint[i] = f1[i];
    fence[1].resval.rpoint[i] = f2[i];
  }
  // At x = 12 the fence meets crossing at y = 5 and diagonal at y = 10; inside stops at x = 8.
  ASSERT_EQ(acedSSGet("F", fence, nullptr, nullptr, ss), RTNORM);
  EXPECT_EQ(Ids(ss), (std::vector<AcDbObjectId>{crossing, diagonal}));
  acedSSFree(ss);

  struct FilterCase {
    const char* name;
    Filter filter;
    std::vector<AcDbObjectId> expected;
  };
  // Items side by side must all hold, as in "not on layer". "road?" finds Roads, so case does not
  // count, and colour 256 takes all four because none was given a colour.
  const FilterCase cases[] = {
      {"type", Filter({{RTDXF0, "CIRCLE"}}), {outside}},
      {"types with a comma and a wildcard", Filter({{0, "ARC,CIRC*"}}), {outside}},
      {"layer", Filter({{8, "road?"}}), {crossing}},
      {"not on layer", Filter({{0, "LINE"}, {8, "~Roads"}}), {inside, diagonal}},
      {"or", Filter({{-4, "<OR"}, {8, "Roads"}, {0, "CIRCLE"}, {-4, "OR>"}}), {crossing, outside}},
      {"not", Filter({{-4, "<NOT"}, {0, "LINE"}, {-4, "NOT>"}}), {outside}},
      {"colour by layer", Filter({{62, "256"}}), {inside, crossing, outside, diagonal}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(acedSSGet("X", nullptr, nullptr, c.filter.chain(), ss), RTNORM);
    EXPECT_EQ(Ids(ss), c.expected);
    acedSSFree(ss);
  }
  // The plug-ins build their type filters with acutBuildList and RTDXF0.
  resbuf* built = acutBuildList(RTDXF0, "LINE,CIRCLE", RTNONE);
  ASSERT_NE(built, nullptr);
  ASSERT_EQ(acedSSGet("X", nullptr, nullptr, built, ss), RTNORM);
  acutRelRb(built);
  EXPECT_EQ(Ids(ss).size(), 4u);
  acedSSFree(ss);
  // The temporary Filter lives to the end of the full expression, so its chain outlasts the call.
  EXPECT_EQ(acedSSGet("X", nullptr, nullptr, Filter({{0, "HATCH"}}).chain(), ss), RTERROR) << "nothing selected";
  EXPECT_EQ(acedSSGet("X", nullptr, nullptr, Filter({{-4, "<OR"}, {0, "LINE"}}).chain(), ss), RTERROR);
  EXPECT_EQ(acedSSGet("X", nullptr, nullptr, Filter({{2, "BLOCKNAME"}}).chain(), ss), RTERROR);
  // The newest message must come from the group 2 call directly above.
  EXPECT_NE(host.Messages().back().find("filter group 2 is not supported"), std::string::npos);
  EXPECT_EQ(cadhostOpenSelectionSets(), 0);
}

TEST_P(SelectionTest, SetsAreEditedAndFreed) {
  ads_name ss, e, e2;
  ASSERT_EQ(acedSSAdd(nullptr, nullptr, ss), RTNORM);
  int32_t n = -1;
  EXPECT_EQ(acedSSLength(ss, &n), RTNORM);
  EXPECT_EQ(n, 0);
  acdbGetAdsName(e, inside);
  acdbGetAdsName(e2, outside);
  // Naming ss as both source and result edits the set in place.
  EXPECT_EQ(acedSSAdd(e, ss, ss), RTNORM);
  EXPECT_EQ(acedSSAdd(e, ss, ss), RTNORM) << "a member is added once";
  EXPECT_EQ(acedSSAdd(e2, ss, ss), RTNORM);
  EXPECT_EQ(Ids(ss), (std::vector<AcDbObjectId>{inside, outside}));
  EXPECT_EQ(acedSSMemb(e2, ss), RTNORM);
  EXPECT_EQ(acedSSDel(e2, ss), RTNORM);
  EXPECT_EQ(acedSSMemb(e2, ss), RTERROR);
  ads_name out;
  // One member is left, so index 5 is past the end.
  EXPECT_EQ(acedSSName(ss, 5, out), RTERROR);
  EXPECT_EQ(acedSSFree(ss), RTNORM);
  // The old name stays in ss after the free, and the calls that follow must refuse it.
  EXPECT_EQ(acedSSFree(ss), RTERROR) << "freed already";
  EXPECT_EQ(acedSSLength(ss, &n), RTERROR);
  EXPECT_EQ(acedSSAdd(ss, nullptr, out), RTERROR) << "a set name is no entity";
}

// Entities added in the order they were made (a placement's, one by one) go in as they
// come; one added again, wherever it stood, or into a copy of the set, is still a member once.
TEST_P(SelectionTest, EntitiesAddedInTheOrderMadeAreStillMembersOnce) {
  // An ads_name cannot be returned from a function; an array of the same two numbers can, and
  // lives until the call that uses its data() is over.
  auto name = [](AcDbObjectId id) {
    std::array<int64_t, 2> n{};
    acdbGetAdsName(n.data(), id);
    return n;
  };
  ads_name ss;
  ASSERT_EQ(acedSSAdd(nullptr, nullptr, ss), RTNORM);
  for (AcDbObjectId id : {inside, crossing, outside}) ASSERT_EQ(acedSSAdd(name(id).data(), ss, ss), RTNORM);
  EXPECT_EQ(acedSSMemb(name(crossing).data(), ss), RTNORM);
  EXPECT_EQ(acedSSMemb(name(diagonal).data(), ss), RTERROR) << "not added yet";
  // crossing stands second of three, so a check against the last member alone would add it twice.
  EXPECT_EQ(acedSSAdd(name(crossing).data(), ss, ss), RTNORM);
  EXPECT_EQ(acedSSAdd(name(diagonal).data(), ss, ss), RTNORM);
  EXPECT_EQ(acedSSAdd(name(inside).data(), ss, ss), RTNORM);
  EXPECT_EQ(Ids(ss), (std::vector<AcDbObjectId>{inside, crossing, outside, diagonal}));
  // Taken out and put back: it comes last, once.
  EXPECT_EQ(acedSSDel(name(outside).data(), ss), RTNORM);
  EXPECT_EQ(acedSSMemb(name(outside).data(), ss), RTERROR);
  EXPECT_EQ(acedSSAdd(name(outside).data(), ss, ss), RTNORM);
  EXPECT_EQ(acedSSAdd(name(outside).data(), ss, ss), RTNORM);
  EXPECT_EQ(Ids(ss), (std::vector<AcDbObjectId>{inside, crossing, diagonal, outside}));
  ads_name copy;
  // A set as second argument with no entity makes a copy under a new name; both frees below
  // succeed, so the two are separate sets.
  ASSERT_EQ(acedSSAdd(nullptr, ss, copy), RTNORM);
  EXPECT_EQ(acedSSAdd(name(diagonal).data(), copy, copy), RTNORM);
  EXPECT_EQ(Ids(copy), (std::vector<AcDbObjectId>{inside, crossing, diagonal, outside}));
  EXPECT_EQ(acedSSFree(copy), RTNORM);
  EXPECT_EQ(acedSSFree(ss), RTNORM);
}

TEST_P(SelectionTest, InteractiveSelectionFromTheScript) {
  static std::vector<AcDbObjectId> got;
  // Statics because the command's lambda captures nothing; they keep their values between
  // parameters, hence the clear.
  static int status = 0;
  got.clear();
  host.Commands().addCommand("T", "PICKSOME", "PICKSOME", 0, [] {
    ads_name ss;
    status = acedSSGet(nullptr, nullptr, nullptr, nullptr, ss);
    if (status == RTNORM) {
      got = Ids(ss);
      acedSSFree(ss);
    }
  });
  auto pt = [&](double x, double y) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.6f,%.6f", ox + x, oy + y);
    return std::string(buf);
  };
  // A pick on the circle's rim, then a window dragged right to left (a crossing) from an
  // empty spot, then Enter.
  host.Input().AddScriptLines({"PICKSOME", pt(52, 50), pt(10, 10), pt(0, 0), ""});
  host.RunUntilIdle();
  EXPECT_EQ(status, RTNORM);
  EXPECT_EQ(got, (std::vector<AcDbObjectId>{outside, inside, crossing}));

  got.clear();
  // Escape cancels the selection, and the status changes from RTNORM to RTCAN.
  host.Input().AddScriptLines({"PICKSOME", "\x1b"});
  host.RunUntilIdle();
  EXPECT_EQ(status, RTCAN);
}

TEST_P(SelectionTest, ErasedEntitiesAreNotSelected) {
  // "L" finds diagonal, and the empty line ends the selection of ERASE.
  host.Input().AddScriptLines({"ERASE", "L", ""});
  host.RunUntilIdle();
  EXPECT_TRUE(diagonal.isErased());
  ads_name ss;
  ASSERT_EQ(acedSSGet("X", nullptr, nullptr, nullptr, ss), RTNORM);
  EXPECT_EQ(Ids(ss), (std::vector<AcDbObjectId>{inside, crossing, outside}));
  acedSSFree(ss);
}

INSTANTIATE_TEST_SUITE_P(OriginAndSite, SelectionTest, ::testing::Values(0.0, 500000.0, 39000000.0));

}  // namespace
