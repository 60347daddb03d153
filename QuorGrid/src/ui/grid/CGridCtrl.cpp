#include "QuorGrid/ui/CGridCtrl.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>

#include "QuorGrid/grid/GridFont.h"

namespace {
COLORREF ToColorRef(const QColor& c) {
  return static_cast<COLORREF>(c.red()) | (static_cast<COLORREF>(c.green()) << 8) |
         (static_cast<COLORREF>(c.blue()) << 16);
}
}  // namespace

CGridCtrl::CGridCtrl(int nRows, int nCols, int nFixedRows, int nFixedCols, QWidget* pParent)
    : QAbstractScrollArea(pParent), CGridModel(nRows, nCols, nFixedRows, nFixedCols) {
  // The system colours come from the palette of the window.
  const QPalette pal = palette();
  m_crWindowText = ToColorRef(pal.color(QPalette::WindowText));
  m_crWindowColour = ToColorRef(pal.color(QPalette::Base));
  m_cr3DFace = ToColorRef(pal.color(QPalette::Button));
  m_crShadow = ToColorRef(pal.color(QPalette::Dark));
  m_crGridBkColour = m_crShadow;
  SetupDefaultCells();
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
}

CGridCtrl::~CGridCtrl() {
  // Cells go while the window still exists; the model's destructor then finds none.
  m_bAllowDraw = false;
  DeleteAllItems();
}

void CGridCtrl::SetFont(const QFont& font) {
  QAbstractScrollArea::setFont(font);
  SetGridFont(GridFont::FromQFont(font));
}

void CGridCtrl::Refresh() {
  if (m_bAllowDraw) viewport()->update();
}

void CGridCtrl::ResetScrollBars() {}

void CGridCtrl::InvalidateGrid() { viewport()->update(); }

int CGridCtrl::GetScrollPos32(bool bVert) const {
  const QScrollBar* bar = bVert ? verticalScrollBar() : horizontalScrollBar();
  return bar ? bar->value() : 0;
}

CGridOwner* CGridCtrl::GetParentOwner() const { return dynamic_cast<CGridOwner*>(parentWidget()); }

void CGridCtrl::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QColor bk(static_cast<int>(m_crGridBkColour & 0xFF), static_cast<int>((m_crGridBkColour >> 8) & 0xFF),
                  static_cast<int>((m_crGridBkColour >> 16) & 0xFF));
  painter.fillRect(event->rect(), bk);
}
