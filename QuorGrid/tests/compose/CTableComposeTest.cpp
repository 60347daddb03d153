/*
 * Runs CTableCompose on small tables: joining, pasting at a cell, cutting, splitting, sorting,
 * mirroring, searching and pasting clipboard text. SizedTableOf gives each row and column its own
 * size, and Merge adds merged ranges, so a test can see whether sizes and merges moved along with
 * the texts. TextsOf, Sizes and Unions turn the results into plain lists for comparison. A refused
 * operation returns 0, but SpliteTable also uses 0 to say that no further part follows.
 */
#include "QuorGrid/CTableCompose.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../TableTestUtil.h"
#include "UiRecorder.h"
#include "platform/UiHooks.h"

namespace {

using Texts = std::vector<std::vector<std::string>>;
using tabletest::Sizes;
using tabletest::TextsOf;
using tabletest::Unions;

// A normalised table of the given texts (rows of equal length), heights 10 + r and
// widths 20 + c so that moved sizes show.
CTableParam SizedTableOf(const Texts& rows) {
  CTableParam t;
  // The table starts empty; asking for a cell through GetItemPtr makes the table large enough to
  // hold it, and the size lists grow along.
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      t.GetItemPtr(static_cast<int>(r), static_cast<int>(c))->m_sText = rows[r][c];
  for (std::size_t r = 0; r < t.m_aRowHeight.size(); ++r) t.m_aRowHeight[r] = 10.0 + static_cast<double>(r);
  for (std::size_t c = 0; c < t.m_aColWidth.size(); ++c) t.m_aColWidth[c] = 20.0 + static_cast<double>(c);
  return t;
}

// Horizontal merges are listed by row and vertical ones by column, so a block needs entries in
// both lists. Merging (0, 0) to (1, 1) records columns 0..1 for rows 0 and 1, and rows 0..1 for
// columns 0 and 1. An sUnion reads as line, first, last: {5, 0, 1} in the horizontal list is row
// 5, columns 0 to 1.
void Merge(CTableParam& t, int r1, int c1, int r2, int c2) {
  if (c1 != c2) t.m_aHorUnion.Merge(r1, r2, c1, c2);
  if (r1 != r2) t.m_aVerUnion.Merge(c1, c2, r1, r2);
}

}  // namespace

TEST(CTableComposeAdd, BelowMovesMergesAndTakesColumnsWhenEmpty) {
  CTableParam src = SizedTableOf({{"a", "b"}, {"c", "d"}});
  Merge(src, 0, 0, 0, 1);
  Merge(src, 0, 1, 1, 1);  // vertical in column 1

  CTableParam empty;
  // Mode 0 appends below. The target has no columns yet, so it takes the count and the widths from
  // the source.
  ASSERT_EQ(CTableCompose::AddTable(empty, src, 0), 1);
  EXPECT_EQ(TextsOf(empty), TextsOf(src));
  EXPECT_EQ(empty.m_nRow, 2);
  EXPECT_EQ(empty.m_nCol, 2);
  EXPECT_EQ(Sizes(empty.m_aColWidth), Sizes(src.m_aColWidth));
  EXPECT_EQ(Unions(empty.m_aHorUnion), Unions(src.m_aHorUnion));
  EXPECT_EQ(Unions(empty.m_aVerUnion), Unions(src.m_aVerUnion));

  CTableParam five = SizedTableOf({{"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"}, {"5", "5"}});
  ASSERT_EQ(CTableCompose::AddTable(five, src, 0), 1);
  EXPECT_EQ(five.m_nRow, 7);
  // The source rows land at 5 and 6 with their own heights 10 and 11. The row numbers in their
  // merges move by 5, while the column numbers stay.
  EXPECT_EQ(Sizes(five.m_aRowHeight), (std::vector<double>{10, 11, 12, 13, 14, 10, 11}));
  EXPECT_EQ(Unions(five.m_aHorUnion), (std::vector<sUnion>{{5, 0, 1}}));
  EXPECT_EQ(Unions(five.m_aVerUnion), (std::vector<sUnion>{{1, 5, 6}}));
  EXPECT_EQ(five[6][1].m_sText, "d");
}

