// Tables into the grid and back.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "QuorGrid/CTableGlobeInfo.h"
#include "QuorGrid/grid/CGridModel.h"
#include "QuorGrid/grid/GridGraphics.h"
#include "QuorGrid/grid/cells/CGridBtnCell.h"
#include "QuorStd/CStringOpr.h"

using B = CGridBinding;

namespace {

int CadAlignToFormat(int h, int v) { return B::CadAlignToFormat(h, v); }
int ViewStateByColor(int bColor, int bBlack) { return B::ViewStateByColor(bColor, bBlack); }
bool HasColour(const std::string& s) { return B::HasColour(s); }
bool IsCheckText(const std::string& s) { return B::IsCheckText(s); }

}  // namespace

int CGridModel::DrawingToPixels(double dValue) const { return B::DrawingToPixels(m_dScale, dValue); }

// The two header offsets are where the table's own cell (0, 0) lands in the grid. Binding adds
// them and reading back starts from them, so both directions have to use the same pair.
int CGridModel::GetHeaderRowOffset() const { return m_Binding.HeaderRowOffset(); }

int CGridModel::GetHeaderColOffset() const { return m_Binding.HeaderColOffset(); }

CCellID CGridModel::UpdateViewFromData(const CCellID& tableCell) const {
  return CCellID(GetHeaderRowOffset() + tableCell.row, GetHeaderColOffset() + tableCell.col);
}

// Negative origin coordinates count as 0, so an origin of (-1, 3) with table cell (2, 1) gives
// view cell (2, 4).
CCellID CGridModel::UpdateViewFromData(const CCellID& origin, const CCellID& tableCell) const {
  return CCellID(std::max(origin.row, 0) + tableCell.row, std::max(origin.col, 0) + tableCell.col);
}

CCellID CGridModel::UpdateViewFromData(const CCellRange& range, const CCellID& tableCell) const {
  return UpdateViewFromData(range.GetTopLeft(), tableCell);
}

// Entry i of a size list belongs to grid row nRow0 + i or column nCol0 + i, and entries that fall
// outside the grid are skipped. The grid must therefore have its final counts before this runs.
// The size is set first and read back for NoteSize, so the binding is told the pixels the grid
// really took along with the table's own figure. ReadRowSize and ReadColSize later hand the
// current pixels to the same binding.
void CGridModel::BindSizes(const CTableParam& table, int nRow0, int nCol0) {
  for (int i = 0; i < static_cast<int>(table.m_aRowHeight.size()); ++i) {
    const int row = nRow0 + i;
    if (row < 0 || row >= m_nRows) continue;
    const double d = table.m_aRowHeight[i];
    const int px = DrawingToPixels(d);
    SetRowHeight(row, px);
    m_Binding.NoteSize(true, row, d, GetRowHeight(row, true), m_nRows);
  }
  for (int j = 0; j < static_cast<int>(table.m_aColWidth.size()); ++j) {
    const int col = nCol0 + j;
    if (col < 0 || col >= m_nCols) continue;
    const double d = table.m_aColWidth[j];
    SetColumnWidth(col, DrawingToPixels(d));
    m_Binding.NoteSize(false, col, d, GetColumnWidth(col, true), m_nCols);
  }
}

double CGridModel::ReadRowSize(int nRow) const {
  return m_Binding.ReadSize(true, nRow, GetRowHeight(nRow, true), m_nRows, m_dScale);
}

double CGridModel::ReadColSize(int nCol) const {
  return m_Binding.ReadSize(false, nCol, GetColumnWidth(nCol, true), m_nCols, m_dScale);
}

