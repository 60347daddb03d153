#include "QuorFrame/ui/CViewQuorGrid.h"

#include <QPaintEvent>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <climits>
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

namespace {
// Cards made per turn of the event loop once the window is up: few enough that a click or
// a scroll waits for no more than a few pictures.
constexpr int kPicturesPerTurn = 4;
}  // namespace

CViewQuorGrid::CViewQuorGrid(QWidget* parent) : CGridCtrl(0, 0, 0, 0, parent) {
  EnableDragAndDrop(true);
  m_pPictureTimer = new QTimer(this);
  m_pPictureTimer->setInterval(0);
  QObject::connect(m_pPictureTimer, &QTimer::timeout, this, [this] { MakeNextPictures(); });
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
  CTableParam page;
  CImagePager::BuildPage(m_Images, m_nCurPage, rows, cols, m_dRowHeight, m_dColWidth, CellType(),
                         page);
  UpdateViewFromData(page);
  QueuePagePictures();
}

int CViewQuorGrid::PendingPictures() const { return m_nPending; }

void CViewQuorGrid::QueuePagePictures() {
  const int rows = GetRowCount(), cols = GetColumnCount();
  m_aPending.assign(static_cast<std::size_t>(std::max(0, rows * cols)), 0);
  m_nPending = 0;
  m_pPictureTimer->stop();
  if (!m_fnWantPictures) return;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const int i = GetCurSel(r, c);
      if (i >= 0 && m_Images[i].m_arImage.empty()) {
        m_aPending[r * cols + c] = 1;
        ++m_nPending;
      }
    }
  if (m_nPending == 0) return;
  // The cards in view now, at the size the window is given (the window may not be on
  // screen yet): they show their pictures from the first paint.
  std::vector<int> rowEdges, colEdges;
  CellEdges(rowEdges, colEdges);
  MakePicturesIn(ViewOfPage(rowEdges, colEdges));
  if (m_nPending > 0) m_pPictureTimer->start();
}

void CViewQuorGrid::CellEdges(std::vector<int>& rows, std::vector<int>& cols) const {
  rows.assign(1, 0);
  for (int r = 0; r < GetRowCount(); ++r)
    rows.push_back(rows.back() + std::max(0, GetRowHeight(r, true)));
  cols.assign(1, 0);
  for (int c = 0; c < GetColumnCount(); ++c)
    cols.push_back(cols.back() + std::max(0, GetColumnWidth(c, true)));
}

QRect CViewQuorGrid::ViewOfPage(const std::vector<int>& rows, const std::vector<int>& cols) const {
  const CCellID topLeft = GetTopleftNonFixedCell(true);
  const int r = std::clamp(topLeft.row, 0, static_cast<int>(rows.size()) - 1);
  const int c = std::clamp(topLeft.col, 0, static_cast<int>(cols.size()) - 1);
  // The frame's inside rather than the viewport: before the window is first shown the
  // viewport has not been laid out yet. It counts the scroll bars' strips as seen, which
  // at most makes a row or column of cards early.
  return QRect(QPoint(cols[c], rows[r]), contentsRect().size());
}

int CViewQuorGrid::MakePicturesIn(const QRect& area) {
  if (m_nPending == 0 || area.isEmpty()) return 0;
  std::vector<int> rowEdges, colEdges;
  CellEdges(rowEdges, colEdges);
  const int rows = GetRowCount(), cols = GetColumnCount();
  int made = 0;
  for (int r = 0; r < rows; ++r) {
    if (rowEdges[r + 1] <= area.top() || rowEdges[r] > area.bottom()) continue;
    for (int c = 0; c < cols; ++c) {
      if (colEdges[c + 1] <= area.left() || colEdges[c] > area.right()) continue;
      if (!m_aPending[r * cols + c]) continue;
      MakeCellPicture(r, c);
      ++made;
    }
  }
  return made;
}

void CViewQuorGrid::MakeCellPicture(int row, int col) {
  const int cols = GetColumnCount();
  char& pending = m_aPending[row * cols + col];
  if (!pending) return;
  pending = 0;
  --m_nPending;
  const int i = GetCurSel(row, col);
  if (i < 0 || !m_fnWantPictures) return;
  m_fnWantPictures(i, 1);
  CGridCellBase* cell = GetCell(row, col);
  if (!cell) return;
  // What the page's table takes of an item (BuildPage), now with its picture.
  ImageSetup shown = cell->GetPreImage();
  const ImageSetup& item = m_Images[i];
  shown.m_sImgName = item.m_sImgName;
  shown.CopyDatabase(item);
  shown.m_Camera = item.m_Camera;
  shown.m_arImage = item.m_arImage;
  shown.m_rcImage = item.m_rcImage;
  cell->SetText(item.m_sImgName);
  cell->SetPreImage(shown);
  InvalidateCellRect(row, col);
}

void CViewQuorGrid::MakeNextPictures() {
  if (m_nPending == 0 || !isVisible()) {
    // Hidden, the rest waits for the window to come back (showEvent).
    m_pPictureTimer->stop();
    return;
  }
  std::vector<int> rowEdges, colEdges;
  CellEdges(rowEdges, colEdges);
  const QRect view = ViewOfPage(rowEdges, colEdges);
  const int rows = GetRowCount(), cols = GetColumnCount();
  // The waiting cards by their distance from what is shown, in pixels: the order a
  // scroll in either direction brings them.
  const auto gap = [](int lo, int hi, int from, int to) {
    return std::max({0, from - hi, lo - to});
  };
  std::vector<std::pair<long long, int>> waiting;
  waiting.reserve(static_cast<std::size_t>(m_nPending));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      if (m_aPending[r * cols + c]) {
        const long long d = static_cast<long long>(
                                gap(rowEdges[r], rowEdges[r + 1], view.top(), view.bottom() + 1)) +
                            gap(colEdges[c], colEdges[c + 1], view.left(), view.right() + 1);
        waiting.emplace_back(d, r * cols + c);
      }
  const std::size_t n = std::min<std::size_t>(kPicturesPerTurn, waiting.size());
  std::partial_sort(waiting.begin(), waiting.begin() + static_cast<std::ptrdiff_t>(n),
                    waiting.end());
  for (std::size_t k = 0; k < n; ++k)
    MakeCellPicture(waiting[k].second / cols, waiting[k].second % cols);
  if (m_nPending == 0) m_pPictureTimer->stop();
}

void CViewQuorGrid::paintEvent(QPaintEvent* event) {
  // A card scrolled into view before its turn is made now, so no card shows without its
  // picture. All of the view is taken: a paint of part of a card would leave the rest of
  // it on screen as it was.
  if (m_nPending > 0) {
    std::vector<int> rowEdges, colEdges;
    CellEdges(rowEdges, colEdges);
    if (MakePicturesIn(ViewOfPage(rowEdges, colEdges)) > 0 && event->rect() != viewport()->rect())
      viewport()->update();
  }
  CGridCtrl::paintEvent(event);
}

void CViewQuorGrid::showEvent(QShowEvent* event) {
  CGridCtrl::showEvent(event);
  if (m_nPending > 0) m_pPictureTimer->start();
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
  const int maxWidth = screen.width() - 100, maxHeight = screen.height() - 200;
  // A page cut by the screen scrolls: room for its bar, so the bar covers no card and
  // brings no second bar with it.
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const bool tall = height > maxHeight, wide = width > maxWidth;
  if (tall) width += bar;
  if (wide) height += bar;
  width = std::max(86, std::min(width, maxWidth));
  height = std::max(10, std::min(height, maxHeight));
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
