// The variable list: record, copying, comparison, look-ups, default-value sets and
// point variables.
#include "QuorFrame/JVariableArray.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "QuorStd/CStringOpr.h"
#include "QuorView/ArchiveText.h"
#include "platform/Archive.h"
#include "platform/UiHooks.h"
#include "variable/VariableText.h"

using namespace quorframe_variable;

namespace {

// A group table travels in a set cell as one text with these markers.
constexpr const char* kSetRowSep = "\r\r\n";
// A plain tab or line break inside a cell text does not form either marker, because both begin
// with two carriage returns.
constexpr const char* kSetCellSep = "\r\r\t";
// Written for variables whose m_nCust is 1. When a set is applied, a cell with this text leaves
// its variable as it is.
constexpr const char* kNullCell = "{null}";

// The script file whose lists are being read (ReadScope).
thread_local std::string t_sReadScript;

}  // namespace

JVariableArray::JVariableArray() { Reset(); }

// The base is built empty on purpose. Reset gives the members their start values, then the
// assignment copies the elements and the list fields together.
JVariableArray::JVariableArray(const JVariableArray& other) : JArray<JVariable, JVariable&>() {
  Reset();
  *this = other;
}

JVariableArray::~JVariableArray() { Reset(); }

JVariableArray& JVariableArray::operator=(const JVariableArray& other) {
  if (this == &other) return *this;
  // Everything is copied before anything is replaced: the source may be the sub-list
  // of one of this list's own variables.
  std::vector<JVariable> vars(other.data_);
  std::string listText = other.m_sListText;
  CTableParam sets = other.m_sets;
  const int bDefaultFile = other.m_bDefaultFile;
  std::string defaultFile = other.m_sDefaultFile;
  const int listOption = other.m_nListOption;
  CIntArray listInts = other.m_aListInts;
  CIntArray runInts = other.m_aRunInts;
  m_sListText = std::move(listText);
  m_sets = sets;
  m_bDefaultFile = bDefaultFile;
  m_sDefaultFile = std::move(defaultFile);
  m_nListOption = listOption;
  m_aListInts = std::move(listInts);
  m_aRunInts = std::move(runInts);
  // The swap comes last because the old variables die with the local vector at return. If other
  // was a sub-list of one of them, it must not be read after that point.
  this->data_.swap(vars);
  return *this;
}

// Replaces the variables alone. List text, sets, default file, list option and both integer arrays
// stay as they were, unlike in the assignment. The copy is made before the swap for the same
// reason as there.
void JVariableArray::CopyVariable(const JVariableArray& other) {
  if (this == &other) return;
  std::vector<JVariable> vars(other.data_);
  this->data_.swap(vars);
}

// Merges by position, not by name. With five variables here and three in the source, positions 0
// to 2 are taken over and 3 and 4 stay.
void JVariableArray::CopyVisible(const JVariableArray& source) {
  if (this == &source) return;
  const JVariableArray other(source);  // the source may live inside this list
  for (int i = 0; i < other.GetSize(); ++i) {
    const JVariable& theirs = other[i];
    if (i < GetSize()) {
      // A variable hidden in the source keeps the value this list already has, except for type 5,
      // which is copied even when hidden.
      if (theirs.IsHiddenInParam() && theirs.m_nType != 5) continue;
      ElementAt(i) = theirs;
    } else {
      // Past the end of this list there is no own value to protect, so hidden variables are
      // appended too. Skipping one would shift the positions of those after it.
      this->data_.push_back(theirs);
    }
  }
  // The list-level fields are taken over whole, whatever was skipped above.
  m_sListText = other.m_sListText;
  m_sets = other.m_sets;
  m_bDefaultFile = other.m_bDefaultFile;
  m_sDefaultFile = other.m_sDefaultFile;
  m_nListOption = other.m_nListOption;
  m_aListInts = other.m_aListInts;
  m_aRunInts = other.m_aRunInts;
}

