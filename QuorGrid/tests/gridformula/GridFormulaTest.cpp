#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "QuorGrid/grid/CGridModel.h"
#include "QuorLocaleTest.h"
#include "QuorView/CVariableLib.h"

namespace {

// A formula cell at (r, c) with text f, evaluated at once.
void Formula(CGridModel& g, int r, int c, const std::string& f) {
  g.SetItemType(r, c, 6);
  g.SetItemFormula(r, c, CellParam(f));
}

std::string Shown(const CGridModel& g, int r, int c) { return g.GetCell(r, c)->GetText(); }

TEST(GridFormulaNames, NamesAndCellsRoundTripInBothLayouts) {
  EXPECT_EQ(CGridModel::GetCellNo(CCellID(3, 28)), "AB3");
  EXPECT_EQ(CGridModel::GetCellID("ab3"), CCellID(3, 28));
  EXPECT_EQ(CGridModel::GetCellNo(CCellID(-1, 2)), "");
  // Without numbered headings column 0 is "A" (it was named like column 2 before).
  EXPECT_EQ(CGridModel::GetCellNo(CCellID(0, 0), 0), "A0");
  EXPECT_EQ(CGridModel::GetCellNo(CCellID(5, 2), 0), "C5");
  EXPECT_EQ(CGridModel::GetCellID("A7", 0), CCellID(7, 0));
  // With them column 0 holds the row numbers and has no letters.
  EXPECT_EQ(CGridModel::GetCellNo(CCellID(1, 0), 1), "");
  for (int firstCol = 0; firstCol <= 1; ++firstCol)
    for (int col : {firstCol, 25 + firstCol, 26 + firstCol, 701 + firstCol, 702 + firstCol, 20000})
      EXPECT_EQ(CGridModel::GetCellID(CGridModel::GetCellNo(CCellID(12, col), firstCol), firstCol), CCellID(12, col))
          << col << " first " << firstCol;
  for (const char* bad : {"A1B", "12", "", "A", "A-1", "A1.5", "ZZZZZZZZZZ1", "A99999999999", "中1"})
    EXPECT_EQ(CGridModel::GetCellID(bad), CCellID(-1, -1)) << bad;

  CGridModel g(4, 4);
  EXPECT_EQ(g.GetFormulaCellNo(2, 0), "A2");
  EXPECT_EQ(g.GetCellNo(2, 0), "A2");  // the headings' label names the same cell
  g.m_bNumberedHeader = true;
  EXPECT_EQ(g.GetFormulaCellNo(2, 1), "A2");
  EXPECT_EQ(g.GetCellNo(2, 1), "A2");
}

TEST(GridFormulaNames, RectanglesExpandRowByRowAndHugeOnesAreRefused) {
  CellIDArray ids;
  ASSERT_EQ(CGridModel::GetCellArrayID(ids, "B3:A1"), 1);
  const CCellID want[] = {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}, {3, 2}};
  ASSERT_EQ(ids.GetSize(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ids[i], want[i]);
  CellIDArray none;
  EXPECT_EQ(CGridModel::GetCellArrayID(none, ":A1"), 0);
  EXPECT_EQ(CGridModel::GetCellArrayID(none, "A1:B2:C3"), 0);
  EXPECT_EQ(CGridModel::GetCellArrayID(none, "A1:ZZZZ99999"), 0);
  EXPECT_EQ(none.GetSize(), 0);
}

TEST(GridFormula, PiecesLiteralsAndValues) {
  CGridModel g(6, 4);
  g.SetItemText(1, 0, "2");
  g.SetItemText(1, 1, "3*2");
  g.SetItemText(2, 0, "abc");
  g.SetItemText(3, 0, "2.5");
  g.SetItemText(3, 1, "-0");
  struct Case {
    const char* formula;
    const char* shown;
  } cases[] = {
      {"=A1+B1", "8"},
      {"Sum = A1 + B1 = mm", "Sum8mm"},
      {"a==b", "a=b"},
      {"x=", "x#!空值"},
      {"=A2", "!A2#非法值"},
      {"=A3", "2.5"},
      {"=A3*2", "5"},
      {"=B3", "0"},
      {"=sum(A1:B1)", "8"},
      {"=max(A1:A3)", "!A1:A3#非法值"},  // A2 holds "abc"
      {"plain text", "plaintext"},
      {"=A1+", "Empty expression"},
      {"=A1)", "An operator is expected"},
      {"=*2", "Synatx error"},
  };
  for (const Case& c : cases) {
    Formula(g, 5, 3, c.formula);
    EXPECT_EQ(Shown(g, 5, 3), c.shown) << c.formula;
    EXPECT_EQ(g.GetItemText(5, 3), c.formula);  // the formula text keeps its spaces
  }
}

class GridFormulaComma : public quortest::CommaLocaleTest {};

TEST_F(GridFormulaComma, NumbersReadAndWriteUnderADecimalCommaLocale) {
  CGridModel g(3, 3);
  g.SetItemText(0, 0, "1.25");
  Formula(g, 0, 1, "=A0*2");
  EXPECT_EQ(Shown(g, 0, 1), "2.5");
}

TEST(GridFormula, RectangleVariablesHoldEachCellsValue) {
  CGridModel g(5, 3);
  g.m_bNumberedHeader = true;
  g.SetItemText(1, 1, "1");
  g.SetItemText(2, 1, "10");
  g.SetItemText(3, 1, "100");
  Formula(g, 4, 2, "=A1:A3");  // becomes "A1,A2,A3": not one number
  Formula(g, 4, 2, "=sum(a1:a3)-A2");
  EXPECT_EQ(Shown(g, 4, 2), "101");
  const CellParam p = g.GetItemFormula(4, 2);
  ASSERT_EQ(p.m_aUsedID.GetSize(), 3);
  for (int r = 1; r <= 3; ++r) EXPECT_TRUE(g.GetItemFormula(r, 1).HasID(CCellID(4, 2)));
}

TEST(GridFormula, SourceChangeUpdatesEveryDependantInOrder) {
  CGridModel g(8, 3);
  g.SetItemText(0, 0, "1");
  // Five formulas use A0; the last one also reads the first.
  for (int r = 1; r <= 4; ++r) Formula(g, r, 0, "=A0*" + std::to_string(r));
  Formula(g, 5, 0, "=A0+A1");
  EXPECT_EQ(Shown(g, 5, 0), "2");
  g.SetItemText(0, 0, "10");
  for (int r = 1; r <= 4; ++r) EXPECT_EQ(Shown(g, r, 0), std::to_string(10 * r));
  EXPECT_EQ(Shown(g, 5, 0), "20");
  // An edit through the checks recalculates too.
  ASSERT_TRUE(g.ValidateAndModifyCellContents(0, 0, "3"));
  EXPECT_EQ(Shown(g, 5, 0), "6");
  // A formula cell that turns back into text stops following its source.
  g.SetItemType(1, 0, 0);
  EXPECT_EQ(g.GetItemText(1, 0), "=A0*1");
  g.SetItemText(0, 0, "4");
  EXPECT_EQ(g.GetItemText(1, 0), "=A0*1");
  EXPECT_EQ(Shown(g, 2, 0), "8");
  EXPECT_EQ(Shown(g, 5, 0), "!A1#非法值");
}

TEST(GridFormula, LoopsShowTheLoopTextAndLongChainsDoNot) {
  CGridModel g(305, 4);
  // Two cells that read each other.
  Formula(g, 0, 1, "=B1+1");
  Formula(g, 1, 1, "=B0+1");
  EXPECT_EQ(Shown(g, 1, 1), "!#死循环");
  EXPECT_EQ(Shown(g, 0, 1), "!#死循环");
  EXPECT_EQ(g.FlashFormula(0, 1), 0);
  EXPECT_EQ(g.FindFormulaLoopCell(CCellID(0, 1)), 1);
  // Mending one side ends the loop for both.
  Formula(g, 0, 1, "=5");
  EXPECT_EQ(Shown(g, 0, 1), "5");
  EXPECT_EQ(Shown(g, 1, 1), "6");
  EXPECT_EQ(g.FindFormulaLoopCell(CCellID(0, 1)), 0);
  // A cell that reads itself.
  Formula(g, 2, 1, "=B2+1");
  EXPECT_EQ(Shown(g, 2, 1), "!#死循环");

  // A running total over 201 rows and one cell read by 300 formulas are no loops.
  g.SetItemText(0, 0, "1");
  for (int r = 1; r <= 201; ++r) Formula(g, r, 0, "=A" + std::to_string(r - 1) + "+1");
  EXPECT_EQ(Shown(g, 201, 0), "202");
  g.SetItemText(0, 3, "2");
  for (int r = 0; r < 300; ++r) Formula(g, r, 2, "=D0*" + std::to_string(r));
  g.SetItemText(0, 3, "3");
  EXPECT_EQ(Shown(g, 299, 2), "897");
  EXPECT_EQ(g.FindFormulaLoopCell(CCellID(0, 3)), 0);
  g.SetItemText(0, 0, "0");
  EXPECT_EQ(Shown(g, 201, 0), "201");
}

TEST(GridFormula, DiamondEvaluatesEachCellOnceAfterBothInputs) {
  // A0 feeds B0 and C0, which both feed D0: D0 must see the new values of both.
  CGridModel g(1, 4);
  g.SetItemText(0, 0, "1");
  Formula(g, 0, 1, "=A0+1");
  Formula(g, 0, 2, "=A0*10");
  Formula(g, 0, 3, "=B0+C0");
  g.SetItemText(0, 0, "2");
  EXPECT_EQ(Shown(g, 0, 3), "23");
}

TEST(GridFormula, LongChainRecalculatesWithoutDeepRecursion) {
  const int n = 100000;
  CGridModel g(n, 1);
  g.SetItemText(0, 0, "0");
  for (int r = 1; r < n; ++r) Formula(g, r, 0, "=A" + std::to_string(r - 1) + "+1");
  EXPECT_EQ(Shown(g, n - 1, 0), std::to_string(n - 1));
  g.SetItemText(0, 0, "5");
  EXPECT_EQ(Shown(g, n - 1, 0), std::to_string(n + 4));
}

TEST(GridFormula, SharedVariablesSurviveAndAreReadButNeverWritten) {
  CVariableLib* lib = variableLib_getPtr();
  lib->Add("gridFormulaRate", 4.0);
  const int before = lib->GetCount();
  CGridModel g(2, 2);
  g.SetItemText(0, 0, "3");
  Formula(g, 0, 1, "=A0*gridFormulaRate+pi-pi");
  EXPECT_EQ(Shown(g, 0, 1), "12");
  EXPECT_EQ(lib->GetCount(), before);
  EXPECT_EQ(lib->GetValueOf("gridFormulaRate"), 4.0);
  EXPECT_EQ(lib->GetTypeOf("A0"), 0);  // cell values stay in the evaluation's own scope
}

TEST(GridFormula, XDataAndFormulaItemsKeepTheirRecords) {
  CGridModel g(2, 2);
  BillRecord rec;
  rec.Add(BillItem("k", "v", ""));
  EXPECT_EQ(g.SetItemXData(1, 1, rec), 1);
  EXPECT_EQ(g.GetItemXData(1, 1), rec);
  BillRecord out;
  EXPECT_EQ(g.GetItemXData(1, 1, out), 1);
  EXPECT_EQ(out, rec);
  // A cell that does not exist gives empty records and changes nothing.
  EXPECT_EQ(g.SetItemFormula(7, 7, CellParam("=1")), 1);
  EXPECT_EQ(g.GetItemFormula(7, 7).m_sFormula, "");
}

}  // namespace

