#pragma once
// A grid that shows a list of preview items as picture cells, one page at a time. The
// owner makes the page controls and hands them in; only the page shown is laid out, so
// a list of any length costs one page of cells.
#include <functional>
#include <string>
#include <vector>

#include "QuorFrame/ui/QuorFrameUiExport.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorView/ImageSetupArray.h"

class CTableParam;
class QTimer;

class QUORFRAMEUI_EXPORT CViewQuorGrid : public CGridCtrl {
 public:
  explicit CViewQuorGrid(QWidget* parent = nullptr);
  ~CViewQuorGrid() override;

  // Every cell becomes a centred picture cell of the grid's kind.
  void Init();
  // Resets and drops every item.
  void Reset();
  // Pulls the current page into range, updates the page controls and shows the page.
  void UpdatePageInfo();
  // Shows a page table in the grid.
  void UpdateViewFromData(CTableParam& table);
  // Reads the grid into a table.
  void UpdateDataFromView(CTableParam& table);
  // Writes the current page's cells back into the list in their new order.
  void OnGetBlockOrder();
  // Item index of a cell of the current page; -1 outside the list.
  int GetCurSel(int nRow, int nCol) const;
  // Item index of the top-left selected cell; -1 without a selection.
  int GetCurSel() const;
  // Shows the page of item nIndex (clamped to the list) and selects its cell; with no
  // item it shows the empty page and selects nothing. Always 1.
  int SetCurSel(int nIndex);
  // Position within the page of the top-left selected cell; -1 without a selection.
  int GetCurPageSel() const;
  // Selects a cell of the page shown. Always 1.
  int SetCurPageSel(int nPos);
  // Sets the page geometry, then fits the window to the cells or the cells to the
  // window (m_bSizeByRowCol).
  void OnUpdateRowCol(int nRows, int nCols);
  // Fits the window to the cells and shows the current page.
  void OnUpdateRowCol();
  // Fits the cells to the window.
  void OnSizeByRowCol();
  void OnSizeByRowCol(int nRows, int nCols);
  // The grid's double-click, then a preview of the cell's picture.
  void OnLButtonDblClk(unsigned nFlags, QPoint point);

  int m_bImageMode = 0;
  QWidget* m_pBtnPageUp = nullptr;
  QWidget* m_pBtnPageDown = nullptr;
  QWidget* m_pPageInfo = nullptr;
  int m_nCurPage = 0;
  int m_nPageCount = 0;
  double m_dRowHeight = 25.0;
  double m_dColWidth = 25.0;
  ImageSetupArray m_Images;
  int m_nImageColor = 1;
  int m_nImageWOrB = 0;
  int m_bSizeByRowCol = 0;
  // Font heights of picture cells derive from it.
  double m_dTextScale = 1.0;
  // Asked for the pictures of items first .. first + count - 1, to be put in m_Images,
  // when their cells come into view: an owner makes a picture only when it is wanted.
  // Set, a page is laid out with the pictures of the cards in view; the rest of the page
  // follows a few at a time from the event loop, nearest the view first, and a card
  // painted before its turn gets its picture first.
  std::function<void(int first, int count)> m_fnWantPictures;
  // Cards of the page shown still waiting for their pictures.
  int PendingPictures() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  int CellType() const { return m_bImageMode == 1 ? 5 : 1; }
  void QueuePagePictures();
  // Top, left, bottom and right edges of every row and column from the page's origin.
  void CellEdges(std::vector<int>& rows, std::vector<int>& cols) const;
  // What the window shows of the page, in the page's own pixels.
  QRect ViewOfPage(const std::vector<int>& rows, const std::vector<int>& cols) const;
  // Makes the pictures of the waiting cards that meet the area; how many were made.
  int MakePicturesIn(const QRect& area);
  void MakeCellPicture(int row, int col);
  void MakeNextPictures();
  // By position on the page (row * columns + column).
  std::vector<char> m_aPending;
  int m_nPending = 0;
  QTimer* m_pPictureTimer = nullptr;
};
