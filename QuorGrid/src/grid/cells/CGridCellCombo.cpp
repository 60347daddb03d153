/*
 * Implements the drop-down cell, which offers plain choices, colours or fonts depending on
 * GetType. DrawListCell, shared with the check-list cell, paints the arrow button and records
 * where the cell was drawn; OnClick tests a point against that record and asks the grid to start
 * editing. Edit then fills CListEditorArgs for the type and keeps the editor pointer until
 * OnEndEdit.
 */
#include "QuorGrid/grid/cells/CGridCellCombo.h"

#include <QPainter>

#include "QuorGrid/grid/CGridModel.h"
#include "QuorGrid/grid/cells/CGridBtnCell.h"
#include "QuorGrid/grid/cells/CellEditorFactory.h"
#include "QuorStd/CStringOpr.h"
#include "QuorStd/ColorIndexTable.h"
#include "platform/NumText.h"

PLAT_IMPLEMENT_SERIAL(CGridCellCombo, CGridCell, 0xFFFF)

namespace {
bool SameNoCase(const std::string& a, const std::string& b) {
  // The size test comes first because std::equal reads as many characters from b as a has. The
  // casts matter too: std::tolower is undefined for negative char values.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y)); });
}
}  // namespace

bool DrawListCell(CGridCell* cell, QPainter* pDC, int nRow, int nCol, QRect rect, bool bEraseBkgnd) {
  CGridModel* grid = cell->GetGrid();
  if (grid && grid->IsCellEditable(nRow, nCol) && !cell->IsEditing()) {
    const int bw = grid->GetScrollBarWidth(), bh = grid->GetScrollBarHeight();
    // OnClick repeats this size test, and the two must stay alike, or clicks would be taken where
    // no button is shown.
    if (bh < rect.width() && bh < rect.height()) {
      // Flush with the right edge: a right of 99 and a bar width of 17 give columns 83 to 99.
      const QRect button(QPoint(rect.right() - bw + 1, rect.top()), QPoint(rect.right(), rect.top() + bh - 1));
      // The base drawing first fills the cell; the button goes on top.
      QRect textPart = rect;
      textPart.setRight(button.left() - 1);
      // The qualified name is needed: a virtual Draw would come straight back into this function
      // and never end.
      const bool done = cell->CGridCell::Draw(pDC, nRow, nCol, rect, bEraseBkgnd);
      if (pDC) DrawFrameControl(pDC, button, DFC_SCROLL, DFCS_SCROLLDOWN);
      // Recorded only when a button was painted, since OnClick uses it to locate that button.
      cell->m_rcLastDrawn = rect;
      return done;
    }
  }
  if (cell->IsEditing()) {
    // Only background and borders under the editor.
    const std::string text = cell->GetText();
    // The text is taken out for the base drawing and put back afterwards, so nothing shows through
    // around the editor.
    cell->SetText(std::string());
    const bool done = cell->CGridCell::Draw(pDC, nRow, nCol, rect, bEraseBkgnd);
    cell->SetText(text);
    return done;
  }
  return cell->CGridCell::Draw(pDC, nRow, nCol, rect, bEraseBkgnd);
}

CGridCellCombo::CGridCellCombo() { CGridCellCombo::Reset(); }
CGridCellCombo::~CGridCellCombo() { CGridCellCombo::EndEdit(); }

void CGridCellCombo::Reset() {
  CGridCell::Reset();
  m_nFontType = 0;
  m_aryShxFont.clear();
  m_Strings.clear();
  m_dwStyle = 2;
}

CGridCellBase& CGridCellCombo::operator=(const CGridCellBase& cell) {
  if (this == &cell) return *this;
  CGridCell::operator=(cell);
  if (const auto* c = dynamic_cast<const CGridCellCombo*>(&cell)) {
    m_nFontType = c->m_nFontType;
    m_aryShxFont = c->m_aryShxFont;
    m_Strings = c->m_Strings;
    m_dwStyle = c->m_dwStyle;
  }
  return *this;
}

void CGridCellCombo::OnClick(const QPoint& pt) {
  CGridModel* grid = GetGrid();
  if (!grid || IsEditing() || m_rcLastDrawn.isEmpty()) return;
  // The cell under a release is the focus cell; its button is where the drawing put it.
  const CCellID cell = grid->GetFocusCell();
  const int bw = grid->GetScrollBarWidth(), bh = grid->GetScrollBarHeight();
  const int w = m_rcLastDrawn.width(), h = m_rcLastDrawn.height();
  if (bh >= w || bh >= h) return;  // too small for a button: none was drawn
  // The point is relative to the cell. With w 100, bw 17 and bh 17 the button answers to x 83 to
  // 99 and y 0 to 16.
  if (pt.x() < w - bw || pt.x() >= w || pt.y() < 0 || pt.y() >= bh) return;
  // Row and column come from the focus cell, so editing must not start when that is some other
  // cell.
  if (grid->GetCell(cell) != this) return;
  grid->OnEditCell(cell.row, cell.col, pt, 0x01);
}