TEST(CTableComposeAdd, RightAppendsCellsWidthsAndShiftsMerges) {
  CTableParam dst = SizedTableOf({{"a"}, {"b"}});
  CTableParam src = SizedTableOf({{"x", "y"}, {"z", "w"}});
  Merge(src, 0, 0, 0, 1);
  Merge(src, 0, 1, 1, 1);
  // Mode 1 appends to the right. The source starts at column 1, so its horizontal merge 0..1
  // becomes 1..2 and its vertical merge moves from column 1 to column 2.
  ASSERT_EQ(CTableCompose::AddTable(dst, src, 1), 1);
  EXPECT_EQ(TextsOf(dst), (Texts{{"a", "x", "y"}, {"b", "z", "w"}}));
  EXPECT_EQ(dst.m_nCol, 3);
  EXPECT_EQ(Sizes(dst.m_aColWidth), (std::vector<double>{20, 20, 21}));
  EXPECT_EQ(Unions(dst.m_aHorUnion), (std::vector<sUnion>{{0, 1, 2}}));
  EXPECT_EQ(Unions(dst.m_aVerUnion), (std::vector<sUnion>{{2, 0, 1}}));

  // A ragged row is filled before the new cells, which keep their columns.
  CTableParam ragged = SizedTableOf({{"a", "b"}, {"c", "d"}});
  ragged[1].SetSize(1);
  ASSERT_EQ(CTableCompose::AddTable(ragged, src, 1), 1);
  EXPECT_EQ(TextsOf(ragged), (Texts{{"a", "b", "x", "y"}, {"c", "", "z", "w"}}));

  // Onto a table without columns: rows and heights come from the source.
  CTableParam none;
  none.m_sName = "kept";
  ASSERT_EQ(CTableCompose::AddTable(none, src, 1), 1);
  EXPECT_EQ(none.m_nRow, 2);
  EXPECT_EQ(TextsOf(none), TextsOf(src));
  EXPECT_EQ(none.m_sName, "kept");

  EXPECT_EQ(CTableCompose::AddTable(dst, src, 7), 1);  // unknown mode: nothing
  EXPECT_EQ(dst.m_nCol, 3);
}

TEST(CTableComposeAdd, AtCellGrowsOverwritesAndReplacesMergesInside) {
  CTableParam dst = SizedTableOf({{"a", "b", "c"}, {"d", "e", "f"}});
  dst.m_sName = "target";
  Merge(dst, 0, 0, 0, 2);  // crosses the pasted rectangle
  CTableParam src = SizedTableOf({{"x", "y"}, {"z", "w"}});
  Merge(src, 0, 0, 1, 0);
  // A 2 x 2 source placed at (1, 2) covers rows 1..2 and columns 2..3, so the 2 x 3 target grows
  // to 3 x 4. Cells that arise outside the rectangle stay empty.
  ASSERT_EQ(CTableCompose::AddTable(dst, src, CCellID(1, 2)), 1);
  EXPECT_EQ(dst.m_nRow, 3);
  EXPECT_EQ(dst.m_nCol, 4);
  EXPECT_EQ(TextsOf(dst)[1], (std::vector<std::string>{"d", "e", "x", "y"}));
  EXPECT_EQ(TextsOf(dst)[2], (std::vector<std::string>{"", "", "z", "w"}));
  // Lines under the pasted rectangle take the source's sizes: row 1 changes from 11 to 10 and
  // column 2 from 22 to 20. Lines before it keep their own.
  EXPECT_EQ(Sizes(dst.m_aRowHeight), (std::vector<double>{10, 10, 11}));
  EXPECT_EQ(Sizes(dst.m_aColWidth), (std::vector<double>{20, 21, 20, 21}));
  // The merge in row 0 stays, as the pasted rows are 1 and 2. The source's vertical merge moves
  // from column 0, rows 0..1 to column 2, rows 1..2.
  EXPECT_EQ(Unions(dst.m_aHorUnion), (std::vector<sUnion>{{0, 0, 2}}));
  EXPECT_EQ(Unions(dst.m_aVerUnion), (std::vector<sUnion>{{2, 1, 2}}));
  EXPECT_EQ(dst.m_sName, "target");

  // A negative position and a source without cells are both refused.
  EXPECT_EQ(CTableCompose::AddTable(dst, src, CCellID(-1, 0)), 0);
  EXPECT_EQ(CTableCompose::AddTable(dst, CTableParam(), CCellID(0, 0)), 0);
  // The table placed into itself is read before it changes.
  CTableParam self = SizedTableOf({{"p", "q"}});
  ASSERT_EQ(CTableCompose::AddTable(self, self, CCellID(0, 1)), 1);
  EXPECT_EQ(TextsOf(self), (Texts{{"p", "p", "q"}}));
}

