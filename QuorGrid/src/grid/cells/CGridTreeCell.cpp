/*
 * Turns one grid column into a collapsible tree. CTreeColumn holds what its cells share (grid,
 * font, colours, format, indent, open editor), while a cell holds its level and whether it shows.
 * The tree is a flat run of rows: a branch is a row plus the following rows of higher level.
 * Expanding and collapsing first change the cells' flags, then TreeRefreshRows turns those flags
 * into row heights. Cells find the grid through their column, so SetTreeColumn has to come before
 * other use, and inserting or deleting must keep m_nRowCount and the cells' coordinates in step
 * with the grid.
 */
#include "QuorGrid/grid/cells/CGridTreeCell.h"

#include "QuorGrid/grid/CGridModel.h"
#include "QuorGrid/grid/GridGraphics.h"
#include "QuorGrid/grid/cells/CellEditorFactory.h"

PLAT_IMPLEMENT_SERIAL(CGridTreeCell, CGridTreeCellBase, 0xFFFF)

const plat::CRuntimeClass CGridTreeCellBase::classCGridTreeCellBase = {"CGridTreeCellBase", 0xFFFF, nullptr,
                                                                       PLAT_RUNTIME_CLASS(CGridCellBase)};
const plat::CRuntimeClass* CGridTreeCellBase::GetRuntimeClass() const { return &classCGridTreeCellBase; }

// ---- column ----

CTreeColumn::CTreeColumn() = default;
CTreeColumn::CTreeColumn(const CTreeColumn& o) { *this = o; }
CTreeColumn::~CTreeColumn() = default;

// The font is cloned, while grid and editor are shared as bare pointers. Existing cells go on
// pointing at the source column.
CTreeColumn& CTreeColumn::operator=(const CTreeColumn& o) {
  if (this == &o) return *this;
  m_nFormat = o.m_nFormat;
  m_crBkClr = o.m_crBkClr;
  m_crFgClr = o.m_crFgClr;
  m_lParam = o.m_lParam;
  m_plfFont = o.m_plfFont ? std::make_unique<LOGFONTW>(*o.m_plfFont) : nullptr;
  m_bAllowDraw = o.m_bAllowDraw;
  m_pEditWnd = o.m_pEditWnd;
  m_pGrid = o.m_pGrid;
  m_pRuntimeClass = o.m_pRuntimeClass;
  m_nColumnWithTree = o.m_nColumnWithTree;
  m_nDefTreeIndent = o.m_nDefTreeIndent;
  m_bTreeLines = o.m_bTreeLines;
  m_bTreeUsesImages = o.m_bTreeUsesImages;
  m_crTreeLine = o.m_crTreeLine;
  m_nFixedRowCount = o.m_nFixedRowCount;
  m_nRowCount = o.m_nRowCount;
  return *this;
}

void CTreeColumn::SetFont(const LOGFONTW* plf) {
  // Null drops the column's own font, after which GetFont follows the grid's default cell again.
  if (!plf) {
    m_plfFont.reset();
    return;
  }
  if (!m_plfFont) m_plfFont = std::make_unique<LOGFONTW>();
  *m_plfFont = *plf;
}

const LOGFONTW* CTreeColumn::GetFont() const {
  if (m_plfFont) return m_plfFont.get();
  const CGridCellBase* def = m_pGrid ? m_pGrid->GetDefaultCell(false, false) : nullptr;
  return def ? def->GetFont() : nullptr;
}

void CTreeColumn::SetIndentFromFont(const LOGFONTW* plf) { m_nDefTreeIndent = GridGraphics::Get().TreeIndent(plf); }

// Null means no grid, no tree column, or a cell there that is no tree cell. The row loops mostly
// take null as the end of the tree.
CGridTreeCellBase* CTreeColumn::TreeCell(int nRow) const {
  if (!m_pGrid || m_nColumnWithTree < 0) return nullptr;
  return dynamic_cast<CGridTreeCellBase*>(m_pGrid->GetCell(nRow, m_nColumnWithTree));
}

