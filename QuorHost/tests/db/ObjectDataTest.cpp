// Extended data, extension dictionaries, Xrecords and groups.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbDictionary.h"
#include "cadhost/AcDbDwgFiler.h"
#include "cadhost/AcDbDxfFiler.h"
#include "cadhost/AcDbGroup.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbXrecord.h"

namespace {
// Attaches extended data, Xrecords and group members to lines at survey coordinates and checks
// what is accepted, what is refused and what comes back, in memory, through a DXF file or through
// a binary stream. Data travels as `resbuf` chains: a test builds one, hands it to an object and
// releases it itself, and chains read back are released by the test too. Objects are closed before
// they are opened again in another mode. The large easting is there so that a loss of precision in
// a stored point would show.
const AcGePoint3d kZoneSite(39512345.5, 4012345.25, 88.0);  // zone-prefixed easting

// Returns the id of a closed line, so each test opens it in the mode it needs; `dx` makes the
// lines differ in length.
AcDbObjectId addZoneLine(AcDbDatabase& db, double dx) {
  AcDbBlockTableRecord* ms = nullptr;
  EXPECT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  auto* line = new AcDbLine(kZoneSite, kZoneSite + AcGeVector3d(dx, 1, 0));
  EXPECT_EQ(ms->appendAcDbEntity(id, line), Acad::eOk);
  line->close();
  ms->close();
  return id;
}

// Reduces a chain to its group codes in order, which compares its structure but not its values; a
// null chain gives an empty list.
std::vector<int> codes(const resbuf* rb) {
  std::vector<int> out;
  for (; rb; rb = rb->rbnext) out.push_back(rb->restype);
  return out;
}
}  // namespace

TEST(ExtendedData, EachApplicationKeepsItsOwnPart) {
  AcDbDatabase db;
  AcDbObjectId id = addZoneLine(db, 10);
  AcDbLine* line = nullptr;
  ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForWrite), Acad::eOk);
  resbuf* unknown = acutBuildList(1001, "NOT_REGISTERED", 1000, "x", RTNONE);
  // The application has to be registered in the line's database first; the refused call leaves no
  // data behind, as the null chain below shows.
  EXPECT_EQ(line->setXData(unknown), Acad::eRegappIdNotFound);
  acutRelRb(unknown);
  EXPECT_EQ(line->xData(), nullptr);

  ASSERT_EQ(db.registerApplication("QUOR_A"), Acad::eOk);
  ASSERT_EQ(db.registerApplication("QUOR_B"), Acad::eOk);
  // Each 1001 opens a new part, so this single chain carries data for two applications.
  resbuf* both = acutBuildList(1001, "QUOR_A", 1000, "first", 1001, "QUOR_B", 1070, 2, 1040, 0.5, RTNONE);
  ASSERT_EQ(line->setXData(both), Acad::eOk);
  acutRelRb(both);
  // Replacing one application's data leaves the other's; a bare name removes it.
  resbuf* newA = acutBuildList(1001, "quor_a", 1000, "second", 1000, "third", RTNONE);
  // The name is matched without regard to case: "quor_a" replaces the part of "QUOR_A", and the
  // new spelling is the one listed afterwards.
  ASSERT_EQ(line->setXData(newA), Acad::eOk);
  acutRelRb(newA);
  resbuf* b = line->xData("QUOR_B");
  EXPECT_EQ(codes(b), (std::vector<int>{1001, 1070, 1040}));
  acutRelRb(b);
  resbuf* a = line->xData("QUOR_A");
  ASSERT_EQ(codes(a), (std::vector<int>{1001, 1000, 1000}));
  EXPECT_STREQ(a->rbnext->resval.rstring, "second");
  acutRelRb(a);
  // A 1001 with nothing after it is the request to remove that application's part.
  resbuf* dropB = acutBuildList(1001, "QUOR_B", RTNONE);
  ASSERT_EQ(line->setXData(dropB), Acad::eOk);
  acutRelRb(dropB);
  EXPECT_EQ(line->xData("QUOR_B"), nullptr);
  EXPECT_EQ(line->xDataApplications(), (std::vector<std::string>{"quor_a"}));
  // Items before any application name are refused and change nothing.
  resbuf* orphan = acutBuildList(1000, "lost", RTNONE);
  EXPECT_NE(line->setXData(orphan), Acad::eOk);
  acutRelRb(orphan);
  EXPECT_EQ(line->xDataApplications().size(), 1u);
  line->close();
  // Not open for write: no change.
  ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForRead), Acad::eOk);
  resbuf* again = acutBuildList(1001, "QUOR_B", 1000, "late", RTNONE);
  // The status names the open mode, although QUOR_B is registered and the chain itself is well
  // formed.
  EXPECT_EQ(line->setXData(again), Acad::eNotOpenForWrite);
  acutRelRb(again);
  line->close();
}