CCellEditor* CGridCellCombo::GetEditWnd() const {
  // A drop-down list has no edit field.
  return (m_dwStyle & 3) == 3 ? nullptr : m_pEditWnd;
}

bool CGridCellCombo::Draw(QPainter* pDC, int nRow, int nCol, QRect rect, bool bEraseBkgnd) {
  return DrawListCell(this, pDC, nRow, nCol, rect, bEraseBkgnd);
}

QSize CGridCellCombo::GetCellExtent(QPainter* pDC) const {
  QSize size = CGridCell::GetCellExtent(pDC);
  const CGridModel* grid = GetGrid();
  size += QSize(grid ? grid->GetScrollBarWidth() : 17, grid ? grid->GetScrollBarHeight() : 17);
  return size;
}

// Works on a copy and adds the extra item only if it is not already last, so feeding a result back
// in does not double it.
std::vector<std::string> CGridCellCombo::ColourEditorItems(const std::vector<std::string>& options) {
  std::vector<std::string> items = options;
  if (items.empty() || items.back() != kMoreColoursItem) items.push_back(kMoreColoursItem);
  return items;
}

// Indexes 1 to 255 become their decimal digits and 0, 256 and 257 have fixed names, two of them
// depending on bLamp. Other values are looked up as a colour and written as RGB text.
std::string CGridCellCombo::ColourIndexName(int nIndex, bool bLamp) {
  if (nIndex == 0) return bLamp ? "全亮" : "随块";
  if (nIndex == 256) return bLamp ? "全亮" : "随层";
  if (nIndex == 257) return "关灯";
  if (nIndex >= 1 && nIndex <= 255) return plat::CFormat("%d", nIndex);
  return CStringOpr::GetRGBString(static_cast<uint32_t>(GetRGBByIndex(nIndex, 0)));
}

bool CGridCellCombo::Edit(int nRow, int nCol, const QRect& rect, const QPoint&, uint32_t nID, uint32_t nChar) {
  CCellEditorFactory* factory = CCellEditorFactory::Get();
  CGridModel* grid = GetGrid();
  m_bEditing = true;
  // Done before the factory check, so an empty font cell takes this name even if no editor opens.
  if (GetType() == 4 && m_strText.empty()) m_strText = "Tahoma";
  if (!factory || !grid) return true;
  CListEditorArgs args;
  args.nRow = nRow;
  args.nCol = nCol;
  args.rect = rect;
  args.nID = nID;
  args.crFore = GetTextClr();
  args.crBack = GetBackClr();
  args.nFirstChar = nChar;
  args.bLampColor = grid->Editing().LampColor();
  if (GetType() == 4) {
    // The extra bits go into the arguments alone; m_dwStyle, which GetEditWnd tests, is unchanged.
    args.dwStyle = m_dwStyle | 3;
    args.bFontList = true;
    args.nFontKind = m_nFontType;
    args.shxFonts = m_aryShxFont;
    args.items = m_Strings;
    args.initText = m_strText;
    args.bDropDownNow = true;
  } else if (GetType() == 3) {
    args.dwStyle = m_dwStyle;
    args.nListMode = 1;
    // The "more" item belongs to this editor only; the options stay as the table gave them.
    args.items = ColourEditorItems(m_Strings);
    args.initText = m_strText;
  } else {
    args.dwStyle = m_dwStyle;
    args.items = m_Strings;
    args.initText = m_strText;
  }
  m_pEditWnd = factory->OpenList(grid, args);
  return true;
}

void CGridCellCombo::EndEdit() {
  // Uses the field and not GetEditWnd, which returns null for a drop-down list even while its
  // editor is open.
  if (m_pEditWnd) {
    m_pEditWnd->End();
  }
}

void CGridCellCombo::OnEndEdit() {
  m_bEditing = false;
  m_pEditWnd = nullptr;
}

// Compares the cell's text with the listed fonts without regard to case, so "Txt" matches "TXT".
bool CGridCellCombo::IsSelShxFont() const {
  for (const auto& f : m_aryShxFont)
    if (SameNoCase(f, m_strText)) return true;
  return false;
}
