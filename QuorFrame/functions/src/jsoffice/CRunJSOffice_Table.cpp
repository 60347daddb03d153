// Output-table functions: scripts fill the run's output table or a table-valued
// variable cell by cell. Rows and columns count from 0.
#include <algorithm>
#include <string>
#include <vector>

#include "OfficeCall.h"
#include "QuorFrame/CRunJSOffice.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/JVariable.h"
#include "QuorFrame/JVariableArray.h"
#include "QuorGrid/CTableCompose.h"
#include "QuorGrid/CTableParam.h"
#include "core/FrameText.h"
#include "platform/Encoding.h"

using namespace officecall;

namespace {

// A script value may not make a table larger than this in rows or in columns: a
// mistyped size would otherwise allocate without bound.
constexpr int kMaxTableIndex = 65536;
// Joins and splits a cell's option list, so SetField and GetField must both use it for a written
// list to read back the same.
const char* const kOptionSep = "=||=";

// The cell when the table has it; never creates one, and never copies it (a cell
// carries a whole preview item).
const sCellText* Peek(const CTableParam& t, int row, int col) {
  // The row test has to come before GetAt(row). The column is then tested against that row's own
  // size, not a table-wide width.
  if (row < 0 || col < 0 || row >= t.GetSize() || col >= t.GetAt(row).GetSize()) return nullptr;
  return &t.GetAt(row)[col];
}

// Limits are for indexes, so 65535 passes and 65536 fails. Callers test this before handing the
// position to the table.
bool InCap(int row, int col) {
  return row >= 0 && col >= 0 && row < kMaxTableIndex && col < kMaxTableIndex;
}

// Cell properties a script reads and writes by key.
enum class Key {
  AlignH,
  AlignV,
  TxtH,
  Txt,
  Type,
  Formula,
  Dec,
  Int,
  Options,
  ReadOnly,
  Bk,
  Fg,
  None
};

// Matching ignores ASCII case but needs the whole word: "AlignH" gives Key::AlignH, while "align"
// gives Key::None. The keys "merge", "row" and "col" are absent because tableSetV and tableGetV
// handle them before calling here.
Key KeyOf(const std::string& key) {
  static const std::pair<const char*, Key> keys[] = {
      {"alignh", Key::AlignH},     {"alignv", Key::AlignV}, {"txth", Key::TxtH},
      {"txt", Key::Txt},           {"type", Key::Type},     {"formula", Key::Formula},
      {"dec", Key::Dec},           {"int", Key::Int},       {"options", Key::Options},
      {"readonly", Key::ReadOnly}, {"bk", Key::Bk},         {"fg", Key::Fg},
  };
  const std::string k = plat::AsciiLower(key);
  for (const auto& [name, id] : keys)
    if (k == name) return id;
  return Key::None;
}

// Several properties live in fields whose names say something else: horizontal alignment in
// m_bColor, vertical in m_bBlack, read-only in m_nExtra, and bk and fg in m_sExtra2 and m_sExtra3.
// GetField reads the same fields, so a change to one mapping must be made in both.
void SetField(sCellText& cell, Key key, const std::string& v) {
  switch (key) {
    case Key::AlignH:
      cell.m_bColor = Int(v);
      break;
    case Key::AlignV:
      cell.m_bBlack = Int(v);
      break;
    case Key::TxtH:
      cell.m_dTextHeight = Num(v);
      break;
    case Key::Txt:
      cell.m_sText = v;
      break;
    case Key::Type:
      cell.m_nType = Int(v);
      break;
    case Key::Formula:
      cell.m_Param.m_sFormula = v;
      break;
    case Key::Dec:
      cell.m_Param.m_nData1 = Int(v);
      break;
    case Key::Int:
      cell.m_Param.m_nData2 = Int(v);
      break;
    case Key::Options:
      // An empty value leaves the cell's present options as they are.
      if (!v.empty()) CStringOpr::SpliteStrToAry(v, kOptionSep, cell.m_aOption);
      break;
    case Key::ReadOnly:
      // Stored as a plain flag: "5" becomes 1, while "0" and "-1" become 0.
      cell.m_nExtra = Int(v) > 0 ? 1 : 0;
      break;
    case Key::Bk:
      cell.m_sExtra2 = v;
      break;
    case Key::Fg:
      cell.m_sExtra3 = v;
      break;
    case Key::None:
      break;
  }
}

std::string GetField(const sCellText& cell, Key key) {
  switch (key) {
    case Key::AlignH:
      return NumText(cell.m_bColor);
    case Key::AlignV:
      return NumText(cell.m_bBlack);
    case Key::TxtH:
      return NumText(cell.m_dTextHeight);
    case Key::Txt:
      return cell.m_sText;
    case Key::Type:
      return NumText(cell.m_nType);
    case Key::Formula:
      return cell.m_Param.m_sFormula;
    case Key::Dec:
      return NumText(cell.m_Param.m_nData1);
    case Key::Int:
      return NumText(cell.m_Param.m_nData2);
    case Key::Options:
      return CStringOpr::MergeAryToStr(cell.m_aOption, kOptionSep, 1);
    case Key::ReadOnly:
      return NumText(cell.m_nExtra);
    case Key::Bk:
      return cell.m_sExtra2;
    case Key::Fg:
      return cell.m_sExtra3;
    case Key::None:
      break;
  }
  return std::string();
}

// "r1,c1,r2,c2": a missing or empty part reads as -1.
std::vector<int> RangeParts(const std::string& text) {
  // Starting from -1 makes an incomplete range fail later: "0,0,1" gives {0, 0, 1, -1}, which
  // InCap refuses in MergeRange. Parts after the fourth are ignored.
  std::vector<int> v(4, -1);
  std::vector<std::string> parts;
  CStringOpr::SpliteStrToAry(text, ",", parts);
  for (size_t i = 0; i < parts.size() && i < 4; ++i)
    if (!parts[i].empty()) v[i] = Int(parts[i]);
  return v;
}

// True means both corners were within the cap, not that any cell changed. The corners are passed
// on in the order given and aren't compared with the table's present size.
bool MergeRange(CTableParam& t, int r1, int c1, int r2, int c2, bool merge) {
  if (!InCap(r1, c1) || !InCap(r2, c2)) return false;
  if (merge)
    t.Merge(CCellID(r1, c1), CCellID(r2, c2));
  else
    t.UnMerge(CCellID(r1, c1), CCellID(r2, c2));
  return true;
}

}  // namespace