// Carries the look of an ordinary cell into the column before tree cells replace it, since those
// read format, colours and font from the column.
void CTreeColumn::TakeOverCell(int nRow) {
  CGridCellBase* cell = m_pGrid->GetCell(nRow, m_nColumnWithTree);
  if (!cell) return;
  // A cell of this column already reads its look from here, so copying it back would achieve
  // nothing; only the indent is worked out anew.
  if (auto* tree = dynamic_cast<CGridTreeCellBase*>(cell); tree && tree->GetTreeColumn() == this) {
    SetIndentFromFont(GetFont());
    return;
  }
  m_lParam = cell->GetData();
  m_nFormat = cell->GetFormat();
  m_crFgClr = cell->GetTextClr();
  m_crBkClr = cell->GetBackClr();
  // A default font is stored as null, so the column keeps following the grid's default instead of
  // freezing a copy.
  SetFont(cell->IsDefaultFont() ? nullptr : cell->GetFont());
  SetIndentFromFont(GetFont());
  // Tree cells read their margin from the grid's default cell, so that is where it goes, in all
  // four combinations of fixed row and column.
  const uint32_t margin = cell->GetMargin();
  for (bool fr : {false, true})
    for (bool fc : {false, true})
      if (CGridCellBase* def = m_pGrid->GetDefaultCell(fr, fc)) def->SetMargin(margin);
}

// Inserting or deleting shifts later rows, but cells remember their own position, and a toggle
// uses that remembered row. All columns are renumbered, not just the tree's.
void CTreeColumn::RenumberFrom(int nRow) {
  for (int r = std::max(0, nRow); r < m_pGrid->GetRowCount(); ++r)
    for (int c = 0; c < m_pGrid->GetColumnCount(); ++c)
      if (CGridCellBase* cell = m_pGrid->GetCell(r, c)) cell->SetCoords(r, c);
}

bool CTreeColumn::TreeSetup(CGridModel* pGrid, int nColumn, int nRowCount, int nFixedRowCount,
                            const uint8_t* pTreeLevels, bool bShowTreeLines, bool bUseImages,
                            const plat::CRuntimeClass* pRuntimeClass) {
  const plat::CRuntimeClass* cls = pRuntimeClass ? pRuntimeClass : PLAT_RUNTIME_CLASS(CGridTreeCell);
  // Fails here before anything is changed; a later failure leaves the grid already resized.
  if (!pGrid || !cls->IsDerivedFrom(PLAT_RUNTIME_CLASS(CGridTreeCellBase))) return false;
  m_pGrid = pGrid;
  m_pRuntimeClass = cls;
  m_nFixedRowCount = nFixedRowCount;
  // The count includes the fixed rows: 1 fixed and 10 tree rows give 11, so the last tree row is
  // 10.
  m_nRowCount = nFixedRowCount + nRowCount;
  m_nColumnWithTree = nColumn;
  // Drawing stays off while cells lack a column or level, and the exits below switch it on again.
  m_bAllowDraw = false;
  pGrid->SetFixedRowCount(nFixedRowCount);
  pGrid->SetRowCount(m_nRowCount);
  // Without levels only the sizes and the cell class are set; InsertTreeBranch can add the tree
  // rows later.
  if (nRowCount > 0 && pTreeLevels) {
    // Must run before the loop, because SetCellType may replace the cell the look is taken from.
    if (pGrid->GetCell(0, nColumn)) TakeOverCell(0);
    for (int i = 0; i < nRowCount; ++i) {
      const int row = nFixedRowCount + i;
      if (!pGrid->SetCellType(row, nColumn, cls)) {
        m_bAllowDraw = true;
        return false;
      }
      auto* tree = dynamic_cast<CGridTreeCellBase*>(pGrid->GetCell(row, nColumn));
      if (!tree) {
        m_bAllowDraw = true;
        return false;
      }
      // Comes first because the cell has no grid, font or colours until it knows its column.
      tree->SetTreeColumn(this);
      tree->SetLevelAndHide(pTreeLevels[i]);
      tree->SetCoords(row, nColumn);
    }
    SetTreeUsesImages(bUseImages);
    SetTreeLines(bShowTreeLines);
  }
  m_bAllowDraw = true;
  pGrid->Refresh();
  return true;
}

