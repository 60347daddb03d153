/*
 * Checks single grid cells: their defaults, own and inherited fonts, types and formulas,
 * assignment, merge flags and reset. A cell asks its grid's default cell for what it has not set
 * itself, so the tests of inherited values tie the cell to a CGridModel first. Merging has two
 * sides: a head cell holds the range of its block, and a covered cell holds the id of that head.
 */
#include <gtest/gtest.h>

#include "QuorGrid/grid/CGridModel.h"
#include "QuorGrid/grid/GridFont.h"

namespace {

TEST(GridCell, NewCellDefaultsAndFallbacksToItsDefaultCell) {
  CGridCell cell;
  EXPECT_EQ(cell.GetText(), "");
  EXPECT_EQ(cell.GetImage(), -1);
  EXPECT_EQ(cell.GetFormat(), DT_CENTER | DT_VCENTER);
  EXPECT_EQ(cell.GetTextClr(), 0u);
  EXPECT_EQ(cell.GetBackClr(), 0xFFFFFFu);
  // Without a grid there is no default cell to ask.
  EXPECT_EQ(cell.GetMargin(), 0u);
  EXPECT_EQ(cell.GetFont(), nullptr);

  CGridModel g(1, 1);
  cell.SetGrid(&g);
  const CGridCellBase* def = g.GetDefaultCell(false, false);
  EXPECT_EQ(cell.GetMargin(), def->GetMargin());
  // Compares pointers: the cell returns the default cell's own font, not an equal copy.
  EXPECT_EQ(cell.GetFont(), def->GetFont());
  def = g.GetDefaultCell(false, false);
  const_cast<CGridCellBase*>(def)->SetFormat(DT_RIGHT | DT_BOTTOM);
  // This value means no format of its own, so GetFormat answers with the one just set on the
  // default cell.
  cell.SetFormat(0xFFFFFFFFu);
  EXPECT_EQ(cell.GetFormat(), DT_RIGHT | DT_BOTTOM);
}

TEST(GridCell, OwnFontComesAndGoes) {
  CGridModel g(1, 1);
  CGridCellBase* cell = g.GetCell(0, 0);
  LOGFONTW lf;
  // A negative lfHeight gives the character height in pixels, hence the pixel size of 20 below.
  lf.lfHeight = -20;
  GridFont::SetFaceName(lf, "Mono");
  cell->SetFont(&lf);
  EXPECT_FALSE(cell->IsDefaultFont());
  EXPECT_EQ(cell->GetFont()->lfHeight, -20);
  EXPECT_EQ(cell->GetFontObject()->pixelSize(), 20);
  // A null font drops the cell's own one, and both getters return the default cell's objects
  // again.
  cell->SetFont(nullptr);
  EXPECT_TRUE(cell->IsDefaultFont());
  EXPECT_EQ(cell->GetFont(), g.GetDefaultCell(false, false)->GetFont());
  EXPECT_EQ(cell->GetFontObject(), g.GetDefaultCell(false, false)->GetFontObject());
}

TEST(GridDefaultCell, ReadOnlyAlwaysAndMeasuredWithoutDisplay) {
  CGridDefaultCell def;
  EXPECT_TRUE(def.GetState() & GVS_READONLY);
  // The read-only flag comes back whatever state is set, and data is ignored in the same way.
  def.SetState(0);
  EXPECT_TRUE(def.GetState() & GVS_READONLY);
  def.SetData(5);
  EXPECT_EQ(def.GetData(), 0);
  EXPECT_EQ(def.GetTextClr(), CLR_DEFAULT);
  EXPECT_EQ(def.GetBackClr(), CLR_DEFAULT);
  // No display in this program: the fixed measures.
  EXPECT_EQ(def.GetMargin(), 3u);
  EXPECT_EQ(def.GetWidth(), 40);
  EXPECT_EQ(def.GetHeight(), 16);
  def.SetWidth(1);
  // A null font neither measures the cell again, so the width of 1 stays, nor leaves it without a
  // font.
  def.SetFont(nullptr);
  EXPECT_EQ(def.GetWidth(), 1);
  EXPECT_NE(def.GetFont(), nullptr);
  EXPECT_NE(def.GetFontObject(), nullptr);
}

TEST(GridCell, TypePropertyMovesTextAndFormula) {
  CGridCell cell;
  cell.SetText("1+2");
  // Type 7 is refused and the cell keeps type 0.
  cell.SetType(7);
  EXPECT_EQ(cell.GetType(), 0);
  // Type 6 moves the text into the formula; going back to 0 moves it back and empties the formula.
  cell.SetType(6);
  EXPECT_EQ(cell.GetType(), 6);
  EXPECT_EQ(cell.GetFormula().m_sFormula, "1+2");
  cell.SetType(0);
  EXPECT_EQ(cell.GetText(), "1+2");
  EXPECT_EQ(cell.GetFormula().m_sFormula, "");
}

TEST(GridCell, TemplateTextComposition) {
  struct Case {
    const char* formula;
    const char* own;
    const char* expect;
  };
  // The own text replaces the markers and the name between them; without own text the name shows
  // as [@name]. If the pair is incomplete or reversed, the own text stands alone, even when empty.
  const Case cases[] = {
      {"L=<<<len>>>m", "", "L=[@len]m"},
      {"L=<<<len>>>m", "12", "L=12m"},
      {"<<<a>>>", "", "[@a]"},
      {"only <<< one", "own", "own"},
      {">>>x<<<", "own", "own"},
      {"no markers", "", ""},
  };
  for (const Case& c : cases) {
    CGridCell cell;
    cell.SetText(c.own);
    CellParam p;
    p.m_sFormula = c.formula;
    cell.SetFormula(p, 1);
    cell.SetType(2);
    EXPECT_EQ(cell.GetText(), c.expect) << c.formula << " / " << c.own;
  }
}

TEST(GridCell, AssignmentCarriesMergeAndFormulaButNotTypeOrPicture) {
  CGridCell src;
  src.SetText("t");
  src.SetBackClr(0x010203);
  src.SetMargin(7);
  src.SetMergeRange(CCellRange(1, 1, 2, 2));
  CellParam p;
  p.m_sFormula = "f";
  src.SetFormula(p, 1);
  src.SetType(5);
  src.GetPreImagePtr()->m_sImgName = "pic";
  src.Show(false);

  CGridCell dst;
  dst = src;
  EXPECT_EQ(dst.GetText(), "t");
  EXPECT_EQ(dst.GetBackClr(), 0x010203u);
  EXPECT_EQ(dst.GetMargin(), 7u);
  EXPECT_EQ(dst.GetMergeRange(), CCellRange(1, 1, 2, 2));
  EXPECT_TRUE(dst.IsMerged());
  EXPECT_EQ(dst.GetFormula().m_sFormula, "f");
  // The source had type 5 and a picture named "pic"; dst still shows the values of a new cell,
  // while the hidden state did come across.
  EXPECT_EQ(dst.GetType(), 0);
  EXPECT_EQ(dst.GetPreImage().m_sImgName, "");
  EXPECT_FALSE(dst.IsShow());
}

TEST(GridCell, MergeFlags) {
  CGridCell cell;
  EXPECT_FALSE(cell.IsMerged());
  // A range of one cell does not count as a merge.
  cell.SetMergeRange(CCellRange(3, 3, 3, 3));
  EXPECT_FALSE(cell.IsMerged());
  cell.SetMergeRange(CCellRange());
  cell.SetMergeCellID(CCellID(0, 0));
  EXPECT_TRUE(cell.IsMergeWithOthers());
  EXPECT_FALSE(cell.IsMerged());
  cell.Show(false);
  // UnMerge also shows the cell again, since a covered cell may have been hidden.
  cell.UnMerge();
  EXPECT_FALSE(cell.IsMergeWithOthers());
  EXPECT_EQ(cell.GetMergeCellID(), CCellID(-1, -1));
  EXPECT_TRUE(cell.IsShow());
}

TEST(GridCell, ResetForgetsTheGridAndSettings) {
  CGridModel g(1, 1);
  CGridCellBase* cell = g.GetCell(0, 0);
  cell->SetText("x");
  cell->SetState(GVS_SELECTED);
  cell->SetTextHeight(5.5);
  EXPECT_DOUBLE_EQ(cell->GetTextHeight(), 5.5);
  cell->Reset();
  EXPECT_EQ(cell->GetGrid(), nullptr);
  EXPECT_EQ(cell->GetText(), "");
  EXPECT_EQ(cell->GetState(), 0u);
  // The cell still belongs to g, so the link that Reset cleared is put back.
  cell->SetGrid(&g);
}

TEST(GridCell, CursorKinds) {
  CGridCell cell;
  EXPECT_EQ(cell.OnSetCursor(), 5001);
  cell.SetState(GVS_FIXED | GVS_FIXEDCOL);
  EXPECT_EQ(cell.OnSetCursor(), 5000);
  // With both the row and the column flag the result is a third value, not the one for a fixed
  // column.
  cell.SetState(GVS_FIXED | GVS_FIXEDROW | GVS_FIXEDCOL);
  EXPECT_EQ(cell.OnSetCursor(), 5003);
}

}  // namespace
