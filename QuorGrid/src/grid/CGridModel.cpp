/*
 * Creates, resizes and tears down the grid's cells, and switches their classes and modes. Stored
 * cells are plain pointers held in row containers, so whoever shrinks a row or replaces a cell
 * deletes the cell itself. In virtual mode no cells are stored; a fetch fills a transient cell
 * from the defaults and then asks a callback or the parent. The setters that change counts keep
 * row and column counts, cell rows and stored sizes in step, and drop the cached top-left cell and
 * the virtual cells before they touch them.
 */
#include "QuorGrid/grid/CGridModel.h"

#include <map>
#include <new>

CGridOwner::~CGridOwner() = default;
// Leaves the request as it came, so values filled in beforehand stand.
LRESULT CGridOwner::OnGridDispInfo(GV_DISPINFO&) { return 0; }
LRESULT CGridOwner::OnGridCacheHint(GV_RANGEHINT&) { return 0; }

namespace {
// Class codes 0..7 to cell classes; later cell libraries register theirs.
std::map<int, const plat::CRuntimeClass*>& CellClasses() {
  // Built on first use, so a cell library can register its class during static initialisation
  // whatever the order. The map is shared by all grids of the process.
  static std::map<int, const plat::CRuntimeClass*> classes{{GRIDCELL_TEXT, PLAT_RUNTIME_CLASS(CGridCell)}};
  return classes;
}

// How many classes lie between cls and base; -1 when cls does not derive from base.
int Distance(const plat::CRuntimeClass* cls, const plat::CRuntimeClass* base) {
  int d = 0;
  for (; cls; cls = cls->m_pBaseClass, ++d)
    if (cls == base) return d;
  return -1;
}
}  // namespace

// A null class removes the code, after which GetCellClass returns null for it and SetCellType
// refuses it.
void CGridModel::RegisterCellClass(int nType, const plat::CRuntimeClass* pClass) {
  if (pClass)
    CellClasses()[nType] = pClass;
  else
    CellClasses().erase(nType);
}

const plat::CRuntimeClass* CGridModel::GetCellClass(int nType) {
  const auto it = CellClasses().find(nType);
  return it == CellClasses().end() ? nullptr : it->second;
}

CGridModel::CGridModel(int nRows, int nCols, int nFixedRows, int nFixedCols) {
  // The default class and default cells must be set before the counts: SetRowCount and
  // SetColumnCount create cells from that class and read default sizes.
  m_pRtcDefault = PLAT_RUNTIME_CLASS(CGridCell);
  SetupDefaultCells();
  m_Painting.SetGridBkColor(m_Painting.Shadow());
  SetRowCount(nRows);
  SetColumnCount(nCols);
  // The fixed counts follow the plain ones, because they mark cells that already exist; a fixed
  // count above the plain one enlarges the grid.
  SetFixedRowCount(nFixedRows);
  SetFixedColumnCount(nFixedCols);
  m_Selection.Clear();
  m_Selection.ClearPrevious();
  // Construction is no edit.
  m_bModified = false;
}

CGridModel::~CGridModel() {
  // Plain deletion: the view is going away, so no hooks and no undo scope.
  m_Cells.DeleteAll();
}

bool CGridModel::IsValid(const CCellRange& range) const {
  return range.GetMinRow() >= 0 && range.GetMinCol() >= 0 && range.GetMaxRow() >= 0 &&
         range.GetMaxCol() >= 0 && range.GetMaxRow() < m_nRows && range.GetMaxCol() < m_nCols &&
         range.GetMinRow() <= range.GetMaxRow() && range.GetMinCol() <= range.GetMaxCol();
}