// Switching images on gives the existing tree cells image 0; switching them off leaves their image
// numbers alone.
void CTreeColumn::SetTreeUsesImages(bool b) {
  m_bTreeUsesImages = b;
  if (!b || !m_pGrid) return;
  for (int r = m_nFixedRowCount; r < m_nRowCount; ++r)
    if (CGridTreeCellBase* c = TreeCell(r)) c->SetImage(0);
}

// Returns the row where the branch begins, or -1. An existing tree with a row of 0 or more inserts
// there, but not above the fixed rows: with 2 fixed rows, 0 becomes 2. A negative row or an empty
// tree appends at the end of the grid.
int CTreeColumn::InsertTreeBranch(const uint8_t* pLevels, int nRows, int nInsertRow, bool bRedraw) {
  if (nRows < 1 || !m_pGrid || !pLevels) return -1;
  int at;
  if (m_nRowCount > m_nFixedRowCount && nInsertRow >= 0)
    at = std::max(nInsertRow, m_nFixedRowCount);
  else
    at = m_pGrid->GetRowCount();
  m_bAllowDraw = false;
  if (m_pGrid->GetRowCount() > 0 && m_pGrid->GetCell(m_pGrid->GetRowCount() - 1, m_nColumnWithTree))
    TakeOverCell(m_pGrid->GetRowCount() - 1);
  const plat::CRuntimeClass* cls = m_pRuntimeClass ? m_pRuntimeClass : PLAT_RUNTIME_CLASS(CGridTreeCell);
  for (int i = 0; i < nRows; ++i) {
    const int row = at + i;
    // A row at or past the end is passed as -1. With five rows and at = 5, the first insertion is
    // such a case.
    const int made = m_pGrid->InsertRow("", row >= m_pGrid->GetRowCount() ? -1 : row);
    if (made < 0 || !m_pGrid->SetCellType(made, m_nColumnWithTree, cls)) {
      m_bAllowDraw = true;
      return -1;
    }
    auto* tree = dynamic_cast<CGridTreeCellBase*>(m_pGrid->GetCell(made, m_nColumnWithTree));
    if (!tree) {
      m_bAllowDraw = true;
      return -1;
    }
    tree->SetTreeColumn(this);
    // Bit 0x80 is set on the new rows whatever the caller's level byte holds.
    tree->SetLevelAndHide(static_cast<uint8_t>(pLevels[i] | 0x80));
    // Counted row by row, so if a later one fails the count still covers those already made, which
    // stay in the grid.
    ++m_nRowCount;
  }
  RenumberFrom(at);
  m_bAllowDraw = true;
  TreeRefreshRows();
  if (bRedraw) m_pGrid->Refresh();
  return at;
}

// Deletes a row with its whole branch and returns how many rows went. A fixed row or one beyond
// the tree gives 0.
int CTreeColumn::DeleteTreeBranch(int nRow, bool bRedraw) {
  if (!m_pGrid || nRow < m_nFixedRowCount || nRow > m_nRowCount - 1) return 0;
  // Read before deleting, because afterwards nRow holds the following row.
  const int level = GetTreeLevel(nRow);
  m_bAllowDraw = false;
  int deleted = 0;
  if (m_pGrid->DeleteRow(nRow)) {
    ++deleted;
    --m_nRowCount;
    // The index stays put while rows move up into it. Deleting the first of levels 1, 2, 3, 2, 1
    // removes four rows and stops at the last 1. A cell that is no tree cell counts as level 0 and
    // also ends the loop.
    while (nRow < m_nRowCount && GetTreeLevel(nRow) > level) {
      if (!m_pGrid->DeleteRow(nRow)) break;
      ++deleted;
      --m_nRowCount;
    }
  }
  RenumberFrom(nRow);
  m_bAllowDraw = true;
  TreeRefreshRows();
  if (bRedraw) m_pGrid->Refresh();
  return deleted;
}

int CTreeColumn::GetTreeLevel(int nRow) const {
  const CGridTreeCellBase* c = TreeCell(nRow);
  return c ? c->GetLevel() : 0;
}

