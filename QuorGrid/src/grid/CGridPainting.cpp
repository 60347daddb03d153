/*
 * Moves the grid's default colours along when the system colours change, leaving colours that
 * differ from the old system values alone, and passes clip box queries on to GridGraphics.
 */
#include "QuorGrid/grid/CGridPainting.h"

#include "QuorGrid/grid/CGridDefaultCell.h"
#include "QuorGrid/grid/GridGraphics.h"

void CGridPainting::SysColorChange(std::initializer_list<CGridDefaultCell*> defaults, COLORREF crWindowText,
                                   COLORREF crWindow, COLORREF cr3DFace, COLORREF crShadow) {
  for (CGridDefaultCell* def : defaults) {
    if (def->GetTextClr() == m_crWindowText) def->SetTextClr(crWindowText);
    if (def->GetBackClr() == m_crWindowColour) def->SetBackClr(crWindow);
  }
  if (m_crGridBkColour == m_crShadow) m_crGridBkColour = crShadow;
  // Stored last, because the comparisons above need the previous values.
  m_crWindowText = crWindowText;
  m_crWindowColour = crWindow;
  m_cr3DFace = cr3DFace;
  m_crShadow = crShadow;
}

bool CGridPainting::ClipBox(QPainter* p, QRect* box) { return GridGraphics::Get().ClipBox(p, box); }