// Shrinks first and grows afterwards. Returns false for a negative count or when memory runs out
// while growing; in the latter case the grid keeps the rows that were finished.
bool CGridModel::SetRowCount(int nRows) {
  if (nRows == m_nRows) return true;
  if (nRows < 0) return false;
  bool result = true;
  DoingScope scope(this);
  m_Geometry.ForgetTopLeft();
  ClearVirtualCells();
  if (nRows < m_nFixedRows) m_nFixedRows = nRows;
  if (m_Selection.Focus().row >= nRows) m_Selection.SetFocus(CCellID(-1, -1));

  if (nRows < m_nRows && !m_bVirtualMode) {
    // Cells are destroyed while m_nRows still has the old value, so their positions are valid; the
    // containers go afterwards, as dropping a container does not delete the cells it points to.
    for (int r = nRows; r < m_nRows; ++r) DestroyRowCells(r);
    m_Cells.m_rows.resize(nRows);
  }
  if (nRows < m_nRows) m_nRows = nRows;

  try {
    const uint32_t height = static_cast<uint32_t>(m_Cells.m_default.GetHeight());
    if (m_bVirtualMode) {
      m_Geometry.Resize(true, nRows, height);
      m_nRows = nRows;
    } else {
      m_Geometry.Resize(true, nRows, height);
      m_Cells.m_rows.reserve(nRows);
      while (m_nRows < nRows) {
        const int r = m_nRows;
        auto row = std::make_unique<GridRow>(m_nCols, nullptr);
        for (int c = 0; c < m_nCols; ++c) (*row)[c] = CreateCell(r, c);
        m_Cells.m_rows.push_back(std::move(row));
        // Counted only once the row is stored. If an allocation fails, m_nRows matches the rows
        // that exist and the sizes can be cut back to it.
        ++m_nRows;
      }
    }
  } catch (const std::bad_alloc&) {
    // The rows made so far stay.
    m_Geometry.Resize(true, m_nRows);
    result = false;
  }
  SetModified(true, -1, -1);
  ResetScrollBars();
  Refresh();
  return result;
}

// Works like SetRowCount, but across the existing rows: surplus cells are deleted, the row
// containers resized, then new slots filled.
bool CGridModel::SetColumnCount(int nCols) {
  if (nCols == m_nCols) return true;
  if (nCols < 0) return false;
  bool result = true;
  DoingScope scope(this);
  m_Geometry.ForgetTopLeft();
  ClearVirtualCells();
  if (nCols < m_nFixedCols) m_nFixedCols = nCols;
  if (m_Selection.Focus().col >= nCols) m_Selection.SetFocus(CCellID(-1, -1));

  const int oldCols = m_nCols;
  try {
    if (nCols < oldCols && !m_bVirtualMode) {
      for (int r = 0; r < m_nRows; ++r) {
        if (!m_Cells.m_rows[r]) continue;
        // The surplus cells must go before the resize below, which would drop their pointers
        // without deleting them.
        for (int c = nCols; c < oldCols; ++c) DestroyCell(r, c);
      }
    }
    // New slots start as null, so they exist before CreateCell fills them.
    if (!m_bVirtualMode)
      for (int r = 0; r < m_nRows; ++r)
        if (m_Cells.m_rows[r]) m_Cells.m_rows[r]->resize(nCols, nullptr);
    // New columns take their width from the fixed-column default, while new rows take their height
    // from the plain default.
    m_Geometry.Resize(false, nCols, static_cast<uint32_t>(m_Cells.m_fixedColDef.GetWidth()));
    if (nCols > oldCols && !m_bVirtualMode) {
      for (int r = 0; r < m_nRows; ++r) {
        if (!m_Cells.m_rows[r]) continue;
        // CreateCell reads the counts: the new columns exist from here on.
        m_nCols = nCols;
        for (int c = oldCols; c < nCols; ++c) (*m_Cells.m_rows[r])[c] = CreateCell(r, c);
      }
    }
  } catch (const std::bad_alloc&) {
    result = false;
  }
  m_nCols = nCols;
  SetModified(true, -1, -1);
  ResetScrollBars();
  Refresh();
  return result;
}

