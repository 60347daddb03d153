#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorFrame/CParamGridCells.h"
#include "QuorFrame/JVariable.h"
#include "QuorFrame/JVariableArray.h"
#include "QuorGrid/grid/CGridModel.h"
#include "QuorGrid/grid/cells/CGridBtnCell.h"

namespace {

using Action = CParamGridCells::Action;

JVariable Var(int type, int stat, int cust, double number = 0, const std::string& text = "") {
  JVariable var;
  var.m_nType = type;
  var.m_nStat = stat;
  var.m_nCust = cust;
  var.m_dValue = number;
  var.m_sValue = text;
  return var;
}

// Choices of an ordinary variable: one nested element per default value.
void GiveDefaults(JVariable& var, std::vector<std::string> values) { var.SetDefaultValue(values); }

// A nested list whose set table has rows x cols cells (the first cell of a row is the
// set's name).
void GiveTable(JVariable& var, int rows, int cols) {
  JVariableArray* list = var.GetVarArrayPtr();
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      list->m_sets.InsertItem(r, c, sCellText(c == 0 ? "set" + std::to_string(r) : "v"));
}

struct Btn {
  std::string label;
  uint32_t type;
  int width;
  bool operator==(const Btn& o) const {
    return label == o.label && type == o.type && width == o.width;
  }
};
std::ostream& operator<<(std::ostream& os, const Btn& b) {
  return os << "{" << b.label << "," << b.type << "," << b.width << "}";
}

std::vector<Btn> ButtonsOf(CGridModel& grid, int row, int col) {
  std::vector<Btn> out;
  auto* cell = dynamic_cast<CGridBtnCellBase*>(grid.GetCell(row, col));
  if (!cell) return out;
  for (int i = 0; i < cell->GetDrawCtlNbr(); ++i)
    out.push_back({cell->GetDrawCtlBtnText(i), cell->GetDrawCtlType(i), cell->GetDrawCtlWidth(i)});
  return out;
}

bool ReadOnly(CGridModel& grid, int row, int col) {
  return grid.GetItemState(row, col) & GVS_READONLY;
}

const Btn kPush(const std::string& label, int width = 19) { return {label, DFC_BUTTON, width}; }
const Btn kArrow{"", DFC_SCROLL, 0};

class ParamGridCells : public ::testing::Test {
 protected:
  CGridModel grid{4, 3};
  CBtnDataBase btnData;
};

struct ViewCase {
  const char* what;
  JVariable var;
  std::vector<std::string> defaults;
  bool cadHost;
  int kind;
  std::string text;
  bool readOnly;
  std::vector<Btn> buttons;
  int comboStyle;  // of a combo or button combo; -1 not checked
};

TEST_F(ParamGridCells, VariableToCellForEveryKind) {
  const std::vector<ViewCase> cases = {
      {"yes/no 1 is a ticked read-only box",
       Var(0, -2, 0, 1),
       {},
       false,
       GRIDCELL_CHECK,
       "",
       true,
       {},
       -1},
      {"decimal 2.5", Var(0, -1, 0, 2.5), {}, false, GRIDCELL_TEXT, "2.5", false, {}, -1},
      {"decimal 3.0", Var(0, -1, 0, 3.0), {}, false, GRIDCELL_TEXT, "3", false, {}, -1},
      {"tiny negative", Var(0, -1, 0, -0.0000001), {}, false, GRIDCELL_TEXT, "0", false, {}, -1},
      {"two decimals still trimmed",
       Var(0, 2, 0, 1.5),
       {},
       false,
       GRIDCELL_TEXT,
       "1.5",
       false,
       {},
       -1},
      {"offset with defaults outside the host",
       Var(0, -1, 3, 1),
       {"1", "2", "3"},
       false,
       GRIDCELL_COMBO,
       "1",
       false,
       {},
       2},
      {"offset with defaults inside the host",
       Var(0, -1, 3, 1),
       {"1", "2", "3"},
       true,
       GRIDCELL_BUTTONCOMBO,
       "1",
       false,
       {kPush("-"), kArrow},
       2},
      {"result display picks from the list",
       Var(0, -1, 2, 1),
       {"1", "2"},
       false,
       GRIDCELL_COMBO,
       "1",
       false,
       {},
       3},
      {"result display in the host too",
       Var(0, -1, 2, 1),
       {"1", "2"},
       true,
       GRIDCELL_COMBO,
       "1",
       false,
       {},
       3},
      {"angle pick without defaults",
       Var(0, -1, 4, 30),
       {},
       true,
       GRIDCELL_BUTTONCOMBO,
       "30",
       false,
       {kPush("^")},
       2},
      {"text pick-text marker",
       Var(1, 0, 5, 0, "abc"),
       {},
       true,
       GRIDCELL_BUTTONCOMBO,
       "abc",
       false,
       {kPush("T")},
       2},
      {"text grip drag marker",
       Var(1, 0, 7, 0, "g"),
       {},
       true,
       GRIDCELL_BUTTONCOMBO,
       "g",
       false,
       {kPush("O")},
       2},
      {"plain text", Var(1, 0, 0, 0, "hello"), {}, true, GRIDCELL_TEXT, "hello", false, {}, -1},
      {"colour never gets a pick button",
       Var(1, 3, 3, 0, "7"),
       {},
       true,
       GRIDCELL_TEXT,
       "7",
       false,
       {},
       -1},
      {"point outside the host: arrow first",
       Var(1, 1, 0, 0, "1,2,3"),
       {"1,2,3", "4,5,6"},
       false,
       GRIDCELL_BUTTONCOMBO,
       "1,2,3",
       false,
       {kArrow},
       2},
      {"point in the host: pick then arrow",
       Var(1, 1, 3, 0, "1,2,3"),
       {"1,2,3"},
       true,
       GRIDCELL_BUTTONCOMBO,
       "1,2,3",
       false,
       {kPush("/"), kArrow},
       2},
      {"point two-point angle marker",
       Var(1, 1, 4, 0, "0,1,0"),
       {},
       true,
       GRIDCELL_BUTTONCOMBO,
       "0,1,0",
       false,
       {kPush("^.")},
       2},
      {"point outside the host without defaults stays plain",
       Var(1, 1, 0, 0, "5,6,7"),
       {},
       false,
       GRIDCELL_TEXT,
       "5,6,7",
       false,
       {},
       -1},
      {"user file",
       Var(4, 0, 1, 0, "a/b.dwg"),
       {},
       false,
       GRIDCELL_BUTTONCOMBO,
       "a/b.dwg",
       false,
       {kPush("...", 18), kPush("Op", 18), kPush("\\", 18)},
       2},
      {"fixed path",
       Var(4, 0, 2, 0, "p"),
       {},
       false,
       GRIDCELL_BUTTONCOMBO,
       "p",
       false,
       {kPush("...", 18), kPush("\\", 18)},
       2},
      {"user path",
       Var(4, 0, 3, 0, "d"),
       {},
       false,
       GRIDCELL_BUTTONCOMBO,
       "d",
       false,
       {kPush("...", 18), kPush("\\", 18)},
       2},
      {"internal file",
       Var(4, 0, 0, 0, "x.bin"),
       {},
       false,
       GRIDCELL_BUTTONCOMBO,
       "x.bin",
       false,
       {kPush("In", 18), kPush("Ex", 18)},
       2},
      {"group name caption with unit",
       [] {
         JVariable v = Var(5, 0, 1, 4);
         v.m_sInfo = "Slope";
         v.m_sUnit = "%";
         return v;
       }(),
       {},
       false,
       GRIDCELL_TEXT,
       "Slope(%)",
       true,
       {},
       -1},
      {"group name show/hide is a box",
       [] {
         JVariable v = Var(5, 1, 1, 1);
         v.m_sInfo = "Show";
         return v;
       }(),
       {},
       false,
       GRIDCELL_CHECK,
       "Show",
       true,
       {},
       -1},
      {"table variable stays plain",
       Var(3, 0, 0),
       {},
       true,
       GRIDCELL_TEXT,
       "before",
       false,
       {},
       -1},
      {"group without nested list stays plain",
       Var(2, 0, 0),
       {},
       true,
       GRIDCELL_TEXT,
       "before",
       false,
       {},
       -1},
  };
  for (const ViewCase& c : cases) {
    SCOPED_TRACE(c.what);
    grid.SetItemText(1, 1, "before");
    grid.SetItemState(1, 1, GVS_READONLY);
    JVariable var = c.var;
    if (!c.defaults.empty()) GiveDefaults(var, c.defaults);
    ASSERT_EQ(CParamGridCells::ViewFromData(&grid, 1, 1, var, &btnData, c.cadHost), 1);
    EXPECT_EQ(grid.GetCellType(1, 1), c.kind);
    EXPECT_EQ(grid.GetItemText(1, 1, 1), c.text);
    EXPECT_EQ(ReadOnly(grid, 1, 1), c.readOnly);
    EXPECT_EQ(ButtonsOf(grid, 1, 1), c.buttons);
    EXPECT_EQ(var.m_nGridRow, 1);
    EXPECT_EQ(var.m_nGridCol, 1);
    CGridCellBase* cell = grid.GetCell(1, 1);
    if (c.comboStyle >= 0) {
      EXPECT_EQ(cell->GetStyle(), static_cast<uint32_t>(c.comboStyle));
    }
    if (c.kind == GRIDCELL_BUTTONCOMBO) {
      EXPECT_EQ(static_cast<CGridBtnCellBase*>(cell)->GetBtnDataBase(), &btnData);
    }
    if (!c.defaults.empty()) {
      std::vector<std::string> options;
      if (auto* combo = dynamic_cast<CGridBtnCellCombo*>(cell)) {
        combo->GetComboString(&options);
        EXPECT_EQ(combo->GetFormat(), 0x8024u);
      } else {
        cell->GetOptions(options);
      }
      EXPECT_EQ(options, c.defaults);
    }
  }
}

TEST_F(ParamGridCells, YesNoTicksByTheIntegerPart) {
  for (const auto& [value, ticked] :
       std::vector<std::pair<double, int>>{{1, 1}, {0.7, 0}, {0, 0}, {2, 1}}) {
    JVariable var = Var(0, -2, 0, value);
    ASSERT_EQ(CParamGridCells::ViewFromData(&grid, 2, 1, var, &btnData, false), 1);
    EXPECT_EQ(grid.GetCell(2, 1)->GetCheck() != 0, ticked != 0) << value;
  }
}

TEST_F(ParamGridCells, ColourTextIsAColourCell) {
  JVariable var = Var(1, 3, 0, 0, "5");
  ASSERT_EQ(CParamGridCells::ViewFromData(&grid, 1, 1, var, &btnData, true), 1);
  EXPECT_EQ(grid.GetCell(1, 1)->GetType(), 3);
  // The next fill of another kind resets the item type.
  JVariable text = Var(1, 0, 0, 0, "t");
  ASSERT_EQ(CParamGridCells::ViewFromData(&grid, 1, 1, text, &btnData, true), 1);
  EXPECT_EQ(grid.GetCell(1, 1)->GetType(), 0);
}

TEST_F(ParamGridCells, GroupCells) {
  JVariable table = Var(2, 0, 0);
  GiveTable(table, 3, 4);
  ASSERT_EQ(CParamGridCells::ViewFromData(&grid, 1, 1, table, &btnData, false), 1);
  EXPECT_EQ(grid.GetCellType(1, 1), GRIDCELL_BUTTONCOMBO);
  EXPECT_EQ(grid.GetItemText(1, 1, 1), "3行4列");
  EXPECT_EQ(table.m_sValue, "3行4列");
  EXPECT_EQ(ButtonsOf(grid, 1, 1), std::vector<Btn>{kPush("...")});

  // A custom group picks the name of one of its sets, even of custom kind user input.
  JVariable custom = Var(2, 2, 0);
  JVariableArray* members = custom.GetVarArrayPtr();
  JVariable member = Var(0, -1, 0, 1);
  members->Add(member);
  members->AddDefaultValueByName("low");
  members->ElementAt(0).m_dValue = 9;
  members->AddDefaultValueByName("high");
  ASSERT_EQ(CParamGridCells::ViewFromData(&grid, 2, 1, custom, &btnData, false), 1);
  auto* cell = dynamic_cast<CGridBtnCellCombo*>(grid.GetCell(2, 1));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->GetComboStyle(), 3u);
  std::vector<std::string> options;
  cell->GetComboString(&options);
  EXPECT_EQ(options, (std::vector<std::string>{"low", "high"}));
  EXPECT_EQ(ButtonsOf(grid, 2, 1), (std::vector<Btn>{kPush("..."), {"", DFC_SCROLL, 19}}));
}