// What a reader of the drawing format refuses is refused here: a string over 255 bytes as
// the drawing file writes it (a Chinese character takes seven there), a binary chunk over
// 127, more than 16383 bytes of extended data on one object with what its other
// applications keep. A refused call leaves the data as it was; data at the limits is
// saved whole and read back by ezdxf.
TEST(ExtendedData, WhatTheDrawingFormatCannotHoldIsRefused) {
  AcDbDatabase db;
  const AcDbObjectId id = addZoneLine(db, 10);
  ASSERT_EQ(db.registerApplication("QUOR_A"), Acad::eOk);
  ASSERT_EQ(db.registerApplication("QUOR_B"), Acad::eOk);
  // Builds a 1001 node followed by `n` strings. The chained assignment runs from the right: the
  // new node is linked behind `tail` and then becomes the tail.
  auto strings = [](const char* app, int n, const std::string& text) {
    resbuf* head = acutBuildList(1001, app, RTNONE);
    resbuf* tail = head;
    for (int i = 0; i < n; ++i) tail = tail->rbnext = acutBuildList(1000, text.c_str(), RTNONE);
    return head;
  };
  // 36 characters at seven bytes each make 252 in the file, and a 37th makes 259, over the limit
  // of 255. In memory, at three bytes each in UTF-8, 37 would take just 111, so the length as
  // written is what has to be measured.
  std::string chinese;
  for (int i = 0; i < 36; ++i) chinese += "道";
  // A binary item needs both a length and a buffer, so its node is filled in by hand; the buffer
  // is a separate allocation that hangs on the chain.
  auto chunk = [](const char* app, short n) {
    resbuf* head = acutBuildList(1001, app, RTNONE);
    head->rbnext = acutNewRb(1004);
    head->rbnext->resval.rbinary.clen = n;
    head->rbnext->resval.rbinary.buf = static_cast<char*>(std::malloc(static_cast<size_t>(n)));
    std::memset(head->rbnext->resval.rbinary.buf, 'x', static_cast<size_t>(n));
    return head;
  };
  // The order matters: the cases run on the same line, and each accepted one replaces the data of
  // QUOR_A. The 80 strings are the last to be accepted, so they are what the checks after the loop
  // find. They take 10 + 80 * 204 = 16330 bytes of the 16383 allowed; 81 would take 16534.
  struct Case {
    const char* what;
    resbuf* data;
    Acad::ErrorStatus want;
  } cases[] = {
      {"a string of 255 bytes", strings("QUOR_A", 1, std::string(255, 's')), Acad::eOk},
      {"a string of 256 bytes", strings("QUOR_A", 1, std::string(256, 's')), Acad::eInvalidInput},
      {"36 Chinese characters (252 bytes in the file)", strings("QUOR_A", 1, chinese), Acad::eOk},
      {"37 Chinese characters", strings("QUOR_A", 1, chinese + "中"), Acad::eInvalidInput},
      {"a chunk of 127 bytes", chunk("QUOR_A", 127), Acad::eOk},
      {"a chunk of 128 bytes", chunk("QUOR_A", 128), Acad::eInvalidInput},
      // Each string of 200 bytes takes 204, each application 10: 80 fit, 81 do not.
      {"80 strings of 200 bytes", strings("QUOR_A", 80, std::string(200, 'a')), Acad::eOk},
      {"81 strings of 200 bytes", strings("QUOR_A", 81, std::string(200, 'a')), Acad::eXdataSizeExceeded},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    AcDbLine* line = nullptr;
    ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForWrite), Acad::eOk);
    resbuf* before = line->xData();
    EXPECT_EQ(line->setXData(c.data), c.want);
    resbuf* after = line->xData();
    // The chain before is what the last accepted case left. After the 81 strings are refused, for
    // example, the list must still have 81 codes, one name and 80 strings, and not 82.
    if (c.want != Acad::eOk) EXPECT_EQ(codes(after), codes(before)) << "the data as it was";
    acutRelRb(before);
    acutRelRb(after);
    acutRelRb(c.data);
    line->close();
  }
  // With 80 strings kept by QUOR_A, another application cannot add what would pass the limit.
  AcDbLine* line = nullptr;
  ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForWrite), Acad::eOk);
  // Alone these would take 10 + 10 * 204 = 2050 bytes and fit; on top of the 16330 kept by QUOR_A
  // they come to 18380.
  resbuf* more = strings("QUOR_B", 10, std::string(200, 'b'));
  EXPECT_EQ(line->setXData(more), Acad::eXdataSizeExceeded);
  acutRelRb(more);
  EXPECT_EQ(line->xDataApplications(), (std::vector<std::string>{"QUOR_A"}));
  line->close();
  const std::string dxf = quortest::FreshDir("xdatalimits") + "/limits.dxf";
  ASSERT_EQ(db.dxfOut(dxf.c_str()), Acad::eOk) << db.lastFileError();
  std::string out;
  // Counts the strings that are still 200 characters long, so a dropped or a shortened one would
  // lower the 80.
  ASSERT_EQ(quortest::RunPython("import sys, ezdxf\n"
                                "l = ezdxf.readfile(sys.argv[1]).modelspace().query('LINE')[0]\n"
                                "print(len([v for c, v in l.get_xdata('QUOR_A') if c == 1000 and len(v) == 200]))\n",
                                {dxf}, out),
            0)
      << out;
  EXPECT_EQ(out, "80\n");
}