// Changes how many leading rows are headings and updates the cells between the old and the new
// count. The grid grows when it has fewer rows than asked for; if that fails, the fixed count
// stays as it was.
bool CGridModel::SetFixedRowCount(int nFixedRows) {
  if (nFixedRows == m_nFixedRows) return true;
  if (nFixedRows < 0) return false;
  ResetSelectedRange();
  m_Geometry.ForgetTopLeft();
  if (nFixedRows > m_nRows && !SetRowCount(nFixedRows)) return false;
  // The focus may not stay on a row that becomes a heading.
  if (m_Selection.Focus().row < nFixedRows) m_Selection.SetFocus(CCellID(-1, -1));
  ClearVirtualCells();
  if (!m_bVirtualMode) {
    if (nFixedRows > m_nFixedRows) {
      for (int r = m_nFixedRows; r < nFixedRows; ++r)
        for (int c = 0; c < m_nCols; ++c) {
          CGridCellBase* cell = GetCell(r, c);
          if (!cell) continue;
          // Rows just added by SetRowCount were created under the old fixed count, so they get
          // their fixed flags here as well.
          cell->SetState(cell->GetState() | GVS_FIXED | GVS_FIXEDROW);
          cell->SetBackClr(CLR_DEFAULT);
          cell->SetTextClr(CLR_DEFAULT);
        }
    } else {
      for (int r = nFixedRows; r < m_nFixedRows; ++r)
        for (int c = 0; c < m_nCols; ++c) {
          CGridCellBase* cell = GetCell(r, c);
          if (!cell) continue;
          // A cell that also lies in a fixed column stays fixed and loses just the row flag. Going
          // from two fixed rows to one with one fixed column, cell (1,0) keeps GVS_FIXED while
          // (1,1) loses it and has its colours reset.
          if (c < m_nFixedCols) {
            cell->SetState(cell->GetState() & ~GVS_FIXEDROW);
          } else {
            cell->SetState(cell->GetState() & ~(GVS_FIXED | GVS_FIXEDROW));
            cell->SetBackClr(CLR_DEFAULT);
            cell->SetTextClr(CLR_DEFAULT);
          }
        }
    }
  }
  // Set last, since the loops above need the old count as their bound.
  m_nFixedRows = nFixedRows;
  Refresh();
  return true;
}

// The column counterpart of SetFixedRowCount, with the same rule for corner cells: one that still
// lies in a fixed row keeps GVS_FIXED.
bool CGridModel::SetFixedColumnCount(int nFixedCols) {
  if (nFixedCols == m_nFixedCols) return true;
  if (nFixedCols < 0) return false;
  if (nFixedCols > m_nCols && !SetColumnCount(nFixedCols)) return false;
  if (m_Selection.Focus().col < nFixedCols) m_Selection.SetFocus(CCellID(-1, -1));
  ResetSelectedRange();
  m_Geometry.ForgetTopLeft();
  ClearVirtualCells();
  if (!m_bVirtualMode) {
    if (nFixedCols < m_nFixedCols) {
      for (int r = 0; r < m_nRows; ++r)
        for (int c = nFixedCols; c < m_nFixedCols; ++c) {
          CGridCellBase* cell = GetCell(r, c);
          if (!cell) continue;
          if (r < m_nFixedRows) {
            cell->SetState(cell->GetState() & ~GVS_FIXEDCOL);
          } else {
            cell->SetState(cell->GetState() & ~(GVS_FIXED | GVS_FIXEDCOL));
            cell->SetBackClr(CLR_DEFAULT);
            cell->SetTextClr(CLR_DEFAULT);
          }
        }
    } else if (m_nRows > 0) {
      for (int r = 0; r < m_nRows; ++r)
        for (int c = m_nFixedCols; c < nFixedCols; ++c) {
          CGridCellBase* cell = GetCell(r, c);
          if (!cell) continue;
          cell->SetState(cell->GetState() | GVS_FIXED | GVS_FIXEDCOL);
          cell->SetBackClr(CLR_DEFAULT);
          cell->SetTextClr(CLR_DEFAULT);
        }
    }
  }
  m_nFixedCols = nFixedCols;
  Refresh();
  return true;
}