void JVariableArray::Reset() {
  JArray<JVariable, JVariable&>::Reset();
  m_sListText.clear();
  m_sets.ResetParam(1);
  // Set after ResetParam so that the column count starts from zero; AddDefaultValueByName only
  // ever raises it.
  m_sets.m_nCol = 0;
  m_bDefaultFile = 0;
  m_sDefaultFile.clear();
  // The start value of the list option is 1, not 0. Archives older than version 2 do not carry the
  // field and so keep this value.
  m_nListOption = 1;
  m_aListInts.clear();
  m_aRunInts.clear();
}

// Order matters, since variables are compared position by position. The set table counts only when
// compareSets is nonzero, and m_aRunInts is not compared at all.
int JVariableArray::IsSame(const JVariableArray& other, int compareSets) const {
  if (GetSize() != other.GetSize()) return 0;
  for (int i = 0; i < GetSize(); ++i)
    if ((*this)[i] != other[i]) return 0;
  if (compareSets && m_sets != other.m_sets) return 0;
  if (m_sListText != other.m_sListText) return 0;
  if (m_bDefaultFile != other.m_bDefaultFile) return 0;
  // File names that differ only in case count as the same.
  if (Lower(m_sDefaultFile) != Lower(other.m_sDefaultFile)) return 0;
  if (m_nListOption != other.m_nListOption) return 0;
  if (m_aListInts != other.m_aListInts) return 0;
  return 1;
}

// Both operators leave the sets out, so two lists that differ only in their stored default-value
// sets are equal here.
int JVariableArray::operator==(const JVariableArray& other) const { return IsSame(other, 0); }
int JVariableArray::operator!=(const JVariableArray& other) const { return IsSame(other, 0) ? 0 : 1; }

int JVariableArray::ESerialize(plat::CArchive& ar, int newFormat) { return ESerialize(ar, newFormat, 0); }

// The write and read halves must keep the same field order. A 0 return while reading can leave the
// list partly filled, because variables are added as they arrive. m_aRunInts is not stored and is
// empty after a read.
int JVariableArray::ESerialize(plat::CArchive& ar, int newFormat, int depth) {
  if (ar.IsStoring()) {
    // The format version. A new field needs a higher number here, a wider version check in the
    // read half and its own version condition there.
    ar << static_cast<int32_t>(2);
    quorview::WriteArchiveText(ar, m_sListText);
    ar << static_cast<int32_t>(GetSize());
    for (JVariable& var : *this)
      if (!var.ESerialize(ar, newFormat, depth)) return 0;
    if (!m_sets.ESerialize(ar, newFormat)) return 0;
    ar << static_cast<int32_t>(m_bDefaultFile);
    quorview::WriteArchiveText(ar, m_sDefaultFile);
    ar << static_cast<int32_t>(m_nListOption);
    return m_aListInts.ESerialize(ar);
  }

  Reset();
  int32_t version = 0;
  ar >> version;
  if (version < 0 || version > 2) return 0;
  m_sListText = quorview::ReadArchiveText(ar);
  int32_t count = 0;
  ar >> count;
  // Each variable needs a minimum of bytes: a count the data cannot hold fails here.
  if (count < 0 ||
      static_cast<uint64_t>(count) * JVariable::kArchiveRecordMinBytes > ar.BytesLeft())
    return 0;
  for (int32_t i = 0; i < count; ++i) {
    JVariable var;
    if (!var.ESerialize(ar, newFormat, depth)) return 0;
    this->data_.push_back(std::move(var));
  }
  // Version 0 ends after the variables, version 1 adds the set table, and version 2 adds the
  // default file, the list option and the integers. Fields an older archive lacks keep their Reset
  // values.
  if (version >= 1 && !m_sets.ESerialize(ar, newFormat)) return 0;
  if (version >= 2) {
    int32_t n = 0;
    ar >> n;
    m_bDefaultFile = n;
    m_sDefaultFile = quorview::ReadArchiveText(ar);
    ar >> n;
    m_nListOption = n;
    if (!m_aListInts.ESerialize(ar)) return 0;
  }
  // The default-value file is consulted only at the top of a script's list.
  if (m_bDefaultFile && depth == 0 && !m_sDefaultFile.empty())
    LoadDefaultFile(DefaultFilePath(t_sReadScript));
  // The result of LoadDefaultFile does not decide the outcome: if the file cannot be loaded,
  // m_sets keeps the table from the archive and the read still succeeds.
  return 1;
}