TEST_F(ParamGridCells, GroupNameFonts) {
  struct FontCase {
    int cust;
    int weight;
    int italic;
  };
  for (const FontCase& f : {FontCase{0, 700, 0}, FontCase{1, 0, 0}, FontCase{2, 0, 1},
                            FontCase{3, 700, 1}, FontCase{9, 0, 0}}) {
    JVariable var = Var(5, 0, f.cust);
    var.m_sInfo = "Head";
    ASSERT_EQ(CParamGridCells::ViewFromData(&grid, 1, 1, var, &btnData, false), 1);
    const LOGFONTW* font = grid.GetItemFont(1, 1);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->lfWeight, f.weight) << f.cust;
    EXPECT_EQ(font->lfItalic, f.italic) << f.cust;
  }
  // An ordinary cell after a bold caption is upright and normal again.
  JVariable number = Var(0, -1, 0, 1);
  ASSERT_EQ(CParamGridCells::ViewFromData(&grid, 1, 1, number, &btnData, false), 1);
  EXPECT_EQ(grid.GetItemFont(1, 1)->lfWeight, 0);
  EXPECT_EQ(grid.GetItemFont(1, 1)->lfItalic, 0);
}

TEST_F(ParamGridCells, HiddenRowsComeBack) {
  grid.SetRowHeight(0, 0);
  grid.SetRowHeight(1, 33);
  grid.SetRowHeight(2, 0);
  JVariable var = Var(0, -1, 0, 1);
  ASSERT_EQ(CParamGridCells::ViewFromData(&grid, 2, 1, var, &btnData, false), 1);
  EXPECT_EQ(grid.GetRowHeight(2), 33);
  ASSERT_EQ(CParamGridCells::ViewFromData(&grid, 0, 1, var, &btnData, false), 1);
  EXPECT_EQ(grid.GetRowHeight(0), grid.GetDefCellHeight());
}

