// The draw order of a space: its sort table, the DRAWORDER command, the display and the
// drawing file.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "../dxf/DxfFixture.h"
#include "QuorPython.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbSortentsTable.h"
#include "cadhost/CadHost.h"
#include "cadhost/DrawingDisplay.h"
#include "cadhost/acedads.h"

using dxftest::kSite;

namespace {
// Offset and colour tell the lines apart, one in the display and the other in the file. The
// defaults are set before the colour because they would overwrite it.
AcDbObjectId addColouredLine(AcDbDatabase& db, double dy, int colour) {
  auto* l = new AcDbLine(kSite + AcGeVector3d(0, dy, 0), kSite + AcGeVector3d(100, dy, 0));
  l->setDatabaseDefaults(&db);
  l->setColorIndex(static_cast<int16_t>(colour));
  return dxftest::append(db, l);
}

// The space's table, made the way a plug-in makes it when missing.
AcDbSortentsTable* openTable(AcDbDatabase&, AcDbObjectId space) {
  AcDbBlockTableRecord* btr = nullptr;
  EXPECT_EQ(acdbOpenObject(btr, space, AcDb::kForWrite), Acad::eOk);
  // The block is open for write because this may add a dictionary to it. The id is asked for
  // afterwards, whether the dictionary is new or was there already.
  btr->createExtensionDictionary();
  AcDbObjectId dictId = btr->extensionDictionary();
  btr->close();
  AcDbDictionary* dict = nullptr;
  EXPECT_EQ(acdbOpenObject(dict, dictId, AcDb::kForWrite), Acad::eOk);
  AcDbObject* obj = nullptr;
  AcDbSortentsTable* t = nullptr;
  // Opened for write, since the caller goes on to reorder through the table.
  if (dict->getAt("ACAD_SORTENTS", obj, AcDb::kForWrite) == Acad::eOk) {
    t = AcDbSortentsTable::cast(obj);
  } else {
    t = new AcDbSortentsTable;
    AcDbObjectId id;
    // The dictionary takes ownership here, and the table stays open for the calls that follow.
    // setBlockId then ties it to the space whose entities it sorts.
    EXPECT_EQ(dict->setAt("ACAD_SORTENTS", t, id), Acad::eOk);
    EXPECT_EQ(t->setBlockId(space), Acad::eOk);
  }
  dict->close();
  // The table is returned open, and closing it is up to the caller.
  return t;
}

// Asks the host for the order rather than reading the sort table, so it also works for a space
// that has no table. The first id is drawn first and therefore lies lowest.
std::vector<AcDbObjectId> order(AcDbDatabase& db) {
  AcDbBlockTableRecord* ms = nullptr;
  EXPECT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead), Acad::eOk);
  std::vector<AcDbObjectId> ids = cadhostDrawOrder(ms);
  ms->close();
  return ids;
}

AcDbObjectIdArray array(std::initializer_list<AcDbObjectId> ids) {
  AcDbObjectIdArray a;
  for (AcDbObjectId id : ids) a.append(id);
  return a;
}
}  // namespace

