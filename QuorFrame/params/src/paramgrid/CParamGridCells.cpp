// A variable's value cell on the grid model and back; see CParamGridCells.h.
#include "QuorFrame/CParamGridCells.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "QuorFrame/JVariable.h"
#include "QuorFrame/JVariableArray.h"
#include "QuorGrid/grid/CGridModel.h"
#include "QuorGrid/grid/cells/CGridBtnCell.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "platform/NumText.h"

namespace {

// These are the values of m_nType. kTable has no case of its own in ViewFromData or DataFromView,
// so such a variable gets a plain text cell and is left unchanged on the way back.
enum { kNumber = 0, kText = 1, kGroup = 2, kTable = 3, kFile = 4, kGroupName = 5 };
// The meaning of an m_nStat value depends on m_nType: 1 is a point for kText but a switch row for
// kGroupName, and 2 is a custom group only for kGroup. Test both fields together.
constexpr int kYesNo = -2;
constexpr int kPointStat = 1;
constexpr int kColourStat = 3;
constexpr int kCustomGroup = 2;
constexpr int kResultDisplay = 2;
// These m_nCust codes are also compared by order: a number or plain text variable with a code of
// kOffset or more gets a pick button. A code without a name here, such as 6, passes that test too
// and takes the default marker.
constexpr int kOffset = 3, kTwoPointAngle = 4, kPickText = 5, kGripDrag = 7;
constexpr uint32_t kListFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
constexpr int kComboEditable = 2, kComboList = 3;

std::string TrimmedNumber(double value) { return CStringOpr::TrimZero(value, -1, 1); }

// Goes through the trimmed text, so the result follows the number as it is displayed; the cast
// then drops the fraction, and a text of "2.7" gives 2.
int IntegerPart(double value) {
  return static_cast<int>(plat::CStrtod(TrimmedNumber(value).c_str()));
}

// A whole text read as one number in the C locale; false when anything else is there.
bool ReadWholeNumber(const std::string& text, double* value) {
  // The casts to unsigned char matter because isspace is undefined for negative char values, which
  // the bytes of non-ASCII text can be.
  std::size_t a = 0, b = text.size();
  while (a < b && std::isspace(static_cast<unsigned char>(text[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(text[b - 1]))) --b;
  // Blank input is not zero: it is refused, and the caller's value stays untouched, as on every
  // other failure here.
  if (a == b) return false;
  const std::string core = text.substr(a, b - a);
  char* end = nullptr;
  const double v = plat::CStrtod(core.c_str(), &end);
  // The parse must end at the terminator, so "12abc" is refused rather than read as 12. The finite
  // test turns away infinities and NaN, which would otherwise count as numbers.
  if (!end || *end != '\0' || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

// Returns null when the grid refuses the type or the cell is of another class; the builders pass
// that on as 0. The cell is fetched only after the type change, since the cast depends on the new
// kind.
CGridBtnCellCombo* MakeButtonCombo(CGridModel* grid, int row, int col, CBtnDataBase* btnData) {
  if (!grid->SetCellType(row, col, GRIDCELL_BUTTONCOMBO)) return nullptr;
  auto* cell = dynamic_cast<CGridBtnCellCombo*>(grid->GetCell(row, col));
  if (!cell) return nullptr;
  cell->SetBtnDataBase(btnData);
  // Its buttons answer clicks before the cell was first painted.
  cell->SetCoords(row, col);
  return cell;
}

// The index given here is the button number that ClickAction later decodes, so the order of
// buttons in each builder and the cases there have to change together.
void PushButton(CGridBtnCellBase* cell, int index, const std::string& label, int width) {
  cell->SetupBtns(index, DFC_BUTTON, DFCS_BUTTONPUSH, CGridBtnCellBase::CTL_ALIGN_RIGHT, width, 0,
                  label);
}

void ArrowButton(CGridBtnCellBase* cell, int index, int width) {
  cell->SetupBtns(index, DFC_SCROLL, DFCS_SCROLLDOWN, CGridBtnCellBase::CTL_ALIGN_RIGHT, width, 0,
                  "");
}

// Text (or list) of a button combo: the list only when there are defaults.
void FillCombo(CGridBtnCellCombo* cell, const std::vector<std::string>& defaults, int style,
               const std::string& text) {
  cell->SetComboStyle(static_cast<uint32_t>(style));
  if (!defaults.empty()) {
    cell->SetComboString(defaults);
    cell->SetFormat(kListFormat);
  }
  cell->SetText(text);
}

// Captions for the pick button on number and plain text cells. Point cells use PointMarker, which
// gives the same codes other captions.
std::string PickMarker(int cust) {
  switch (cust) {
    case kOffset:
      return "-";
    case kTwoPointAngle:
      return "^";
    case kPickText:
      return "T";
    case kGripDrag:
      return "O";
    default:
      return ".";
  }
}

// Point cells get their button whatever m_nCust is, so the default here also serves the codes
// below kOffset.
std::string PointMarker(int cust) {
  switch (cust) {
    case kOffset:
      return "/";
    case kTwoPointAngle:
      return "^.";
    case kPickText:
      return "S.";
    case kGripDrag:
      return "O";
    default:
      return ".";
  }
}

// Number and text cells other than yes/no and points. 0 when the grid refused a kind.
int BuildValueCell(CGridModel* grid, int row, int col, const JVariable& var, CBtnDataBase* btnData,
                   bool cadHost, int comboStyle) {
  std::vector<std::string> defaults;
  var.GetDefaultValue(defaults);
  // Colour text never gets a pick button, even with a pick code in m_nCust; ClickAction makes the
  // same exception.
  const bool colour = var.m_nType == kText && var.m_nStat == kColourStat;
  if (var.m_nCust >= kOffset && cadHost && !colour) {
    CGridBtnCellCombo* cell = MakeButtonCombo(grid, row, col, btnData);
    if (!cell) return 0;
    FillCombo(cell, defaults, comboStyle, var.GetValue());
    PushButton(cell, 0, PickMarker(var.m_nCust), 19);
    // The arrow must be button 1, after the pick button, because ClickAction reads 1 as the
    // drop-down for these cells.
    if (!defaults.empty()) ArrowButton(cell, 1, 0);
    return 1;
  }
  // Without a pick button the grid's own combo is enough. With no defaults either, the text cell
  // that ViewFromData prepared simply stays, and that counts as success.
  if (!defaults.empty()) {
    if (!grid->SetCellType(row, col, GRIDCELL_COMBO)) return 0;
    CGridCellBase* cell = grid->GetCell(row, col);
    if (!cell) return 0;
    cell->SetOptions(defaults);
    cell->SetStyle(static_cast<uint32_t>(comboStyle));
    cell->SetText(var.GetValue());
  }
  return 1;
}

int BuildPointCell(CGridModel* grid, int row, int col, const JVariable& var, CBtnDataBase* btnData,
                   bool cadHost, int comboStyle) {
  std::vector<std::string> defaults;
  var.GetDefaultValue(defaults);
  // Outside a CAD host there is nothing to pick, and without defaults nothing to list, so the
  // plain text cell remains.
  if (!cadHost && defaults.empty()) return 1;
  CGridBtnCellCombo* cell = MakeButtonCombo(grid, row, col, btnData);
  if (!cell) return 0;
  FillCombo(cell, defaults, comboStyle, var.GetValue());
  // The arrow's number varies: it is 1 behind a pick button but 0 when there is no CAD host. That
  // is why ClickAction tells the buttons of point cells apart by draw type and not by index.
  int index = 0;
  if (cadHost) PushButton(cell, index++, PointMarker(var.m_nCust), 19);
  if (!defaults.empty()) ArrowButton(cell, index, 0);
  return 1;
}

// A group without an array keeps the plain text cell. The variable is taken as non-const because
// an empty value may be filled in below.
int BuildGroupCell(CGridModel* grid, int row, int col, JVariable& var, CBtnDataBase* btnData) {
  if (!var.m_pVarArray) return 1;
  CGridBtnCellCombo* cell = MakeButtonCombo(grid, row, col, btnData);
  if (!cell) return 0;
  if (var.m_nStat == kCustomGroup) {
    std::vector<std::string> defaults;
    var.GetDefaultValue(defaults);
    // A custom group's value is the name of one of its sets: pick only.
    FillCombo(cell, defaults, kComboList, var.GetValue());
    PushButton(cell, 0, "...", 19);
    if (!defaults.empty()) ArrowButton(cell, 1, 19);
    return 1;
  }
  // The size summary is stored in the variable, not just shown: a table of 3 rows and 4 columns
  // gives "3行4列". A value that is already there is kept.
  if (var.m_sValue.empty()) {
    const CTableParam& table = var.m_pVarArray->m_sets;
    var.m_sValue = plat::CFormat("%d行%d列", table.GetSize(), table.GetMaxCol());
  }
  cell->SetText(var.m_sValue);
  PushButton(cell, 0, "...", 19);
  return 1;
}

// The labels stand in the same order as the action arrays in ClickAction. With m_nCust 1, for
// instance, "...", "Op" and "\" are buttons 0, 1 and 2, which choose, open and show the file.
int BuildFileCell(CGridModel* grid, int row, int col, const JVariable& var, CBtnDataBase* btnData) {
  CGridBtnCellCombo* cell = MakeButtonCombo(grid, row, col, btnData);
  if (!cell) return 0;
  cell->SetComboStyle(kComboEditable);
  cell->SetText(var.GetValue());
  std::vector<std::string> labels;
  switch (var.m_nCust) {
    case 1:
      labels = {"...", "Op", "\\"};
      break;
    case 2:
    case 3:
      labels = {"...", "\\"};
      break;
    default:
      labels = {"In", "Ex"};
      break;
  }
  for (std::size_t i = 0; i < labels.size(); ++i)
    PushButton(cell, static_cast<int>(i), labels[i], 18);
  return 1;
}

void SetCheckCell(CGridModel* grid, int row, int col, int checked) {
  if (CGridCellBase* cell = grid->GetCell(row, col)) cell->SetCheck(checked);
}

// Adds the flag to the present state, so the cell's other state bits survive.
void SetReadOnly(CGridModel* grid, int row, int col) {
  grid->SetItemState(row, col, grid->GetItemState(row, col) | GVS_READONLY);
}

}  // namespace

// Answers by looking for one probe function in the global info object. ViewFromData takes the
// answer as a parameter and does not ask for itself.
bool CParamGridCells::IsCadHost() { return STDGlobeInfo()->HasFunction(kCadPickProbe) != 0; }

// First brings the cell back to an editable, plain text state, then builds what the variable's
// type needs. It returns 0 for an invalid position or a refused cell kind; after a refusal the
// cell may already be reset, and the variable may already hold its new position.
int CParamGridCells::ViewFromData(CGridModel* grid, int row, int col, JVariable& var,
                                  CBtnDataBase* btnData, bool cadHost) {
  if (!grid || !grid->IsValid(row, col)) return 0;
  // Yes/no and heading cells are made read-only further down, so a cell reused for another
  // variable would stay locked without this.
  grid->SetItemState(row, col, grid->GetItemState(row, col) & ~GVS_READONLY);
  // A row hidden by the caller's layout comes back at its neighbour's height.
  if (grid->GetRowHeight(row) < 1)
    grid->SetRowHeight(row, row >= 1 ? grid->GetRowHeight(row - 1) : grid->GetDefCellHeight());
  if (!grid->SetCellType(row, col, GRIDCELL_TEXT)) return 0;
  // Clears the item type 3 that a colour variable may have left on this cell.
  grid->SetItemType(row, col, 0);
  var.m_nGridRow = row;
  var.m_nGridCol = col;
  // Works on a copy of the font, with weight and slant cleared, so a bold or italic heading shown
  // here earlier does not pass its look to the next variable.
  LOGFONTW font;
  if (const LOGFONTW* current = grid->GetItemFont(row, col)) font = *current;
  font.lfWeight = 0;
  font.lfItalic = 0;
  grid->SetItemFont(row, col, &font);
  // Result variables may only choose from the list; the others can also be typed into.
  const int comboStyle = var.m_nCust == kResultDisplay ? kComboList : kComboEditable;

  switch (var.m_nType) {
    case kNumber:
      if (var.m_nStat == kYesNo) {
        if (!grid->SetCellType(row, col, GRIDCELL_CHECK)) return 0;
        SetCheckCell(grid, row, col, IntegerPart(var.m_dValue));
        // The tick alone shows the value, so the text is emptied and typing is blocked.
        // IntegerPart decides the tick: a value shown as 0.5 becomes 0 and leaves the box clear.
        grid->SetItemText(row, col, "");
        SetReadOnly(grid, row, col);
        return 1;
      }
      if (!BuildValueCell(grid, row, col, var, btnData, cadHost, comboStyle)) return 0;
      // Replaces the text the builder may have set from GetValue, so numbers appear in trimmed
      // form whether or not the cell is a combo.
      grid->SetItemText(row, col, TrimmedNumber(var.m_dValue));
      return 1;
    case kText: {
      const int built = var.m_nStat == kPointStat
                            ? BuildPointCell(grid, row, col, var, btnData, cadHost, comboStyle)
                            : BuildValueCell(grid, row, col, var, btnData, cadHost, comboStyle);
      if (!built) return 0;
      if (var.m_nStat == kColourStat && !grid->SetItemType(row, col, 3)) return 0;
      grid->SetItemText(row, col, var.m_sValue);
      return 1;
    }
    case kGroup:
      return BuildGroupCell(grid, row, col, var, btnData);
    case kGroupName: {
      // A heading "Length" with unit "mm" reads "Length(mm)"; without a unit the brackets are left
      // out.
      const std::string caption =
          var.m_sUnit.empty() ? var.m_sInfo : var.m_sInfo + "(" + var.m_sUnit + ")";
      if (var.m_nStat == 1 || var.m_nStat == 2) {
        if (!grid->SetCellType(row, col, GRIDCELL_CHECK)) return 0;
        SetCheckCell(grid, row, col, IntegerPart(var.m_dValue));
      }
      SetReadOnly(grid, row, col);
      grid->SetItemText(row, col, caption);
      // On heading rows m_nCust selects the font: 0 is bold, 2 italic, 3 both, and any other value
      // plain.
      const bool bold = var.m_nCust == 0 || var.m_nCust == 3;
      const bool italic = var.m_nCust == 2 || var.m_nCust == 3;
      font.lfWeight = bold ? 700 : 0;
      font.lfItalic = italic ? 1 : 0;
      grid->SetItemFont(row, col, &font);
      return 1;
    }
    case kFile:
      return BuildFileCell(grid, row, col, var, btnData);
    default:
      return 1;
  }
}

// The reverse of ViewFromData. A return of 1 means the cell was read, not that the variable
// changed: a refused number also ends in 1.
int CParamGridCells::DataFromView(CGridModel* grid, int row, int col, JVariable& var) {
  if (row < 0 || col < 0 || !grid) return 0;
  const std::string text = grid->GetItemText(row, col, 1);
  switch (var.m_nType) {
    case kNumber:
      if (var.m_nStat == kYesNo) {
        if (const CGridCellBase* cell = grid->GetCell(row, col))
          var.m_dValue = cell->GetCheck() ? 1 : 0;
      } else {
        // A text that is no number (pasted past the editor's check) leaves the value
        // as it was rather than turning it into 0.
        double value = 0;
        if (ReadWholeNumber(text, &value)) var.m_dValue = value;
      }
      break;
    case kText:
    case kFile:
      var.m_sValue = text;
      break;
    case kGroup:
      var.m_sValue = text;
      // The text of a custom group is the name of one of its sets, so the array has to be told of
      // the choice as well as the variable.
      if (var.m_nStat == kCustomGroup && var.m_pVarArray)
        var.m_pVarArray->SetDefaultValueByName(text);
      break;
    case kGroupName:
      // Only the switch rows hold a value; the caption row's text is its prompt.
      if (var.m_nStat == 1 || var.m_nStat == 2) {
        if (const CGridCellBase* cell = grid->GetCell(row, col))
          var.m_dValue = cell->GetCheck() ? 1 : 0;
      }
      break;
    default:
      break;
  }
  return 1;
}

// Uses the same number reader as DataFromView, so a number accepted here is also one that will be
// stored. The reason pointer may be null when only the verdict is wanted.
bool CParamGridCells::CheckCellText(const JVariable& var, const std::string& text,
                                    std::string* reason) {
  if (var.m_nType != kNumber || var.m_nStat == kYesNo) return true;
  double value = 0;
  if (!ReadWholeNumber(text, &value)) {
    if (reason) *reason = plat::CFormat("“%s”不是数字，请输入数字", text.c_str());
    return false;
  }
  // Whole numbers are judged by value, not by spelling: "3.0" passes and "3.5" does not.
  if (var.m_nStat == 0 && value != std::floor(value)) {
    if (reason) *reason = plat::CFormat("“%s”不是整数，请输入整数", text.c_str());
    return false;
  }
  return true;
}

// Turns a button number into an action without touching the grid, so it relies on the numbering
// the builders used. Combinations that match nothing return the Click as constructed.
CParamGridCells::Click CParamGridCells::ClickAction(const JVariable& var, int button,
                                                    unsigned drawType) {
  Click click;
  const auto pick = [&](const char* name) {
    click.action = Action::CadPick;
    click.pickFunction = name;
  };
  // This early return also protects the array lookups below, which check only the upper bound.
  if (button < 0) return click;
  if (var.m_nType == kText && var.m_nStat == kPointStat) {
    if (drawType == DFC_BUTTON) {
      switch (var.m_nCust) {
        case kOffset:
          pick("QC_AcadSelVector");
          break;
        case kTwoPointAngle:
          pick("QC_AcadSelAngle");
          break;
        case kPickText:
          pick("QC_AcadSelText");
          break;
        default:
          pick("QC_AcadSelPoint");
          break;
      }
    } else if (drawType == DFC_SCROLL) {
      click.action = Action::DropDown;
    }
    return click;
  }
  // Mirrors the condition for a pick button in BuildValueCell, apart from the CAD host test; keep
  // the two in step.
  const bool pickKind =
      var.m_nCust >= kOffset && ((var.m_nType == kText && var.m_nStat != kColourStat) ||
                                 (var.m_nType == kNumber && var.m_nStat != kYesNo));
  if (pickKind) {
    if (button == 0) {
      // Codes other than angle and text, including kGripDrag, all measure a distance.
      pick(var.m_nCust == kTwoPointAngle ? "QC_AcadAngle"
           : var.m_nCust == kPickText    ? "QC_AcadText"
                                         : "QC_AcadDistance");
    } else if (button == 1) {
      click.action = Action::DropDown;
    }
    return click;
  }
  if (var.m_nType == kGroup && var.m_pVarArray) {
    if (button == 0)
      click.action = var.m_nStat == kCustomGroup ? Action::GroupEditor : Action::DefVarEditor;
    if (button == 1) click.action = Action::DropDown;
    return click;
  }
  if (var.m_nType == kFile) {
    // Indexed by button number, so the order follows the labels in BuildFileCell. Each lookup
    // below is limited to the length of its own array.
    static const Action userFile[] = {Action::ChooseFile, Action::OpenFile, Action::ShowInFolder};
    static const Action fixedPath[] = {Action::ShowInFolder, Action::ShowInFolder};
    static const Action userPath[] = {Action::ChooseFolder, Action::ShowInFolder};
    static const Action internal[] = {Action::ImportFile, Action::ExportFile};
    switch (var.m_nCust) {
      case 1:
        if (button < 3) click.action = userFile[button];
        break;
      case 2:
        if (button < 2) click.action = fixedPath[button];
        break;
      case 3:
        if (button < 2) click.action = userPath[button];
        break;
      default:
        if (button < 2) click.action = internal[button];
        break;
    }
  }
  return click;
}

// Falls back to the value as given when there is no base or the path cannot be resolved, so a
// non-empty value never turns into an empty one.
std::string CParamGridCells::AbsolutePath(const std::string& value, const std::string& basePath) {
  if (value.empty() || basePath.empty()) return value;
  const std::string path = CStringOpr::GetAbsolutePath(value, basePath);
  return path.empty() ? value : path;
}

// If no relative form comes back, the chosen path is kept as it is, so the user's choice is not
// lost.
std::string CParamGridCells::RelativePath(const std::string& chosen, const std::string& basePath) {
  if (basePath.empty()) return chosen;
  const std::string relative = CStringOpr::GetRelativePath(chosen, CStringOpr::getPath(basePath));
  return relative.empty() ? chosen : relative;
}

namespace {
// The limits 3 and 5 in GetActionKeyLetters are the dimensions of this table and must change with
// it.
const char* const kKeyRows[3][5] = {
    {"Q", "W", "E", "R", "T"}, {"A", "S", "D", "F", "G"}, {"B", "N", "M", "H", "J"}};
}

// Appends to the list without clearing it. Sizes beyond the table are cut: 2 columns and 2 rows
// give Q, W, A, S, while 9 columns still give 5 letters a row.
void CParamGridCells::GetActionKeyLetters(std::vector<std::string>& letters, int columns,
                                          int rows) {
  if (columns <= 0 || rows <= 0) return;
  for (int r = 0; r < std::min(rows, 3); ++r)
    for (int c = 0; c < std::min(columns, 5); ++c) letters.push_back(kKeyRows[r][c]);
}

// With perRow 2 the letters run Q, W, A, S, B, N, so 'a' is button 2. With count 3, 's' would be
// button 3 and gives -1, as does a letter outside the list.
int CParamGridCells::ActionKeyButton(char letter, int perRow, int count) {
  // Captions take the letters in list order, so a letter's position is its button.
  std::vector<std::string> letters;
  GetActionKeyLetters(letters, perRow, 3);
  const std::string key(1, static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
  for (std::size_t i = 0; i < letters.size(); ++i)
    if (letters[i] == key) return static_cast<int>(i) < count ? static_cast<int>(i) : -1;
  return -1;
}
