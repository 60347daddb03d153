// The default-value editor's grid logic on a headless grid model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorFrame/CDefVarEdit.h"
#include "QuorFrame/CDefVarTextFile.h"
#include "QuorGrid/CTableParam.h"
#include "QuorGrid/grid/CGridModel.h"
#include "QuorTestUtil.h"
#include "UiRecorder.h"

namespace {

// Type and state together choose the layout of the editor. In these tests 0,0 and 1,0 give a plain
// value list, 1,1 a point list, 2,2 a choice table and 2,0 a value table.
JVariable Var(int type, int stat, const std::string& name = "v") {
  JVariable v;
  v.m_nType = type;
  v.m_nStat = stat;
  v.m_sName = name;
  return v;
}

// Every element copies the prototype and differs only in its text. The number in m_dValue is not
// filled in here.
JVariableArray ListOf(const JVariable& proto, const std::vector<std::string>& values) {
  JVariableArray list;
  for (const std::string& s : values) {
    JVariable e(proto);
    e.m_sValue = s;
    list.Add(e);
  }
  return list;
}

std::vector<std::string> Values(const JVariableArray& list) {
  std::vector<std::string> out;
  for (const JVariable& v : list) out.push_back(v.m_sValue);
  return out;
}

// The order of the members matters: edit holds the address of grid, and scoped that of ui, so each
// is declared after the object it points to and destroyed before it.
class DefVarEdit : public ::testing::Test {
 protected:
  void Open(const JVariable& var, const JVariableArray& list, int mode = 0) {
    edit.m_var = var;
    edit.m_arrVar = list;
    edit.m_nMode = mode;
    // Start builds the grid from the members set above, so it comes last.
    edit.Start();
  }
  // Column 0 holds the row number, so a row's selection starts at column 1.
  void SelectRow(int r) { grid.SetSelectedRange(r, 1, r, grid.GetColumnCount() - 1); }
  std::string Text(int r, int c) const { return grid.GetItemText(r, c, 0); }
  JVariableArray Read() {
    // Reads into a copy, so that looking at the grid does not alter the editor's own array.
    JVariableArray out = edit.m_arrVar;
    edit.ReadGrid(out);
    return out;
  }

