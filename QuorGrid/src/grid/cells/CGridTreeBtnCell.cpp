/*
 * Joins a tree cell with a set of controls, such as buttons, held in m_BtnCell. The tree part
 * supplies level, indent and outline; the button part draws and handles input in the space right
 * of the indent. Text and coordinates live in both, so the setters here write to both. Mouse
 * points pass through InPart before they reach the controls, except for a press on the plus/minus
 * box, which toggles the branch.
 */
#include "QuorGrid/grid/cells/CGridTreeBtnCell.h"

#include <algorithm>

#include "QuorGrid/grid/CGridModel.h"

PLAT_IMPLEMENT_SERIAL(CGridTreeBtnCell, CGridTreeCell, 0xFFFF)

bool CGridTreeBtnPart::CellRect(QRect* pRect) const {
  if (!CGridBtnCell::CellRect(pRect)) return false;
  // Takes the indent off the width: 100 with an indent of 38 leaves 62, and an indent wider than
  // the cell leaves 0, not a negative width.
  if (m_pOwner) pRect->setWidth(std::max(0, pRect->width() - m_pOwner->GetTreeIndent()));
  return true;
}

CGridTreeBtnCell::CGridTreeBtnCell() { CGridTreeBtnCell::Reset(); }
CGridTreeBtnCell::~CGridTreeBtnCell() = default;

void CGridTreeBtnCell::Reset() {
  CGridTreeCell::Reset();
  m_BtnCell.Reset();
}

void CGridTreeBtnCell::SetText(const std::string& s) {
  CGridTreeCell::SetText(s);
  m_BtnCell.SetText(s);
}

void CGridTreeBtnCell::SetCoords(int nRow, int nCol) {
  CGridTreeCell::SetCoords(nRow, nCol);
  m_BtnCell.SetCoords(nRow, nCol);
}

CGridCellBase& CGridTreeBtnCell::operator=(const CGridCellBase& cell) {
  if (this == &cell) return *this;
  // The order of the tests matters: a button tree cell is also a tree cell, so testing for the
  // latter first would lose its controls.
  if (const auto* b = dynamic_cast<const CGridTreeBtnCell*>(&cell)) return operator=(*b);
  if (const auto* t = dynamic_cast<const CGridTreeCell*>(&cell)) return operator=(*t);
  CGridTreeCell::operator=(cell);
  return *this;
}

CGridTreeBtnCell& CGridTreeBtnCell::operator=(const CGridTreeBtnCell& cell) {
  if (this == &cell) return *this;
  // The cast selects the general assignment of the base, which does not carry level or tree
  // column; the lines below add them.
  CGridTreeCell::operator=(static_cast<const CGridCellBase&>(cell));
  m_strText = cell.m_strText;
  m_ucLevelAndHide = cell.m_ucLevelAndHide;
  m_pTreeColumn = cell.m_pTreeColumn;
  m_BtnCell.SetBtnDataBase(cell.m_BtnCell.GetBtnDataBase());
  const int n = cell.m_BtnCell.GetDrawCtlNbr();
  // The old controls are dropped first, so a target that had more of them than the source keeps
  // none of the surplus.
  m_BtnCell.SetDrawCtlNbr(0);
  for (int i = 0; i < n; ++i)
    m_BtnCell.SetupBtns(i, cell.m_BtnCell.GetDrawCtlType(i), cell.m_BtnCell.GetDrawCtlState(i),
                        static_cast<CGridBtnCellBase::CTL_ALIGN>(cell.m_BtnCell.GetDrawCtlAlign(i)),
                        cell.m_BtnCell.GetDrawCtlWidth(i),
                        cell.m_BtnCell.GetDrawCtlIsMbrRadioGrp(i),
                        cell.m_BtnCell.GetDrawCtlBtnText(i));
  // Assigned after SetupBtns so that the source's list has the last word over what the setup calls
  // left there.
  m_BtnCell.m_aryButtons = cell.m_BtnCell.m_aryButtons;
  m_BtnCell.SetText(cell.m_BtnCell.GetText());
  int r = -1, c = -1;
  cell.GetCoords(r, c);
  SetCoords(r, c);
  return *this;
}

