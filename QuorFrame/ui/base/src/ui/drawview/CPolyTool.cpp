// The polyline tool.
#include "QuorFrame/ui/CPolyTool.h"

#include "QuorFrame/ui/CSelectTool.h"
#include "QuorFrame/ui/CViewDraw.h"
#include "QuorView/JPolyLine.h"

namespace {

// Each new vertex is this far right of the click, so two vertices never coincide.
constexpr double kVertexShift = 1.0;

void AppendVertex(JPolyLine* poly, const JPoint3d& p) {
  poly->m_Points.Add(p);
  // The cached extent no longer holds the new vertex.
  poly->m_Rect.clear();
  poly->m_Box.clear();
  poly->ReleaseDisplayList();
}

}  // namespace

CPolyTool::CPolyTool() : CDrawTool(shapePoly) {}

void CPolyTool::OnLButtonDown(CViewDraw* pView, unsigned nFlags, const QPoint& point) {
  CDrawTool::OnLButtonDown(pView, nFlags, point);
  JPoint3d p = pView->GetMouseCurrentPoint(point);
  // A set m_pPolyline means a polyline is in progress: later clicks extend it until one lands on
  // the first vertex, a double-click comes or the tool is cancelled.
  if (!m_pPolyline) {
    pView->SetCapture();
    m_pPolyline = new JPolyLine();
    AppendVertex(m_pPolyline, p);
    pView->Add(m_pPolyline);
    pView->Select(m_pPolyline, 0);
    AppendVertex(m_pPolyline, p);
  } else if (m_pPolyline->m_Points.GetSize() > 0 && p == m_pPolyline->m_Points[0]) {
    // A click on the first vertex ends the polyline.
    pView->ReleaseCapture();
    if (m_pPolyline->m_Points.GetSize() < 2) {
      pView->Remove(m_pPolyline);
      pView->RemoveSelect(m_pPolyline);
      pView->InvalObj(m_pPolyline);
      delete m_pPolyline;
    } else {
      pView->InvalObj(m_pPolyline);
    }
    m_pPolyline = nullptr;
    c_drawShape = shapeSelection;
    return;
  }
  // Shifted only after the comparison with the first vertex, so the closing click is tested where
  // it was made. With the first vertex at (10, 5), a click there ends the polyline, while one at
  // (20, 5) is stored as (21, 5).
  p.x += kVertexShift;
  AppendVertex(m_pPolyline, p);
  pView->InvalObj(m_pPolyline);
  // Hands the new vertex to the selection tool, whose OnMouseMove drags the grip in s_nDragHandle.
  // The number comes from the grip count, so it must be set again after each added vertex.
  CSelectTool::s_selectMode = CSelectTool::modeSize;
  CSelectTool::s_nDragHandle = m_pPolyline->GetHandleCount();
  CSelectTool::s_ptLast = p;
}

void CPolyTool::OnLButtonDblClk(CViewDraw* pView, unsigned, const QPoint&) {
  pView->ReleaseCapture();
  if (m_pPolyline) {
    const int n = m_pPolyline->m_Points.GetSize();
    if (n > 2) {
      const JPoint3d& last = m_pPolyline->m_Points[n - 1];
      const JPoint3d& before = m_pPolyline->m_Points[n - 2];
      if (last == before || (last.x == before.x + kVertexShift && last.y == before.y))
        pView->InvalObj(m_pPolyline);
    }
  }
  // Only the tool's pointer is dropped; the polyline stays in the view, and the next click with
  // this tool starts a new one.
  m_pPolyline = nullptr;
  c_drawShape = shapeSelection;
}

// Deliberately empty: the base version would release the capture and, after a plain click, switch
// back to selection, ending the polyline between two clicks.
void CPolyTool::OnLButtonUp(CViewDraw*, unsigned, const QPoint&) {}

void CPolyTool::OnMouseMove(CViewDraw* pView, unsigned nFlags, const QPoint& point) {
  if (m_pPolyline && (nFlags & MK_LBUTTON)) {
    // Freehand: every move while the button is held adds a vertex.
    const JPoint3d p = pView->ClientToDrawing(point);
    AppendVertex(m_pPolyline, p);
    CSelectTool::s_nDragHandle = m_pPolyline->GetHandleCount();
    CSelectTool::s_ptLast = p;
    c_last = point;
    pView->setCursor(Qt::BlankCursor);
    pView->InvalObj(m_pPolyline);
    return;
  }
  pView->setCursor(Qt::CrossCursor);
  // With the button up, the capture kept since the last click makes the selection tool treat this
  // as a drag, so the grip follows the pointer.
  if (CDrawTool* select = FindTool(shapeSelection)) select->OnMouseMove(pView, nFlags, point);
}

void CPolyTool::OnCancel() {
  c_drawShape = shapeSelection;
  m_pPolyline = nullptr;
}
