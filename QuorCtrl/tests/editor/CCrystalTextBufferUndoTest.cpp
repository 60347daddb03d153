/*
 * Checks undo and redo by making edits in known groups, stepping back and forth, and comparing
 * text, cursor, descriptions and the modified flag. A bare InsertText or DeleteText forms a group
 * of its own, while Type asks to join the group before it. One Undo takes back a whole group, but
 * the undo position and the saved mark count single records. The later tests follow that mark as
 * records are undone, replaced or dropped.
 */
#include <gtest/gtest.h>

#include <string>

#include "QuorCtrl/editor/CCrystalTextBuffer.h"
#include "platform/Folders.h"

namespace {

using B = CCrystalTextBuffer;

// Needs at least one line, which InitNew provides. Lines are joined with LF, so a pasted CR LF
// compares as "\n".
std::string Text(const B& b) {
  std::string t;
  b.GetText(0, 0, b.GetLineCount() - 1, b.GetLineLength(b.GetLineCount() - 1), t, "\n");
  return t;
}

// Types one character the way the edit view does: merging with the group before.
void Type(B& b, const char* c, int line, int x) {
  int el = 0, ec = 0;
  // True asks to merge; the buffer turns the request down right after an Undo.
  b.BeginUndoGroup(true);
  b.InsertText(nullptr, line, x, c, el, ec, B::ACTION_TYPING);
  b.FlushUndoGroup(nullptr);
}

}  // namespace

TEST(CCrystalTextBufferUndo, UndoAndRedoRestoreTheTextAndTheCursor) {
  B b;
  b.InitNew();
  int el = 0, ec = 0;
  ASSERT_TRUE(b.InsertText(nullptr, 0, 0, "local a\r\nb = \xE4\xB8\xAD", el, ec, B::ACTION_PASTE));
  // Removes from offset 2 of "local a" to offset 2 of the next line, so "lo" and "= " with the
  // character join into one line.
  ASSERT_TRUE(b.DeleteText(nullptr, 0, 2, 1, 2, B::ACTION_DELETE_SELECTION));
  EXPECT_EQ(Text(b), "lo= \xE4\xB8\xAD");
  QPoint cursor;
  ASSERT_TRUE(b.CanUndo());
  ASSERT_TRUE(b.Undo(cursor));
  EXPECT_EQ(Text(b), "local a\nb = \xE4\xB8\xAD");
  EXPECT_EQ(cursor, QPoint(2, 1));  // end of the restored range
  ASSERT_TRUE(b.Undo(cursor));
  EXPECT_EQ(Text(b), "");
  EXPECT_EQ(cursor, QPoint(0, 0));
  EXPECT_FALSE(b.CanUndo());
  EXPECT_FALSE(b.IsModified());
  ASSERT_TRUE(b.Redo(cursor));
  // Redoing the insertion puts the cursor at its end, in bytes: four for "b = " and three for the
  // character.
  EXPECT_EQ(cursor, QPoint(7, 1));
  ASSERT_TRUE(b.Redo(cursor));
  EXPECT_EQ(Text(b), "lo= \xE4\xB8\xAD");
  // Redoing a deletion leaves the cursor where the range began.
  EXPECT_EQ(cursor, QPoint(2, 0));
  EXPECT_FALSE(b.CanRedo());
  EXPECT_TRUE(b.IsModified());
}

