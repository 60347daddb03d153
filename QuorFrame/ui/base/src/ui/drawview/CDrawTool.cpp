// The base mouse tool, the shared tool list and the tools made at library load.
#include "QuorFrame/ui/CDrawTool.h"

#include <algorithm>

#include "QuorFrame/ui/CPolyTool.h"
#include "QuorFrame/ui/CRectTool.h"
#include "QuorFrame/ui/CSelectTool.h"
#include "QuorFrame/ui/CViewDraw.h"

std::vector<CDrawTool*> CDrawTool::c_tools;
DrawShape CDrawTool::c_drawShape = shapeSelection;
QPoint CDrawTool::c_down;
QPoint CDrawTool::c_last;
unsigned CDrawTool::c_nDownFlags = 0;

CDrawTool::CDrawTool(DrawShape nShape) : m_nShape(nShape) { c_tools.push_back(this); }

CDrawTool::~CDrawTool() {
  const auto it = std::find(c_tools.begin(), c_tools.end(), this);
  if (it != c_tools.end()) c_tools.erase(it);
}

CDrawTool* CDrawTool::FindTool(DrawShape drawShape) {
  for (CDrawTool* tool : c_tools)
    if (tool->m_nShape == drawShape) return tool;
  return nullptr;
}

void CDrawTool::OnLButtonDown(CViewDraw* pView, unsigned nFlags, const QPoint& point) {
  pView->SetCapture();
  c_nDownFlags = nFlags;
  c_down = point;
  c_last = point;
}

void CDrawTool::OnLButtonDblClk(CViewDraw*, unsigned, const QPoint&) {}

void CDrawTool::OnLButtonUp(CViewDraw* pView, unsigned, const QPoint& point) {
  pView->ReleaseCapture();
  if (point == c_down) c_drawShape = shapeSelection;
}

void CDrawTool::OnMouseMove(CViewDraw* pView, unsigned, const QPoint& point) {
  c_last = point;
  pView->setCursor(Qt::ArrowCursor);
}

void CDrawTool::OnEditProperties(CViewDraw*) {}

void CDrawTool::OnCancel() { c_drawShape = shapeSelection; }

// One tool of each kind for the life of the library, in this order (defined after the
// list they enter, so they are made after it and go before it).
namespace {
CSelectTool g_selectTool;
CRectTool g_lineTool(shapeLine);
CRectTool g_rectTool(shapeRect);
CRectTool g_roundRectTool(shapeRoundRect);
CRectTool g_ellipseTool(shapeEllipse);
CPolyTool g_polyTool;
}  // namespace
