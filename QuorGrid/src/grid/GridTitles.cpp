// Heading labels, picture refresh and shape-font pairs.
#include <algorithm>
#include <cstdlib>

#include "QuorGrid/grid/CGridModel.h"
#include "QuorGrid/grid/cells/CGridCellCombo.h"
#include "QuorStd/CStringOpr.h"

namespace {

constexpr uint32_t kHeadingFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

// DecToA2Z works on text, so the number is formatted by TrimZero first.
std::string Letters(int n) { return CStringOpr::DecToA2Z(CStringOpr::TrimZero(n, -1, 1)); }

}  // namespace

// Labels start at row 1 and column 1, so the corner cell (0,0) is left untouched. Column 0 gets a
// starting width of 30 here and may still grow in FitRowHeadings.
void CGridModel::DrawTableTitle() {
  m_bNumberedHeader = true;
  m_bTextHeightFont = true;
  if (m_nRows > 0) SetRowHeight(0, 17);
  if (m_nCols > 0) SetColumnWidth(0, 30);
  auto label = [&](int r, int c, const std::string& text, int height) {
    CGridCellBase* cell = GetCell(r, c);
    if (!cell) return;
    cell->SetText(text);
    cell->SetFormat(kHeadingFormat);
    const LOGFONTW* cur = cell->GetFont();
    // The cell's current font is copied and only its height replaced, so face and weight survive;
    // a cell without a font starts from a zeroed LOGFONTW.
    LOGFONTW lf = cur ? *cur : LOGFONTW();
    lf.lfHeight = height;
    cell->SetFont(&lf);
    cell->SetTextHeight(3.0);
  };
  for (int c = 1; c < m_nCols; ++c) label(0, c, Letters(c), 15);
  const int rowFont = DrawingToPixels(3.0);
  for (int r = 1; r < m_nRows; ++r) label(r, 0, std::to_string(r), rowFont);
  // This has to follow the loop above, because the width is measured from the texts just written.
  FitRowHeadings(1);
}

// Column 0 only ever grows here. One text is measured however many rows there are, and among
// equally long labels the first row wins. If the labels are all empty, longest stays -1 and the
// width is kept.
void CGridModel::FitRowHeadings(int nFirstRow) {
  if (m_nCols < 1 || m_bVirtualMode) return;
  // The longest label is the widest: numbers share one digit width.
  int longest = -1;
  size_t length = 0;
  for (int r = std::max(nFirstRow, 0); r < m_nRows; ++r)
    if (const CGridCellBase* cell = GetCell(r, 0); cell && cell->GetText().size() > length) {
      length = cell->GetText().size();
      longest = r;
    }
  if (longest < 0) return;
  const int need = GetCellTextExtent(longest, 0).width();
  if (need > GetColumnWidth(0)) SetColumnWidth(0, need);
}

// Labels count from nStart, not from the first row drawn: with nStart 2 and nFirst 10, row 2 reads
// 10 and row 5 reads 13. A negative nStart is clamped for the loop only, so nStart -1 with nFirst
// 1 gives row 0 the number 2. With nStart 0 and bColumns set, cell (0,0) is written twice and
// keeps the column label.
void CGridModel::DrawTableTitle(int nStart, int nFirst, bool bColumns, bool bLetters) {
  for (int r = std::max(nStart, 0); r < m_nRows; ++r)
    SetItemText(r, 0, CStringOpr::TrimZero(nFirst + r - nStart, -1, 1));
  FitRowHeadings(nStart);
  if (bColumns)
    for (int c = std::max(nStart, 0); c < m_nCols; ++c) {
      const int n = nFirst + c - nStart;
      SetItemText(0, c, bLetters ? Letters(n) : CStringOpr::TrimZero(n, -1, 1));
    }
  InvalidateGrid();
}

// The argument is ignored; the titles come from m_TableTitle. Each title is a comma list of
// sample, start line and offset. The row title "1,2,3" starts at row 2 and writes 3 there, then 4
// in row 3; "A,2,3" would write Letters(4) in row 2, since letters count one higher.
void CGridModel::DrawTableTitle(const CTableParam&) {
  for (int pass = 0; pass < 2; ++pass) {
    const bool rows = pass == 0;
    const std::string& text = rows ? m_TableTitle.m_sRowTitle : m_TableTitle.m_sColTitle;
    const std::string& other = rows ? m_TableTitle.m_sColTitle : m_TableTitle.m_sRowTitle;
    if (text.empty()) continue;
    std::vector<std::string> items;
    CStringOpr::SpliteStrToAry(text, ",", items);
    if (items.empty()) continue;
    int start = other.empty() ? 0 : 1;
    if (items.size() > 1) start = std::atoi(items[1].c_str());
    const int offset = items.size() > 2 ? std::atoi(items[2].c_str()) : 0;
    const bool letters = CStringOpr::IsAlpha(items[0].c_str()) != 0;
    const int last = rows ? m_nRows : m_nCols;
    for (int i = std::max(start, 0); i < last; ++i) {
      const int k = i - start;
      std::string label;
      if (letters) {
        // Letters begin at 1, so cells that would get zero or less keep the text they have.
        if (offset + k + 1 <= 0) continue;
        label = Letters(offset + k + 1);
      } else {
        label = CStringOpr::TrimZero(offset + k, -1, 1);
      }
      if (rows)
        SetItemText(i, 0, label);
      else
        SetItemText(0, i, label);
    }
  }
  InvalidateGrid();
}

