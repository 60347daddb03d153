/*
 * Provides the format, colours, font and measurements that ordinary cells fall back on. Setting
 * the font also fixes the margin and default size, measured when an application exists and
 * constant otherwise. The font object is dropped on each change and made again when needed.
 */
#include "QuorGrid/grid/CGridDefaultCell.h"

#include <mutex>

#include "QuorGrid/grid/GridFont.h"
#include "QuorGrid/grid/GridGraphics.h"
#include "QuorGrid/grid/GridText.h"

PLAT_IMPLEMENT_SERIAL(CGridDefaultCell, CGridCell, 0xFFFF)

CGridDefaultCell::CGridDefaultCell() {
  m_nFormat = DT_CENTER | DT_VCENTER;
  m_crFgClr = CLR_DEFAULT;
  m_crBkClr = CLR_DEFAULT;
  m_nWidth = 30;
  m_nHeight = 10;
  m_dwStyle = 0;
  const LOGFONTW lf = SystemMessageFont();
  CGridDefaultCell::SetFont(&lf);
}

CGridDefaultCell::~CGridDefaultCell() = default;

LOGFONTW CGridDefaultCell::SystemMessageFont() {
  LOGFONTW lf;
  std::string family = "Sans Serif";
  int height = -12;
  if (gridtext::HasApplication()) {
    int pixels = 0;
    GridGraphics::Get().ApplicationFont(&family, &pixels);
    if (pixels > 0) height = -pixels;
  }
  GridFont::SetFaceName(lf, family);
  lf.lfHeight = height < 0 ? 15 : height;
  lf.lfWeight = 400;
  lf.lfCharSet = 1;
  return lf;
}

// Null is ignored, unlike in CGridCell, because the cells that fall back on this one need a font
// here. Explicit margin, width and height must be set after this call, which overwrites them.
void CGridDefaultCell::SetFont(const LOGFONTW* plf) {
  if (!plf) return;
  CGridCell::SetFont(plf);
  // Without an application nothing measures the font; its object waits for a drawing.
  m_pFont.reset();
  if (gridtext::HasApplication()) {
    GridGraphics& graphics = GridGraphics::Get();
    m_pFont = graphics.NewFont(*plf);
    graphics.MeasureDefaultCell(*m_pFont, &m_nMargin, &m_nWidth, &m_nHeight);
  } else {
    m_nMargin = 3;
    m_nWidth = 40;
    m_nHeight = 16;
  }
}

QFont* CGridDefaultCell::GetFontObject() const {
  // Cells may be drawn on several threads at once: the object is made once.
  static std::mutex making;
  // The mutex is shared by all default cells but SetFont does not take it, so fonts must not
  // change while cells are drawn. The returned pointer lasts until the next SetFont.
  const std::lock_guard<std::mutex> lock(making);
  if (!m_pFont && m_plfFont) m_pFont = GridGraphics::Get().NewFont(*m_plfFont);
  return m_pFont.get();
}