TEST(DrawOrder, MovesKeepTheSpacesSortHandlesAndNewEntitiesDrawOnTop) {
  AcDbDatabase db;
  AcDbObjectId a = addColouredLine(db, 0, 1), b = addColouredLine(db, 1, 2),
               c = addColouredLine(db, 2, 3), d = addColouredLine(db, 3, 4);
  // Without a sort table the entities are drawn in the order they were made.
  EXPECT_EQ(order(db), (std::vector<AcDbObjectId>{a, b, c, d}));
  AcDbSortentsTable* t = openTable(db, db.modelSpaceId());
  ASSERT_NE(t, nullptr);
  struct Step {
    const char* what;
    // A plain function pointer, so the lambdas cannot capture anything; the table and all four ids
    // are passed to every step, and each names only those it uses.
    Acad::ErrorStatus (*run)(AcDbSortentsTable*, AcDbObjectId, AcDbObjectId, AcDbObjectId, AcDbObjectId);
    std::vector<int> expected;  // indexes into {a, b, c, d}
  };
  // The steps build on each other, as the table is not reset between them: a b c d becomes c d a
  // b, then d c a b, d b c a, b c a d and finally b a c d. Changing one step changes what all
  // later ones expect.
  const Step steps[] = {
      {"a and b to the top", [](AcDbSortentsTable* t, AcDbObjectId a, AcDbObjectId b, AcDbObjectId, AcDbObjectId) {
         return t->moveToTop(array({a, b}));
       }, {2, 3, 0, 1}},
      {"d to the bottom", [](AcDbSortentsTable* t, AcDbObjectId, AcDbObjectId, AcDbObjectId, AcDbObjectId d) {
         return t->moveToBottom(array({d}));
       }, {3, 2, 0, 1}},
      {"b under c", [](AcDbSortentsTable* t, AcDbObjectId, AcDbObjectId b, AcDbObjectId c, AcDbObjectId) {
         return t->moveBelow(array({b}), c);
       }, {3, 1, 2, 0}},
      {"d above a", [](AcDbSortentsTable* t, AcDbObjectId a, AcDbObjectId, AcDbObjectId, AcDbObjectId d) {
         return t->moveAbove(array({d}), a);
       }, {1, 2, 0, 3}},
      {"a and c swapped", [](AcDbSortentsTable* t, AcDbObjectId a, AcDbObjectId, AcDbObjectId c, AcDbObjectId) {
         return t->swapOrder(a, c);
       }, {1, 0, 2, 3}},
  };
  // The position in this array is the index used in Step::expected. It also lists the lines in the
  // order of creation, which the handle check below depends on.
  const AcDbObjectId all[] = {a, b, c, d};
  for (const Step& s : steps) {
    ASSERT_EQ(s.run(t, a, b, c, d), Acad::eOk) << s.what;
    AcDbObjectIdArray got;
    ASSERT_EQ(t->getFullDrawOrder(got), Acad::eOk);
    std::vector<AcDbObjectId> want;
    for (int i : s.expected) want.push_back(all[i]);
    EXPECT_EQ(std::vector<AcDbObjectId>(got.begin(), got.end()), want) << s.what;
  }
  // Sort handles are the space's own handles handed round.
  std::vector<uint64_t> handles, sortHandles;
  for (AcDbObjectId id : all) {
    AcDbHandle h;
    t->getSortHandle(id, h);
    handles.push_back(id.handle().value());
    sortHandles.push_back(h.value());
  }
  // Only the sort handles are sorted; the entities' own handles already ascend from a to d. Equal
  // lists then mean that each handle is used exactly once, none lost, doubled or newly made.
  std::sort(sortHandles.begin(), sortHandles.end());
  EXPECT_EQ(sortHandles, handles);
  bool before = false;
  ASSERT_EQ(t->firstEntityIsDrawnBeforeSecond(b, a, before), Acad::eOk);
  EXPECT_TRUE(before);
  // Entities not of the space, and a target among the moved, are refused.
  AcDbObjectId paper = dxftest::append(db, new AcDbLine(kSite, kSite + AcGeVector3d(1, 1, 0)), db.paperSpaceId());
  EXPECT_EQ(t->moveToTop(array({paper})), Acad::eInvalidInput);
  EXPECT_EQ(t->moveAbove(array({a, b}), b), Acad::eInvalidInput);
  t->close();
  AcDbObjectId e = addColouredLine(db, 4, 5);
  // No step gave e a place. Its own handle is higher than the four that were handed round, so it
  // comes after all of them.
  EXPECT_EQ(order(db), (std::vector<AcDbObjectId>{b, a, c, d, e}));
}

