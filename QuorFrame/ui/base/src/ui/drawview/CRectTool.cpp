// The line tool.
#include "QuorFrame/ui/CRectTool.h"

#include "QuorFrame/ui/CSelectTool.h"
#include "QuorFrame/ui/CViewDraw.h"
#include "QuorView/JLine.h"

namespace {
// The line's end point: the grip that follows the pointer while the line is drawn.
constexpr int kEndGrip = 2;
}  // namespace

CRectTool::CRectTool(DrawShape drawShape) : CDrawTool(drawShape) {}

void CRectTool::OnLButtonDown(CViewDraw* pView, unsigned nFlags, const QPoint& point) {
  CDrawTool::OnLButtonDown(pView, nFlags, point);
  const JPoint3d p = pView->GetMouseCurrentPoint(point);
  auto* line = new JLine(p, p, std::string());
  pView->Add(line);
  pView->Select(line, 0);
  CSelectTool::s_selectMode = CSelectTool::modeSize;
  CSelectTool::s_nDragHandle = kEndGrip;
  CSelectTool::s_ptLast = p;
}

void CRectTool::OnLButtonDblClk(CViewDraw*, unsigned, const QPoint&) {}

void CRectTool::OnLButtonUp(CViewDraw* pView, unsigned nFlags, const QPoint& point) {
  CDrawTool* select = FindTool(shapeSelection);
  if (point == c_down) {
    // A click without a drag leaves no line: it selects what is under the point.
    const auto& sel = pView->GetSelection();
    if (!sel.empty()) {
      JImage* line = sel.back();
      pView->Remove(line);
      pView->RemoveSelect(line);
      pView->InvalObj(line);
      delete line;
    }
    if (select) select->OnLButtonDown(pView, nFlags, point);
  }
  if (select) select->OnLButtonUp(pView, nFlags, point);
}

void CRectTool::OnMouseMove(CViewDraw* pView, unsigned nFlags, const QPoint& point) {
  pView->setCursor(Qt::CrossCursor);
  if (CDrawTool* select = FindTool(shapeSelection)) select->OnMouseMove(pView, nFlags, point);
}