// Replaces the whole grid content with the table. The counts come first because the fixed counts
// are limited by them and BindSizes skips rows and columns outside them. With a header offset of 1
// row and 1 column, a 5 x 4 table makes a 6 x 5 grid and its cells fill rows 1 to 5 and columns 1
// to 4.
void CGridModel::UpdateViewFromData(const CTableParam& table) {
  DoingScope scope(this);
  const int r0 = GetHeaderRowOffset();
  const int c0 = GetHeaderColOffset();
  SetRowCount(table.m_nRow + r0);
  SetColumnCount(table.m_nCol + c0);
  if (m_bNumberedHeader) {
    SetFixedRowCount(r0);
    SetFixedColumnCount(c0);
    DrawTableTitle();
  } else {
    SetFixedRowCount(std::min(m_nRows, m_TableTitle.m_nFixedRow + r0));
    SetFixedColumnCount(std::min(m_nCols, m_TableTitle.m_nFixedCol + c0));
    DrawTableTitle(table);
  }
  BindSizes(table, r0, c0);
  UpdateViewFromData(CCellRange(r0, c0, m_nRows - 1, m_nCols - 1), table, 1);
}

// Here the table starts at origin instead of just behind the headers, and the grid is resized to
// end where the table ends: a 5 x 4 table at (2, 1) leaves 7 rows and 5 columns. The header
// offsets still decide the fixed counts, limited to the new size because the origin may lie before
// the headers end.
void CGridModel::UpdateViewFromData(const CCellID& origin, const CTableParam& table) {
  DoingScope scope(this);
  const int orow = std::max(origin.row, 0);
  const int ocol = std::max(origin.col, 0);
  SetRowCount(table.m_nRow + orow);
  SetColumnCount(table.m_nCol + ocol);
  const int r0 = GetHeaderRowOffset();
  const int c0 = GetHeaderColOffset();
  if (m_bNumberedHeader) {
    SetFixedRowCount(std::min(m_nRows, r0));
    SetFixedColumnCount(std::min(m_nCols, c0));
    DrawTableTitle();
  } else {
    SetFixedRowCount(std::min(m_nRows, m_TableTitle.m_nFixedRow + r0));
    SetFixedColumnCount(std::min(m_nCols, m_TableTitle.m_nFixedCol + c0));
    DrawTableTitle(table);
  }
  BindSizes(table, orow, ocol);
  UpdateViewFromData(CCellRange(orow, ocol, m_nRows - 1, m_nCols - 1), table, 1);
}

// The selection gives the top-left corner, while the number of cells written comes from the table,
// so a table larger than the selection writes past it.
void CGridModel::UpdateViewFromSelectData(const CTableParam& table, int bFormat) {
  DoingScope scope(this);
  UpdateViewFromData(GetSelectedCellRange(), table, bFormat);
}