TEST(ExtendedData, WorldPointsDirectionsAndDistancesFollowTheEntity) {
  AcDbDatabase db;
  ASSERT_EQ(db.registerApplication("QUOR_A"), Acad::eOk);
  AcDbObjectId id = addZoneLine(db, 10);
  AcDbLine* line = nullptr;
  ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForWrite), Acad::eOk);
  double pos[3] = {kZoneSite.x + 2, kZoneSite.y, kZoneSite.z}, dir[3] = {1, 0, 0}, plain[3] = {kZoneSite.x, kZoneSite.y, 0};
  // One item of each kind: 1010 is a plain point, 1011 a world position, 1013 a world direction,
  // 1041 a distance, 1042 a scale factor and 1040 a plain real. The 1010 and the 1040 must come
  // through the transform unchanged.
  resbuf* xd = acutBuildList(1001, "QUOR_A", 1010, plain, 1011, pos, 1013, dir, 1041, 4.0, 1042, 1.5, 1040, 7.0, RTNONE);
  ASSERT_EQ(line->setXData(xd), Acad::eOk);
  acutRelRb(xd);
  // Rotate a quarter turn about the site point and scale by 2.
  AcGeMatrix3d m = AcGeMatrix3d::scaling(2.0, kZoneSite) * AcGeMatrix3d::rotation(M_PI / 2, AcGeVector3d::kZAxis, kZoneSite);
  // Rotation and scaling share the site point as their fixed point, so the site itself stays where
  // it is and the expected values follow from the offsets to it.
  ASSERT_EQ(line->xDataTransformBy(m), Acad::eOk);
  resbuf* r = line->xData("QUOR_A");
  line->close();
  ASSERT_EQ(codes(r), (std::vector<int>{1001, 1010, 1011, 1013, 1041, 1042, 1040}));
  const resbuf* p = r->rbnext;
  EXPECT_EQ(p->resval.rpoint[0], kZoneSite.x);  // a plain point stays
  p = p->rbnext;
  // About 0.04 for coordinates near 39.5 million; the direction below is free of that offset and
  // is held to 1e-12.
  double tol = 1e-9 * kZoneSite.asVector().length();
  // The position lay 2 east of the site; the quarter turn puts it 2 north, and the scale makes
  // that 4.
  EXPECT_NEAR(p->resval.rpoint[0], kZoneSite.x, tol);
  EXPECT_NEAR(p->resval.rpoint[1], kZoneSite.y + 4, tol);
  p = p->rbnext;
  // A direction is turned and scaled but not moved: (1, 0, 0) becomes (0, 2, 0).
  EXPECT_NEAR(p->resval.rpoint[0], 0, 1e-12);
  EXPECT_NEAR(p->resval.rpoint[1], 2, 1e-12);
  p = p->rbnext;
  // The distance 4 and the scale factor 1.5 are doubled to 8 and 3, while the plain 7 stays.
  EXPECT_DOUBLE_EQ(p->resval.rreal, 8.0);
  EXPECT_DOUBLE_EQ(p->rbnext->resval.rreal, 3.0);
  EXPECT_DOUBLE_EQ(p->rbnext->rbnext->resval.rreal, 7.0);
  acutRelRb(r);
}