TEST(CTableComposeSub, CutsRectangleWithItsMerges) {
  CTableParam src = SizedTableOf({{"a", "b", "c"}, {"d", "e", "f"}, {"g", "h", "i"}});
  Merge(src, 1, 0, 2, 1);
  CTableParam dst;
  ASSERT_EQ(CTableCompose::GeSubTable(dst, src, CCellID(1, 1), CCellID(2, 2)), 1);
  EXPECT_EQ(TextsOf(dst), (Texts{{"e", "f"}, {"h", "i"}}));
  EXPECT_EQ(dst.m_nRow, 2);
  EXPECT_EQ(dst.m_nCol, 2);
  EXPECT_EQ(Sizes(dst.m_aRowHeight), (std::vector<double>{11, 12}));
  EXPECT_EQ(Sizes(dst.m_aColWidth), (std::vector<double>{21, 22}));
  // The merge over columns 0..1 keeps nothing inside columns 1..2 (one cell).
  EXPECT_TRUE(dst.m_aHorUnion.IsEmpty());
  // Column 1 and rows 1..2 of the source become column 0 and rows 0..1, counted from the cut's own
  // corner.
  EXPECT_EQ(Unions(dst.m_aVerUnion), (std::vector<sUnion>{{0, 0, 1}}));
}

TEST(CTableComposeSub, RefusesBadCornersAndReadsRaggedRowsAsDefaultCells) {
  CTableParam src = SizedTableOf({{"a", "b", "c"}, {"d", "e", "f"}});
  CTableParam dst = SizedTableOf({{"keep"}});
  // In order: a negative row, rows reversed, columns reversed, a row past the end and a column
  // past the end. Each must leave the target as it was.
  struct Case {
    CCellID from, to;
  } bad[] = {{{-1, 0}, {1, 1}}, {{1, 0}, {0, 1}}, {{0, 2}, {1, 1}}, {{0, 0}, {2, 1}}, {{0, 0}, {1, 3}}};
  for (const Case& c : bad) {
    EXPECT_EQ(CTableCompose::GeSubTable(dst, src, c.from, c.to), 0);
    EXPECT_EQ(TextsOf(dst), (Texts{{"keep"}}));
  }
  // A text load leaves rows shorter than the column count.
  src[1].SetSize(1);
  ASSERT_EQ(CTableCompose::GeSubTable(dst, src, CCellID(0, 1), CCellID(1, 2)), 1);
  EXPECT_EQ(TextsOf(dst), (Texts{{"b", "c"}, {"", ""}}));
}