  CGridModel grid;
  CDefVarEdit edit{&grid};
  plat::UiRecorder ui;
  plat::ScopedUiHost scoped{&ui};
};

TEST_F(DefVarEdit, ValueListKeepsOnePlaceholderAndReadsTypedValues) {
  Open(Var(1, 0), JVariableArray());
  // A value list has no heading row: row 0 is already the first value, or the placeholder when the
  // list is empty. Point lists and tables have their headings in row 0.
  ASSERT_EQ(grid.GetRowCount(), 1);
  EXPECT_EQ(Text(0, 1), CDefVarEdit::kNewRow);
  EXPECT_TRUE(Read().GetSize() == 0);
  EXPECT_FALSE(edit.IsChanged());

  grid.SetItemText(0, 1, "甲");
  // Text typed over the placeholder makes that row a value, and ending the edit adds a new
  // placeholder below it with the next number.
  edit.OnEndEdit();
  ASSERT_EQ(grid.GetRowCount(), 2);
  EXPECT_EQ(Text(1, 1), CDefVarEdit::kNewRow);
  EXPECT_EQ(Text(1, 0), "2");
  EXPECT_EQ(Values(Read()), std::vector<std::string>{"甲"});
  EXPECT_TRUE(edit.IsChanged());
}

TEST_F(DefVarEdit, EmptyValueCellsCountOnlyAboveAText) {
  Open(Var(1, 0), ListOf(Var(1, 0), {"a", "", "", "b", "", ""}));
  // Placeholder follows the two trailing empties.
  EXPECT_EQ(Values(Read()), (std::vector<std::string>{"a", "", "b", ""}));
  grid.SetRowCount(6);  // the placeholder gone
  // With nothing below them, both empties at the end are dropped.
  EXPECT_EQ(Values(Read()), (std::vector<std::string>{"a", "", "b"}));
}

TEST_F(DefVarEdit, PointRowsReadBackAsCoordinateTexts) {
  Open(Var(1, 1), JVariableArray());
  ASSERT_EQ(grid.GetColumnCount(), 4);
  EXPECT_EQ(Text(0, 1), "X");
  EXPECT_EQ(Text(0, 3), "Z");
  struct Row {
    const char *x, *y, *z;
  } rows[] = {{"", "", "5"},
              {"1", "", "5"},
              {"1", "", ""},
              {"500000.25", "4000000.5", "12"},
              {CDefVarEdit::kNewRow, "", ""}};
  grid.SetRowCount(1 + 5);
  for (int i = 0; i < 5; ++i) {
    grid.SetItemText(i + 1, 1, rows[i].x);
    grid.SetItemText(i + 1, 2, rows[i].y);
    grid.SetItemText(i + 1, 3, rows[i].z);
  }
  // Gaps before the last filled cell become 0 and empty cells after it are left off, so a lone Z
  // of 5 reads "0,0,5" and a lone X of 1 reads "1". The placeholder row gives no value.
  EXPECT_EQ(Values(Read()),
            (std::vector<std::string>{"0,0,5", "1,0,5", "1", "500000.25,4000000.5,12"}));
}

TEST_F(DefVarEdit, PointValuesWithMorePartsSurviveTheGrid) {
  Open(Var(1, 1), ListOf(Var(1, 1), {"1,2,3,4", "7,8"}));
  // The text is split into three parts at most and the rest stays together in the Z column, so
  // joining the cells gives back "1,2,3,4". "7,8" leaves Z empty and does not grow a third part.
  EXPECT_EQ(Text(1, 3), "3,4");
  EXPECT_EQ(Values(Read()), (std::vector<std::string>{"1,2,3,4", "7,8"}));
}

TEST_F(DefVarEdit, NumberDefaultsKeepWhatWasTyped) {
  Open(Var(0, 0), ListOf(Var(0, 0), {"1.5"}));
  grid.SetItemText(1, 1, "约3");
  edit.OnEndEdit();
  const JVariableArray back = Read();
  EXPECT_EQ(Values(back), (std::vector<std::string>{"1.5", "约3"}));
  // ListOf set only the text, so this number comes from the editor. 约3 is no number but is kept as
  // it was typed.
  EXPECT_DOUBLE_EQ(back.GetAt(0).m_dValue, 1.5);
}

TEST_F(DefVarEdit, ChoiceTableHeadsColumnsByMembersAndDropsThePlaceholder) {
  JVariableArray list;
  JVariable a = Var(0, 0, "a");
  a.m_sInfo = "长";
  a.m_sUnit = "m";
  JVariable b = Var(1, 0, "b");
  // In a choice table the elements of the list are the columns, and the rows lie in m_sets: cell 0
  // is the name of the choice, the cells after it are the members' values.
  list.Add(a);
  list.Add(b);
  list.m_sets.InsertItem(0, 0, sCellText("小"));
  list.m_sets.InsertItem(0, 1, sCellText("1"));
  list.m_sets.InsertItem(0, 2, sCellText("x"));
  list.m_sets.ReviseItemRC();
  Open(Var(2, 2), list);
  ASSERT_EQ(grid.GetColumnCount(), 4);
  EXPECT_EQ(Text(0, 1), CDefVarEdit::kChoiceName);
  // A heading is the member's number, its info text and its unit in brackets. b has neither info
  // nor unit, so its name is used.
  EXPECT_EQ(Text(0, 2), "1.长(m)");
  EXPECT_EQ(Text(0, 3), "2.b");
  EXPECT_EQ(Text(1, 1), "小");
  ASSERT_EQ(grid.GetRowCount(), 3);
  EXPECT_EQ(Text(2, 1), CDefVarEdit::kNewRow);

  // A name alone is a row; values typed into the placeholder make it one too.
  grid.SetItemText(2, 3, "y");
  edit.OnEndEdit();
  // The row became a choice through a value alone, so the placeholder text is wiped from its name
  // cell and must not end up as a name.
  EXPECT_EQ(Text(2, 1), "");
  EXPECT_EQ(Text(3, 1), CDefVarEdit::kNewRow);
  grid.SetItemText(3, 1, "大");
  edit.OnEndEdit();
  const CTableParam t = Read().m_sets;
  ASSERT_EQ(t.GetSize(), 3);
  EXPECT_EQ(t.GetItem(1, 0).m_sText, "");
  EXPECT_EQ(t.GetItem(1, 2).m_sText, "y");
  EXPECT_EQ(t.GetItem(2, 0).m_sText, "大");
  // The columns are the name and the two members. The placeholder is not counted among the rows.
  EXPECT_EQ(CDefVarEdit::GetSizeText(Read()), "3行3列");
}

TEST_F(DefVarEdit, DeletingThePlaceholderKeepsEveryEntryAndBringsItBack) {
  Open(Var(1, 0), ListOf(Var(1, 0), {"a", "b", "c"}));
  ASSERT_EQ(grid.GetRowCount(), 4);
  SelectRow(3);
  // The question counts from 1, so grid row 3 is shown as 4.
  EXPECT_EQ(edit.GetDeleteQuestion(), "确定删除第 4 行？");
  // The placeholder counts as a deleted row, although a new one takes its place at once.
  EXPECT_EQ(edit.DeleteSelectedRows(), 1);
  ASSERT_EQ(grid.GetRowCount(), 4);
  EXPECT_EQ(Text(3, 1), CDefVarEdit::kNewRow);
  EXPECT_EQ(Values(Read()), (std::vector<std::string>{"a", "b", "c"}));

  // A run of rows and a single one, then the numbers follow the rows left.
  grid.SetSelectedRange(0, 1, 1, 1);
  EXPECT_EQ(edit.GetDeleteQuestion(), "确定删除第 1~2 行？");
  EXPECT_EQ(edit.DeleteSelectedRows(), 2);
  EXPECT_EQ(Values(Read()), std::vector<std::string>{"c"});
  EXPECT_EQ(Text(0, 0), "1");
  EXPECT_EQ(Text(1, 0), "2");
  EXPECT_EQ(Text(1, 1), CDefVarEdit::kNewRow);
}

TEST_F(DefVarEdit, InsertAndAddPlaceRowsAroundTheSelection) {
  struct Case {
    int kind;  // 0 value list, 1 point list
    int add;
    int select;  // grid row, -1 none
    std::vector<std::string> expected;
  } cases[] = {
      {0, 0, 1, {"a", "", "", "b", "c"}},  {0, 1, 1, {"a", "b", "", "", "c"}},
      {0, 0, -1, {"a", "b", "c", "", ""}}, {1, 0, 1, {"", "", "a", "b", "c"}},
      {1, 1, 3, {"a", "b", "c", "", ""}},
  };
  // Grid row 1 is the second value in a value list but the first in a point list, whose row 0 is
  // the heading. Inserting before it therefore puts the blanks after a in the first case and
  // before a in the fourth. With no selection they go to the end, ahead of the placeholder.
  for (const Case& c : cases) {
    const JVariable var = c.kind == 0 ? Var(1, 0) : Var(1, 1);
    Open(var, ListOf(var, {"a", "b", "c"}));
    // The number of rows that one InsertRows call adds.
    edit.m_nVarCount = 2;
    grid.ResetSelectedRange();
    if (c.select >= 0) SelectRow(c.select);
    EXPECT_EQ(edit.InsertRows(c.add), 1);
    // Blank elements stand as long as text follows them.
    EXPECT_EQ(Values(edit.m_arrVar), c.expected) << c.kind << c.add << c.select;
    EXPECT_TRUE(grid.GetRowCount() > 0 && Text(grid.GetRowCount() - 1, 1) == CDefVarEdit::kNewRow);
  }
  // A negative count inserts nothing, and the field is set back to 0.
  edit.m_nVarCount = -3;
  EXPECT_EQ(edit.InsertRows(0), 0);
  EXPECT_EQ(edit.m_nVarCount, 0);
}

TEST_F(DefVarEdit, ChoiceRowsGoBeforeThePlaceholderOrAroundTheSelection) {
  JVariableArray list;
  JVariable member = Var(0, 0, "a");
  list.Add(member);
  for (const char* name : {"x", "y"})
    list.m_sets.InsertItem(list.m_sets.GetSize(), 0, sCellText(name));
  list.m_sets.ReviseItemRC();
  Open(Var(2, 2), list);
  grid.ResetSelectedRange();
  edit.m_nVarCount = 1;
  edit.InsertRows(0);  // nothing selected: before the placeholder
  SelectRow(1);
  edit.InsertRows(1);  // after row 1
  // The rows start as x, y, placeholder. The first insert gives x, y, blank, placeholder, and the
  // second puts a blank after x. With the heading that makes six.
  ASSERT_EQ(grid.GetRowCount(), 6);
  const char* names[] = {"x", "", "y", "", CDefVarEdit::kNewRow};
  for (int r = 1; r < 6; ++r) {
    EXPECT_EQ(Text(r, 1), names[r - 1]) << r;
    EXPECT_EQ(Text(r, 0), std::to_string(r));
  }
}

TEST_F(DefVarEdit, ValueTableSizesAndApply) {
  JVariable live = Var(2, 0, "g");
  JVariableArray list;
  list.m_sets.InsertItem(0, 0, sCellText("1"));
  list.m_sets.InsertItem(1, 2, sCellText("z"));
  list.m_sets.ReviseItemRC();
  // Apply writes its result into the variable behind this pointer, which stays owned by the caller
  // and must outlive the editor's use of it.
  edit.m_pVar = &live;
  Open(Var(2, 0, "g"), list, 1);
  EXPECT_EQ(edit.m_nRowCount, 2);
  EXPECT_EQ(edit.m_nColCount, 3);
  // The cells at 0,0 and 1,2 span 2 rows by 3 columns. The grid adds a heading row and a number
  // column, and a value table has no placeholder, so it is 3 by 4. Grid cell 1,2 edited below is
  // therefore table cell 0,1.
  ASSERT_EQ(grid.GetRowCount(), 3);
  ASSERT_EQ(grid.GetColumnCount(), 4);
  EXPECT_EQ(Text(2, 3), "z");
  grid.SetItemText(1, 2, "新");
  EXPECT_TRUE(edit.IsChanged());
  EXPECT_EQ(edit.Apply(), 1);
  // The variable's own text holds only the size, while the cells go into its array.
  EXPECT_EQ(live.m_sValue, "2行3列");
  EXPECT_EQ(live.GetVarArray().m_sets.GetItem(0, 1).m_sText, "新");
  EXPECT_FALSE(edit.IsChanged());

  // Counts rows of data, so the grid has one more for the heading.
  edit.m_nRowCount = 4;
  edit.ApplyRowCount();
  EXPECT_EQ(grid.GetRowCount(), 5);
  SelectRow(1);
  edit.m_nVarCount = 1;
  edit.InsertRows(1);
  EXPECT_EQ(grid.GetRowCount(), 6);
  // The blank row after row 1 pushes z down from row 2 to row 3.
  EXPECT_EQ(Text(3, 3), "z");
  EXPECT_EQ(Text(2, 3), "");
}

TEST_F(DefVarEdit, ImportReplacesTheRowsAndSaveWritesThem) {
  const std::string dir = quortest::FreshDir("defvar_edit_import");
  const std::string path = dir + "/in.txt";
  quortest::WriteFile(path, "\xB8\xDF\r\n2\r\n3\r\n");  // 高, 2, 3 in code page 936
  Open(Var(1, 0), ListOf(Var(1, 0), {"old"}));
  ui.messageAnswers = {plat::IDYES};
  EXPECT_EQ(edit.ImportFile(path), 1);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "是否读入文件 " + path + "，\n替换当前内容？");
  EXPECT_EQ(Values(Read()), (std::vector<std::string>{"高", "2", "3"}));
  EXPECT_EQ(Text(3, 1), CDefVarEdit::kNewRow);
  EXPECT_EQ(Text(2, 0), "3");

