#include <string>
#include <vector>

#include "QuorFrame/JVariable.h"
#include "QuorGrid/CTableParam.h"
#include "SolidRun.h"

namespace {

using qcsolidtest::SolidRun;

struct Tracked {
  static inline int alive = 0;
  Tracked() { ++alive; }
  ~Tracked() { --alive; }
};

class Tables : public SolidRun {
 protected:
  void AddTableVariable(const std::string& name, int rows, int cols) {
    JVariable var(0, "", name, "");
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c)
        var.m_table.InsertItem(r, c, sCellText("v" + std::to_string(r) + std::to_string(c)));
    script.m_variables.Add(var);
  }
};

TEST_F(Tables, TablesAreFilledFromVariablesAndSetCellByCell) {
  AddTableVariable("grid", 2, 3);
  ASSERT_EQ(Run({// A new table has no cells, so setting one fails.
                 "show(qc('SetTableData', 't', 'x', 0, 0))",
                 // It exists now: the variable form no longer reloads it.
                 "show(qc('SetTableData', 't', 'grid', '', ''))",
                 "show(qc('SetTableData', 'u', 'grid', '', ''))",
                 "show(qc('GetTableData', 'u', 1, 2))",
                 "show(qc('SetTableData', 'u', 'new', 1, 2))",
                 // Row 0 and an empty column is the cell (0, 0), not the variable form.
                 "show(qc('SetTableData', 'u', 'first', 0, ''))",
                 "show(qc('GetTableData', 'u', 1, 2), qc('GetTableData', 'u', 0, 0))",
                 "show(qc('SetTableData', 'u', 'out', 5, 0), qc('SetTableData', 'u', 'o', -1, 0))",
                 "show('[' .. qc('GetTableData', 'u', 9, 9) .. qc('GetTableData', 'u', -1, 0) .. "
                 "qc('GetTableData', 'none', 0, 0) .. ']')",
                 "show(qc('SetTableData', 'w', 'noSuchVariable', '', ''))"}),
            1)
      << out.m_sError;
  EXPECT_EQ(lines, (std::vector<std::string>{"0", "0", "1", "v12", "1", "1", "new|first", "0|0",
                                             "[]", "0"}));
}

TEST_F(Tables, DelCalcRemovesByPrefixAndName) {
  AddTableVariable("grid", 1, 1);
  ASSERT_EQ(Run({"qc('SetTableData', 't', 'grid', '', '')",
                 "show(qc('DelCalc', 't', ''))",  // the bare name is no key
                 "show(qc('GetTableData', 't', 0, 0))",
                 "show(qc('DelCalc', 't', 'TableData_'))",
                 "show('[' .. qc('GetTableData', 't', 0, 0) .. ']')",
                 "show(qc('DelCalc', 't', 'TableData_'))",
                 // Made anew, empty.
                 "show(qc('SetTableData', 't', 'grid', 1, 1))"}),
            1)
      << out.m_sError;
  EXPECT_EQ(lines, (std::vector<std::string>{"0", "v00", "1", "[]", "0", "0"}));
}

// Objects are kept with their type: a key of another kind is never read as a table, and
// removing an entry destroys the object as what it is.
TEST_F(Tables, KeptObjectsAreTypedAndDestroyedThroughTheirType) {
  CRunJScriptOut store;
  const int before = Tracked::alive;
  store.AddCalc("TableData_x", new Tracked, 0);
  EXPECT_EQ(Tracked::alive, before + 1);
  EXPECT_EQ(store.GetCalcAs<CTableParam>("TableData_x"), nullptr);
  EXPECT_NE(store.GetCalcAs<Tracked>("TableData_x"), nullptr);
  EXPECT_EQ(store.DelCalc("TableData_x", 0), 1);
  EXPECT_EQ(Tracked::alive, before);

  // Through a run: a foreign object under a table's key reads as no table, and the
  // table that replaces it frees it.
  RunningScript()->m_pOut = &store;
  store.AddCalc("TableData_y", new Tracked, 0);
  JScript s;
  RunningScript()->m_pCurScript = &s;
  STDGlobeInfo()->RunFunction("QC_GetTableData", {"y", "0", "0"}, nullptr, 1);
  EXPECT_EQ(STDGlobeInfo()->GetResult(0), "");
  STDGlobeInfo()->RunFunction("QC_SetTableData", {"y", "v", "0", "0"}, nullptr, 1);
  EXPECT_EQ(STDGlobeInfo()->GetResult(0), "0");
  EXPECT_EQ(Tracked::alive, before);
  EXPECT_NE(store.GetCalcAs<CTableParam>("TableData_y"), nullptr);
  RunningScript()->m_pOut = nullptr;
  RunningScript()->m_pCurScript = nullptr;
}

}  // namespace