namespace {
std::string FormulaText(const CGridModel& g, int r, int c) { return g.GetItemFormula(r, c).m_sFormula; }
}  // namespace

// References stay on their cells when rows and columns come and go, as in a spreadsheet:
// the formula text names the new places, later edits of the sources still reach the
// formula, and a reference to a deleted cell shows "#REF!".
TEST(GridFormula, ReferencesFollowInsertedAndDeletedLines) {
  CGridModel g(8, 4);
  g.SetItemText(1, 0, "2");  // A1
  g.SetItemText(2, 0, "3");  // A2
  g.SetItemText(3, 0, "5");  // A3
  g.SetItemText(1, 1, "7");  // B1
  Formula(g, 5, 2, "s=A1+A3=|=sum(A1:A3)=|=B1*2=");  // C5
  ASSERT_EQ(Shown(g, 5, 2), "s7|10|14");

  struct Step {
    const char* what;
    std::function<void()> run;
    CCellID formulaAt;
    const char* formula;
    const char* shown;
  };
  const std::vector<Step> steps = {
      {"a row above everything", [&] { g.InsertRow("", 0); }, {6, 2}, "s=A2+A4=|=sum(A2:A4)=|=B2*2=",
       "s7|10|14"},
      {"a row inside the rectangle", [&] { g.InsertRow("", 3); }, {7, 2}, "s=A2+A5=|=sum(A2:A5)=|=B2*2=",
       "s7|10|14"},
      {"a column before A", [&] { g.InsertColumn("", 0, 0); }, {7, 3}, "s=B2+B5=|=sum(B2:B5)=|=C2*2=",
       "s7|10|14"},
      {"the row inserted inside", [&] { g.DeleteRow(3); }, {6, 3}, "s=B2+B4=|=sum(B2:B4)=|=C2*2=",
       "s7|10|14"},
      {"the row|A3's value", [&] { g.DeleteRow(4); }, {5, 3}, "s=B2+#REF!=|=sum(B2:B3)=|=C2*2=",
       "s#REF!|5|14"},
      {"the column|B1's value", [&] { g.DeleteColumn(2); }, {5, 2}, "s=B2+#REF!=|=sum(B2:B3)=|=#REF!*2=",
       "s#REF!|5|#REF!"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.run();
    EXPECT_EQ(FormulaText(g, s.formulaAt.row, s.formulaAt.col), s.formula);
    EXPECT_EQ(Shown(g, s.formulaAt.row, s.formulaAt.col), s.shown);
  }
  // The dependency lists moved too: a source edit still reaches the formula.
  g.SetItemText(2, 1, "20");
  EXPECT_EQ(Shown(g, 5, 2), "s#REF!|23|#REF!");
}

// Undo of a deletion brings back the formulas as they read before it.
TEST(GridFormula, UndoOfADeletionRestoresTheReferences) {
  CGridModel g(6, 3);
  g.SetItemText(1, 0, "4");
  g.SetItemText(2, 0, "6");
  Formula(g, 4, 1, "=A1*A2=");
  g.SetUndoEnabled(true);
  g.ResetDo();
  g.DeleteRow(2);
  EXPECT_EQ(FormulaText(g, 3, 1), "=A1*#REF!=");
  g.Undo();
  EXPECT_EQ(FormulaText(g, 4, 1), "=A1*A2=");
  EXPECT_EQ(Shown(g, 4, 1), "24");
  g.SetItemText(2, 0, "7");
  EXPECT_EQ(Shown(g, 4, 1), "28");
  g.Redo();
  EXPECT_EQ(FormulaText(g, 3, 1), "=A1*#REF!=");
}

// Sorting moves whole rows: references follow the cells they named, from formulas
// outside the sorted rows and inside them alike; a rectangle over all the sorted rows
// or within one row keeps its cells, and one over a scattered part stays where it is.
TEST(GridFormula, ReferencesFollowSortedRowsAndUndoPutsTheTextsBack) {
  // A: values, B: each row's value times D6; row 6 holds the totals and the factor.
  CGridModel g(7, 4, 1, 0);
  const char* values[] = {"30", "10", "50", "20", "40"};
  for (int r = 1; r <= 5; ++r) g.SetItemText(r, 0, values[r - 1]);
  g.SetItemText(6, 3, "3");
  for (int r = 1; r <= 5; ++r) Formula(g, r, 1, "=A" + std::to_string(r) + "*D6=");
  Formula(g, 6, 0, "=sum(A1:A5)=");
  Formula(g, 6, 2, "=A2+B4=|=sum(A4:B4)=|=sum(A2:A3)=");
  g.SetUndoEnabled(true);
  g.ResetDo();

  struct Sheet {
    std::vector<std::string> a, b;
    const char* total;
    const char* mixed;
    const char* mixedShown;
  };
  auto check = [&](const Sheet& want) {
    for (int r = 1; r <= 5; ++r) {
      SCOPED_TRACE(r);
      EXPECT_EQ(Shown(g, r, 0), want.a[r - 1]);
      EXPECT_EQ(FormulaText(g, r, 1), "=A" + std::to_string(r) + "*D6=");  // its own row's value
      EXPECT_EQ(Shown(g, r, 1), want.b[r - 1]);
    }
    EXPECT_EQ(FormulaText(g, 6, 0), "=sum(A1:A5)=");
    EXPECT_EQ(Shown(g, 6, 0), want.total);
    EXPECT_EQ(FormulaText(g, 6, 2), want.mixed);
    EXPECT_EQ(Shown(g, 6, 2), want.mixedShown);
  };
  const Sheet original{{"30", "10", "50", "20", "40"}, {"90", "30", "150", "60", "120"}, "150",
                       "=A2+B4=|=sum(A4:B4)=|=sum(A2:A3)=", "70|80|60"};
  // Ascending: old rows 2, 4, 1, 5, 3. A2 went to row 1, B4 and row 4 to row 2; rows 2
  // and 3 went to rows 1 and 5.
  const Sheet ascending{{"10", "20", "30", "40", "50"}, {"30", "60", "90", "120", "150"}, "150",
                        "=A1+B2=|=sum(A2:B2)=|=sum(A2:A3)=", "70|80|50"};
  // Descending: old rows 3, 5, 1, 4, 2. A2 went to row 5, row 4 stayed.
  const Sheet descending{{"50", "40", "30", "20", "10"}, {"150", "120", "90", "60", "30"}, "150",
                         "=A5+B4=|=sum(A4:B4)=|=sum(A2:A3)=", "70|80|70"};
  check(original);

  const struct {
    bool ascending;
    const Sheet& sheet;
  } cases[] = {{true, ascending}, {false, descending}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ascending ? "ascending" : "descending");
    ASSERT_TRUE(g.SortItems(CGridModel::pfnCellNumericCompare, 0, c.ascending, 0, 1, 5));
    check(c.sheet);
    g.Undo();
    check(original);
    g.Redo();
    check(c.sheet);
    g.Undo();
    check(original);
  }

  // The dependency lists moved with the cells: an edit of a moved source still reaches
  // every formula that reads it.
  ASSERT_TRUE(g.SortItems(CGridModel::pfnCellNumericCompare, 0, true, 0, 1, 5));
  g.SetItemText(1, 0, "11");  // was A2
  EXPECT_EQ(Shown(g, 1, 1), "33");
  EXPECT_EQ(Shown(g, 6, 0), "151");
  EXPECT_EQ(Shown(g, 6, 2), "71|80|50");
}