  // Cancel keeps the grid; No asks for another file.
  ui.messageAnswers = {plat::IDCANCEL};
  EXPECT_EQ(edit.ImportFile(path), 0);
  ui.messageAnswers = {plat::IDNO};
  // The dialog is answered as cancelled, so the import ends with 0 and the rows stay.
  ui.fileDialogAnswers = {{false, {}}};
  EXPECT_EQ(edit.ImportFile(path), 0);
  ASSERT_EQ(ui.fileDialogs.size(), 1u);
  EXPECT_TRUE(ui.fileDialogs[0].open);
  EXPECT_EQ(Values(Read()), (std::vector<std::string>{"高", "2", "3"}));

  const std::string out = dir + "/out.txt";
  ui.fileDialogAnswers = {{true, {out}}};
  // An empty path makes the editor ask for one. The bytes written equal those imported, which
  // shows that the placeholder is not saved.
  EXPECT_EQ(edit.SaveFile(""), 1);
  EXPECT_EQ(quortest::ReadFile(out), "\xB8\xDF\r\n2\r\n3\r\n");
  EXPECT_EQ(ui.fileDialogs.back().defaultExt, "txt");
}

TEST_F(DefVarEdit, ImportIntoPointsKeepsTheLayoutAndTellsOfExtraColumns) {
  const std::string dir = quortest::FreshDir("defvar_edit_points");
  const std::string path = dir + "/p.txt";
  quortest::WriteFile(path, "1\t2\t3\t4\n");
  Open(Var(1, 1), JVariableArray());
  ui.messageAnswers = {plat::IDYES};
  EXPECT_EQ(edit.ImportFile(path), 1);
  EXPECT_EQ(grid.GetColumnCount(), 4);
  EXPECT_EQ(Text(0, 1), "X");
  // The point layout has room for three coordinates, so the 4 is dropped here and the user is
  // told. That is unlike a stored value with four parts, which keeps them all.
  EXPECT_EQ(Values(Read()), std::vector<std::string>{"1,2,3"});
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[1].text, "文件有 4 列，只读入了前 3 列。");

  // An unreadable file leaves the grid as it was.
  ui.fileDialogAnswers = {{true, {dir + "/missing.txt"}}};
  // An empty path opens the file dialog straight away, without the question about replacing the
  // content.
  EXPECT_EQ(edit.ImportFile(""), 0);
  EXPECT_EQ(Values(Read()), std::vector<std::string>{"1,2,3"});
}

}  // namespace