// Makes a cell of the default class but does not store it; the caller puts it in its slot. The
// fixed flags follow the current fixed counts. A null result leaves an empty slot, which is why
// code that walks the cells tests for null.
CGridCellBase* CGridModel::CreateCell(int nRow, int nCol) {
  if (!m_pRtcDefault || !m_pRtcDefault->IsDerivedFrom(PLAT_RUNTIME_CLASS(CGridCellBase))) return nullptr;
  auto* cell = dynamic_cast<CGridCellBase*>(m_pRtcDefault->CreateObject());
  if (!cell) return nullptr;
  cell->SetGrid(this);
  cell->SetCoords(nRow, nCol);
  if (nCol < m_nFixedCols) cell->SetState(cell->GetState() | GVS_FIXED | GVS_FIXEDCOL);
  if (nRow < m_nFixedRows) cell->SetState(cell->GetState() | GVS_FIXED | GVS_FIXEDROW);
  const CGridCellBase* def = cell->GetDefaultCell();
  if (def) cell->SetFormat(def->GetFormat());
  return cell;
}

// The state is cleared while the cell is still in its slot, then the released pointer is deleted.
// The row container keeps its length; callers shorten it themselves.
void CGridModel::DestroyCell(int nRow, int nCol) {
  SetItemState(nRow, nCol, 0);
  delete m_Cells.Release(nRow, nCol);
}

void CGridModel::DestroyRowCells(int nRow) {
  // Goes by the slots the row really has, not by m_nCols, and leaves the row container in place.
  const int n = m_Cells.RowSlots(nRow);
  for (int c = 0; c < n; ++c) DestroyCell(nRow, c);
}

// Returns null outside the grid or for an empty slot. In virtual mode each call asks for the
// contents again, so changes made to the returned cell do not reach any stored data.
CGridCellBase* CGridModel::GetCell(int nRow, int nCol) const {
  if (!m_Cells.IsValid(nRow, nCol)) return nullptr;
  if (m_bVirtualMode) return VirtualCell(nRow, nCol);
  // Cells do not know their position; a cell that recalculates itself is nearly
  // always the one fetched last.
  m_Formulas.NoteFetched(CCellID(nRow, nCol));
  return m_Cells.Stored(nRow, nCol);
}

// Fills a request with the defaults and the grid's own view of the cell, lets the callback or else
// the parent change it, and copies the outcome into the transient cell. Fields the answer leaves
// alone therefore show the default cell's look.
CGridCellBase* CGridModel::VirtualCell(int nRow, int nCol) const {
  CGridCell* cell = m_Cells.Transient(nRow, nCol);
  const bool fixedRow = nRow < m_nFixedRows;
  const bool fixedCol = nCol < m_nFixedCols;
  const CGridCellBase* def = GetDefaultCell(fixedRow, fixedCol);
  GV_DISPINFO info;
  info.item.row = nRow;
  info.item.col = nCol;
  // With every mask bit set, the request asks for all fields at once.
  info.item.mask = 0xFFFFFFFFu;
  info.item.nState = 0;
  info.item.nFormat = def->GetFormat();
  info.item.iImage = def->GetImage();
  info.item.crBkClr = def->GetBackClr();
  info.item.crFgClr = def->GetTextClr();
  info.item.lParam = def->GetData();
  if (def->GetFont()) info.item.lfFont = *def->GetFont();
  info.item.nMargin = def->GetMargin();
  // Selection, fixed and focus flags come from the grid and are set before the request, so the
  // answer can still alter them.
  if (IsCellInSelectionMap(nRow, nCol)) info.item.nState |= GVS_SELECTED;
  if (fixedRow) info.item.nState |= GVS_FIXED | GVS_FIXEDROW;
  if (fixedCol) info.item.nState |= GVS_FIXED | GVS_FIXEDCOL;
  if (CCellID(nRow, nCol) == m_Selection.Focus()) info.item.nState |= GVS_FOCUSED;
  if (m_pfnCallback) {
    info.hdr.hwndFrom = const_cast<CGridModel*>(this);
    info.hdr.idFrom = m_nCtrlID;
    info.hdr.code = LVN_GETDISPINFOW;
    m_pfnCallback(&info, m_lParam);
  } else {
    SendDisplayRequestToParent(&info);
  }
  // These values are rewritten on each fetch, so none of them carries over from an earlier
  // request.
  cell->SetGrid(const_cast<CGridModel*>(this));
  cell->SetState(info.item.nState);
  cell->SetFormat(info.item.nFormat);
  cell->SetImage(info.item.iImage);
  cell->SetBackClr(info.item.crBkClr);
  cell->SetTextClr(info.item.crFgClr);
  cell->SetData(info.item.lParam);
  cell->SetFont(&info.item.lfFont);
  cell->SetMargin(info.item.nMargin);
  cell->SetText(info.item.strText);
  return cell;
}

