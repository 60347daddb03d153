/*
 * Holds the rules by which a grid of variables is read, cleaned and rearranged, working on the
 * variable list alone. Grid rows count from 1 and cover listed variables only, while unlisted ones
 * keep a place in the list without a row. Row numbers therefore go through IndexOfRow before they
 * touch the list. The editing methods return the rows the caller can select afterwards, or a
 * default span when nothing moved.
 */
#include "QuorFrame/CVarGridRules.h"

#include <algorithm>

namespace {

// Removed in this order; the tip names them all but the backslash.
const char* const kBadChars[] = {"<", ">", "/", "\\", "\"", ":", "?", "*", "|", ",", "=", "`"};

JVariable Blanked(JVariable v) {
  v.m_sName.clear();
  v.m_sInfo.clear();
  return v;
}

// Index at which a variable shown in grid row `row` (or after the last listed one) sits.
int InsertIndexBefore(const JVariableArray& list, int row) {
  const int i = CVarGridRules::IndexOfRow(list, row);
  return i < 0 ? list.GetSize() : i;
}

}  // namespace

// Bad characters are dropped, not replaced: "a=b?" becomes "ab" and removed is set to true.
std::string CVarGridRules::CleanName(const std::string& name, bool* removed) {
  std::string out = name;
  bool any = false;
  for (const char* bad : kBadChars) {
    const char c = bad[0];
    const auto end = std::remove(out.begin(), out.end(), c);
    if (end != out.end()) any = true;
    out.erase(end, out.end());
  }
  if (removed) *removed = any;
  return out;
}

int CVarGridRules::ListedCount(const JVariableArray& list) {
  int n = 0;
  for (const JVariable& v : list)
    if (v.m_nMemory != kUnlisted) ++n;
  return n;
}

// Writes the texts of one row into v. Type comes first, because the valid status and cust texts
// depend on it. A text not found in its list leaves the old code in place.
void CVarGridRules::ApplyRow(JVariable& v, const RowText& row, bool* nameCleaned) {
  if (nameCleaned) *nameCleaned = false;
  if (row.readName)
    v.m_sName = row.name == kNewRow ? std::string() : CleanName(row.name, nameCleaned);
  v.m_sInfo = row.info;
  v.m_sUnit = row.unit;
  // A code the lists cannot name (type 6, an odd status) shows as the first text of its
  // list; reading that text back must not turn it into another code.
  const bool sameType = row.type == JVariable::GetType(v.m_nType, nullptr);
  if (!sameType) {
    const int type = JVariable::GetType(row.type);
    if (type >= 0 && type != v.m_nType) {
      // The nested list belonged to the old kind.
      delete v.m_pVarArray;
      // Cleared because IsBlank and others follow this pointer when it is not null.
      v.m_pVarArray = nullptr;
      v.m_nType = type;
    }
  }
  std::vector<std::string> names;
  if (!sameType || row.stat != JVariable::GetStat(v.m_nType, v.m_nStat, &names)) {
    // Fetched again because a changed type skips the call in the condition above, which would
    // leave names unfilled.
    JVariable::GetStat(v.m_nType, v.m_nStat, &names);
    if (std::find(names.begin(), names.end(), row.stat) != names.end())
      v.m_nStat = JVariable::GetStat(v.m_nType, row.stat);
  }
  if (!sameType || row.cust != JVariable::GetCust(v.m_nType, v.m_nCust, &names)) {
    JVariable::GetCust(v.m_nType, v.m_nCust, &names);
    if (std::find(names.begin(), names.end(), row.cust) != names.end())
      v.m_nCust = JVariable::GetCust(v.m_nType, row.cust);
  }
}

// Pairs grid rows with the listed variables of before, in order, and carries the unlisted ones
// along. From A, hidden, B, two rows give A, hidden, B; one row gives A, hidden and drops B. Rows
// beyond the old list start from a fresh variable.
JVariableArray CVarGridRules::ReadAll(const JVariableArray& before, int rows,
                                      const std::function<void(int row, JVariable& v)>& readRow) {
  JVariableArray out = before;
  out.RemoveAll();
  int index = 0;
  for (int row = 1; row <= rows; ++row) {
    while (index < before.GetSize() && before[index].m_nMemory == kUnlisted) {
      JVariable hidden = before[index++];
      out.Add(hidden);
    }
    JVariable v = index < before.GetSize() ? before[index] : JVariable();
    ++index;
    readRow(row, v);
    out.Add(v);
  }
  // Unlisted variables behind the last row were never passed: keep them too.
  for (; index < before.GetSize(); ++index)
    if (before[index].m_nMemory == kUnlisted) {
      JVariable hidden = before[index];
      out.Add(hidden);
    }
  return out;
}