// The range is clamped to the grid, so it may reach past the edges. Cells are only marked here;
// nothing is redrawn.
void CGridModel::ReflashImage(const CCellRange& range) {
  const int r1 = std::max(range.GetMinRow(), 0), r2 = std::min(range.GetMaxRow(), m_nRows - 1);
  const int c1 = std::max(range.GetMinCol(), 0), c2 = std::min(range.GetMaxCol(), m_nCols - 1);
  for (int r = r1; r <= r2; ++r)
    for (int c = c1; c <= c2; ++c)
      if (CGridCellBase* cell = GetCell(r, c)) cell->m_bImageChanged = true;
}

bool CGridModel::SetItemShxFont(int nRow, int nCol, int nType, const std::string& strSel,
                                const std::vector<std::string>& fonts) {
  if (!IsValid(nRow, nCol) || !SetItemType(nRow, nCol, 4)) return false;
  // Fetched after the type change, so that this is the cell that carries the new type.
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell) return false;
  cell->SetFormat(cell->GetFormat() | kHeadingFormat);
  cell->SetStyle(3);
  ShxFontList& list = m_ShxFontLists[CellKey(nRow, nCol)];
  list.nType = nType;
  list.fonts = fonts;
  if (nType == 1) list.fonts.insert(list.fonts.begin(), kShxUnused);
  // The cell's list editor offers the shape fonts from the cell itself.
  if (auto* combo = dynamic_cast<CGridCellCombo*>(cell)) {
    combo->SetFontType(nType);
    combo->SetShxFonts(list.fonts);
  }
  // The fallback is taken from the caller's fonts, not from list.fonts, so for nType 1 the cell
  // shows the first real font and not the kShxUnused entry put in front.
  if (!strSel.empty())
    cell->SetText(strSel);
  else if (!fonts.empty())
    cell->SetText(fonts.front());
  return true;
}

// Null means that no list is stored under this cell's key. Otherwise the pointer leads into the
// map itself and lasts no longer than its entry.
const CGridModel::ShxFontList* CGridModel::GetShxFontList(int nRow, int nCol) const {
  auto it = m_ShxFontLists.find(CellKey(nRow, nCol));
  return it == m_ShxFontLists.end() ? nullptr : &it->second;
}

// A pair borrows CCellRange to hold two addresses, the font cell in the min corner and the big
// font cell in the max corner. It is no rectangle, and its min may exceed its max. An identical
// pair is refused with false.
bool CGridModel::AddShxFont(int nFontRow, int nFontCol, int nBigRow, int nBigCol) {
  const CCellRange pair(nFontRow, nFontCol, nBigRow, nBigCol);
  for (const CCellRange& p : m_aShxFontPairs)
    if (p.GetMinRow() == nFontRow && p.GetMinCol() == nFontCol && p.GetMaxRow() == nBigRow &&
        p.GetMaxCol() == nBigCol)
      return false;
  CCellRange stored;
  stored.SetMinRow(nFontRow);
  stored.SetMinCol(nFontCol);
  stored.SetMaxRow(nBigRow);
  stored.SetMaxCol(nBigCol);
  m_aShxFontPairs.push_back(stored);
  return true;
}

bool CGridModel::SetBigShxState(int nFontRow, int nFontCol, int nBigRow, int nBigCol) {
  if (!IsValid(nFontRow, nFontCol) || !IsValid(nBigRow, nBigCol)) return false;
  const int fontClass = GetCellType(nFontRow, nFontCol);
  const int bigClass = GetCellType(nBigRow, nBigCol);
  auto isCombo = [](int code) { return code == GRIDCELL_COMBO || code == GRIDCELL_BUTTONCOMBO; };
  if (!isCombo(fontClass) || !isCombo(bigClass)) return false;
  CGridCellBase* font = GetCell(nFontRow, nFontCol);
  CGridCellBase* big = GetCell(nBigRow, nBigCol);
  if (!font || !big) return false;
  // A shape font is one of the font cell's own shape-font list.
  bool shx = false;
  if (const ShxFontList* list = GetShxFontList(nFontRow, nFontCol)) {
    const std::string sel = font->GetText();
    shx = std::find(list->fonts.begin(), list->fonts.end(), sel) != list->fonts.end();
  }
  if (const auto* combo = dynamic_cast<const CGridCellCombo*>(font); combo && combo->IsSelShxFont()) shx = true;
  if (!shx) {
    // The check keeps a repeated call from saving the placeholder over the font name kept earlier.
    if (big->GetText() != kShxUnavailable) {
      // The chosen big font is kept in the formula text while the cell is disabled.
      CellParam record = big->GetFormula();
      record.m_sFormula = big->GetText();
      big->SetFormula(record, 0);
      big->SetText(kShxUnavailable);
    }
    big->SetState(big->GetState() | GVS_READONLY);
    InvalidateGrid();
    return true;
  }
  big->SetState(big->GetState() & ~GVS_READONLY);
  const std::string text = big->GetText();
  if (text == kShxUnavailable || text.empty()) {
    big->SetText(kShxUnused);
    InvalidateGrid();
  }
  return true;
}

// Pairs that currently fall outside the grid are skipped but stay in the list.
void CGridModel::ApplyShxFontStates() {
  for (const CCellRange& p : m_aShxFontPairs)
    if (IsValid(p.GetMinRow(), p.GetMinCol()) && IsValid(p.GetMaxRow(), p.GetMaxCol()))
      SetBigShxState(p.GetMinRow(), p.GetMinCol(), p.GetMaxRow(), p.GetMaxCol());
}
