/*
 * Exercises the block table side of CAcBlockOpr: finding, naming, listing and erasing records,
 * reading and changing their properties, and mapping them to layouts. The tests start from a new
 * WorkingDrawing, add records with AddBlock and then compare the answers with the ids and names
 * they put in. Failure paths are provoked with null databases, ids of the wrong kind and a block
 * table kept open for write. An object opened by a test has to be closed before the next call that
 * needs it, since an open for write shuts out other opens.
 */
#include "QuorCADStd/CAcBlockOpr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../CadStdTestUtil.h"
#include "UiRecorder.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbExtents.h"
#include "cadhost/AcDbLayout.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbTransactionManager.h"

namespace {

using cadstdtest::AddBlock;
using cadstdtest::Append;
using cadstdtest::WorkingDrawing;

// An exact, case-sensitive comparison, unlike the drawing's own look-up of block names.
bool Holds(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(CAcBlockOpr, FindsRecordsByNameAndLeavesTheIdAloneWhenMissing) {
  WorkingDrawing d;
  const AcDbObjectId frame = AddBlock(d.db(), "Frame");
  AcDbObjectId id;
  EXPECT_EQ(CAcBlockOpr::getBlockId(id, "Frame", d.db()), Acad::eOk);
  EXPECT_EQ(id, frame);
  EXPECT_EQ(CAcBlockOpr::getBlockId(id, "frame", d.db()), Acad::eOk) << "block names ignore case";
  const AcDbObjectId kept = d.db()->modelSpaceId();
  // The id starts with a valid value, so the check after the failed look-up shows that the output
  // is left as it was. The form that returns the id gives null instead.
  id = kept;
  EXPECT_EQ(CAcBlockOpr::getBlockId(id, "Missing", d.db()), Acad::eKeyNotFound);
  EXPECT_EQ(id, kept);
  EXPECT_TRUE(CAcBlockOpr::getBlockId("Missing", d.db()).isNull());
  EXPECT_EQ(CAcBlockOpr::getBlockId("Frame", d.db()), frame);
  EXPECT_EQ(CAcBlockOpr::hasBlockName("Frame", d.db()), 1);
  EXPECT_EQ(CAcBlockOpr::hasBlockName("Missing", d.db()), 0);
}

TEST(CAcBlockOpr, UniqueNamesCountOnFromTheBaseName) {
  WorkingDrawing d;
  EXPECT_EQ(CAcBlockOpr::getBlockName("Frame", d.db()), "Frame");
  AddBlock(d.db(), "Frame");
  EXPECT_EQ(CAcBlockOpr::getBlockName("Frame", d.db()), "Frame1");
  AddBlock(d.db(), "Frame1");
  // Counting starts at the bare name, then 1, 2 and so on, and stops at the first free one. With
  // Frame, Frame1 and Frame3 present the answer is still Frame2.
  EXPECT_EQ(CAcBlockOpr::getBlockName("Frame", d.db()), "Frame2");
  AddBlock(d.db(), "Frame3");  // a gap is taken
  EXPECT_EQ(CAcBlockOpr::getBlockName("Frame", d.db()), "Frame2");
  // Without a database there is nothing to compare with, and the answer is an empty name rather
  // than the base name.
  EXPECT_EQ(CAcBlockOpr::getBlockName("Frame", nullptr), "");
}

// Names handed out in a row resume where the last search stopped; a name that goes
// again (erased, renamed, its record taken back) is the smallest free one at once.
TEST(CAcBlockOpr, UniqueNamesStayTheSmallestFreeAfterNamesGo) {
  WorkingDrawing d;
  AcDbDatabase* db = d.db();
  std::vector<AcDbObjectId> ids;
  // Asking for a name does not reserve it. It is taken once AddBlock has made the record, so the
  // two calls alternate and give Frame, Frame1 up to Frame5, with ids[i] holding number i.
  for (int i = 0; i < 6; ++i) {
    const std::string name = CAcBlockOpr::getBlockName("Frame", db);
    EXPECT_EQ(name, i ? "Frame" + std::to_string(i) : "Frame");
    ids.push_back(AddBlock(db, name.c_str()));
  }
  auto setErased = [](AcDbObjectId id, bool erased) {
    AcDbObject* rec = nullptr;
    // The last argument lets erased records be opened as well, without which the erase could not
    // be undone. ASSERT_EQ returns from the enclosing function, so inside this lambda it ends the
    // lambda and not the test.
    ASSERT_EQ(acdbOpenObject(rec, id, AcDb::kForWrite, true), Acad::eOk);
    EXPECT_EQ(rec->erase(erased), Acad::eOk);
    rec->close();
  };
  auto rename = [](AcDbObjectId id, const char* name) {
    AcDbBlockTableRecord* rec = nullptr;
    ASSERT_EQ(acdbOpenObject(rec, id, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(rec->setName(name), Acad::eOk);
    rec->close();
  };
  EXPECT_EQ(CAcBlockOpr::getBlockName("Frame", db), "Frame6");
  setErased(ids[2], true);
  // Frame2 is the lowest gap now, so a search that simply went on from Frame6 would miss it. Once
  // the record is restored, the answer goes back to Frame6.
  EXPECT_EQ(CAcBlockOpr::getBlockName("Frame", db), "Frame2");
  setErased(ids[2], false);
  EXPECT_EQ(CAcBlockOpr::getBlockName("Frame", db), "Frame6");
  rename(ids[0], "Border");
  // With the first record renamed to Border, the bare name is free again. It is returned in the
  // spelling asked for, although Frame1 to Frame5 still exist.
  EXPECT_EQ(CAcBlockOpr::getBlockName("FRAME", db), "FRAME") << "names compare without case";
  rename(ids[0], "Frame");
  EXPECT_EQ(CAcBlockOpr::getBlockName("Frame", db), "Frame6");

  // A record added in a transaction that is aborted leaves its name free again.
  AcDbTransactionManager* tm = db->transactionManager();
  ASSERT_NE(tm->startTransaction(), nullptr);
  AddBlock(db, CAcBlockOpr::getBlockName("Frame", db).c_str());
  // Inside the transaction the new Frame6 counts as taken. After the abort it is free again, so
  // anything remembered from this search must not outlive the record.
  EXPECT_EQ(CAcBlockOpr::getBlockName("Frame", db), "Frame7");
  ASSERT_EQ(tm->abortTransaction(), Acad::eOk);
  EXPECT_EQ(CAcBlockOpr::getBlockName("Frame", db), "Frame6");

  // Another drawing has its own names; a name added elsewhere is still seen.
  AcDbDatabase side(true, true);
  EXPECT_EQ(CAcBlockOpr::getBlockName("Frame", &side), "Frame");
  AddBlock(db, "Frame6");
  AddBlock(db, "Frame7");
  // Both records were added without asking for a name first, so the search has to look at the
  // table again and pass over Frame6 and Frame7.
  EXPECT_EQ(CAcBlockOpr::getBlockName("Frame", db), "Frame8");
}

TEST(CAcBlockOpr, ListsEveryNameOrOnlyTheNamedOnes) {
  WorkingDrawing d;
  AddBlock(d.db(), "Peg");
  AddBlock(d.db(), "*U");  // anonymous: the table numbers it
  std::vector<std::string> all = {"left over"};
  const int n = CAcBlockOpr::GetAllBlcokName(all, d.db());
  EXPECT_EQ(n, static_cast<int>(all.size()));
  // The list is replaced, not extended: what the caller had in it is gone after a successful call.
  EXPECT_FALSE(Holds(all, "left over"));
  EXPECT_TRUE(Holds(all, "*Model_Space"));
  EXPECT_TRUE(Holds(all, "*Paper_Space"));
  EXPECT_TRUE(Holds(all, "Peg"));
  EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const std::string& s) { return s.rfind("*U", 0) == 0; }));

  std::vector<std::string> named = {"left over"};
  // The spaces and the anonymous block start with an asterisk and are left out, so Peg alone
  // remains.
  EXPECT_EQ(CAcBlockOpr::GetAllNamedBlcokName(named, d.db()), 1);
  EXPECT_EQ(named, std::vector<std::string>{"Peg"});

  std::vector<std::string> untouched = {"kept"};
  // A null database returns 0 and does not clear the list, so a count of 0 does not mean that the
  // list is empty.
  EXPECT_EQ(CAcBlockOpr::GetAllBlcokName(untouched, nullptr), 0);
  EXPECT_EQ(CAcBlockOpr::GetAllNamedBlcokName(untouched, nullptr), 0);
  EXPECT_EQ(untouched, std::vector<std::string>{"kept"});

  // A table held open for write elsewhere cannot be listed.
  AcDbBlockTable* held = nullptr;
  ASSERT_EQ(d.db()->getBlockTable(held, AcDb::kForWrite), Acad::eOk);
  // The result -1 sets a table that could not be opened apart from the 0 for a missing database.
  EXPECT_EQ(CAcBlockOpr::GetAllBlcokName(untouched, d.db()), -1);
  held->close();
}

TEST(CAcBlockOpr, RecordPropertiesAndTheirFailures) {
  WorkingDrawing d;
  const AcDbObjectId peg = AddBlock(d.db(), "Peg", AcGePoint3d(1, 2, 3));
  {
    AcDbBlockTableRecord* rec = nullptr;
    ASSERT_EQ(acdbOpenObject(rec, peg, AcDb::kForWrite), Acad::eOk);
    rec->setComments("survey peg");
    // The record must be closed before the getters below, which open it themselves by id.
    rec->close();
  }
  EXPECT_EQ(CAcBlockOpr::GetBlkRecName(peg), "Peg");
  EXPECT_EQ(CAcBlockOpr::GetBlkRecComments(peg), "survey peg");
  EXPECT_EQ(CAcBlockOpr::GetBlkRecOrigin(peg), AcGePoint3d(1, 2, 3));
  EXPECT_EQ(CAcBlockOpr::SetBlkRecOrigin(peg, AcGePoint3d(4, 5, 6)), Acad::eOk);
  EXPECT_EQ(CAcBlockOpr::GetBlkRecOrigin(peg), AcGePoint3d(4, 5, 6));

  // A line is no block record; a null id opens nothing.
  const AcDbObjectId line = Append(d.db()->modelSpaceId(), new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  // Both ids fail without an exception. The getters answer with an empty string, the origin or an
  // empty array, so a caller cannot tell a failure from a record that really has that value; the
  // setter does return an error status.
  for (AcDbObjectId bad : {line, AcDbObjectId::kNull}) {
    EXPECT_EQ(CAcBlockOpr::GetBlkRecName(bad), "");
    EXPECT_EQ(CAcBlockOpr::GetBlkRecComments(bad), "");
    EXPECT_EQ(CAcBlockOpr::GetBlkRecOrigin(bad), AcGePoint3d::kOrigin);
    EXPECT_NE(CAcBlockOpr::SetBlkRecOrigin(bad, AcGePoint3d(1, 1, 1)), Acad::eOk);
    EXPECT_EQ(CAcBlockOpr::GetMembersInBlock(bad).length(), 0);
  }
}

// Normalising the origin keeps every reference's drawing where it was, at the origin
// and at survey coordinates, in both axes.
TEST(CAcBlockOpr, NormalisedOriginKeepsTheGeometryOfReferences) {
  // The second origin has a height as well, so the shift is checked in z too.
  for (const AcGePoint3d origin : {AcGePoint3d(10, 5, 0), AcGePoint3d(512345.25, 4012345.75, 131.5)}) {
    WorkingDrawing d;
    const AcDbObjectId peg = AddBlock(d.db(), "Peg", origin);
    const AcGePoint3d a = origin + AcGeVector3d(3, -2, 0), b = origin + AcGeVector3d(-4, 7, 1);
    const AcDbObjectId line = Append(peg, new AcDbLine(a, b));
    auto* ref = new AcDbBlockReference(AcGePoint3d(100, 200, 0), peg);
    ref->setRotation(0.5);
    const AcDbObjectId refId = Append(d.db()->modelSpaceId(), ref);
    // Opens the reference anew for each measurement, so that both boxes come from its state at
    // that moment.
    auto extents = [&] {
      AcDbEntity* e = nullptr;
      EXPECT_EQ(acdbOpenObject(e, refId, AcDb::kForRead), Acad::eOk);
      AcDbExtents box;
      e->getGeomExtents(box);
      e->close();
      return box;
    };
    const AcDbExtents before = extents();

    // Without a point, the call sets the origin to (0,0,0) and moves the members by minus the old
    // origin. In the first case the line start goes from (13,3,0) to (3,-2,0). Moving only one of
    // the two would displace the drawn reference.
    CAcBlockOpr::SetBlkRecOrigin(peg);
    EXPECT_EQ(CAcBlockOpr::GetBlkRecOrigin(peg), AcGePoint3d::kOrigin);
    AcDbLine* l = nullptr;
    ASSERT_EQ(acdbOpenObject(l, line, AcDb::kForRead), Acad::eOk);
    cadstdtest::ExpectNear(l->startPoint(), a - origin.asVector(), "start");
    cadstdtest::ExpectNear(l->endPoint(), b - origin.asVector(), "end");
    l->close();
    const AcDbExtents after = extents();
    cadstdtest::ExpectNear(after.minPoint(), before.minPoint(), "extents min");
    cadstdtest::ExpectNear(after.maxPoint(), before.maxPoint(), "extents max");

    // Already at (0,0,0): nothing moves.
    CAcBlockOpr::SetBlkRecOrigin(peg);
    ASSERT_EQ(acdbOpenObject(l, line, AcDb::kForRead), Acad::eOk);
    // Applying the old origin a second time would put the start of the first case at (-7,-7,0).
    cadstdtest::ExpectNear(l->startPoint(), a - origin.asVector(), "start, again");
    l->close();
  }
}

TEST(CAcBlockOpr, MembersInTheRecordsOrderWithoutErasedOnes) {
  WorkingDrawing d;
  const AcDbObjectId peg = AddBlock(d.db(), "Peg");
  std::vector<AcDbObjectId> lines;
  for (int i = 0; i < 3; ++i)
    lines.push_back(Append(peg, new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 1, 0))));
  AcDbEntity* e = nullptr;
  ASSERT_EQ(acdbOpenObject(e, lines[1], AcDb::kForWrite), Acad::eOk);
  // Erasing marks the line and leaves its id valid, so the member list has to filter it out.
  e->erase();
  e->close();
  const AcArray<AcDbObjectId> members = CAcBlockOpr::GetMembersInBlock(peg);
  ASSERT_EQ(members.length(), 2);
  EXPECT_EQ(members[0], lines[0]);
  EXPECT_EQ(members[1], lines[2]);
  EXPECT_EQ(CAcBlockOpr::GetMembersInBlock("Peg", d.db()).length(), 2);
  EXPECT_EQ(CAcBlockOpr::GetMembersInBlock("", d.db()).length(), 0);
  EXPECT_EQ(CAcBlockOpr::GetMembersInBlock("Missing", d.db()).length(), 0);
}

