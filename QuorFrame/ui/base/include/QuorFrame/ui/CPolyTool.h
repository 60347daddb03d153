#pragma once
// The polyline tool: vertices click by click, or freehand while the button is held;
// a click on the first vertex or a double click ends the polyline.
#include "QuorFrame/ui/CDrawTool.h"

class JPolyLine;

class QUORFRAMEUI_EXPORT CPolyTool : public CDrawTool {
 public:
  CPolyTool();

  void OnLButtonDown(CViewDraw* pView, unsigned nFlags, const QPoint& point) override;
  void OnLButtonDblClk(CViewDraw* pView, unsigned nFlags, const QPoint& point) override;
  void OnLButtonUp(CViewDraw* pView, unsigned nFlags, const QPoint& point) override;
  void OnMouseMove(CViewDraw* pView, unsigned nFlags, const QPoint& point) override;
  void OnCancel() override;

  // The polyline being drawn (owned by the view), or null.
  JPolyLine* m_pPolyline = nullptr;
};