// ---- look-ups ----

int JVariableArray::ValidPos(int i) const { return i >= 0 && i < GetSize() ? 1 : 0; }

// Returns a copy, so changes to it do not reach the list. A position out of range gives a default
// variable instead of failing.
JVariable JVariableArray::GetVariable(int i) const { return ValidPos(i) ? (*this)[i] : JVariable(); }

// The match is exact, including case, and the first of several equal names wins. The command
// language and the dotted paths rely on this look-up.
int JVariableArray::FindVariableByName(const std::string& name) const {
  for (int i = 0; i < GetSize(); ++i)
    if ((*this)[i].m_sName == name) return i;
  return -1;
}

int JVariableArray::FindVariableByInfo(const std::string& info) const {
  for (int i = 0; i < GetSize(); ++i)
    if ((*this)[i].m_sInfo == info) return i;
  return -1;
}

// A nonzero mode treats the entries as plain names and returns positions in list order, one at
// most per variable. Mode 0 follows the order of the entries, allows ranges, and can return a
// position twice when entries overlap.
CIntArray JVariableArray::FindVariableByName(const std::vector<std::string>& names, int mode) const {
  CIntArray out;
  if (mode) {
    for (int i = 0; i < GetSize(); ++i)
      if (std::find(names.begin(), names.end(), (*this)[i].m_sName) != names.end()) out.push_back(i);
    return out;
  }
  for (const std::string& entry : names) {
    std::string rest;
    const std::string name = CStringOpr::SpliteString(entry, ",", &rest);
    const int pos = FindVariableByName(name);
    if (pos < 0) continue;
    if (rest.empty()) {
      out.push_back(pos);
      continue;
    }
    // A positive whole number after the comma is a count that starts at the named variable and is
    // cut at the list end. With A at position 2 of four variables, "A,3" gives 2 and 3.
    const double k = ReadNumber(rest);
    if (IsIntegerText(rest) && k > 0) {
      for (int i = pos; i < GetSize() && i < pos + static_cast<int>(k); ++i) out.push_back(i);
      continue;
    }
    // Otherwise the rest is a second name and both ends are included, in either order: positions 5
    // and 2 give 2 to 5. An unknown second name yields -1, clamped to 0, so the range then starts
    // at the first variable.
    const int other = FindVariableByName(rest);
    const int lo = std::max(std::min(pos, other), 0);
    const int hi = std::max(pos, other);
    for (int i = lo; i <= hi; ++i) out.push_back(i);
  }
  return out;
}

// The result holds copies, with the list-level fields at their start values. Mode 0 follows the
// names and repeats a variable whose name is given twice; it knows no "name,count" ranges.
JVariableArray JVariableArray::GetVariableByName(const std::vector<std::string>& names, int mode) const {
  JVariableArray out;
  if (mode) {
    for (const JVariable& var : *this)
      if (std::find(names.begin(), names.end(), var.m_sName) != names.end()) out.data_.push_back(var);
    return out;
  }
  for (const std::string& name : names) {
    const int pos = FindVariableByName(name);
    if (pos >= 0) out.data_.push_back((*this)[pos]);
  }
  return out;
}

int JVariableArray::FindVariableByValue(const std::string& value, int cust) const {
  for (int i = 0; i < GetSize(); ++i) {
    const JVariable& var = (*this)[i];
    if (var.m_nCust != cust) continue;
    if (var.m_nType == 0) {
      // Numbers are compared with a tolerance, so a stored 2.000001 matches the text "2". Other
      // types need the exact text.
      if (std::fabs(var.m_dValue - ReadNumber(value)) < 1e-5) return i;
    } else if (var.GetValue() == value) {
      return i;
    }
  }
  return -1;
}