// The other table overloads end up here. The order is: fit the counts, undo old merges in the
// target, turn the table's unions into merged ranges, then write each cell through the single-cell
// overload. The updating flag is raised for the whole run and has to be lowered at the end,
// because while it is up each further call of this overload returns at once.
void CGridModel::UpdateViewFromData(const CCellRange& rangeIn, const CTableParam& tableIn, int bFormat) {
  if (m_Binding.IsUpdating()) return;  // the binding never runs inside itself
  DoingScope scope(this);
  m_Binding.SetUpdating(true);
  const bool bAllowDraw = m_Painting.AllowDraw();
  m_Painting.SetAllowDraw(false);

  // The caller's table stays as it is: the cut and the declared size apply to the
  // counts used here, missing cells bind as the fillers a revised table would hold,
  // and the merge lists are copied.
  int nRow = std::clamp(tableIn.m_nRow, 0, CTableParam::kMaxRows);
  int nCol = std::clamp(tableIn.m_nCol, 0, CTableParam::kMaxCols);
  const int R = std::max(rangeIn.GetMinRow(), 0);
  const int C = std::max(rangeIn.GetMinCol(), 0);
  // Room is made for the given range first and then for the table. In a grid of 10 rows, a table
  // of 5 rows at row 8 makes 13 rows when rows may grow; otherwise nRow is cut to 2 and the
  // remaining table rows are not bound.
  if (rangeIn.GetMaxRow() >= m_nRows && m_bGrowRows) SetRowCount(rangeIn.GetMaxRow() + 1);
  if (rangeIn.GetMaxCol() >= m_nCols && m_bGrowCols) SetColumnCount(rangeIn.GetMaxCol() + 1);
  if (R + nRow > m_nRows) {
    if (m_bGrowRows)
      SetRowCount(R + nRow);
    else
      nRow = std::max(0, m_nRows - R);
  }
  if (C + nCol > m_nCols) {
    if (m_bGrowCols)
      SetColumnCount(C + nCol);
    else
      nCol = std::max(0, m_nCols - C);
  }

  // Merges already in the target are undone before the table's own are made, so the new layout
  // does not mix with the old one.
  if (nRow > 0 && nCol > 0) {
    CCellRange target(R, C, std::min(R + nRow, m_nRows) - 1, std::min(C + nCol, m_nCols) - 1);
    if (target.IsValid()) {
      GetMergeCellBySelect(target);
      UnMergeCells(target);
    }
  }

  // Cuts the span of a union to the columns or rows that are really bound. With a limit of 4, a
  // span of 2 to 6 becomes 2 to 3 and one of 5 to 7 is dropped. Only the span is checked here; a
  // union whose m_nPlace lies outside the table is cut later by mergeInside.
  auto clipped = [](const UnionArray& from, int limit) {
    std::vector<sUnion> to;
    to.reserve(static_cast<size_t>(from.GetSize()));
    for (sUnion u : from) {
      if (u.m_nStart >= limit && u.m_nEnd >= limit) continue;
      u.m_nStart = std::min(u.m_nStart, limit - 1);
      u.m_nEnd = std::min(u.m_nEnd, limit - 1);
      to.push_back(u);
    }
    return to;
  };
  // Block pairing: a block of several rows and columns arrives as one horizontal union
  // per row and one vertical union per column; the first pair that meets at the
  // block's top-left corner stands for it, and the unions of its other rows and
  // columns are dropped.
  std::vector<sUnion> hor = clipped(tableIn.m_aHorUnion, nCol);
  std::vector<sUnion> ver = clipped(tableIn.m_aVerUnion, nRow);
  std::vector<CCellRange> blocks;
  {
    std::vector<bool> verGone(ver.size(), false);
    std::vector<sUnion> horLeft;
    horLeft.reserve(hor.size());
    for (const sUnion& h : hor) {
      bool paired = false;
      for (size_t k = 0; k < ver.size(); ++k) {
        if (verGone[k]) continue;
        const sUnion& v = ver[k];
        // A vertical union matters to h only if it starts on h's row and its column is not past
        // h's end. For example, h on row 1 over columns 1 to 3 and v in column 1 over rows 1 to 2
        // meet at (1, 1) and give the block of rows 1 to 2 and columns 1 to 3.
        if (v.m_nStart != h.m_nPlace || v.m_nPlace > h.m_nEnd) continue;
        // This column starts on h's row but to the right of h's start, so it lies within h's span
        // and cannot be the left edge of a block. It is taken out and the search goes on.
        if (h.m_nStart < v.m_nPlace) {
          verGone[k] = true;
          continue;
        }
        if (h.m_nStart == v.m_nPlace) {
          blocks.emplace_back(R + h.m_nPlace, C + h.m_nStart, R + v.m_nEnd, C + h.m_nEnd);
          verGone[k] = true;
          paired = true;
          break;
        }
      }
      if (!paired) horLeft.push_back(h);
    }
    std::vector<sUnion> verLeft;
    for (size_t k = 0; k < ver.size(); ++k)
      if (!verGone[k]) verLeft.push_back(ver[k]);
    hor.swap(horLeft);
    ver.swap(verLeft);
  }
  {
    std::vector<sUnion> horLeft;
    horLeft.reserve(hor.size());
    // A horizontal union is dropped when it begins in the column of a remaining vertical union,
    // below that union's first row. With v in column 2 over rows 1 to 4, a union on row 3 starting
    // at column 2 goes, since its first cell already belongs to v.
    for (const sUnion& h : hor) {
      bool covered = false;
      for (const sUnion& v : ver)
        if (h.m_nStart == v.m_nPlace && v.m_nStart < h.m_nPlace && h.m_nPlace <= v.m_nEnd) {
          covered = true;
          break;
        }
      if (!covered) horLeft.push_back(h);
    }
    hor.swap(horLeft);
  }
  const CCellRange tableArea(R, C, R + nRow - 1, C + nCol - 1);
  // Cuts each merge to the bound table area and to the grid, and skips what is left as a single
  // cell, since one cell is no merge.
  auto mergeInside = [&](const CCellRange& r) {
    const CCellRange clipped = r.Intersect(tableArea).Intersect(GetCellRange());
    if (clipped.IsValid() && clipped.Count() > 1) MergeCells(clipped);
  };
  for (const sUnion& h : hor) mergeInside(CCellRange(R + h.m_nPlace, C + h.m_nStart, R + h.m_nPlace, C + h.m_nEnd));
  for (const sUnion& v : ver) mergeInside(CCellRange(R + v.m_nStart, C + v.m_nPlace, R + v.m_nEnd, C + v.m_nPlace));
  for (const CCellRange& b : blocks) mergeInside(b);

  // Stands in for cells the table declares but does not hold, when it has fewer rows than m_nRow
  // or a row is shorter than m_nCol. Such grid cells are overwritten like any other and do not
  // keep their earlier text.
  sCellText filler;
  filler.m_dTextHeight = 2.5;
  for (int i = 0; i < nRow; ++i) {
    const RowCell* row = i < tableIn.GetSize() ? &tableIn[i] : nullptr;
    for (int j = 0; j < nCol; ++j) {
      if (!IsValid(R + i, C + j)) continue;
      const sCellText& t = row && j < row->GetSize() ? (*row)[j] : filler;
      UpdateViewFromData(CCellID(R + i, C + j), t, bFormat);
    }
  }

  // The saved value is put back rather than true, so a caller that had drawing switched off keeps
  // it off. This comes before Refresh, which would otherwise run with drawing still disabled.
  m_Painting.SetAllowDraw(bAllowDraw);
  Refresh();
  ResetSelectedRange();
  m_Binding.SetUpdating(false);
}

