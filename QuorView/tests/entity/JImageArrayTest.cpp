/*
 * Exercises an owning entity list, mostly the one inside a database: ids, queries, removal,
 * extents, copies, progress and render passes. Many cases start with Fill, so ids and x positions
 * follow from the loop index, and then compare id lists or positions after each step. Probe::alive
 * counts the live probes of the whole program, so cases note it first and compare differences;
 * that tells marking, deferred deletion and real deletion apart. The last case covers the base
 * list, which holds pointers without owning them.
 */
#include "QuorView/JImageArray.h"

#include <gtest/gtest.h>

#include "EntityProbe.h"
#include "QuorView/JBlockTable.h"
#include "QuorView/JDatabase.h"
#include "QuorView/ViewGlobeInfo.h"
#include "platform/UiHooks.h"
#include "UiRecorder.h"

using entitytest::Probe;

namespace {

// A database list of n probes at x = 0, 10, 20, ... with ids 0..n-1.
void Fill(JDatabase& db, int n) {
  // The database takes ownership of each probe. Id and i agree only while the database has not
  // given out ids before.
  for (int i = 0; i < n; ++i) db.AddImgToDb(new Probe(10.0 * i));
}

using entitytest::XOf;

// Records the texts of progress steps too.
struct TextRecorder : plat::UiRecorder {
  // Stores the text before passing the step on, so a step that ends in a cancel is recorded too.
  // The base's answer goes back unchanged, because it tells the copy whether to continue.
  bool ProgressStep(int64_t done, const std::string& text) override {
    texts.push_back(text);
    return plat::UiRecorder::ProgressStep(done, text);
  }
  std::vector<std::string> texts;
};

}  // namespace

TEST(EntityListIds, StoredIdsStayWithTheirEntitiesAfterRemovals) {
  JDatabase db;
  Fill(db, 5);
  JImageArray& list = db.m_ImageArray;
  const int before = Probe::alive;
  list.RemoveId(2);
  EXPECT_EQ(Probe::alive, before - 1);
  EXPECT_EQ(list.GetSize(), 4);
  // The removed id finds nothing; the others still find their own entities.
  EXPECT_EQ(list.OpenId(2), nullptr);
  EXPECT_EQ(list.idValid(2), 0);
  EXPECT_EQ(XOf(list.OpenId(3)), 30);
  EXPECT_EQ(XOf(list.OpenId(4)), 40);
  EXPECT_EQ(list.getID(1), (CIntArray{0, 1, 3, 4}));
  // A command on ids from an earlier query acts on those entities or on nothing.
  list.DelId(2, 1);
  list.DelId(3, 1);
  // Square brackets go by position and OpenId by id: the list now holds ids 0, 1, 3, 4, so
  // position 2 is id 3.
  EXPECT_EQ(list[2]->m_bErase, 1);
  EXPECT_EQ(list[1]->m_bErase, 0);
  // New entities never take an id that was given before.
  EXPECT_EQ(db.AddImgToDb(new Probe(50)), 5);
  EXPECT_EQ(XOf(list.OpenId(5)), 50);
  EXPECT_EQ(list.OpenId(2), nullptr);
  // With 4 and 5 gone the highest id left is 3, yet the next one is 6. The counter must not be
  // derived from the entities present, or a stored id could reach a stranger.
  list.RemoveId(4);
  list.RemoveId(5);
  EXPECT_EQ(db.AddImgToDb(new Probe(60)), 6);
}

TEST(EntityListIds, RemovingAListOfIdsSortsItAndRemovesEachOnce) {
  JDatabase db;
  Fill(db, 5);
  CIntArray ids{3, 1, 3, 7};
  // The caller's array is sorted in place. The second 3 and the unknown 7 match nothing and are
  // passed over.
  db.m_ImageArray.RemoveId(ids);
  EXPECT_EQ(ids, (CIntArray{1, 3, 3, 7}));
  EXPECT_EQ(db.m_ImageArray.getID(1), (CIntArray{0, 2, 4}));
  EXPECT_EQ(XOf(db.OpenId(4)), 40);

  CIntArray marks{4, 0};
  // DelId marks entities and keeps them in the list; getID(0) leaves marked ones out, while
  // getID(1) includes them.
  db.m_ImageArray.DelId(marks, 1);
  EXPECT_EQ(marks, (CIntArray{0, 4}));
  EXPECT_EQ(db.m_ImageArray.getID(0), (CIntArray{2}));
  db.m_ImageArray.DelId(7, 1);  // nothing there: nothing changes
  EXPECT_EQ(db.m_ImageArray.getID(0), (CIntArray{2}));
}

