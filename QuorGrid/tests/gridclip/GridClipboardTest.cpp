#include <gtest/gtest.h>

#include "QuorGrid/grid/CGridCell.h"
#include "QuorGrid/grid/CGridModel.h"
#include "platform/UiHooks.h"
#include "../GridNote.h"

namespace {

// Refuses the text "bad", as a numeric cell refuses letters.
class PickyCell : public CGridCell {
  PLAT_DECLARE_SERIAL(PickyCell)
 public:
  bool ValidateEdit(const std::string& text) override { return text != "bad"; }
};
PLAT_IMPLEMENT_SERIAL(PickyCell, CGridCell, 0xFFFF)

using gridtest::Note;

class VetoingOwner : public CGridOwner {
 public:
  LRESULT OnGridNotify(GV_NOTIFY& n) override {
    notes.push_back({n.hdr.code, n.iRow, n.iColumn});
    if (n.hdr.code == LVN_ENDLABELEDITW && n.iRow == vetoRow && n.iColumn == vetoCol) return -1;
    return 0;
  }
  std::vector<Note> notes;
  int vetoRow = -2, vetoCol = -2;
};

// A 6 x 5 grid with one fixed row and column; cell (r, c) holds "rRcC".
struct ClipGrid : ::testing::Test {
  CGridModel grid{6, 5, 1, 1};
  VetoingOwner owner;
  void SetUp() override {
    grid.SetOwner(&owner);
    for (int r = 0; r < 6; ++r)
      for (int c = 0; c < 5; ++c) grid.SetItemText(r, c, "r" + std::to_string(r) + "c" + std::to_string(c));
  }
  void Select(int r1, int c1, int r2, int c2) {
    grid.ResetSelectedRange();
    for (int r = r1; r <= r2; ++r)
      for (int c = c1; c <= c2; ++c) grid.SetItemState(r, c, grid.GetItemState(r, c) | GVS_SELECTED);
  }
  static CGridModel::ClipFormats PlainText(const std::string& text) { return {{plat::kClipText, text}}; }
};

TEST_F(ClipGrid, CopyWritesTabbedLinesAndTheGridMark) {
  Select(1, 1, 2, 2);
  grid.SetItemState(2, 2, grid.GetItemState(2, 2) & ~GVS_SELECTED);  // inside, not selected
  grid.SetItemText(1, 2, "");
  const auto data = grid.CopyTextFromGrid();
  // An empty selected cell gives a space; an unselected one an empty field.
  EXPECT_EQ(data.at(plat::kClipText), "r1c1\t \nr2c1\t");
  ASSERT_TRUE(data.count(CGridModel::GridMimeType()));
  EXPECT_FALSE(data.at(CGridModel::GridMimeType()).empty());
  // Each copy has its own mark.
  EXPECT_NE(grid.CopyTextFromGrid().at(CGridModel::GridMimeType()), data.at(CGridModel::GridMimeType()));

  grid.ResetSelectedRange();
  EXPECT_TRUE(grid.CopyTextFromGrid().empty());
}

TEST_F(ClipGrid, HiddenRowsAndColumnsAreLeftOutAndSkipped) {
  grid.SetRowHeightRaw(2, 0);
  grid.SetColumnWidthRaw(2, 0);
  Select(1, 1, 3, 3);
  EXPECT_EQ(grid.CopyTextFromGrid().at(plat::kClipText), "r1c1\tr1c3\nr3c1\tr3c3");
  // A paste places fields past the hidden row and column too.
  ASSERT_TRUE(grid.PasteTextToGrid(CCellID(1, 1), PlainText("a\tb\nc\td"), false));
  EXPECT_EQ(grid.GetItemText(1, 1), "a");
  EXPECT_EQ(grid.GetItemText(1, 3), "b");
  EXPECT_EQ(grid.GetItemText(3, 1), "c");
  EXPECT_EQ(grid.GetItemText(3, 3), "d");
  EXPECT_EQ(grid.GetItemText(2, 2), "r2c2");
}

TEST_F(ClipGrid, InternalCopyCarriesFormatsFormulasAndBlocks) {
  grid.SetItemBkColour(1, 1, 0x0000FF);
  grid.SetItemFormat(1, 2, DT_RIGHT);
  CellParam f("A1+1");
  grid.GetCell(1, 2)->SetFormula(f, 1);
  grid.MergeCells(2, 1, 2, 2);
  Select(1, 1, 2, 2);
  grid.OnEditCopy();

  grid.ResetSelectedRange();
  grid.SetItemState(3, 2, grid.GetItemState(3, 2) | GVS_SELECTED);
  grid.OnEditPaste();
  EXPECT_EQ(grid.GetItemText(3, 2), "r1c1");
  EXPECT_EQ(grid.GetItemBkColour(3, 2), 0x0000FFu);
  EXPECT_EQ(grid.GetItemFormat(3, 3) & DT_RIGHT, DT_RIGHT);
  EXPECT_EQ(grid.GetCell(3, 3)->GetFormula().m_sFormula, "A1+1");
  bool found = false;
  for (const CCellRange& r : grid.GetMergedRanges()) found |= r == CCellRange(4, 2, 4, 3);
  EXPECT_TRUE(found);
  // The pasted block is selected and the owner hears one end-edit with (-1, -1).
  EXPECT_EQ(grid.GetSelectedCellRange(), CCellRange(3, 2, 4, 3));
  ASSERT_FALSE(owner.notes.empty());
  EXPECT_EQ(owner.notes.back().code, LVN_ENDLABELEDITW);
  EXPECT_EQ(owner.notes.back().row, -1);
}

TEST_F(ClipGrid, TextFromAnotherProgramNeverReusesTheInternalCopy) {
  grid.SetItemBkColour(1, 1, 0x0000FF);
  Select(1, 1, 1, 2);
  grid.OnEditCopy();
  const std::string copied = grid.CopyTextFromGrid().at(plat::kClipText);
  // Struct of cases: what is on the clipboard when the paste runs.
  struct Case {
    const char* name;
    CGridModel::ClipFormats data;
  };
  const std::string staleMark = grid.CopyTextFromGrid().at(CGridModel::GridMimeType());
  const Case cases[] = {
      {"plain text of the same shape", PlainText("x\ty")},
      {"the very same text, without the mark", PlainText(copied)},
      {"the mark with other text", {{plat::kClipText, "x\ty"}, {CGridModel::GridMimeType(), staleMark}}},
      {"a foreign mark", {{plat::kClipText, copied}, {CGridModel::GridMimeType(), "quorvid-grid:1:2:3"}}},
  };
  int row = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(grid.PasteTextToGrid(CCellID(row, 1), c.data, true));
    EXPECT_NE(grid.GetItemBkColour(row, 1), 0x0000FFu);
    ++row;
  }
  // Through the clipboard: another program replaced it with plain text.
  plat::Ui().SetClipboard({{plat::kClipText, copied}});
  Select(5, 1, 5, 1);
  grid.OnEditPaste();
  EXPECT_EQ(grid.GetItemText(5, 1), "r1c1");
  EXPECT_NE(grid.GetItemBkColour(5, 1), 0x0000FFu);
}