TEST(CTableComposeSplit, PartsFitTheSizeAndRepeatTitles) {
  // Rows all 10 high, no titles: size 30 takes two rows, the row that uses the size
  // up exactly goes to the next part.
  CTableParam t = SizedTableOf({{"0"}, {"1"}, {"2"}, {"3"}, {"4"}});
  for (double& h : t.m_aRowHeight) h = 10;
  CTableParam part;
  int next = CTableCompose::SpliteTable(part, t, 30, 0, 0);
  EXPECT_EQ(next, 2);
  EXPECT_EQ(TextsOf(part), (Texts{{"0"}, {"1"}}));
  // The returned index is the start of the next call. Starting at 2, rows 2 and 3 fit and 4 comes
  // back; the last call takes row 4 and returns 0, which is what ends a loop over the parts.
  next = CTableCompose::SpliteTable(part, t, 30, 0, next);
  EXPECT_EQ(next, 4);
  EXPECT_EQ(CTableCompose::SpliteTable(part, t, 30, 0, next), 0);
  EXPECT_EQ(TextsOf(part), (Texts{{"4"}}));
  // Everything left fits: the part reaches the end.
  EXPECT_EQ(CTableCompose::SpliteTable(part, t, 1000, 0, 1), 0);
  EXPECT_EQ(part.m_nRow, 4);

  // One title row, repeated; a size below the title still takes one body row.
  t.SetTitleCount(1);
  // The body starts after the title even though the start given is 0. Taking at least one body row
  // lets the index advance when the size is too small for anything.
  next = CTableCompose::SpliteTable(part, t, 5, 0, 0);
  EXPECT_EQ(TextsOf(part), (Texts{{"0"}, {"1"}}));
  EXPECT_EQ(next, 2);
  // The title uses 10 of the 30 and row 2 another 10. Row 3 would use the size up exactly, so it
  // is left for the next part and 3 is returned.
  next = CTableCompose::SpliteTable(part, t, 30, 0, next);
  EXPECT_EQ(TextsOf(part), (Texts{{"0"}, {"2"}}));
  EXPECT_EQ(next, 3);
  EXPECT_EQ(part.m_nRow, 2);

  // Columns: a title column and widths of 10.
  CTableParam w = SizedTableOf({{"t", "a", "b", "c"}});
  for (double& d : w.m_aColWidth) d = 10;
  w.SetTitleCount(1);
  // Mode 1 splits by columns, and the title count then means columns. The title and "a" use 20 of
  // 30; "b" would reach 30 exactly and waits for the next part.
  next = CTableCompose::SpliteTable(part, w, 30, 1, 0);
  EXPECT_EQ(TextsOf(part), (Texts{{"t", "a"}}));
  EXPECT_EQ(next, 2);
  EXPECT_EQ(part.m_nCol, 2);
}

TEST(CTableComposeSplit, StartBeyondTheEndMakesNoBodyPart) {
  CTableParam t = SizedTableOf({{"0"}, {"1"}});
  CTableParam part;
  // The start lies past both rows, so the part stays without rows and 0 reports that nothing
  // follows.
  EXPECT_EQ(CTableCompose::SpliteTable(part, t, 30, 0, 5), 0);
  EXPECT_EQ(part.GetSize(), 0);
  EXPECT_EQ(CTableCompose::SpliteTable(part, CTableParam(), 30, 0, 0), 0);
}

TEST(CTableComposeSort, SortsBodyRowsByNumberThenTextKeepingTitlesAndSizes) {
  CTableParam t = SizedTableOf({{"head", "h"}, {"10", "a"}, {"9", "b"}, {"x", "c"}, {"9", "d"}, {"abc", "e"}});
  t.SetTitleCount(1);
  Merge(t, 1, 0, 1, 1);
  // A last argument of 1 sorts upwards, with texts before numbers. "9" comes before "10" because
  // they compare as numbers, and the two nines keep their order, b before d.
  CTableCompose::SortByCol(t, 0, 1);
  EXPECT_EQ(TextsOf(t), (Texts{{"head", "h"}, {"abc", "e"}, {"x", "c"}, {"9", "b"}, {"9", "d"}, {"10", "a"}}));
  EXPECT_EQ(Sizes(t.m_aRowHeight), (std::vector<double>{10, 11, 12, 13, 14, 15}));
  // Heights and merges belong to positions, not to the rows being sorted: the merge stays in row 1
  // although the "10" it was set on has moved to the end.
  EXPECT_EQ(Unions(t.m_aHorUnion), (std::vector<sUnion>{{1, 0, 1}}));

  // Downwards is not the mere reverse of upwards, since the equal nines still stand as b before d.
  CTableCompose::SortByCol(t, 0, 0);
  EXPECT_EQ(TextsOf(t), (Texts{{"head", "h"}, {"10", "a"}, {"9", "b"}, {"9", "d"}, {"x", "c"}, {"abc", "e"}}));

  // Without titles the first row takes part; a missing cell reads as an empty text.
  CTableParam plain = SizedTableOf({{"10"}, {"9"}, {"x"}});
  plain[0].SetSize(0);
  CTableCompose::SortByCol(plain, 0, 1);
  EXPECT_EQ(TextsOf(plain), (Texts{{}, {"x"}, {"9"}}));
}