TEST_F(ParamGridCells, ARefusedCellKindEndsTheBuild) {
  // A grid whose library has no button-combo class cannot build a file cell.
  CGridModel::RegisterCellClass(GRIDCELL_BUTTONCOMBO, nullptr);
  JVariable file = Var(4, 0, 1, 0, "f.txt");
  const int built = CParamGridCells::ViewFromData(&grid, 1, 1, file, &btnData, false);
  CGridModel::RegisterCellClass(GRIDCELL_BUTTONCOMBO, PLAT_RUNTIME_CLASS(CGridBtnCellCombo));
  EXPECT_EQ(built, 0);
  EXPECT_EQ(grid.GetCellType(1, 1), GRIDCELL_TEXT);
  EXPECT_EQ(CParamGridCells::ViewFromData(&grid, 1, 1, file, &btnData, false), 1);
  EXPECT_EQ(grid.GetCellType(1, 1), GRIDCELL_BUTTONCOMBO);
}

TEST_F(ParamGridCells, OutsideTheGridBuildsNothing) {
  JVariable var = Var(0, -1, 0, 1);
  EXPECT_EQ(CParamGridCells::ViewFromData(&grid, 9, 1, var, &btnData, false), 0);
  EXPECT_EQ(CParamGridCells::ViewFromData(nullptr, 1, 1, var, &btnData, false), 0);
  EXPECT_EQ(var.m_nGridRow, 0);
}