TEST(CAcBlockOpr, LayoutRecordsAndTheActiveOneFollowTheSpace) {
  WorkingDrawing d;
  AddBlock(d.db(), "Peg");
  const AcArray<AcDbObjectId> records = CAcBlockOpr::GetBlkIdIsLayout(d.db());
  const AcArray<AcDbObjectId> layouts = CAcBlockOpr::GetLayoutBlkID(d.db());
  ASSERT_GE(records.length(), 2);
  // The two arrays run in parallel, one with block records and one with layout objects, and the
  // loop below relies on equal lengths.
  ASSERT_EQ(layouts.length(), records.length());
  for (int i = 0; i < records.length(); ++i) {
    EXPECT_NE(records[i], layouts[i]);
    AcDbLayout* layout = nullptr;
    ASSERT_EQ(acdbOpenObject(layout, layouts[i], AcDb::kForRead), Acad::eOk);
    // The layout's own link has to lead back to the record at the same index. Peg has no layout,
    // so it could not pass this check if it were listed.
    EXPECT_EQ(layout->getBlockTableRecordId(), records[i]);
    layout->close();
  }
  EXPECT_EQ(CAcBlockOpr::GetActiveLayoutBlkID(), d.db()->modelSpaceId());
  // Turning tile mode off makes paper space current, and the active record changes with it.
  ASSERT_EQ(d.db()->setTilemode(false), Acad::eOk);
  EXPECT_EQ(CAcBlockOpr::GetActiveLayoutBlkID(), d.db()->paperSpaceId());
}