TEST_F(ClipGrid, CutSkipsReadOnlyCellsAndEmptiesTheRestInRowOrder) {
  grid.SetItemState(1, 2, grid.GetItemState(1, 2) | GVS_READONLY);
  Select(1, 1, 2, 3);
  owner.notes.clear();
  grid.OnEditCut();
  for (int r = 1; r <= 2; ++r)
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(grid.GetItemText(r, c), (r == 1 && c == 2) ? "r1c2" : "") << r << c;
  std::vector<std::pair<int, int>> ended;
  for (const Note& n : owner.notes)
    if (n.code == LVN_ENDLABELEDITW) ended.emplace_back(n.row, n.col);
  const std::vector<std::pair<int, int>> expected{{1, 1}, {1, 3}, {2, 1}, {2, 2}, {2, 3}};
  EXPECT_EQ(ended, expected);
  EXPECT_TRUE(grid.GetModified(2, 2));
  // The text went to the clipboard first.
  std::string text;
  ASSERT_TRUE(plat::Ui().GetClipboard(plat::kClipText, text));
  EXPECT_EQ(text, "r1c1\tr1c2\tr1c3\nr2c1\tr2c2\tr2c3");
}

TEST_F(ClipGrid, RefusedEditsPutTheOldTextBack) {
  // The owner rejects the emptied cell: it keeps its text.
  owner.vetoRow = 2;
  owner.vetoCol = 2;
  Select(2, 1, 2, 2);
  grid.CutSelectedText();
  EXPECT_EQ(grid.GetItemText(2, 1), "");
  EXPECT_EQ(grid.GetItemText(2, 2), "r2c2");

  // A cell that refuses a pasted text keeps its own; its neighbours take theirs.
  ASSERT_TRUE(grid.SetCellType(3, 2, PLAT_RUNTIME_CLASS(PickyCell)));
  grid.SetModified(false, 3, 2);
  ASSERT_TRUE(grid.PasteTextToGrid(CCellID(3, 1), PlainText("ok\tbad\tfine"), true));
  EXPECT_EQ(grid.GetItemText(3, 1), "ok");
  EXPECT_EQ(grid.GetItemText(3, 2), "r3c2");
  EXPECT_EQ(grid.GetItemText(3, 3), "fine");
  EXPECT_FALSE(grid.GetModified(3, 2));
}

