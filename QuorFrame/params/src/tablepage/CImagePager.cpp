/*
 * Spreads a flat list of images over pages of a fixed grid and gathers edited cells back into the
 * list. Pages, rows, columns and items all count from 0, and items fill a page row by row.
 * BuildPage and WriteBack both find their place through ItemIndex, so they must be given the same
 * page and geometry. No state is kept between calls.
 */
#include "QuorFrame/CImagePager.h"

#include <algorithm>
#include <cstdio>

#include "QuorGrid/CTableParam.h"
#include "QuorGrid/RowCell.h"
#include "QuorGrid/sCellText.h"
#include "QuorView/ImageSetupArray.h"

namespace {
// Guards the divisions below against a row or column count of zero or less.
int AtLeastOne(int n) { return n < 1 ? 1 : n; }
}  // namespace

// Dividing in two steps rounds up without forming rows times columns, which could overflow. With
// 13 items on 3 by 4 cells, 12 / 3 / 4 + 1 gives 2 pages. An empty list still has one page.
int CImagePager::PageCount(int nItems, int nRows, int nCols) {
  if (nItems <= 0) return 1;
  nRows = AtLeastOne(nRows);
  nCols = AtLeastOne(nCols);
  return ((nItems - 1) / nRows) / nCols + 1;
}

int CImagePager::ClampPage(int nPage, int nPageCount) {
  if (nPage >= nPageCount) nPage = nPageCount - 1;
  // The lower limit comes last, so a page count of 0 gives page 0 and not -1.
  return nPage < 0 ? 0 : nPage;
}

// On 3 by 4 cells, page 1, row 2, column 3 is 12 + 8 + 3 = 23. Callers must test for a negative
// result before indexing.
int CImagePager::ItemIndex(int nPage, int nRow, int nCol, int nRows, int nCols) {
  nRows = AtLeastOne(nRows);
  nCols = AtLeastOne(nCols);
  // In 64 bits: a far page of a large geometry must not wrap into a valid index.
  const long long index =
      static_cast<long long>(nPage) * nRows * nCols + static_cast<long long>(nRow) * nCols + nCol;
  return index > 0x7fffffffLL ? -1 : static_cast<int>(index);
}

// The reverse of ItemIndex: on 3 by 4 cells, index 23 gives page 1 with rest 11, so row 2, column
// 3. An index outside the list is moved to its nearest end; an empty list gives zeros and false.
bool CImagePager::Locate(int nIndex, int nItems, int nRows, int nCols, int& nPage, int& nRow,
                         int& nCol) {
  nPage = nRow = nCol = 0;
  if (nItems <= 0) return false;
  nRows = AtLeastOne(nRows);
  nCols = AtLeastOne(nCols);
  nIndex = std::clamp(nIndex, 0, nItems - 1);
  const int perPage = nRows * nCols;
  nPage = nIndex / perPage;
  const int rest = nIndex - nPage * perPage;
  nRow = rest / nCols;
  nCol = rest % nCols;
  return true;
}

std::string CImagePager::Caption(int nPage, int nPageCount) {
  char buf[64];
  std::snprintf(buf, sizeof buf, kCaptionFormat, nPage + 1, nPageCount);
  return buf;
}

void CImagePager::BuildPage(const ImageSetupArray& items, int nPage, int nRows, int nCols,
                            double dRowHeight, double dColWidth, int nCellType,
                            CTableParam& table) {
  nRows = AtLeastOne(nRows);
  nCols = AtLeastOne(nCols);
  table.ResetParam(1);
  table.m_nRow = nRows;
  table.m_nCol = nCols;
  table.m_aRowHeight.push_back(dRowHeight);
  table.m_aColWidth.push_back(dColWidth);
  table.ReviseParam();
  const int n = items.GetSize();
  for (int r = 0; r < nRows; ++r)
    for (int c = 0; c < nCols; ++c) {
      sCellText* cell = table.GetItemPtr(r, c);
      if (!cell) continue;
      cell->m_nType = nCellType;
      cell->HAlign() = 1;
      cell->VAlign() = 1;
      cell->m_dScale = 1.0;
      const int index = ItemIndex(nPage, r, c, nRows, nCols);
      if (index < 0 || index >= n) {
        // Slots behind the last item keep their cell format but no name, which is how WriteBack
        // knows to skip them.
        cell->m_sImgName.clear();
        continue;
      }
      const ImageSetup& item = items[index];
      cell->m_sImgName = item.m_sImgName;
      cell->CopyDatabase(item);
      cell->m_Camera = item.m_Camera;
      cell->m_arImage = item.m_arImage;
      cell->m_rcImage = item.m_rcImage;
    }
}

// The geometry only fixes the first slot; the walk covers the cells the table really has. Only
// named cells advance the slot: on page 1 of 2 by 2 cells, A, blank, B go to slots 4 and 5. Items
// past the end of the list are appended.
int CImagePager::WriteBack(ImageSetupArray& items, const CTableParam& table, int nPage, int nRows,
                           int nCols) {
  nRows = AtLeastOne(nRows);
  nCols = AtLeastOne(nCols);
  int slot = ItemIndex(nPage, 0, 0, nRows, nCols);
  if (slot < 0) return 0;
  int written = 0;
  for (int r = 0; r < table.GetSize(); ++r) {
    const RowCell& row = table[r];
    for (int c = 0; c < row.GetSize(); ++c) {
      const sCellText& cell = row[c];
      if (cell.m_sImgName.empty()) continue;
      if (slot < items.GetSize()) {
        items[slot].m_sImgName = cell.m_sImgName;
        items[slot].CopyDatabase(cell);
      } else {
        ImageSetup item;
        item.m_sImgName = cell.m_sImgName;
        item.CopyDatabase(cell);
        items.Add(item);
      }
      ++slot;
      ++written;
    }
  }
  return written;
}