struct BackCase {
  const char* what;
  JVariable var;
  std::string cellText;
  int check;  // -1: leave the box as built
  double number;
  std::string text;
};

TEST_F(ParamGridCells, CellToVariableForEveryKind) {
  const std::vector<BackCase> cases = {
      {"decimal", Var(0, -1, 0, 1), "2.75", -1, 2.75, ""},
      {"decimal at survey size", Var(0, -1, 0, 1), "3912345.678", -1, 3912345.678, ""},
      {"yes/no unticked", Var(0, -2, 0, 1), "", 0, 0, ""},
      {"yes/no ticked", Var(0, -2, 0, 0), "", 1, 1, ""},
      {"text", Var(1, 0, 0, 0, "a"), "b c", -1, 0, "b c"},
      {"point", Var(1, 1, 0, 0, "0,0,0"), "500000,4000000,12.5", -1, 0, "500000,4000000,12.5"},
      {"file", Var(4, 0, 1, 0, "a"), "dir/f.txt", -1, 0, "dir/f.txt"},
      {"enabled switch", Var(5, 2, 0, 0), "Caption", 1, 1, ""},
      // The caption row of a group holds no value: its number stays.
      {"group caption keeps its number", Var(5, 0, 0, 7), "Heading", -1, 7, ""},
      {"group caption starting with a digit", Var(5, 0, 0, 7), "12 Pipes", -1, 7, ""},
      {"table changes nothing", Var(3, 0, 0, 4, "t"), "x", -1, 4, "t"},
  };
  for (const BackCase& c : cases) {
    SCOPED_TRACE(c.what);
    JVariable var = c.var;
    ASSERT_EQ(CParamGridCells::ViewFromData(&grid, 1, 1, var, &btnData, false), 1);
    if (c.check >= 0) grid.GetCell(1, 1)->SetCheck(c.check);
    if (var.m_nType != 0 || var.m_nStat != -2) grid.SetItemText(1, 1, c.cellText);
    ASSERT_EQ(CParamGridCells::DataFromView(&grid, 1, 1, var), 1);
    EXPECT_DOUBLE_EQ(var.m_dValue, c.number);
    EXPECT_EQ(var.m_sValue, c.text);
  }
}