// Searches from the end, so the last variable that matches all three numbers is returned, or -1.
int JVariableArray::GetVariableLastType(int type, int stat, int cust) const {
  for (int i = GetSize() - 1; i >= 0; --i) {
    const JVariable& var = (*this)[i];
    if (var.m_nType == type && var.m_nStat == stat && var.m_nCust == cust) return i;
  }
  return -1;
}

// The last variable with this id wins. The pointer goes into the list's own storage, so adding or
// removing variables can make it invalid.
JVariable* JVariableArray::GetVariableByID(int id) {
  for (int i = GetSize() - 1; i >= 0; --i)
    if (ElementAt(i).m_nID == id) return &ElementAt(i);
  return nullptr;
}

// Turns a row number into a list position by counting the variables whose m_nMemory is not 5. If
// position 1 has the value 5, row 1 is position 2.
int JVariableArray::FindPosByRow(int row) const {
  if (row < 0) return -1;
  int seen = 0;
  for (int i = 0; i < GetSize(); ++i) {
    if ((*this)[i].m_nMemory == 5) continue;
    if (seen == row) return i;
    ++seen;
  }
  return -1;
}

// Walks a path such as "a.b", looking up the first name here and the next one in the sub-list of
// the variable just found. A dot is always a separator, so a name that contains one cannot be
// reached.
JVariable* JVariableArray::AnalysisByName(const std::string& path) {
  std::vector<std::string> parts = Split(path, ".");
  if (parts.empty()) return nullptr;
  JVariableArray* list = this;
  JVariable* found = nullptr;
  for (const std::string& part : parts) {
    if (!list) return nullptr;
    const int pos = list->FindVariableByName(part);
    if (pos < 0) return nullptr;
    found = &list->ElementAt(pos);
    // This may be null for a variable without a sub-list. That is fine for the last part of the
    // path; with a further part the check at the loop start returns null.
    list = found->m_pVarArray;
  }
  return found;
}

// ---- default-value sets ----

void JVariableArray::GetDefaultValue(std::vector<std::string>& list, int type, int stat) const {
  (void)stat;
  list.clear();
  // Type 2 asks for the names of the stored sets, which are in column 0. Other types get the
  // current value of every variable in the list.
  if (type == 2) {
    for (int r = 0; r < m_sets.GetSize(); ++r) list.push_back(CellAt(m_sets, r, 0));
    return;
  }
  for (const JVariable& var : *this) list.push_back(var.GetValue());
}

void JVariableArray::SetDefaultValue(std::vector<std::string>& list, int type, int stat) {
  const int n = static_cast<int>(list.size());
  // Type 2 renames the stored sets row by row. Surplus names are ignored, and no rows are added.
  if (type == 2) {
    for (int r = 0; r < m_sets.GetSize() && r < n; ++r)
      if (sCellText* cell = m_sets.GetItemPtr(r, 0)) cell->m_sText = list[static_cast<std::size_t>(r)];
    return;
  }
  for (int i = 0; i < n; ++i) {
    if (i < GetSize()) {
      ElementAt(i).SetValue(list[static_cast<std::size_t>(i)]);
    } else {
      // A value with no variable at its position creates one, and type and stat are used just for
      // these new ones.
      JVariable var;
      var.m_nType = type;
      var.m_nStat = stat;
      var.SetValue(list[static_cast<std::size_t>(i)]);
      this->data_.push_back(std::move(var));
    }
  }
  // The list ends up as long as the values given: three values on five variables drop the last
  // two.
  if (GetSize() > n) SetSize(n);
}

