// The table record and the table file.
#include <algorithm>
#include <cstring>
#include <exception>
#include <utility>

#include "QuorGrid/CTableParam.h"
#include "QuorStd/CStringOpr.h"
#include "TableArchive.h"
#include "TableFile.h"

namespace {
constexpr int kSchema = 1;
}  // namespace

int CTableParam::ESerialize(plat::CArchive& ar, int mode) {
  if (ar.IsStoring()) {
    ar << int32_t{kSchema} << static_cast<int32_t>(GetSize());
    for (RowCell& row : *this)
      if (!row.ESerialize(ar, mode)) return 0;
    // The counts written never exceed the arrays: a reader refuses such a record.
    ar << static_cast<int32_t>(std::clamp(m_nRow, 0, GetSize())) << static_cast<int32_t>(std::clamp(m_nCol, 0, GetMaxCol()));
    if (mode == 0) {
      quorview::WriteArchiveText(ar, m_sName);
      ar << static_cast<int32_t>(m_nData);
      m_ptData.ESerialize(ar);
      m_rcData.ESerialize(ar);
    }
    m_aRowHeight.ESerialize(ar);
    m_aColWidth.ESerialize(ar);
    m_aHorUnion.ESerialize(ar);
    m_aVerUnion.ESerialize(ar);
    CStringOpr::ESerialize(ar, m_aData);
    return 1;
  }

  int32_t schema = 0;
  ar >> schema;
  if (schema < 0 || schema > kSchema) return 0;
  int32_t nRows = quorgrid::ReadCheckedCount(ar, quorgrid::kMinRowBytes);
  if (nRows > kMaxRows) return 0;
  RemoveAll();
  int64_t cells = 0;
  int longest = 0;
  for (int32_t r = 0; r < nRows; ++r) {
    RowCell row;
    if (!row.ESerialize(ar, mode)) return 0;  // the rows read so far stay
    cells += row.GetSize();
    if (cells > kMaxRecordCells) return 0;
    longest = std::max(longest, row.GetSize());
    Vector().push_back(std::move(row));
  }
  int32_t declaredRows = 0, declaredCols = 0;
  ar >> declaredRows >> declaredCols;
  // Declared counts size the table later (ReviseParam): they may not claim more than
  // the rows and cells the record brought, which its bytes paid for.
  if (declaredRows < 0 || declaredRows > nRows || declaredCols < 0 || declaredCols > longest) return 0;
  if (int64_t{declaredRows} * declaredCols > kMaxRecordCells) return 0;
  m_nRow = declaredRows;
  m_nCol = declaredCols;
  if (mode == 0) {
    m_sName = quorview::ReadArchiveText(ar);
    if (schema == 1) {
      int32_t n = 0;
      ar >> n;
      m_nData = n;
      if (!m_ptData.ESerialize(ar) || !m_rcData.ESerialize(ar)) return 0;
    }
  }
  if (!m_aRowHeight.ESerialize(ar) || !m_aColWidth.ESerialize(ar)) return 0;
  if (!m_aHorUnion.ESerialize(ar) || !m_aVerUnion.ESerialize(ar)) return 0;
  return CStringOpr::ESerialize(ar, m_aData) ? 1 : 0;
}

int CTableParam::SaveFile(const std::string& sPath) {
  return quorgrid::SaveRecordFile(sPath, quorgrid::kTableFileKind,
                                  [this](plat::CArchive& ar) { return ESerialize(ar, 0); });
}

// Fields the record does not carry (or an old record lacks) keep the target's values.
void CTableParam::CopyUnarchivedTo(CTableParam& other) const {
  other.m_nData = m_nData;
  other.m_ptData = m_ptData;
  other.m_rcData = m_rcData;
  other.m_aStr1 = m_aStr1;
  other.m_aStr2 = m_aStr2;
  other.m_aStr3 = m_aStr3;
  other.m_Title = m_Title;
}

int CTableParam::LoadFile(const std::string& sPath) {
  CTableParam loaded;
  CopyUnarchivedTo(loaded);
  const int ok = quorgrid::LoadRecordFile(
      sPath, {quorgrid::kTableFileKind},
      [&loaded](plat::CArchive& ar, const quorgrid::FileKind&) { return loaded.ESerialize(ar, 0); });
  if (!ok) return 0;
  SwapTable(loaded);
  return 1;
}

void CTableParam::SwapTable(CTableParam& other) {
  Vector().swap(other.Vector());
  std::swap(m_nRow, other.m_nRow);
  std::swap(m_nCol, other.m_nCol);
  m_aRowHeight.swap(other.m_aRowHeight);
  m_aColWidth.swap(other.m_aColWidth);
  m_aHorUnion.Vector().swap(other.m_aHorUnion.Vector());
  m_aVerUnion.Vector().swap(other.m_aVerUnion.Vector());
  m_sName.swap(other.m_sName);
  m_aData.swap(other.m_aData);
  std::swap(m_nData, other.m_nData);
  std::swap(m_ptData, other.m_ptData);
  std::swap(m_rcData, other.m_rcData);
  m_aStr1.swap(other.m_aStr1);
  m_aStr2.swap(other.m_aStr2);
  m_aStr3.swap(other.m_aStr3);
  std::swap(m_Title, other.m_Title);
}
