#pragma once
// The line tool (shapes 1 to 4 alike): a press and drag draws a straight line.
#include "QuorFrame/ui/CDrawTool.h"

class QUORFRAMEUI_EXPORT CRectTool : public CDrawTool {
 public:
  explicit CRectTool(DrawShape drawShape);

  void OnLButtonDown(CViewDraw* pView, unsigned nFlags, const QPoint& point) override;
  void OnLButtonDblClk(CViewDraw* pView, unsigned nFlags, const QPoint& point) override;
  void OnLButtonUp(CViewDraw* pView, unsigned nFlags, const QPoint& point) override;
  void OnMouseMove(CViewDraw* pView, unsigned nFlags, const QPoint& point) override;
};