// Swaps the pointer without deleting the cell that was there; the caller must have taken hold of
// it first. Null empties the slot.
bool CGridModel::SetCell(int nRow, int nCol, CGridCellBase* pCell) {
  if (m_bVirtualMode || !IsValid(nRow, nCol) || !m_Cells.m_rows[nRow]) return false;
  if (pCell) pCell->SetCoords(nRow, nCol);
  (*m_Cells.m_rows[nRow])[nCol] = pCell;
  return true;
}

bool CGridModel::SetCellType(int nRow, int nCol, const plat::CRuntimeClass* pRuntimeClass) {
  if (m_bVirtualMode || !IsValid(nRow, nCol) || !pRuntimeClass ||
      !pRuntimeClass->IsDerivedFrom(PLAT_RUNTIME_CLASS(CGridCellBase)))
    return false;
  auto* fresh = dynamic_cast<CGridCellBase*>(pRuntimeClass->CreateObject());
  if (!fresh) return false;
  // The old cell is fetched before SetCell overwrites its slot and deleted after, so the slot
  // never points to a deleted cell. Pointers to the old cell held elsewhere are invalid from then
  // on.
  CGridCellBase* old = GetCell(nRow, nCol);
  if (old) *fresh = *old;
  if (!old) fresh->SetGrid(this);
  SetCell(nRow, nCol, fresh);
  delete old;
  return true;
}

bool CGridModel::SetCellType(int nRow, int nCol, int nType) {
  if (nType < GRIDCELL_TEXT || nType > GRIDCELL_RICH) return false;
  const plat::CRuntimeClass* cls = GetCellClass(nType);
  // A code whose class no library registered cannot be honoured.
  if (!cls) return false;
  DoingScope scope(this, nRow, nCol, nRow, nCol);
  // The previous drawing flag is kept and restored, so a caller that had already turned drawing
  // off finds it still off.
  const bool allowDraw = m_Painting.AllowDraw();
  m_Painting.SetAllowDraw(false);
  const bool done = SetCellType(nRow, nCol, cls);
  if (done && nType == GRIDCELL_RICH) {
    const LOGFONTW* lf = GetItemFont(nRow, nCol);
    if (lf) {
      // A local copy, so the font handed to SetItemFont does not depend on the storage lf points
      // to.
      const LOGFONTW copy = *lf;
      SetItemFont(nRow, nCol, &copy);
    }
  }
  m_Painting.SetAllowDraw(allowDraw);
  return done;
}

int CGridModel::GetCellType(int nRow, int nCol) const {
  const CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell) return -1;
  const plat::CRuntimeClass* cls = cell->GetRuntimeClass();
  // The nearest registered class wins (a derived class counts as its listed base).
  int best = -1, bestDistance = -1;
  for (const auto& [code, listed] : CellClasses()) {
    const int d = Distance(cls, listed);
    // An exact match has distance 0. On equal distance the lower code wins, because the map is
    // walked in ascending order and a later entry must be strictly nearer.
    if (d >= 0 && (bestDistance < 0 || d < bestDistance)) {
      best = code;
      bestDistance = d;
    }
  }
  return best;
}

