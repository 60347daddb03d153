/*
 * Shows a list of pictures as pages of a rows-by-columns grid, with optional buttons to turn the
 * page. m_Images holds the whole list and the grid just the slice that m_nCurPage picks;
 * UpdatePageInfo rebuilds that slice from the list. The way back is OnGetBlockOrder, which reads
 * the grid and writes the order of its cells into the list. Layout places the grid and the button
 * strip, but only while m_bResizeByClient is set.
 */
#include "QuorFrame/ui/CImageTable.h"

#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>

#include "QuorCtrl/window/CResizingDialog.h"
#include "QuorFrame/CImagePager.h"
#include "QuorFrame/ui/CDlgImage.h"
#include "QuorGrid/CTableParam.h"
#include "QuorGrid/grid/CGridCellBase.h"
#include "ui/table/PageFill.h"

CImageTable::CImageTable(QWidget* parent) : QWidget(parent), m_Grid(0, 0, 0, 0, this) {
  m_Grid.SetDlgCtrlID(kGridId);
  m_Grid.setGeometry(0, 0, 0, 0);
  m_Grid.show();
}

CImageTable::~CImageTable() {
  // Deleting a child detaches it from its parent, so QWidget's destructor does not delete these a
  // second time.
  if (m_bButtonsCreated) {
    delete m_pBtnPageUp;
    delete m_pBtnPageDown;
    delete m_pPageInfo;
  }
}

void CImageTable::Reset() {
  for (int i = 0; i < m_Images.GetSize(); ++i) m_Images[i].Reset();
  m_Images.RemoveAll();
}

void CImageTable::UpdatePageInfo() {
  m_nPageCount = CImagePager::PageCount(m_Images.GetSize(), m_nRows, m_nCols);
  // The page is clamped before the buttons and caption use it: the list may have shrunk, and the
  // page buttons step m_nCurPage without a check of their own.
  m_nCurPage = CImagePager::ClampPage(m_nCurPage, m_nPageCount);
  if (m_pBtnPageUp) m_pBtnPageUp->setEnabled(m_nCurPage != 0);
  if (m_pBtnPageDown) m_pBtnPageDown->setEnabled(m_nCurPage != m_nPageCount - 1);
  if (m_pPageInfo)
    tablepage::SetCaption(m_pPageInfo, CImagePager::Caption(m_nCurPage, m_nPageCount));
  CTableParam page;
  CImagePager::BuildPage(m_Images, m_nCurPage, m_nRows, m_nCols, m_dRowHeight, m_dColWidth, 1,
                         page);
  UpdateViewFromData(page);
}

void CImageTable::UpdateViewFromData(CTableParam& table) {
  m_Grid.SetEditable(false);
  m_Grid.m_bCellSwapDrag = true;
  tablepage::FillPage(m_Grid, table, m_dTextScale, m_nImageColor, m_nImageWOrB);
}

void CImageTable::UpdateDataFromView(CTableParam& table) { tablepage::ReadPage(m_Grid, table); }

void CImageTable::OnGetBlockOrder() {
  CTableParam table;
  UpdateDataFromView(table);
  // WriteBack needs the page and layout the grid was filled with, so this must run before
  // m_nCurPage, m_nRows or m_nCols change.
  CImagePager::WriteBack(m_Images, table, m_nCurPage, m_nRows, m_nCols);
  UpdatePageInfo();
}

int CImageTable::GetCurSel(int nRow, int nCol) const {
  const int index = CImagePager::ItemIndex(m_nCurPage, nRow, nCol, m_nRows, m_nCols);
  // The last page may have blank cells: with 10 pictures in a 3 by 4 layout, cell (2, 3) is index
  // 11 and gives -1.
  return index < 0 || index >= m_Images.GetSize() ? -1 : index;
}

int CImageTable::GetCurSel() const {
  const CCellRange sel = m_Grid.GetSelectedCellRange();
  if (!sel.IsValid()) return -1;
  return GetCurSel(sel.GetMinRow(), sel.GetMinCol());
}

int CImageTable::SetCurSel(int nIndex) {
  int page = 0, row = 0, col = 0;
  const bool found =
      CImagePager::Locate(nIndex, m_Images.GetSize(), m_nRows, m_nCols, page, row, col);
  m_nCurPage = page;
  UpdatePageInfo();
  // Selected after the refill, since UpdatePageInfo fills the grid anew. The page is taken from
  // Locate even when the index was not found.
  if (found) m_Grid.SetSelectedRange(row, col, row, col, true);
  return 1;
}

int CImageTable::GetCurPageSel() const {
  const CCellRange sel = m_Grid.GetSelectedCellRange();
  if (!sel.IsValid()) return -1;
  return sel.GetMinRow() * std::max(1, m_nCols) + sel.GetMinCol();
}

int CImageTable::SetCurPageSel(int nPos) {
  const int cols = std::max(1, m_nCols);
  const int cells = std::max(1, m_nRows) * cols;
  // Positions count row by row: in a 3 by 4 layout, 6 is row 1, column 2, and 20 is held to 11,
  // the last cell.
  nPos = std::clamp(nPos, 0, cells - 1);
  m_Grid.SetSelectedRange(nPos / cols, nPos % cols, nPos / cols, nPos % cols, true);
  return 1;
}

