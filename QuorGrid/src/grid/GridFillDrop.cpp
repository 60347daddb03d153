// The fill-handle drop: works out the fill from the drop point and writes the copy.
#include "QuorGrid/grid/CGridFill.h"
#include "QuorGrid/grid/CGridModel.h"

// Defined where CGridFill is a complete type, as delete needs that to run its destructor.
void CGridModel::FillDeleter::operator()(CGridFill* p) const { delete p; }

bool CGridModel::OnFillDrop() {
  const CCellID drop = m_idDropHover, source = m_idFillSource;
  const CCellRange sel = GetSelectedCellRange();
  CCellID first(-1, -1), last(-1, -1), end = drop;
  if (IsValid(drop) && sel.IsValid() && IsValid(source)) {
    const int dr = drop.row - source.row, dc = drop.col - source.col;
    // Example: source row 5, column 2, drop row 9, column 4, selected columns 2 to 3. Here dr is 4
    // and dc is 2, so the fill runs down from cells (5,2) to (5,3) and ends at (9,2).
    if (std::abs(dc) <= std::abs(dr)) {  // a diagonal counts as vertical
      first = CCellID(source.row, sel.GetMinCol());
      last = CCellID(source.row, sel.GetMaxCol());
      end = CCellID(drop.row, sel.GetMinCol());
    } else {
      first = CCellID(sel.GetMinRow(), source.col);
      last = CCellID(sel.GetMaxRow(), source.col);
      end = CCellID(sel.GetMinRow(), drop.col);
    }
  }
  // Also catches an invalid drop, source or selection, which left first and last at -1.
  if (!IsValid(first) || !IsValid(last) || !IsValid(end)) return false;
  if (!m_pFill) m_pFill.reset(new CGridFill(this));
  m_pFill->Setup(first, last, end);
  m_pFill->WriteToGrid();
  m_nMouseMode = 0;
  return true;
}

void CGridModel::CloseFill() { m_pFill.reset(); }