// Null only when there is no current output object. An empty name, or one that matches no
// variable, gives the run's own output table, so a misspelt variable name writes there without an
// error. The pointer refers to a table owned by the variable or the output object; callers must
// not free it.
CTableParam* CRunJSOffice::GetOutTable(const std::string& sName) {
  CRunJScriptOut* out = Out();
  if (!out) return nullptr;
  if (!sName.empty()) {
    // The variables of the running script: they are what the collector's copy takes
    // when the run ends (the same object when the collector runs its own copy).
    JScript* running = RunningScript()->m_pScript;
    JVariableArray& vars = running ? running->m_variables : out->m_script.m_variables;
    const int i = vars.FindVariableByName(sName);
    if (i >= 0) return &vars[i].GetVarArrayPtr()->m_sets;
  }
  return &out->m_table;
}

void CRunJSOffice::tableOpen() {
  Call("tableOpen", [] {
    const std::string path = AbsPath(Param(0));
    const int row = Int(Param(1)), col = Int(Param(2));
    CTableParam* t = GetOutTable(Param(3));
    if (!t || row < 0 || col < 0) return false;
    // Loading into a local table first means that an unreadable file leaves the target untouched.
    CTableParam loaded;
    if (path.empty() || !loaded.LoadFile(path)) {
      Tell("无法读取表格文件: " + path);
      return false;
    }
    // The sum is made in 64 bits because row may be near the int limit. With 10 loaded rows, a
    // start at row 65526 ends exactly at 65536 and passes; 65527 is refused.
    if (int64_t(row) + loaded.m_nRow > kMaxTableIndex ||
        int64_t(col) + loaded.m_nCol > kMaxTableIndex)
      return false;
    return CTableCompose::AddTable(*t, loaded, CCellID(row, col)) != 0;
  });
}

void CRunJSOffice::tableGet() {
  Get("tableGet", [] {
    const int row = Int(Param(0)), col = Int(Param(1));
    CTableParam* t = GetOutTable(Param(2));
    const sCellText* cell = t ? Peek(*t, row, col) : nullptr;
    // A missing cell still yields an empty text, and the false result tells it apart from a cell
    // that is really empty.
    More(cell ? cell->m_sText : std::string());
    return cell != nullptr;
  });
}

