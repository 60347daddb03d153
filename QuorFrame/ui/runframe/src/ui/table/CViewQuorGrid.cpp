#include "QuorFrame/ui/CViewQuorGrid.h"

#include <algorithm>
#include <cmath>

#include "QuorCtrl/window/CWndOpr.h"
#include "QuorFrame/CImagePager.h"
#include "QuorFrame/ui/CDlgImage.h"
#include "QuorGrid/CTableParam.h"
#include "QuorGrid/grid/CGridCellBase.h"
#include "QuorGrid/sCellText.h"
#include "ui/table/PageFill.h"

using tablepage::ScreenSize;
using tablepage::SetCaption;

CViewQuorGrid::CViewQuorGrid(QWidget* parent) : CGridCtrl(0, 0, 0, 0, parent) {
  EnableDragAndDrop(true);
}

CViewQuorGrid::~CViewQuorGrid() = default;

void CViewQuorGrid::Init() {
  const uint32_t format = static_cast<uint32_t>(CWndOpr::TurnCadAlignToDlg(1, 1));
  for (int r = 0; r < GetRowCount(); ++r)
    for (int c = 0; c < GetColumnCount(); ++c)
      if (CGridCellBase* cell = GetCell(r, c)) {
        cell->SetType(CellType());
        cell->SetFormat(format);
      }
}

void CViewQuorGrid::Reset() {
  for (int i = 0; i < m_Images.GetSize(); ++i) m_Images[i].Reset();
  m_Images.RemoveAll();
}

void CViewQuorGrid::UpdatePageInfo() {
  const int rows = GetRowCount();
  const int cols = GetColumnCount();
  m_nPageCount = CImagePager::PageCount(m_Images.GetSize(), rows, cols);
  m_nCurPage = CImagePager::ClampPage(m_nCurPage, m_nPageCount);
  if (m_pBtnPageUp) m_pBtnPageUp->setEnabled(m_nCurPage != 0);
  if (m_pBtnPageDown) m_pBtnPageDown->setEnabled(m_nCurPage != m_nPageCount - 1);
  if (m_pPageInfo) SetCaption(m_pPageInfo, CImagePager::Caption(m_nCurPage, m_nPageCount));
  if (m_fnBeforePage) {
    const int first = CImagePager::ItemIndex(m_nCurPage, 0, 0, rows, cols);
    if (first >= 0 && first < m_Images.GetSize())
      m_fnBeforePage(first,
                     std::min(std::max(1, rows) * std::max(1, cols), m_Images.GetSize() - first));
  }
  CTableParam page;
  CImagePager::BuildPage(m_Images, m_nCurPage, rows, cols, m_dRowHeight, m_dColWidth, CellType(),
                         page);
  UpdateViewFromData(page);
}

void CViewQuorGrid::UpdateViewFromData(CTableParam& table) {
  SetEditable(true);
  m_bLMouseButtonDown = false;
  m_bCellSwapDrag = true;
  m_bNumberedHeader = false;
  m_bFillHandle = false;
  tablepage::FillPage(*this, table, m_dTextScale, m_nImageColor, m_nImageWOrB);
}

void CViewQuorGrid::UpdateDataFromView(CTableParam& table) { tablepage::ReadPage(*this, table); }

void CViewQuorGrid::OnGetBlockOrder() {
  CTableParam table;
  UpdateDataFromView(table);
  CImagePager::WriteBack(m_Images, table, m_nCurPage, GetRowCount(), GetColumnCount());
  UpdatePageInfo();
}

int CViewQuorGrid::GetCurSel(int nRow, int nCol) const {
  const int index = CImagePager::ItemIndex(m_nCurPage, nRow, nCol, GetRowCount(), GetColumnCount());
  return index < 0 || index >= m_Images.GetSize() ? -1 : index;
}

int CViewQuorGrid::GetCurSel() const {
  const CCellRange sel = GetSelectedCellRange();
  if (!sel.IsValid()) return -1;
  return GetCurSel(sel.GetMinRow(), sel.GetMinCol());
}

int CViewQuorGrid::SetCurSel(int nIndex) {
  int page = 0, row = 0, col = 0;
  const bool found = CImagePager::Locate(nIndex, m_Images.GetSize(), GetRowCount(),
                                         GetColumnCount(), page, row, col);
  m_nCurPage = page;
  UpdatePageInfo();
  if (found) SetSelectedRange(row, col, row, col, true);
  return 1;
}

int CViewQuorGrid::GetCurPageSel() const {
  const CCellRange sel = GetSelectedCellRange();
  if (!sel.IsValid()) return -1;
  return sel.GetMinRow() * GetColumnCount() + sel.GetMinCol();
}

int CViewQuorGrid::SetCurPageSel(int nPos) {
  const int cols = std::max(1, GetColumnCount());
  const int cells = GetRowCount() * GetColumnCount();
  if (cells <= 0) return 1;
  nPos = std::clamp(nPos, 0, cells - 1);
  SetSelectedRange(nPos / cols, nPos % cols, nPos / cols, nPos % cols, true);
  return 1;
}

void CViewQuorGrid::OnUpdateRowCol(int nRows, int nCols) {
  SetRowCount(std::max(1, nRows));
  SetColumnCount(std::max(1, nCols));
  if (m_bSizeByRowCol)
    OnSizeByRowCol();
  else
    OnUpdateRowCol();
}

void CViewQuorGrid::OnUpdateRowCol() {
  const int rows = GetRowCount();
  const int cols = GetColumnCount();
  m_nPageCount = CImagePager::PageCount(m_Images.GetSize(), rows, cols);
  const QSize screen = ScreenSize();
  int height = static_cast<int>(rows * m_dRowHeight + 6.0);
  int width = static_cast<int>(cols * m_dColWidth + 6.0);
  width = std::max(86, std::min(width, screen.width() - 100));
  height = std::max(10, std::min(height, screen.height() - 200));
  setGeometry(QRect(geometry().topLeft(), QSize(width, height)));
  UpdatePageInfo();
}

void CViewQuorGrid::OnSizeByRowCol(int nRows, int nCols) {
  SetRowCount(std::max(1, nRows));
  SetColumnCount(std::max(1, nCols));
  OnSizeByRowCol();
}

void CViewQuorGrid::OnSizeByRowCol() {
  const int rows = GetRowCount();
  const int cols = GetColumnCount();
  if (rows < 1 || cols < 1) return;
  const double h = (height() - 6) / double(rows);
  const double w = (width() - 6 - 1) / double(cols);
  // The fraction of a pixel is spread: every step-th line gets one pixel more.
  auto step = [](double v) {
    const double frac = v - std::floor(v);
    return frac > 0 ? static_cast<int>(1.0 / frac + 0.5) : 0;
  };
  const int rowStep = step(h);
  const int colStep = step(w);
  for (int r = 0; r < rows; ++r)
    SetRowHeight(r, static_cast<int>(std::floor(h)) + (rowStep && r % rowStep == 0 ? 1 : 0));
  for (int c = 0; c < cols; ++c)
    SetColumnWidth(c, static_cast<int>(std::floor(w)) + (colStep && c % colStep == 0 ? 1 : 0));
  Refresh();
}

void CViewQuorGrid::OnLButtonDblClk(unsigned, QPoint point) {
  CGridCtrl::OnLButtonDblClk(point);
  const CCellID cell = GetCellFromPt(point);
  if (!IsValid(cell)) return;
  CGridCellBase* pCell = GetCell(cell);
  if (!pCell) return;
  CDlgImage dlg(nullptr);
  dlg.m_viewCtrl.UpdatePreview(pCell->GetPreImage());
  dlg.exec();
}
