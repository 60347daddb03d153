/*
 * Fills cells along a drag from a source line, either copying each source text or counting parts
 * of it up or down. Setup stores the corners, takes a snapshot and builds one group per source row
 * or column. The caller then chooses which parts count and by what step, looks at GetPreviews and
 * calls WriteToGrid. Restore puts the snapshot back, source cells included. Previews and writing
 * both get their texts from GetString, so they follow the same choices.
 */
#include "QuorGrid/grid/CGridFill.h"

#include <cstdlib>

#include "QuorGrid/grid/CGridModel.h"
#include "QuorStd/CStringOpr.h"
#include "grid/GridCellSnapshot.h"
#include "grid/GridSelectUtil.h"
#include "platform/NumText.h"

CGridFill::CGridFill(CGridModel* pGrid) : m_pGrid(pGrid), m_pSaved(std::make_unique<CGridCellSnapshot>()) {}

CGridFill::~CGridFill() = default;

// The range takes in the source cells as well as the filled ones, whichever way the drag went.
CCellRange CGridFill::GetSelectRange() const {
  CCellRange r(m_idFirst.row, m_idFirst.col, m_idFirst.row, m_idFirst.col);
  r.Add(CCellRange(m_idLast.row, m_idLast.col, m_idLast.row, m_idLast.col));
  r.Add(CCellRange(m_idEnd.row, m_idEnd.col, m_idEnd.row, m_idEnd.col));
  return r;
}

void CGridFill::Setup(const CCellID& first, const CCellID& last, const CCellID& end) {
  m_idFirst = first;
  m_idLast = last;
  m_idEnd = end;
  // The three corners must be stored before this, since GetSelectRange reads them. If the range
  // does not fit the grid the snapshot is cleared, and Restore then does nothing.
  m_SavedRange = GetSelectRange();
  // Saved once, at the drop: later rewrites and source edits are all undone by Restore.
  if (m_pGrid && m_SavedRange.IsValid() && m_pGrid->IsValid(m_SavedRange.GetBotRight()))
    m_pSaved->Take(*m_pGrid, m_SavedRange);
  else
    m_pSaved->Clear();
  BuildGroups();
}

// Each kept[j] is parts[keptIndex[j]], with parts of type 2 and 3 left out. If only the middle one
// of three parts has type 2, keptIndex is 0, 2. When nothing is kept the whole text stands in with
// index -1, so a group has at least one entry.
void CGridFill::SpliteStringTo4Array(const std::string& text, std::vector<std::string>& kept,
                                     std::vector<std::string>& parts, std::vector<int>& keptIndex,
                                     std::vector<int>& types) {
  kept.clear();
  parts.clear();
  keptIndex.clear();
  types.clear();
  CStringOpr::SpliteByType(text, parts, types, 0);
  for (size_t i = 0; i < parts.size() && i < types.size(); ++i) {
    if (types[i] == 2 || types[i] == 3) continue;
    kept.push_back(parts[i]);
    keptIndex.push_back(static_cast<int>(i));
  }
  if (kept.empty()) {
    kept.push_back(text);
    keptIndex.push_back(-1);
  }
}

CGridFill::Group CGridFill::MakeGroup(const CCellID& source, const CCellID& lastFilled) const {
  Group g;
  g.source = source;
  // Mode 0 supplies the text that is split and counted, mode 1 the one written when nothing
  // counts. Both are read now, so later changes to the source cell show only after the group is
  // made again.
  g.text = m_pGrid->GetItemText(source.row, source.col, 0);
  g.stored = m_pGrid->GetItemText(source.row, source.col, 1);
  g.label = m_pGrid->GetCellNo(source.row, source.col) + " - " + m_pGrid->GetCellNo(lastFilled.row, lastFilled.col);
  std::vector<std::string> parts;
  std::vector<int> types;
  SpliteStringTo4Array(g.text, g.kept, parts, g.keptIndex, types);
  g.counting.assign(g.kept.size(), false);
  g.steps.assign(g.kept.size(), 1.0);
  return g;
}