TEST(ExtensionDictionary, HoldsXrecordsAndGoesOnlyWhenEmpty) {
  AcDbDatabase db;
  AcDbObjectId id = addZoneLine(db, 5);
  AcDbLine* line = nullptr;
  ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForRead), Acad::eOk);
  // Making the dictionary changes the line, so an open for read is not enough; after `upgradeOpen`
  // the same call succeeds, and a second dictionary is refused.
  EXPECT_EQ(line->createExtensionDictionary(), Acad::eNotOpenForWrite);
  ASSERT_EQ(line->upgradeOpen(), Acad::eOk);
  ASSERT_EQ(line->createExtensionDictionary(), Acad::eOk);
  EXPECT_EQ(line->createExtensionDictionary(), Acad::eAlreadyInDb);
  AcDbObjectId dictId = line->extensionDictionary();
  line->close();

  AcDbDictionary* dict = nullptr;
  ASSERT_EQ(acdbOpenObject(dict, dictId, AcDb::kForWrite), Acad::eOk);
  // The dictionary is owned by the line it extends, and further down the record is owned by the
  // dictionary.
  EXPECT_EQ(dict->ownerId(), id);
  auto* xr = new AcDbXrecord;
  double pt[3] = {kZoneSite.x, kZoneSite.y, kZoneSite.z};
  ads_name self;  // a reference to the line itself
  acdbGetAdsName(self, id);
  // 70000 does not fit in 16 bits, so it shows that group 90 is kept as a 32-bit value. Group 330
  // takes the reference in its `ads_name` form.
  resbuf* data = acutBuildList(1, "kerb", 10, pt, 40, 0.15, 90, 70000, 330, self, RTNONE);
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(xr->setFromRbChain(*data), Acad::eOk);
  // The chain is released before the record is read back, so the record has to keep its own copy.
  acutRelRb(data);
  AcDbObjectId xrId;
  ASSERT_EQ(dict->setAt("QUOR_KERB", xr, xrId), Acad::eOk);
  xr->close();
  dict->close();

  ASSERT_EQ(acdbOpenObject(xr, xrId, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(xr->ownerId(), dictId);
  resbuf* chain = nullptr;
  ASSERT_EQ(xr->rbChain(&chain), Acad::eOk);
  xr->close();
  EXPECT_EQ(codes(chain), (std::vector<int>{1, 10, 40, 90, 330}));
  // Compared exactly: a coordinate stored as a double must not be rounded.
  EXPECT_EQ(chain->rbnext->resval.rpoint[0], kZoneSite.x);
  EXPECT_EQ(chain->rbnext->rbnext->rbnext->resval.rlong, 70000);
  AcDbObjectId back;
  // The reference is turned back into an id and must lead to the same line.
  EXPECT_EQ(acdbGetObjectId(back, chain->rbnext->rbnext->rbnext->rbnext->resval.rlname), Acad::eOk);
  EXPECT_EQ(back, id);
  acutRelRb(chain);

  ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForWrite), Acad::eOk);
  // With QUOR_KERB still inside, the release is refused; the entry has to be removed through the
  // dictionary before the line can let go of it.
  EXPECT_EQ(line->releaseExtensionDictionary(), Acad::eContainerNotEmpty);
  line->close();
  ASSERT_EQ(acdbOpenObject(dict, dictId, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(dict->remove("QUOR_KERB"), Acad::eOk);
  dict->close();
  ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(line->releaseExtensionDictionary(), Acad::eOk);
  EXPECT_TRUE(line->extensionDictionary().isNull());
  line->close();
  // Letting go erases the dictionary as well as clearing the line's reference to it.
  EXPECT_TRUE(dictId.isErased());
}

// A list appended at once keeps its order and stops at the first id the group holds
// already (also one repeated within the list), with those before it appended.
TEST(Group, AListAppendsInOrderAndStopsAtARepeat) {
  AcDbDatabase db;
  AcDbObjectId a = addZoneLine(db, 1), b = addZoneLine(db, 2), c = addZoneLine(db, 3), d = addZoneLine(db, 4);
  // The group is not put in a dictionary, so the test still owns it and deletes it at the end.
  auto* g = new AcDbGroup("kerbs");
  AcDbObjectIdArray first;
  first.append(a);
  first.append(b);
  EXPECT_EQ(g->append(first), Acad::eOk);
  AcDbObjectIdArray second;
  second.append(c);
  second.append(c);
  second.append(d);
  // The first c goes in, the second stops the call and d is not reached: the group holds a, b, c.
  EXPECT_EQ(g->append(second), Acad::eAlreadyInGroup);
  AcDbObjectIdArray third;
  third.append(d);
  third.append(a);
  // Here d goes in before a stops the list, which makes four members in the order a, b, c, d.
  EXPECT_EQ(g->append(third), Acad::eAlreadyInGroup);
  AcDbObjectIdArray got;
  g->allEntityIds(got);
  ASSERT_EQ(got.length(), 4);
  EXPECT_EQ(got[0], a);
  EXPECT_EQ(got[1], b);
  EXPECT_EQ(got[2], c);
  EXPECT_EQ(got[3], d);
  delete g;
}

// A new group takes a list in the order its entities were made (a placement's) whole, and
// still stops at an id the list names again, wherever it comes.
TEST(Group, AListInTheOrderMadeStillStopsAtARepeat) {
  AcDbDatabase db;
  AcDbObjectId a = addZoneLine(db, 1), b = addZoneLine(db, 2), c = addZoneLine(db, 3), d = addZoneLine(db, 4);
  auto members = [](AcDbGroup* g) {
    AcDbObjectIdArray got;
    g->allEntityIds(got);
    return std::vector<AcDbObjectId>(got.begin(), got.end());
  };
  auto* whole = new AcDbGroup("kerbs");
  AcDbObjectIdArray made;
  for (const AcDbObjectId& id : {a, b, c, d}) made.append(id);
  EXPECT_EQ(whole->append(made), Acad::eOk);
  EXPECT_EQ(members(whole), (std::vector<AcDbObjectId>{a, b, c, d}));
  // The same list again stops at its first id, so nothing is added.
  EXPECT_EQ(whole->append(made), Acad::eAlreadyInGroup);
  EXPECT_EQ(members(whole), (std::vector<AcDbObjectId>{a, b, c, d}));
  delete whole;
  auto* twice = new AcDbGroup("kerbs");
  AcDbObjectIdArray again;
  for (const AcDbObjectId& id : {a, b, c, b, d}) again.append(id);
  // The repeated b comes after c, not next to the first b. What came before it stays in, and d
  // after it is left out.
  EXPECT_EQ(twice->append(again), Acad::eAlreadyInGroup);
  EXPECT_EQ(members(twice), (std::vector<AcDbObjectId>{a, b, c}));
  delete twice;
}

TEST(Group, MembersInOrderWithoutRepeatsAndThroughTheFile) {
  AcDbDatabase db;
  AcDbObjectId a = addZoneLine(db, 1), b = addZoneLine(db, 2), c = addZoneLine(db, 3);
  AcDbDatabase other;
  // A line of another database, whose id the group must not take.
  AcDbObjectId foreign = addZoneLine(other, 4);

  AcDbDictionary* groups = nullptr;
  ASSERT_EQ(db.getGroupDictionary(groups, AcDb::kForWrite), Acad::eOk);
  auto* g = new AcDbGroup("manholes of road 7");
  AcDbObjectId gid;
  ASSERT_EQ(groups->setAt("ROAD7", g, gid), Acad::eOk);
  groups->close();
  EXPECT_EQ(g->append(b), Acad::eOk);
  EXPECT_EQ(g->append(c), Acad::eOk);
  // b and c are in already, so `prepend` gives the order a, b, c that the checks below rely on.
  EXPECT_EQ(g->prepend(a), Acad::eOk);
  EXPECT_EQ(g->append(b), Acad::eAlreadyInGroup);
  EXPECT_NE(g->append(foreign), Acad::eOk);
  EXPECT_NE(g->append(gid), Acad::eOk);  // not an entity
  // The name is the key in the group dictionary; the text given to the constructor is the
  // description.
  EXPECT_EQ(g->name(), "ROAD7");
  g->close();

  // An erased member stays in the list but no longer counts.
  AcDbLine* lb = nullptr;
  ASSERT_EQ(acdbOpenObject(lb, b, AcDb::kForWrite), Acad::eOk);
  lb->erase();
  lb->close();
  ASSERT_EQ(acdbOpenObject(g, gid, AcDb::kForRead), Acad::eOk);
  // Three ids were added and b is erased, so two count, and `allEntityIds` gives a and c.
  EXPECT_EQ(g->numEntities(), 2u);
  AcDbObjectIdArray ids;
  g->allEntityIds(ids);
  g->close();
  ASSERT_EQ(ids.length(), 2);
  EXPECT_EQ(ids[0], a);
  EXPECT_EQ(ids[1], c);

  // Saved and read, the group keeps its name, description and members.
  std::string path = quortest::FreshDir("group") + "/g.dxf";
  ASSERT_EQ(db.saveAs(path.c_str()), Acad::eOk);
  AcDbDatabase back(false);
  ASSERT_EQ(back.readDxfFile(path.c_str()), Acad::eOk) << back.lastFileError();
  ASSERT_EQ(back.getGroupDictionary(groups, AcDb::kForRead), Acad::eOk);
  AcDbObjectId gBack;
  EXPECT_EQ(groups->getAt("ROAD7", gBack), Acad::eOk);
  groups->close();
  ASSERT_EQ(acdbOpenObject(g, gBack, AcDb::kForRead), Acad::eOk);
  EXPECT_STREQ(g->description(), "manholes of road 7");
  AcDbObjectIdArray backIds;
  g->allEntityIds(backIds);
  g->close();
  ASSERT_EQ(backIds.length(), 2);
  // Ids differ from one database to the next, so the members are matched by their handles, which
  // the file carries.
  EXPECT_EQ(backIds[0].handle(), a.handle());
  EXPECT_EQ(backIds[1].handle(), c.handle());
}

// Xrecord data holds only groups the drawing file can carry inside an object: a 1001
// would start extended data there, a 0 would end the object, a 999 is a comment.
TEST(Xrecord, DataTheDrawingFileCannotHoldIsRefused) {
  AcDbDatabase db;
  double pt[3] = {kZoneSite.x, kZoneSite.y, kZoneSite.z};
  struct Case {
    const char* what;
    resbuf* chain;
  } refused[] = {
      {"an application name", acutBuildList(1, "a", 1001, "QUOR_SURVEY", 1000, "x", RTNONE)},
      {"a record type", acutNewRb(0)},
      {"a comment", acutBuildList(999, "note", RTNONE)},
      {"a negative code", acutBuildList(-4, "<OR", RTNONE)},
  };
  AcDbDictionary* nod = nullptr;
  ASSERT_EQ(db.getNamedObjectsDictionary(nod, AcDb::kForWrite), Acad::eOk);
  auto* xr = new AcDbXrecord;
  AcDbObjectId xrId;
  ASSERT_EQ(nod->setAt("QUOR_NOTES", xr, xrId), Acad::eOk);
  nod->close();
  // The index follows the table above, where the record type is the second entry; its node was
  // made without a value and gets its string here.
  refused[1].chain->resval.rstring = acutNewString("LINE");  // a chain cannot be built with a group 0
  resbuf* good = acutBuildList(1, "surveyed", 10, pt, 1000, "kept", 1071, 7, RTNONE);
  // Groups 1000 and 1071 are accepted although they also occur in extended data; it is the 1001
  // that is refused.
  ASSERT_EQ(xr->setFromRbChain(*good), Acad::eOk);
  for (const Case& c : refused) {
    ASSERT_NE(c.chain, nullptr) << c.what;
    EXPECT_NE(xr->setFromRbChain(*c.chain), Acad::eOk) << c.what;
    acutRelRb(c.chain);
  }
  // Through the group filer as well, which the file reader and definition lists use.
  std::vector<AcDbDxfGroup> groups(2);
  // The same kind of chain as the first refused case, an ordinary string followed by an
  // application name, now given as filer groups.
  groups[0].code = 1, groups[0].text = "a";
  groups[1].code = 1001, groups[1].text = "QUOR_SURVEY";
  AcDbDxfFiler f(&db, groups);
  EXPECT_NE(xr->dxfInFields(&f), Acad::eOk);
  // Set once more after the refused calls, so what is saved below is known to be the good chain.
  ASSERT_EQ(xr->setFromRbChain(*good), Acad::eOk);
  acutRelRb(good);
  xr->close();

  const std::string path = quortest::FreshDir("xrecord") + "/notes.dxf";
  ASSERT_EQ(db.dxfOut(path.c_str()), Acad::eOk);
  AcDbDatabase back(false);
  ASSERT_EQ(back.readDxfFile(path.c_str()), Acad::eOk) << back.lastFileError();
  AcDbDictionary* backNod = nullptr;
  ASSERT_EQ(back.getNamedObjectsDictionary(backNod, AcDb::kForRead), Acad::eOk);
  AcDbObject* found = nullptr;
  ASSERT_EQ(backNod->getAt("QUOR_NOTES", found, AcDb::kForRead), Acad::eOk);
  backNod->close();
  // The dictionary hands out a plain `AcDbObject`; the cast confirms that the entry was read back
  // as an Xrecord.
  auto* backXr = AcDbXrecord::cast(found);
  ASSERT_NE(backXr, nullptr);
  resbuf* data = nullptr;
  ASSERT_EQ(backXr->rbChain(&data), Acad::eOk);
  backXr->close();
  std::vector<int> codes;
  for (const resbuf* rb = data; rb; rb = rb->rbnext) codes.push_back(rb->restype);
  acutRelRb(data);
  EXPECT_EQ(codes, (std::vector<int>{1, 10, 1000, 1071}));
}

// A binary stream whose extended data does not start with an application name, or holds
// a group that is no extended data, does not read.
TEST(ExtendedData, ADamagedStreamDoesNotRead) {
  AcDbDatabase db;
  ASSERT_EQ(db.registerApplication("QUOR_SURVEY"), Acad::eOk);
  // This line is in no database, so the filer is given `db`, where the application name is
  // registered.
  AcDbLine line(kZoneSite, kZoneSite + AcGeVector3d(1, 2, 0));
  resbuf* xd = acutBuildList(1001, "QUOR_SURVEY", 1000, "x", RTNONE);
  ASSERT_EQ(line.setXData(xd), Acad::eOk);
  acutRelRb(xd);
  AcDbMemoryDwgFiler out(&db, AcDb::kFileFiler);
  line.dwgOutFields(&out);
  const std::vector<unsigned char> good = out.takeData();
  // Owner and extension dictionary (8 bytes each), the count (4), then the first code.
  ASSERT_GE(good.size(), 22u);
  // 8 + 8 + 4 puts the first code at byte 20, low byte first: 1001 is 0x03E9, stored as E9 03. If
  // the layout ever changes, the test stops here instead of damaging some other field.
  ASSERT_EQ(good[20] | good[21] << 8, 1001);
  // 1000 is a valid extended data code but no application name, so it may not come first; the
  // other three are no extended data codes at all.
  for (int code : {310, 1000, -3, 2000}) {
    SCOPED_TRACE(code);
    std::vector<unsigned char> bad = good;
    // Masking both bytes also works for the negative code: -3 becomes FD FF, its 16-bit two's
    // complement.
    bad[20] = static_cast<unsigned char>(code & 0xFF), bad[21] = static_cast<unsigned char>((code >> 8) & 0xFF);
    AcDbLine copy;
    AcDbMemoryDwgFiler in(&db, AcDb::kFileFiler, bad);
    EXPECT_NE(copy.dwgInFields(&in), Acad::eOk);
  }
  AcDbLine copy;
  // The undamaged stream must still read, which ties the failures above to the changed code, and
  // it must be used up to the last byte.
  AcDbMemoryDwgFiler in(&db, AcDb::kFileFiler, good);
  EXPECT_EQ(copy.dwgInFields(&in), Acad::eOk);
  EXPECT_EQ(in.remaining(), 0u);
}