TEST_F(ClipGrid, PasteGrowsRowsTrimsFieldsAndReadsOtherLineEnds) {
  grid.SetRowHeightRaw(5, 33);
  ASSERT_TRUE(grid.PasteTextToGrid(CCellID(4, 3), PlainText(" a \tb\tc\tdropped\r\nd\r\ne"), true));
  EXPECT_EQ(grid.GetRowCount(), 7);
  EXPECT_EQ(grid.GetRowHeight(6), 33);
  EXPECT_EQ(grid.GetColumnCount(), 5);  // columns do not grow by default
  EXPECT_EQ(grid.GetItemText(4, 3), "a");
  EXPECT_EQ(grid.GetItemText(4, 4), "b");
  EXPECT_EQ(grid.GetItemText(5, 3), "d");
  EXPECT_EQ(grid.GetItemText(6, 3), "e");

  grid.m_bGrowCols = true;
  ASSERT_TRUE(grid.PasteTextToGrid(CCellID(1, 4), PlainText("x\ty\tz"), true));
  EXPECT_EQ(grid.GetColumnCount(), 7);
  EXPECT_EQ(grid.GetItemText(1, 6), "z");
}

TEST_F(ClipGrid, HugeOrBrokenDataLeavesTheTableAlone) {
  // Millions of lines would grow the grid past any sensible size: refused whole.
  std::string huge(30'000'000, '\n');
  EXPECT_FALSE(grid.PasteTextToGrid(CCellID(1, 1), PlainText(huge), true));
  EXPECT_EQ(grid.GetRowCount(), 6);
  EXPECT_EQ(grid.GetItemText(1, 1), "r1c1");
  // No text at all, or a bad target.
  EXPECT_FALSE(grid.PasteTextToGrid(CCellID(1, 1), {{CGridModel::GridMimeType(), "x"}}, true));
  EXPECT_FALSE(grid.PasteTextToGrid(CCellID(9, 9), PlainText("a"), true));
  // Bytes that are not UTF-8 and embedded zeros are only text.
  ASSERT_TRUE(grid.PasteTextToGrid(CCellID(1, 1), PlainText(std::string("\xff\xfe\0z", 4)), false));
  EXPECT_EQ(grid.GetItemText(1, 1), std::string("\xff\xfe\0z", 4));
  EXPECT_EQ(grid.GetItemText(2, 2), "r2c2");
}

TEST_F(ClipGrid, MoveDragPastesAtTheDropCellAndEmptiesTheSource) {
  // A drag run headless: the drop happens inside DoDragDrop, as in the window.
  struct DragGrid : CGridModel {
    using CGridModel::CGridModel;
    int DoDragDrop(const ClipFormats& data, int) override {
      OnDragEnter(data, false, dropPoint);
      OnDragOver(data, false, dropPoint);
      return OnDrop(data, DROPEFFECT_MOVE, dropPoint) ? DROPEFFECT_MOVE : DROPEFFECT_NONE;
    }
    QPoint dropPoint;
  } g(6, 5, 1, 1);
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 5; ++c) g.SetItemText(r, c, "r" + std::to_string(r) + "c" + std::to_string(c));
  g.EnableDragAndDrop(true);
  g.SetClientSize(800, 600);
  QRect rc;
  ASSERT_TRUE(g.GetCellRect(2, 2, &rc));
  g.dropPoint = rc.center();
  for (int r = 1; r <= 2; ++r)
    for (int c = 1; c <= 2; ++c) g.SetItemState(r, c, GVS_SELECTED);
  g.m_nDragSubMode = 0;
  g.OnBeginDrag();
  EXPECT_EQ(g.GetItemText(2, 2), "r1c1");
  EXPECT_EQ(g.GetItemText(2, 3), "r1c2");
  EXPECT_EQ(g.GetItemText(3, 2), "r2c1");
  EXPECT_EQ(g.GetItemText(3, 3), "r2c2");
  EXPECT_EQ(g.GetItemText(1, 1), "");
  EXPECT_EQ(g.GetItemText(1, 2), "");
  EXPECT_EQ(g.GetItemText(2, 1), "");
  EXPECT_EQ(g.GetItemState(2, 2) & GVS_DROPHILITED, 0u);

  // Text dropped from elsewhere (no drag of this grid) does nothing.
  g.m_nDragSubMode = -1;
  EXPECT_TRUE(g.OnDrop(PlainText("z"), CGridModel::DROPEFFECT_COPY, g.dropPoint));
  EXPECT_EQ(g.GetItemText(2, 2), "r1c1");
}