void CRunJSOffice::tableSet() {
  Call("tableSet", [] {
    const std::string text = Param(0);
    const int row = Int(Param(1)), col = Int(Param(2));
    CTableParam* t = GetOutTable(Param(3));
    return t && row >= 0 && col >= 0 && t->SetItem(row, col, text) != 0;
  });
}

void CRunJSOffice::tableMerge() {
  Call("tableMerge", [] {
    CTableParam* t = GetOutTable(Param(4));
    return t && MergeRange(*t, Int(Param(0)), Int(Param(1)), Int(Param(2)), Int(Param(3)), true);
  });
}

void CRunJSOffice::tableUnMerge() {
  Call("tableUnMerge", [] {
    CTableParam* t = GetOutTable(Param(4));
    return t && MergeRange(*t, Int(Param(0)), Int(Param(1)), Int(Param(2)), Int(Param(3)), false);
  });
}

void CRunJSOffice::tableRowCol() {
  Call("tableRowCol", [] {
    const int rows = Int(Param(0)), cols = Int(Param(1));
    CTableParam* t = GetOutTable(Param(2));
    // These are counts, not indexes, so 65536 itself is allowed here, its last index being 65535.
    if (!t || rows < 0 || cols < 0 || rows > kMaxTableIndex || cols > kMaxTableIndex) return false;
    t->m_nRow = rows;
    t->m_nCol = cols;
    // Runs after both counts are set, so it sees the new size as a whole.
    t->ReviseParam();
    return true;
  });
}

void CRunJSOffice::tableRowHei() {
  Call("tableRowHei", [] {
    const int row = Int(Param(0));
    const double h = Num(Param(1));
    CTableParam* t = GetOutTable(Param(2));
    // The row is checked against the cap only, not against the table's present row count;
    // tableColWid treats columns the same way.
    return t && row >= 0 && row < kMaxTableIndex && t->m_aRowHeight.SetValue(row, h) != 0;
  });
}

void CRunJSOffice::tableColWid() {
  Call("tableColWid", [] {
    const int col = Int(Param(0));
    const double w = Num(Param(1));
    CTableParam* t = GetOutTable(Param(2));
    return t && col >= 0 && col < kMaxTableIndex && t->m_aColWidth.SetValue(col, w) != 0;
  });
}

void CRunJSOffice::tableSetV() {
  Call("tableSetV", [] {
    const std::string key = Param(0), value = Param(1);
    const int row = Int(Param(2)), col = Int(Param(3));
    CTableParam* t = GetOutTable(Param(4));
    if (!t) return false;
    // For "merge" the range comes from the value, such as "0,0,1,2", and the row and column
    // parameters are not used.
    if (plat::AsciiLower(key) == "merge") {
      std::vector<int> r = RangeParts(value);
      return MergeRange(*t, r[0], r[1], r[2], r[3], true);
    }
    // An unknown key changes nothing, not even the table's size.
    const Key k = KeyOf(key);
    // Must stay ahead of GetItemPtr, which is asked for the cell only once key and position are
    // accepted.
    if (k == Key::None || !InCap(row, col)) return false;
    sCellText* cell = t->GetItemPtr(row, col);
    if (!cell) return false;
    SetField(*cell, k, value);
    return true;
  });
}

void CRunJSOffice::tableGetV() {
  Get("tableGetV", [] {
    const std::string key = plat::AsciiLower(Param(0));
    const int row = Int(Param(1)), col = Int(Param(2));
    CTableParam* t = GetOutTable(Param(3));
    if (!t) return false;
    // Size queries are answered before any cell lookup, so they work on an empty table and
    // whatever position is passed.
    if (key == "row" || key == "col") {
      More(NumText(key == "row" ? t->m_nRow : t->m_nCol));
      return true;
    }
    const Key k = KeyOf(key);
    // A read never creates the cell it asks about.
    const sCellText* cell = Peek(*t, row, col);
    if (k == Key::None || !cell) {
      More(std::string());
      return false;
    }
    More(GetField(*cell, k));
    return true;
  });
}

// Changes only the table's m_Title, not its cells or size, and succeeds whenever there is a table.
// All four settings are overwritten on each call.
void CRunJSOffice::tableFix() {
  Call("tableFix", [] {
    CTableParam* t = GetOutTable(Param(4));
    if (!t) return false;
    t->m_Title.m_nFixedRow = Int(Param(0));
    t->m_Title.m_nFixedCol = Int(Param(1));
    t->m_Title.m_sRowTitle = Param(2);
    t->m_Title.m_sColTitle = Param(3);
    return true;
  });
}
