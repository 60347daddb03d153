// The selection tool.
#include "QuorFrame/ui/CSelectTool.h"

#include "QuorFrame/ui/CViewDraw.h"
#include "QuorView/JImage.h"
#include "QuorView/JMatrix.h"
#include "ui/drawview/DrawToolCursor.h"

// Shared with the line and polyline tools, which set these three to let OnMouseMove below drag a
// grip of the entity they have just added.
CSelectTool::SelectMode CSelectTool::s_selectMode = CSelectTool::modeNone;
int CSelectTool::s_nDragHandle = -1;
JPoint3d CSelectTool::s_ptLast;

namespace {

void MoveBy(JImage* e, double dx, double dy) {
  JMatrix m;
  m.Translation(dx, dy, 0);
  e->transformBy(m);
}

}  // namespace

CSelectTool::CSelectTool() : CDrawTool(shapeSelection) {}

// Tries a grip, then an entity, then a selection band, and the first match sets the mode. Grips
// come first because they belong to an entity, so a hit on it could otherwise start a move
// instead.
void CSelectTool::OnLButtonDown(CViewDraw* pView, unsigned nFlags, const QPoint& point) {
  const JPoint3d p = pView->GetMouseCurrentPoint(point);
  s_selectMode = modeNone;
  const auto& sel = pView->GetSelection();

  // A grip of the one selected entity starts a resize.
  if (sel.size() == 1) {
    const int handle = sel.front()->HitTest(p, 1);
    if (handle != -1) {
      s_selectMode = modeSize;
      s_nDragHandle = handle;
    }
  }
  if (s_selectMode == modeNone) {
    if (JImage* obj = pView->ObjectAt(p)) {
      s_selectMode = modeMove;
      // An entity that is already selected leaves the selection alone, so a whole group can be
      // dragged by one of its members.
      if (!pView->IsSelected(obj)) pView->Select(obj, (nFlags & MK_SHIFT) ? 1 : 0);
      // Ctrl leaves copies where the selection was; the originals move.
      if (nFlags & MK_CONTROL) pView->CloneSelection();
    }
  }
  if (s_selectMode == modeNone) {
    // Shift keeps the earlier selection while the band is drawn.
    if (!(nFlags & MK_SHIFT)) pView->Select(nullptr, 0);
    s_selectMode = modeBand;
    pView->SetBandRect(QRect(point, point));
  }
  s_ptLast = p;
  // Sets the capture, without which OnMouseMove sees only hovering, and c_down, the fixed corner
  // of the band.
  CDrawTool::OnLButtonDown(pView, nFlags, point);
}

void CSelectTool::OnLButtonDblClk(CViewDraw* pView, unsigned nFlags, const QPoint& point) {
  if (!(nFlags & MK_SHIFT)) return;
  if (JImage* obj = pView->ObjectAt(pView->ClientToDrawing(point))) pView->Deselect(obj);
}

void CSelectTool::OnLButtonUp(CViewDraw* pView, unsigned nFlags, const QPoint& point) {
  if (s_selectMode == modeBand) {
    pView->SetBandRect(QRect());
    pView->SelectWithinRect(QRect(c_down, c_last), 1);
  } else if (s_selectMode != modeNone) {
    pView->RedrawNow();
  }
  // The mode is left as it is: once the capture is gone OnMouseMove no longer reads it, and the
  // next press sets it anew.
  CDrawTool::OnLButtonUp(pView, nFlags, point);
}

void CSelectTool::OnMouseMove(CViewDraw* pView, unsigned nFlags, const QPoint& point) {
  const auto& sel = pView->GetSelection();
  if (!pView->HasCapture()) {
    // No button down: over a grip of the one selected entity the cursor shows it.
    if (c_drawShape == shapeSelection && sel.size() == 1) {
      const int handle = sel.front()->HitTest(pView->ClientToDrawing(point), 1);
      if (handle != -1) {
        pView->setCursor(CursorOfGrip(sel.front()->GetHandleCursor(handle)));
        return;
      }
    }
    if (c_drawShape == shapeSelection) CDrawTool::OnMouseMove(pView, nFlags, point);
    return;
  }

  if (s_selectMode == modeBand) {
    pView->SetBandRect(QRect(c_down, point).normalized());
    CDrawTool::OnMouseMove(pView, nFlags, point);
    return;
  }

  const JPoint3d p = pView->ClientToDrawing(point);
  // Measured from the previous event, not from the press: going from (10, 10) to (12, 13) moves
  // the selection by (2, 3), and s_ptLast then becomes (12, 13). Resizing uses the absolute point
  // instead.
  const double dx = p.x - s_ptLast.x, dy = p.y - s_ptLast.y;
  bool touched = false;
  // With editing off the entities stay put, but s_ptLast and the cursor still follow the pointer.
  if (pView->m_bEditEntities) {
    for (JImage* e : sel) {
      if (s_selectMode == modeMove) {
        // Called before the change, while the entity still reports its old place.
        pView->InvalObj(e);
        MoveBy(e, dx, dy);
        touched = true;
      } else if (s_selectMode == modeSize && s_nDragHandle != -1) {
        pView->InvalObj(e);
        e->MoveHandleTo(s_nDragHandle, p);
        touched = true;
      }
    }
  }
  if (touched) pView->RedrawNow();
  s_ptLast = p;

  if (s_selectMode == modeSize && c_drawShape == shapeSelection) {
    c_last = point;
    if (!sel.empty()) pView->setCursor(CursorOfGrip(sel.front()->GetHandleCursor(s_nDragHandle)));
    return;
  }
  // Set here as well, because the base call is skipped while another tool drives the drag and
  // keeps its own cursor.
  c_last = point;
  if (c_drawShape == shapeSelection) CDrawTool::OnMouseMove(pView, nFlags, point);
}

void CSelectTool::OnEditProperties(CViewDraw* pView) {
  const auto& sel = pView->GetSelection();
  // Does nothing unless exactly one entity is selected.
  if (sel.size() == 1) sel.front()->OnEditProperties();
}