void CGridModel::UpdateViewFromData(const CCellID& cell, const sCellText& t, int bFormat) {
  const int r = cell.row, c = cell.col;
  if (!IsValid(r, c)) return;
  // The class of the cell is settled before GetCell below, so that g is the object of the final
  // class. Type 7 looks only at whether its text is RTF and ignores the options; for other types,
  // options choose between check, button and list cells. A cell with neither keeps the class it
  // has.
  if (t.m_nType == 7) {
    if (CStringOpr::IsRtf(t.m_sText)) SetCellType(r, c, GRIDCELL_RICH);
  } else if (!t.m_aOption.empty()) {
    const int kind = t.IsCheckBoxButton();
    if (kind == 1)
      SetCellType(r, c, GRIDCELL_CHECK);
    else if (kind == 2 && m_bButtonCell)
      SetCellType(r, c, GRIDCELL_BUTTONCOMBO);
    else
      SetCellType(r, c, GRIDCELL_COMBO);
  }
  CGridCellBase* g = GetCell(r, c);
  if (!g) return;
  g->SetType(t.m_nType);
  const int classCode = GetCellType(r, c);
  // Starts from the cell's current font so that only the height changes; a cell without a font
  // starts from a zeroed LOGFONTW.
  auto fontOfHeight = [&](double h) {
    const LOGFONTW* cur = g->GetFont();
    LOGFONTW lf = cur ? *cur : LOGFONTW();
    lf.lfHeight = DrawingToPixels(h);
    g->SetFont(&lf);
  };

  // For types 1 and 5 the cell takes the display settings in t and its text is not touched. The
  // height is the binding's default, not the one in t.
  if (t.m_nType == 1 || t.m_nType == 5) {
    g->SetFormula(t.m_Param, 0);
    g->SetFormat(static_cast<uint32_t>(CadAlignToFormat(t.HAlign(), t.VAlign())));
    if (m_bTextHeightFont) fontOfHeight(m_Binding.DefTextHeight());
    g->SetTextHeight(m_Binding.DefTextHeight());
    g->SetPreImage(t);
  } else {
    if (classCode == GRIDCELL_COMBO || classCode == GRIDCELL_BUTTONCOMBO) {
      g->SetStyle(2);
      g->SetOptions(t.m_aOption);
    }
    if (auto* btn = dynamic_cast<CGridBtnCellBase*>(g); btn && !t.m_aOption.empty() && t.IsCheckBoxButton() == 2) {
      SetupCellButtons(btn, t.m_aOption.front());
      btn->SetOptions({});  // the markup is its buttons, not a choice of its list
    }
    // Both text and formula must be empty for a cell to count as blank. A formula with no text yet
    // goes to the other branch and keeps the table's alignment and height.
    if (t.m_sText.empty() && t.m_Param.m_sFormula.empty()) {
      if (bFormat) g->SetFormat(5);
      g->SetFormula(t.m_Param, 1);
      if (m_bTextHeightFont && m_Binding.DefTextHeight() > 0.01) fontOfHeight(m_Binding.DefTextHeight());
      g->SetTextHeight(m_Binding.DefTextHeight());
      g->SetText("");
    } else {
      g->SetText(m_bDrawText ? TableGlobeInfo()->TurnTextDwg2Dlg(t.m_sText) : t.m_sText);
      g->SetFormula(t.m_Param, 1);
      // A height of 0.01 or less counts as not given, and then alignment, font and height all stay
      // as they were. A height of 2.53 makes a font of 2.55, while the cell itself keeps 2.53.
      if (bFormat && t.m_dTextHeight > 0.01) {
        g->SetFormat(static_cast<uint32_t>(CadAlignToFormat(t.HAlign(), t.VAlign())));
        // The font is made at whole twentieths, as the drawing's text styles are; the
        // cell keeps the table's own height so that reading back gives it unchanged.
        if (m_bTextHeightFont) fontOfHeight(std::trunc(t.m_dTextHeight * 20.0 + 0.5) / 20.0);
        g->SetTextHeight(t.m_dTextHeight);
      }
    }
    // Runs after the general text branch and replaces its result. Text that IsCheckText accepts
    // becomes the check state and is not shown; other text stays as the caption, without drawing
    // conversion, and the state comes from m_bFitAll. UpdateDataFromView reads the cell back by
    // the same split.
    if (classCode == GRIDCELL_CHECK) {
      if (IsCheckText(t.m_sText)) {
        g->SetCheck(std::atoi(t.m_sText.c_str()));
        g->SetText("");
      } else {
        g->SetText(t.m_sText);
        g->SetCheck(t.m_bFitAll);
      }
    }
  }
  // Only a colour that is given is applied, so a table cell without one leaves the grid cell's
  // present colour. The read-only bit differs: it is set or cleared on each bind.
  if (HasColour(t.m_sExtra2)) g->SetBackClr(CStringOpr::GetRGBColor(t.m_sExtra2));
  if (HasColour(t.m_sExtra3)) g->SetTextClr(CStringOpr::GetRGBColor(t.m_sExtra3));
  if (t.m_nExtra == 1)
    g->SetState(g->GetState() | GVS_READONLY);
  else
    g->SetState(g->GetState() & ~GVS_READONLY);
}