// An unlisted variable is never blank, so RemoveBlank cannot drop what the user does not see. Type
// and status do not count as content.
bool CVarGridRules::IsBlank(const JVariable& v) {
  if (v.m_nMemory == kUnlisted) return false;
  if (!v.m_sName.empty() || !v.m_sInfo.empty() || !v.m_sUnit.empty()) return false;
  if (!v.m_sValue.empty() || v.m_dValue != 0 || !v.m_aData.empty()) return false;
  return !v.m_pVarArray || v.m_pVarArray->GetSize() == 0;
}

bool CVarGridRules::RemoveBlank(JVariableArray& list) {
  bool any = false;
  // Backwards, since a removal shifts the later variables down and a forward walk would skip one.
  for (int i = list.GetSize() - 1; i >= 0; --i)
    if (IsBlank(list[i])) {
      list.RemoveAt(i);
      any = true;
    }
  return any;
}

void CVarGridRules::DeleteRows(JVariableArray& list, std::vector<int> rows) {
  std::sort(rows.begin(), rows.end());
  // A row given twice would otherwise also delete the variable that moved up into its place.
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  // From the last row up, so the rows above keep their variables.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    const int i = IndexOfRow(list, *it);
    if (i >= 0) list.RemoveAt(i);
  }
}

// Adds copies of rows top to bottom behind them, without name and info but with their other
// settings. Rows 2 to 3 give new rows 4 to 5. Without a selected row, a single blank variable goes
// to the end.
CVarGridRules::RowSpan CVarGridRules::NewRows(JVariableArray& list, int top, int bottom) {
  RowSpan span;
  if (top <= 0) {
    JVariable blank;
    list.Add(blank);
    const int row = ListedCount(list);
    return {row, row};
  }
  if (bottom < top) std::swap(top, bottom);
  const int n = bottom - top + 1;
  std::vector<JVariable> copies;
  // All copies are taken before the first insertion, while the row numbers still fit the list.
  for (int i = 0; i < n; ++i) {
    const int at = IndexOfRow(list, top + i);
    copies.push_back(Blanked(at >= 0 ? list[at] : JVariable()));
  }
  int at = IndexOfRow(list, bottom);
  at = at < 0 ? list.GetSize() : at + 1;
  for (JVariable& v : copies) list.InsertAt(at++, v);
  span.first = bottom + 1;
  span.last = bottom + n;
  return span;
}

// Unlike NewRows, this copies only the top row and inserts in front of it. For rows 2 to 3 the two
// copies become rows 2 and 3, and the returned span 4 to 5 is where the old rows now stand.
CVarGridRules::RowSpan CVarGridRules::InsertRows(JVariableArray& list, int top, int bottom) {
  if (top <= 0) return NewRows(list, 0, 0);
  if (bottom < top) std::swap(top, bottom);
  const int n = bottom - top + 1;
  const int at = InsertIndexBefore(list, top);
  JVariable copy = Blanked(at < list.GetSize() ? list[at] : JVariable());
  for (int i = 0; i < n; ++i) list.InsertAt(at, copy);
  return {bottom + 1, bottom + n};
}

// Moves the block by taking the row above it to just behind it. In A B C D, moving rows 2 to 3
// gives B C A D and returns 1 to 2. Nothing moves if the block starts at row 1 or ends past the
// last row.
CVarGridRules::RowSpan CVarGridRules::MoveUp(JVariableArray& list, int top, int bottom) {
  const int count = ListedCount(list);
  if (count == 0 || top - 1 <= 0 || bottom - 1 > count - 1) return {};
  const int from = IndexOfRow(list, top - 1);
  if (from < 0) return {};
  JVariable moved = list[from];
  int to = InsertIndexBefore(list, bottom + 1);
  list.InsertAt(to, moved);
  list.RemoveAt(from < to ? from : from + 1);
  return {top - 1, bottom - 1};
}

// The mirror of MoveUp: the row below the block goes in front of it. In A B C, moving rows 1 to 2
// gives C A B and returns 2 to 3.
CVarGridRules::RowSpan CVarGridRules::MoveDown(JVariableArray& list, int top, int bottom) {
  const int count = ListedCount(list);
  if (count == 0 || top < 1 || bottom - 1 >= count - 1) return {};
  const int from = IndexOfRow(list, bottom + 1);
  const int to = IndexOfRow(list, top);
  if (from < 0 || to < 0) return {};
  JVariable moved = list[from];
  // Removing first is fine here, because from lies behind to and the removal leaves to unchanged.
  list.RemoveAt(from);
  list.InsertAt(to, moved);
  return {top + 1, bottom + 1};
}
