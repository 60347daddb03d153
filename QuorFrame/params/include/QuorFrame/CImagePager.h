#pragma once
// The paging arithmetic of the picture grids: a list of preview items shown rows x cols
// at a time in row-major order. Only the page shown is ever laid out as a table, so a
// list of any length costs one page of cells.
#include <string>

#include "QuorFrame/QuorFrameExport.h"

class CTableParam;
class ImageSetupArray;

class QUORFRAME_EXPORT CImagePager {
 public:
  static constexpr const char* kCaptionFormat = "第%d页, 共%d页";

  // Pages needed for n items; an empty list still has its one (empty) page. Geometry
  // below 1 counts as 1, so no caller divides by zero.
  static int PageCount(int nItems, int nRows, int nCols);
  // The page pulled into 0 .. count - 1.
  static int ClampPage(int nPage, int nPageCount);
  // Item index of a cell of a page.
  static int ItemIndex(int nPage, int nRow, int nCol, int nRows, int nCols);
  // Where item nIndex (clamped to the list) stands: its page and cell. False for an
  // empty list, which has no item to show.
  static bool Locate(int nIndex, int nItems, int nRows, int nCols, int& nPage, int& nRow,
                     int& nCol);
  // "第n页, 共m页" for the 0-based page.
  static std::string Caption(int nPage, int nPageCount);
  // The page as a table of picture cells (type nCellType, centred, scale 1): cells past
  // the end of the list have no image name. Every row nRowHeight, every column nColWidth.
  static void BuildPage(const ImageSetupArray& items, int nPage, int nRows, int nCols,
                        double dRowHeight, double dColWidth, int nCellType, CTableParam& table);
  // Writes the cells of a page read back from the grid over the page's items in their
  // new row-major order; cells without a name take no slot, and items past the end of
  // the list are appended. Returns the number of items written.
  static int WriteBack(ImageSetupArray& items, const CTableParam& table, int nPage, int nRows,
                       int nCols);
};