TEST(EntityListIds, EntitiesWithoutAnIdAreReachedByPosition) {
  JImageArray list;
  list.Add(new Probe(1));
  list.Add(nullptr);
  list.Add(new Probe(3));
  EXPECT_EQ(XOf(list.OpenId(0)), 1);
  // A null slot counts as a valid id, so a caller still has to check the pointer that OpenId
  // returns.
  EXPECT_EQ(list.idValid(1), 1);
  EXPECT_EQ(list.OpenId(1), nullptr);
  EXPECT_EQ(XOf(list.OpenId(2)), 3);
  EXPECT_EQ(list.idValid(3), 0);
  EXPECT_EQ(list.idValid(-1), 0);
  // Three slots give two ids, because getID skips the null one.
  EXPECT_EQ(list.getID(1), (CIntArray{-1, -1}));
  list.RemoveNULL();
  EXPECT_EQ(list.GetSize(), 2);
}

TEST(EntityListIds, CloneByIdCopiesTheNamedEntities) {
  JDatabase db;
  Fill(db, 4);
  JImageArray target;
  // Copies come in the order of the id array, not of the source list, and the unknown 9 is
  // skipped, hence 2 and not 3.
  EXPECT_EQ(db.m_ImageArray.CloneById(target, CIntArray{3, 9, 0}), 2);
  ASSERT_EQ(target.GetSize(), 2);
  EXPECT_EQ(XOf(target[0]), 30);
  EXPECT_NE(target[0], db.OpenId(3));
  EXPECT_EQ(target[0]->m_nId, 3);
  EXPECT_EQ(db.m_ImageArray.GetSize(), 4);
}

TEST(EntityListQueries, LayerAndTypeIgnoreCaseTagsDoNot) {
  JDatabase db;
  Fill(db, 4);
  JImageArray& list = db.m_ImageArray;
  list[0]->m_sLayer = "wall";
  list[1]->m_sLayer = "WALL";
  list[2]->m_sLayer = "door";
  list[1]->m_bErase = 1;
  EXPECT_EQ(list.findID("", "", 0), list.getID(0));
  EXPECT_EQ(list.findID("Wall", "", 0), (CIntArray{0}));
  // The last argument 1 lets in erased entities, which adds id 1.
  EXPECT_EQ(list.findID("Wall", "probe", 1), (CIntArray{0, 1}));
  EXPECT_EQ(list.findID("", "LINE", 1), CIntArray{});

  list[0]->m_sXData = "Tag";
  list[3]->m_sXData = "tag";
  CIntArray at;
  EXPECT_EQ(list.FindByXData(at, "tag", -1), 1);
  EXPECT_EQ(at, (CIntArray{3}));

  list.SetXData("", -1);
  for (JImage* e : list) EXPECT_EQ(e->m_sXData, "NULL_XDATA");
  list.SetXData("Owner", "");
  for (JImage* e : list) EXPECT_EQ(e->m_Bill.GetValue("Owner"), "NULL_XDATA");
  // A number as second argument picks a bill item by position; -1 stands for m_sXData itself.
  list.SetXData("x", 0);
  EXPECT_EQ(list[0]->m_Bill[0].m_sValue, "x");
  EXPECT_EQ(list.FindByXData(at, "x", 0), 4);

  // The matches go to the other list as copies: each list owns what it holds.
  JImageArray found;
  EXPECT_EQ(list.FindByXData(found, "x", 0), 4);
  EXPECT_NE(found[0], list[0]);
}

TEST(EntityListRemoval, ByTagTypeAndFlag) {
  JDatabase db;
  Fill(db, 5);
  JImageArray& list = db.m_ImageArray;
  list[1]->m_sXData = "a";
  list[3]->m_sXData = "b";
  // The pair 1, 0 marks matches as erased, and 0, 1 takes them out of the list. Case counts here:
  // "B" does not reach the "b" of entity 3, which the next call removes.
  list.DelByXData(std::vector<std::string>{"a", "B"}, 1, 0, -1);
  EXPECT_EQ(list.getID(0), (CIntArray{0, 2, 3, 4}));
  list.DelByXData("b", 0, 1, -1);
  EXPECT_EQ(list.getID(1), (CIntArray{0, 1, 2, 4}));
  list.RemoveErase();
  EXPECT_EQ(list.getID(1), (CIntArray{0, 2, 4}));
  list.DelByType("PROBE", 1, 0);
  EXPECT_TRUE(list.getID(0).empty());
  list.DelByType("probe", 0, 1);  // the type is compared exactly
  EXPECT_EQ(list.GetSize(), 3);

  list.m_Rect = JRect(1, 5, 3, 0);
  const JRect rect = list.m_Rect;
  const int before = Probe::alive;
  list.Add(nullptr);
  // The null slot goes too, so four entries vanish while only three probes die. The stored
  // rectangle is not recomputed and may outlive what it measured.
  list.SetDelele(0, 1);
  EXPECT_EQ(list.GetSize(), 0);
  EXPECT_EQ(Probe::alive, before - 3);
  EXPECT_TRUE(list.m_Rect == rect);
}