// m_aryButtons holds the commands by button index, so it is emptied together with the control
// count and filled in the same loop as SetupBtns. Buttons beyond GetDrawCtlNbrMax are left out of
// both.
void CGridModel::SetupCellButtons(CGridBtnCellBase* pCell, const std::string& strMarkup) {
  if (!pCell->GetBtnDataBase() && m_pBtnDataBase) pCell->SetBtnDataBase(static_cast<CBtnDataBase*>(m_pBtnDataBase));
  // A button record's texts by position: caption, width (drawing units), command,
  // -, alignment code.
  const JButtonArray buttons = sCellText::GetButtonArray(strMarkup);
  pCell->m_aryButtons.clear();
  pCell->SetDrawCtlNbr(0);
  const int nMax = pCell->GetDrawCtlNbrMax();
  for (int i = 0; i < static_cast<int>(buttons.size()) && i < nMax; ++i) {
    const CJButtonParam& b = buttons[static_cast<size_t>(i)];
    // The width text arrives in m_sCaption and the alignment code in m_sBitmap. At a scale of 2 a
    // width of "4" gives 40 pixels. Results under 5, which include text that is no number since
    // atoi returns 0, become 19.
    int width = static_cast<int>(m_dScale * std::atoi(b.m_sCaption.c_str()) * 5.0);
    if (width < 5) width = 19;
    const int align = b.m_sBitmap.empty() ? 2 : std::atoi(b.m_sBitmap.c_str());
    pCell->SetupBtns(i, DFC_BUTTON, DFCS_BUTTONPUSH, static_cast<CGridBtnCellBase::CTL_ALIGN>(align), width, 0,
                     b.m_sName);
    pCell->m_aryButtons.push_back(b.m_sCommand);
  }
}