uint8_t CTreeColumn::GetLevelAndHide(int nRow) const {
  const CGridTreeCellBase* c = TreeCell(nRow);
  return c ? c->GetLevelAndHide() : 0;
}

bool CTreeColumn::IsTreeRowDisplayed(int nRow) const {
  const CGridTreeCellBase* c = TreeCell(nRow);
  return c && c->IsViewable();
}

// Hides all rows below this one until the level falls back to its own or lower. Only flags change;
// the rows keep their height until TreeRefreshRows.
void CTreeColumn::TreeDataCollapseAllSubLevels(int nRow) {
  CGridTreeCellBase* c = TreeCell(nRow);
  if (!c || c->GetLevel() == 0) return;
  const int L = c->GetLevel();
  c->SetViewable(true);
  for (int r = nRow + 1; r < m_nRowCount; ++r) {
    CGridTreeCellBase* t = TreeCell(r);
    if (!t || t->GetLevel() <= L) break;
    t->SetViewable(false);
  }
}

void CTreeColumn::TreeDataExpandOneLevel(int nRow) {
  CGridTreeCellBase* c = TreeCell(nRow);
  if (!c || c->GetLevel() == 0) return;
  const int L = c->GetLevel();
  c->SetViewable(true);
  for (int r = nRow + 1; r < m_nRowCount; ++r) {
    CGridTreeCellBase* t = TreeCell(r);
    if (!t || t->GetLevel() <= L) break;
    // Direct children show and deeper rows are hidden: under level 1, rows of levels 2, 3, 3, 2
    // become shown, hidden, hidden, shown.
    t->SetViewable(t->GetLevel() == L + 1);
  }
}

void CTreeColumn::TreeExpandCollapseToggle(int nRow) {
  if (m_nColumnWithTree < 0 || nRow + 1 >= m_nRowCount) return;
  CGridTreeCellBase* next = TreeCell(nRow + 1);
  if (!next) return;
  // The next row tells whether the branch is open. If it is a visible row that is no child, the
  // collapse loop ends at once and hides nothing.
  if (next->IsViewable())
    TreeDataCollapseAllSubLevels(nRow);
  else
    TreeDataExpandOneLevel(nRow);
  TreeRefreshRows();
}

// nStartRow counts from the first row after the fixed ones. A level of 2 shows levels 0 to 2 and
// hides the rest; 128 or more shows everything.
void CTreeColumn::TreeDataPrepOutline(uint8_t ucLevel, int nStartRow, int nRows) {
  for (int i = 0; i < nRows; ++i) {
    CGridTreeCellBase* t = TreeCell(m_nFixedRowCount + nStartRow + i);
    if (!t) break;
    t->SetViewable(ucLevel >= 128 || t->GetLevel() <= ucLevel);
  }
}

void CTreeColumn::TreeDisplayOutline(uint8_t ucLevel) {
  if (m_nColumnWithTree < 0) return;
  TreeDataPrepOutline(ucLevel, 0, m_nRowCount - m_nFixedRowCount);
  TreeRefreshRows();
}

// A hidden row gets height 0. A shown row is raised to the default height if lower, while a taller
// one keeps its size; once hidden, it returns at the default height.
void CTreeColumn::TreeRefreshRows() {
  if (!m_pGrid) return;
  const int def = m_pGrid->GetDefCellHeight();
  for (int r = m_nFixedRowCount; r < m_nRowCount; ++r) {
    CGridTreeCellBase* t = TreeCell(r);
    if (!t) break;
    const int h = m_pGrid->GetRowHeight(r);
    if (t->IsViewable()) {
      if (h < def) m_pGrid->SetRowHeightRaw(r, def);
    } else if (h >= 1) {
      m_pGrid->SetRowHeightRaw(r, 0);
    }
  }
  m_pGrid->ResetScrollBars();
  // Held back while rows are being inserted or deleted, or while the grid has redrawing switched
  // off.
  if (m_bAllowDraw && m_pGrid->GetRedraw()) m_pGrid->Refresh();
}