TEST_F(ClipGrid, CellSwapDragExchangesTwoCells) {
  grid.EnableDragAndDrop(true);
  grid.SetClientSize(800, 600);
  grid.m_bCellSwapDrag = true;
  grid.SetItemText(1, 1, "one");
  grid.SetItemText(3, 3, "three");
  QRect from, to;
  ASSERT_TRUE(grid.GetCellRect(1, 1, &from));
  ASSERT_TRUE(grid.GetCellRect(3, 3, &to));
  const auto data = PlainText("");
  EXPECT_NE(grid.OnDragEnter(data, false, from.center()), CGridModel::DROPEFFECT_NONE);
  grid.OnDragOver(data, false, to.center());
  grid.m_nDragSubMode = 0;
  owner.notes.clear();
  EXPECT_TRUE(grid.OnDrop(data, CGridModel::DROPEFFECT_MOVE, to.center()));
  EXPECT_EQ(grid.GetItemText(3, 3), "one");
  EXPECT_EQ(grid.GetItemText(1, 1), "three");
  ASSERT_FALSE(owner.notes.empty());
  EXPECT_EQ(owner.notes.back().code, CGridModel::GVN_CELLSWAPPED);
  EXPECT_EQ(owner.notes.back().row, 1);
}

}  // namespace

namespace {

// Tab-separated text as spreadsheets write it: a field holding a tab, a line break or a
// quote goes in quotes with its quotes doubled, and reads back whole.
TEST_F(ClipGrid, FieldsWithTabsBreaksAndQuotesTravelQuoted) {
  grid.SetItemText(1, 1, "tab\there");
  grid.SetItemText(1, 2, "two\nlines");
  grid.SetItemText(2, 1, "say \"hi\"");
  grid.SetItemText(2, 2, "plain");
  Select(1, 1, 2, 2);
  const auto data = grid.CopyTextFromGrid();
  EXPECT_EQ(data.at(plat::kClipText), "\"tab\there\"\t\"two\nlines\"\n\"say \"\"hi\"\"\"\tplain");

  // The same text from another program (no grid mark) fills the same cells.
  ASSERT_TRUE(grid.PasteTextToGrid(CCellID(3, 1), PlainText(data.at(plat::kClipText)), false));
  EXPECT_EQ(grid.GetItemText(3, 1), "tab\there");
  EXPECT_EQ(grid.GetItemText(3, 2), "two\nlines");
  EXPECT_EQ(grid.GetItemText(4, 1), "say \"hi\"");
  EXPECT_EQ(grid.GetItemText(4, 2), "plain");
  EXPECT_EQ(grid.GetItemText(5, 1), "r5c1") << "the quoted break adds no row";

  // Hand-written text: a quote inside an unquoted field is plain, a quote opened and
  // never closed is plain, a quoted field may be followed by more text.
  struct Case {
    const char* text;
    std::vector<std::string> row1;
  };
  const Case cases[] = {
      {"5\" pipe\tx", {"5\" pipe", "x"}},
      {"\"open\tx", {"\"open", "x"}},
      {"\"a\"\"b\"\t\"\"", {"a\"b", ""}},
      {"\"q\"rest\ty", {"qrest", "y"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    grid.SetItemText(1, 1, "old");
    grid.SetItemText(1, 2, "old");
    ASSERT_TRUE(grid.PasteTextToGrid(CCellID(1, 1), PlainText(c.text), false));
    EXPECT_EQ(grid.GetItemText(1, 1), c.row1[0]);
    EXPECT_EQ(grid.GetItemText(1, 2), c.row1[1]);
  }
}

}  // namespace