TEST_F(ParamGridCells, NegativePositionReadsNothing) {
  JVariable var = Var(0, -1, 0, 5);
  grid.SetItemText(0, 0, "8");
  EXPECT_EQ(CParamGridCells::DataFromView(&grid, -1, 0, var), 0);
  EXPECT_EQ(CParamGridCells::DataFromView(&grid, 0, -1, var), 0);
  EXPECT_EQ(var.m_dValue, 5);
}

TEST_F(ParamGridCells, CustomGroupReadBackAppliesTheSet) {
  JVariable custom = Var(2, 2, 0);
  JVariableArray* members = custom.GetVarArrayPtr();
  JVariable member = Var(0, -1, 0, 1);
  members->Add(member);
  members->AddDefaultValueByName("low");
  members->ElementAt(0).m_dValue = 9;
  members->AddDefaultValueByName("high");
  ASSERT_EQ(CParamGridCells::ViewFromData(&grid, 1, 1, custom, &btnData, false), 1);

  grid.SetItemText(1, 1, "low");
  ASSERT_EQ(CParamGridCells::DataFromView(&grid, 1, 1, custom), 1);
  EXPECT_EQ(custom.m_sValue, "low");
  EXPECT_EQ(custom.m_pVarArray->ElementAt(0).m_dValue, 1);

  grid.SetItemText(1, 1, "none of them");
  ASSERT_EQ(CParamGridCells::DataFromView(&grid, 1, 1, custom), 1);
  EXPECT_EQ(custom.m_sValue, "none of them");
  EXPECT_EQ(custom.m_pVarArray->ElementAt(0).m_dValue, 1);
}

TEST(ParamGridCellText, TypedValuesAreCheckedAgainstTheKind) {
  struct Case {
    JVariable var;
    const char* text;
    bool ok;
  };
  const Case cases[] = {
      {Var(0, -1, 0), "2.5", true},     {Var(0, -1, 0), " -3e2 ", true},
      {Var(0, -1, 0), "2,5", false},    {Var(0, -1, 0), "abc", false},
      {Var(0, -1, 0), "", false},       {Var(0, -1, 0), "12abc", false},
      {Var(0, -1, 0), "nan", false},    {Var(0, -1, 0), "1e400", false},
      {Var(0, 0, 0), "3", true},        {Var(0, 0, 0), "3.0", true},
      {Var(0, 0, 0), "2.5", false},     {Var(0, 2, 0), "1.125", true},
      {Var(1, 0, 0), "anything", true}, {Var(4, 0, 1), "", true},
      {Var(0, -2, 0), "", true},
  };
  for (const Case& c : cases) {
    std::string reason;
    EXPECT_EQ(CParamGridCells::CheckCellText(c.var, c.text, &reason), c.ok) << c.text;
    if (c.ok) {
      EXPECT_TRUE(reason.empty());
    } else {
      EXPECT_NE(reason.find(c.text), std::string::npos) << reason;
    }
  }
}