// Plus means some direct child is hidden; minus means there are rows below and no direct child is
// hidden. One hidden child among shown ones is enough for a plus. Returns false for a leaf or a
// level of 0. The output pointers may be null.
bool CTreeColumn::TreeCellHasPlusMinus(int nRow, bool* pIsPlus, bool* pIsMinus, bool* pIsLastLeaf) const {
  bool plus = false, minus = false, last = false;
  const CGridTreeCellBase* c = TreeCell(nRow);
  if (c && c->GetLevel() > 0) {
    const int L = c->GetLevel();
    int r = nRow + 1;
    int scanned = 0;
    for (; r < m_nRowCount; ++r) {
      const CGridTreeCellBase* t = TreeCell(r);
      if (!t || t->GetLevel() <= L) break;
      ++scanned;
      if (!t->IsViewable() && t->GetLevel() == L + 1) plus = true;
    }
    if (scanned > 0 && !plus) minus = true;
    const CGridTreeCellBase* after = r < m_nRowCount ? TreeCell(r) : nullptr;
    // True when the row after the branch is missing, hidden or of a lower level, so nothing
    // visible follows at this depth.
    last = !after || !after->IsViewable() || after->GetLevel() < L;
  }
  if (pIsPlus) *pIsPlus = plus;
  if (pIsMinus) *pIsMinus = minus;
  if (pIsLastLeaf) *pIsLastLeaf = last;
  return plus || minus;
}

// ---- cell base ----

CGridTreeCellBase::CGridTreeCellBase() { CGridTreeCellBase::Reset(); }
CGridTreeCellBase::~CGridTreeCellBase() = default;

// Clears level, image and position but not m_pTreeColumn, so the cell stays attached to its
// column.
void CGridTreeCellBase::Reset() {
  CGridCellBase::Reset();
  m_bEditing = false;
  m_ucLevelAndHide = 0x80;
  m_sImage = -1;
  m_nRow = m_nCol = -1;
}

// Level and tree column are not taken from the source here, so the target keeps its place in the
// tree.
CGridCellBase& CGridTreeCellBase::operator=(const CGridCellBase& cell) {
  if (this != &cell) CGridCellBase::operator=(cell);
  return *this;
}

// Like the format, colour and font setters below, this writes to the column and so changes what
// all its tree cells report. Without a column the call has no effect.
void CGridTreeCellBase::SetData(LPARAM l) {
  if (m_pTreeColumn) m_pTreeColumn->SetParam(l);
}
void CGridTreeCellBase::SetFormat(uint32_t n) {
  if (m_pTreeColumn) m_pTreeColumn->SetFormat(n);
}
void CGridTreeCellBase::SetTextClr(COLORREF c) {
  if (m_pTreeColumn) m_pTreeColumn->SetFgClr(c);
}
void CGridTreeCellBase::SetBackClr(COLORREF c) {
  if (m_pTreeColumn) m_pTreeColumn->SetBkClr(c);
}
void CGridTreeCellBase::SetFont(const LOGFONTW* plf) {
  if (!m_pTreeColumn) return;
  m_pTreeColumn->SetFont(plf);
  // The indent depends on the font, so it must follow a font change or the outline would no longer
  // fit the text.
  m_pTreeColumn->SetIndentFromFont(plf);
}
// Writes to the grid's default cells, so the change reaches past this cell and even this column.
void CGridTreeCellBase::SetMargin(uint32_t n) {
  CGridModel* g = GetGrid();
  if (!g) return;
  for (bool fr : {false, true})
    for (bool fc : {false, true})
      if (CGridCellBase* def = g->GetDefaultCell(fr, fc)) def->SetMargin(n);
}
LPARAM CGridTreeCellBase::GetData() const { return m_pTreeColumn ? m_pTreeColumn->GetParam() : 0; }
uint32_t CGridTreeCellBase::GetFormat() const { return m_pTreeColumn ? m_pTreeColumn->GetFormat() : 0; }
COLORREF CGridTreeCellBase::GetTextClr() const { return m_pTreeColumn ? m_pTreeColumn->GetFgClr() : 0; }
COLORREF CGridTreeCellBase::GetBackClr() const { return m_pTreeColumn ? m_pTreeColumn->GetBkClr() : CLR_DEFAULT; }
const LOGFONTW* CGridTreeCellBase::GetFont() const { return m_pTreeColumn ? m_pTreeColumn->GetFont() : nullptr; }
bool CGridTreeCellBase::IsDefaultFont() const { return m_pTreeColumn ? m_pTreeColumn->IsDefaultFont() : true; }
CGridModel* CGridTreeCellBase::GetGrid() const { return m_pTreeColumn ? m_pTreeColumn->GetGrid() : nullptr; }
QFont* CGridTreeCellBase::GetFontObject() const {
  const LOGFONTW* lf = GetFont();
  if (!lf) {
    const CGridCellBase* def = GetDefaultCell();
    return def ? def->GetFontObject() : nullptr;
  }
  return GridGraphics::Get().SharedFont(GridGraphics::FontUser::Tree, *lf);
}
uint32_t CGridTreeCellBase::GetMargin() const {
  const CGridModel* g = GetGrid();
  const CGridCellBase* def = g ? g->GetDefaultCell(false, false) : nullptr;
  return def ? def->GetMargin() : 0;
}

