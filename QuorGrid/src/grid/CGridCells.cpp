#include "QuorGrid/grid/CGridCells.h"

#include "QuorGrid/grid/CGridSelection.h"

CGridCellBase* CGridCells::Release(int nRow, int nCol) {
  if (nRow < 0 || nRow >= static_cast<int>(m_rows.size()) || !m_rows[nRow]) return nullptr;
  Row& row = *m_rows[nRow];
  if (nCol < 0 || nCol >= static_cast<int>(row.size())) return nullptr;
  CGridCellBase* cell = row[nCol];
  // The slot is emptied so that DeleteAll cannot free a cell that now has another owner.
  row[nCol] = nullptr;
  return cell;
}

void CGridCells::DeleteAll() {
  for (auto& row : m_rows) {
    if (!row) continue;
    for (CGridCellBase* cell : *row) delete cell;
  }
}

CGridDefaultCell* CGridCells::Default(bool bFixedRow, bool bFixedCol) const {
  if (bFixedRow && bFixedCol) return &m_fixedRowColDef;
  if (bFixedRow) return &m_fixedRowDef;
  if (bFixedCol) return &m_fixedColDef;
  return &m_default;
}

std::vector<CGridDefaultCell*> CGridCells::Defaults() const {
  return {&m_default, &m_fixedColDef, &m_fixedRowDef, &m_fixedRowColDef};
}

// The cache has two generations. A hit in the old one moves the cell to the current one, with its
// address and contents unchanged. When the current one is full it becomes the old one and the
// previous old cells are destroyed, so a returned pointer survives one such change but not a
// second unless the cell is asked for again.
CGridCell* CGridCells::Transient(int nRow, int nCol) const {
  const uint64_t key = CGridSelection::Key(nRow, nCol);
  if (auto it = m_transient.find(key); it != m_transient.end()) return it->second.get();
  if (auto old = m_transientOld.find(key); old != m_transientOld.end()) {
    CGridCell* cell = old->second.get();
    m_transient.emplace(key, std::move(old->second));
    m_transientOld.erase(old);
    return cell;
  }
  if (m_transient.size() >= kGeneration) {
    m_transientOld = std::move(m_transient);
    m_transient.clear();
  }
  auto fresh = std::make_unique<CGridCell>();
  CGridCell* cell = fresh.get();
  m_transient.emplace(key, std::move(fresh));
  return cell;
}