TEST(DrawOrder, CommandReordersAndTheDisplayAndFileFollow) {
  // Declared first, so it is there before the document is made and is the last to go at the end.
  cadhost::Host host;
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  // Offsets 0, 10 and 20 put blue highest on the drawing, and colours 1, 3 and 5 identify the
  // lines in the script's output at the end.
  AcDbObjectId red = addColouredLine(*db, 0, 1), green = addColouredLine(*db, 10, 3),
               blue = addColouredLine(*db, 20, 5);
  ads_name n;
  acdbGetAdsName(n, red);
  // The arguments are pairs of type and value, closed by RTNONE. The empty string ends the
  // selection of objects, and only then is the option read. "_f" brings red to the front: green,
  // blue, red.
  ASSERT_EQ(acedCommandS(RTSTR, "._draworder", RTENAME, n, RTSTR, "", RTSTR, "_f", RTNONE), RTNORM);
  acdbGetAdsName(n, blue);
  // "_b" sends blue to the back, which gives blue, green, red.
  ASSERT_EQ(acedCommandS(RTSTR, "._draworder", RTENAME, n, RTSTR, "", RTSTR, "_b", RTNONE), RTNORM);
  EXPECT_EQ(order(*db), (std::vector<AcDbObjectId>{blue, green, red}));
  // Above other objects, then back under them.
  ads_name ref;
  acdbGetAdsName(n, blue);
  acdbGetAdsName(ref, green);
  // "_a" and "_u" ask for reference objects too, a second selection that needs its own empty
  // string to end it. Blue placed above green gives green, blue, red.
  ASSERT_EQ(acedCommandS(RTSTR, "._draworder", RTENAME, n, RTSTR, "", RTSTR, "_a", RTENAME, ref, RTSTR, "", RTNONE),
            RTNORM);
  EXPECT_EQ(order(*db), (std::vector<AcDbObjectId>{green, blue, red}));
  ASSERT_EQ(acedCommandS(RTSTR, "._draworder", RTENAME, n, RTSTR, "", RTSTR, "_u", RTENAME, ref, RTSTR, "", RTNONE),
            RTNORM);
  EXPECT_EQ(order(*db), (std::vector<AcDbObjectId>{blue, green, red}));

  // The display draws in that order.
  cadhost::DrawingDisplay view;
  // The size is set first, since fitting the extents depends on it.
  view.SetDeviceSize(200, 200);
  ASSERT_TRUE(view.ZoomExtents(db));
  // Records the drawing operations in sequence, so the order of drawing can be read directly
  // instead of being judged from pixels.
  plat::CRecordDC dc;
  view.Draw(db, dc);
  const auto lines = dc.OfKind(plat::DrawOp::Polyline);
  // The count has to hold before the three entries are indexed.
  ASSERT_EQ(lines.size(), 3u);
  // Blue lies highest in the drawing (smallest device y) and is drawn first, red last.
  EXPECT_LT(lines[0]->pts[0].y, lines[1]->pts[0].y);
  EXPECT_LT(lines[1]->pts[0].y, lines[2]->pts[0].y);

  std::string dir = quortest::FreshDir("draworder");
  ASSERT_EQ(db->saveAs((dir + "/order.dxf").c_str()), Acad::eOk) << db->lastFileError();
  AcDbDatabase back(false);
  ASSERT_EQ(back.readDxfFile((dir + "/order.dxf").c_str()), Acad::eOk) << back.lastFileError();
  std::vector<std::string> backOrder;
  // Handles are compared because the ids of the two databases have nothing in common.
  for (AcDbObjectId id : order(back)) backOrder.push_back(id.handle().asString());
  EXPECT_EQ(backOrder, (std::vector<std::string>{blue.handle().asString(), green.handle().asString(),
                                                 red.handle().asString()}));
  std::string out;
  // The script sorts by the sort handle where the table gives one and by the entity's own handle
  // otherwise. Handles are hexadecimal text, so they are turned into numbers first.
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print("errors", len(doc.audit().errors))
msp = doc.modelspace()
order = dict(msp.get_redraw_order())
print("order", [e.dxf.color for e in sorted(msp, key=lambda e: int(order.get(e.dxf.handle, e.dxf.handle), 16))])
)",
                                {dir + "/order.dxf"}, out),
            0)
      << out;
  EXPECT_NE(out.find("errors 0"), std::string::npos) << out;
  EXPECT_NE(out.find("order [5, 3, 1]"), std::string::npos) << out;
}