TEST(CTableComposeMirror, LeftRightMovesCellsWidthsAndMerges) {
  CTableParam t = SizedTableOf({{"a", "b", "c"}, {"d", "e", "f"}});
  Merge(t, 0, 0, 1, 1);  // 2 x 2 block, content in (0, 0)
  // Column c moves to 2 - c, so merged columns 0..1 become 1..2. A block shows the text of its
  // top-left cell, so "a" is copied to (0, 1) over "b"; the cell it came from still holds it at
  // (0, 2).
  CTableCompose::TurnHorData(t);
  EXPECT_EQ(Sizes(t.m_aColWidth), (std::vector<double>{22, 21, 20}));
  // The block now spans columns 1..2 and its new top-left cell shows the content.
  EXPECT_EQ(TextsOf(t), (Texts{{"c", "a", "a"}, {"f", "e", "d"}}));
  EXPECT_EQ(Unions(t.m_aHorUnion), (std::vector<sUnion>{{0, 1, 2}, {1, 1, 2}}));
  EXPECT_EQ(Unions(t.m_aVerUnion), (std::vector<sUnion>{{2, 0, 1}, {1, 0, 1}}));
}

TEST(CTableComposeMirror, TopBottomPutsBlockContentOnItsNewTopLeftCell) {
  CTableParam t = SizedTableOf({{"a", "b"}, {"c", "d"}, {"e", "f"}});
  Merge(t, 0, 1, 1, 1);  // column 1, rows 0..1, content "b"
  // Row r moves to 2 - r, which turns the merged rows 0..1 into 1..2. The plain column 0 is simply
  // reversed, from a, c, e to e, c, a.
  CTableCompose::TurnVerData(t);
  EXPECT_EQ(Sizes(t.m_aRowHeight), (std::vector<double>{12, 11, 10}));
  EXPECT_EQ(Unions(t.m_aVerUnion), (std::vector<sUnion>{{1, 1, 2}}));
  // The block's top-left is now (1, 1), where the copied content lies.
  EXPECT_EQ(t[1][1].m_sText, "b");
  EXPECT_EQ(t[0][0].m_sText, "e");
  EXPECT_EQ(t[2][0].m_sText, "a");
}

