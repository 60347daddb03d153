#pragma once
// The printing side of a grid: the margins (in lines and characters of the print
// font), the page layout of a job over bands of rows and pages of columns, which page
// is being printed and the texts of header and footer. The grid draws the pages; this
// part only knows where they fall.
#include <functional>
#include <string>
#include <vector>

#include <QRect>
#include <QSize>

#include "QuorGrid/QuorGridExport.h"

class CGridModel;

class QUORGRID_EXPORT CGridPrinting {
 public:
  // What the print loop hands between the steps of one job.
  struct CPrintInfo {
    int nMinPage = 1;
    int nMaxPage = 1;
    int nCurPage = 1;
    QRect rectDraw;
  };
  // The page layout of a job, in the grid's own pixel units.
  struct PrintLayout {
    QSize charSize;          // print font: average width, line height
    QSize paperSize;         // printable area in device pixels
    QSize logicalPageSize;   // the page in grid units
    int nPageHeight = 0;     // room for body rows
    int nPageWidth = 0;      // room for body columns
    int nColumnPages = 1;
    // First body row of each band of rows and first body column of each column page;
    // every band holds at least one row (a row taller than the page is cut), and so
    // does every column page.
    std::vector<int> rowBandStarts;
    std::vector<int> colPageStarts;
    int PageCount() const {
      return static_cast<int>(rowBandStarts.size()) * static_cast<int>(colPageStarts.size());
    }
  };

  // In lines of the print font (heights) or its average character width (widths); a
  // negative value keeps the stored one. Top and bottom margins are only stored.
  void SetMargins(int nHeaderHeight, int nFooterHeight, int nLeftMargin, int nRightMargin, int nTopMargin,
                  int nBottomMargin, int nGap);
  void GetMargins(int& nHeaderHeight, int& nFooterHeight, int& nLeftMargin, int& nRightMargin, int& nTopMargin,
                  int& nBottomMargin, int& nGap) const;

  // One direction of the grid as the layout sees it: line counts and sizes.
  struct Lines {
    int nFixed = 0;
    int nCount = 0;
    int nFixedSize = 0;
    std::function<int(int)> size;
  };
  // The layout for paper of the given device pixels and resolution with a print font of
  // charSize. WYSIWYG pages take the screen's resolution (screenDpiX/Y) against the
  // printer's; other pages are as wide as the grid (nVirtualWidth) and its margins.
  PrintLayout Compute(QSize paper, QSize charSize, int nPrinterDpiX, int nPrinterDpiY, int nScreenDpiX,
                      int nScreenDpiY, long nVirtualWidth, const Lines& rows, const Lines& cols) const;
  // First entries of the bands that a run of sizes makes on pages of room `room`: a new
  // band starts when the next size no longer fits, but never before one entry, so an
  // entry larger than the page still gets a page (and is cut there).
  static std::vector<int> Bands(int first, int end, int room, const std::function<int(int)>& size);

  // A job begins with its layout and ends; the page count it gives the print loop.
  int Begin(PrintLayout layout);
  void End() { m_bPrinting = false; }
  bool IsPrinting() const { return m_bPrinting; }
  const PrintLayout& Layout() const { return m_layout; }
  // Picks the band of rows and the page of columns of page nCurPage (from 1) of a grid
  // of nRows × nCols.
  void SelectPage(int nCurPage, int nRows, int nCols);

  void SetShaded(bool b) { m_bShaded = b; }
  bool IsShaded() const { return m_bShaded; }
  void SetWysiwyg(bool b) { m_bWysiwyg = b; }
  bool IsWysiwyg() const { return m_bWysiwyg; }
  const std::string& Title() const { return m_strTitle; }
  void SetTitle(const std::string& s) { m_strTitle = s; }
  const std::string& DateText() const { return m_strDateText; }
  void SetDateText(const std::string& s) { m_strDateText = s; }

 private:
  // The grid keeps its old member names as references to these.
  friend class CGridModel;
  bool m_bShaded = true;
  bool m_bWysiwyg = false;
  int m_nHeaderHeight = 2;
  int m_nFooterHeight = 2;
  int m_nLeftMargin = 4;
  int m_nRightMargin = 4;
  int m_nTopMargin = 1;
  int m_nBottomMargin = 1;
  int m_nGap = 1;
  PrintLayout m_layout;
  int m_nRow = 0;
  int m_nCol = 0;
  int m_nRowEnd = 0;  // one past the page's last body row
  int m_nColEnd = 0;
  bool m_bPrinting = false;
  std::string m_strTitle;
  std::string m_strDateText;  // the footer's date; empty: the current local time
};