// A plain tree cell has no controls to give, so this leaves the present set in place and passes
// the text on to it through SetText.
CGridTreeBtnCell& CGridTreeBtnCell::operator=(const CGridTreeCell& cell) {
  if (this == &cell) return *this;
  CGridTreeCell::operator=(static_cast<const CGridCellBase&>(cell));
  SetText(cell.GetText());
  int r = -1, c = -1;
  cell.GetCoords(r, c);
  SetCoords(r, c);
  return *this;
}

bool CGridTreeBtnCell::Draw(QPainter* pDC, int nRow, int nCol, QRect rect, bool bEraseBkgnd) {
  if (!m_pTreeColumn || !m_pTreeColumn->GetAllowDraw() || !GetGrid() || !pDC) return false;
  // Sets the position in the control part too; DrawTreeCell later updates only the tree part's own
  // row and column.
  SetCoords(nRow, nCol);
  // Background and text (in the text rectangle the controls leave), then the outline,
  // then the controls on the indented part.
  const bool base = CGridCellBase::Draw(pDC, nRow, nCol, rect, bEraseBkgnd);
  QRect tree = rect;
  if (!DrawTreeCell(pDC, nRow, nCol, &tree, bEraseBkgnd)) return false;
  QRect part = rect;
  // Starts the controls after the indent, but never past the right edge when the cell is narrower
  // than that. Edit cuts its rectangle the same way.
  part.setLeft(std::min(part.left() + GetTreeIndent(), part.right()));
  const bool btn = m_BtnCell.DrawBtnCell(pDC, nRow, nCol, &part, bEraseBkgnd);
  return base && btn;
}

// Both steps narrow the same rectangle: the indent first, then the room the controls take.
bool CGridTreeBtnCell::GetTextRect(QRect* pRect) {
  if (!pRect) return false;
  pRect->setLeft(pRect->left() + GetTreeIndent());
  return m_BtnCell.GetTextRect(pRect);
}

QSize CGridTreeBtnCell::GetCellExtent(QPainter* pDC) const {
  return m_BtnCell.GetCellExtent(pDC) + QSize(GetTreeIndent(), 0);
}

bool CGridTreeBtnCell::Edit(int nRow, int nCol, const QRect& rect, const QPoint& point,
                            uint32_t nID, uint32_t nChar) {
  QRect part = rect;
  part.setLeft(std::min(part.left() + GetTreeIndent(), part.right()));
  return m_BtnCell.Edit(nRow, nCol, part, InPart(point), nID, nChar);
}

void CGridTreeBtnCell::OnClick(const QPoint& pt) { m_BtnCell.OnClick(InPart(pt)); }

void CGridTreeBtnCell::OnRClick(const QPoint& pt) { m_BtnCell.OnRClick(InPart(pt)); }

void CGridTreeBtnCell::OnClickDown(const QPoint& pt) {
  if (m_pTreeColumn && TreeHitPlusMinus(pt)) {
    // A press on the box is no press of a control: its release runs no command.
    m_BtnCell.ProcessCtlClick(CGridBtnCellBase::kMsgDown, QPoint(-1, -1));
    m_pTreeColumn->TreeExpandCollapseToggle(m_nRow);
  } else {
    m_BtnCell.OnClickDown(InPart(pt));
  }
}

void CGridTreeBtnCell::OnDblClick(const QPoint& pt) {
  CGridModel* g = GetGrid();
  // A double click toggles the branch only where no editing is possible. On an editable cell, or
  // on the box itself, it goes to the controls.
  const bool fixed = (GetState() & GVS_READONLY) || (g && !g->IsEditable());
  if (m_pTreeColumn && fixed && !TreeHitPlusMinus(pt))
    m_pTreeColumn->TreeExpandCollapseToggle(m_nRow);
  else
    m_BtnCell.OnDblClick(InPart(pt));
}