TEST(EntityListExtent, BoxLeavesErasedOutRectangleKeepsThem) {
  JDatabase db;
  Fill(db, 3);  // x = 0, 10, 20
  JImageArray& list = db.m_ImageArray;
  list[2]->m_bErase = 1;
  // A probe is 1 wide. Without the erased one at 20 the box ends at 10 + 1 = 11; GetRect counts it
  // and reaches 21.
  const JBoundingBox box = list.GetBox();
  EXPECT_EQ(box.ptMax.x, 11);
  EXPECT_EQ(list.m_Rect.right, 11);
  EXPECT_EQ(list.GetRect().right, 21);
  // Id 2 is erased and id 8 unknown, so id 1 alone gives the range 10 to 11.
  const JBoundingBox some = list.GetBox(CIntArray{1, 2, 8});
  EXPECT_EQ(some.ptMin.x, 10);
  EXPECT_EQ(some.ptMax.x, 11);
  EXPECT_FALSE(JImageArray().GetRect().isValid(0));
}

TEST(EntityListCopy, CopiesCloneAndAppendMergesExtents) {
  JDatabase db;
  Fill(db, 3);
  JImageArray& list = db.m_ImageArray;
  list.GetBox();
  JImageArray copy(list);
  ASSERT_EQ(copy.GetSize(), 3);
  EXPECT_NE(copy[0], list[0]);
  EXPECT_EQ(copy[0]->m_sGUID, list[0]->m_sGUID);
  EXPECT_TRUE(copy.m_Rect == list.m_Rect);

  JImageArray target;
  target.Add(new Probe(-50));
  target.m_Rect = JRect(-50, 1, -49, 0);
  JImageArray empty;
  // An empty source must not merge its unset extents into the target's.
  EXPECT_EQ(target.Append(empty), 0);
  EXPECT_TRUE(target.m_Rect == JRect(-50, 1, -49, 0));
  target.Append(target);
  EXPECT_EQ(target.GetSize(), 1);
  target.Append(list);
  EXPECT_EQ(target.GetSize(), 4);
  // The merged range runs from the target's -50 to 20 + 1 = 21.
  EXPECT_EQ(target.m_Rect.left, -50);
  EXPECT_EQ(target.m_Rect.right, 21);
  EXPECT_EQ(target.m_Box.ptMax.x, 21);

  JImageArray moved(std::move(copy));
  EXPECT_EQ(moved.GetSize(), 3);
  EXPECT_EQ(copy.GetSize(), 0);
}

TEST(EntityListCopy, ProgressEveryHundredAndCancel) {
  TextRecorder ui;
  plat::ScopedUiHost host(&ui);
  JImageArray source;
  for (int i = 0; i < 250; ++i) source.Add(new Probe(i));
  source.m_bShowProgress = 1;

  JImageArray copy;
  copy = source;  // no progress window open: nothing shown
  EXPECT_TRUE(ui.texts.empty());
  EXPECT_EQ(copy.m_bShowProgress, 0);

  // The flag on the source shows nothing until a range is open. Reports then come at indexes 0,
  // 100 and 200 and print the index plus one.
  ViewGlobeInfo()->ProgressRange(0, 250, "copy");
  copy = source;
  EXPECT_EQ(ui.texts, (std::vector<std::string>{"正在准备构件 1 / 250 ", "正在准备构件 101 / 250 ",
                                                "正在准备构件 201 / 250 "}));
  EXPECT_EQ(copy.GetSize(), 250);

  ui.cancelProgressAtStep = 1;  // the second report (entry 100) is cancelled
  ViewGlobeInfo()->ProgressRange(0, 250, "copy");
  source.GetBox();
  copy = source;
  // The cancel takes effect before entry 100 is cloned, so entries 0 to 99 remain. The source's
  // rectangle is not taken over, as it would not fit a partial copy.
  EXPECT_EQ(copy.GetSize(), 100);
  EXPECT_FALSE(copy.m_Rect.isValid(0));
  ViewGlobeInfo()->ProgressKill();
}

