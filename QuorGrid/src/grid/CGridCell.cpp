/*
 * Holds the text, colours, font, format and margin of an ordinary grid cell. A format or margin of
 * 0xFFFFFFFF and a null font mean "unset", and the getters then ask the grid's default cell. That
 * fallback goes through the grid pointer, so a cell outside a grid gets 0 or null instead.
 */
#include "QuorGrid/grid/CGridCell.h"

#include "QuorGrid/grid/CGridModel.h"
#include "QuorGrid/grid/GridGraphics.h"

PLAT_IMPLEMENT_SERIAL(CGridCell, CGridCellBase, 0xFFFF)

CGridCell::CGridCell() { CGridCell::Reset(); }

CGridCell::~CGridCell() = default;

// Margin and font go back to unset and follow the default cell again, while the format gets a real
// value and does not. The grid pointer is dropped too, so the cell must be given its grid again
// before any fallback works.
void CGridCell::Reset() {
  CGridCellBase::Reset();
  m_strText.clear();
  m_nImage = -1;
  m_pGrid = nullptr;
  m_bEditing = false;
  m_pEditWnd = nullptr;
  m_nFormat = DT_CENTER | DT_VCENTER;
  m_crFgClr = 0;
  m_crBkClr = 0xFFFFFF;
  m_nMargin = 0xFFFFFFFFu;
  m_plfFont.reset();
  m_strSavedText.clear();
  m_bPictureCached = false;
}

void CGridCell::SetFormat(uint32_t nFormat) {
  m_nFormat = nFormat;
  m_bImageChanged = true;
}

void CGridCell::SetFont(const LOGFONTW* plf) {
  if (!plf) {
    m_plfFont.reset();
    return;
  }
  if (!m_plfFont) m_plfFont = std::make_unique<LOGFONTW>();
  *m_plfFont = *plf;
}

std::string CGridCell::GetText() const {
  // A type 2 cell shows its text inside the formula used as a template: with "a<<<b>>>c" the text
  // "7" gives "a7c", and an empty text gives "a[@b]c".
  if (m_nType == 2 && m_pFormula) {
    const std::string& f = m_pFormula->m_sFormula;
    const size_t open = f.find("<<<");
    const size_t close = f.find(">>>");
    if (open != std::string::npos && close != std::string::npos && open < close) {
      const std::string name = f.substr(open + 3, close - open - 3);
      const std::string replacement = m_strText.empty() ? "[@" + name + "]" : m_strText;
      return f.substr(0, open) + replacement + f.substr(close + 3);
    }
  }
  return m_strText;
}

uint32_t CGridCell::GetFormat() const {
  if (m_nFormat != 0xFFFFFFFFu) return m_nFormat;
  const CGridCellBase* def = GetDefaultCell();
  return def ? def->GetFormat() : 0;
}

uint32_t CGridCell::GetMargin() const {
  if (m_nMargin != 0xFFFFFFFFu) return m_nMargin;
  const CGridCellBase* def = GetDefaultCell();
  return def ? def->GetMargin() : 0;
}

const LOGFONTW* CGridCell::GetFont() const {
  if (m_plfFont) return m_plfFont.get();
  const CGridCellBase* def = GetDefaultCell();
  return def ? def->GetFont() : nullptr;
}

QFont* CGridCell::GetFontObject() const {
  if (!m_plfFont) {
    const CGridCellBase* def = GetDefaultCell();
    return def ? def->GetFontObject() : nullptr;
  }
  // One font object serves every cell with a font of its own: valid until the next
  // call for another cell.
  return GridGraphics::Get().SharedFont(GridGraphics::FontUser::Cell, *m_plfFont);
}

CGridCellBase& CGridCell::operator=(const CGridCellBase& cell) {
  if (this != &cell) CGridCellBase::operator=(cell);
  return *this;
}
