// The output-table functions as scripts call them.
#include <gtest/gtest.h>

#include "OfficeRun.h"
#include "QuorFrame/JVariable.h"
#include "QuorGrid/CTableParam.h"

namespace {

using officetest::OfficeRun;

// Adds nothing to the shared fixture but a suite name. P prints its arguments separated by blanks
// into one entry of `lines`, so an empty answer shows only as an extra blank in the expected
// texts.
class ScriptTable : public OfficeRun {};

TEST_F(ScriptTable, CountsKeepTheTopLeftAndNewCellsAreDefaults) {
  RunOk({
      "P(C('tableRowCol', 5, 5))",
      "for r = 0, 4 do for c = 0, 4 do C('tableSet', r .. ':' .. c, r, c) end end",
      "P(C('tableRowCol', 2, 3))",
      "P(C('tableGetV', 'row'), C('tableGetV', 'COL'))",
      "P(C('tableGet', 1, 2), C('tableGet', 4, 4))",
      "P(C('tableRowCol', 5, 5))",
      "P(C('tableGet', 4, 4), C('tableGetV', 'txtH', 4, 4), C('tableGet', 0, 0))",
  });
  // "1:2 " ends in a blank because cell 4,4 lies outside the 2 x 3 table and reads as empty. After
  // growing back to 5 x 5 that cell exists again, but with empty text and the default height 2.5:
  // its old "4:4" is gone, while 0:0 survived both changes.
  EXPECT_EQ(lines,
            (std::vector<std::string>{"1", "1", "2 3", "1:2 ", "1", " 2.5 0:0"}));
}

TEST_F(ScriptTable, ReadsNeverGrowTheTableAndWritesGrowItWithTheLastSizes) {
  RunOk({
      "C('tableRowCol', 2, 2)",
      "C('tableRowHei', 1, 7) C('tableColWid', 1, 40)",
      "P(C('tableGet', 9, 9), C('tableGetV', 'txt', 9, 9), C('tableGetV', 'row'))",
      "P(C('tableSetV', 'txt', 'far', 4, 2), C('tableGetV', 'row'), C('tableGetV', 'col'))",
      "P(C('tableGetV', 'txt', 4, 2), C('tableSet', 'y', 7, 7), C('tableGet', 7, 7))",
  });
  // tableSetV at 4,2 grows the 2 x 2 table to 5 rows and 3 columns. tableSet does not grow it: at
  // 7,7 it answers 0 and the cell still reads as empty.
  EXPECT_EQ(lines, (std::vector<std::string>{"  2", "1 5 3", "far 0 "}));
  ASSERT_EQ(out.m_table.m_aRowHeight.size(), 5u);
  // Only indexes 0 and 1 had sizes before the write, so rows 2 to 4 repeat the 7 of row 1, and
  // column 2 repeats the 40 of column 1.
  EXPECT_DOUBLE_EQ(out.m_table.m_aRowHeight[4], 7.0);
  EXPECT_DOUBLE_EQ(out.m_table.m_aColWidth[2], 40.0);
}

TEST_F(ScriptTable, CellPropertiesByKey) {
  RunOk({
      "C('tableRowCol', 3, 4)",
      "P(C('tableSetV', 'readonly', 5, 0, 0), C('tableGetV', 'readonly', 0, 0))",
      "P(C('tableSetV', 'readonly', -1, 0, 0), C('tableGetV', 'READONLY', 0, 0))",
      "local o = 'a=||=b=||=' P(C('tableSetV', 'options', o, 0, 1), C('tableGetV', 'options', 0, "
      "1) == o)",
      "P(C('tableSetV', 'options', '', 0, 1), C('tableGetV', 'options', 0, 1) == 'a=||=b=||=')",
      "C('tableSetV', 'TXT', 'T', 1, 1) C('tableSetV', 'alignH', 2, 1, 1) C('tableSetV', 'txtH', "
      "2.5, 1, 1)",
      "C('tableSetV', 'formula', '=A1', 1, 1) C('tableSetV', 'dec', 3, 1, 1) C('tableSetV', 'int', "
      "4, 1, 1)",
      "C('tableSetV', 'bk', '255,0,0', 1, 1) C('tableSetV', 'fg', '0,0,255', 1, 1) C('tableSetV', "
      "'type', 6, 1, 1)",
      "local got = {} for _, k in ipairs({'txt', 'alignH', 'alignV', 'txtH', 'formula', 'dec', "
      "'int', 'bk', 'fg', "
      "'type'}) do got[#got + 1] = C('tableGetV', k, 1, 1) end P(table.concat(got, ' '))",
      "P(C('tableSetV', 'nosuchkey', 'v', 2, 9), C('tableGetV', 'col'), C('tableGetV', "
      "'nosuchkey', 0, 0))",
      "P(C('tableSetV', 'merge', '1,1,2,3', 0, 0))",
  });
  ASSERT_EQ(lines.size(), 7u);
  // Read-only is kept as a flag: 5 reads back as 1, and -1 as 0. Keys match in either case.
  EXPECT_EQ(lines[0], "1 1");
  EXPECT_EQ(lines[1], "1 0");
  EXPECT_EQ(lines[2], "1 true");
  // Setting empty options answers 1 but leaves the earlier list in place.
  EXPECT_EQ(lines[3], "1 true");
  // The third value, alignV, was never set, so its 1 is the default.
  EXPECT_EQ(lines[4], "T 2 1 2.5 =A1 3 4 255,0,0 0,0,255 6");
  // An unknown key changes nothing, not even the size; reading it answers the empty text.
  EXPECT_EQ(lines[5], "0 4 ");
  EXPECT_EQ(lines[6], "1");
  CCellID tl, br;
  // The merge text reads top row, left column, bottom row, right column. Asking from 2,2, a cell
  // inside the block, must still give both corners.
  ASSERT_TRUE(out.m_table.IsMerge(CCellID(2, 2), &tl, &br));
  EXPECT_EQ(tl.row, 1);
  EXPECT_EQ(tl.col, 1);
  EXPECT_EQ(br.row, 2);
  EXPECT_EQ(br.col, 3);
  // The text ends with a separator, so splitting leaves a third, empty option.
  EXPECT_EQ(out.m_table.GetItem(0, 1).m_aOption, (std::vector<std::string>{"a", "b", ""}));
}

TEST_F(ScriptTable, SizesFromScriptsAreCappedAndNegativeIndexesRefused) {
  RunOk({
      "P(C('tableRowCol', 1e9, 2), C('tableRowCol', 3, 70000), C('tableRowCol', -1, 2))",
      "P(C('tableRowHei', 1e9, 5), C('tableColWid', 65536, 5), C('tableColWid', -1, 5))",
      "P(C('tableSetV', 'txt', 'x', 65536, 0), C('tableSetV', 'txt', 'x', 0, -1))",
      "P(C('tableGet', -1, 0), C('tableSet', 'x', -1, 0), C('tableMerge', 0, 0, 70000, 1))",
      "P(C('tableGetV', 'row'), C('tableGetV', 'col'))",
  });
  // Sizes and indexes out of range are refused with 0, not cut down to the limit. The final "0 0"
  // shows that none of the refused calls gave the table a row or column.
  EXPECT_EQ(lines, (std::vector<std::string>{"0 0 0", "0 0 0", "0 0", " 0 0", "0 0"}));
  EXPECT_TRUE(out.m_table.m_aRowHeight.empty());
  EXPECT_TRUE(out.m_table.m_aColWidth.empty());
}

TEST_F(ScriptTable, HeightsBeyondTheListRepeatTheValue) {
  RunOk({
      "C('tableRowHei', 2, 4)",
      "P(C('tableRowHei', 7, 12.5))",
  });
  const CDoubleArray& h = out.m_table.m_aRowHeight;
  ASSERT_EQ(h.size(), 8u);
  EXPECT_DOUBLE_EQ(h[0], 4.0);
  EXPECT_DOUBLE_EQ(h[2], 4.0);
  // The first call filled rows 0 to 2 with 4. The second fills only the missing rows 3 to 7 with
  // its own value and leaves the earlier ones alone.
  for (int i = 3; i <= 7; ++i) EXPECT_DOUBLE_EQ(h[static_cast<size_t>(i)], 12.5) << i;
}

TEST_F(ScriptTable, NamedTablesAreTheVariablesTables) {
  JVariable var(0, "", "tb", "");
  // The variable must be in the script before the run, or "tb" would name no variable and its
  // calls would reach the output table.
  script.m_variables.Add(var);
  RunOk({
      "C('tableRowCol', 2, 2, 'tb')",
      "C('tableSet', 'in var', 0, 1, 'tb')",
      "C('tableFix', 1, 2, 'rows', 'cols', 'tb')",
      // A name no variable has is the output table.
      "C('tableRowCol', 1, 1, 'none') C('tableSet', 'out', 0, 0, 'none')",
      "P(C('tableGet', 0, 1, 'tb'), C('tableGet', 0, 0))",
  });
  EXPECT_EQ(lines, (std::vector<std::string>{"in var out"}));
  // The result is read from the run's script in `out`, not from the `script` prepared above.
  const int i = out.m_script.m_variables.FindVariableByName("tb");
  ASSERT_GE(i, 0);
  const CTableParam& t = out.m_script.m_variables[i].GetVarArrayPtr()->m_sets;
  EXPECT_EQ(t.GetItem(0, 1).m_sText, "in var");
  EXPECT_EQ(t.m_Title.m_nFixedRow, 1);
  EXPECT_EQ(t.m_Title.m_nFixedCol, 2);
  EXPECT_EQ(t.m_Title.m_sRowTitle, "rows");
  EXPECT_EQ(t.m_Title.m_sColTitle, "cols");
  EXPECT_EQ(out.m_table.GetItem(0, 0).m_sText, "out");
}

TEST_F(ScriptTable, OpenPlacesATableFileAndAMissingOneIsTold) {
  const std::string dir = quortest::FreshDir("tableopen");
  CTableParam src;
  src.InsertItem(0, 0, sCellText("a"));
  src.InsertItem(1, 1, sCellText("b"));
  // The merge covers the file's cells 0,0 and 0,1. Placed at row 1, column 2, it must cover 1,2
  // and 1,3, just as "b" moves from 1,1 to 2,3.
  src.Merge(CCellID(0, 0), CCellID(0, 1));
  ASSERT_TRUE(src.SaveFile(dir + "/t.tab"));
  RunOk(
      {
          "P(C('tableOpen', 't.tab', 1, 2))",
          "P(C('tableGet', 1, 2), C('tableGet', 2, 3))",
          "P(C('tableOpen', 'missing.tab', 0, 0))",
      },
      dir + "/s.qcf");
  EXPECT_EQ(lines, (std::vector<std::string>{"1", "a b", "0"}));
  // Cell 1,3 has no text of its own, so only the shifted merge can make this true.
  EXPECT_TRUE(out.m_table.IsMerge(CCellID(1, 3)));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("missing.tab"), std::string::npos);
}

}  // namespace