bool CGridModel::SetItemType(int nRow, int nCol, int nType) {
  if (!IsValid(nRow, nCol)) return false;
  DoingScope scope(this, nRow, nCol, nRow, nCol);
  if (nType == 4) {
    // A font-name cell picks from a list.
    if (SetCellType(nRow, nCol, GRIDCELL_COMBO)) {
      if (CGridCellBase* cell = GetCell(nRow, nCol)) cell->SetStyle(3);
    }
  }
  // Fetched anew, because a successful SetCellType above has deleted the former cell. The type is
  // set even if the class could not be switched.
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (cell) cell->SetType(nType);
  return true;
}

bool CGridModel::SetDefaultCellType(const plat::CRuntimeClass* pRuntimeClass) {
  if (!pRuntimeClass || !pRuntimeClass->IsDerivedFrom(PLAT_RUNTIME_CLASS(CGridCellBase))) return false;
  // Affects cells created from now on; existing ones keep their class.
  m_pRtcDefault = pRuntimeClass;
  return true;
}

// The plain default cell gets the window background, the three fixed ones the 3D face colour.
void CGridModel::SetupDefaultCells() {
  CGridDefaultCell* cells[] = {&m_Cells.m_default, &m_Cells.m_fixedColDef, &m_Cells.m_fixedRowDef, &m_Cells.m_fixedRowColDef};
  for (CGridDefaultCell* cell : cells) {
    cell->SetGrid(this);
    cell->SetTextClr(m_Painting.WindowText());
    cell->SetBackClr(cell == &m_Cells.m_default ? m_Painting.Window() : m_Painting.Face3D());
  }
}

CGridCellBase* CGridModel::GetDefaultCell(bool bFixedRow, bool bFixedCol) const {
  return m_Cells.Default(bFixedRow, bFixedCol);
}

// Existing rows keep their stored height. New rows from SetRowCount read the plain default, and
// InsertRow without a heading reads the fixed-row one, so all four are set together.
void CGridModel::SetDefCellHeight(int nHeight) {
  for (CGridDefaultCell* c : {&m_Cells.m_default, &m_Cells.m_fixedColDef, &m_Cells.m_fixedRowDef, &m_Cells.m_fixedRowColDef})
    c->SetHeight(nHeight);
}

void CGridModel::SetDefCellWidth(int nWidth) {
  for (CGridDefaultCell* c : {&m_Cells.m_default, &m_Cells.m_fixedColDef, &m_Cells.m_fixedRowDef, &m_Cells.m_fixedRowColDef})
    c->SetWidth(nWidth);
}

void CGridModel::SetDefCellMargin(int nMargin) {
  for (CGridDefaultCell* c : {&m_Cells.m_default, &m_Cells.m_fixedColDef, &m_Cells.m_fixedRowDef, &m_Cells.m_fixedRowColDef})
    c->SetMargin(static_cast<uint32_t>(nMargin));
}

void CGridModel::SetGridFont(const LOGFONTW& lf) {
  for (CGridDefaultCell* c : {&m_Cells.m_default, &m_Cells.m_fixedColDef, &m_Cells.m_fixedRowDef, &m_Cells.m_fixedRowColDef})
    c->SetFont(&lf);
  Refresh();
}

void CGridModel::SetVirtualMode(bool bVirtual) {
  // Must run before the flag changes: DeleteAllItems frees stored cells only while the grid is not
  // virtual. It also sets the counts to 0, so the caller has to set them again.
  DeleteAllItems();
  m_bVirtualMode = bVirtual;
  if (bVirtual) {
    // These settings are not restored when virtual mode is turned off again.
    m_Editing.SetEditable(false);
    m_bSortOnClick = false;
    m_nAutoSizeColumnStyle = 1;
    SetFixedColumnSelection(false);
    SetFixedRowSelection(false);
  }
}

void CGridModel::SetListMode(bool bEnableListMode) {
  // Selection and sort column are reset on leaving list mode as well as on entering it.
  ResetSelectedRange();
  SetSortColumn(-1);
  m_bListMode = bEnableListMode;
  SetFixedRowSelection(false);
  Refresh();
}