TEST(CCrystalTextBufferUndo, GroupsFollowTheMergeRequestsAndUndoBreaksThem) {
  B b;
  b.InitNew();
  int el = 0, ec = 0;
  // Typing right after a paste joins the paste's group.
  b.InsertText(nullptr, 0, 0, "paste", el, ec, B::ACTION_PASTE);
  Type(b, "x", 0, 5);
  Type(b, "y", 0, 6);
  Type(b, "z", 0, 7);
  std::string desc;
  b.GetUndoDescription(desc);
  // A group is named after its first record, so the typed letters do not change the name.
  EXPECT_EQ(desc, "Paste");
  QPoint cursor;
  b.Undo(cursor);
  EXPECT_EQ(Text(b), "");
  EXPECT_FALSE(b.CanUndo());

  // After an Undo, typing starts a new group although it asks to merge.
  b.InsertText(nullptr, 0, 0, "p", el, ec, B::ACTION_PASTE);
  b.InsertText(nullptr, 0, 1, "q", el, ec, B::ACTION_PASTE);
  b.Undo(cursor);
  EXPECT_TRUE(b.CanRedo());
  Type(b, "a", 0, 1);
  // Only the first key after the Undo is kept apart: "b" joins "a", and the single Undo below
  // removes both.
  Type(b, "b", 0, 2);
  EXPECT_FALSE(b.CanRedo());  // the new edit discarded what could be redone
  b.Undo(cursor);
  EXPECT_EQ(Text(b), "p");
  b.Undo(cursor);
  EXPECT_EQ(Text(b), "");
  EXPECT_FALSE(b.CanUndo());
}

TEST(CCrystalTextBufferUndo, DescriptionsWalkTheGroups) {
  B b;
  b.InitNew();
  int el = 0, ec = 0;
  b.InsertText(nullptr, 0, 0, "a", el, ec, B::ACTION_TYPING);
  b.InsertText(nullptr, 0, 1, "b", el, ec, B::ACTION_PASTE);
  b.DeleteText(nullptr, 0, 0, 0, 1, B::ACTION_DELETE);
  std::string desc;
  int pos = b.GetUndoDescription(desc);
  EXPECT_EQ(desc, "Delete");
  pos = b.GetUndoDescription(desc, pos);
  EXPECT_EQ(desc, "Paste");
  pos = b.GetUndoDescription(desc, pos);
  EXPECT_EQ(desc, "Typing");
  EXPECT_EQ(pos, 0);
  QPoint cursor;
  b.Undo(cursor);
  b.Undo(cursor);
  // Two undos leave position 1. "Paste" is record 1, so the walk goes on at 2; "Delete" is record
  // 2 with nothing after it, so the answer is 0, which ends this walk as it ends the undo walk.
  pos = b.GetRedoDescription(desc);
  EXPECT_EQ(desc, "Paste");
  EXPECT_EQ(pos, 2);
  pos = b.GetRedoDescription(desc, pos);
  EXPECT_EQ(desc, "Delete");
  EXPECT_EQ(pos, 0);  // the last group

  const struct {
    int code;
    const char* text;
  } table[] = {{0, "Unknown"}, {2, "Delete Selection"}, {3, "Cut"},    {5, "Backspace"},   {6, "Indent"},
               {7, "Drag And Drop"}, {8, "Replace"}, {9, "Delete"}, {10, "Auto Indent"}};
  for (auto t : table) {
    EXPECT_TRUE(b.GetActionDescription(t.code, desc));
    EXPECT_EQ(desc, t.text);
  }
  EXPECT_FALSE(b.GetActionDescription(11, desc));
  // The string still held the last name from the table, so an unknown code empties it.
  EXPECT_EQ(desc, "");
  EXPECT_FALSE(b.GetActionDescription(-1, desc));
}

TEST(CCrystalTextBufferUndo, UndoToTheSavedStateClearsTheModifiedFlag) {
  B b;
  b.InitNew();
  int el = 0, ec = 0;
  b.InsertText(nullptr, 0, 0, "a", el, ec, B::ACTION_TYPING);
  const std::string path = plat::UniqueTempPath("undo", ".lua");
  ASSERT_TRUE(b.SaveToFile(path));
  EXPECT_FALSE(b.IsModified());
  b.InsertText(nullptr, 0, 1, "b", el, ec, B::ACTION_TYPING);
  EXPECT_TRUE(b.IsModified());
  QPoint cursor;
  b.Undo(cursor);
  EXPECT_FALSE(b.IsModified());
  // The saved mark is 1. Position 0 differs from it as 2 did, so the flag works in both
  // directions, and the Redo back to 1 clears it again.
  b.Undo(cursor);
  EXPECT_TRUE(b.IsModified());
  b.Redo(cursor);
  EXPECT_FALSE(b.IsModified());
}

