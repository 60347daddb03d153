#include "QuorGrid/grid/CGridDefaultCell.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>

#include "QuorGrid/grid/GridFont.h"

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
  if (qGuiApp) {
    const QFont f = QGuiApplication::font();
    family = f.family().toStdString();
    if (f.pixelSize() > 0) height = -f.pixelSize();
  }
  GridFont::SetFaceName(lf, family);
  lf.lfHeight = height < 0 ? 15 : height;
  lf.lfWeight = 400;
  lf.lfCharSet = 1;
  return lf;
}

void CGridDefaultCell::SetFont(const LOGFONTW* plf) {
  if (!plf) return;
  m_pFont = std::make_unique<QFont>(GridFont::ToQFont(*plf));
  CGridCell::SetFont(plf);
  if (qGuiApp) {
    const QFontMetrics fm(*m_pFont);
    m_nMargin = static_cast<uint32_t>(fm.horizontalAdvance(QStringLiteral(" ")));
    const QSize size = fm.size(0, QStringLiteral(" XXXXXXXXXXXX "));
    m_nWidth = size.width();
    m_nHeight = size.height() * 3 / 2;
  } else {
    m_nMargin = 3;
    m_nWidth = 40;
    m_nHeight = 16;
  }
}