// With tree lines there is one step more, for the box. Level 3, a step of 19 and a margin of 3
// give 63 with lines and 44 without; level 0 has no indent.
int CGridTreeCellBase::GetTreeIndent() const {
  const int L = GetLevel();
  if (L == 0 || !m_pTreeColumn) return 0;
  const int levels = m_pTreeColumn->GetTreeLines() ? L : L - 1;
  return m_pTreeColumn->GetDefTreeIndent() * levels + 2 * static_cast<int>(GetMargin());
}

// Relative to the cell's corner. Level 2, a margin of 3 and a step of 19 give x 24 to 41 and y 3
// to 18.
QRect CGridTreeCellBase::TreeGetBoxRelCoords() const {
  const int m = static_cast<int>(GetMargin());
  const int d = m_pTreeColumn ? m_pTreeColumn->GetDefTreeIndent() : 0;
  const int left = m + 2 + (GetLevel() - 1) * d;
  return QRect(QPoint(left, m), QPoint(left - 2 + d, m - 4 + d));
}

bool CGridTreeCellBase::TreeHitPlusMinus(const QPoint& pt) const {
  if (!m_pTreeColumn || !m_pTreeColumn->GetTreeLines() || GetLevel() == 0) return false;
  if (!m_pTreeColumn->TreeCellHasPlusMinus(m_nRow, nullptr, nullptr, nullptr)) return false;
  const QRect box = TreeGetBoxRelCoords();
  // The target is a little larger than the box, by 2 to the right and 2 upwards. The box above is
  // hit at x 24 to 43 and y 1 to 18.
  return pt.x() >= box.left() && pt.x() <= box.right() + 2 && pt.y() >= box.top() - 2 && pt.y() <= box.bottom();
}

// The indent is applied before the base trims the rectangle, so text starts right of the outline.
bool CGridTreeCellBase::GetTextRect(QRect* pRect) {
  if (!pRect) return false;
  pRect->setLeft(pRect->left() + GetTreeIndent());
  return CGridCellBase::GetTextRect(pRect);
}

QSize CGridTreeCellBase::GetCellExtent(QPainter* pDC) const {
  return CGridCellBase::GetCellExtent(pDC) + QSize(GetTreeIndent(), 0);
}

void CGridTreeCellBase::TreeDrawGraphic(QPainter* pDC, const QRect& rect) {
  GridGraphics::Get().TreeDrawGraphic(*this, pDC, rect);
}