TEST(CTableComposeMirror, TransposeSwapsEverythingAndKeepsNameAndData) {
  CTableParam t = SizedTableOf({{"a", "b", "c"}, {"d", "e", "f"}});
  t.m_sName = "bill";
  t.m_aData = {1, 2, 3};
  t.m_rcData = JRect(1, 2, 3, 4);
  t[0][1].HAlign() = 0;
  t[0][1].VAlign() = 2;
  Merge(t, 0, 0, 0, 2);
  // Rows and columns change places with all that hangs on them: widths become heights, the
  // horizontal merge of row 0 becomes a vertical one in column 0, and a cell's two alignments are
  // exchanged, so 0 and 2 become 2 and 0.
  CTableCompose::TurnXxxData(t);
  EXPECT_EQ(t.m_nRow, 3);
  EXPECT_EQ(t.m_nCol, 2);
  EXPECT_EQ(TextsOf(t), (Texts{{"a", "d"}, {"b", "e"}, {"c", "f"}}));
  EXPECT_EQ(t[1][0].HAlign(), 2);
  EXPECT_EQ(t[1][0].VAlign(), 0);
  EXPECT_EQ(Sizes(t.m_aRowHeight), (std::vector<double>{20, 21, 22}));
  EXPECT_EQ(Unions(t.m_aVerUnion), (std::vector<sUnion>{{0, 0, 2}}));
  EXPECT_TRUE(t.m_aHorUnion.IsEmpty());
  EXPECT_EQ(t.m_sName, "bill");
  EXPECT_EQ(t.m_aData, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_DOUBLE_EQ(t.m_rcData.Width(), 2.0);

  // Transposing twice gives the table back, alignments and merges included.
  CTableCompose::TurnXxxData(t);
  EXPECT_EQ(TextsOf(t), (Texts{{"a", "b", "c"}, {"d", "e", "f"}}));
  EXPECT_EQ(t[0][1].HAlign(), 0);
  EXPECT_EQ(Unions(t.m_aHorUnion), (std::vector<sUnion>{{0, 0, 2}}));

  // A ragged table transposes with default cells for the missing ones.
  CTableParam ragged = SizedTableOf({{"a", "b"}, {"c", "d"}});
  ragged[1].SetSize(0);
  CTableCompose::TurnXxxData(ragged);
  EXPECT_EQ(TextsOf(ragged), (Texts{{"a", ""}, {"b", ""}}));
}

TEST(CTableComposeFind, ExactOrWithoutBlanks) {
  CTableParam t = SizedTableOf({{"x", "A B"}, {"AB", "a\tb"}});
  int row = -1, col = -1;
  // With the last argument 1, blanks are taken out of the cell text before comparing. "A B" at (0,
  // 1) then matches and is met before the exact "AB" at (1, 0), as the search goes row by row.
  ASSERT_EQ(CTableCompose::FindItemPos(t, row, col, "AB", 1), 1);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(col, 1);
  ASSERT_EQ(CTableCompose::FindItemPos(t, row, col, "AB", 0), 1);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(col, 0);
  // A tab counts as a blank too. Case still matters, since the cells spelled with capitals are
  // passed over.
  ASSERT_EQ(CTableCompose::FindItemPos(t, row, col, "ab", 1), 1);
  EXPECT_EQ(col, 1);
  EXPECT_EQ(CTableCompose::FindItemPos(t, row, col, "A B", 1), 0);  // the searched text keeps its blank
  EXPECT_EQ(CTableCompose::FindItemPos(t, row, col, "ab", 0), 0);
}

TEST(CTableComposePaste, UnicodeClipboardTextFillsCellsFromThePoint) {
  plat::UiRecorder ui;
  // For the length of this test plat::Ui() is served by the recorder, so the clipboard starts out
  // empty.
  plat::ScopedUiHost scope(&ui);
  CTableParam t;
  t.m_sName = "sheet";
  EXPECT_EQ(CTableCompose::Paste(t, 0, 0), 0);  // nothing on the clipboard

  ASSERT_TRUE(plat::Ui().SetClipboard({{plat::kClipText, "a\tb\tc\r\n直径\t𝔸\tz\r\n"}}));
  // Tabs separate columns and line ends separate rows; the line end after the last row opens no
  // further one. Two rows of three cells placed at (2, 1) need 2 + 2 rows and 1 + 3 columns, hence
  // 4 x 4. The texts include a character outside the 16-bit range, which must survive whole.
  ASSERT_EQ(CTableCompose::Paste(t, 2, 1), 1);
  EXPECT_EQ(t.m_nRow, 4);
  EXPECT_EQ(t.m_nCol, 4);
  EXPECT_EQ(TextsOf(t)[2], (std::vector<std::string>{"", "a", "b", "c"}));
  EXPECT_EQ(TextsOf(t)[3], (std::vector<std::string>{"", "直径", "𝔸", "z"}));
  EXPECT_EQ(t.m_sName, "sheet");
  // A negative row is refused even though there is text to paste.
  EXPECT_EQ(CTableCompose::PasteText(t, -1, 0, "x"), 0);
}