// Stores the current values as one row of m_sets: cell 0 is the set name and cell i + 1 belongs to
// variable i. SetDefaultValueByName depends on this offset, so every variable must add exactly one
// cell.
void JVariableArray::AddDefaultValueByName(const std::string& name) {
  std::vector<std::string> names;
  GetDefaultValue(names, 2, 2);
  const int found = CStringOpr::FindArs(names, name, 0);  // without regard to case

  RowCell row;
  sCellText first(name);
  row.Add(first);
  for (const JVariable& var : *this) {
    std::string text;
    switch (var.m_nType) {
      case 0:
      case 1:
      case 2:
        text = var.m_nCust == 1 ? std::string(kNullCell) : var.GetValue();
        // The table of a group is packed into one cell; SetDefaultValueByName unpacks it with the
        // same two markers.
        if (var.m_nType == 2 && var.m_pVarArray) var.m_pVarArray->m_sets.SaveString(text, kSetRowSep, kSetCellSep);
        break;
      case 3:
        // The cell is still added, but empty, which keeps the variables after it at their right
        // index.
        break;  // sets do not carry tables
      default:
        text = var.GetValue();
        break;
    }
    sCellText cell(text);
    row.Add(cell);
  }
  // An existing set of this name is overwritten in place and keeps its row number.
  if (found >= 0 && found < m_sets.GetSize()) {
    m_sets[found] = row;
  } else {
    m_sets.Add(row);
    m_sets.m_nRow = m_sets.GetSize();
  }
  // Sets saved when the list had fewer variables have shorter rows, so the widest row decides.
  m_sets.m_nCol = std::max(m_sets.m_nCol, row.GetSize());
}

// The name must match exactly. Rows that share it are applied in order, so the last one prevails
// where they overlap.
void JVariableArray::SetDefaultValueByName(const std::string& name) {
  for (int r = 0; r < m_sets.GetSize(); ++r)
    if (CellAt(m_sets, r, 0) == name) SetDefaultValueByName(r);
}

void JVariableArray::SetDefaultValueByName(int row) {
  if (row < 0 || row >= m_sets.GetSize() || m_sets[row].GetSize() == 0) return;
  const RowCell& cells = m_sets[row];
  for (int i = 0; i < GetSize(); ++i) {
    // A row shorter than the list, saved before variables were added, leaves the later variables
    // unchanged.
    if (i + 1 >= cells.GetSize()) break;
    const std::string& text = cells[i + 1].m_sText;
    if (text == kNullCell) continue;
    JVariable& var = ElementAt(i);
    if (var.m_nType == 2) {
      if (var.m_pVarArray) var.m_pVarArray->m_sets.LoadString(text, kSetRowSep, kSetCellSep);
      // The value of a group is its table, so any own text is dropped.
      var.m_sValue.clear();
    } else if (var.m_nType != 3) {
      var.SetValue(text);
    }
  }
}

// Goes from the last row to the first, because RemoveAt shifts the rows behind it and a forward
// loop would skip one of two adjacent matches.
void JVariableArray::DelDefaultValueByName(const std::string& name) {
  for (int r = m_sets.GetSize() - 1; r >= 0; --r)
    if (CellAt(m_sets, r, 0) == name) m_sets.RemoveAt(r);
  m_sets.m_nRow = m_sets.GetSize();
}

int JVariableArray::LoadDefaultFile(const std::string& path) {
  if (path.empty() || !CStringOpr::FindFile(path)) {
    plat::Ui().Diagnostic("默认值文件不存在: " + path);
    return 0;
  }
  // Loading into a separate table keeps the current sets when the file is missing, unreadable or
  // throws. A missing file gives a diagnostic, an unreadable one a message box.
  CTableParam sets;
  int ok = 0;
  try {
    ok = sets.LoadFile(path);
  } catch (const std::exception&) {
    ok = 0;
  }
  if (!ok) {
    plat::Ui().MessageBox("无法读取默认值文件: " + path, "Quorcode", plat::MB_OK | plat::MB_ICONWARNING);
    return 0;
  }
  m_sets = sets;
  return 1;
}

// A relative name is resolved against the script file. Without a script file the stored name is
// returned unchanged.
std::string JVariableArray::DefaultFilePath(const std::string& scriptFile) const {
  if (m_sDefaultFile.empty() || scriptFile.empty()) return m_sDefaultFile;
  return CStringOpr::GetAbsolutePath(m_sDefaultFile, scriptFile);
}