TEST(CCrystalTextBufferUndo, AnEditAfterUndoingPastTheSaveMakesTheSavedTextUnreachable) {
  B b;
  b.InitNew();
  int el = 0, ec = 0;
  b.InsertText(nullptr, 0, 0, "a", el, ec, B::ACTION_TYPING);
  b.InsertText(nullptr, 0, 1, "b", el, ec, B::ACTION_TYPING);
  ASSERT_TRUE(b.SaveToFile(plat::UniqueTempPath("undo", ".lua")));  // saved "ab" at 2
  QPoint cursor;
  b.Undo(cursor);                                                   // "a"
  // Writing at position 1 discards the record of "b", which the saved text needs. Position 2 now
  // stands for another text, so equal numbers must not count as saved.
  b.InsertText(nullptr, 0, 1, "c", el, ec, B::ACTION_TYPING);       // "ac", at 2 again
  EXPECT_EQ(b.GetUndoPos(), 2);
  EXPECT_TRUE(b.IsModified());
  // Stepping away and back would clear the flag if the old mark of 2 had been kept.
  b.Undo(cursor);
  b.Redo(cursor);
  EXPECT_TRUE(b.IsModified()) << "\"ac\" is not the saved \"ab\"";
}

TEST(CCrystalTextBufferUndo, DroppingOldGroupsShiftsTheSavedMark) {
  B b;
  b.InitNew();
  int el = 0, ec = 0;
  // A first group of three records, then single-record groups up to the limit.
  b.BeginUndoGroup();
  b.InsertText(nullptr, 0, 0, "a", el, ec, B::ACTION_PASTE);
  b.InsertText(nullptr, 0, 1, "b", el, ec, B::ACTION_PASTE);
  b.InsertText(nullptr, 0, 2, "c", el, ec, B::ACTION_PASTE);
  b.FlushUndoGroup(nullptr);
  // The counter is both the number of records so far and the length of the line, so each letter
  // goes at the end; 3 + 1017 records make 1020.
  for (int i = 3; i < 1020; ++i) b.InsertText(nullptr, 0, i, "x", el, ec, B::ACTION_TYPING);
  ASSERT_TRUE(b.SaveToFile(plat::UniqueTempPath("undo", ".lua")));
  EXPECT_EQ(b.GetSavedUndoPos(), 1020);
  for (int i = 1020; i < 1024; ++i) b.InsertText(nullptr, 0, i, "y", el, ec, B::ACTION_TYPING);
  ASSERT_EQ(b.GetUndoRecordCount(), 1024);
  // The 1025th record drops the whole first group: three records.
  b.InsertText(nullptr, 0, 1024, "z", el, ec, B::ACTION_TYPING);
  // 1024 - 3 + 1 records remain, and the mark moves down by the same three, from 1020 to 1017. The
  // text keeps the letters whose records went.
  EXPECT_EQ(b.GetUndoRecordCount(), 1022);
  EXPECT_EQ(b.GetSavedUndoPos(), 1017);
  QPoint cursor;
  // From 1022 to 1018, taking off the "z" and three of the four "y"; the fifth Undo reaches 1017.
  for (int i = 0; i < 4; ++i) b.Undo(cursor);
  EXPECT_TRUE(b.IsModified());
  b.Undo(cursor);  // back at the saved text
  EXPECT_FALSE(b.IsModified());
  EXPECT_EQ(b.GetLineLength(0), 1020);
  b.Undo(cursor);
  EXPECT_TRUE(b.IsModified());
}

TEST(CCrystalTextBufferUndo, ASavedMarkInsideDroppedGroupsBecomesUnreachable) {
  B b;
  b.InitNew();  // saved: the empty text at 0
  int el = 0, ec = 0;
  for (int i = 0; i < 1030; ++i) b.InsertText(nullptr, 0, i, "x", el, ec, B::ACTION_TYPING);
  // The mark was 0, and dropping the first record leaves no position that stands for the empty
  // text.
  EXPECT_EQ(b.GetSavedUndoPos(), -1);
  QPoint cursor;
  while (b.CanUndo()) b.Undo(cursor);
  // Six letters remain that no undo can remove: the text is not the saved one.
  EXPECT_EQ(b.GetLineLength(0), 6);
  EXPECT_TRUE(b.IsModified());
}