void CGridFill::BuildGroups() {
  m_Groups.clear();
  // The end of the drag is not checked here; WriteToGrid skips target cells outside the grid.
  if (!m_pGrid || !m_pGrid->IsValid(m_idFirst) || !m_pGrid->IsValid(m_idLast)) return;
  if (IsHorizontal()) {
    for (int r = std::min(m_idFirst.row, m_idLast.row); r <= std::max(m_idFirst.row, m_idLast.row); ++r)
      m_Groups.push_back(MakeGroup(CCellID(r, m_idFirst.col), CCellID(r, m_idEnd.col)));
  } else {
    for (int c = std::min(m_idFirst.col, m_idLast.col); c <= std::max(m_idFirst.col, m_idLast.col); ++c)
      m_Groups.push_back(MakeGroup(CCellID(m_idFirst.row, c), CCellID(m_idEnd.row, c)));
  }
}

void CGridFill::SetCounting(int k, int j, bool bCount) {
  if (k < 0 || k >= GetGroupCount() || j < 0 || j >= static_cast<int>(m_Groups[k].kept.size())) return;
  if (m_Groups[k].keptIndex[j] == -1) return;  // nothing in it counts
  m_Groups[k].counting[j] = bCount;
}

void CGridFill::SetStep(int k, int j, double dStep) {
  if (k < 0 || k >= GetGroupCount() || j < 0 || j >= static_cast<int>(m_Groups[k].kept.size())) return;
  m_Groups[k].steps[j] = dStep;
}

// A read-only source keeps its text, but the group is still made again from the grid. That resets
// its counting flags to off and its steps to 1, so those choices must be set after the text.
void CGridFill::SetSourceText(int k, const std::string& text) {
  if (!m_pGrid || k < 0 || k >= GetGroupCount()) return;
  const CCellID source = m_Groups[k].source;
  if (m_pGrid->IsCellEditable(source)) m_pGrid->SetItemText(source.row, source.col, text);
  const CCellID last = IsHorizontal() ? CCellID(source.row, m_idEnd.col) : CCellID(m_idEnd.row, source.col);
  m_Groups[k] = MakeGroup(source, last);
}

// The distance is signed: for a horizontal fill from column 3, column 1 is at -2, so filling
// backwards counts the other way. The source cell itself is at 0.
int CGridFill::GroupOf(const CCellID& cell, int* pDistance) const {
  if (!GetSelectRange().InRange(cell)) return -1;
  int d, k;
  if (IsHorizontal()) {
    d = cell.col - m_idFirst.col;
    k = cell.row - std::min(m_idFirst.row, m_idLast.row);
  } else {
    d = cell.row - m_idFirst.row;
    k = cell.col - std::min(m_idFirst.col, m_idLast.col);
  }
  if (pDistance) *pDistance = d;
  return (k >= 0 && k < GetGroupCount()) ? k : -1;
}

std::string CGridFill::GetString(const CCellID& cell, bool bStored) const {
  int d = 0;
  const int k = GroupOf(cell, &d);
  if (k < 0) return std::string();
  const Group& g = m_Groups[k];
  std::vector<std::string> kept, parts;
  std::vector<int> keptIndex, types;
  // The group does not store the full list of parts, so its text is split again; the same text
  // gives the same parts, and keptIndex still fits.
  SpliteStringTo4Array(g.text, kept, parts, keptIndex, types);
  std::string result;
  bool counted = false;
  for (size_t i = 0; i < parts.size(); ++i) {
    bool counts = false;
    double step = 0;
    for (size_t j = 0; j < g.keptIndex.size(); ++j) {
      if (g.keptIndex[j] == static_cast<int>(i) && g.counting[j]) {
        counts = true;
        step = g.steps[j];
        break;
      }
    }
    if (counts) {
      // The amount is measured from the source and not from the neighbour: at distance 3 with step
      // 0.5 it is 1.5.
      result += CStringOpr::PreBackString(parts[i], d * step);
      counted = true;
    } else {
      result += parts[i];
    }
  }
  // With nothing counting, a write takes the stored text of the source, while a preview shows the
  // displayed one.
  if (!counted && bStored) return g.stored;
  return result;
}