void CImageTable::OnUpdateRowCol(int nRows, int nCols) {
  m_nRows = std::max(1, nRows);
  m_nCols = std::max(1, nCols);
  OnUpdateRowCol();
}

void CImageTable::OnUpdateRowCol() {
  m_nPageCount = CImagePager::PageCount(m_Images.GetSize(), m_nRows, m_nCols);
  const QSize screen = tablepage::ScreenSize();
  int height = static_cast<int>(std::max(1, m_nRows) * m_dRowHeight + 6.0);
  int width = static_cast<int>(std::max(1, m_nCols) * m_dColWidth + 6.0);
  // The lower limit is applied last and so wins on a small screen: an 800 pixel wide screen gives
  // 400 - 300 = 100, and the width becomes 120.
  width = std::max(120, std::min(width, screen.width() / 2 - 300));
  height = std::max(120, std::min(height, screen.height() - 200));
  setGeometry(QRect(geometry().topLeft(), QSize(width, height)));
  UpdatePageInfo();
}

void CImageTable::OnSizeByRowCol() {
  const int rows = std::max(1, m_Grid.GetRowCount());
  const int cols = std::max(1, m_Grid.GetColumnCount());
  for (int r = 0; r < m_Grid.GetRowCount(); ++r) m_Grid.SetRowHeight(r, m_Grid.height() / rows);
  for (int c = 0; c < m_Grid.GetColumnCount(); ++c) m_Grid.SetColumnWidth(c, m_Grid.width() / cols);
  m_Grid.Refresh();
}

int CImageTable::CreateButtons() {
  if (m_bButtonsCreated) return 1;
  m_pBtnPageUp = new QPushButton(this);
  m_pBtnPageDown = new QPushButton(this);
  m_pPageInfo = new QLabel(this);
  CResizingDialog::SetDlgCtrlID(m_pBtnPageUp, kPageUpId);
  CResizingDialog::SetDlgCtrlID(m_pBtnPageDown, kPageDownId);
  CResizingDialog::SetDlgCtrlID(m_pPageInfo, kPageInfoId);
  m_pBtnPageUp->setToolTip(QStringLiteral("上一页"));
  m_pBtnPageDown->setToolTip(QStringLiteral("下一页"));
  m_pBtnPageUp->setText(QStringLiteral("<"));
  m_pBtnPageDown->setText(QStringLiteral(">"));
  QObject::connect(m_pBtnPageUp, &QPushButton::clicked, this, [this] { OnBtnPageup(); });
  QObject::connect(m_pBtnPageDown, &QPushButton::clicked, this, [this] { OnBtnPagedown(); });
  for (QWidget* w : {static_cast<QWidget*>(m_pBtnPageUp), static_cast<QWidget*>(m_pBtnPageDown),
                     static_cast<QWidget*>(m_pPageInfo)})
    w->show();
  // Set before Layout, which makes room for the strip only when this flag is on.
  m_bButtonsCreated = 1;
  Layout();
  return 1;
}

void CImageTable::SetResizeByClient(int bOn) {
  m_bResizeByClient = bOn;
  Layout();
}

void CImageTable::OnBtnPageup() {
  --m_nCurPage;
  UpdatePageInfo();
}

void CImageTable::OnBtnPagedown() {
  ++m_nCurPage;
  UpdatePageInfo();
}

void CImageTable::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Layout();
}

void CImageTable::Layout() {
  if (!m_bResizeByClient) return;
  QRect area = rect();
  if (m_bButtonsCreated) {
    // QRect::bottom() is top + height - 1, hence the + 1. In a 300 by 200 widget the strip starts
    // at 180, the grid keeps 0 to 179, the buttons start at 264 and 282, and the caption runs from
    // 2 for 260 pixels.
    const QRect strip(area.left(), area.bottom() + 1 - 20, area.width(), 20);
    area.setBottom(strip.top() - 1);
    const int top = strip.top() + 2;
    const int h = strip.height() - 4;
    const int right = strip.right() + 1;
    m_pBtnPageDown->setGeometry(right - 18, top, 18, h);
    m_pBtnPageUp->setGeometry(right - 36, top, 18, h);
    m_pPageInfo->setGeometry(strip.left() + 2, top, std::max(0, right - 38 - strip.left() - 2), h);
  }
  m_Grid.setGeometry(area);
  OnSizeByRowCol();
}

LRESULT CImageTable::OnGridNotify(GV_NOTIFY& notify) {
  if (notify.hdr.code != NM_DBLCLK) return 0;
  CGridCellBase* cell = m_Grid.GetCell(notify.iRow, notify.iColumn);
  if (!cell) return 0;
  if (m_bImageDialog) ShowPreview(cell->GetPreImage());
  // The preview is modal, so the parent hears of the double click after the dialog is closed.
  if (m_notifyParent) m_notifyParent(kNotifyDblClk, 0, nullptr);
  return 0;
}

void CImageTable::ShowPreview(const ImageSetup& item) {
  CDlgImage dlg(this);
  dlg.m_viewCtrl.UpdatePreview(item);
  dlg.exec();
}