void CGridModel::UpdateDataFromView(CTableParam& table) {
  UpdateDataFromView(CCellRange(GetHeaderRowOffset(), GetHeaderColOffset(), m_nRows - 1, m_nCols - 1), table);
}

void CGridModel::UpdateDataFromView(const CCellID& origin, CTableParam& table) {
  UpdateDataFromView(CCellRange(origin.row, origin.col, m_nRows - 1, m_nCols - 1), table);
}

void CGridModel::UpdateDataFromSelectView(CTableParam& table) { UpdateDataFromView(GetSelectedCellRange(), table); }

// Reads a range back into the table, with row and column numbers counted from the range's
// top-left. The updating flag is raised meanwhile, so a bind into the grid is turned away, and is
// then returned to its former value because a read may happen during another update.
void CGridModel::UpdateDataFromView(const CCellRange& range, CTableParam& table) {
  const bool wasUpdating = m_Binding.IsUpdating();
  m_Binding.SetUpdating(true);
  // The cells and sizes are read anew; the table's name and data bytes are not the
  // grid's to drop.
  table.ResetParam(0);
  table.m_rcData = JRect();
  const int minRow = range.GetMinRow(), minCol = range.GetMinCol();
  const int maxRow = range.GetMaxRow(), maxCol = range.GetMaxCol();
  table.m_nRow = std::max(0, maxRow - minRow + 1);
  table.m_nCol = std::max(0, maxCol - minCol + 1);
  for (int r = minRow; r <= maxRow; ++r) table.m_aRowHeight.push_back(ReadRowSize(r));
  for (int c = minCol; c <= maxCol; ++c) table.m_aColWidth.push_back(ReadColSize(c));

  // Only block heads carry a range; they are known to the merge code, so the walk is
  // over the heads rather than every cell.
  std::vector<CCellRange> blocks;
  for (const CCellRange& b : GetMergedRanges())
    if (range.InRange(b.GetTopLeft())) blocks.push_back(b);
  for (const CCellRange& b : blocks) {  // row-major order of the heads
    // A block is written as one horizontal union per row here and one vertical union per column
    // below, the form that binding pairs up again. In a range starting at (1, 1), a block of rows
    // 4 to 5 and columns 2 to 4 gives horizontal unions on rows 3 and 4 over columns 1 to 3, and
    // vertical ones in columns 1 to 3 over rows 3 to 4.
    if (b.GetColSpan() <= 1) continue;
    for (int r = b.GetMinRow(); r <= b.GetMaxRow(); ++r) {
      sUnion u(r - minRow, b.GetMinCol() - minCol, b.GetMaxCol() - minCol);
      u.ReviseParam();
      table.m_aHorUnion.Add(u);
    }
  }
  // The heads come in row order, but vertical unions are listed by column and then by top row, so
  // a sorted copy is walked.
  std::vector<CCellRange> byCol(blocks);
  std::stable_sort(byCol.begin(), byCol.end(), [](const CCellRange& a, const CCellRange& b) {
    return a.GetMinCol() != b.GetMinCol() ? a.GetMinCol() < b.GetMinCol() : a.GetMinRow() < b.GetMinRow();
  });
  for (const CCellRange& b : byCol) {
    if (b.GetRowSpan() <= 1) continue;
    for (int c = b.GetMinCol(); c <= b.GetMaxCol(); ++c) {
      sUnion u(c - minCol, b.GetMinRow() - minRow, b.GetMaxRow() - minRow);
      u.ReviseParam();
      table.m_aVerUnion.Add(u);
    }
  }

  table.SetSize(0);
  table.Reserve(table.m_nRow);
  for (int r = minRow; r <= maxRow; ++r) {
    RowCell row;
    row.Reserve(table.m_nCol);
    for (int c = minCol; c <= maxCol; ++c) {
      if (!GetCell(r, c)) continue;
      // Filled in place: a cell carries its display settings and is costly to copy.
      row.Vector().emplace_back();
      UpdateDataFromView(CCellID(r, c), row.Vector().back());
    }
    table.Vector().push_back(std::move(row));
  }
  m_Binding.SetUpdating(wasUpdating);
}