TEST_F(ParamGridCells, TextThatIsNoNumberNeverZeroesTheValue) {
  JVariable var = Var(0, -1, 0, 42);
  ASSERT_EQ(CParamGridCells::ViewFromData(&grid, 1, 1, var, &btnData, false), 1);
  grid.SetItemText(1, 1, "4x2");
  ASSERT_EQ(CParamGridCells::DataFromView(&grid, 1, 1, var), 1);
  EXPECT_EQ(var.m_dValue, 42);
}

TEST(ParamGridClicks, ButtonsMapToTheirPickers) {
  JVariable group = Var(2, 2, 0);
  group.GetVarArrayPtr();
  JVariable tableGroup = Var(2, 1, 0);
  tableGroup.GetVarArrayPtr();
  struct Case {
    const char* what;
    JVariable var;
    int button;
    uint32_t drawType;
    Action action;
    const char* pick;
  };
  const std::vector<Case> cases = {
      {"point push", Var(1, 1, 0), 0, DFC_BUTTON, Action::CadPick, "QC_AcadSelPoint"},
      {"point offset", Var(1, 1, 3), 0, DFC_BUTTON, Action::CadPick, "QC_AcadSelVector"},
      {"point angle", Var(1, 1, 4), 0, DFC_BUTTON, Action::CadPick, "QC_AcadSelAngle"},
      {"point text", Var(1, 1, 5), 0, DFC_BUTTON, Action::CadPick, "QC_AcadSelText"},
      {"point arrow as button 0", Var(1, 1, 0), 0, DFC_SCROLL, Action::DropDown, ""},
      {"point arrow as button 1", Var(1, 1, 3), 1, DFC_SCROLL, Action::DropDown, ""},
      {"text distance", Var(1, 0, 3), 0, DFC_BUTTON, Action::CadPick, "QC_AcadDistance"},
      {"text grip drag", Var(1, 0, 7), 0, DFC_BUTTON, Action::CadPick, "QC_AcadDistance"},
      {"number angle", Var(0, -1, 4), 0, DFC_BUTTON, Action::CadPick, "QC_AcadAngle"},
      {"number pick text", Var(0, -1, 5), 0, DFC_BUTTON, Action::CadPick, "QC_AcadText"},
      {"number arrow", Var(0, -1, 3), 1, DFC_SCROLL, Action::DropDown, ""},
      {"plain number", Var(0, -1, 0), 0, DFC_BUTTON, Action::None, ""},
      {"colour", Var(1, 3, 3), 0, DFC_BUTTON, Action::None, ""},
      {"custom group", group, 0, DFC_BUTTON, Action::GroupEditor, ""},
      {"custom group arrow", group, 1, DFC_SCROLL, Action::DropDown, ""},
      {"table group", tableGroup, 0, DFC_BUTTON, Action::DefVarEditor, ""},
      {"group without list", Var(2, 2, 0), 0, DFC_BUTTON, Action::None, ""},
      {"user file choose", Var(4, 0, 1), 0, DFC_BUTTON, Action::ChooseFile, ""},
      {"user file open", Var(4, 0, 1), 1, DFC_BUTTON, Action::OpenFile, ""},
      {"user file show", Var(4, 0, 1), 2, DFC_BUTTON, Action::ShowInFolder, ""},
      {"fixed path 0", Var(4, 0, 2), 0, DFC_BUTTON, Action::ShowInFolder, ""},
      {"fixed path 1", Var(4, 0, 2), 1, DFC_BUTTON, Action::ShowInFolder, ""},
      {"user path choose", Var(4, 0, 3), 0, DFC_BUTTON, Action::ChooseFolder, ""},
      {"user path show", Var(4, 0, 3), 1, DFC_BUTTON, Action::ShowInFolder, ""},
      {"internal import", Var(4, 0, 0), 0, DFC_BUTTON, Action::ImportFile, ""},
      {"internal export", Var(4, 0, 0), 1, DFC_BUTTON, Action::ExportFile, ""},
      {"internal no third", Var(4, 0, 0), 2, DFC_BUTTON, Action::None, ""},
      {"table variable", Var(3, 0, 0), 0, DFC_BUTTON, Action::None, ""},
      {"no button", Var(4, 0, 1), -1, DFC_BUTTON, Action::None, ""},
  };
  for (const Case& c : cases) {
    const CParamGridCells::Click click = CParamGridCells::ClickAction(c.var, c.button, c.drawType);
    EXPECT_EQ(click.action, c.action) << c.what;
    EXPECT_EQ(click.pickFunction, c.pick) << c.what;
  }
}