bool CGridTreeCellBase::DrawTreeCell(QPainter* pDC, int nRow, int nCol, QRect* pRect, bool) {
  CGridModel* grid = GetGrid();
  if (!m_pTreeColumn || !m_pTreeColumn->GetAllowDraw() || !grid || !pDC || !pRect) return false;
  // Refuses to draw when the grid's fixed rows differ from the column's or it has fewer rows than
  // the column counts, as row lookups would no longer match the tree.
  if (m_pTreeColumn->GetFixedRowCount() != grid->GetFixedRowCount() ||
      m_pTreeColumn->GetRowCount() > grid->GetRowCount() || pRect->width() <= 0 || pRect->height() <= 0)
    return false;
  m_nRow = nRow;
  m_nCol = nCol;
  if (nCol == m_pTreeColumn->GetColumnWithTree() && IsViewable()) {
    if (m_pTreeColumn->GetTreeLines()) {
      TreeDrawGraphic(pDC, *pRect);
    } else if (m_pTreeColumn->GetTreeUsesImages()) {
      bool plus = false, minus = false;
      // Image 2 stands for a row without sub-rows, 1 for one that can be opened and 0 for an open
      // one. This applies only when tree lines are off.
      m_sImage = 2;
      if (m_pTreeColumn->TreeCellHasPlusMinus(nRow, &plus, &minus, nullptr)) m_sImage = plus ? 1 : 0;
    }
  }
  return true;
}

bool CGridTreeCellBase::Draw(QPainter* pDC, int nRow, int nCol, QRect rect, bool bEraseBkgnd) {
  // Lines go over the background the base drawing lays, whose text rectangle is indented.
  if (!m_pTreeColumn || !m_pTreeColumn->GetAllowDraw() || !GetGrid() || !pDC) return false;
  const bool base = CGridCellBase::Draw(pDC, nRow, nCol, rect, bEraseBkgnd);
  QRect r = rect;
  if (!DrawTreeCell(pDC, nRow, nCol, &r, bEraseBkgnd)) return false;
  return base;
}

void CGridTreeCellBase::OnClickDown(const QPoint& pt) {
  if (m_pTreeColumn && TreeHitPlusMinus(pt)) m_pTreeColumn->TreeExpandCollapseToggle(m_nRow);
}

void CGridTreeCellBase::OnDblClick(const QPoint& pt) {
  CGridModel* g = GetGrid();
  if (!m_pTreeColumn || !g) return;
  // On an editable cell a double click is left alone here; otherwise it toggles the branch, except
  // on the box, which OnClickDown serves.
  if (!(GetState() & GVS_READONLY) && g->IsEditable()) return;
  if (!TreeHitPlusMinus(pt)) m_pTreeColumn->TreeExpandCollapseToggle(m_nRow);
}

// ---- tree text cell ----

CGridTreeCell::CGridTreeCell() { CGridTreeCell::Reset(); }
CGridTreeCell::~CGridTreeCell() = default;

void CGridTreeCell::Reset() {
  CGridTreeCellBase::Reset();
  m_strText.clear();
}

CGridCellBase& CGridTreeCell::operator=(const CGridCellBase& cell) {
  if (this != &cell) CGridTreeCellBase::operator=(cell);
  return *this;
}

// The editor pointer sits in the column, so its cells share one, and a cell may report an editor
// that another cell opened.
CCellEditor* CGridTreeCell::GetEditWnd() const { return m_pTreeColumn ? m_pTreeColumn->GetEditWnd() : nullptr; }

bool CGridTreeCell::Edit(int nRow, int nCol, const QRect& rect, const QPoint&, uint32_t nID, uint32_t nChar) {
  m_bEditing = true;
  const uint32_t fmt = GetFormat();
  const int align = (fmt & DT_RIGHT) ? 2 : (fmt & DT_CENTER) ? 1 : 0;
  if (CCellEditorFactory* f = CCellEditorFactory::Get(); f && GetGrid() && m_pTreeColumn)
    m_pTreeColumn->SetEditWnd(f->OpenText(GetGrid(), nRow, nCol, rect, nID, m_strText, nChar, false, align));
  return true;
}

void CGridTreeCell::EndEdit() {
  if (m_pTreeColumn && m_pTreeColumn->GetEditWnd()) {
    CCellEditor* w = m_pTreeColumn->GetEditWnd();
    // Cleared before End runs, so if ending leads back into this method it finds no editor and
    // does not end it twice.
    m_pTreeColumn->SetEditWnd(nullptr);
    w->End();
  }
}

// Clears the column's pointer as well as this cell's flag, which covers an editor that closes
// without EndEdit.
void CGridTreeCell::OnEndEdit() {
  if (m_pTreeColumn) m_pTreeColumn->SetEditWnd(nullptr);
  m_bEditing = false;
}
