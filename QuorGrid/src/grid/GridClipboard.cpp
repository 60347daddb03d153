// Copy, cut, paste and drag and drop of grid cells. Text travels as tab-separated
// lines; whole cells travel in one process-wide internal table, which a paste reuses
// only when the clipboard still holds that copy's mark and exact text.
#include <algorithm>
#include <map>

#include "QuorGrid/grid/CGridClipboard.h"
#include "QuorGrid/grid/CGridModel.h"
#include "grid/GridCellSnapshot.h"
#include "grid/GridSelectUtil.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"

namespace {

// Created on first use and shared by all grids of the process, so a copy in one grid can be pasted
// into another.
CGridCellSnapshot& InternalTable() {
  static CGridCellSnapshot table;
  return table;
}

std::string TrimWhite(const std::string& s) {
  const char* ws = " \t\r\n\f\v";
  const size_t b = s.find_first_not_of(ws);
  if (b == std::string::npos) return std::string();
  return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

}  // namespace

const char* CGridModel::GridMimeType() { return "application/x-quorvid-grid-cells"; }

// Gathers the formats for the clipboard and fills the internal table on the way. In a swap drag
// the table keeps its earlier content and the text is empty. In virtual mode there is no mark, so
// a later paste works from the text alone.
CGridModel::ClipFormats CGridModel::CopyTextFromGrid() {
  const CCellRange range = GetSelectedCellRange();
  if (!range.IsValid()) return {};
  if (m_bVirtualMode) SendCacheHintToParent(range);
  const bool swap = m_bCellSwapDrag;
  CGridCellSnapshot& table = InternalTable();
  if (!swap) {
    if (m_bVirtualMode)
      table.Clear();  // the owner holds the cells; only the text travels
    else
      table.Take(*this, range, true);
  }
  ClipFormats out;
  if (swap) {
    out[plat::kClipText] = std::string();
    return out;
  }
  // Hidden rows and columns stay behind; unselected cells of the block leave empty fields.
  const std::string text = CGridClipboard::Join(
      range, [this](int row) { return GetRowHeight(row) > 0; },
      [this](int col) { return GetColumnWidth(col) > 0; },
      [this](int row, int col, std::string& t) {
        if (!IsCellInSelectionMap(row, col)) return false;
        t = GetItemText(row, col, 1);
        return true;
      });
  if (m_bVirtualMode) SendCacheHintToParent(CCellRange(-1, -1, -1, -1));
  out[plat::kClipText] = text;
  if (!m_bVirtualMode) {
    // Text and mark are stored after Take, which clears both. The same mark goes out with the
    // clipboard data, and a paste compares the two.
    table.m_strText = text;
    table.m_strMark = CGridClipboard::NextMark();
    out[GridMimeType()] = table.m_strMark;
  }
  return out;
}

void CGridModel::CutSelectedText() {
  if (!IsEditable()) return;
  DoingScope scope(this);
  // Row by row, column by column: the order never depends on the map's.
  std::vector<CCellID> cells;
  cells.reserve(m_Selection.Count());
  for (const CCellID& id : m_Selection.Cells())
    if (id.row >= 0 && id.col >= 0) cells.push_back(id);
  std::sort(cells.begin(), cells.end(),
            [](const CCellID& a, const CCellID& b) { return a.row != b.row ? a.row < b.row : a.col < b.col; });
  for (const CCellID& id : cells) {
    const int row = id.row, col = id.col;
    if (!IsCellEditable(row, col)) continue;  // read-only cells stay; the rest go on
    if (SendMessageToParent(row, col, LVN_BEGINLABELEDITW) < 0) continue;
    CGridCellBase* cell = GetCell(row, col);
    if (!cell) continue;
    const std::string old = GetItemText(row, col, 1);
    const bool hadImage = cell->HasPreImage();
    const ImageSetup oldImage = hadImage ? cell->GetPreImage() : ImageSetup();
    const bool hadFormula = cell->HasFormula();
    const CellParam oldFormula = cell->GetFormula();
    // For type 6 only the formula text is cleared; the rest of its record is kept.
    if (cell->GetType() == 6) {
      CellParam record = cell->GetFormula();
      record.m_sFormula.clear();
      cell->SetFormula(record, 1);
    }
    cell->SetText(std::string());
    cell->SetPreImage(ImageSetup());
    RedrawCell(row, col);
    if (old.empty()) continue;
    const bool accepted =
        ValidateEdit(row, col, std::string()) && SendMessageToParent(row, col, LVN_ENDLABELEDITW) >= 0;
    // The cell is looked up again because validation and the parent's handler may have changed the
    // grid. In virtual mode the first refusal ends the cut; otherwise the remaining cells are
    // still tried.
    if (!accepted) {
      // A refused change puts the cell back as it was.
      if ((cell = GetCell(row, col)) != nullptr) {
        cell->SetText(old);
        if (hadImage) cell->SetPreImage(oldImage);
        if (hadFormula) cell->SetFormula(oldFormula, 1);
        RedrawCell(row, col);
      }
      if (m_bVirtualMode) break;
      continue;
    }
    SetModified(true, row, col);
  }
  InvalidateGrid();
}

// Works in passes: measure the text, grow the grid, apply the internal table if it matches, then
// write the text cell by cell. The measuring and writing passes step over hidden rows and columns
// in the same way and must stay alike, or the sizes would not fit what is written. Bad cells,
// missing text and oversized pastes are refused before the grid is changed.
bool CGridModel::PasteTextToGrid(CCellID cell, const ClipFormats& data, bool bSelect) {
  if (!IsValid(cell)) return false;
  const auto itText = data.find(plat::kClipText);
  if (itText == data.end()) return false;
  const std::string& text = itText->second;
  // A huge text is refused before it is cut up.
  long long fieldCount = 1;
  for (char ch : text) fieldCount += (ch == '\n' || ch == '\t') ? 1 : 0;
  if (fieldCount > kMaxPasteCells) return false;
  const std::vector<std::vector<std::string>> lines = CGridClipboard::Split(text);

  // Measuring: target cells after hidden rows and columns, lines and widest line.
  int nonEmptyLines = 0, maxFields = 0, maxRow = -1, maxCol = -1;
  {
    int r = 0;
    for (const auto& fields : lines) {
      while (cell.row + r < m_nRows && GetRowHeight(cell.row + r) == 0) ++r;
      // A line holding a single empty field does not count towards the rows to be added, so such a
      // line at the end does not grow the grid.
      if (!(fields.size() == 1 && fields[0].empty())) ++nonEmptyLines;
      int c = 0, counted = 0;
      for (size_t f = 0; f < fields.size(); ++f) {
        while (cell.col + c < m_nCols && GetColumnWidth(cell.col + c) == 0) ++c;
        if (IsValid(cell.row + r, cell.col + c)) {
          maxRow = std::max(maxRow, cell.row + r);
          maxCol = std::max(maxCol, cell.col + c);
        }
        ++c;
        counted = c;
      }
      maxFields = std::max(maxFields, counted);
      ++r;
    }
  }
  const long long neededRows = static_cast<long long>(cell.row) + nonEmptyLines;
  const long long neededCols = static_cast<long long>(cell.col) + maxFields;
  const long long growRows = m_bGrowRows ? std::max<long long>(m_nRows, neededRows) : m_nRows;
  const long long growCols = m_bGrowCols ? std::max<long long>(m_nCols, neededCols) : m_nCols;
  // Limits the cells that growth would add. Going from 10 x 5 to 12 x 6 counts 2 * 6 + 1 * 12 =
  // 24; the new corner is counted twice, so the figure is never too low. The first two tests keep
  // the products within 64 bits and the counts within int.
  if (growRows > INT32_MAX / 2 || growCols > INT32_MAX / 2 ||
      (growRows - m_nRows) * growCols + (growCols - m_nCols) * growRows > kMaxPasteCells)
    return false;

  DoingScope scope(this);
  // Growth.
  bool grew = false;
  if (m_bGrowRows && neededRows >= m_nRows && neededRows > m_nRows) {
    const int oldRows = m_nRows;
    const int h = oldRows > 0 ? GetRowHeight(oldRows - 1) : 10;
    SetRowCount(static_cast<int>(neededRows));
    for (int r = oldRows; r < m_nRows; ++r) SetRowHeightRaw(r, h);
    grew = true;
  }
  if (m_bGrowCols && neededCols > m_nCols) {
    const int oldCols = m_nCols;
    const int w = oldCols > 0 ? GetColumnWidth(oldCols - 1) : 10;
    SetColumnCount(static_cast<int>(neededCols));
    for (int c = oldCols; c < m_nCols; ++c) SetColumnWidthRaw(c, w);
    grew = true;
  }
  if (grew) {
    ResetScrollBars();
    // Growth reaches cells the measuring pass could not see.
    maxRow = std::min(m_nRows - 1, std::max<int>(maxRow, static_cast<int>(neededRows) - 1));
    maxCol = std::min(m_nCols - 1, std::max<int>(maxCol, static_cast<int>(neededCols) - 1));
  }

  // The internal table, only for the data of this process's last copy.
  const CGridCellSnapshot& table = InternalTable();
  const auto itMark = data.find(GridMimeType());
  const bool ownCopy = itMark != data.end() && !table.m_strMark.empty() && itMark->second == table.m_strMark &&
                       text == table.m_strText && !table.Empty();
  if (ownCopy && !m_bVirtualMode && maxRow >= cell.row && maxCol >= cell.col) {
    const int coveredRows = maxRow - cell.row + 1, coveredCols = maxCol - cell.col + 1;
    // The table's shape must match the measured target, or the size the paste asked for when the
    // grid may grow. If it does not, only the text is pasted.
    const bool rowsFit = table.Rows() == coveredRows || (m_bGrowRows && table.Rows() == neededRows - cell.row);
    const bool colsFit = table.Cols() == coveredCols || (m_bGrowCols && table.Cols() == neededCols - cell.col);
    // Apply keeps to the grid, which cuts the table to what it covers.
    if (rowsFit && colsFit) table.Apply(*this, cell);
  }

  // Writing.
  int lastRow = -1, lastCol = -1;
  {
    int r = 0;
    for (const auto& fields : lines) {
      while (cell.row + r < m_nRows && GetRowHeight(cell.row + r) == 0) ++r;
      int c = 0;
      for (size_t f = 0; f < fields.size(); ++f) {
        while (cell.col + c < m_nCols && GetColumnWidth(cell.col + c) == 0) ++c;
        const int row = cell.row + r, col = cell.col + c;
        ++c;
        if (!IsValid(row, col)) continue;
        const std::string value = TrimWhite(fields[f]);
        if (IsCellEditable(row, col)) {
          const std::string old = GetItemText(row, col, 1);
          const bool wasModified = GetModified(row, col);
          // Cells that already show this text are not written again, so one that Apply has just
          // filled with the same text keeps its formula and format and is not marked as modified
          // here.
          if (value != old) {
            SetItemText(row, col, value);
            if (ValidateEdit(row, col, value)) {
              SetModified(true, row, col);
              RedrawCell(row, col);
            } else {
              // A refused text never stays: the cell keeps what it had.
              SetItemText(row, col, old);
              SetModified(wasModified, row, col);
              RedrawCell(row, col);
              // In virtual mode a refusal ends the paste at once; cells written before it stay,
              // and the steps after the loop are skipped.
              if (m_bVirtualMode) return false;
            }
          }
        }
        // Read-only cells are deselected and counted in the pasted range too, although their text
        // is left alone.
        SetItemState(row, col, GetItemState(row, col) & ~GVS_SELECTED);
        lastRow = std::max(lastRow, row);
        lastCol = std::max(lastCol, col);
      }
      ++r;
    }
  }
  m_Clipboard.SetLastPaste(lastRow >= 0 ? CCellRange(cell.row, cell.col, lastRow, lastCol) : CCellRange());
  if (bSelect && lastRow >= 0)
    gridselect::SelectRange(*this, CCellRange(cell.row, cell.col, lastRow, lastCol));
  else {
    ResetSelectedRange();
    Refresh();
  }
  // One closing message with no cell, (-1, -1), stands for the whole paste.
  SendMessageToParent(-1, -1, LVN_ENDLABELEDITW);
  return true;
}