// Returns four entries: the first and second filled cells, "..." and the last cell. A drag over
// one cell leaves the second empty and shows the same text first and last; a bad k leaves all four
// empty.
std::vector<std::string> CGridFill::GetPreviews(int k) const {
  std::vector<std::string> out(4);
  if (k < 0 || k >= GetGroupCount()) return out;
  const CCellID s = m_Groups[k].source;
  const int dir = IsHorizontal() ? (m_idEnd.col > m_idFirst.col ? 1 : -1) : (m_idEnd.row > m_idFirst.row ? 1 : -1);
  const auto at = [&](int steps) {
    return IsHorizontal() ? CCellID(s.row, s.col + dir * steps) : CCellID(s.row + dir * steps, s.col);
  };
  const int span = IsHorizontal() ? std::abs(m_idEnd.col - m_idFirst.col) : std::abs(m_idEnd.row - m_idFirst.row);
  out[0] = span >= 1 ? GetString(at(1), false) : std::string();
  out[1] = span >= 2 ? GetString(at(2), false) : std::string();
  out[2] = "...";
  out[3] = GetString(IsHorizontal() ? CCellID(s.row, m_idEnd.col) : CCellID(m_idEnd.row, s.col), false);
  return out;
}

void CGridFill::WriteToGrid() {
  if (!m_pGrid || GetGroupCount() == 0) return;
  const CCellRange range = GetSelectRange();
  // Matched by GridNoDoing below; leaving between the two would leave the grid in the state
  // GridDoing set.
  m_pGrid->GridDoing(range.GetMinRow(), range.GetMinCol(), range.GetMaxRow(), range.GetMaxCol());
  const bool horz = IsHorizontal();
  const int dir = horz ? (m_idEnd.col > m_idFirst.col ? 1 : -1) : (m_idEnd.row > m_idFirst.row ? 1 : -1);
  const int span = horz ? std::abs(m_idEnd.col - m_idFirst.col) : std::abs(m_idEnd.row - m_idFirst.row);
  for (const Group& g : m_Groups) {
    const CGridCellBase* src = m_pGrid->GetCell(g.source);
    const bool srcCheck = m_pGrid->GetCellType(g.source.row, g.source.col) == GRIDCELL_CHECK;
    const int srcCheckState = src ? src->GetCheck() : 0;
    // Counting starts at 1 so that the source cell is not written.
    for (int n = 1; n <= span; ++n) {
      const CCellID cell = horz ? CCellID(g.source.row, g.source.col + dir * n) : CCellID(g.source.row + dir * n, g.source.col);
      if (!m_pGrid->IsValid(cell) || !m_pGrid->IsCellEditable(cell)) continue;  // read-only stays
      m_pGrid->SetItemText(cell.row, cell.col, GetString(cell, true));
      // The text alone does not carry the check state, so it is copied when source and target are
      // both check cells.
      if (srcCheck && m_pGrid->GetCellType(cell.row, cell.col) == GRIDCELL_CHECK)
        if (CGridCellBase* c = m_pGrid->GetCell(cell)) c->SetCheck(srcCheckState);
    }
  }
  m_pGrid->GridNoDoing();
  m_pGrid->InvalidateGrid();
  gridselect::SelectRange(*m_pGrid, range);
}

void CGridFill::Restore() {
  if (!m_pGrid || m_pSaved->Empty() || !m_SavedRange.IsValid()) return;
  m_pGrid->GridDoing(m_SavedRange.GetMinRow(), m_SavedRange.GetMinCol(), m_SavedRange.GetMaxRow(),
                     m_SavedRange.GetMaxCol());
  m_pSaved->Apply(*m_pGrid, m_SavedRange.GetTopLeft(), true);
  m_pGrid->GridNoDoing();
  m_pGrid->InvalidateGrid();
  // The source texts may have been changed by SetSourceText, so the groups are read again, and
  // counting flags and steps return to their defaults.
  BuildGroups();
}