TEST(CAcBlockOpr, ErasesRecordsByNameAndSaysSoWhenTheTableIsHeld) {
  WorkingDrawing d;
  AddBlock(d.db(), "A");
  AddBlock(d.db(), "B");
  AddBlock(d.db(), "C");
  std::vector<std::string> names = {"A", "Missing", "C"};
  // A name that is not found is skipped and does not stop the run: C, which comes after Missing,
  // is still erased. The list itself keeps its three entries.
  CAcBlockOpr::delBlock(names, d.db());
  EXPECT_EQ(CAcBlockOpr::hasBlockName("A", d.db()), 0);
  EXPECT_EQ(CAcBlockOpr::hasBlockName("B", d.db()), 1);
  EXPECT_EQ(CAcBlockOpr::hasBlockName("C", d.db()), 0);
  EXPECT_EQ(names.size(), 3u);

  plat::UiRecorder rec;
  plat::ScopedUiHost scoped(&rec);
  // A null database is passed over silently, whereas a table that cannot be opened produces one
  // message and erases nothing.
  CAcBlockOpr::delBlock(names, nullptr);
  EXPECT_TRUE(rec.messages.empty());
  AcDbBlockTable* held = nullptr;
  ASSERT_EQ(d.db()->getBlockTable(held, AcDb::kForWrite), Acad::eOk);
  names = {"B"};
  CAcBlockOpr::delBlock(names, d.db());
  // Closed before hasBlockName is called again, because that look-up needs the table.
  held->close();
  ASSERT_EQ(rec.messages.size(), 1u);
  EXPECT_EQ(rec.messages[0].text, "BlockTable wrong!");
  EXPECT_EQ(CAcBlockOpr::hasBlockName("B", d.db()), 1);

  CAcBlockOpr().DeleteBlock(d.db(), "B");
  EXPECT_EQ(CAcBlockOpr::hasBlockName("B", d.db()), 1);
}

}  // namespace
