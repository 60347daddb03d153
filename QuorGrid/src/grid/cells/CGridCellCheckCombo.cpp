/*
 * Implements a cell whose drop-down holds a list of items that can be ticked, with the ticked ones
 * written as one separated text. Edit packs the items, colours and current text into
 * CListEditorArgs and keeps the list window the factory returns until OnEndEdit clears it.
 * JoinChecked builds the cell text from items and ticks, using the separator ListSeparator works
 * out.
 */
#include "QuorGrid/grid/cells/CGridCellCheckCombo.h"

#include "QuorGrid/grid/CGridModel.h"
#include "QuorGrid/grid/GridGraphics.h"
#include "QuorGrid/grid/GridText.h"
#include "QuorGrid/grid/cells/CGridCellCombo.h"
#include "QuorGrid/grid/cells/CellEditorFactory.h"

PLAT_IMPLEMENT_SERIAL(CGridCellCheckCombo, CGridCell, 0xFFFF)

CGridCellCheckCombo::CGridCellCheckCombo() { CGridCellCheckCombo::Reset(); }
CGridCellCheckCombo::~CGridCellCheckCombo() { CGridCellCheckCombo::EndEdit(); }

void CGridCellCheckCombo::Reset() {
  CGridCell::Reset();
  m_Strings.clear();
  m_dwStyle = 2;
  m_pListWnd = nullptr;
}

// Copies the choices and the style, but not m_pListWnd: an open list stays with the cell that
// opened it.
CGridCellBase& CGridCellCheckCombo::operator=(const CGridCellBase& cell) {
  if (this == &cell) return *this;
  CGridCell::operator=(cell);
  if (const auto* c = dynamic_cast<const CGridCellCheckCombo*>(&cell)) {
    m_Strings = c->m_Strings;
    m_dwStyle = c->m_dwStyle;
  }
  return *this;
}

bool CGridCellCheckCombo::Draw(QPainter* pDC, int nRow, int nCol, QRect rect, bool bEraseBkgnd) {
  return DrawListCell(this, pDC, nRow, nCol, rect, bEraseBkgnd);
}

QSize CGridCellCheckCombo::GetCellExtent(QPainter* pDC) const {
  const CGridModel* grid = GetGrid();
  return CGridCell::GetCellExtent(pDC) + QSize(grid ? grid->GetScrollBarWidth() : 17, grid ? grid->GetScrollBarHeight() : 17);
}

bool CGridCellCheckCombo::Edit(int nRow, int nCol, const QRect& rect, const QPoint&, uint32_t nID, uint32_t nChar) {
  m_bEditing = true;
  CCellEditorFactory* factory = CCellEditorFactory::Get();
  // Without a factory or grid the cell still reports true and counts as editing, though no list
  // opens.
  if (!factory || !GetGrid()) return true;
  CListEditorArgs args;
  args.nRow = nRow;
  args.nCol = nCol;
  args.rect = rect;
  args.nID = nID;
  args.dwStyle = m_dwStyle;
  args.crFore = GetTextClr();
  args.crBack = GetBackClr();
  args.items = m_Strings;
  args.initText = m_strText;
  args.nFirstChar = nChar;
  m_pListWnd = factory->OpenCheckList(GetGrid(), args);
  return true;
}

void CGridCellCheckCombo::EndEdit() {
  if (m_pListWnd) {
    m_pListWnd->End();
  }
}

void CGridCellCheckCombo::OnEndEdit() {
  m_bEditing = false;
  m_pListWnd = nullptr;
}

std::string CGridCellCheckCombo::ListSeparator() {
  // The user's list separator: ";" where the decimal mark is ",", else ",".
  // Counted in UTF-16 units, as the setting always was; the locale is asked (through
  // the graphics library) only when the setting is not given.
  std::u16string sep;
  if (const char* env = std::getenv("QUORVID_LIST_SEPARATOR"))
    sep = gridtext::Utf16(env).substr(0, 20);
  else
    sep = GridGraphics::Get().DecimalPoint() == "," ? u";" : u",";
  while (!sep.empty() && sep.back() == u' ') sep.pop_back();
  // Trailing spaces are gone by now, so a setting of "; " yields ";" and then "; " again, not two
  // spaces. A setting made of spaces alone ends up here empty and becomes ";".
  if (sep.empty()) sep = u";";
  return gridtext::Utf8(sep + u' ');
}

// Items A, B, C with ticks 1, 0, 1 and a comma separator give "A, C". Where the lists differ in
// length, the surplus entries are ignored.
std::string CGridCellCheckCombo::JoinChecked(const std::vector<std::string>& items, const std::vector<int>& checks) {
  const std::string sep = ListSeparator();
  std::string text;
  bool first = true;
  for (size_t i = 0; i < items.size() && i < checks.size(); ++i) {
    if (!checks[i]) continue;
    if (!first) text += sep;
    text += items[i];
    // A flag is used rather than a test for empty text, so a ticked item that is itself empty
    // still gets a separator after it.
    first = false;
  }
  return text;
}