TEST(EntityListDatabase, AddingGivesIdsDatabaseAndIndexes) {
  JDatabase db;
  EXPECT_EQ(db.AddImgToDb(nullptr), -1);
  Fill(db, 4);
  // Null adds nothing and returns the last id, so the result alone does not prove that an entity
  // was added.
  EXPECT_EQ(db.AddImgToDb(nullptr), 3);
  JImage* e = db.OpenId(2);
  EXPECT_EQ(e->GetDatabase(), &db);
  EXPECT_EQ(db.FindGuid(e->m_sGUID), 2);
  EXPECT_EQ(db.m_ImageArray.m_Box.ptMax.x, 31);

  auto* def = new JBlockTable;
  def->m_sBlockName = "DOOR";
  const int id = db.AddImgToDb(def);
  EXPECT_EQ(db.m_mapBlock.at("DOOR"), id);
  EXPECT_EQ(db.FindBlockTable("DOOR"), id);
  EXPECT_EQ(db.FindBlockTable("WINDOW"), -1);
}

TEST(EntityListDatabase, ACopyEnteringBesideItsSourceGetsItsOwnGuid) {
  JDatabase db;
  Fill(db, 2);
  JImage* source = db.OpenId(1);
  // A clone carries its source's GUID. Two equal GUIDs would make FindGuid ambiguous, so the
  // newcomer is the one that changes.
  const int copyId = db.AddImgToDb(source->clone());
  JImage* copy = db.OpenId(copyId);
  EXPECT_NE(copy->m_sGUID, source->m_sGUID);
  EXPECT_EQ(db.FindGuid(source->m_sGUID), 1);
  EXPECT_EQ(db.FindGuid(copy->m_sGUID), copyId);

  // Once the source is gone its GUID is free again.
  const std::string guid = source->m_sGUID;
  // Clone before RemoveId, which deletes the source.
  JImage* again = source->clone();
  db.m_ImageArray.RemoveId(1);
  EXPECT_EQ(db.FindGuid(guid), -1);
  const int againId = db.AddImgToDb(again);
  EXPECT_EQ(again->m_sGUID, guid);
  EXPECT_EQ(db.FindGuid(guid), againId);
}

TEST(EntityListRendering, NothingIsDeletedWhileARenderPassRuns) {
  JDatabase db;
  Fill(db, 3);
  JImageArray& list = db.m_ImageArray;
  JImage* held = list[1];  // what the pass is drawing
  const int before = Probe::alive;
  // During the pass removed entities leave the list at once, but deletion waits, so held stays
  // usable. The end of the pass deletes the one from RemoveId and the two from Reset.
  list.BeginRenderPass();
  list.RemoveId(1);  // arrives from the progress display during the pass
  EXPECT_EQ(list.GetSize(), 2);
  EXPECT_EQ(Probe::alive, before);
  EXPECT_EQ(XOf(held), 10);
  list.Reset();
  EXPECT_EQ(list.GetSize(), 0);
  EXPECT_EQ(Probe::alive, before);
  list.EndRenderPass();
  EXPECT_EQ(Probe::alive, before - 3);

  // A pass that only sets the flag: the removed entities go at the next change after it.
  Fill(db, 2);
  list.m_bRendering = 1;
  list.SetDelele(0, 1);
  EXPECT_EQ(Probe::alive, before - 3 + 2);
  list.m_bRendering = 0;
  list.RemoveErase();
  EXPECT_EQ(Probe::alive, before - 3);
}

TEST(EntityPointerList, BorrowsWithoutDeleting) {
  JImageArray owner;
  owner.Add(new Probe(1));
  owner.Add(nullptr);
  owner.Add(new Probe(2));
  const int before = Probe::alive;
  {
    JImagePtrArray view;
    // Assignment copies pointers and drops the null slot, so view[1] is the very object at
    // owner[2].
    view = owner;
    ASSERT_EQ(view.GetSize(), 2);
    EXPECT_EQ(view[1], owner[2]);
    JImagePtrArray copy(view);
    copy.Add(nullptr);
    copy.ClearNull();
    EXPECT_EQ(copy.GetSize(), 2);
  }
  EXPECT_EQ(Probe::alive, before);

  // An owning list emptied through its base hands its entities back undeleted.
  JImageArray lent;
  lent.Add(owner[0]);
  // The qualified call picks the base version, which forgets its pointers. The owning Reset would
  // delete a probe that owner still holds.
  lent.JImagePtrArray::Reset();
  EXPECT_EQ(Probe::alive, before);
  EXPECT_EQ(XOf(owner[0]), 1);
}