// Remembers the previous script file, so scopes can be nested: the destructor puts the outer one
// back. The name is kept per thread.
JVariableArray::ReadScope::ReadScope(const std::string& scriptFile) : m_sSaved(t_sReadScript) {
  t_sReadScript = scriptFile;
}

JVariableArray::ReadScope::~ReadScope() { t_sReadScript = m_sSaved; }

// An empty path and an exception both end in the same message box and a 0 return.
int JVariableArray::SaveDefaultFile(const std::string& path) {
  int ok = 0;
  if (!path.empty()) {
    try {
      ok = m_sets.SaveFile(path);
    } catch (const std::exception&) {
      ok = 0;
    }
  }
  if (!ok) {
    plat::Ui().MessageBox("无法保存默认值文件: " + path, "Quorcode", plat::MB_OK | plat::MB_ICONWARNING);
    return 0;
  }
  return 1;
}

// ---- point variables ----

int JVariableArray::GetPointVarCount() const {
  // Counts plain point variables whatever their m_nCust, so the number can be higher than what
  // IsPointVar accepts. SetPointVarValue fills exactly these variables.
  int n = 0;
  for (const JVariable& var : *this)
    if (var.m_nType == 1 && var.m_nStat == 1) ++n;
  return n;
}

// A negative start means the beginning. Passing the last hit plus one continues the search.
int JVariableArray::FindPointVar(int mode, int start) const {
  for (int i = std::max(start, 0); i < GetSize(); ++i)
    if ((*this)[i].IsPointVar(mode)) return i;
  return -1;
}

// Fills two parallel arrays: vars holds the variable position, items the table row, or -1 for a
// plain point. New pairs are appended to what the arrays already hold.
int JVariableArray::GetPointVar(int mode, CIntArray& vars, CIntArray& items, int limit) const {
  int added = 0;
  // A negative limit means no limit. Otherwise collecting stops once added exceeds it, so limit 0
  // yields one pair and limit 2 three.
  auto full = [&] { return limit >= 0 && added > limit; };
  for (int i = 0; i < GetSize() && !full(); ++i) {
    const JVariable& var = (*this)[i];
    if (!var.IsPointVar(mode)) continue;
    if (var.m_nType == 1 && var.m_nStat == 1) {
      vars.push_back(i);
      items.push_back(-1);
      ++added;
    } else if (var.m_nType == 2 && var.m_nStat == 3 && var.m_pVarArray) {
      for (int j = 0; j < var.m_pVarArray->m_sets.GetSize() && !full(); ++j) {
        vars.push_back(i);
        items.push_back(j);
        ++added;
      }
    }
  }
  // Tests the whole array, so entries the caller had in it before the call count too.
  return vars.empty() ? 0 : 1;
}

void JVariableArray::SetPointVarValue(JPoint3dArray& points) {
  int next = 0;
  for (JVariable& var : *this) {
    if (var.m_nType != 1 || var.m_nStat != 1) continue;
    JPoint3d p;
    // When points run out, the last one is repeated: two points on three variables give p0, p1,
    // p1. With no points at all, a default point is written.
    if (points.GetSize() > 0) p = points[std::min(next, points.GetSize() - 1)];
    var.SetValue(p.GetDataToString(",", 0, ""));
    ++next;
  }
}

void JVariableArray::SetPointVarValue(JPoint3dArray& points, int index) {
  if (index == -1) {
    SetPointVarValue(points);
    return;
  }
  if (!ValidPos(index)) return;
  JVariable& var = ElementAt(index);
  if (var.m_nType != 2 || var.m_nStat != 3 || !var.m_pVarArray) return;
  for (int j = 0; j < points.GetSize(); ++j)
    if (sCellText* cell = var.m_pVarArray->m_sets.GetItemPtr(j, 0))
      cell->m_sText = points[j].GetDataToString(",", 0, "");
}
