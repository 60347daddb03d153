// The input pane's decisions without its grid: shown variables, options, sizes, the
// parameter-grid plan, style counts and the handler keys of its callbacks.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "QuorFrame/CScInputCore.h"
#include "QuorFrame/JVariable.h"
#include "QuorFrame/JVariableArray.h"

namespace {

using Plan = CScriptParamCore::GridPlan;

JVariable Var(const std::string& name, int type = 0, int stat = 0, double value = 0,
              const std::string& info = "x") {
  JVariable v(type, "", name, info);
  v.m_nStat = stat;
  v.m_dValue = value;
  return v;
}

JVariableArray List(const std::vector<JVariable>& vars) {
  JVariableArray list;
  for (JVariable v : vars) list.Add(v);
  return list;
}

TEST(ScInputVariables, NamedVariablesInTheirOrderElseAll) {
  const JVariableArray vars = List({Var("a"), Var("b"), Var("c")});
  struct Case {
    const char* text;
    CIntArray shown;
  } cases[] = {
      {"", {0, 1, 2}},
      {"c|a", {2, 0}},
      {"b|nosuch", {1}},
      {"nosuch", {0, 1, 2}},  // naming nothing that exists shows everything
  };
  for (const Case& c : cases)
    EXPECT_EQ(CScInputCore::ShownVariables(c.text, vars), c.shown) << c.text;
}

TEST(ScInputVariables, OneGroupVariableMakesAGroupTable) {
  JVariable group = Var("g", 2);
  JVariable choice = Var("ch", 2);
  choice.m_nCust = 2;
  const JVariableArray vars = List({group, Var("n"), choice});
  EXPECT_EQ(CScInputCore::JustGridType({0}, vars), CScInputCore::GroupTable);
  EXPECT_EQ(CScInputCore::JustGridType({0, 1}, vars), CScInputCore::ParamGrid);
  EXPECT_EQ(CScInputCore::JustGridType({1}, vars), CScInputCore::ParamGrid);
  EXPECT_EQ(CScInputCore::JustGridType({2}, vars), CScInputCore::ParamGrid);
  EXPECT_EQ(CScInputCore::JustGridType({7}, vars), CScInputCore::ParamGrid);
}

TEST(ScInputOptions, EmptyTextIsOnePairWithAutomaticWidths) {
  CScInputCore core;
  std::string text;
  core.ApplyOptions(text);
  EXPECT_EQ(text, "cols=1|colw=auto");
  EXPECT_EQ(core.m_nColPairs, 1);
  // Names take 38.2 % and values 61.8 % of each pair's width.
  EXPECT_EQ(CScInputCore::ColumnWidths(core.m_billColWidth, 400, 2, CScInputCore::ParamGrid),
            (std::vector<int>{152, 247}));
  EXPECT_EQ(CScInputCore::ColumnWidths(core.m_billColWidth, 400, 4, CScInputCore::ParamGrid),
            (std::vector<int>{76, 123, 76, 123}));
  EXPECT_TRUE(
      CScInputCore::ColumnWidths(core.m_billColWidth, 400, 4, CScInputCore::GroupTable).empty());
}

TEST(ScInputOptions, SaveClearUndoColsTipAndBindings) {
  CScInputCore core;
  std::string text =
      "save=2,Sizes|undo=0|cols=3|tip=1|click=$2$1@onCell&&onAny|bedit=x|edit=onEdit";
  CScInputCore::OptionEffects fx = core.ApplyOptions(text);
  EXPECT_EQ(core.m_nSaveMode, 2);
  EXPECT_EQ(core.m_sSaveName, "Sizes");
  EXPECT_EQ(core.m_bUndo, 0);
  EXPECT_EQ(core.m_nColPairs, 3);
  EXPECT_EQ(fx.tip, 1);
  EXPECT_FALSE(fx.clear);
  ASSERT_EQ(fx.bindings.size(), 3u);
  EXPECT_EQ(fx.bindings[0].event, CScInputCore::kEventCellClick);
  EXPECT_EQ(fx.bindings[0].selector, "$2$1");
  EXPECT_EQ(fx.bindings[0].handler, "onCell");
  EXPECT_EQ(fx.bindings[1].selector, "");
  EXPECT_EQ(fx.bindings[1].handler, "onAny");
  EXPECT_EQ(fx.bindings[2].event, CScInputCore::kEventEndEdit);

  // "clear" with mode 0 clears both sizes; a missing name keeps the one set before.
  text = "CLEAR=0|undo=1";
  fx = core.ApplyOptions(text);
  EXPECT_TRUE(fx.clear);
  EXPECT_EQ(core.m_nSaveMode, 3);
  EXPECT_EQ(core.m_sSaveName, "Sizes");
  EXPECT_EQ(core.m_bUndo, 1);
  EXPECT_EQ(fx.tip, -1);
}

TEST(ScInputSizes, PiecesWithAPercentSignAreShares) {
  struct Case {
    const char* value;
    std::vector<int> widths;  // client width 300, four columns
  } cases[] = {
      {"30,50%%", {30, 150}},  // the old scripts' form
      {"30,50%", {30, 150}},
      {"12.5, 25 %", {12, 75}},
      {"x,20", {20}},  // a piece without a number sizes nothing
      {"10,20,30,40,50", {10, 20, 30, 40}},
  };
  for (const Case& c : cases) {
    BillRecord bill;
    CScInputCore::AddSizeItems(bill, c.value);
    EXPECT_EQ(CScInputCore::ColumnWidths(bill, 300, 4, CScInputCore::ParamGrid), c.widths)
        << c.value;
  }
  BillRecord bill;
  CScInputCore::AddSizeItems(bill, "12.50,50%");
  ASSERT_EQ(bill.GetSize(), 2);
  EXPECT_EQ(bill[0].m_sName, "12.5");
  EXPECT_EQ(bill[0].m_sValue, "");
  EXPECT_EQ(bill[1].m_sValue, "%%");
}

TEST(ScInputSizes, RowHeightsStopAtTheLastRowAndItemsAccumulate) {
  CScInputCore core;
  std::string text = "rowh=20,10%,30";
  core.ApplyOptions(text);
  EXPECT_EQ(CScInputCore::RowHeights(core.m_billRowHeight, 400, 5), (std::vector<int>{20, 40, 30}));
  EXPECT_EQ(CScInputCore::RowHeights(core.m_billRowHeight, 400, 2), (std::vector<int>{20, 40}));
  // Applying the text again adds items behind the first ones, which stay in force.
  text = "rowh=99";
  core.ApplyOptions(text);
  EXPECT_EQ(CScInputCore::RowHeights(core.m_billRowHeight, 400, 5),
            (std::vector<int>{20, 40, 30, 99}));
}

TEST(ScInputPlan, PairsPerRowAndGreyFillers) {
  const JVariableArray vars = List({Var("a"), Var("b"), Var("c")});
  const Plan plan = CScInputCore::PlanGrid(vars, {0, 1, 2}, 2);
  EXPECT_EQ(plan.rows, 2);
  EXPECT_EQ(plan.cols, 4);
  ASSERT_EQ(plan.vars.size(), 3u);
  EXPECT_EQ(plan.vars[1].row, 0);
  EXPECT_EQ(plan.vars[1].col, 3);
  EXPECT_EQ(plan.vars[2].row, 1);
  EXPECT_EQ(plan.vars[2].col, 1);
  ASSERT_EQ(plan.fillers.size(), 1u);
  EXPECT_EQ(plan.fillers[0].row, 1);
  EXPECT_EQ(plan.fillers[0].firstCol, 2);

  // Only the shown variables, in the shown order; a stale index is skipped.
  const Plan sub = CScInputCore::PlanGrid(vars, {2, 9, 0}, 1);
  EXPECT_EQ(sub.rows, 2);
  EXPECT_EQ(sub.vars[0].row, 0);
  EXPECT_EQ(sub.vars[1].kind, CScriptParamCore::kSkipped);
  EXPECT_EQ(sub.vars[2].row, 1);
}

TEST(ScInputPlan, HeadingsHideDisableAndShowTheirGroups) {
  // A show/hide heading that is off hides its rows; a following enable heading that is
  // on shows its own rows again; a bare heading ends the group and takes no row.
  const JVariableArray vars =
      List({Var("h1", 5, 1, 0), Var("a"), Var("b"), Var("h2", 5, 2, 1), Var("c"),
            Var("h3", 5, 2, 0), Var("d"), Var("end", 5, 0, 0, ""), Var("e")});
  const Plan plan = CScInputCore::PlanGrid(vars, {0, 1, 2, 3, 4, 5, 6, 7, 8}, 1);
  EXPECT_EQ(plan.rows, 8);
  EXPECT_EQ(plan.hiddenRows, (std::vector<int>{1, 2}));
  EXPECT_EQ(plan.vars[0].kind, CScriptParamCore::kGroupRow);
  EXPECT_TRUE(plan.vars[1].hidden);
  EXPECT_FALSE(plan.vars[1].enabled);
  EXPECT_FALSE(plan.vars[4].hidden);
  EXPECT_TRUE(plan.vars[4].enabled);
  EXPECT_FALSE(plan.vars[6].hidden);
  EXPECT_FALSE(plan.vars[6].enabled);
  EXPECT_EQ(plan.vars[7].kind, CScriptParamCore::kSeparator);
  EXPECT_EQ(plan.vars[8].row, 7);
  EXPECT_TRUE(plan.vars[8].enabled);
  EXPECT_FALSE(plan.vars[8].inGroup);
  // Rows count again within each group, for the alternating colours.
  EXPECT_EQ(plan.vars[2].rowInGroup, 1);
  EXPECT_EQ(plan.vars[4].rowInGroup, 0);
}

TEST(ScInputPlan, PaneShowsGroupsThatTheDialogKeepsHidden) {
  // The pane and the parameter dialog share one planner and differ only here: after a
  // show/hide heading that is off, a captioned heading of status 0 or 2 shows its group
  // in the pane, while the dialog keeps those rows hidden until a show/hide heading or a
  // bare separator.
  const JVariableArray vars =
      List({Var("h1", 5, 1, 0), Var("a"), Var("h2", 5, 0, 0), Var("b"), Var("h3", 5, 2, 1),
            Var("c"), Var("h4", 5, 1, 1), Var("d")});
  const CIntArray all = {0, 1, 2, 3, 4, 5, 6, 7};
  const Plan pane = CScInputCore::PlanGrid(vars, all, 1);
  const Plan dialog = CScriptParamCore::PlanGrid(vars, 1);
  EXPECT_EQ(pane.hiddenRows, (std::vector<int>{1}));
  EXPECT_EQ(dialog.hiddenRows, (std::vector<int>{1, 3, 5}));
  for (int i : {1, 3, 5, 7}) {
    const bool dialogHides = i != 7;
    EXPECT_EQ(pane.vars[i].hidden, i == 1) << i;
    EXPECT_EQ(dialog.vars[i].hidden, dialogHides) << i;
    // Everything else is the same plan.
    EXPECT_EQ(pane.vars[i].row, dialog.vars[i].row) << i;
    EXPECT_EQ(pane.vars[i].enabled, dialog.vars[i].enabled) << i;
  }
  EXPECT_EQ(pane.rows, dialog.rows);
}

TEST(ScInputStyles, CountsAreIgnoredWhenMissingOrNegativeAndClamped) {
  struct Case {
    const char* text;
    int limit;
    std::optional<int> count;
  } cases[] = {
      {"", CScInputCore::kMaxRows, std::nullopt},
      {"abc", CScInputCore::kMaxRows, std::nullopt},
      {"-1", CScInputCore::kMaxRows, std::nullopt},
      {"0", CScInputCore::kMaxRows, 0},
      {" 12", CScInputCore::kMaxRows, 12},
      {"200000", CScInputCore::kMaxRows, 100000},
      {"5000", CScInputCore::kMaxCols, 1000},
      {"99999999999999999999999", CScInputCore::kMaxCols, 1000},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CScInputCore::ParseCount(c.text, c.limit), c.count) << c.text;

  // "fix" with one number leaves the column count alone (no -1 reaches the grid).
  CScInputCore::FixCounts one = CScInputCore::ParseFix("2");
  EXPECT_EQ(one.rows, 2);
  EXPECT_FALSE(one.cols.has_value());
  CScInputCore::FixCounts both = CScInputCore::ParseFix("1,3");
  EXPECT_EQ(both.rows, 1);
  EXPECT_EQ(both.cols, 3);
  CScInputCore::FixCounts colsOnly = CScInputCore::ParseFix(",-4");
  EXPECT_FALSE(colsOnly.rows.has_value());
  EXPECT_FALSE(colsOnly.cols.has_value());
}

TEST(ScInputStyles, CellNamesAndOwnKeys) {
  int r = -1, c = -1;
  CScInputCore::ParseCellName("3,4,5", r, c);
  EXPECT_EQ(r, 4);
  EXPECT_EQ(c, 5);
  CScInputCore::ParseCellName("3", r, c);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(c, 0);
  EXPECT_TRUE(CScInputCore::IsOwnSetKey("CellAlign"));
  EXPECT_TRUE(CScInputCore::IsOwnSetKey("FIXEXCEL"));
  EXPECT_FALSE(CScInputCore::IsOwnSetKey("Visible"));
  EXPECT_FALSE(CScInputCore::IsOwnSetKey("BG"));
  EXPECT_TRUE(CScInputCore::IsOwnGetKey("selcell"));
  EXPECT_FALSE(CScInputCore::IsOwnGetKey("Option"));
}

// The handler a script bound with a selector is the one a callback finds for that cell.
std::string Found(const std::map<std::string, std::string>& map,
                  const std::vector<std::string>& keys) {
  for (const std::string& k : keys)
    if (auto it = map.find(k); it != map.end()) return it->second;
  return "";
}

TEST(ScInputCallbacks, SelectorsBoundByAScriptMatchTheCellsTheyName) {
  const std::string key = "JScWndInput_OnGridEndEdit_4";
  CScInputCore core;
  std::string text = "edit=$2$1@onCell&&$$3@onCol&&$5@onRow&&onAny";
  std::map<std::string, std::string> map;
  for (const CScInputCore::Binding& b : core.ApplyOptions(text).bindings)
    map[key + b.selector] = b.handler;

  struct Case {
    int row, col;
    const char* handler;
  } cases[] = {
      {2, 1, "onCell"}, {7, 3, "onCol"}, {5, 1, "onRow"}, {2, 3, "onCol"}, {6, 1, "onAny"}};
  for (const Case& c : cases)
    EXPECT_EQ(Found(map, CScInputCore::TimerKeys(key, c.row, c.col, -1)), c.handler)
        << c.row << "," << c.col;
  // A cell click looks at the handler for any cell first.
  EXPECT_EQ(Found(map, CScInputCore::CellClickKeys(key, 2, 1)), "onAny");
}

TEST(ScInputCallbacks, ButtonSelectorsCarryTheButtonIndex) {
  const std::string key = "JScWndInput_OnGridBtnClick_1";
  CScInputCore core;
  std::string text = "bclick=$2$1$1@second&&$2$$0@rowFirst";
  std::map<std::string, std::string> map;
  for (const CScInputCore::Binding& b : core.ApplyOptions(text).bindings)
    map[key + b.selector] = b.handler;

  auto clickFinds = [&](int row, int col, int button) -> std::pair<std::string, int> {
    for (const CScInputCore::BtnKey& k : CScInputCore::ButtonClickKeys(key, row, col, button))
      if (map.count(k.key)) return {k.key, k.button};
    return {"", -2};
  };
  const auto second = clickFinds(2, 1, 1);
  EXPECT_EQ(map[second.first], "second");
  EXPECT_EQ(second.second, 1);
  EXPECT_EQ(Found(map, CScInputCore::TimerKeys(key, 2, 1, second.second)), "second");
  const auto rowFirst = clickFinds(2, 3, 0);
  EXPECT_EQ(map[rowFirst.first], "rowFirst");
  EXPECT_EQ(Found(map, CScInputCore::TimerKeys(key, 2, 3, rowFirst.second)), "rowFirst");
  EXPECT_EQ(clickFinds(3, 1, 1).second, -2);
}

}  // namespace
