// The table value: copying, comparison, cell access with growth, sizes and text forms.
#include "QuorGrid/CTableParam.h"

#include <algorithm>
#include <utility>


namespace {
// A cell that ReviseParam adds to fill a row.
constexpr double kFillerTextHeight = 2.5;

// Grows a size list to n entries with its last value, or def when it has none.
void GrowSizes(CDoubleArray& sizes, int n, double def) {
  while (static_cast<int>(sizes.size()) < n) sizes.push_back(sizes.empty() ? def : sizes.back());
}
}  // namespace

CTableParam::CTableParam() { ResetParam(1); }
CTableParam::CTableParam(const CTableParam& other) = default;
CTableParam::CTableParam(CTableParam&& other) noexcept = default;
CTableParam& CTableParam::operator=(const CTableParam& other) = default;
CTableParam& CTableParam::operator=(CTableParam&& other) noexcept = default;
CTableParam::~CTableParam() = default;

bool CTableParam::operator==(const CTableParam& other) const {
  if (m_nRow != other.m_nRow || m_nCol != other.m_nCol || GetSize() != other.GetSize()) return false;
  for (int r = 0; r < GetSize(); ++r) {
    const RowCell& a = GetAt(r);
    const RowCell& b = other.GetAt(r);
    if (a.GetSize() != b.GetSize()) return false;
    for (int c = 0; c < a.GetSize(); ++c)
      if (a[c] != b[c]) return false;
  }
  return true;
}

void CTableParam::ResetParam(int bAll) {
  m_nRow = 0;
  m_nCol = 0;
  m_aRowHeight.clear();
  m_aColWidth.clear();
  m_aHorUnion.Reset();
  m_aVerUnion.Reset();
  RemoveAll();
  if (bAll) {
    m_sName.clear();
    m_aData.clear();
  }
  m_rcData = JRect();
}

int CTableParam::GetTitleCount() const {
  if (GetSize() == 0 || GetAt(0).GetSize() == 0) return 0;
  return GetAt(0)[0].m_Param.m_Line[6].m_nFlag;
}

void CTableParam::SetTitleCount(int n) {
  if (GetSize() == 0 || GetAt(0).GetSize() == 0) return;
  ElementAt(0)[0].m_Param.m_Line[6].m_nFlag = n;
}

// ---- cell access ----

RowCell* CTableParam::GetItemPtr(int nRow) {
  if (nRow < 0 || nRow >= kMaxRows) return nullptr;
  m_nRow = std::max(m_nRow, nRow + 1);
  GrowSizes(m_aRowHeight, nRow + 1, kDefaultRowHeight);
  if (nRow >= GetSize()) SetSize(nRow + 1);
  return &ElementAt(nRow);
}

sCellText* CTableParam::GetItemPtr(int nRow, int nCol) {
  if (nCol < 0 || nCol >= kMaxCols) return nullptr;
  RowCell* row = GetItemPtr(nRow);
  if (!row) return nullptr;
  m_nCol = std::max(m_nCol, nCol + 1);
  GrowSizes(m_aColWidth, nCol + 1, kDefaultColWidth);
  return row->GetItemPtr(nCol);
}

int CTableParam::GetItem(int nRow, int nCol, sCellText& out) const {
  if (nRow < 0 || nCol < 0 || nRow >= GetSize() || nCol >= GetAt(nRow).GetSize()) return 0;
  out = GetAt(nRow)[nCol];
  return 1;
}

sCellText CTableParam::GetItem(int nRow, int nCol) const {
  sCellText cell;
  GetItem(nRow, nCol, cell);
  return cell;
}

int CTableParam::SetItem(int nRow, int nCol, const sCellText& cell) {
  if (nRow < 0 || nCol < 0 || nRow >= GetSize() || nCol >= GetAt(nRow).GetSize()) return 0;
  ElementAt(nRow)[nCol] = cell;
  return 1;
}

int CTableParam::SetItem(int nRow, int nCol, const std::string& sText) {
  if (nRow < 0 || nCol < 0 || nRow >= GetSize() || nCol >= GetAt(nRow).GetSize()) return 0;
  ElementAt(nRow)[nCol].m_sText = sText;
  return 1;
}

int CTableParam::InsertItem(int nRow, int nCol, const sCellText& cell) {
  if (nRow < 0 || nRow >= kMaxRows || nCol < 0 || nCol >= kMaxCols) return 0;
  if (nRow >= GetSize()) {
    SetSize(nRow + 1);
    // Raised, never lowered: a declared row count beyond the array stays.
    m_nRow = std::max(m_nRow, GetSize());
  }
  RowCell& row = ElementAt(nRow);
  if (nCol >= row.GetSize()) row.SetSize(nCol + 1);
  m_nCol = std::max(m_nCol, row.GetSize());
  row[nCol] = cell;
  return 1;
}

int CTableParam::GetMaxCol() const {
  int n = 0;
  for (const RowCell& row : *this) n = std::max(n, row.GetSize());
  return n;
}

void CTableParam::ReviseItemRC() {
  m_nRow = GetSize();
  m_nCol = GetMaxCol();
}

void CTableParam::ReviseParam() {
  const int nRows = std::clamp(m_nRow, 0, std::min(kMaxRows, kMaxRecordCells));
  // Rows and columns together stay within the cells a table may hold.
  const int nCols = std::clamp(m_nCol, 0, nRows ? std::min(kMaxCols, kMaxRecordCells / nRows) : kMaxCols);
  std::vector<RowCell> oldRows;
  oldRows.swap(Vector());
  CDoubleArray oldHeights, oldWidths;
  oldHeights.swap(m_aRowHeight);
  oldWidths.swap(m_aColWidth);
  UnionArray oldHor = m_aHorUnion, oldVer = m_aVerUnion;
  const JRect rect = m_rcData;
  // Only the sized lists are rebuilt: the name and rectangle stay, so growing or
  // drawing a table keeps them.
  ResetParam(0);
  m_rcData = rect;
  m_nRow = nRows;
  m_nCol = nCols;

  // Past the old list each size repeats the last value taken.
  oldHeights.resize(std::min<std::size_t>(oldHeights.size(), static_cast<std::size_t>(nRows)));
  m_aRowHeight = oldHeights;
  GrowSizes(m_aRowHeight, nRows, kDefaultRowHeight);
  oldWidths.resize(std::min<std::size_t>(oldWidths.size(), static_cast<std::size_t>(nCols)));
  m_aColWidth = oldWidths;
  GrowSizes(m_aColWidth, nCols, kDefaultColWidth);

  sCellText filler;
  filler.m_dTextHeight = kFillerTextHeight;
  Reserve(nRows);
  for (int r = 0; r < nRows; ++r) {
    RowCell row;
    if (r < static_cast<int>(oldRows.size())) {
      row = std::move(oldRows[static_cast<std::size_t>(r)]);
      if (row.GetSize() > nCols) row.SetSize(nCols);
    }
    for (int c = row.GetSize(); c < nCols; ++c) row.Add(filler);
    Vector().push_back(std::move(row));
  }

  auto clip = [](const UnionArray& from, UnionArray& to, int limit) {
    for (sUnion u : from) {
      if (u.m_nStart >= limit && u.m_nEnd >= limit) continue;
      u.m_nStart = std::min(u.m_nStart, limit - 1);
      u.m_nEnd = std::min(u.m_nEnd, limit - 1);
      to.Add(u);
    }
  };
  clip(oldHor, m_aHorUnion, nCols);
  clip(oldVer, m_aVerUnion, nRows);
}
