/*
 * Checks moving entities to the front or back of the draw order, first by direct calls on a plain
 * working drawing, then through the host's command with an open document. Lines are made in a
 * known order, moved, and the resulting order is read back as a list of ids running from back to
 * front, so the last id is drawn on top. Within a test the order carries over from one call to the
 * next.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbDictionary.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbSortentsTable.h"
#include "cadhost/CadHost.h"

namespace entdraworder_test {

using cadstdtest::Append;
using cadstdtest::WorkingDrawing;

std::vector<AcDbObjectId> Order(AcDbObjectId space) {
  AcDbBlockTableRecord* rec = nullptr;
  if (acdbOpenObject(rec, space, AcDb::kForRead) != Acad::eOk) return {};
  std::vector<AcDbObjectId> ids = cadhostDrawOrder(rec);
  rec->close();
  return ids;
}

// Follows the path from the space's record to its extension dictionary and looks for the sort
// table's entry there. A space without such a dictionary counts as having no table.
bool HasSortTable(AcDbObjectId space) {
  AcDbBlockTableRecord* rec = nullptr;
  if (acdbOpenObject(rec, space, AcDb::kForRead) != Acad::eOk) return false;
  const AcDbObjectId dictId = rec->extensionDictionary();
  rec->close();
  AcDbDictionary* dict = nullptr;
  if (acdbOpenObject(dict, dictId, AcDb::kForRead) != Acad::eOk) return false;
  AcDbObjectId table;
  const bool has = dict->getAt("ACAD_SORTENTS", table) == Acad::eOk;
  dict->close();
  return has;
}

// The ids come back in creation order, which is also the draw order until something is moved.
std::vector<AcDbObjectId> Lines(AcDbObjectId space, int n) {
  std::vector<AcDbObjectId> ids;
  for (int i = 0; i < n; ++i)
    ids.push_back(Append(space, new AcDbLine(AcGePoint3d(500000, 4000000 + i, 0),
                                             AcGePoint3d(500010, 4000000 + i, 0))));
  return ids;
}

TEST(CAcEntOprDrawOrder, TheSortTableIsMadeForTheFrontAndUsedForTheBack) {
  WorkingDrawing d;
  const AcDbObjectId ms = d.db()->modelSpaceId();
  const std::vector<AcDbObjectId> l = Lines(ms, 4);
  AcArray<AcDbObjectId> empty;
  EXPECT_EQ(CAcEntOpr::MoveTop(empty), 0);
  EXPECT_EQ(CAcEntOpr::MoveBottom(l[3]), 0) << "no draw order yet: nothing to send back in";
  EXPECT_FALSE(HasSortTable(ms));
  EXPECT_EQ(Order(ms), l);

  AcArray<AcDbObjectId> two;
  // Listed in reverse of their draw order on purpose: the result ends in l[0], l[1], so the
  // existing order decides, not the list's.
  two.append(l[1]);
  two.append(l[0]);
  ASSERT_EQ(CAcEntOpr::MoveTop(two), 1);
  EXPECT_TRUE(HasSortTable(ms));
  EXPECT_EQ(Order(ms), (std::vector<AcDbObjectId>{l[2], l[3], l[0], l[1]}))
      << "moved ones keep their order";
  ASSERT_EQ(CAcEntOpr::MoveBottom(l[3]), 1) << "the table is there now";
  EXPECT_EQ(Order(ms), (std::vector<AcDbObjectId>{l[3], l[2], l[0], l[1]}));
  ASSERT_EQ(CAcEntOpr::MoveTop(l[3]), 1);
  EXPECT_EQ(Order(ms).back(), l[3]);
}

TEST(CAcEntOprDrawOrder, IdsThatCannotBeOrderedAreNoUpdate) {
  WorkingDrawing d;
  const AcDbObjectId ms = d.db()->modelSpaceId();
  const std::vector<AcDbObjectId> l = Lines(ms, 2);
  const AcDbObjectId paper = Lines(d.db()->paperSpaceId(), 1)[0];
  EXPECT_EQ(CAcEntOpr::MoveTop(AcDbObjectId::kNull), 0);
  AcArray<AcDbObjectId> mixed;
  mixed.append(l[0]);
  mixed.append(paper);
  // One foreign id refuses the whole call. Had l[0] been moved by itself, the order would be l[1],
  // l[0].
  EXPECT_EQ(CAcEntOpr::MoveTop(mixed), 0) << "an entity of another space";
  EXPECT_EQ(Order(ms), l);
  ASSERT_EQ(CAcEntOpr::MoveTop(paper), 1);
  EXPECT_EQ(Order(ms), l) << "model space untouched";
}

class DrawOrderCommand : public ::testing::Test {
 protected:
  // The command needs a current document, so one is opened through the host, and its database is
  // the working one from then on. The pointer is only borrowed.
  void SetUp() override {
    ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
    db = acdbHostApplicationServices()->workingDatabase();
  }
  cadhost::Host host;
  AcDbDatabase* db = nullptr;
};

TEST_F(DrawOrderCommand, FrontAndBackThroughTheHostsCommand) {
  const AcDbObjectId ms = db->modelSpaceId();
  const std::vector<AcDbObjectId> l = Lines(ms, 3);
  // A flag of 1 sends to the front and 0 to the back: l[0] goes last here, then l[2] goes first
  // below.
  EXPECT_EQ(CAcEntOpr::SetEntDrawOrder(l[0], 1), 1);
  EXPECT_EQ(Order(ms), (std::vector<AcDbObjectId>{l[1], l[2], l[0]}));
  EXPECT_EQ(CAcEntOpr::SetEntDrawOrder(l[2], 0), 1);
  EXPECT_EQ(Order(ms), (std::vector<AcDbObjectId>{l[2], l[1], l[0]}));
  CAcEntOpr::SendEntsToTop(l[1]);
  EXPECT_EQ(Order(ms), (std::vector<AcDbObjectId>{l[2], l[0], l[1]}));
  CAcEntOpr::SendEntsToBottom(l[1]);
  EXPECT_EQ(Order(ms), (std::vector<AcDbObjectId>{l[1], l[2], l[0]}));
  // An erased entity is not selected: the command changes nothing.
  ASSERT_EQ(CAcEntOpr::ClearEntity(l[0]), Acad::eOk);
  // The result is still 1, so it does not say that the order changed.
  EXPECT_EQ(CAcEntOpr::SetEntDrawOrder(l[0], 0), 1);
  std::vector<AcDbObjectId> live;
  // Erased ids are filtered out, so the check holds whether or not the order still lists l[0].
  for (AcDbObjectId id : Order(ms))
    if (!id.isErased()) live.push_back(id);
  EXPECT_EQ(live, (std::vector<AcDbObjectId>{l[1], l[2]}));
}

}  // namespace entdraworder_test