void CGridModel::UpdateDataFromView(const CCellID& cell, sCellText& t) const {
  const CGridCellBase* g = GetCell(cell);
  if (!g) return;
  const std::string text = g->GetText();
  t.m_sText = m_bDrawText ? TableGlobeInfo()->TurnTextDlg2Dwg(text) : text;
  t.m_Param = g->GetFormula();
  t.m_dTextHeight = g->GetTextHeight();
  const int classCode = GetCellType(cell.row, cell.col);
  if (classCode == GRIDCELL_COMBO || classCode == GRIDCELL_BUTTONCOMBO) g->GetOptions(t.m_aOption);
  if (classCode == GRIDCELL_CHECK) {
    if (IsCheckText(text)) {
      t.m_sText = CStringOpr::TrimZero(g->GetCheck(), -1, 1);
    } else {
      t.m_sText = text;
      t.m_bFitAll = g->GetCheck();
    }
  }
  t.m_nType = g->GetType();
  // Display settings travel whole, also for edited or covered cells: they hold the
  // picture, and undo snapshots read cells through here. A picture cell whose
  // settings are gone (cleared) becomes a text cell.
  const int checkValue = t.m_bFitAll;
  if (g->HasPreImage()) {
    static_cast<ImageSetup&>(t) = g->GetPreImage();
    // The view state is worked out from the cell's present colour settings, after the assignment,
    // so that it replaces the one stored with the picture.
    t.m_nViewState = ViewStateByColor(g->GetImageColor(), g->GetImageWOrB());
  } else if (t.m_nType == 1 || t.m_nType == 5) {
    t.m_nType = 0;
  }
  // The assignment of the stored display settings can overwrite m_bFitAll, which for a check cell
  // holds the state read above.
  t.m_bFitAll = checkValue;
  // A colour is the cell's own only when it differs from what a new cell has (white
  // paper, black text); the default marker never is.
  const COLORREF back = g->GetBackClr();
  const COLORREF fore = g->GetTextClr();
  // An empty result means no colour of its own. White paper and black text give it, and so does a
  // black background; red text is written out.
  auto colourText = [](COLORREF clr, COLORREF fresh) {
    // Black is stored as no colour.
    if (clr == CLR_DEFAULT || clr == fresh || (clr & 0xFFFFFF) == 0) return std::string();
    return CStringOpr::GetRGBString(clr);
  };
  t.m_sExtra2 = colourText(back, 0xFFFFFF);
  t.m_sExtra3 = colourText(fore, 0);
  t.m_nExtra = (g->GetState() & GVS_READONLY) ? 1 : 0;
  int h = 1, v = 1;
  gridpaint::TurnDlgAlignToCad(g->GetFormat(), h, v);
  t.HAlign() = h;
  t.VAlign() = v;
}

// Needs a window, since the counts come from the client area. Default sizes are raised to at least
// 1 to avoid dividing by zero. A width of 300 with columns of 80 gives 3 + 1 = 4 columns, the
// extra one covering the remainder.
void CGridModel::AutoFill() {
  if (!IsGridWindowCreated()) return;
  const QRect rc = GetClientRect();
  const int w = std::max(1, GetDefCellWidth());
  const int hgt = std::max(1, GetDefCellHeight());
  SetColumnCount(rc.width() / w + 1);
  SetRowCount(rc.height() / hgt + 1);
  SetFixedRowCount(1);
  SetFixedColumnCount(1);
  ExpandToFit(true);
}