TEST(ParamGridPaths, ChosenPathsAreStoredRelativeToTheList) {
  const std::string base = "/srv/site/scripts/road.qcf";
  EXPECT_EQ(CParamGridCells::RelativePath("/srv/site/scripts/data/x.dwg", base), "data/x.dwg");
  EXPECT_EQ(CParamGridCells::RelativePath("/srv/site/scripts/x.dwg", base), "x.dwg");
  EXPECT_EQ(CParamGridCells::RelativePath("/srv/site/scripts/x.dwg", ""),
            "/srv/site/scripts/x.dwg");
  EXPECT_EQ(CParamGridCells::AbsolutePath("data/x.dwg", base), "/srv/site/scripts/data/x.dwg");
  EXPECT_EQ(CParamGridCells::AbsolutePath("/abs/y.dwg", base), "/abs/y.dwg");
  EXPECT_EQ(CParamGridCells::AbsolutePath("data/x.dwg", ""), "data/x.dwg");
  // What is stored relative reads back to the chosen file.
  const std::string chosen = "/srv/site/scripts/a/b/c.txt";
  EXPECT_EQ(CParamGridCells::AbsolutePath(CParamGridCells::RelativePath(chosen, base), base),
            chosen);
}

TEST(ActionKeys, LettersRowAfterRow) {
  std::vector<std::string> letters{"x"};
  CParamGridCells::GetActionKeyLetters(letters, 3, 2);
  EXPECT_EQ(letters, (std::vector<std::string>{"x", "Q", "W", "E", "A", "S", "D"}));
  letters.clear();
  CParamGridCells::GetActionKeyLetters(letters, 7, 4);
  EXPECT_EQ(letters, (std::vector<std::string>{"Q", "W", "E", "R", "T", "A", "S", "D", "F", "G",
                                               "B", "N", "M", "H", "J"}));
  for (const auto& [c, r] : std::vector<std::pair<int, int>>{{0, 3}, {3, 0}, {-1, 2}}) {
    letters.clear();
    CParamGridCells::GetActionKeyLetters(letters, c, r);
    EXPECT_TRUE(letters.empty()) << c << "x" << r;
  }
}

TEST(ActionKeys, OnlyLettersOfExistingButtonsRun) {
  struct Case {
    char letter;
    int perRow;
    int count;
    int button;
  };
  const Case cases[] = {
      {'A', 3, 5, 3},  // the fourth action
      {'a', 3, 5, 3},  // the letter's case does not matter
      {'S', 3, 5, 4},
      {'D', 3, 5, -1},  // six letters for five buttons: D has none
      {'Q', 3, 1, 0},
      {'W', 3, 1, -1},
      {'B', 3, 7, 6},
      {'N', 3, 7, -1},
      {'R', 3, 9, -1},  // R is not a letter of a three-wide row
      // Seven to a row: the sixth caption already carries A, as letters go in list order.
      {'A', 7, 9, 5},
      {'G', 7, 9, -1},
      {'F', 7, 9, 8},
      {'J', 7, 15, 14},
      {'T', 7, 9, 4},
      {'Z', 3, 9, -1},
      {'Q', 3, 0, -1},
      {'Q', 0, 3, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CParamGridCells::ActionKeyButton(c.letter, c.perRow, c.count), c.button)
        << c.letter << " " << c.perRow << " " << c.count;
}

}  // namespace
