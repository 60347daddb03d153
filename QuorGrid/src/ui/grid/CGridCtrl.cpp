#include "QuorGrid/ui/CGridCtrl.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>

#include "QuorGrid/grid/GridFont.h"
#include "QuorGrid/ui/CDlgNumOpr.h"
#include "QuorGrid/ui/CInPlaceEdit.h"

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
  m_Painting.SetDesktopColors(ToColorRef(pal.color(QPalette::WindowText)), ToColorRef(pal.color(QPalette::Base)),
                               ToColorRef(pal.color(QPalette::Button)), ToColorRef(pal.color(QPalette::Dark)));
  m_Painting.SetGridBkColor(m_Painting.Shadow());
  SetupDefaultCells();
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setAcceptDrops(true);
}

CGridCtrl::~CGridCtrl() {
  // Cells go while the window still exists; the model's destructor then finds none.
  m_Painting.SetAllowDraw(false);
  // An editor still open goes without handing its text to a grid that is going.
  const QObjectList children = viewport()->children();
  for (QObject* child : children)
    if (child->property(kCellEditorProperty).toBool()) delete child;
  delete m_pDlgNumOpr.data();
  DeleteAllItems();
}

void CGridCtrl::SetFont(const QFont& font) {
  QAbstractScrollArea::setFont(font);
  SetGridFont(GridFont::FromQFont(font));
}

void CGridCtrl::Refresh() {
  if (m_Painting.AllowDraw()) viewport()->update();
}

void CGridCtrl::InvalidateGrid() { viewport()->update(); }

CGridOwner* CGridCtrl::GetParentOwner() const { return dynamic_cast<CGridOwner*>(parentWidget()); }
